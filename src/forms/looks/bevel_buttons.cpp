// Bevel buttons and grid palettes. Both are edges laid over whatever the form shows there, and both
// look pressed by moving those pixels down and to the right.

#include "forms/controls/indicator_format.h"
#include "forms/looks/look4.h"
#include "forms/looks/painters.h"
#include "foundation/drawing/colours.h"
#include "platform/graphics/copy_bits.h"
#include "platform/ui/events.h"
#include "platform/ui/windows.h"

namespace zq {
namespace {

constexpr int kCancelDistance = 5;
// Bounds the length of the boundary lists, whatever number the text holds.
constexpr double kMaxGridCells = 1000;  // along one side

// Pixels pushed out of the area are lost, so a move down and back up does not restore its edges.
void ShiftContent(const Rect& area, bool down) {
  TbxScrollRect(area, down ? 1 : -1, down ? 1 : -1);
}

Rect BevelContent(const Rect& rect, LookStyle style) {
  const auto [t, l, b, r] = rect;
  return style == LookStyle::kGreyRamp ? Rect{t + 2, l + 2, b - 1, r - 1} : rect.Inset(1);
}

void DrawBevelEdges(const Rect& rect, bool down) {
  const auto [t, l, b, r] = rect;
  if (down) {
    StrokeEdges(rect, LookColours().buttonText, LookColours().buttonHighlight);
    // These inner lines cover the strip at the top and left that the shifted content leaves
    // behind.
    Stroke(LookColours().buttonShadow, {{l + 1, b - 2}, {l + 1, t + 1}, {r - 2, t + 1}});
  } else {
    StrokeEdges(rect, LookColours().buttonHighlight, LookColours().buttonText);
    Stroke(LookColours().buttonShadow, {{l + 1, b - 2}, {r - 2, b - 2}, {r - 2, t + 1}});
  }
  ResetColors();
}

// Where a grid's cells begin and end. Look 4 keeps the last pixel for its closing line.
class Grid {
 public:
  Grid(const LookParamBlock& block, LookStyle style) : rect_(block.rect) {
    // The numbers of an indicator are put to another use here: the minimum is the count of columns
    // and the maximum the count of rows.
    const IndicatorValues numbers = ParseIndicatorValues(block.text);
    const int closingLine = style == LookStyle::kGreyRamp ? 1 : 0;
    columns = Boundaries(rect_.left, rect_.right - closingLine, numbers.minimum);
    rows = Boundaries(rect_.top, rect_.bottom - closingLine, numbers.maximum);
  }

  // Cells count from 1, row by row. Empty for a number that is no cell.
  Rect GridCellRect(int cell) const {
    // Also catches a grid without columns or rows, which would otherwise divide by zero below.
    if (cell < 1 || cell > Count(columns) * Count(rows)) return {};
    // With four columns, cell 7 gives row 6 / 4 = 1 and column 6 % 4 = 2, both from 0: the third
    // cell of the second row.
    const int row = (cell - 1) / Count(columns);
    const int column = (cell - 1) % Count(columns);
    return {rows[row], columns[column], rows[row + 1], columns[column + 1]};
  }

  // A point on a boundary belongs to the cell before it.
  int GridCellAt(Point point, int cellIfOutside) const {
    if (!rect_.Contains(point) || Count(columns) == 0 || Count(rows) == 0) return cellIfOutside;
    const auto indexOf = [](const std::vector<int>& boundaries, int position) {
      // Searches the inner boundaries only, so the index stays that of a cell. With boundaries 0,
      // 33, 66 and 100, position 33 gives cell index 0, position 34 gives 1, and 99 finds none and
      // gives 2.
      return int(std::lower_bound(boundaries.begin() + 1, boundaries.end() - 1, position) -
                 boundaries.begin()) -
             1;
    };
    return indexOf(rows, point.v) * Count(columns) + indexOf(columns, point.h) + 1;
  }

  // One more of each than there are columns and rows.
  std::vector<int> columns;
  std::vector<int> rows;

 private:
  static int Count(const std::vector<int>& boundaries) { return int(boundaries.size()) - 1; }

  static std::vector<int> Boundaries(int start, int end, double count) {
    std::vector<int> boundaries{start};
    // Divides what is left by the cells still to come, so that rounding never adds up and the last
    // boundary is exactly `end`. Three cells from 0 to 100 end at 33, 66 and 100. A count below 1
    // gives only the start, and so no cells.
    for (int left = int(std::clamp(count, 0.0, kMaxGridCells)); left > 0; --left) {
      boundaries.push_back(boundaries.back() + (end - boundaries.back()) / left);
    }
    return boundaries;
  }

  Rect rect_;
};

// Lines beside the boundaries that begin cells (`offset` from 0 up) or end them (below 0).
void DrawGridLines(const Grid& grid, const Rect& rect, RGBColor colour, int offset) {
  const auto beside = [=](const std::vector<int>& all) {
    // The comparison serves as the index to start from, 0 or 1. For 0, 33, 66 and 100 it picks 0,
    // 33 and 66 to begin cells, or 33, 66 and 100 to end them.
    return std::span(all).subspan(offset < 0, all.size() - 1);
  };
  for (const int x : beside(grid.columns))
    Stroke(colour, {{x + offset, rect.top}, {x + offset, rect.bottom - 1}});
  for (const int y : beside(grid.rows))
    Stroke(colour, {{rect.left, y + offset}, {rect.right - 1, y + offset}});
}

void ShowCell(const Rect& cell, bool down, LookStyle style) {
  // Lets callers pass the rect of a number that is no cell, such as a value of 0.
  if (cell.IsEmpty()) return;
  if (style != LookStyle::kGreyRamp) {
    ShiftContent(cell.Inset(1), down);
    return DrawBevelEdges(cell, down);
  }
  const ScopedColours colours;
  const auto [t, l, b, r] = cell.Inset(1);
  // In look 4 the outline lies on a cell's top and left boundaries only. The content therefore
  // reaches one pixel further down and to the right than the inset rect.
  ShiftContent({t, l, b + 1, r + 1}, down);
  Stroke(RampGrey(down ? Grey::kDeepShade : Grey::kLightEdge), {{l, b}, {l, t}, {r, t}});
  Stroke(RampGrey(Grey::kFace), {{l + 1, b}, down ? Point{l + 1, t + 1} : Point{r, b}, {r, t + 1}});
}

}  // namespace

void DrawBevelButtonLook1(LookParamBlock& block, LookStyle style) {
  RestorePenAndColours();
  // The shift comes before the edges, which would otherwise be moved along with the content.
  if (block.value != 0) ShiftContent(BevelContent(block.rect, style), true);
  DrawBevelEdges(block.rect, block.value != 0);
}

void DrawBevelButtonLook4(LookParamBlock& block, LookStyle style) {
  const ScopedPen pen(PenState{});
  const ScopedColours colours;
  if (block.value != 0) ShiftContent(BevelContent(block.rect, style), true);
  TbxRGBForeColor(RampGrey(Grey::kOutline));
  FrameCutCorners(block.rect, 1);
  const auto [t, l, b, r] = block.rect.Inset(1);
  if (block.value != 0) {
    Stroke(RampGrey(Grey::kPressedEdge), {{l, b - 1}, {l, t}, {r - 1, t}});
    // Runs round the very area that BevelContent gives for this look, so it covers the strip
    // uncovered by the shift.
    FrameIn(RampGrey(Grey::kFace), {t + 1, l + 1, b, r});
  } else {
    Stroke(RampGrey(Grey::kLightEdge), {{l, b - 2}, {l, t}, {r - 2, t}});
    Stroke(RampGrey(Grey::kDeepShade), {{l + 1, b - 1}, {r - 1, b - 1}, {r - 1, t + 1}});
  }
}

void DrawBevelButtonVariantLook4(const Rect& rect, const ControlState& state, int thickness) {
  const ScopedPen pen(PenState{});
  const ScopedColours colours;
  // Unlike the buttons above, this one fills its own face, so being down needs no shift of
  // content.
  const bool down = state.pressed || state.value != 0;
  FillIn(RampGrey(!down           ? Grey::kFace
                  : state.enabled ? Grey::kLightShade
                                  : Grey::kDisabled),
         rect.Inset(1));
  TbxRGBForeColor(BoxOutlineGrey(state.enabled));
  FrameCutCorners(rect, 1);
  // Each further step of thickness lies one pixel inside the last. A disabled button gets no inner
  // frames.
  for (int inset = 1; inset <= thickness && state.enabled; ++inset) {
    DrawLookFrameVariation(rect.Inset(inset),
                           down ? LookVariation::kSunken : LookVariation::kRaised);
  }
}

std::optional<int16_t> TrackBevelButton(LookParamBlock& block, LookStyle style) {
  const bool wasDown = block.value != 0;
  const auto show = [&](bool inside) {
    LookParamBlock shown = block;
    // While the mouse is inside, the button shows the opposite of its value: a raised one goes
    // down and a pressed one comes up. The copy keeps block.value as it was.
    shown.value = inside != wasDown;
    // The drawing functions shift only for a pressed button, so the way back up has to be done
    // here.
    if (!shown.value) ShiftContent(BevelContent(block.rect, style), false);
    (style == LookStyle::kGreyRamp ? DrawBevelButtonLook4 : DrawBevelButtonLook1)(shown, style);
  };
  // With cancelOnLeave the limit is the button's rect grown by five pixels on each side.
  const bool hit = TrackInside(
      block.rect, show, block.cancelOnLeave ? block.rect.Inset(-kCancelDistance) : kWideOpenRect);
  TbxInvalRect(block.rect);  // after a miss too: the shifts have cost the content its edges
  return hit ? std::optional<int16_t>(!wasDown) : std::nullopt;
}

void DrawGridPalette(LookParamBlock& block, LookStyle style) {
  RestorePenAndColours();
  const Grid grid(block, style);
  // A boundary between cells is three pixels wide: for one at 33, shadow at 31, text colour at 32
  // and highlight at 33.
  DrawGridLines(grid, block.rect, LookColours().buttonShadow, -2);
  DrawGridLines(grid, block.rect, LookColours().buttonText, -1);
  DrawGridLines(grid, block.rect, LookColours().buttonHighlight, 0);
  ShowCell(grid.GridCellRect(block.value), true, style);
  ResetColors();
}

void DrawGridPaletteLook4(LookParamBlock& block, LookStyle style) {
  RestorePenAndColours();
  const Grid grid(block, style);
  DrawGridLines(grid, block.rect, RampGrey(Grey::kLightEdge), 1);
  DrawGridLines(grid, block.rect, RampGrey(Grey::kDeepShade), -1);
  // Drawn after the two shades so that the outline is unbroken where lines cross. For a boundary
  // at 33 it lies at 33, between the deep shade at 32 and the light edge at 34.
  DrawGridLines(grid, block.rect, RampGrey(Grey::kOutline), 0);
  // Fills the last pixel at the right and bottom, which Grid kept free of cells.
  TbxFrameRect(block.rect);
  ShowCell(grid.GridCellRect(block.value), true, style);
}

std::optional<int16_t> TrackGridPalette(LookParamBlock& block, LookStyle style) {
  const ScopedPen pen(PenState{});
  const Grid grid(block, style);
  int current = block.value;
  // The mouse is read at least once, so that a quick click counts.
  do {
    // Outside the grid the original value counts, so dragging out brings back the first choice and
    // letting go there reports no change.
    const int cell = grid.GridCellAt(TbxGetMouse(), block.value);
    // In a do loop this goes on to the test below, so the loop still ends when the button is
    // released.
    if (cell == current) continue;
    ShowCell(grid.GridCellRect(current), false, style);
    ShowCell(grid.GridCellRect(cell), true, style);
    current = cell;
  } while (TbxStillDown());
  return current != block.value ? std::optional<int16_t>(current) : std::nullopt;
}

}  // namespace zq
