#pragma once

#include <bitset>
#include <cstdint>

#include "platform/graphics/geometry.h"
#include "platform/system/clock.h"
#include "platform/system/four_cc.h"

namespace zq {

struct Window;

// Plain numbers, because the floors above add kinds of their own.
inline constexpr int kNullEvent = 0;
inline constexpr int kMouseDown = 1;
inline constexpr int kMouseUp = 2;
inline constexpr int kKeyDown = 3;
inline constexpr int kKeyUp = 4;
inline constexpr int kAutoKey = 5;
inline constexpr int kUpdateEvent = 6;
inline constexpr int kActivateEvent = 8;
inline constexpr int kSystemEvent = 15;
inline constexpr int kHighLevelEvent = 23;
// Never from the layer itself: the scheduler's word to a process that is to stop. It cancels a
// modal dialog.
inline constexpr int kAbortEvent = 33;
// Put into `what` before a call for the next event, it asks the scheduler for a real wait.
inline constexpr int kRealWaitRequest = -444;

using EventMask = uint16_t;
constexpr EventMask EventMaskOf(int what) {
  if (what == kHighLevelEvent) return 0x0400;
  return what >= 0 && what < 16 ? EventMask(1 << what) : 0;
}
inline constexpr EventMask kEveryEvent = 0xFFFF;
inline constexpr EventMask kMouseDownMask = EventMaskOf(kMouseDown);
inline constexpr EventMask kMouseMask = kMouseDownMask | EventMaskOf(kMouseUp);
inline constexpr EventMask kKeyMask = EventMaskOf(kKeyDown) | EventMaskOf(kAutoKey);
inline constexpr EventMask kUpdateMask = EventMaskOf(kUpdateEvent);
inline constexpr EventMask kActivateMask = EventMaskOf(kActivateEvent);
inline constexpr EventMask kHighLevelMask = EventMaskOf(kHighLevelEvent);

using Modifiers = uint16_t;
inline constexpr Modifiers kActiveFlag = 0x0001;
inline constexpr Modifiers kButtonUpFlag = 0x0080;
inline constexpr Modifiers kCommandKey = 0x0100;  // Ctrl
inline constexpr Modifiers kShiftKey = 0x0200;
inline constexpr Modifiers kCapsLockKey = 0x0400;
inline constexpr Modifiers kOptionKey = 0x0800;   // Alt
inline constexpr Modifiers kControlKey = 0x1000;  // set by a click with the secondary button

// The characters of the keys that type none.
inline constexpr char kHomeKey = 1;
inline constexpr char kEnterKey = 3;
inline constexpr char kEndKey = 4;
inline constexpr char kHelpKey = 5;
inline constexpr char kBackspaceKey = 8;
inline constexpr char kTabKey = 9;
inline constexpr char kPageUpKey = 11;
inline constexpr char kPageDownKey = 12;
inline constexpr char kReturnKey = 13;
inline constexpr char kFunctionKey = 16;  // the key code tells which
inline constexpr char kEscapeKey = 27;
inline constexpr char kLeftArrowKey = 28;
inline constexpr char kRightArrowKey = 29;
inline constexpr char kUpArrowKey = 30;
inline constexpr char kDownArrowKey = 31;
inline constexpr char kDeleteKey = 127;

// Key codes. Those of the function keys are stored in forms.
inline constexpr int kCommandKeyCode = 55;
inline constexpr int kShiftKeyCode = 56;
inline constexpr int kCapsLockKeyCode = 57;
inline constexpr int kOptionKeyCode = 58;
inline constexpr int kControlKeyCode = 59;
// F1 to F15.
inline constexpr uint8_t kFunctionKeyCodes[] = {122, 120, 99,  118, 96,  97,  98, 100,
                                                101, 109, 103, 111, 105, 107, 113};

// The `message` of a system event, when the frame gains or loses the desktop's focus.
inline constexpr uint32_t kSuspendMessage = 0x01000000;
inline constexpr uint32_t kResumeMessage = 0x01000001;

// The `where` of a mouse-down that no mouse made. TbxFindWindow finds the first in the menu bar:
// the keyboard opened it, or a command was posted. The second lies in the grow box of the window
// that the user has just resized or zoomed, and TbxGrowWindow answers at once with its new size.
inline constexpr Point kMenuBarMark{-1, -1};
inline constexpr Point kResizedMark{-1, -5};

struct EventRecord {
  int what = kNullEvent;
  uint32_t message =
      0;  // of a key: its code << 8 | its character; of a high-level event: its class
  Ticks when = 0;
  Point where;  // global
  Modifiers modifiers = 0;
  Window* window = nullptr;  // of an update or activate event
  FourCC highLevelId = 0;

  bool IsKey() const { return what == kKeyDown || what == kAutoKey; }
  char Character() const { return char(message & 0xFF); }
  int KeyCode() const { return message >> 8 & 0xFF; }
  bool Has(Modifiers keys) const { return (modifiers & keys) != 0; }
  bool IsQuitRequest() const {
    return what == kHighLevelEvent && message == "aevt"_cc && highLevelId == "quit"_cc;
  }
};

// Activations come first, then input in its order, then updates from the front window back. An
// update recurs until TbxBeginUpdate. With no event these give false and a null event that carries
// the time, the mouse and the modifiers. All of them show what was drawn.
bool TbxWaitNextEvent(EventMask mask, EventRecord& event, Ticks sleep);
bool TbxGetNextEvent(EventMask mask, EventRecord& event);
bool TbxEventAvail(EventMask mask, EventRecord& event);  // leaves it in the queue
// Queues the event as it is, stamped with the time.
void TbxPostEvent(EventRecord event);
void TbxPostKey(char character, Modifiers modifiers = 0);
void TbxPostQuitRequest();
// Drops the queued events of `mask` that come before the first one of `stopMask`.
void TbxFlushEvents(EventMask mask, EventMask stopMask = 0);
// Gives others a turn; by itself it only keeps the frame alive.
void TbxSystemTask();

// For tracking loops. They keep the frame alive, and TbxStillDown paces the loop.
Point TbxGetMouse();  // in the current port's coordinates
Point TbxGetGlobalMouse();
bool TbxButton();
bool TbxStillDown();    // down, and not released since the mouse-down that was taken last
bool TbxWaitMouseUp();  // the same, but takes the mouse-up out of the queue
int GetMouseButtons();  // 1 primary, 2 secondary

using KeyMap = std::bitset<128>;  // by key code; only modifiers are ever set
KeyMap TbxGetKeys();
Modifiers TbxGetModifiers();
inline bool IsCapsLockOn() { return TbxGetModifiers() & kCapsLockKey; }

inline Ticks TbxGetDblTime() { return 30; }
inline Ticks TbxGetCaretTime() { return 32; }

}  // namespace zq
