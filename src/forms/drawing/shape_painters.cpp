/*
 * Draws rectangles, ovals, lines and grids from their records, at their place in the window. A
 * shape with a pen width of 0 or more goes through DrawShape, which offers it to its look and then
 * draws with the record's pen whatever the look left over. For rectangles and lines a negative
 * width selects a 3D style instead, drawn without the look. The pen and colours are restored at
 * the end, since the next object relies on them.
 */
#include "forms/drawing/shape_painters.h"

#include "forms/drawing/form_offset.h"
#include "forms/drawing/look_frames.h"
#include "foundation/drawing/colours.h"
#include "platform/graphics/geometry_codec.h"
#include "platform/graphics/graphics.h"
#include "platform/graphics/picture.h"
#include "shell/appearance/appearance.h"

namespace zq {
namespace {

// Larger than the frame's corner of 10, so the fill is cut back more at the corners and does not
// stick out beyond the frame.
constexpr int kRoundRectFillCorner = 15;
constexpr RGBColor kLightGrey = RGBColor::Grey(0xAAAA);

// The negative pen widths of a rectangle. Any other is a raised edge.
constexpr int kEtchedStyle = -1;
constexpr int kWellStyle = -2;
constexpr int kSunkenStyle = -3;

void PutLineWidthComment(Point fraction) {
  constexpr int16_t kLineWidthComment = 182;
  ByteWriter writer(ByteOrder::kBig);
  WritePoint(writer, fraction);
  TbxPicComment(kLineWidthComment, writer.View());
}

// This and DrawBottomRightEdges both paint the bottom left and top right corner pixels, so the one
// called last decides their colour. The 1 is taken off because a rectangle's right and bottom
// edges lie just past its last pixels.
void DrawTopLeftEdges(const Rect& r, RGBColor colour) {
  TbxRGBForeColor(colour);
  DrawPolyline({{r.left, r.bottom - 1}, r.TopLeft(), {r.right - 1, r.top}});
}

void DrawBottomRightEdges(const Rect& r, RGBColor colour) {
  TbxRGBForeColor(colour);
  DrawPolyline({{r.left, r.bottom - 1}, {r.right - 1, r.bottom - 1}, {r.right - 1, r.top}});
}

void DrawEtchedFrame(const Rect& r) {
  if (Use3DLook()) {
    TbxRGBForeColor(kWhiteRGB);
    TbxFrameRect({r.top + 1, r.left + 1, r.bottom, r.right});
    TbxRGBForeColor(kBlackRGB);
    // Drawn after the white frame, so that black wins where the two cross.
    TbxFrameRect({r.top, r.left, r.bottom - 1, r.right - 1});
  } else {
    TbxRGBForeColor(kLightGrey);
    TbxFrameRect(r.Inset(1));
    TbxRGBForeColor(kBlackRGB);
    TbxFrameRect(r);
  }
}

void Draw3DRectangle(const Rect& rect, int style) {
  constexpr int16_t kWellEdgeColourNumber = 501;
  const RGBColor light = Use3DLook() ? kWhiteRGB : kLightGrey;
  switch (style) {
    case kEtchedStyle: return DrawEtchedFrame(rect);
    case kWellStyle:
      TbxFillRect(rect, kWhitePattern);
      DrawTopLeftEdges(rect, kBlackRGB);
      DrawBottomRightEdges(rect, kWhiteRGB);
      SetColorByNumber(kWellEdgeColourNumber, 0);
      // The edge routine takes a colour, not a number, so the numbered colour is set first and
      // read back from the port.
      return DrawBottomRightEdges(rect.Inset(1), TbxGetForeColor());
    case kSunkenStyle: DrawTopLeftEdges(rect, kBlackRGB); return DrawBottomRightEdges(rect, light);
    default: DrawTopLeftEdges(rect, light); return DrawBottomRightEdges(rect, kBlackRGB);
  }
}

// A line with both ends at the same height is horizontal; any other is drawn as vertical, at its
// left end. From (10, 20) to (60, 20) it gives a line in the port's colour from (10, 20) to (59,
// 20) and a white one just below.
void Draw3DLine(const Rect& ends) {
  const Rect r = Rect::FromCorners(ends.TopLeft(), ends.BottomRight());
  const bool horizontal = r.top == r.bottom;
  const Point end = horizontal ? Point{r.right - 1, r.top} : Point{r.left, r.bottom - 1};
  const Point beside = horizontal ? Point{0, 1} : Point{1, 0};
  DrawPolyline({r.TopLeft(), end});
  TbxRGBForeColor(kWhiteRGB);
  DrawPolyline({r.TopLeft() + beside, end + beside});
}

// Offers the shape to its look. What is left to draw plainly, if anything, is the result.
std::optional<Rect> DrawThroughLook(const ShapeRecord& shape, LookKind kind) {
  // There are three outcomes. Without a look frame the whole shape is left to the caller. A
  // rectangle always comes back, with the bounds the look left in the block, so its fill and frame
  // are still drawn. Other shapes come back only if the look declined them.
  const Rect rect = ToWindowRect(shape.rect);
  if (shape.lookFrameKind == 0) return rect;
  LookParamBlock block = PrepareLookBlock(shape, kind, rect);
  ApplyObjectColors(shape);
  const LookDrawn drawn = LookOrCurrent(LookProcOf(shape)).Draw(block);
  if (kind == LookKind::kRectFrame) return block.rect;
  return drawn == LookDrawn::kLeftToCaller ? std::optional(rect) : std::nullopt;
}

template <class Fill, class Frame>
void DrawShape(const ShapeRecord& shape, LookKind kind, Fill fill, Frame frame) {
  const ShapePen& pen = shape.pen;
  if (const std::optional<Rect> rect = DrawThroughLook(shape, kind)) {
    const bool commented = pen.thickLineComment && pen.framed;
    TbxPenNormal();
    // Needed here as well, because a shape without a look frame comes out of DrawThroughLook with
    // no colours set.
    ApplyObjectColors(shape);
    if (commented) BeginLineWidthComment();
    TbxPenSize(pen.width, pen.height);
    if (pen.filled) fill(*rect, pen.fillPattern);
    // A line has no inside, so its fill pattern serves as the pattern of the stroke.
    TbxPenPat(kind == LookKind::kLine ? pen.fillPattern : pen.penPattern);
    if (pen.framed) frame(*rect);
    if (commented) EndLineWidthComment();
  }
  RestorePenAndColours();
}

// Calls `visit` with each boundary between `count` parts of the span. No part is below a pixel.
template <class Visitor>
void ForEachDivision(int start, int end, int count, Visitor visit) {
  // Dividing what remains by the parts that remain spreads the rounding: 0 to 10 in 3 parts gives
  // boundaries at 3 and 6, so widths of 3, 3 and 4. A count of 0 or 1 gives no boundary, and 9
  // parts over 5 pixels become 5.
  for (int parts = std::min(count, std::abs(end - start)); parts > 1; --parts)
    visit(start += (end - start) / parts);
}

}  // namespace

void DrawRectangleObject(const ShapeRecord& shape) {
  if (shape.pen.width >= 0)
    return DrawShape(shape, LookKind::kRectFrame, TbxFillRect, TbxFrameRect);
  RestorePenAndColours();
  Draw3DRectangle(ToWindowRect(shape.rect), shape.pen.width);
  RestorePenAndColours();
}

void DrawRoundRectObject(const ShapeRecord& shape) {
  DrawShape(
      shape, LookKind::kRoundRectFrame,
      [](const Rect& rect, const Pattern& pattern) {
        TbxFillRoundRect(rect, kRoundRectFillCorner, kRoundRectFillCorner, pattern);
      },
      [](const Rect& rect) {
        TbxFrameRoundRect(rect, kRoundRectFrameCorner, kRoundRectFrameCorner);
      });
}

void DrawOvalObject(const ShapeRecord& shape) {
  DrawShape(shape, LookKind::kOvalFrame, TbxFillOval, TbxFrameOval);
}

void DrawLineObject(const ShapeRecord& shape) {
  if (shape.pen.width >= 0) {
    return DrawShape(
        shape, LookKind::kLine, [](const Rect&, const Pattern&) {},
        [&](const Rect& ends) { DrawLineBetweenCorners(ends, shape.pen.width, shape.pen.height); });
  }
  RestorePenAndColours();
  Draw3DLine(ToWindowRect(shape.rect));
  RestorePenAndColours();
}

void DrawGridObject(const ShapeRecord& grid) {
  const ShapePen& pen = grid.pen;
  const Rect rect = ToWindowRect(grid.rect);
  const bool throughLook = grid.lookFrameKind != 0;
  const auto drawLine = [&](const Rect& ends, Point shortening) {
    // The pen hangs below and to the right of its point, so the end is drawn back by the pen's
    // size to stay in the grid. A look gets the full ends.
    if (!throughLook) return DrawPolyline({ends.TopLeft(), ends.BottomRight() - shortening});
    LookParamBlock block = PrepareLookBlock(grid, LookKind::kLine, ends);
    LookOrCurrent(LookProcOf(grid)).Draw(block);
  };

  ApplyObjectColors(grid);
  if (pen.thickLineComment) BeginLineWidthComment();
  TbxPenSize(pen.width, pen.height);
  if (pen.filled) TbxFillRect(rect, pen.fillPattern);
  TbxPenPat(pen.penPattern);
  throughLook ? DrawObjectFrame(grid, rect, kLookNoSubKind) : TbxFrameRect(rect);
  ForEachDivision(rect.left, rect.right, grid.gridColumns, [&](int x) {
    drawLine({rect.top, x, rect.bottom, x}, {0, pen.height});
  });
  ForEachDivision(rect.top, rect.bottom, grid.gridRows, [&](int y) {
    drawLine({y, rect.left, y, rect.right}, {pen.width, 0});
  });
  RestorePenAndColours();
  if (pen.thickLineComment) EndLineWidthComment();
}

// Only the end further right gives up the pen's width, and only the lower one its height. With a 2
// by 2 pen, (10, 50) to (60, 20) is drawn from (10, 48) to (58, 20). Equal coordinates are left
// alone.
void DrawLineBetweenCorners(const Rect& ends, int penWidth, int penHeight) {
  Point from = ends.TopLeft();
  Point to = ends.BottomRight();
  if (from.h != to.h) (from.h < to.h ? to : from).h -= penWidth;
  if (from.v != to.v) (from.v < to.v ? to : from).v -= penHeight;
  DrawPolyline({from, to});
}

void BeginLineWidthComment() { PutLineWidthComment({4, 1}); }

void EndLineWidthComment() {
  PutLineWidthComment({1, 1});
  // A printer takes the new width only with the next line, so draw one that does not show.
  TbxPenSize(0, 0);
  // This also moves the pen's position to the origin, so drawing that follows must begin with a
  // move.
  TbxLineTo(0, 0);
  TbxPenSize(1, 1);
}

}  // namespace zq
