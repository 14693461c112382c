#include "app/about_box.h"

#include "app/application.h"
#include "formruntime/dialogs/dialog_variables.h"
#include "formruntime/dialogs/form_dialog.h"
#include "forms/drawing/pixel_effects.h"
#include "forms/lists/list_object.h"
#include "platform/graphics/graphics.h"
#include "platform/graphics/port_guards.h"
#include "storage/access/data_access.h"
#include "storage/records/record_helpers.h"
#include "storage/structure/structure.h"
#include "storage/users/users.h"

namespace zq {
namespace {

// Counted back from the right edge of a row.
constexpr int kNameEnd = 150;
constexpr int kCountEnd = 77;
constexpr int kIconsStart = 4 * kSmallIconSize;

constexpr int kFirstRightIcon = 33;
constexpr int kRefusedIcon = 37;

bool gAboutOpen = false;

void DrawAboutTableRow(const ListObject&, const ListItem& item, int, const Rect& rect) {
  const Point pen = TbxGetPort()->pen.location;
  TbxDrawText(TbxTruncString(rect.right - kNameEnd - pen.h, item.text));
  const std::string count = std::to_string(item.id);
  TbxMoveTo(rect.right - kCountEnd - TbxTextWidth(count), pen.v);
  TbxDrawText(count);

  const TableAccess& access = gTableAccess.tables[item.reference];
  const std::array groups{access.readGroup, access.modifyGroup, access.addGroup,
                          access.deleteGroup};
  for (int right = 0; right < std::ssize(groups); ++right) {
    DrawSmallIcon(kSmallIconList,
                  UserInGroup(groups[right]) ? kFirstRightIcon + right : kRefusedIcon,
                  {rect.right - kIconsStart + right * kSmallIconSize, rect.top});
  }
}

// An item's reference is its table, and its id the number of records. They are counted once, here,
// because drawing must not read the data file.
void BuildAboutTableList(DialogRecord& dialog, ListObject& list) {
  list.minRowHeight = kSmallIconSize;
  for (int table = 1; table <= TableCount(); ++table) {
    AddListItem(list, {.text = TableName(table),
                       .id = RecountTableRecords(table),
                       .reference = table,
                       .enabled = true,
                       .drawProc = DrawAboutTableRow});
  }
  SetDialogLong(dialog, "List1", list.id);
}

}  // namespace

void ShowAboutBox() {
  if (gAboutOpen || !DatabaseIsOpen()) return;
  const ScopedValue open(gAboutOpen, true);
  const ScopedPort port;
  ListObject list;
  FormDialog dialog;
  BuildAboutTableList(dialog, list);
  SetDialogText(dialog, "version", "Version " + std::string(kProgramVersion));
  OpenDialog(dialog, "About");
  RunDialogToEnd(dialog);
}

}  // namespace zq
