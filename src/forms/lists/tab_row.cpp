/*
 * Measures, hit-tests and paints a row of tabs above its panel. Painting and hit-testing add up
 * the same tab widths from the first visible tab, so a distance finds the tab drawn there.
 * DrawTabRow directs a TabPainter in a fixed order: panel edge, tabs from left to right, the
 * current tab again, then the arrows. Later parts cover earlier ones, so the order matters. Text
 * is measured in the port's font, which the caller must have set.
 */
#include "forms/lists/tab_row.h"

#include "forms/drawing/look_frames.h"
#include "forms/drawing/pixel_effects.h"
#include "forms/looks/grey_ramp.h"
#include "forms/looks/look4.h"
#include "forms/looks/strokes.h"
#include "platform/graphics/icon.h"
#include "shell/appearance/clipped_drawing.h"
#include "shell/appearance/icon_drawing.h"

namespace zq {
namespace {

constexpr int kTabPadding = 10;
constexpr int kIconGap = 2;
constexpr int kRaise = 2;  // how far the current tab stands out, upward and to each side
constexpr int kLabelInset = 3;
constexpr int16_t kActiveArrowsIcon = 803;
constexpr int16_t kInactiveArrowsIcon = 805;

// Keeps a reference to the row, which must outlive it. DrawTab indexes the tabs without a check,
// so its number must be from 1 to Count().
class TabPainter {
 public:
  TabPainter(const TabRow& row, const Rect& rect)
      : row_(row), rect_(rect), edge_(rect.top + row.height), ramp_(IsLook4(row.look)) {}

  void DrawTabPanelEdge() const {
    const Rect panel{edge_, rect_.left, rect_.bottom, rect_.right};
    // A Rect lists top, left, bottom, right, whereas the points of a stroke put the horizontal
    // first.
    const auto [t, l, b, r] = panel;
    if (ramp_) {
      TbxRGBForeColor(Colour(kLookTextColour));
      FrameCutCorners(panel, 1);
      return StrokeEdges(panel.Inset(1), Colour(kLookHighlightColour), Colour(kLookShadowColour));
    }
    StrokeEdges(panel, LightEdge(), Colour(kLookTextColour));
    Stroke(Colour(kLookShadowColour), {{r - 2, t + 1}, {r - 2, b - 2}, {l + 1, b - 2}});
  }

  // Between two distances from the row's left edge.
  void DrawTab(int number, int from, int to, bool cut) const {
    const bool selected = number == row_.current;
    // For a tab from 0 to 60 in a rect whose left is 100, the face runs from 102 to 162, two
    // pixels below the top. As the current tab it runs from 100 to 164 at full height, and so
    // overlaps its neighbours by two pixels.
    Rect face{rect_.top + kRaise, rect_.left + from + kRaise, edge_, rect_.left + to + kRaise};
    if (selected) face = {rect_.top, face.left - kRaise, edge_, face.right + kRaise};
    // An ordinary tab that starts exactly at the limit has no width left. Nothing is drawn, but
    // DrawTabRow still reports it as cut.
    if (face.IsEmpty()) return;
    DrawFace(face, selected);
    DrawOutline(face, selected, cut);
    if (cut) DrawZigzag(face);
    // The current face begins kRaise further left, so adding that back keeps the label where it
    // was: 102 + 3 and 100 + 3 + 2 are both 105.
    DrawLabel(row_.tabs[number - 1], face, face.left + kLabelInset + (selected ? kRaise : 0), cut);
  }

  void DrawTabScrollArrows(bool backward, bool forward) const {
    const Rect area = TabArrowsRect(rect_, row_.height).Moved(1, 0);
    for (const int side : {0, 1}) {
      const bool active = side ? forward : backward;
      const ColourIcon* icon = GetCachedIcon(active ? kActiveArrowsIcon : kInactiveArrowsIcon);
      // Both passes draw the icon at the same place, and the clip lets through only one half, so
      // that each arrow can be active or inactive by itself.
      const ScopedClipWithin half(Rect::FromSize({area.left + side * kTabArrowSize, area.top},
                                                 kTabArrowSize, kTabArrowSize));
      if (icon) DrawIconWithSchemeGrays(icon->Bounds().MovedTo(area.TopLeft()), *icon);
    }
  }

 private:
  static bool IsLook4(const Look* look) {
    // A row without a look takes the current one.
    return (look ? look : gCurrentLookProc) == &kGreyRampLook;
  }

  RGBColor Colour(int32_t number) const { return GetLookColour(number, row_.look); }

  // On a white background a white edge would not show.
  RGBColor LightEdge() const {
    const RGBColor light = Colour(kLookHighlightColour);
    return light == Colour(kLookBackColour) ? Colour(kLookShadowColour) : light;
  }

  // The current tab's face runs over the panel's edge, so that the two merge.
  void DrawFace(const Rect& face, bool selected) const {
    const int depth = !selected ? 0 : ramp_ ? 2 : 1;
    const RGBColor colour = !ramp_     ? Colour(kLookBackColour)
                            : selected ? Colour(kLookGreyColour)
                                       : RampGrey(Grey::kLightShade);
    // Two fills leave the upper corners free: the wide one starts two lines down, and the one a
    // pixel narrower on each side starts a line higher and reaches into the panel by `depth`.
    FillIn(colour, {face.top + 2, face.left, face.bottom, face.right});
    FillIn(colour, {face.top + 1, face.left + 1, face.bottom + depth, face.right - 1});
  }

  void DrawOutline(const Rect& face, bool selected, bool cut) const {
    const auto [t, l, b, r] = face;
    Stroke(ramp_ ? Colour(kLookTextColour) : LightEdge(),
           {{l, b - 1}, {l, t + 2}, {l + 2, t}, {r - 3, t}});
    if (ramp_) {
      Stroke(Colour(selected ? kLookLightColour : kLookGreyColour),
             {{l + 1, b - 1}, {l + 1, t + 2}, {l + 2, t + 1}, {r - 3, t + 1}});
    }
    // A cut tab has no right side here, since DrawZigzag ends it instead.
    if (cut) return;
    Stroke(Colour(kLookShadowColour), {{r - 2, t + 2}, {r - 2, b - 1}});
    Stroke(Colour(kLookTextColour), {{r - 2, t + 1}, {r - 1, t + 2}, {r - 1, b - 1}});
  }

  void DrawZigzag(const Rect& face) const {
    constexpr int kStroke = 3;
    constexpr int kShifts[] = {0, 1, 0, -1};
    for (int v = face.top, step = 0; v < face.bottom; v += kStroke, ++step) {
      // For a right edge of 200 the pieces stand at 198, 199, 198 and 197, then repeat. Each is
      // three pixels high, but the last stops at the face's bottom.
      const int h = face.right - 2 + kShifts[step % std::size(kShifts)];
      Stroke(Colour(kLookShadowColour), {{h, v}, {h, std::min(v + kStroke, face.bottom) - 1}});
    }
  }

  void DrawLabel(const Tab& tab, const Rect& face, int left, bool cut) const {
    // Keeps the label off the two pixels at the right where the outline or zigzag lies.
    const ScopedClipWithin clip(Rect{face.top, face.left, face.bottom, face.right - 2});
    if (const Point size = GetIconRefSize(tab.icon); size.h > 0) {
      // Centred by the row's height and not the face's, so the label of the current tab rises with
      // its face.
      DrawIconRef(tab.icon, {left, face.top + (row_.height - size.v) / 2}, tab.enabled);
      left += size.h + kIconGap;
    }
    if (row_.iconsOnly) return;
    const FontInfo font = TbxGetFontInfo();
    // In a row 21 high, with a line height of 16, ascent 12 and leading 1, the baseline lies 2 +
    // 12 + 1 = 15 below the face's top.
    const int baseline =
        face.top + (row_.height - font.LineHeight()) / 2 + font.ascent + font.leading;
    const auto draw = [&](int32_t colour, int offset) {
      TbxRGBForeColor(Colour(colour));
      TbxMoveTo(left + offset, baseline + offset);
      cut ? DrawTruncatedText(tab.text, face.right - 2 - left) : TbxDrawText(tab.text);
    };
    // A disabled label is drawn twice: first in the back colour, one pixel down and to the right,
    // then in the shadow colour over it. The other way round, the copy would cover parts of the
    // label.
    if (!tab.enabled) draw(kLookBackColour, 1);
    draw(tab.enabled ? kLookTextColour : kLookShadowColour, 0);
  }

  const TabRow& row_;
  const Rect rect_;
  const int edge_;  // the panel's top
  const bool ramp_;
};

}  // namespace

int Tab::Width(bool iconOnly) const {
  const int iconWidth = GetIconRefSize(icon).h;
  if (iconOnly) return iconWidth + kTabPadding;
  // A text of 40 with an icon of 16 gives 40 + 10 + 16 + 2 = 68. Without the icon the gap goes
  // too, which leaves 50.
  return TbxTextWidth(text) + kTabPadding + (iconWidth > 0 ? iconWidth + kIconGap : 0);
}

int TabRow::Width(int from, int to) const {
  int width = 0;
  // Ends outside the row are cut back to it, and a range that runs backwards gives 0. ShowTabTip
  // needs that when the first visible tab is hit.
  for (int number = std::max(from, 1); number <= std::min(to, Count()); ++number) {
    width += tabs[number - 1].Width(iconsOnly);
  }
  return width;
}

// With tab 2 first, and tabs 2 and 3 being 50 and 60 wide, a distance of 70 leaves 20 after tab 2
// and falls below 0 in tab 3. A negative distance, or one past the last tab, gives 0.
int TabRow::TabAt(int distance) const {
  for (int number = first; number <= Count() && distance >= 0; ++number) {
    distance -= Width(number, number);
    if (distance < 0) return number;
  }
  return 0;
}

Rect TabArrowsRect(const Rect& rect, int rowHeight) {
  // The arrows stand on the panel's edge: a row 21 high from 100 puts them between 105 and 121.
  const int bottom = rect.top + rowHeight;
  return {bottom - kTabArrowSize, rect.right - 2 * kTabArrowSize, bottom, rect.right};
}

int DrawTabRow(const TabRow& row, const Rect& rect) {
  const ScopedDrawingState drawing;
  DrawLookFrame({rect.top + row.height + 2, rect.left, rect.bottom, rect.right}, row.look);
  TbxPenNormal();
  TbxTextMode(TransferMode::kSrcOr);
  const TabPainter painter(row, rect);
  painter.DrawTabPanelEdge();

  // Without overflow no tab can reach the limit, so none is cut.
  const int limit = row.overflows ? rect.Width() - kTabArrowsRoom : INT32_MAX;
  int cutTab = 0;
  const auto draw = [&](int number, int from) {
    const int to = from + row.Width(number, number);
    if (to > limit) cutTab = number;
    painter.DrawTab(number, from, std::min(to, limit), to > limit);
    return to;
  };
  // The current tab is drawn once more at the end, over the sides of its neighbours.
  std::optional<int> currentFrom;
  // Stops after the first cut tab, as nothing to its right would show. A current tab scrolled off
  // to the left leaves currentFrom empty and is not drawn.
  for (int number = row.first, from = 0; number <= row.Count() && !cutTab; ++number) {
    if (number == row.current) currentFrom = from;
    from = draw(number, from);
  }
  if (currentFrom) draw(row.current, *currentFrom);
  if (row.overflows) painter.DrawTabScrollArrows(row.first > 1, cutTab != 0);
  return cutTab;
}

}  // namespace zq
