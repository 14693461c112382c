#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "chart/host/host_call_block.h"
#include "platform/text/pstring.h"

namespace zq {

// The module's dialogs are forms of the host whose names begin with "ct_". The module opens one
// by name, lets the host run it one event step at a time and reads its items by name.

// Placement of a dialog, as the host reads it: the message forms take the first, every other
// dialog the second.
struct HostDialogPlacement {
  int16_t mode = 1;
  int16_t position = 1;
};
inline constexpr HostDialogPlacement kMessagePlacement{1, 1};
inline constexpr HostDialogPlacement kDialogPlacement{1, 5};

HostDialogRef HostOpenDialog(std::string_view formName, HostDialogPlacement placement = {},
                             std::string_view title = {});
void HostCloseDialog(HostDialogRef dialog);

// Event codes that a step reports with its hit.
enum HostDialogEvent : int16_t {
  kDialogHit = 0,
  kDialogControlHit = 4,
  kDialogDoubleClick = 13,
  kDialogDrop = 16,
  kDialogNumberTyped = 20,
};
struct HostDialogStep {
  bool finished = false;
  bool cancelled = false;
  Str255 hit;  // the item that the step concerned
  int16_t event = kDialogHit;
};
// With no host to run it, a dialog is finished and cancelled at its first step.
HostDialogStep HostDialogEventStep(HostDialogRef dialog);

void HostEnableDialogItem(HostDialogRef dialog, std::string_view item, bool enabled);
int32_t HostGetDialogItemValue(HostDialogRef dialog, std::string_view item);
void HostSetDialogItemValue(HostDialogRef dialog, std::string_view item, int32_t value);
double HostGetDialogItemReal(HostDialogRef dialog, std::string_view item);
void HostSetDialogItemReal(HostDialogRef dialog, std::string_view item, double value);
Str255 HostGetDialogItemText(HostDialogRef dialog, std::string_view item);
void HostSetDialogItemText(HostDialogRef dialog, std::string_view item, std::string_view text);
struct HostDate;
HostDate HostGetDialogItemDate(HostDialogRef dialog, std::string_view item);
void HostSetDialogItemDate(HostDialogRef dialog, std::string_view item, const HostDate& date);
void HostEnableEditItem(HostDialogRef dialog, std::string_view item, bool enabled);
void HostShowDialogItem(HostDialogRef dialog, std::string_view item, bool shown);
void HostSetPopupMenu(HostDialogRef dialog, std::string_view item, std::string_view type,
                      int16_t number);
// A picture resource of the host for a picture item.
void HostPutResourceData(HostDialogRef dialog, std::string_view item, int16_t picture);
// The procedure that draws the user item and takes its clicks; the host runs it again on a redraw.
void HostSetUserItemProc(HostDialogRef dialog, std::string_view item, HostUserItemProc proc);
void HostRedrawUserItem(HostDialogRef dialog, std::string_view item);
// Numbers below `low` are refused by the edit item; none removes the bound.
void HostSetNumberBound(HostDialogRef dialog, std::string_view item, std::optional<double> low);

// Lists: lines of text, 1-based; the selected line is the list's value.
void HostClearList(HostDialogRef dialog, std::string_view list);
inline constexpr int32_t kAppendListLine = 1000;
void HostInsertListItem(HostDialogRef dialog, std::string_view list, int32_t position,
                        std::string_view text);
Str255 HostGetListItemText(HostDialogRef dialog, std::string_view list, int32_t line);
int32_t HostCountListLines(HostDialogRef dialog, std::string_view list);
void HostRemoveListLines(HostDialogRef dialog, std::string_view list, int32_t first, int32_t count);
// Lists of values beside a list of texts.
void HostClearValueList(HostDialogRef dialog, std::string_view list);
void HostInsertListValue(HostDialogRef dialog, std::string_view list, int32_t position,
                         int32_t value);
int32_t HostGetListItemValue(HostDialogRef dialog, std::string_view list, int32_t line);
// The host's table names (visible ones only unless `all`), and a table's field names without
// those of the excluded types.
void HostListTables(HostDialogRef dialog, std::string_view list, bool all);
void HostListFields(HostDialogRef dialog, std::string_view list, int16_t table, bool all,
                    std::span<const int16_t> excludedTypes);
// The columns of a tab-separated text.
void HostFillListFromText(HostDialogRef dialog, std::string_view list, std::string_view text);
// Pages of a form with pages.
void HostShowDialogPage(HostDialogRef dialog, int32_t page);
// During a drop: the item dragged from and the item dropped on, when the drag stayed in the
// dialog.
struct HostDrop {
  bool sameDialog = false;
  Str255 source, target;
};
HostDrop HostDropItems(HostDialogRef dialog);

// The host's alerts: a text shown, and a text that the user confirms (true) or not.
void HostShowAlertText(std::string_view text);
bool HostConfirmText(std::string_view text);

// The host's formula editor on a text: true when the user accepted it, the text then as edited
// (at most 255 characters).
bool HostPassText(Str255& text);

// Whether a hit names an item; "prefix@" matches every name that begins with the prefix.
bool HostItemNameEquals(std::string_view hit, std::string_view item);

}  // namespace zq
