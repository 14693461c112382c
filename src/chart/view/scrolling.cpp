/*
 * Moves the view over the document and changes its zoom, keeping the document origin, the scroll
 * bar values and the screen pixels in step. A bar press or a pixel scroll changes the bar's value
 * first, then passes the whole steps moved to ScrollContentBy, which shifts the origin, moves the
 * pixels and draws what was uncovered. Zooms go through ScrollToPosition with a redraw, which sets
 * the origin, invalidates the view and recomputes the bars. Document v grows upwards and screen v
 * downwards, so vertical amounts change sign between the two. Remembered zoom positions survive
 * zooming but not ScrollContentBy.
 */
#include "chart/view/scrolling.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>

#include "chart/text/text_objects.h"
#include "chart/view/coordinates.h"
#include "chart/view/view_layout.h"
#include "foundation/text/value_text.h"
#include "platform/graphics/font.h"
#include "platform/graphics/copy_bits.h"
#include "platform/graphics/port.h"
#include "platform/graphics/port_guards.h"
#include "platform/graphics/shapes.h"
#include "platform/graphics/text_drawing.h"
#include "platform/ui/controls.h"
#include "platform/ui/windows.h"

namespace zq {
namespace {

// The pixels themselves move by at most this much; the document origin by all of it.
constexpr int kLongestPixelScroll = 4096;
constexpr int32_t kFitMarginPixels = 72;
constexpr int kZoomBoxTextSize = 9;

// Widened to 64 bits before subtracting, since edges at opposite ends of the 32-bit range lie
// further apart than 32 bits can hold.
int64_t Width(const DocRect& r) { return std::abs(int64_t(r.right) - r.left); }
int64_t Height(const DocRect& r) { return std::abs(int64_t(r.top) - r.bottom); }

// Half the excess of the page over the view, in 8-pixel steps rounded up.
int HalfExcessSteps(const ChartArea& area, int64_t page, int64_t view) {
  if (page <= view) return 0;
  // The excess is halved in document units and only then turned into pixels at the area's zoom.
  // With 100 pixels of half excess the result is 100 / 8 = 12, plus 1 for the remainder, so the
  // range reaches the page's edge.
  const int32_t pixels = DocToScreenLengthWide(area, Saturated((page - view) >> 1));
  return pixels / kScrollStep + (pixels % kScrollStep ? 1 : 0);
}

bool IsVertical(const Control* bar) { return bar && bar->reference == kVerticalBarReference; }

// The bar's range and value: the control's, or what the control would show for an area that
// has none.
ScrollBarState BarState(const ChartArea& area, const Control* bar, bool vertical) {
  // A live control wins over the computed state, so callers see the value the bar holds now.
  if (bar) return {bar->minimum, bar->maximum, bar->value};
  const AreaScrollState state = ComputeScrollState(area);
  return vertical ? state.vertical : state.horizontal;
}

void ScrollAlong(ChartArea& area, bool vertical, int pixels) {
  if (vertical)
    ScrollContentBy(area, 0, pixels);
  else
    ScrollContentBy(area, pixels, 0);
}

}  // namespace

AreaScrollState ComputeScrollState(const ChartArea& area) {
  const DocRect page = GetPageRect(area);
  const DocRect view = ScreenToDocRect(area, area.viewRect);
  const DocPoint origin = area.settings.position;
  // At 100 % a page 800 pixels wider than the view gives nh = 400 / 8 = 50. An origin at the
  // page's left edge then has the value 0 - 50 = -50, one 400 pixels in has 0, and one 800 pixels
  // in, with the right edges level, has 50.
  const int nh = HalfExcessSteps(area, Width(page), Width(view));
  const int nv = HalfExcessSteps(area, Height(page), Height(view));
  AreaScrollState state;
  state.horizontal = {
      -nh, nh,
      DocToScreenLengthWide(area, Saturated(int64_t(origin.h) - page.left)) / kScrollStep - nh};
  // The distance is taken downwards from the page's top, because the bar's value grows downwards
  // while document v grows upwards. Neither value is clamped to its range here.
  state.vertical = {
      -nv, nv,
      DocToScreenLengthWide(area, Saturated(int64_t(page.top) - origin.v)) / kScrollStep - nv};
  return state;
}

void UpdateScrollBars(ChartArea& area) {
  // The horizontal bar stands for both: without it nothing is updated, while a missing vertical
  // bar is merely passed over below.
  if (!area.hScrollBar || !TbxGetPort()) return;
  const AreaScrollState state = ComputeScrollState(area);
  const ScopedClip clip;
  TbxClipRect({});  // nothing drawn while the ranges change
  for (const auto& [bar, s] : {std::pair{area.hScrollBar, state.horizontal},
                               std::pair{area.vScrollBar, state.vertical}}) {
    if (!bar) continue;
    // The range goes in before the value, so that the new value is not measured against the old
    // range.
    TbxSetControlMinimum(bar, s.minimum);
    TbxSetControlMaximum(bar, s.maximum);
    TbxSetControlValue(bar, s.value);
  }
  // Opens the empty clip again, but only as far as the area's content, before the bars are drawn
  // in their final state.
  ClipToFrame(area);
  if (area.settings.hScrollBarShown) TbxDraw1Control(area.hScrollBar);
  if (area.settings.vScrollBarShown && area.vScrollBar) TbxDraw1Control(area.vScrollBar);
}

void ScrollToPosition(ChartArea& area, bool redraw, bool centred, DocPoint point) {
  const DocRect page = GetPageRect(area);
  const DocRect view = ScreenToDocRect(area, area.viewRect);
  const int64_t pw = Width(page), ph = Height(page), vw = Width(view), vh = Height(view);
  int64_t h = point.h, v = point.v;
  // A page narrower than the view ignores the point asked for and puts document h 0 in the middle:
  // a view 1000 units wide gets h = -500. The vertical case below does the same with +vh / 2, as v
  // names the view's top edge.
  if (pw < vw) {
    h = -(vw >> 1);
  } else {
    if (centred) h -= vw >> 1;
    // The page is at least as wide as the view here, so right - vw is not left of page.left and
    // the two limits cannot cross.
    h = std::max<int64_t>(std::min<int64_t>(h, int64_t(page.right) - vw), page.left);
  }
  if (ph < vh) {
    v = vh >> 1;
  } else {
    if (centred) v += vh >> 1;
    // The view hangs down from v, so v may rise to the page's top and sink to vh above its bottom.
    v = std::max<int64_t>(std::min<int64_t>(v, page.top), int64_t(page.bottom) + vh);
  }
  const DocPoint origin = GetDocumentOrigin(area);
  const int32_t dh = Saturated(h - origin.h);
  const int32_t dv = Saturated(v - origin.v);
  // Pixel scrolling goes through the bars' values, so lacking either bar forces the redraw path.
  // InvalAreaContent covers the view alone, which is why the rulers are invalidated separately.
  if (redraw || !area.hScrollBar || !area.vScrollBar) {
    MoveDocumentOrigin(area, dh, dv);
    if (area.settings.hRulerShown || area.settings.vRulerShown) InvalRulers(area);
    InvalAreaContent(area);
  } else {
    // Whole steps only: a distance of 20 pixels moves 2 steps, 16 pixels, and the other 4 are
    // dropped. The vertical distance is negated from document to screen direction.
    ScrollByPixels(area, DocToScreenLengthWide(area, dh), DocToScreenLengthWide(area, -dv));
  }
  UpdateScrollBars(area);
}

void MoveDocumentOrigin(ChartArea& area, int32_t dh, int32_t dv) {
  const DocPoint position = GetDocumentOrigin(area);
  // The sum is formed in 64 bits and saturated, so a huge move stops at the end of the coordinate
  // range instead of wrapping round.
  SetDocumentOrigin(area, {Saturated(int64_t(position.h) + dh), Saturated(int64_t(position.v) + dv)});
  RelayoutEditedText(area);
}

// Only asks whether an update is waiting; it neither draws nor clears it. A port that belongs to
// no window has none.
bool TakePendingUpdate(const ChartArea&) {
  const Window* window = CurrentPortWindow();
  return window && !window->updateRgn.IsEmpty();
}

void DrawPendingUpdate(ChartArea& area) {
  Window* window = CurrentPortWindow();
  if (!window) return;
  TbxBeginUpdate(window);
  // By Toolbox convention the visible region is cut to the update region between begin and end, so
  // its bounds cover just what needs drawing.
  DrawAreaContents(area, window->visRgn.Bounds());
  TbxEndUpdate(window);
}

void ScrollContentBy(ChartArea& area, int dh, int dv) {
  ClearZoomHistory(area);
  // Must come before the origin moves: the waiting part belongs to the old origin, and drawing it
  // now lets the scroll below carry correct pixels.
  if (TbxGetPort() && TakePendingUpdate(area)) DrawPendingUpdate(area);
  Rect r = GetScrollFrameRect(area);
  if (ToolBandShown(area)) r.top += kToolBandHeight;
  // The ruler along the direction of movement stays inside the rectangle and scrolls with the
  // content; the one across it is left out and stands still. ScrollAlong passes one nonzero
  // distance at a time.
  if (dh != 0) {
    if (area.settings.vRulerShown) r.left += kVRulerWidth;
  } else if (area.settings.hRulerShown) {
    r.top += kHRulerHeight;
  }
  // The origin moves before anything is drawn, so that the uncovered strip is drawn at its new
  // place. Without a port this is all that happens.
  MoveDocumentOrigin(area, ScreenToDocLengthWide(area, dh), -ScreenToDocLengthWide(area, dv));
  if (!TbxGetPort()) return;
  const ScopedClip clip;
  ClipToViewRect(area, r);
  // Content moves against the view, hence the minus signs. For a frame smaller than the limit, a
  // longer move uncovers the whole of it either way, so capping the distance changes nothing
  // visible.
  const Region uncovered =
      TbxScrollRect(r, -std::clamp(dh, -kLongestPixelScroll, kLongestPixelScroll),
                    -std::clamp(dv, -kLongestPixelScroll, kLongestPixelScroll));
  // A window gets the strip through its update region and is updated at once. A port without a
  // window has no such region, so each uncovered rectangle is drawn directly.
  if (CurrentPortWindow()) {
    TbxInvalRgn(uncovered);
    DrawPendingUpdate(area);
  } else {
    for (const Rect& part : uncovered.Rects()) DrawAreaContents(area, part);
  }
  // The ruler that moved with the pixels is drawn again whole, with its marker.
  if (dh != 0 && area.settings.hRulerShown) DrawAreaContents(area, area.hRulerRect);
  if (dv != 0 && area.settings.vRulerShown) DrawAreaContents(area, area.vRulerRect);
}

void ScrollByPixels(ChartArea& area, int dh, int dv) {
  const ScopedClip clip;
  // Setting a control's value can redraw it, so drawing is first confined to the area's content.
  if (TbxGetPort()) ClipToFrame(area);
  if (dh != 0) ScrollBarBy(area, area.hScrollBar, dh);
  if (dv != 0) ScrollBarBy(area, area.vScrollBar, dv);
}

void ScrollBarBy(ChartArea& area, Control* bar, int pixels) {
  if (!bar) return;
  const int old = bar->value;
  // The value is read back after being set, so the content moves only as far as the bar really
  // did. The division cuts towards zero: 7 pixels move nothing, -20 move two steps back.
  TbxSetControlValue(bar, old + pixels / kScrollStep);
  const int moved = (bar->value - old) * kScrollStep;
  if (moved != 0) ScrollAlong(area, IsVertical(bar), moved);
}

// Signed pixels for a bar part, negative towards the page's left. The thumb and unknown parts give
// 0, and a page is the view's full width, which ScrollBarAction cuts to whole steps: 500 pixels
// become 62 steps, 496 pixels.
int HorizontalScrollStep(const ChartArea& area, int part) {
  switch (part) {
    case kInUpButton: return -kScrollArrowPixels;
    case kInDownButton: return kScrollArrowPixels;
    case kInPageUp: return -area.viewRect.Width();
    case kInPageDown: return area.viewRect.Width();
    default: return 0;
  }
}

int VerticalScrollStep(const ChartArea& area, int part) {
  switch (part) {
    case kInUpButton: return -kScrollArrowPixels;
    case kInDownButton: return kScrollArrowPixels;
    case kInPageUp: return -area.viewRect.Height();
    case kInPageDown: return area.viewRect.Height();
    default: return 0;
  }
}

void TrackAreaScrollBar(ChartArea& area, Control* bar, int part, Point point) {
  if (!bar) return;
  const ScopedClip clip;
  ClipToFrame(area);
  const bool vertical = IsVertical(bar);
  if (part == kInThumb) {
    const int old = bar->value;
    // Returns when the mouse is released, so the value has to be read beforehand to know how far
    // the thumb was dragged.
    TbxTrackControl(bar, point);
    const int moved = (bar->value - old) * kScrollStep;
    if (moved != 0) ScrollAlong(area, vertical, moved);
    return;
  }
  // The action finds its area through the capture, for the one bar tracked at a time.
  TbxTrackControl(bar, point,
                  [&area](Control* tracked, int at) { ScrollBarAction(area, tracked, at); });
}

void ScrollBarAction(ChartArea& area, Control* bar, int part) {
  // Tracking may report no part while the mouse is off the one pressed; scrolling pauses then.
  if (!bar || part == kNoPart) return;
  const bool vertical = IsVertical(bar);
  const int step = vertical ? VerticalScrollStep(area, part) : HorizontalScrollStep(area, part);
  const int old = bar->value;
  // Clamped here rather than left to the control, so a bar at its end returns below without
  // clearing the zoom history or redrawing.
  const int wanted = std::clamp(old + step / kScrollStep, bar->minimum, bar->maximum);
  if (wanted == old) return;
  TbxSetControlValue(bar, wanted);
  ScrollAlong(area, vertical, (wanted - old) * kScrollStep);
}

// With the value 48, the maximum 50, 32 pixels and a step of 8, the wanted 52 is cut to 50 and the
// result is 16. The step divides, so it must not be 0. Without a bar the horizontal state is used.
int GetScrollBarMove(const ChartArea& area, int pixels, int step, const Control* bar) {
  const ScrollBarState s = BarState(area, bar, bar ? IsVertical(bar) : false);
  const int wanted = std::clamp(s.value + pixels / step, s.minimum, s.maximum);
  return (wanted - s.value) * step;
}

bool GetAutoScrollAmounts(const ChartArea& area, Point point, int& dh, int& dv) {
  const Rect& view = area.viewRect;
  const auto along = [&](const Control* bar, bool vertical, int pixels) {
    const ScrollBarState s = BarState(area, bar, vertical);
    const int wanted = std::clamp(s.value + pixels / kScrollStep, s.minimum, s.maximum);
    return (wanted - s.value) * kScrollStep;
  };
  dh = dv = 0;
  // The right and bottom edges count as outside, the left and top ones as inside. An arrow's 32
  // pixels are 4 steps, fewer near the end of the range; at the end the amount is 0, so the result
  // can be false for a point outside the view.
  if (point.v >= view.bottom) dv = along(area.vScrollBar, true, kScrollArrowPixels);
  if (point.v < view.top) dv = along(area.vScrollBar, true, -kScrollArrowPixels);
  if (point.h >= view.right) dh = along(area.hScrollBar, false, kScrollArrowPixels);
  if (point.h < view.left) dh = along(area.hScrollBar, false, -kScrollArrowPixels);
  return dh != 0 || dv != 0;
}

Fixed GetFitZoom(const ChartArea& area) {
  const DocRect bounds = GetDocumentBounds(area);
  const double cw = area.viewRect.Width(), ch = area.viewRect.Height();
  const double dw = double(Width(bounds)) / kDocUnitsPerPixel + kFitMarginPixels;
  const double dh = double(Height(bounds)) / kDocUnitsPerPixel + kFitMarginPixels;
  if (dw <= cw && dh <= ch) return kFixedOne;
  // A document 1128 pixels wide at 100 % needs 1200 with the margin; a view 600 wide gives 0.5,
  // and the tighter direction decides. The lower bounds keep the result positive even for an empty
  // view, as ZoomAbout ignores a zoom of 0.
  const double ratio = std::max(0.0, std::min(cw / dw, ch / dh));
  return std::max<Fixed>(1, Fixed(ratio * kFixedOne));
}

void ZoomAbout(ChartArea& area, bool centred, DocPoint point, Fixed factor, Fixed zoom) {
  const Fixed current = area.settings.zoom;
  // The factor is relative to the current zoom. If both arguments are 0, the zoom stays 0 and the
  // call ends without changing anything.
  if (factor == 0) factor = TbxFixDiv(zoom, current);
  if (zoom == 0) zoom = TbxFixMul(factor, current);
  if (zoom <= 0) return;  // nothing to show at
  if (zoom != kFixedOne)
    MultiplyAreaZoom(area, factor);
  else
    SetAreaZoom(area, kFixedOne);
  // A tiny factor can round the product down to 0, at which no scale is left to scroll by; the
  // wanted zoom is then set directly.
  if (area.settings.zoom <= 0) SetAreaZoom(area, zoom);
  // The zoom has to change first, because the scroll measures the view in document units.
  // Multiplying by a rounded factor may miss the wanted zoom slightly, so the exact value is set
  // afterwards and the bars are computed again.
  ScrollToPosition(area, true, centred, point);
  SetAreaZoom(area, zoom);
  UpdateScrollBars(area);
  InvalZoomBox(area);
}

std::vector<ZoomPosition> NewZoomHistory(size_t count) {
  // The entries exist from the start, with zoom 0, so AppendZoomEntry adds behind them rather than
  // filling them.
  return std::vector<ZoomPosition>(std::min(count, kMaxZoomHistory), ZoomPosition{0, {}});
}

void ClearZoomHistory(ChartArea& area) { area.zoomHistory.clear(); }

// Compares zooms exactly. The index is one past the vector's own, so a match in the first entry
// gives 1 and 0 can mean none.
size_t FindZoomEntry(const std::vector<ZoomPosition>& history, Fixed zoom) {
  const auto entry = std::ranges::find(history, zoom, &ZoomPosition::zoom);
  return entry == history.end() ? 0 : size_t(entry - history.begin()) + 1;
}

size_t AppendZoomEntry(std::vector<ZoomPosition>& history, const ZoomPosition& entry) {
  if (history.size() >= kMaxZoomHistory) return 0;
  history.push_back(entry);
  return history.size();
}

void RememberZoomPosition(ChartArea& area) {
  auto& history = area.zoomHistory;
  const DocPoint origin = GetDocumentOrigin(area);
  // A zoom already known has its position overwritten, so it does not gain a second entry. When
  // the history is full a new zoom is simply not remembered.
  if (const size_t index = FindZoomEntry(history, area.settings.zoom))
    history[index - 1].position = origin;
  else
    AppendZoomEntry(history, {area.settings.zoom, origin});
}

void ZoomToRemembered(ChartArea& area, DocPoint point, Fixed zoom) {
  const size_t index = FindZoomEntry(area.zoomHistory, zoom);
  if (index == 0) {
    ZoomAbout(area, true, point, 0, zoom);
    return;
  }
  SetAreaZoom(area, zoom);
  // The stored position is a top-left origin, hence not centred; the caller's point is used only
  // when nothing was remembered.
  ScrollToPosition(area, true, false, area.zoomHistory[index - 1].position);
  InvalZoomBox(area);
}

Rect GetZoomBoxRect(const ChartArea& area) {
  const Rect& c = area.contentRect;
  // In the order top, left, bottom, right. With a content bottom of 400, a left of 0 and bars 16
  // wide this is {385, -1, 401, 31}, one pixel outside the content like the bars, and it ends
  // where the horizontal bar begins.
  return {c.bottom + 1 - area.scrollBarWidth, c.left - 1, c.bottom + 1, c.left - 1 + kZoomBoxWidth};
}

void InvalZoomBox(const ChartArea& area) {
  if (area.settings.zoomBoxShown) InvalAreaRect(area, GetZoomBoxRect(area));
}

std::string ZoomBoxText(Fixed zoom) {
  char digits[32];
  const double percent = double(zoom) * 100.0 / kFixedOne;
  const auto [end, error] =
      std::to_chars(std::begin(digits), std::end(digits), percent, std::chars_format::fixed, 1);
  std::string text(digits, error == std::errc() ? end : digits);
  // The conversion writes a point whatever the locale: 150.0 becomes 150, and 33.3 keeps its
  // decimal with the module's separator. The point itself stops the loop that strips zeros. A
  // failed conversion leaves an empty text, which passes through unchanged.
  if (const size_t point = text.find('.'); point != std::string::npos) {
    while (text.back() == '0') text.pop_back();
    if (text.back() == '.') text.pop_back();
    else text[point] = gDecimalSeparator;
  }
  return text;
}

void DrawZoomBox(ChartArea& area) {
  const Rect box = GetZoomBoxRect(area);
  const ScopedDrawingState saved;
  ClipToViewRect(area, box);
  TbxPenNormal();
  TbxMoveTo(box.left, box.top);
  TbxLineTo(box.right - 1, box.top);
  const Rect inside = box.Inset(1);
  // Narrowed to the inside so that a long text cannot run over the border line. Text that fits is
  // centred; wider text starts at the left and loses its end.
  ClipToViewRect(area, inside);
  TbxEraseRect(inside);
  TbxTextFont(kApplicationFont);
  TbxTextSize(kZoomBoxTextSize);
  TbxTextFace(0);
  const std::string text = ZoomBoxText(area.settings.zoom);
  const int width = TbxTextWidth(text);
  const int left =
      width <= inside.Width() ? inside.left + (inside.Width() - width) / 2 : inside.left + 1;
  // The baseline: with bars 16 wide, (16 - 9) >> 1 = 3 pixels above the box's bottom.
  TbxMoveTo(left, box.bottom - ((area.scrollBarWidth - kZoomBoxTextSize) >> 1));
  TbxDrawText(text);
}

}  // namespace zq
