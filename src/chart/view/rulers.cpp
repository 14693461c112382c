/*
 * Draws the two rulers beside a chart view, keeps a marker line in each at the mouse, and lets a
 * drag move their origin. One class draws both rulers: it turns the vertical axis over, so its
 * tick code counts one way. Markers are XORed from positions stored in the area, so a line is
 * erased only by drawing it again with the same position and flags. A drag swaps the short markers
 * for long ones, follows the mouse, swaps them back, then stores the origin.
 */
#include "chart/view/rulers.h"

#include <cstdlib>
#include <string>

#include "chart/view/coordinates.h"
#include "chart/view/grid_snapping.h"
#include "chart/view/view_layout.h"
#include "platform/graphics/pattern.h"
#include "platform/graphics/port.h"
#include "platform/graphics/port_guards.h"
#include "platform/graphics/shapes.h"
#include "platform/graphics/text_drawing.h"
#include "platform/system/clock.h"
#include "platform/ui/events.h"

namespace zq {
namespace {

constexpr int32_t kRulerOverhang = 18432;  // document units drawn past each end of the band
constexpr int kLeastStepPixels = 24;
constexpr int kLeastTickGap = 3;
constexpr int kLabelBaseline = 8;
constexpr int kRulerTextSize = 9;

// Level 1 is the middle of a labelled interval, level 2 the middle of each half; deeper levels and
// equal parts share the shortest tick.
int TickLength(int level) { return level == 1 ? 8 : level == 2 ? 5 : 2; }

// One ruler; `along` turns a document position into the screen coordinate along the band.
class Ruler {
 public:
  Ruler(ChartArea& area, const Rect& band, bool horizontal)
      : area_(area), band_(band), horizontal_(horizontal) {}

  void Draw() {
    const ScopedDrawingState saved;
    TbxPenNormal();
    TbxTextSize(kRulerTextSize);
    TbxTextFont(1);
    TbxTextFace(0);
    TbxClipRect(band_);
    TbxEraseRect(band_);
    const AreaDocumentSettings& s = area_.settings;
    int64_t step = s.rulerMajorTick, labelStep = s.rulerLabelIncrement;
    // A step of zero would never grow in the loop below, and DrawTicks divides by it. Step and
    // label increment double together to keep the numbers to scale: if 24 pixels cover 30 units, a
    // step of 10 becomes 20, then 40.
    if (step > 0 && labelStep > 0) {
      while (ScreenToDocLengthWide(area_, kLeastStepPixels) > step) step *= 2, labelStep *= 2;
      labelStep *= 2;
      DrawTicks(step, labelStep);
    }
    DrawEdges();
  }

 private:
  // Document units grow to the right and upward; the vertical ruler runs downward, so its
  // positions are document v turned over.
  int64_t Origin() const {
    return horizontal_ ? GetGridOriginH(area_) : -GetGridOriginV(area_);
  }
  int64_t ToDoc(int pixel) const {
    return horizontal_ ? ScreenToDocH(area_, pixel) : -int64_t(ScreenToDocV(area_, pixel));
  }
  int ToScreen(int64_t position) const {
    // The lower limit is -INT32_MAX, not INT32_MIN, so that the negation for the vertical ruler
    // cannot overflow.
    const int32_t clamped = int32_t(std::clamp<int64_t>(position, -INT32_MAX, INT32_MAX));
    return horizontal_ ? DocToScreenH(area_, clamped) : DocToScreenV(area_, -clamped);
  }
  int Near() const { return horizontal_ ? band_.top : band_.left; }
  int Far() const { return horizontal_ ? band_.bottom : band_.right; }

  // A tick `length` pixels long at `at`, from the far edge inwards.
  void Tick(int at, int length) {
    if (horizontal_) {
      TbxMoveTo(at, Far() - 1);
      TbxLineTo(at, Far() - length);
    } else {
      TbxMoveTo(Far() - 1, at);
      TbxLineTo(Far() - length, at);
    }
  }

  void DrawTicks(int64_t step, int64_t labelStep) {
    const int64_t origin = Origin();
    // A label stands left of its tick or above it, so a tick past the far end of the band can
    // still have its number inside. The clip set in Draw cuts off the rest.
    const int64_t from = ToDoc(horizontal_ ? band_.left : band_.top) - kRulerOverhang;
    const int64_t to = ToDoc(horizontal_ ? band_.right : band_.bottom) + kRulerOverhang;
    // Division truncates toward zero, so a negative remainder takes one off to round down. With
    // from - origin = -50 and a step of 40, -1 becomes -2, and the ticks start 80 units before the
    // origin instead of leaving a gap.
    const int64_t first = (from - origin) / step - ((from - origin) % step < 0 ? 1 : 0);
    int64_t label = first * labelStep;
    for (int64_t position = origin + first * step; position < to; position += step, label += labelStep) {
      const int at = ToScreen(position);
      if (horizontal_) {
        TbxMoveTo(at, band_.top);
        TbxLineTo(at, band_.bottom - 1);
      } else {
        TbxMoveTo(band_.left, at);
        TbxLineTo(band_.right - 1, at);
      }
      Subdivide(position, position + step, area_.settings.rulerSubdivisions, 1);
      const std::string text = std::to_string(std::llabs(label));
      if (horizontal_)
        TbxMoveTo(at - TbxTextWidth(text), band_.top + kLabelBaseline);
      else
        TbxMoveTo(band_.left + 1, at - 1);
      TbxDrawText(text);
    }
  }

  void Subdivide(int64_t from, int64_t to, int n, int level) {
    // The first half goes to the recursive call and the second stays in the loop, both one level
    // deeper. A count of 4 gives a middle tick of 8 pixels and two quarter ticks of 5; a count of
    // 10 gives the middle tick, then five parts in each half.
    while (n > 0 && n % 2 == 0) {
      const int64_t middle = from + (to - from) / 2;
      if (std::abs(ToScreen(to) - ToScreen(middle)) < kLeastTickGap) return;
      Tick(ToScreen(middle), TickLength(level));
      n /= 2;
      Subdivide(from, middle, n, level + 1);
      from = middle;
      ++level;
    }
    if (n <= 1) return;
    // The remainder is dropped, so the last part takes up the odd units; a part of zero units ends
    // at the gap test.
    const int64_t part = (to - from) / n;
    if (std::abs(ToScreen(from + part) - ToScreen(from)) < kLeastTickGap) return;
    for (int i = 1; i < n; ++i) Tick(ToScreen(from + i * part), TickLength(3));
  }

  // The bottom and left edges of the horizontal ruler, the top and right of the vertical one.
  void DrawEdges() {
    if (horizontal_) {
      TbxMoveTo(band_.left, band_.bottom - 1);
      TbxLineTo(band_.right - 1, band_.bottom - 1);
      TbxMoveTo(band_.left, band_.top);
      TbxLineTo(band_.left, band_.bottom - 1);
    } else {
      TbxMoveTo(band_.left, band_.top);
      TbxLineTo(band_.right - 1, band_.top);
      TbxMoveTo(band_.right - 1, band_.top);
      TbxLineTo(band_.right - 1, band_.bottom - 1);
    }
  }

  ChartArea& area_;
  Rect band_;
  bool horizontal_;
};

}  // namespace

void DrawHorizontalRuler(ChartArea& area, const Rect& band) { Ruler(area, band, true).Draw(); }
void DrawVerticalRuler(ChartArea& area, const Rect& band) { Ruler(area, band, false).Draw(); }

namespace {

// Dotted lines: down the horizontal ruler, across the vertical one.
constexpr Pattern kHorizontalMarkerPattern{0xFF, 0x00, 0xFF, 0x00, 0xFF, 0x00, 0xFF, 0x00};
constexpr Pattern kVerticalMarkerPattern{0xAA, 0xAA, 0xAA, 0xAA, 0xAA, 0xAA, 0xAA, 0xAA};

bool RulersShown(const ChartArea& area) {
  return area.displayMode != AreaDisplayMode::kCompact &&
         (area.settings.hRulerShown || area.settings.vRulerShown);
}

// A marker line from `from` to `to` (the end left out), in XOR.
void DrawMarkerLine(const ChartArea& area, const Pattern& pattern, Point from, Point to) {
  const ScopedClip clip;
  const ScopedPen pen;
  ClipToFrame(area);
  TbxPenNormal();
  TbxPenMode(TransferMode::kPatXor);
  TbxPenPat(pattern);
  TbxMoveTo(from.h, from.v);
  TbxLineTo(to.h, to.v);
}

// The point snapped to the grid when the grid is on, in whole pixels.
Point SnappedScreenPoint(const ChartArea& area, Point point) {
  const FixedPoint snapped = SnapScreenPoint(area, point);
  return {FixRound(snapped.h), FixRound(snapped.v)};
}

}  // namespace

void DrawHorizontalRulerMarker(const ChartArea& area, bool show, bool extend) {
  const Rect& band = area.hRulerRect;
  const int h = area.rulerMarkerH;
  if ((!show && !extend) || h <= band.left || h >= band.right) return;
  // These limits depend on the flags, so erasing needs the same ones. With a band from 0 to 15 and
  // a view bottom of 300, show alone gives 0 to 13, extend alone 16 to 298, and both 0 to 298.
  const int from = show ? band.top : band.bottom + 1;
  const int to = extend ? area.viewRect.bottom : band.bottom;
  if (to - 1 > from) DrawMarkerLine(area, kHorizontalMarkerPattern, {h, from}, {h, to - 2});
}

void DrawVerticalRulerMarker(const ChartArea& area, bool show, bool extend) {
  const Rect& band = area.vRulerRect;
  const int v = area.rulerMarkerV;
  if ((!show && !extend) || v <= band.top || v >= band.bottom) return;
  const int from = show ? band.left : band.right + 1;
  const int to = extend ? area.viewRect.right : band.right;
  if (to - 1 > from) DrawMarkerLine(area, kVerticalMarkerPattern, {from, v}, {to - 2, v});
}

void UpdateRulerMarkers(ChartArea& area, Point mouse, bool hShow, bool hExtend, bool vShow,
                        bool vExtend) {
  // Returns before the stored positions change, so they still match what is on screen.
  if (!RulersShown(area) || !TbxGetPort()) return;
  const Point at = SnappedScreenPoint(area, mouse);
  if (area.settings.hRulerShown && at.h != area.rulerMarkerH) {
    // The first call erases at the old position and the second draws at the new one, so the store
    // must stay between them.
    DrawHorizontalRulerMarker(area, hShow, hExtend);
    area.rulerMarkerH = int16_t(at.h);
    DrawHorizontalRulerMarker(area, hShow, hExtend);
  }
  if (area.settings.vRulerShown && at.v != area.rulerMarkerV) {
    DrawVerticalRulerMarker(area, vShow, vExtend);
    area.rulerMarkerV = int16_t(at.v);
    DrawVerticalRulerMarker(area, vShow, vExtend);
  }
}

Point TrackRulerOrigin(ChartArea& area, bool hShow, bool vShow) {
  const auto markers = [&](bool extend) {
    if (area.settings.hRulerShown) DrawHorizontalRulerMarker(area, hShow, extend);
    if (area.settings.vRulerShown) DrawVerticalRulerMarker(area, vShow, extend);
  };
  markers(false);  // the band markers go, the long ones come
  markers(true);
  Point mouse = TbxGetMouse();
  while (TbxStillDown()) {
    const Point now = TbxGetMouse();
    if (now != mouse) {
      mouse = now;
      UpdateRulerMarkers(area, mouse, hShow, true, vShow, true);
    }
    TbxDelay(1);
  }
  // This point may be newer than the last one the markers followed. Erasing still works, because
  // the lines come from the stored positions and not from `mouse`.
  mouse = TbxGetMouse();
  markers(true);
  markers(false);
  return mouse;
}

void SetRulerOrigin(ChartArea& area, bool reset, Point point) {
  AreaDocumentSettings& s = area.settings;
  const int32_t oldH = s.rulerOriginH, oldV = s.rulerOriginV;
  if (reset) {
    s.rulerOriginH = s.rulerOriginV = 0;
  } else {
    const Point at = SnappedScreenPoint(area, point);
    const Rect& view = area.viewRect;
    // Each axis is tested by itself, so a release beside the view can move one offset and leave
    // the other.
    if (at.h > view.left && at.h < view.right)
      s.rulerOriginH = Saturated(int64_t(ScreenToDocH(area, at.h)) - s.documentRect.left);
    // Document v grows upward, so the subtraction is turned round to make the offset grow
    // downward: a document top of 1000 and a release at 700 give 300.
    if (at.v > view.top && at.v < view.bottom)
      s.rulerOriginV = Saturated(int64_t(s.documentRect.top) - ScreenToDocV(area, at.v));
  }
  if (s.rulerOriginH != oldH || s.rulerOriginV != oldV) InvalRulers(area);
}

bool ClickInRuler(ChartArea& area, Point point) {
  if (!RulersShown(area) || !area.rulerCornerRect.Contains(point) ||
      area.settings.rulerOriginLocked)
    return false;
  const Point released = TrackRulerOrigin(area, true, true);
  SetRulerOrigin(area, area.rulerCornerRect.Contains(released), released);
  // The press counts as handled even when the origin ends where it was.
  return true;
}

}  // namespace zq

