/*
 * Fills a list with the tables and runs a dialog in which one of them is picked. Rows are added in
 * table order from 1 with no gaps, which is what lets the selected row be returned as the table's
 * number.
 */
#include "maintenance/dialogs/table_choice.h"

#include "forms/lists/dialog_lists.h"
#include "maintenance/dialogs/numbered_dialog.h"
#include "storage/structure/structure.h"

namespace zq {
namespace {

constexpr ResourceId kTableChoiceDialog = 8014;
constexpr int kListItem = 4;
constexpr int kNoButtonItem = 6;  // a text: the list has nothing to expand and no options
constexpr int kRowHeight = 20;

}  // namespace

void TableList(ListObject& list) {
  ClearListItems(list);
  for (int table = 1; table <= TableCount(); ++table) {
    AddListItem(list, {.text = TableName(table),
                       .kind = uint16_t(table),
                       .reference = table,
                       .enabled = true,
                       .optionEnabled = true});
  }
}

std::optional<int> ChooseTableDialog() {
  const NumberedDialog dialog(kTableChoiceDialog);
  if (!dialog) return std::nullopt;
  ListObject list;
  TableList(list);
  list.marks.Add(ListMark::kCentreOnSetup);
  list.selectedRow = 1;
  list.minRowHeight = kRowHeight;
  list.expandButtonItem = list.optionButtonItem = kNoButtonItem;
  // Declared after `dialog` and `list`, so it is destroyed before both of them.
  const ScopedDialogLists lists(dialog.Get());
  AttachListToWindow(dialog.Get(), kListItem, list);

  int hit = 0;
  while (hit != kOkItem && hit != kCancelItem) {
    // The filter is passed on each wait; hits other than OK and Cancel only go round again.
    hit = dialog.WaitForHit(kCancelItem, FilterListDialogEvent);
  }
  // The selected row was set to 1 even if there are no tables, so OK alone does not prove that a
  // row is there.
  if (hit == kCancelItem || !CurrentListItem(list)) return std::nullopt;
  return list.selectedRow;
}

}  // namespace zq
