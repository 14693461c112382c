/*
 * Decides from the stream of events when a tip appears and when it goes. While a tip window
 * exists, TrackTips hands each event to TrackShownTip; otherwise it waits for MouseRested, asks
 * the tool bar for a tip under the mouse and calls ShowTip. The state in gTips links the two
 * phases: HideTip notes the time of closing there, which lets the next tip come sooner.
 */
#include "shell/windows/help_tips.h"

#include "platform/graphics/graphics.h"
#include "platform/graphics/port_guards.h"
#include "platform/ui/frame.h"
#include "platform/ui/traps.h"
#include "shell/process/run_state.h"
#include "shell/settings/font_settings.h"
#include "shell/windows/program_window.h"
#include "shell/windows/tool_bar.h"
#include "shell/windows/window_list.h"

namespace zq {
namespace {

constexpr Ticks kRestTicks = 45;
constexpr Ticks kFollowOnTicks = 120;  // so soon after one tip the next needs no rest
constexpr Ticks kShownTicks = 300;
constexpr int kWrapWidth = 200;
constexpr int kPadding = 2;
constexpr Point kOffsetFromMouse{16, 16};
constexpr Point kNowhere{-1000, -1000};
constexpr RGBColor kTipColour{0xFC00, 0xFC00, 0xA000};

struct Tips {
  ObjectId window{};  // its owner may end, and take it along
  std::string text;
  Rect anchor;  // global
  Ticks openedAt = 0;
  std::optional<Ticks> closedAt;
  Point restingPlace = kNowhere;
  Ticks restingSince = 0;
};
Tips gTips;

Window* TipWindow() { return FindById<Window>(gTips.window); }
FontSpec TipFont() { return {ProgramFonts().defaultFont, ProgramFonts().defaultTextSize}; }

Rect TipBounds() {
  const ScopedTextState state;
  TbxSetFont(TipFont());
  Point size{2 * kPadding, 0};
  for (const std::string_view line : WrapTextLines(gTips.text, kWrapWidth)) {
    size = {std::max(size.h, TbxTextWidth(line) + 2 * kPadding),
            size.v + TbxGetFontInfo().LineHeight()};
  }
  // The work area less the tip's size leaves the places where its top left corner may lie, so
  // pinning the corner there keeps the whole tip on screen.
  Rect corners = GetFrameWorkArea();
  corners.right -= size.h;
  corners.bottom -= size.v;
  return Rect::FromSize(corners.Pin(TbxGetGlobalMouse() + kOffsetFromMouse), size.h, size.v);
}

void DrawTip(Window* window) {
  const ScopedPort port(window);
  TbxSetFont(TipFont());
  TbxRGBBackColor(kTipColour);
  TbxEraseRect(window->portRect);
  const FontInfo font = TbxGetFontInfo();
  int baseline = font.ascent + font.leading;
  for (const std::string_view line : WrapTextLines(gTips.text, kWrapWidth)) {
    TbxMoveTo(kPadding, baseline);
    TbxDrawText(line);
    baseline += font.LineHeight();
  }
  // This also runs outside an update pair, so the area has to be marked as drawn, or its update
  // event would keep coming back.
  TbxValidRect(window->portRect);
}

void TrackShownTip(Window* window, EventRecord& event) {
  if (event.what == kMouseDown || event.IsKey()) {
    HideTip();
    // After a click or a key the next tip needs a full rest again. This has to follow HideTip,
    // which sets the time.
    gTips.closedAt.reset();
  } else if (event.what == kUpdateEvent && event.window == window) {
    DrawTip(window);
    // As a null event it gives the later routing no update to act on.
    event.what = kNullEvent;
  } else if (!gTips.anchor.Contains(TbxGetGlobalMouse())) {
    HideTip();
  } else if (window->visible && TbxPeekTickCount() - gTips.openedAt > kShownTicks) {
    // Hidden, not disposed of: TipWindow still finds it, so the same tip does not come up again
    // until the mouse leaves the anchor.
    TbxHideWindow(window);
  }
}

}  // namespace

bool MouseRested() {
  const Point mouse = TbxGetGlobalMouse();
  const Point moved = mouse - gTips.restingPlace;
  const Ticks now = TbxPeekTickCount();
  // One pixel of tremor is allowed. The resting place does not follow it, so a slow drift adds up
  // and counts as a move.
  if (std::abs(moved.h) > 1 || std::abs(moved.v) > 1) {
    gTips.restingPlace = mouse;
    gTips.restingSince = now;
    return false;
  }
  // HideTip sets the resting place to kNowhere, so the first call after it records the mouse and
  // returns false. If the tip closed at tick 1000, a still mouse then passes at once up to tick
  // 1119, and later only after more than 45 ticks of rest.
  return now - gTips.restingSince > kRestTicks ||
         (gTips.closedAt && now - *gTips.closedAt < kFollowOnTicks);
}

void ShowTip(std::string_view text, const Rect& anchor) {
  if (TipWindow() || RunState().inBackground || TbxButton()) return;
  gTips.text = text;
  // Kept in global coordinates, because TrackShownTip compares it with the global mouse whatever
  // the port is by then.
  gTips.anchor = TbxGetPort()->ToGlobal(anchor);
  gTips.openedAt = TbxPeekTickCount();
  // Applies to the next window made, so it has to stand directly before the creation.
  SetNextWindowClass(WindowClass::kTip);
  Window* window =
      TbxNewCWindow({.bounds = TipBounds(), .title = "Tips", .definition = kShadowBoxWindow});
  gTips.window = window->id;
  DrawTip(window);
}

void HideTip() {
  TbxDisposeWindow(TipWindow());
  gTips.restingPlace = kNowhere;
  gTips.closedAt = TbxPeekTickCount();
}

void TrackTips(EventRecord& event) {
  if (Window* window = TipWindow()) return TrackShownTip(window, event);
  if (!gToolBarWindow || !MouseRested()) return;
  const ScopedPort port(gToolBarWindow);
  if (const std::optional<ToolTip> tip = FindTipForPoint(TbxGetMouse())) {
    ShowTip(tip->text, tip->anchor);
  }
}

}  // namespace zq
