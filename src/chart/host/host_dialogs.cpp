/*
 * Wraps each dialog service of the host in a function that fills a fresh HostCallBlock, sends it
 * through CallHostGateway and returns the members that hold the answer. Nothing is kept here
 * between calls: the dialog lives in the host and is known only by its reference, which the caller
 * passes each time. Since a block starts out zero, a request that the host leaves unanswered reads
 * back as zero, false or empty, except where a member also carried an argument. The members change
 * meaning from service to service, so a wrapper must match its selector.
 */
#include "chart/host/host_dialogs.h"

#include <algorithm>

#include "chart/host/host_gateway.h"
#include "chart/host/host_services.h"
#include "platform/memory/memory.h"

namespace zq {
namespace {

constexpr int32_t kVisibleOnly = 911;  // the table and field lists show only what users see

// The common start of requests about one item or list: the reference picks the dialog and the name
// picks the item within it.
HostCallBlock ItemBlock(HostDialogRef dialog, std::string_view item) {
  HostCallBlock block;
  block.reference = dialog;
  block.item = item;
  return block;
}

}  // namespace

// The form's name goes in text and the window title in item, which elsewhere holds an item name. A
// reference still 0 after the call means that no dialog was opened.
HostDialogRef HostOpenDialog(std::string_view formName, HostDialogPlacement placement,
                             std::string_view title) {
  HostCallBlock block;
  block.text = formName;
  block.item = title;
  block.shortValue = placement.mode;
  block.third = placement.position;
  CallHostGateway(HostService::kOpenDialog, block);
  return block.reference;
}

void HostCloseDialog(HostDialogRef dialog) {
  HostCallBlock block;
  block.reference = dialog;
  CallHostGateway(HostService::kCloseDialog, block);
}

HostDialogStep HostDialogEventStep(HostDialogRef dialog) {
  // Answered here without a call, because an untouched block would read as not finished and a loop
  // that waits for the end would go on forever.
  if (HostIsInert() || dialog == 0) return {true, true, {}};
  HostCallBlock block;
  block.reference = dialog;
  CallHostGateway(HostService::kDialogEventStep, block);
  return {block.finished != 0, block.flag != 0, block.item, block.shortValue};
}

void HostEnableDialogItem(HostDialogRef dialog, std::string_view item, bool enabled) {
  HostCallBlock block = ItemBlock(dialog, item);
  block.flag = enabled;
  CallHostGateway(HostService::kEnableDialogItem, block);
}

int32_t HostGetDialogItemValue(HostDialogRef dialog, std::string_view item) {
  HostCallBlock block = ItemBlock(dialog, item);
  CallHostGateway(HostService::kGetDialogItemValue, block);
  return block.longValue;
}

void HostSetDialogItemValue(HostDialogRef dialog, std::string_view item, int32_t value) {
  HostCallBlock block = ItemBlock(dialog, item);
  block.longValue = value;
  CallHostGateway(HostService::kSetDialogItemValue, block);
}

// The answer comes back in text, while item carries the name of the item asked about.
Str255 HostGetDialogItemText(HostDialogRef dialog, std::string_view item) {
  HostCallBlock block = ItemBlock(dialog, item);
  CallHostGateway(HostService::kGetDialogItemText, block);
  return block.text;
}

void HostSetDialogItemText(HostDialogRef dialog, std::string_view item, std::string_view text) {
  HostCallBlock block = ItemBlock(dialog, item);
  block.text = text;
  CallHostGateway(HostService::kSetDialogItemText, block);
}

// The comparison is left to the host so that its "@" patterns work. The two arguments are not
// interchangeable: the hit goes in text and the name or pattern in item. No dialog reference is
// needed.
bool HostItemNameEquals(std::string_view hit, std::string_view item) {
  HostCallBlock block;
  block.text = hit;
  block.item = item;
  CallHostGateway(HostService::kItemNameEquals, block);
  return block.flag != 0;
}

double HostGetDialogItemReal(HostDialogRef dialog, std::string_view item) {
  HostCallBlock block = ItemBlock(dialog, item);
  CallHostGateway(HostService::kGetDialogItemReal, block);
  return block.real;
}

void HostSetDialogItemReal(HostDialogRef dialog, std::string_view item, double value) {
  HostCallBlock block = ItemBlock(dialog, item);
  block.real = value;
  CallHostGateway(HostService::kSetDialogItemReal, block);
}

void HostShowAlertText(std::string_view text) {
  HostCallBlock block;
  block.text = text;
  CallHostGateway(HostService::kShowAlertText, block);
}

// An inert host confirms nothing.
bool HostConfirmText(std::string_view text) {
  HostCallBlock block;
  block.text = text;
  CallHostGateway(HostService::kConfirmText, block);
  return block.flag != 0;
}

// Hands the text over as a handle. If that handle cannot be made, the answer is false and the text
// is unchanged.
bool HostPassText(Str255& text) {
  const std::string_view characters = text.View();
  RawHandle handle =
      TbxNewHandleFrom({reinterpret_cast<const uint8_t*>(characters.data()), characters.size()});
  if (!handle) return false;
  HostCallBlock block;
  block.handle = handle;
  CallHostGateway(HostService::kPassText, block);
  // The handle is taken from the block, not from the local variable, so one that the host puts in
  // its place is the one read and released. The text is rewritten whatever the answer, so a caller
  // that wants the old text after a refusal must keep a copy.
  if (block.handle) {
    // An edited text of 300 characters is cut to the 255 that a Str255 holds.
    const size_t kept = std::min(size_t(block.handle.Size()), size_t(Str255::kCapacity));
    text = std::string_view(reinterpret_cast<const char*>(block.handle.Data()), kept);
    TbxDisposeHandle(block.handle);
  }
  return block.reference != 0;
}

HostDate HostGetDialogItemDate(HostDialogRef dialog, std::string_view item) {
  HostCallBlock block = ItemBlock(dialog, item);
  CallHostGateway(HostService::kGetDialogItemDate, block);
  return {block.date[0], block.date[1], block.date[2]};
}

// The block's date is ordered day, month, year, the same order in which HostGetDialogItemDate
// reads it.
void HostSetDialogItemDate(HostDialogRef dialog, std::string_view item, const HostDate& date) {
  HostCallBlock block = ItemBlock(dialog, item);
  block.date = {date.day, date.month, date.year};
  CallHostGateway(HostService::kSetDialogItemDate, block);
}

void HostEnableEditItem(HostDialogRef dialog, std::string_view item, bool enabled) {
  HostCallBlock block = ItemBlock(dialog, item);
  block.flag = enabled;
  CallHostGateway(HostService::kEnableEditItem, block);
}

// The state goes in second here, not in flag as for the enabling services.
void HostShowDialogItem(HostDialogRef dialog, std::string_view item, bool shown) {
  HostCallBlock block = ItemBlock(dialog, item);
  block.second = shown;
  CallHostGateway(HostService::kShowDialogItem, block);
}

// The menu is named by a resource type and number, in text and third.
void HostSetPopupMenu(HostDialogRef dialog, std::string_view item, std::string_view type,
                      int16_t number) {
  HostCallBlock block = ItemBlock(dialog, item);
  block.text = type;
  block.third = number;
  CallHostGateway(HostService::kSetPopupMenu, block);
}

void HostPutResourceData(HostDialogRef dialog, std::string_view item, int16_t picture) {
  HostCallBlock block = ItemBlock(dialog, item);
  block.third = picture;
  CallHostGateway(HostService::kPutResourceData, block);
}

void HostSetUserItemProc(HostDialogRef dialog, std::string_view item, HostUserItemProc proc) {
  HostCallBlock block = ItemBlock(dialog, item);
  block.userItemProc = proc;
  CallHostGateway(HostService::kSetUserItemProc, block);
}

void HostRedrawUserItem(HostDialogRef dialog, std::string_view item) {
  HostCallBlock block = ItemBlock(dialog, item);
  CallHostGateway(HostService::kRedrawUserItem, block);
}

// The code in second tells the host whether a bound applies: 1 with one, 5 without. Only the code
// separates a bound of 0 from no bound, since real is 0 in both cases.
void HostSetNumberBound(HostDialogRef dialog, std::string_view item, std::optional<double> low) {
  HostCallBlock block = ItemBlock(dialog, item);
  block.second = low ? 1 : 5;
  block.real = low.value_or(0);
  CallHostGateway(HostService::kSetNumberBound, block);
}

void HostClearList(HostDialogRef dialog, std::string_view list) {
  HostCallBlock block = ItemBlock(dialog, list);
  CallHostGateway(HostService::kClearList, block);
}

void HostInsertListItem(HostDialogRef dialog, std::string_view list, int32_t position,
                        std::string_view text) {
  HostCallBlock block = ItemBlock(dialog, list);
  block.second = position;
  block.text = text;
  CallHostGateway(HostService::kInsertListItem, block);
}

Str255 HostGetListItemText(HostDialogRef dialog, std::string_view list, int32_t line) {
  HostCallBlock block = ItemBlock(dialog, list);
  block.second = line;
  CallHostGateway(HostService::kGetListItemText, block);
  return block.text;
}

// The count comes back in second, the member that carries a line or position in the other list
// services.
int32_t HostCountListLines(HostDialogRef dialog, std::string_view list) {
  HostCallBlock block = ItemBlock(dialog, list);
  CallHostGateway(HostService::kCountListLines, block);
  return block.second;
}

void HostRemoveListLines(HostDialogRef dialog, std::string_view list, int32_t first,
                         int32_t count) {
  HostCallBlock block = ItemBlock(dialog, list);
  block.second = first;
  block.third = count;
  CallHostGateway(HostService::kRemoveListLines, block);
}

void HostClearValueList(HostDialogRef dialog, std::string_view list) {
  HostCallBlock block = ItemBlock(dialog, list);
  CallHostGateway(HostService::kClearValueList, block);
}

void HostInsertListValue(HostDialogRef dialog, std::string_view list, int32_t position,
                         int32_t value) {
  HostCallBlock block = ItemBlock(dialog, list);
  block.second = position;
  block.third = value;
  CallHostGateway(HostService::kInsertListValue, block);
}

// Mirrors HostInsertListValue: the line goes in second and the value comes back in third.
int32_t HostGetListItemValue(HostDialogRef dialog, std::string_view list, int32_t line) {
  HostCallBlock block = ItemBlock(dialog, list);
  block.second = line;
  CallHostGateway(HostService::kGetListItemValue, block);
  return block.third;
}

void HostListTables(HostDialogRef dialog, std::string_view list, bool all) {
  HostCallBlock block = ItemBlock(dialog, list);
  block.fourth = all ? 0 : kVisibleOnly;
  CallHostGateway(HostService::kListTables, block);
}

void HostListFields(HostDialogRef dialog, std::string_view list, int16_t table, bool all,
                    std::span<const int16_t> excludedTypes) {
  HostCallBlock block = ItemBlock(dialog, list);
  block.table = table;
  block.fourth = all ? 0 : kVisibleOnly;
  std::string excluded;
  // The types travel as raw bytes, one character per type, not as digits: two excluded types make
  // a string of length 2. An empty span excludes nothing.
  for (const int16_t type : excludedTypes) excluded.push_back(char(type));
  block.text = excluded;
  CallHostGateway(HostService::kListFields, block);
}

void HostFillListFromText(HostDialogRef dialog, std::string_view list, std::string_view text) {
  HostCallBlock block = ItemBlock(dialog, list);
  // A handle carries the text because a tab-separated table can be longer than the 255 characters
  // of the block's text member.
  RawHandle handle =
      TbxNewHandleFrom(std::span(reinterpret_cast<const uint8_t*>(text.data()), text.size()));
  block.handle = handle;
  block.second = 3;
  CallHostGateway(HostService::kFillListFromText, block);
  // The handle stays this function's own, so it is released once the host has returned.
  TbxDisposeHandle(handle);
}

void HostShowDialogPage(HostDialogRef dialog, int32_t page) {
  HostCallBlock block;
  block.reference = dialog;
  block.second = page;
  CallHostGateway(HostService::kShowDialogPage, block);
}

// The item dragged from comes back in text and the item dropped on in item. The names matter only
// when sameDialog is true.
HostDrop HostDropItems(HostDialogRef dialog) {
  HostCallBlock block;
  block.reference = dialog;
  CallHostGateway(HostService::kDropItems, block);
  return {block.flag != 0, block.text, block.item};
}

}  // namespace zq
