/*
 * Adds a check box to the printing driver's job dialog and keeps it in step with gPrintOption. The
 * driver calls the hook with messages: the box is appended while the dialog is opening, and its
 * control is set once the dialog is open and after each click.
 */
#include "shell/desktop/print_dialog.h"

#include "foundation/resources/indexed_strings.h"

namespace zq {
namespace {

constexpr StringItem kPrintOptionText{128, 6};
constexpr int kBoxLeft = 9;
constexpr int kBoxHeight = 20;
constexpr int kBoxGap = 10;

// The item number of the check box, as the dialog attached it.
int gOptionItem = 0;

}  // namespace

void CustomizePrintDialog(bool enable, PrintDialogRecord& record) {
  if (enable && gOfferPrintOption) {
    record.hook = PrintDialogHook;
    record.flags |= kPrintDialogHookOn;
  } else {
    record.hook = {};
    record.flags &= ~kPrintDialogHookOn;
  }
}

void PrintDialogHook(PrintDialogHookCall& call) {
  switch (call.message) {
    case PrintDialogMessage::kOpening: {
      Point& size = *call.size;
      // In a dialog 300 wide and 200 high the box spans 9 to 291 across and 200 to 220 down, and
      // the dialog grows to 230.
      call.items->push_back({.type = DialogItemType::kCheckBox,
                             .rect = {size.v, kBoxLeft, size.v + kBoxHeight, size.h - kBoxLeft},
                             .text = GetIndexedString(kPrintOptionText).ToString()});
      // Item numbers start at 1, so the size after the push is the new item's number.
      gOptionItem = int(call.items->size());
      size.v += kBoxHeight + kBoxGap;
      return;
    }
    case PrintDialogMessage::kOpened: break;
    case PrintDialogMessage::kItemHit:
      if (call.item != gOptionItem) return;
      gPrintOption = !gPrintOption;
      break;
  }
  if (Control* box = TbxGetDialogItem(call.dialog, gOptionItem).control)
    TbxSetControlValue(box, gPrintOption ? 1 : 0);
}

}  // namespace zq
