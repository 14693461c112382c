#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "platform/system/clock.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/events.h"

// The dialogs that the module runs itself, with the layer's dialog manager: its alerts, and the
// event filter that gives them keyboard equivalents, default and cancel buttons and time-outs.

namespace zq {

// What the module keeps of one of its dialogs besides the layer's record.
struct ModuleDialogState {
  int16_t editItem = 0;       // from 1: keys go to the key procedure
  int16_t defaultItem = kOkItem;
  int16_t lastKey = 0;
  int16_t backspaceItem = 0;  // an item that Backspace answers, 0 for none
  Ticks startTick = 0;        // set at the first update when there is a time-out
  Ticks timeout = 0;          // 0: none
  bool started = false;
};

// What the filter does with a key that no rule takes: answers 0 (refused, nothing chosen) or -1.
using DialogKeyProcedure = std::function<int(Window* dialog, char key)>;
using DialogUpdateProcedure = std::function<void(Window* dialog)>;

// The module's filter: the item chosen, or -1 for an event that chooses nothing. A chosen item is
// flashed first.
int ModuleDialogFilter(Window* dialog, const EventRecord& event, int cancelItem,
                       const DialogKeyProcedure& keyProcedure,
                       const DialogUpdateProcedure& updateProcedure, ModuleDialogState& state);
// The alerts' filter: cancel item 1, other keys beep.
int AlertFilter(Window* dialog, const EventRecord& event, ModuleDialogState& state);
// Cancel item 2, other keys go to the dialog.
int CancelTwoFilter(Window* dialog, const EventRecord& event, ModuleDialogState& state);

// Highlights the button for 8 ticks.
void FlashDialogButton(int item, Window* dialog);
// The button is visible and not dimmed.
bool IsDialogButtonActive(int item, Window* dialog);
// 1 cut, 2 copy, 3 paste, 4 cancel: the key's place among the module's command-key letters.
int MapKeyToShortcut(char key);
// The first visible, enabled button whose title starts with the key (case folded); 0 for none.
int FindButtonByInitial(char key, Window* dialog);
void EnableDialogItem(Window* dialog, int item, bool enable);
void SetDialogControlValue(Window* dialog, int value, int item);
// Item `index` of the module's prompts as the item's text.
void SetDialogItemTextFromList(Window* dialog, int item, int index);

// Digits after the module's decimal separator, trailing zeros not counted.
int CountDecimals(std::string_view text);
// The item's text as a number and its decimals; false when it is empty or not a number.
bool GetDialogItemNumber(int& decimals, double& number, Window* dialog, int item);

// Runs alert 14531 or 14532 with the text in place of "^0", after a beep; answers the item hit.
int ShowAlertWithText(int16_t alert, std::string_view text);
int RunModuleAlert(int16_t alert);

}  // namespace zq
