/*
 * Carries out the routines by which methods list, find and change windows, and ask about the
 * screen, pictures and the clock. Most window handlers turn an argument into a window with
 * ResolveWindowArg, then act on it or write its properties to the result or the arguments. When no
 * window is found they do nothing, or answer zero or an empty text. IsListedWindow keeps the tool
 * bar and tips out of both the lookups by number and the lists.
 */
#include "formruntime/dialogs/dialog_record.h"
#include "formruntime/entry/entry_dispatch.h"
#include "formruntime/entry/entry_process.h"
#include "language/dispatch/routine_call.h"
#include "language/values/value_array.h"
#include "platform/graphics/picture.h"
#include "platform/graphics/picture_trailer.h"
#include "platform/graphics/port.h"
#include "platform/graphics/port_guards.h"
#include "platform/graphics/shapes.h"
#include "platform/system/clock.h"
#include "platform/ui/frame.h"
#include "platform/ui/window_services.h"
#include "platform/ui/windows.h"
#include "routines/install.h"
#include "routines/message_window.h"
#include "routines/window_argument.h"
#include "shell/process/process.h"
#include "shell/windows/program_window.h"
#include "shell/windows/window_list.h"

// Listing, finding, showing, moving, sizing and redrawing windows; the screen and the clock.

namespace zq {
namespace {

// Fixed answers: ScreenDepthRoutine gives these without asking the system.
constexpr int kScreenDepth = 32;
constexpr int kColourScreen = 1;

// Form events during which a new window size is not handed to the form.
constexpr bool KeepsFormSize(uint8_t callKind) {
  return callKind == 1 || callKind == 3 || callKind == 8 || callKind == 9;
}

bool IsFloating(const Window* window) { return window->windowKind == kPaletteWindowKind; }

bool IsVisibleWindow(const Window* window) { return window->visible && IsListedWindow(window); }

// The visible windows from the front, floating ones only when asked.
std::vector<Window*> VisibleWindows(bool withFloating) {
  std::vector<Window*> windows;
  for (Window* window = TbxFirstWindow(); window; window = window->nextWindow) {
    if (IsVisibleWindow(window) && (withFloating || !IsFloating(window))) windows.push_back(window);
  }
  return windows;
}

// Null gives 0, the number that stands for no window; NextWindowRoutine relies on this at the end
// of the chain.
int32_t IdOf(const Window* window) { return window ? ObjectId(window->id) : 0; }

// Looking a window up by its number does not test whether it is visible, so a hidden one can be
// found and shown again.
void ShowWindowRoutine(RoutineCallFrame& frame) {
  if (Window* window = ResolveWindowArg(frame, 1)) TbxShowWindow(window);
}

void HideWindowRoutine(RoutineCallFrame& frame) {
  if (Window* window = ResolveWindowArg(frame, 1)) TbxHideWindow(window);
}

void CountScreensRoutine(RoutineCallFrame& frame) { SetResultLong(frame, 1); }

void ScreenBoundsRoutine(RoutineCallFrame& frame) {
  const Rect screen = GetScreenRect();
  AssignLongToArgument(frame, 1, screen.left);
  AssignLongToArgument(frame, 2, screen.top);
  AssignLongToArgument(frame, 3, screen.right);
  AssignLongToArgument(frame, 4, screen.bottom);
}

void ScreenDepthRoutine(RoutineCallFrame& frame) {
  AssignLongToArgument(frame, 1, kScreenDepth);
  AssignLongToArgument(frame, 2, kColourScreen);
}

void MenuBarHeightRoutine(RoutineCallFrame& frame) { SetResultLong(frame, GetMenuBarHeight()); }

void MenuBarScreenRoutine(RoutineCallFrame& frame) { SetResultLong(frame, 1); }

void ListWindowsRoutine(RoutineCallFrame& frame) {
  // The star is argument 2, since argument 1 receives the array.
  const std::vector<Window*> windows = VisibleWindows(IsStarArgument(frame, 2));
  ValueArray list(ValueKind::kLongintArray, int32_t(windows.size()));
  for (size_t i = 0; i < windows.size(); ++i) {
    // Array elements count from 1: the frontmost window, windows[0], goes to element 1.
    list.Set(int32_t(i + 1), TypedValue::Longint(IdOf(windows[i])));
  }
  AssignValueToArgument(frame, 1, TypedValue(list));
}

// The window is argument 5, behind the four that receive the edges. Without a window those four
// stay as they were.
void WindowRectRoutine(RoutineCallFrame& frame) {
  Window* window = ResolveWindowArg(frame, 5);
  if (!window) return;
  const Rect rect = window->ContentRect();
  AssignLongToArgument(frame, 1, rect.left);
  AssignLongToArgument(frame, 2, rect.top);
  AssignLongToArgument(frame, 3, rect.right);
  AssignLongToArgument(frame, 4, rect.bottom);
}

void SetWindowRectRoutine(RoutineCallFrame& frame) {
  Window* window = ResolveWindowArg(frame, 5);
  if (!window) return;
  // Keeps the low 16 bits as a signed number: 65535 becomes -1, and 40000 becomes -25536.
  const auto word = [&frame](int i) { return int(int16_t(GetArgLong(frame, i))); };
  const int left = word(1), top = word(2), right = word(3), bottom = word(4);
  TbxSelectWindow(window);
  TbxMoveWindow(window, left, top, false);
  // Sizes are differences of edges: 100, 50, 500, 350 puts the window at 100, 50 with a width of
  // 400 and a height of 300.
  TbxSizeWindow(window, right - left, bottom - top, true);
  EntryState* entry = GetWindowEntryState(window);
  // The kind of call comes from the running method, while the entry belongs to the window being
  // sized, which may be another's. Without a running line the kind is 0, which does not hold the
  // event back.
  const uint8_t callKind = gLineContext ? gLineContext->callKind : 0;
  if (entry && entry->entryRunning() && !KeepsFormSize(callKind))
    SendEntryEvent(*entry, kEntryResizeEvent);
}

void WindowKindRoutine(RoutineCallFrame& frame) {
  const Window* window = ResolveWindowArg(frame, 1);
  SetResultLong(frame, window ? window->windowKind : 0);
}

void WindowProcessRoutine(RoutineCallFrame& frame) {
  const Window* window = ResolveWindowArg(frame, 1);
  SetResultLong(frame, window ? ProcessOfWindow(window) : 0);
}

void FrontWindowRoutine(RoutineCallFrame& frame) {
  const std::vector<Window*> windows = VisibleWindows(IsStarArgument(frame, 1));
  SetResultLong(frame, windows.empty() ? 0 : IdOf(windows.front()));
}

// Floating windows are not skipped here.
void NextWindowRoutine(RoutineCallFrame& frame) {
  // The search starts behind the given window, which may itself be hidden, and passes over hidden
  // and unlisted ones. After the last it gives 0.
  const Window* window = ResolveWindowArg(frame, 1);
  Window* next = window ? window->nextWindow : nullptr;
  while (next && !IsVisibleWindow(next)) next = next->nextWindow;
  SetResultLong(frame, IdOf(next));
}

void WindowAtPointRoutine(RoutineCallFrame& frame) {
  const WindowHit hit = TbxFindWindow({GetArgLong(frame, 1), GetArgLong(frame, 2)});
  // The part and the window are answered together: over the tool bar, a tip or no window both are
  // 0.
  const bool listed = hit.window && IsListedWindow(hit.window);
  AssignLongToArgument(frame, 3, listed ? int(hit.part) : 0);
  SetResultLong(frame, listed ? IdOf(hit.window) : 0);
}

void WindowTitleRoutine(RoutineCallFrame& frame) {
  const Window* window = ResolveWindowArg(frame, 1);
  // At most 255 characters; a shorter title comes whole.
  SetResultString(frame, window ? std::string_view(window->title).substr(0, 255) : "");
}

// Takes no argument: it is the front window that is dragged.
void DragWindowRoutine(RoutineCallFrame&) {
  if (Window* front = TbxFrontWindow()) StartWindowDrag(front);
}

void MaximiseWindowRoutine(RoutineCallFrame& frame) {
  // Maximising goes with kZoomOut and restoring with kZoomIn, in the sense of a window's zoom box,
  // not of magnifying a view.
  if (Window* window = ResolveWindowArg(frame, 1)) ZoomNativeWindow(window, WindowPart::kZoomOut);
}

void RestoreWindowRoutine(RoutineCallFrame& frame) {
  if (Window* window = ResolveWindowArg(frame, 1)) ZoomNativeWindow(window, WindowPart::kZoomIn);
}

void RedrawWindowRoutine(RoutineCallFrame& frame) {
  Window* window = ResolveWindowArg(frame, 1);
  if (!window) return;
  // TbxInvalRect works on the current port, so the window has to be made current first. The area
  // is just marked here; drawing follows with the update.
  const ScopedPort port(window);
  TbxInvalRect(window->portRect);
}

void EraseWindowRoutine(RoutineCallFrame& frame) {
  Window* window = ResolveWindowArg(frame, 1);
  if (!window) return;
  {
    // The inner block puts the former port back before the message cursor is dealt with.
    const ScopedPort port(window);
    TbxEraseRect(window->portRect);
  }
  // Erasing the message window removes its text, so the place for the next message is reset with
  // it.
  if (window == ProcessMessageWindow()) ResetMessageCursor(window);
}

void PictureSizeRoutine(RoutineCallFrame& frame) {
  TypedValue slot;
  const std::optional<Bytes> picture = GetPictureArgument(frame, 1, slot);
  // The size in bytes of the whole picture, trailer included; 0 when the argument gives none.
  SetResultLong(frame, picture ? int32_t(picture->size()) : 0);
}

void PictureFrameRoutine(RoutineCallFrame& frame) {
  TypedValue slot;
  const std::optional<Bytes> picture = GetPictureArgument(frame, 1, slot);
  const ByteSpan bytes = picture ? ByteSpan(*picture) : ByteSpan();
  // Needs more bytes than the trailer alone, as a trailer without a picture before it has no frame
  // to read.
  const Rect rect = bytes.size() > kPictureTrailerSize ? PictureFrame(bytes) : Rect();
  AssignLongToArgument(frame, 2, rect.Width());
  AssignLongToArgument(frame, 3, rect.Height());
  // The trailer's three words, as they are stored: high byte first.
  const auto word = [bytes](size_t i) {
    // Exactly the trailer's size is enough here, unlike for the frame. Fewer bytes give 0 for each
    // word.
    if (bytes.size() < kPictureTrailerSize) return 0;
    const size_t at = bytes.size() - kPictureTrailerSize + 2 * i;
    // The bytes FF FE make 0xFFFE, which is -2 as a signed word.
    return int(int16_t(uint16_t(bytes[at] << 8 | bytes[at + 1])));
  };
  for (int i = 0; i < 3; ++i) AssignLongToArgument(frame, 4 + i, word(size_t(i)));
}

// Cut to a signed 32-bit number, as are the milliseconds below: a count past 2,147,483,647, about
// 24.8 days of milliseconds, comes out negative.
void TicksRoutine(RoutineCallFrame& frame) { SetResultLong(frame, int32_t(TbxTickCount())); }

void MillisecondsRoutine(RoutineCallFrame& frame) {
  SetResultLong(frame, int32_t(TbxMilliseconds()));
}

// Lets routine 537 be called without any effect.
void NothingRoutine(RoutineCallFrame&) {}

}  // namespace

// A number that finds nothing gives null and does not fall back to another window, so a method
// holding the id of a closed window cannot change a different one by mistake. The fallbacks serve
// calls that leave the argument out.
Window* ResolveWindowArg(RoutineCallFrame& frame, int i) {
  if (i <= frame.Count()) {
    Window* window = FindById<Window>(GetArgLong(frame, i));
    return window && IsListedWindow(window) ? window : nullptr;
  }
  if (gLineContext && gLineContext->entryState && gLineContext->entryState->window)
    return gLineContext->entryState->window;
  const auto& levels = EntryProcess().programWindows;
  // The last level is the window opened most recently by the process.
  return levels.empty() ? gCurrentWindow : levels.back().window;
}

// The callers here test for null before they ask.
bool IsListedWindow(const Window* window) {
  return window != gToolBarWindow && WindowClassOf(window) != WindowClass::kTip;
}

// The handlers are local to this file, so these lines alone make them reachable. The numbers are
// not one unbroken series: 451 and 455 have no handler here, and 160 and 356 lie far from the
// rest.
void InstallWindowRoutines() {
  InstallRoutine(435, ShowWindowRoutine);
  InstallRoutine(436, HideWindowRoutine);
  InstallRoutine(437, CountScreensRoutine);
  InstallRoutine(438, ScreenBoundsRoutine);
  InstallRoutine(439, ScreenDepthRoutine);
  InstallRoutine(440, MenuBarHeightRoutine);
  InstallRoutine(441, MenuBarScreenRoutine);
  InstallRoutine(442, ListWindowsRoutine);
  InstallRoutine(443, WindowRectRoutine);
  InstallRoutine(444, SetWindowRectRoutine);
  InstallRoutine(445, WindowKindRoutine);
  InstallRoutine(446, WindowProcessRoutine);
  InstallRoutine(447, FrontWindowRoutine);
  InstallRoutine(448, NextWindowRoutine);
  InstallRoutine(449, WindowAtPointRoutine);
  InstallRoutine(450, WindowTitleRoutine);
  InstallRoutine(452, DragWindowRoutine);
  InstallRoutine(453, MaximiseWindowRoutine);
  InstallRoutine(454, RestoreWindowRoutine);
  InstallRoutine(456, RedrawWindowRoutine);
  InstallRoutine(160, EraseWindowRoutine);
  InstallRoutine(356, PictureSizeRoutine);
  InstallRoutine(457, PictureFrameRoutine);
  InstallRoutine(458, TicksRoutine);
  InstallRoutine(459, MillisecondsRoutine);
  InstallRoutine(537, NothingRoutine);
}

}  // namespace zq
