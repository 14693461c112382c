#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include <memory>

#include "platform/graphics/draw_procs.h"
#include "platform/resources/resource_id.h"
#include "platform/system/clock.h"
#include "platform/system/error.h"
#include "platform/system/four_cc.h"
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
  // The drawing procedures of the open dialog's port (DialogBitsProc); null when none is open.
  std::unique_ptr<DrawProcs> drawProcs;
};

// The drawing of a module dialog's images: magenta, the colour its images leave for the
// background, comes out as the desktop's button face.
class DialogBitsProc : public DrawProcs {
 public:
  void BitsProc(const BitMap& source, const Rect& sourceRect, const Rect& destinationRect,
                TransferMode mode, const Region* mask) override;
};
inline constexpr Pixel kDialogImageBackground = 0xFF00FF;

// No error when the dialog's 'DLOG' and its 'DITL' are there, else the resource error.
Error CheckDialogResources(ResourceId id);
// Where a rectangle of its size stands on a screen (global): centred across, a third of the free
// height down; on the main screen (no `device`) the top 12 pixels are kept free. A rectangle
// higher than the free height goes 1 pixel below its top.
Rect PositionRectOnScreen(const Rect* device, const Rect& rect);
inline constexpr int kMainScreenTopMargin = 12;
// For a 'DLOG' or an 'ALRT': its rectangle, with room for an 8-pixel frame, positioned on the
// screen and written back into the resource. Empty for any other type or a missing resource.
Rect PositionDialogRect(const Rect* device, FourCC type, ResourceId id);
// Opens the module's dialog `id` in front, positioned, with DialogBitsProc drawing its images,
// and makes it the current port; the state is cleared for it. Null when it cannot be opened.
Window* OpenModuleDialog(ModuleDialogState& state, ResourceId id);
// Closes it and drops the mouse and key events that it left.
void CloseModuleDialog(Window* dialog, ModuleDialogState& state);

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
// Nothing here calls this: the module's own dialogs are alerts, which cancel with item 1.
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
// Nothing here calls this: the module's alerts have no control; forms set items by name.
void SetDialogControlValue(Window* dialog, int value, int item);
// Item `index` of the module's prompts as the item's text.
// Nothing here calls this: alerts take their text for "^0"; forms set texts by name.
void SetDialogItemTextFromList(Window* dialog, int item, int index);

// Digits after the module's decimal separator, trailing zeros not counted.
int CountDecimals(std::string_view text);
// The item's text as a number and its decimals; false when it is empty or not a number.
// Nothing here calls this: the module's alerts hold no number; forms give numbers by name.
bool GetDialogItemNumber(int& decimals, double& number, Window* dialog, int item);

// Runs alert 14531 or 14532 (module dialogs) with the text in place of "^0", after a beep;
// answers the item hit.
int ShowAlertWithText(int16_t alert, std::string_view text);
int RunModuleAlert(int16_t alert);

}  // namespace zq
