#include "shell/windows/program_window.h"

#include <algorithm>

#include "foundation/resources/indexed_strings.h"
#include "platform/ui/cursors.h"
#include "platform/ui/frame.h"
#include "shell/process/process.h"
#include "shell/process/run_state.h"
#include "shell/windows/window_list.h"

namespace zq {
namespace {

constexpr StringItem kDefaultStatusFirst{100, 1};
constexpr StringItem kDefaultStatusSecond{100, 2};
constexpr int kStatusCursorId = 501;

// Windows above this line are meant to be out of sight.
constexpr int kOffScreenAbove = -1000;
constexpr Point kRescueOffset{20, kWindowTitleBarHeight};
constexpr Rect kWindowWithoutScreen{0, 0, 200, 200};

struct CursorState {
  Cursor cursor;
  Str31 statusTexts[2];
};

bool IsWithinReach(const Rect& bounds) {
  const Rect titleStrip{bounds.top - 20, bounds.left, bounds.top - 2, bounds.right};
  return bounds.top < kOffScreenAbove || titleStrip.Intersects(GetFrameWorkArea());
}

}  // namespace

Window* NewProgramWindow(const WindowSpec& spec) {
  WindowSpec placed = spec;
  if (IsFrameAttached() && !IsWithinReach(spec.bounds)) {
    placed.bounds = spec.bounds.MovedTo(GetFrameWorkArea().TopLeft() + kRescueOffset);
  }
  return TbxNewCWindow(placed);
}

int GetTitleBarHeight() { return kWindowTitleBarHeight; }

void DefaultWindowRect(Rect& rect) {
  if (!IsFrameAttached()) {
    rect = kWindowWithoutScreen;
    return;
  }
  Rect area = GetFrameWorkArea();
  area.top = std::min(area.top + GetTitleBarHeight(), area.bottom);
  const int width = std::min(rect.Width(), area.Width());
  const int height = std::min(rect.Height(), area.Height());
  const Point place{std::clamp(rect.left, area.left, area.right - width),
                    std::clamp(rect.top, area.top, area.bottom - height)};
  rect = Rect::FromSize(place, width, height);
}

Rect StandardWindowRect() {
  const Rect client = GetFrameClientRect();
  return {client.top + GetTitleBarHeight() + GetWindowStaggerStep() + 2, client.left + 3,
          client.bottom - 4, client.right - 5};
}

void RefreshWindowTitleAlways(Window* window, std::string_view title) {
  if (window->title != title) TbxSetWTitle(window, title);
}

void SetCursorIfOwnProcess(const Cursor& cursor) {
  if (!IsFrontWindowOwnProcess()) return;
  gCurrentProcess->State<CursorState>().cursor = cursor;
  if (!RunState().inBackground) TbxSetCursor(cursor);
}

void CloseSplashWindow() { TbxDisposeWindow(std::exchange(gSplashWindow, nullptr)); }

void ShowStatusTexts(std::string_view first, std::string_view second) {
  CursorState& state = gCurrentProcess->State<CursorState>();
  state.statusTexts[0] = first;
  state.statusTexts[1] = second;
  if (gCurrentProcess->settings.messagesOff) return;
  const Cursor* cursor = TbxGetCursor(kStatusCursorId);
  TbxSetCursor(cursor ? *cursor : Cursor{CursorShape::kWatch});
}

void ShowDefaultStatusTexts() {
  ShowStatusTexts(GetIndexedString(kDefaultStatusFirst), GetIndexedString(kDefaultStatusSecond));
}

void SetArrowCursor() {
  if (!gCurrentProcess->settings.messagesOff) TbxSetCursor(gCurrentProcess->State<CursorState>().cursor);
}

}  // namespace zq
