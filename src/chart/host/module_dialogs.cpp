/*
 * Opens, runs and closes the module's own modal alerts and turns key presses in them into chosen
 * items. An alert goes from RunModuleAlert through OpenModuleDialog, which places the window and
 * clears the state, into a modal loop whose events pass AlertFilter and ModuleDialogFilter, and it
 * ends in CloseModuleDialog. The filter answers a positive item number for a choice, 0 for a
 * refused key and -1 for an event that chooses nothing. ModuleDialogState carries the edit item,
 * default item and timer from event to event and owns the drawing procedures that the open window
 * points to.
 */
#include "chart/host/module_dialogs.h"

#include "chart/module/chart_globals.h"
#include "chart/text/number_text.h"
#include "foundation/text/text_compare.h"
#include "platform/graphics/colour.h"
#include "platform/graphics/geometry_codec.h"
#include "platform/graphics/port_guards.h"
#include "platform/memory/byte_reader.h"
#include "platform/resources/resources.h"
#include "platform/system/four_cc.h"
#include "platform/ui/controls.h"
#include "platform/ui/frame.h"
#include "platform/ui/sound.h"

namespace zq {
namespace {

constexpr ResourceId kCommandKeyLetters = 14500;  // 'CHR#': cut, copy, paste, cancel
constexpr ResourceId kModulePrompts = 14507;      // 'STR#'
constexpr Ticks kFlashTicks = 8;
constexpr int kButtonPressedPart = 10;

enum Shortcut : int { kShortcutCut = 1, kShortcutCopy = 2, kShortcutPaste = 3, kShortcutCancel = 4 };

// Null for an item that is not a button, so the callers treat it like a missing button.
Control* ButtonOf(Window* dialog, int item) {
  const DialogItem found = TbxGetDialogItem(dialog, item);
  return found.type == DialogItemType::kButton ? found.control : nullptr;
}

// An item chosen by a key: flashed when it can be, answered when it is active.
int ChooseIfActive(Window* dialog, int item) {
  // Item 0 stands for no item. A hidden or dimmed button answers 0 as well, so a key cannot choose
  // it.
  if (item <= 0 || !IsDialogButtonActive(item, dialog)) return 0;
  FlashDialogButton(item, dialog);
  return item;
}

// The rules are tried in order: command shortcuts, fixed keys, the key procedure while there is an
// edit item, then button initials when the preference is on.
int KeyDown(Window* dialog, char key, Modifiers modifiers, int cancelItem,
            const DialogKeyProcedure& keyProcedure, ModuleDialogState& state) {
  state.lastKey = uint8_t(key);
  // Without a backspace item, cut, paste and Tab answer the item after the edit item: editItem 3
  // gives 4.
  const int target = state.backspaceItem ? state.backspaceItem : state.editItem + 1;
  if (modifiers & kCommandKey) {
    switch (MapKeyToShortcut(key)) {
      case kShortcutCancel: return ChooseIfActive(dialog, cancelItem);
      case kShortcutCut:
      case kShortcutPaste: return state.editItem >= 1 ? target : 0;
      case kShortcutCopy: return 0;
      default: return -1;  // the layer's own keys
    }
  }
  switch (key) {
    case kEnterKey:
    case kReturnKey: return ChooseIfActive(dialog, state.defaultItem);
    case kEscapeKey: return ChooseIfActive(dialog, cancelItem);
    case kBackspaceKey: return state.backspaceItem ? state.backspaceItem : -1;
    case kTabKey: return state.editItem >= 1 ? target : -1;
    case kDeleteKey: return -1;
    default: break;
  }
  if (state.editItem >= 1 && keyProcedure) return keyProcedure(dialog, key);
  if (gChart && (gChart->preferences.options & kPreferKeyChoosesButton))
    if (const int button = FindButtonByInitial(key, dialog)) return ChooseIfActive(dialog, button);
  return -1;
}

}  // namespace

int ModuleDialogFilter(Window* dialog, const EventRecord& event, int cancelItem,
                       const DialogKeyProcedure& keyProcedure,
                       const DialogUpdateProcedure& updateProcedure, ModuleDialogState& state) {
  // The time-out answers the cancel item directly, without a flash or a test that its button is
  // active. With a timeout of 600 started at tick 1000, the first event at tick 1600 or later ends
  // the dialog.
  if (state.timeout > 0 && state.started && TbxTickCount() - state.startTick >= state.timeout)
    return cancelItem;
  state.lastKey = 0;
  if (event.what == kKeyDown || event.what == kAutoKey)
    return KeyDown(dialog, char(event.message & 0xFF), event.modifiers, cancelItem, keyProcedure,
                   state);
  if (event.what == kUpdateEvent && event.window == dialog) {
    if (updateProcedure) updateProcedure(dialog);
    // The clock starts once the dialog has had its first update, so the time taken to open it does
    // not count.
    if (state.timeout > 0 && !state.started) {
      state.started = true;
      state.startTick = TbxTickCount();
    }
  }
  return -1;
}

// The OK item serves as the cancel item, so Escape answers the same item as Return does while the
// state keeps its initial default item.
int AlertFilter(Window* dialog, const EventRecord& event, ModuleDialogState& state) {
  const auto beep = [](Window*, char) {
    TbxSysBeep();
    return 0;
  };
  return ModuleDialogFilter(dialog, event, kOkItem, beep, {}, state);
}

int CancelTwoFilter(Window* dialog, const EventRecord& event, ModuleDialogState& state) {
  return ModuleDialogFilter(dialog, event, kCancelItem, {}, {}, state);
}

void FlashDialogButton(int item, Window* dialog) {
  Control* button = ButtonOf(dialog, item);
  if (!button) return;
  TbxHiliteControl(button, kButtonPressedPart);
  // The call waits here, so the caller goes on only after the highlight has been shown and
  // removed.
  TbxDelay(kFlashTicks);
  TbxHiliteControl(button, kNoPart);
}

bool IsDialogButtonActive(int item, Window* dialog) {
  const Control* button = ButtonOf(dialog, item);
  return button && button->visible && button->IsActive();
}

int MapKeyToShortcut(char key) {
  const RawHandle letters = TbxGetResource("CHR#"_cc, kCommandKeyLetters);
  if (!letters || letters.Size() < 2) return 0;
  const uint8_t* bytes = letters.Data();
  // The resource starts with a two-byte count, low byte first, followed by the letters. The count
  // is cut to the bytes really present, so a wrong count cannot lead the loop past the end.
  const size_t count = std::min<size_t>(uint16_t(bytes[0] | bytes[1] << 8), letters.Size() - 2);
  for (size_t i = 0; i < std::min<size_t>(count, 4); ++i)
    if (UpperCaseChar(char(bytes[2 + i])) == UpperCaseChar(key)) return int(i + 1);
  return 0;
}

int FindButtonByInitial(char key, Window* dialog) {
  const int count = TbxCountDialogItems(dialog);
  for (int item = 1; item <= count; ++item) {
    const DialogItem found = TbxGetDialogItem(dialog, item);
    // Both the item's enabled flag and the control's own state must allow the choice; an empty
    // title is skipped before its first character is read.
    if (found.type != DialogItemType::kButton || !found.control || !found.enabled) continue;
    const Control& button = *found.control;
    if (!button.visible || !button.IsActive() || button.title.empty()) continue;
    if (UpperCaseChar(button.title.front()) == UpperCaseChar(key)) return item;
  }
  return 0;
}

void EnableDialogItem(Window* dialog, int item, bool enable) {
  if (Control* control = TbxGetDialogItem(dialog, item).control)
    TbxHiliteControl(control, enable ? kNoPart : kControlInactive);
}

void SetDialogControlValue(Window* dialog, int value, int item) {
  if (Control* control = TbxGetDialogItem(dialog, item).control) TbxSetControlValue(control, value);
}

void SetDialogItemTextFromList(Window* dialog, int item, int index) {
  TbxSetDialogItemText(dialog, item, TbxGetIndString(kModulePrompts, index).View());
}

// With '.' as separator, "12.500" leaves "500" after it, then "5" without the zeros, and gives 1;
// "3.0" gives 0. Counting stops at the first character that is not a digit.
int CountDecimals(std::string_view text) {
  const char separator = gChart ? char(gChart->decimalChar) : '.';
  const size_t at = text.find(separator);
  if (at == std::string_view::npos) return 0;
  std::string_view decimals = text.substr(at + 1);
  size_t digits = 0;
  while (digits < decimals.size() && decimals[digits] >= '0' && decimals[digits] <= '9') ++digits;
  decimals = decimals.substr(0, digits);
  while (!decimals.empty() && decimals.back() == '0') decimals.remove_suffix(1);
  return int(decimals.size());
}

bool GetDialogItemNumber(int& decimals, double& number, Window* dialog, int item) {
  const std::string text = TbxGetDialogItemText(dialog, item);
  // Both results are cleared first, so an empty text leaves zeros behind.
  decimals = 0;
  number = 0;
  if (text.empty() || !TextToNumber(text, number)) return false;
  decimals = CountDecimals(text);
  return true;
}

void DialogBitsProc::BitsProc(const BitMap& source, const Rect& sourceRect,
                              const Rect& destinationRect, TransferMode mode, const Region* mask) {
  if (!source.IsColour()) return TbxStdBits(source, sourceRect, destinationRect, mode, mask);
  // Recolouring works on a copy, so the source image keeps its background colour and follows a
  // later change of the button face. Sources without colour, or with nothing to copy, are drawn as
  // they are.
  PixelBuffer copy(source, sourceRect);
  if (copy.IsEmpty()) return TbxStdBits(source, sourceRect, destinationRect, mode, mask);
  const Pixel face = TbxGetSystemColour(SystemColour::kButtonFace).ToPixel();
  copy.Recolour([&](Pixel pixel) { return pixel == kDialogImageBackground ? face : pixel; });
  TbxStdBits(copy.Bits(), sourceRect, destinationRect, mode, mask);
}

Error CheckDialogResources(ResourceId id) {
  // A dialog and its item list share one id here.
  for (const FourCC type : {"DLOG"_cc, "DITL"_cc})
    if (!TbxGetResource(type, id)) return kErrResourceNotFound;
  return kNoErr;
}

Rect PositionRectOnScreen(const Rect* device, const Rect& rect) {
  const Rect screen = device ? *device : gChart ? gChart->screenRect : GetScreenRect();
  const int margin = device ? 0 : kMainScreenTopMargin;
  const int freeHeight = screen.Height() - margin;
  // On a main screen 600 high the free height is 588; a rectangle 288 high leaves 300, a third of
  // which is 100, so its top is at 112.
  const int top =
      screen.top + margin + (rect.Height() <= freeHeight ? (freeHeight - rect.Height()) / 3 : 1);
  const int left = screen.left + (screen.Width() - rect.Width()) / 2;
  return rect.MovedTo({left, top});
}

Rect PositionDialogRect(const Rect* device, FourCC type, ResourceId id) {
  if (type != "DLOG"_cc && type != "ALRT"_cc) return {};
  const RawHandle resource = TbxGetResource(type, id);
  constexpr int kRectBytes = 8;
  if (!resource || resource.Size() < kRectBytes) return {};
  ByteReader reader(resource.Span(), kNativeOrder);
  constexpr int kFrame = 8;
  // The rectangle is grown by the frame for placing and shrunk by it afterwards, so the frame is
  // centred and the contents keep their size. The place depends on the size alone, so positioning
  // the same resource again gives the same result.
  const Rect placed = PositionRectOnScreen(device, ReadRect(reader).Inset(-kFrame)).Inset(kFrame);
  ByteWriter writer(kNativeOrder);
  WriteRect(writer, placed);
  const Bytes bytes = writer.Finish();
  std::copy(bytes.begin(), bytes.end(), resource.Data());
  return placed;
}

Window* OpenModuleDialog(ModuleDialogState& state, ResourceId id) {
  if (CheckDialogResources(id)) return nullptr;
  // This must come before the window is made from the resource, since it writes the placed
  // rectangle there.
  PositionDialogRect(nullptr, "DLOG"_cc, id);
  Window* dialog = TbxGetNewDialog(id, WindowPlace::InFront());
  if (!dialog) return nullptr;
  // Clearing drops whatever the caller had set, so a time-out, edit item or other default item
  // must be set after this call. The state must not belong to a dialog that is still open, as its
  // drawing procedures would be destroyed.
  state = ModuleDialogState();
  state.drawProcs = std::make_unique<DialogBitsProc>();
  // The window holds a bare pointer; the state has to live, unmoved in ownership, until
  // CloseModuleDialog.
  dialog->procs = state.drawProcs.get();
  TbxSetPort(dialog);
  return dialog;
}

void CloseModuleDialog(Window* dialog, ModuleDialogState& state) {
  // The window goes first, because it points to the drawing procedures that the next line
  // destroys.
  if (dialog) TbxDisposeDialog(dialog);
  state.drawProcs.reset();
  TbxFlushEvents(kMouseMask | kKeyMask);
}

int ShowAlertWithText(int16_t alert, std::string_view text) {
  // The text is set before the alert's window is created and drawn.
  TbxParamText(text);
  return RunModuleAlert(alert);
}

int RunModuleAlert(int16_t alert) {
  TbxSysBeep();
  ModuleDialogState state;
  // Taken before the dialog becomes the current port, so the caller's port comes back on return,
  // also when opening fails.
  const ScopedPort port;
  Window* dialog = OpenModuleDialog(state, alert);
  if (!dialog) return -1;
  const int item = TbxModalDialog([&](Window* window, EventRecord& event, int& hit) {
    const int chosen = AlertFilter(window, event, state);
    // Both 0 and -1 count as no choice here and keep the loop running.
    if (chosen <= 0) return false;
    hit = chosen;
    return true;
  });
  CloseModuleDialog(dialog, state);
  return item;
}

}  // namespace zq
