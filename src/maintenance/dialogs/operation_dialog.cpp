/*
 * Lets the user pick one of three operations on the data file and runs it once the dialog has
 * gone, and puts a separate yes or no question. Both dialogs loop over hits until one of them
 * settles the answer, and both take an abort or a missing dialog as a refusal.
 */
#include "maintenance/dialogs/operation_dialog.h"

#include "maintenance/dialogs/numbered_dialog.h"
#include "maintenance/rebuild/rebuild.h"
#include "maintenance/texts.h"
#include "maintenance/verify/verify.h"
#include "shell/reporting/log.h"

namespace zq {
namespace {

constexpr ResourceId kOperationDialog = 8001;
enum OperationItem {
  kVerifyItem = 4,
  kRepairItem = 5,
  kRebuildItem = 6,
  kVerifyTextItem = 8,
  kRebuildTextItem = 10,
};

constexpr ResourceId kConfirmDialog = 8017;
constexpr int kConfirmItem = 2;
constexpr int kRefuseItem = 3;

std::optional<int> ChooseOperation() {
  const NumberedDialog dialog(kOperationDialog);
  if (!dialog) return std::nullopt;
  // A dimmed choice says why; the arrow keys pass over it as over any dimmed control.
  if (gDataFileRebuilt) {
    TbxHiliteControl(dialog.ControlOf(kRebuildItem), kControlInactive);
    TbxSetDialogItemText(dialog.Get(), kRebuildTextItem,
                         GetIndexedString(maintenance_text::kRebuildNotOffered).View());
  }

  // The text promises a list of the damage in the log.
  if (!IsLogOpen()) {
    TbxSetDialogItemText(dialog.Get(), kVerifyTextItem,
                         GetIndexedString(maintenance_text::kVerifyWithoutLog).View());
  }

  // Verify is the choice until another is hit, so OK at once runs it.
  int choice = kVerifyItem;
  while (true) {
    for (const int item : {kVerifyItem, kRepairItem, kRebuildItem}) {
      TbxSetControlValue(dialog.ControlOf(item), item == choice);
    }
    const int hit = dialog.WaitForHit(kCancelItem);
    if (hit == kOkItem) return choice;
    if (hit == kCancelItem) return std::nullopt;
    // A hit on item 5 makes the choice 5, and the next pass sets that control and clears 4 and 6.
    // A hit on a text, 8 or 10, falls outside the range and changes nothing.
    if (hit >= kVerifyItem && hit <= kRebuildItem) choice = hit;
  }
}

}  // namespace

void OperationDialog() {
  const std::optional<int> choice = ChooseOperation();
  // An empty choice equals none of the items, so a cancelled dialog runs nothing.
  if (choice == kVerifyItem) VerifyDataFile(VerifyMode::kVerify);
  if (choice == kRepairItem) VerifyDataFile(VerifyMode::kRepair);
  if (choice == kRebuildItem && !gDataFileRebuilt) RebuildDataFile();
}

bool ConfirmDialog() {
  const NumberedDialog dialog(kConfirmDialog);
  int hit = 0;
  while (hit != kConfirmItem && hit != kRefuseItem) hit = dialog.WaitForHit(kRefuseItem);
  // Without a dialog the wait gives kRefuseItem, which ends the loop and makes the answer no.
  return hit == kConfirmItem;
}

}  // namespace zq
