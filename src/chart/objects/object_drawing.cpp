/*
 * Draws drawing objects into the current port, and works out the screen rectangles that objects
 * and their ink cover. DrawObjectByType picks the routine for an object's data, and groups call
 * back into it for their members. The area carries the drawing state: outline nesting, the
 * hit-test modes, whether picture comments are recorded, the transform and the pen width; guards
 * or a saved record put these back after use. Turned texts, pictures and bitmaps go through an
 * image kept in the object, which has to be rendered for the current window before it is drawn.
 */
#include "chart/objects/object_drawing.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "chart/module/chart_globals.h"
#include "chart/objects/chart_messages.h"
#include "chart/text/text_records.h"
#include "chart/view/area_transform.h"
#include "chart/view/coordinates.h"
#include "chart/view/module_colours.h"
#include "chart/view/offscreen_bitmaps.h"
#include "chart/view/picture_replay.h"
#include "platform/graphics/copy_bits.h"
#include "platform/graphics/picture.h"
#include "platform/graphics/port_guards.h"
#include "platform/graphics/shapes.h"

namespace zq {
namespace {

// ApplyObjectPen raises thinner pens to this width during a hit test, so that a hairline can still
// be clicked.
constexpr int16_t kThickHitWidth = 2048;
constexpr int32_t kArrowBaseLength = 10240;  // document units, beside twice the pen width
// Parts of kFractOne, 2 to the power 30: 992008093 / 1073741824 is about 0.9239. The two sides of
// an arrowhead each lean 22.5 degrees from the line, which makes a tip of 45 degrees.
constexpr Fract kCos22_5 = 992008093;
constexpr Fract kSin22_5 = 410903206;

// The count goes below 0 between BeginOutlineDrawing and EndOutlineDrawing. While it does, fills
// are skipped and outlines are drawn even for an object whose pen kind is 0.
bool Outlining(const ChartArea& area) { return area.outlineNesting < 0; }

Pattern ShadePattern(int16_t shade) { return shade ? kBlackPattern : kWhitePattern; }

Polygon ScreenPolygon(const ChartArea& area, const std::vector<DocPoint>& points) {
  Polygon polygon;
  polygon.points.reserve(points.size());
  // The points pass through the area's transform, so a caller that wants a turned shape must hold
  // a ScopedObjectTurn here.
  for (const DocPoint point : points) polygon.points.push_back(TransformedDocToScreen(area, point));
  return polygon;
}

void FillAndFrameScreenRect(ChartArea& area, const PenAttributes& pen, const FillAttributes& fill,
                            int oval, Rect rect) {
  if (!Outlining(area) && fill.kind != 0) {
    TbxPenPat(ApplyObjectFill(area, fill));
    oval ? TbxPaintRoundRect(rect, oval, oval) : TbxPaintRect(rect);
    TbxPenPat(kBlackPattern);
    TbxForeColor(ClassicColour::kBlack);
  }
  if (Outlining(area) || pen.kind != 0) {
    const DrawStateRecord saved = SaveDrawState(area);
    ApplyObjectPen(area, pen);
    // A Toolbox frame is drawn inside its rectangle, so the right and bottom edges move out to
    // make room for the pen. This has to follow ApplyObjectPen, which sets the area's pen width.
    rect.bottom += 2 * area.halfPenWidth;
    rect.right += 2 * area.halfPenWidth;
    oval ? TbxFrameRoundRect(rect, oval, oval) : TbxFrameRect(rect);
    if (area.drawing.recordingComments) NewPenSizeComment({1, 1});
    RestoreDrawState(area, saved);
    TbxForeColor(ClassicColour::kBlack);
  }
}

// A turned shape: its outline path filled as a polygon, then stroked.
void DrawTurnedPath(ChartArea& area, const PenAttributes& pen, const FillAttributes* fill,
                    const std::vector<DocPoint>& path, bool closed) {
  if (fill && !Outlining(area) && fill->kind != 0) {
    const Pattern pattern = ApplyObjectFill(area, *fill);
    // The fill takes the path's points with no half-pen width; the guard ends with this block, so
    // the stroke below sets and uses its own.
    const ScopedValue noHalf(area.halfPenWidth, int16_t(0));
    TbxFillPoly(ScreenPolygon(area, path), pattern);
    TbxForeColor(ClassicColour::kBlack);
  }
  if (Outlining(area) || pen.kind != 0) {
    const DrawStateRecord saved = SaveDrawState(area);
    ApplyObjectPen(area, pen);
    DrawPolylineDoc(area, closed, path);
    if (area.drawing.recordingComments) NewPenSizeComment({1, 1});
    RestoreDrawState(area, saved);
    TbxForeColor(ClassicColour::kBlack);
  }
}

// For printers that turn objects themselves: the unturned drawing inside the rotation comments,
// with the pen hidden so that neither the screen nor a replay shows it; then the turned drawing
// between the PostScript comments. Without comments, only the turned drawing.
template <class Unturned, class Turned>
void DrawTurnedInTwoPasses(ChartArea& area, const DrawObject& object, const Unturned& unturned,
                           const Turned& turned) {
  if (area.drawing.recordingComments) {
    EmitRotationComments(area, object);
    // The Toolbox counts hides and shows, so each hide needs its show; an early return in between
    // would leave all later drawing invisible.
    TbxHidePen();
    unturned();
    TbxShowPen();
    TbxPicComment(kCommentTurnEnd);
    TbxPicComment(kCommentPostScriptBegin);
  }
  turned();
  if (area.drawing.recordingComments) TbxPicComment(kCommentPostScriptEnd);
}

void DrawPlainRectObject(ChartArea& area, const DrawObject& object, const RectangleData& rect) {
  // The Toolbox wants the diameters of the corner oval, hence twice the radius. It is doubled in
  // 64 bits and clamped, as a corner of 1500000000 would otherwise pass INT32_MAX.
  const int oval = rect.corner <= 0
                       ? 0
                       : DocToScreenLength(
                             area, int32_t(std::min<int64_t>(rect.corner * int64_t(2), INT32_MAX)));
  Rect screen = DocToScreenRect(area, object.bounds);
  // A Toolbox rectangle ends before its bottom and right coordinates, so one more pixel each way
  // takes in the object's own edges.
  ++screen.bottom;
  ++screen.right;
  FillAndFrameScreenRect(area, rect.pen, rect.fill, oval, screen);
}

// The four edges, joined by quarter arcs at the corners when the radii are not 0,
// counterclockwise from the right.
std::vector<DocPoint> RoundRectPath(const DocRect& b, int32_t rh, int32_t rv) {
  if (rh == 0 && rv == 0)
    return {{b.left, b.top}, {b.right, b.top}, {b.right, b.bottom}, {b.left, b.bottom}};
  std::vector<DocPoint> path;
  // Each centre lies in from its corner by the radii: with left 0, right 100 and rh 10 the
  // right-hand centres are at 90. The start angles go up by 90 degrees, so each quarter ends where
  // the next straight edge begins.
  const struct {
    DocPoint centre;
    int16_t start;
  } corners[] = {{{b.right - rh, b.top - rv}, 0},
                 {{b.left + rh, b.top - rv}, 90},
                 {{b.left + rh, b.bottom + rv}, 180},
                 {{b.right - rh, b.bottom + rv}, 270}};
  for (const auto& corner : corners) {
    ArcData quarter;
    quarter.centre = corner.centre;
    quarter.radiusH = rh;
    quarter.radiusV = rv;
    quarter.start = corner.start;
    quarter.extent = 90;
    std::vector<DocPoint> arc;
    AppendArcPoints(quarter, false, arc);
    // AppendArcPoints lists an arc from its end to its start, so it is read backwards to keep the
    // path running one way round; otherwise the edges would cross. Four corners of 49 points give
    // 196.
    path.insert(path.end(), arc.rbegin(), arc.rend());
  }
  return path;
}

void DrawRectObject(ChartArea& area, const DrawObject& object, const RectangleData& rect) {
  if (object.angle == 0) return DrawPlainRectObject(area, object, rect);
  // A corner's radii are cut to half the width and half the height.
  const DocSize size = GetObjectSize(object);
  const int32_t radius = std::max(0, rect.corner);
  // The two radii are cut separately: a corner of 80 on an object 400 wide and 100 high gives rh
  // 80 and rv 50, a flattened corner.
  const int32_t rh = std::min(radius, size.width / 2), rv = std::min(radius, size.height / 2);
  DrawTurnedInTwoPasses(
      area, object, [&] { DrawPlainRectObject(area, object, rect); },
      [&] {
        const ScopedObjectTurn turn(area, object);
        DrawTurnedPath(area, rect.pen, &rect.fill, RoundRectPath(object.bounds, rh, rv), true);
      });
}

void DrawPolygonObject(ChartArea& area, const DrawObject& object, const PolygonData& polygon) {
  // The turn works point by point, so a polygon is recorded once, already turned, and needs no
  // rotation comments. At angle 0 it changes nothing.
  const ScopedObjectTurn turn(area, object);
  const bool closed = object.Has(kObjectClosed);
  if (area.drawing.recordingComments) {
    TbxPicComment(kCommentPolygonBegin);
    if (closed) TbxPicComment(kCommentPolygonClose);
  }
  // Filled as if closed; the last edge is stroked only for a closed polygon.
  if (!Outlining(area) && polygon.fill.kind != 0) {
    const Pattern pattern = ApplyObjectFill(area, polygon.fill);
    const ScopedValue noHalf(area.halfPenWidth, int16_t(0));
    TbxFillPoly(ScreenPolygon(area, polygon.points), pattern);
    TbxForeColor(ClassicColour::kBlack);
  }
  DrawTurnedPath(area, polygon.pen, nullptr, polygon.points, closed);
  if (area.drawing.recordingComments) TbxPicComment(kCommentPolygonEnd);
}

// The whole ellipse's rectangle, and the layer's angles: clockwise from 12 o'clock.
void DrawPlainArcObject(ChartArea& area, const ArcData& arc) {
  const DocRect ellipse{Saturated(int64_t(arc.centre.v) + arc.radiusV),
                        Saturated(int64_t(arc.centre.h) - arc.radiusH),
                        Saturated(int64_t(arc.centre.v) - arc.radiusV),
                        Saturated(int64_t(arc.centre.h) + arc.radiusH)};
  const Rect screen = DocToScreenRect(area, ellipse);
  // Object angles run counterclockwise from 3 o'clock, Toolbox angles clockwise from 12, so the
  // start becomes 90 minus the angle, plus a full turn, and the extent changes sign. Start 30 with
  // extent 60 gives 420, which is the same as 60, and -60: from 2 o'clock back to 12.
  const int start = 450 - arc.start, extent = -arc.extent;
  if (!Outlining(area) && arc.fill.kind != 0) {
    TbxFillArc(screen, start, extent, ApplyObjectFill(area, arc.fill));
    TbxForeColor(ClassicColour::kBlack);
  }
  if (Outlining(area) || arc.pen.kind != 0) {
    const DrawStateRecord saved = SaveDrawState(area);
    ApplyObjectPen(area, arc.pen);
    // Grown by half the pen width on each side, as the frame is drawn inside the rectangle; this
    // puts the middle of the stroke on the ellipse.
    TbxFrameArc(screen.Inset(-area.halfPenWidth), start, extent);
    RestoreDrawState(area, saved);
    TbxForeColor(ClassicColour::kBlack);
  }
}

// A turned arc is filled along its path alone, closing with the chord.
void DrawArcObject(ChartArea& area, const DrawObject& object, const ArcData& arc) {
  if (object.angle == 0) return DrawPlainArcObject(area, arc);
  DrawTurnedInTwoPasses(
      area, object, [&] { DrawPlainArcObject(area, arc); },
      [&] {
        const ScopedObjectTurn turn(area, object);
        std::vector<DocPoint> path;
        AppendArcPoints(arc, false, path);
        std::reverse(path.begin(), path.end());
        // Only an oval's outline returns to its first point; any other arc is stroked open even
        // though its fill is closed.
        DrawTurnedPath(area, arc.pen, &arc.fill, path, IsOvalArc(object));
      });
}

// The tip, and the two corners of its base, which lies towards the far end.
struct Arrowhead {
  DocPoint tip, base, left, right;
};
Arrowhead ComputeArrowhead(int16_t penWidth, DocPoint far, DocPoint tip) {
  const double dh = double(far.h) - tip.h, dv = double(far.v) - tip.v;
  const double length = std::hypot(dh, dv);
  Arrowhead head{tip, tip, tip, tip};
  // When both ends coincide there is no direction to divide by, so the head stays a single point.
  if (length == 0) return head;
  const double l = 2.0 * penWidth + kArrowBaseLength;
  const double along = l * kCos22_5 / double(kFractOne), across = l * kSin22_5 / double(kFractOne);
  const double uh = dh / length, uv = dv / length;
  // For a pen of 256 the side is 2 * 256 + 10240 = 10752, so the base lies about 9934 along the
  // line and each corner about 4115 to the side of it. With the tip at (0, 0) and the far end to
  // the right, the corners are (9934, 4115) and (9934, -4115).
  head.base = {int32_t(std::lround(tip.h + along * uh)), int32_t(std::lround(tip.v + along * uv))};
  head.left = {int32_t(std::lround(head.base.h - across * uv)),
               int32_t(std::lround(head.base.v + across * uh))};
  head.right = {int32_t(std::lround(head.base.h + across * uv)),
                int32_t(std::lround(head.base.v - across * uh))};
  return head;
}

void DrawLineShapeObject(ChartArea& area, const DrawObject& object, const LineData& line) {
  if (!Outlining(area) && line.pen.kind == 0) return;
  const ScopedObjectTurn turn(area, object);
  const DrawStateRecord saved = SaveDrawState(area);
  const bool arrows = line.endStyle == 1;
  const bool atStart = arrows && (line.arrows == kArrowAtStart || line.arrows == kArrowsAtBoth);
  const bool atEnd = arrows && (line.arrows == kArrowAtEnd || line.arrows == kArrowsAtBoth);
  if (area.drawing.recordingComments && arrows && (atStart || atEnd)) {
    TbxPicComment(atStart && atEnd ? kCommentArrowsAtBoth
                  : atStart        ? kCommentArrowAtStart
                                   : kCommentArrowAtEnd);
    // A pen of size 0 leaves no mark, so this line only gives a printer the two end points to put
    // its own arrows on; the visible line and heads follow below.
    TbxPenSize(0, 0);
    MoveToDoc(area, line.start);
    LineToDoc(area, line.end);
    TbxPenSize(1, 1);
    TbxPicComment(kCommentArrowEnd);
  }
  ApplyObjectPen(area, line.pen);
  const Pattern pattern = TbxGetPenState().pattern;
  // Where there is a head the line stops at the head's base, since a wide pen running on to the
  // tip would blunt the point.
  DocPoint from = line.start, to = line.end;
  std::vector<Arrowhead> heads;
  if (atStart)
    heads.push_back(ComputeArrowhead(line.pen.width, line.end, line.start)),
        from = heads.back().base;
  if (atEnd)
    heads.push_back(ComputeArrowhead(line.pen.width, line.start, line.end)), to = heads.back().base;
  MoveToDoc(area, from);
  LineToDoc(area, to);
  for (const Arrowhead& head : heads) {
    const ScopedValue noHalf(area.halfPenWidth, int16_t(0));
    TbxFillPoly(ScreenPolygon(area, {head.tip, head.left, head.right}), pattern);
  }
  if (area.drawing.recordingComments) NewPenSizeComment({1, 1});
  RestoreDrawState(area, saved);
  TbxForeColor(ClassicColour::kBlack);
}

bool ObjectMeetsRect(const DrawObject& object, const DocRect& rect) {
  return TestRectsOverlap(GetObjectBounds(object), rect);
}

void PutBigEndian16(uint8_t*& out, int32_t value) {
  *out++ = uint8_t(value >> 8);
  *out++ = uint8_t(value);
}
// High half first: 90 in 16.16 is 0x005A0000 and goes out as 00 5A 00 00. The output pointer is a
// reference, so successive calls append.
void PutBigEndian32(uint8_t*& out, int32_t value) {
  PutBigEndian16(out, value >> 16);
  PutBigEndian16(out, value);
}

uint8_t JustificationCode(Justification justification) {
  switch (justification) {
    case Justification::kLeft:
    case Justification::kDefault: return 1;
    case Justification::kCentre: return 2;
    case Justification::kRight: return 3;
  }
  return 0;
}

// The text record laid out over the rectangle and drawn, at the port's own size.
void DrawTextDirect(const TextData& text, const Rect& rect) {
  TextEdit* record = text.text.get();
  // The text is laid out again only when the rectangle has changed. The record is altered although
  // the text data is const, so drawing at another zoom or place leaves its rectangles changed.
  if (record->destRect != rect) {
    record->destRect = record->viewRect = rect;
    RecalcTextRecord(record);
  }
  UpdateTextRecord(rect, record);
}

// The frame round the bounds, turned with the object; none while the text is edited.
void DrawTextFrame(ChartArea& area, const DrawObject& object, const TextData& text) {
  // A frame of kind 0 is still drawn while outlining, where it is the only sign of the text, as
  // its characters are then skipped.
  if (object.Has(kObjectTextEditing) || (text.frame.kind == 0 && !Outlining(area))) return;
  if (object.angle == 0) {
    FillAndFrameScreenRect(area, text.frame, FillAttributes{.kind = 0}, 0,
                           DocToScreenRect(area, object.bounds));
    return;
  }
  const ScopedObjectTurn turn(area, object);
  DrawTurnedPath(area, text.frame, nullptr, RoundRectPath(object.bounds, 0, 0), true);
}

// The text-begin comment: justification, the comment angle in degrees and in 16.16.
void EmitTextBeginComment(const DrawObject& object, const TextData& text) {
  std::array<uint8_t, 12> data{};
  uint8_t* out = data.data();
  *out++ = JustificationCode(text.text->justification);
  *out++ = 0;
  const int16_t angle = RotationCommentAngle(object.angle);
  PutBigEndian16(out, angle);
  *out++ = 1;
  *out++ = 0;
  // Ten bytes are filled and the last two stay 0. An object angle of 30 becomes 330, written as 01
  // 4A and then as 01 4A 00 00.
  PutBigEndian32(out, IntToFixed(angle));
  TbxPicComment(kCommentTextBegin, data);
}

// The centre of the rectangle from the text's first pen position, marked by a line of no length.
void EmitTextCentreComment(const TextData& text, const Rect& rect) {
  const int penH = rect.left, penV = rect.top + text.text->fontAscent;
  TbxPenSize(0, 0);
  TbxMoveTo(penH, penV);
  TbxLine(0, 0);
  TbxPenSize(1, 1);
  std::array<uint8_t, 8> data{};
  uint8_t* out = data.data();
  // Vertical part first, as offsets from the left end of the first baseline: a rectangle from (50,
  // 100) to (150, 140) with an ascent of 12 puts the pen at (50, 112), so the centre is 8 down and
  // 50 across.
  PutBigEndian32(out, TbxFixRatio(rect.top + rect.bottom - 2 * penV, 2));
  PutBigEndian32(out, TbxFixRatio(rect.left + rect.right - 2 * penH, 2));
  TbxPicComment(kCommentTextCentre, data);
}

// Unturned texts are laid out over their rectangle; turned ones are drawn from their turned
// image, and for printers drawn again, invisibly, after their centre.
void DrawTextObject(ChartArea& area, const DrawObject& object, const TextData& text) {
  if (!text.text) return;
  const Rect rect = DocToScreenRect(area, object.bounds);
  const bool commented = area.drawing.recordingComments;
  if (commented) EmitTextBeginComment(object, text);
  if (object.angle == 0) {
    if (!Outlining(area)) DrawTextDirect(text, rect);
  } else {
    if (!Outlining(area)) {
      // The result can be ignored: after a failure the image is empty, and DrawObjectFromBitmap
      // then draws the turned box instead.
      RenderTurnedObjectBitmap(area, object, text.turnedImage);
      DrawObjectFromBitmap(area, object, text.turnedImage);
    }
    if (commented) {
      EmitTextCentreComment(text, rect);
      // The printer is given the unturned text to turn by itself; with the pen hidden it goes into
      // the recording but not onto the screen.
      TbxHidePen();
      DrawTextDirect(text, rect);
      TbxShowPen();
    }
  }
  DrawTextFrame(area, object, text);
  if (commented) TbxPicComment(kCommentTextEnd);
}

// Stretched over the rectangle, or at its own size, centred in it or at its top-left corner; a
// mode that no picture is drawn in draws nothing. With `replay` the picture is played element by
// element through the port's procedures.
void DrawPictureDirect(ChartArea& area, const PictureData& picture, const Rect& rect, bool replay) {
  if (!picture.picture) return;
  switch (picture.drawingMode) {
    case kPictureStretched:
      if (replay)
        DrawPictureThroughProcs(area, *picture.picture, rect);
      else
        TbxDrawPicture(*picture.picture, rect);
      break;
    case kPictureCentred:
    case kPictureAtTopLeft:
      DrawPictureUnscaled(area, replay, picture.drawingMode == kPictureCentred, rect,
                          *picture.picture);
      break;
    default: break;
  }
}

void DrawPictureObject(ChartArea& area, const DrawObject& object, const PictureData& picture) {
  const Rect rect = DocToScreenRect(area, object.bounds);
  if (Outlining(area)) {
    if (object.angle == 0) return TbxFrameRect(rect);
    return DrawObjectWithTransform(area, false, true, object);
  }
  // While the area shows names, a picture of a published item shows the item's name.
  if (area.settings.fieldsShowNames && object.link) return DrawNamedPlaceholder(area, rect, object);
  if (object.angle == 0) return DrawPictureDirect(area, picture, rect, false);
  if (!picture.picture) return DrawObjectWithTransform(area, true, false, object);
  DrawTurnedInTwoPasses(
      area, object,
      // Element by element, for the printer to turn.
      [&] { DrawPictureDirect(area, picture, rect, true); },
      [&] {
        RenderTurnedObjectBitmap(area, object, picture.turnedImage);
        DrawObjectFromBitmap(area, object, picture.turnedImage);
      });
}

// The shown part of the bits to the rectangle, tinted with the object's colour unless they are
// copied plain; inside the bitmap comments while recording.
void CopyObjectBitmap(ChartArea& area, const BitmapData& bitmap, const Rect& rect) {
  const ObjectBitmapBlock& block = bitmap.bitmap;
  Port* port = TbxGetPort();
  if (!port || !block.bits || block.bits->empty()) return;
  const BitMap bits{.baseAddr = const_cast<uint8_t*>(block.bits->data()),
                    .rowBytes = block.rowBytes,
                    .bounds = block.bounds};
  // The shown part is held within the bits that exist; if the two do not meet at all, the whole
  // bitmap is shown.
  Rect source = bitmap.source.Intersection(block.bounds);
  if (source.IsEmpty()) source = block.bounds;
  if (source.IsEmpty()) return;
  const bool tint = bitmap.copyPlain == 0 && !area.drawing.plainBlack && !Outlining(area);
  const RGBColor saved = port->colours.fore;
  if (tint) SetChartForeColour(bitmap.colour);
  if (area.drawing.recordingComments) TbxPicComment(kCommentBitmapBegin);
  // An exclusive-or pen marks drawing that is undone by drawing it again, so the copy uses the
  // matching mode. Otherwise the or mode leaves white bits transparent.
  const TransferMode mode =
      port->pen.mode == TransferMode::kPatXor ? TransferMode::kSrcXor : TransferMode::kSrcOr;
  TbxCopyBits(bits, port->portBits, source, rect, mode);
  if (area.drawing.recordingComments) TbxPicComment(kCommentBitmapEnd);
  TbxRGBForeColor(saved);
}

void DrawBitmapObject(ChartArea& area, const DrawObject& object, const BitmapData& bitmap) {
  const Rect rect = DocToScreenRect(area, object.bounds);
  if (Outlining(area)) {
    if (object.angle == 0) return TbxFrameRect(rect);
    return DrawObjectWithTransform(area, false, true, object);
  }
  if (object.angle == 0) return CopyObjectBitmap(area, bitmap, rect);
  DrawTurnedInTwoPasses(
      area, object, [&] { CopyObjectBitmap(area, bitmap, rect); },
      [&] {
        RenderTurnedObjectBitmap(area, object, bitmap.turnedImage);
        DrawObjectFromBitmap(area, object, bitmap.turnedImage);
      });
}

// What a turned image shows: the object drawn unturned into the rectangle.
void DrawUnturned(ChartArea& area, const DrawObject& object, const Rect& rect) {
  if (const auto* text = std::get_if<TextData>(&object.data)) {
    if (text->text) DrawTextDirect(*text, rect);
  } else if (const auto* picture = std::get_if<PictureData>(&object.data)) {
    DrawPictureDirect(area, *picture, rect, false);
  } else if (const auto* bitmap = std::get_if<BitmapData>(&object.data)) {
    CopyObjectBitmap(area, *bitmap, rect);
  }
}

bool ModuleDrawsInColour() { return gChart == nullptr || gChart->hasColour; }

}  // namespace

void BeginOutlineDrawing(ChartArea& area) { --area.outlineNesting; }
void EndOutlineDrawing(ChartArea& area) { ++area.outlineNesting; }

void ApplyObjectPen(ChartArea& area, const PenAttributes& pen) {
  int16_t width = pen.width;
  if (area.drawing.recordingComments) NewPenSizeComment(GetScaledPenSize(width));
  if (area.drawing.thickHit && width < kThickHitWidth) width = kThickHitWidth;
  SetAreaPenWidth(area, width);
  if (Outlining(area) || area.drawing.plainBlack) {
    TbxPenPat(kBlackPattern);
    TbxForeColor(ClassicColour::kBlack);
    return;
  }
  Pattern pattern = pen.pattern;
  // Kind 1 replaces the pattern by a shade of the pen's colour, kind 2 paints the pen's own
  // pattern in its colour, and other kinds leave the foreground colour alone. Callers deal with
  // kind 0 themselves and save the drawing state around this call.
  if (pen.kind == 1) pattern = ShadePattern(pen.Shade());
  if (pen.kind == 1 || pen.kind == 2) SetChartForeColour(pen.colour);
  TbxPenPat(pattern);
}

Pattern ApplyObjectFill(const ChartArea& area, const FillAttributes& fill) {
  // A hit test counts any fill as ink, even a white shade, so the inside of a filled shape can be
  // clicked.
  if (area.drawing.plainBlack) return kBlackPattern;
  if (fill.kind == 1) {
    SetChartForeColour(fill.colour);
    return ShadePattern(fill.Shade());
  }
  if (fill.kind == 2) SetChartForeColour(fill.colour);
  return fill.pattern;
}

void ApplyObjectTurn(ChartArea& area, const DrawObject& object) {
  if (object.angle == 0) return;
  // The centre is taken as the transform in force shows it, so that a turn inside another adds to
  // it rather than starting over.
  const DocPoint centre = TransformDocPoint(area.settings.transform, GetObjectCenter(object));
  // Move the centre to the origin, rotate, move back: without the moves the object would swing
  // round the origin. The negation is made in 64 bits because the lowest 32-bit value has no
  // positive counterpart.
  TranslateAreaTransform(area, Saturated(-int64_t(centre.h)), Saturated(-int64_t(centre.v)));
  RotateAreaTransform(area, IntToFixed(object.angle));
  TranslateAreaTransform(area, centre.h, centre.v);
}

ScopedObjectTurn::ScopedObjectTurn(ChartArea& area, const DrawObject& object)
    : area_(area), saved_(GetAreaTransform(area)) {
  ApplyObjectTurn(area, object);
}

ScopedObjectTurn::~ScopedObjectTurn() { SetAreaTransform(area_, saved_); }

int16_t RotationCommentAngle(int16_t angle) {
  // The angle with its sign reversed, and for positive input up to 360 brought into 0 to 359: -90
  // gives 90, 90 gives 270, and 360 gives 0.
  if (angle <= 0) return int16_t(-angle);
  return int16_t((360 - angle) % 360);
}

void EmitRotationComments(ChartArea& area, const DrawObject& object) {
  const Rect screen = DocToScreenRect(area, object.bounds);
  // A line of no length with an empty pen marks the top-left corner in the recording without a
  // trace on the screen; the centre that follows is given relative to it, so the two must stay in
  // this order.
  TbxPenSize(0, 0);
  TbxMoveTo(screen.left, screen.top);
  TbxLine(0, 0);
  TbxPenSize(1, 1);
  std::array<uint8_t, 8> centre{};
  uint8_t* out = centre.data();
  PutBigEndian32(out, TbxFixRatio(screen.Height(), 2));
  PutBigEndian32(out, TbxFixRatio(screen.Width(), 2));
  TbxPicComment(kCommentTurnCentre, centre);
  std::array<uint8_t, 8> turn{};
  out = turn.data();
  const int16_t angle = RotationCommentAngle(object.angle);
  PutBigEndian16(out, 0);  // not flipped
  PutBigEndian16(out, angle);
  PutBigEndian32(out, IntToFixed(angle));
  TbxPicComment(kCommentTurnBegin, turn);
}

Rect GetObjectDrawRect(ChartArea& area, const DrawObject& object) {
  if (object.angle == 0) return DocToScreenRect(area, object.bounds);
  const ScopedObjectTurn turn(area, object);
  const DocRect& b = object.bounds;
  Rect box;
  bool first = true;
  for (const DocPoint corner : {DocPoint{b.left, b.top}, DocPoint{b.right, b.top},
                                DocPoint{b.right, b.bottom}, DocPoint{b.left, b.bottom}}) {
    const Point at = TransformedDocToScreen(area, corner);
    // The first corner starts the box, because a union with the empty rectangle at (0, 0) would
    // pull the box to the screen's origin.
    box = first ? Rect{at.v, at.h, at.v, at.h}
                : Rect{std::min(box.top, at.v), std::min(box.left, at.h),
                       std::max(box.bottom, at.v), std::max(box.right, at.h)};
    first = false;
  }
  return box;
}

namespace {

// The longest side of an unturned object at the scale of its image, within the 16-bit pixels of
// the screen; the longest side of a turned part of the screen's depth, within a bitmap's 8191 row
// bytes.
constexpr double kLongestUnturnedSide = 30000;
constexpr int kLongestTurnedSide = 2040;

// The object's rectangle at the scale, its top-left at (0, 0), as its turned image is drawn.
Rect UnturnedRectAt(ChartArea& area, const DrawObject& object, Fixed scale) {
  AreaDocumentSettings& settings = area.settings;
  const Fixed zoom = settings.zoom;
  // With the origin at 0 and the area's position at the object's own top-left corner, the
  // conversion gives a rectangle that starts at (0, 0) wherever the object stands.
  const ScopedValue origin(settings.origin, Point{});
  const ScopedValue position(settings.position, DocPoint{object.bounds.left, object.bounds.top});
  SetAreaZoom(area, scale);
  const Rect rect = DocToScreenRect(area, object.bounds);
  SetAreaZoom(area, zoom);
  return rect;
}

// Where the part of a whole turned image made at the scale goes: the whole centred on the object's
// draw rectangle at the area's zoom, the part at its place in it.
Rect TurnedPartOnScreen(ChartArea& area, const DrawObject& object, const Rect& whole,
                        const Rect& part, Fixed scale) {
  const Rect drawn = GetObjectDrawRect(area, object);
  const auto scaled = [&](int pixels) {
    // From image pixels to screen pixels: at a zoom of 200 % an image made at 100 % takes 200
    // pixels for 100. The clamp keeps the result within 16-bit coordinates.
    return std::clamp<int64_t>(int64_t(pixels) * area.settings.zoom / std::max(scale, 1), 0, 32000);
  };
  const int64_t width = scaled(whole.Width()), height = scaled(whole.Height());
  const int64_t h = (drawn.left + drawn.right - width) / 2;
  const int64_t v = (drawn.top + drawn.bottom - height) / 2;
  const auto across = [&](int x) {
    // Each edge is placed from the whole image and not from its neighbour, so a part falls on the
    // same pixels as it would in the whole, whatever part was made.
    return int(h + (x - whole.left) * width / std::max(whole.Width(), 1));
  };
  const auto down = [&](int y) {
    return int(v + (y - whole.top) * height / std::max(whole.Height(), 1));
  };
  return {down(part.top), across(part.left), down(part.bottom), across(part.right)};
}

// What drawing a turned object needs of its image: the scale, the object at that scale, the whole
// turned image, the part of it that falls in the window (a pixel more on every side) and the part
// of the object that the part is turned from.
struct TurnedPart {
  Fixed scale = kFixedOne;
  Rect unturned, whole, part, source;
  int64_t Work() const {
    return std::max(int64_t(part.Width()) * part.Height(),
                    int64_t(source.Width()) * source.Height());
  }
  int LongestSide() const {
    return std::max({part.Width(), part.Height(), source.Width(), source.Height()});
  }
};

TurnedPart TurnedPartAt(ChartArea& area, const DrawObject& object, const Rect& window,
                        Fixed scale) {
  TurnedPart turned{.scale = scale, .unturned = UnturnedRectAt(area, object, scale)};
  const Fixed degrees = IntToFixed(object.angle);
  const int width = turned.unturned.Width(), height = turned.unturned.Height();
  if (width <= 0 || height <= 0) return turned;  // bounds stored the wrong way round
  turned.whole = TurnedBitmapBounds(degrees, width, height);
  const Rect screen = TurnedPartOnScreen(area, object, turned.whole, turned.whole, scale);
  const Rect seen = screen.Intersection(window);
  if (seen.IsEmpty() || screen.Width() <= 0 || screen.Height() <= 0) return turned;
  const Rect& w = turned.whole;
  // Back from the screen to the image: the near edges round down and the far edges up, so no pixel
  // in view is left out. With 100 image pixels shown on 30, screen columns 10 to 20 need 33 to 67,
  // and the extra pixel makes it 32 to 68.
  const auto across = [&](int x, int round) {
    return w.left + int((int64_t(x - screen.left) * w.Width() + round) / screen.Width());
  };
  const auto down = [&](int y, int round) {
    return w.top + int((int64_t(y - screen.top) * w.Height() + round) / screen.Height());
  };
  turned.part = Rect{down(seen.top, 0) - 1, across(seen.left, 0) - 1,
                     down(seen.bottom, screen.Height() - 1) + 1,
                     across(seen.right, screen.Width() - 1) + 1}
                    .Intersection(w);
  turned.source = TurnedPartSource(degrees, width, height, turned.part);
  return turned;
}

// The part at 100 %, or, where it would be too large to turn (a window far larger than its
// pixels at a small zoom, an object longer than the screen's coordinates), at the scale that
// makes it small enough: every object shows what it holds, and the work is bounded by the window.
TurnedPart WantedTurnedPart(ChartArea& area, const DrawObject& object, const Rect& window) {
  const DocSize size = GetObjectSize(object);
  const double longest =
      std::max(std::abs(double(size.width)), std::abs(double(size.height))) / kDocUnitsPerPixel;
  Fixed scale = kFixedOne;
  // An object 60000 pixels long gets a scale of half, which brings it down to the limit of 30000.
  if (longest > kLongestUnturnedSide) scale = Fixed(kFixedOne * kLongestUnturnedSide / longest);
  TurnedPart turned = TurnedPartAt(area, object, window, std::max(scale, 1));
  for (int round = 0; round < 4; ++round) {
    const int64_t work = turned.Work();
    const int side = turned.LongestSide();
    if (work <= kMostTurnedImagePixels && side <= kLongestTurnedSide) break;
    // The pixel count falls with the square of the scale, so its ratio goes under a root, while
    // the side falls in proportion. Work at four times the limit gives 0.5, and 0.97 makes it
    // 0.485 to leave a margin for rounding. The loop measures again because the part is rounded
    // outwards at each scale.
    const double shrink = 0.97 * std::min(std::sqrt(double(kMostTurnedImagePixels) / work),
                                          double(kLongestTurnedSide) / side);
    turned = TurnedPartAt(area, object, window, std::max(Fixed(turned.scale * shrink), 1));
  }
  return turned;
}

// Where a turned image can show: the port's pixels within its clip; all of the clip while a
// picture is recorded.
Rect TurnedImageWindow(const Port& port) {
  const Rect clip = port.clipRgn.Bounds();
  // A recorded picture may be played elsewhere later, so what the screen hides now must not be
  // left out.
  if (port.IsRecordingPicture()) return clip;
  return clip.Intersection(port.portRect).Intersection(port.visRgn.Bounds());
}

// The part of the object that the turned part needs, drawn unturned into `unturned`, the object's
// top-left at the bitmap's origin. False when no bitmap could be had.
bool DrawUnturnedPart(ChartArea& area, const DrawObject& object, const TurnedPart& wanted,
                      OffscreenBitmap& unturned) {
  AreaDocumentSettings& settings = area.settings;
  const Fixed zoom = settings.zoom;
  const AreaTransform transform = GetAreaTransform(area);
  // The image holds the object unturned, so any transform the area has is set aside; otherwise the
  // turn would be applied twice.
  SetIdentityTransform(settings.transform);
  // The bitmap's bounds are given in the coordinates of the whole unturned object. The object is
  // then drawn over its whole rectangle, and the bitmap keeps only the piece it covers.
  const Rect held = wanted.source.Moved(wanted.unturned.TopLeft());
  bool made = false;
  {
    const ScopedValue origin(settings.origin, Point{});
    const ScopedValue position(settings.position, DocPoint{object.bounds.left, object.bounds.top});
    SetAreaZoom(area, wanted.scale);
    // The second try at one bit deep needs far less memory, so the object can still be shown in
    // black and white when a colour bitmap cannot be had.
    for (const int16_t depth : {ModuleDrawsInColour() ? kScreenDepth : int16_t(1), int16_t(1)}) {
      if (held.IsEmpty() || NewOffscreenBitmap(area, false, depth, held, unturned) != kNoErr)
        continue;
      DrawIntoOffscreen(area, unturned, [&](ChartArea& inside) {
        TbxEraseRect(TbxGetPort()->portRect);
        DrawUnturned(inside, object, wanted.unturned);
      });
      made = true;
      break;
    }
    SetAreaZoom(area, zoom);
  }
  SetAreaTransform(area, transform);
  return made;
}

// Keeps the turned pixels in the object's image, with what they were made for.
void KeepTurnedImage(TurnedImage& image, const OffscreenBitmap& turned, const TurnedPart& wanted,
                     const DrawObject& object) {
  const DocSize size = GetObjectSize(object);
  image.pixels.assign(turned.memory.Data(), turned.memory.Data() + turned.size);
  image.depth = turned.depth;
  image.rowBytes = turned.rowBytes;
  image.bounds = turned.bounds;
  image.whole = wanted.whole;
  image.scale = wanted.scale;
  image.angle = object.angle;
  image.width = size.width;
  image.height = size.height;
  // The digest ties the image to what it shows, as an edit can change a text while its angle and
  // size stay the same.
  image.content = TurnedImageContent(object);
}

}  // namespace

bool RenderTurnedObjectBitmap(ChartArea& area, const DrawObject& object, TurnedImage& image) {
  if (object.angle == 0) return false;
  const TurnedPart wanted = WantedTurnedPart(area, object, TurnedImageWindow(*TbxGetPort()));
  if (wanted.part.IsEmpty()) {  // none of it shows
    // An image that still matches is kept for when the object scrolls back into view; a stale one
    // gives up its memory.
    if (!image.Fits(object)) image = TurnedImage{};
    return false;
  }
  // A larger part than the one wanted will do, so scrolling within what was made needs no new
  // turning.
  if (image.Fits(object) && image.scale == wanted.scale && image.whole == wanted.whole &&
      image.bounds.Contains(wanted.part))
    return true;
  // Emptied before the work starts, so each failure below leaves no image instead of an outdated
  // one.
  image = TurnedImage{};
  // In the object's own colours, whatever the area is drawing for.
  const ScopedValue black(area.drawing.plainBlack, false);
  const ScopedValue thick(area.drawing.thickHit, false);
  const ScopedValue comments(area.drawing.recordingComments, false);
  const ScopedValue outline(area.outlineNesting, int16_t(0));
  OffscreenBitmap unturned;
  if (!DrawUnturnedPart(area, object, wanted, unturned)) return false;
  OffscreenBitmap turned;
  const Error error = RotateOffscreenPart(
      area, IntToFixed(object.angle), wanted.unturned.Width(), wanted.unturned.Height(), unturned,
      wanted.source, wanted.part, turned);
  DisposeOffscreenBitmap(area, unturned);
  if (error != kNoErr || !turned.memory) {
    DisposeOffscreenBitmap(area, turned);
    return false;
  }
  KeepTurnedImage(image, turned, wanted, object);
  DisposeOffscreenBitmap(area, turned);
  return true;
}

Rect GetTurnedBitmapRect(ChartArea& area, const TurnedImage& image, const DrawObject& object) {
  // The scale stored with the image goes in, so one made below 100 % is stretched to the size that
  // the object has at the current zoom.
  return TurnedPartOnScreen(area, object, image.whole, image.bounds, image.scale);
}

void DrawObjectFromBitmap(ChartArea& area, const DrawObject& object, const TurnedImage& image) {
  Port* port = TbxGetPort();
  if (!port) return;
  if (area.drawing.plainBlack && object.angle != 0) {
    // A hit test or an ink trim: the turned image counts wherever it stands.
    const ScopedObjectTurn turn(area, object);
    const ScopedValue noHalf(area.halfPenWidth, int16_t(0));
    TbxFillPoly(ScreenPolygon(area, RoundRectPath(object.bounds, 0, 0)), kBlackPattern);
    return;
  }
  // With no image the object is shown as a white box with an outline, so that it does not vanish.
  if (image.pixels.empty()) return DrawObjectWithTransform(area, true, true, object);
  const BitMap bits{.baseAddr = const_cast<uint8_t*>(image.pixels.data()),
                    .rowBytes = image.rowBytes,
                    .bounds = image.bounds,
                    .depth = image.depth == 1 ? Depth::kMono : Depth::kColour};
  const Rect rect = object.angle != 0 ? GetTurnedBitmapRect(area, image, object)
                                      : GetObjectDrawRect(area, object);
  const TransferMode mode =
      port->pen.mode == TransferMode::kPatXor ? TransferMode::kSrcXor : TransferMode::kSrcOr;
  CopyPixMapToPort(area, bits, image.bounds, rect, mode, nullptr);
}

void DrawObjectWithTransform(ChartArea& area, bool erase, bool frame, const DrawObject& object) {
  const ScopedObjectTurn turn(area, object);
  const std::vector<DocPoint> corners = RoundRectPath(object.bounds, 0, 0);
  if (erase) {
    const ScopedValue noHalf(area.halfPenWidth, int16_t(0));
    TbxFillPoly(ScreenPolygon(area, corners), kWhitePattern);
  }
  if (frame) DrawPolylineDoc(area, true, corners);
}

void DrawObjectByType(ChartArea& area, const DrawObject& object) {
  // This holds for a group too: when it is hidden, none of its members is reached from here.
  if (object.Has(kObjectHidden)) return;
  // An object without type data matches no branch and draws nothing. A chart is drawn through the
  // gDrawChartObject hook and is passed over while that is null.
  std::visit(
      [&](const auto& data) {
        using Data = std::decay_t<decltype(data)>;
        if constexpr (std::is_same_v<Data, RectangleData>)
          DrawRectObject(area, object, data);
        else if constexpr (std::is_same_v<Data, PolygonData>)
          DrawPolygonObject(area, object, data);
        else if constexpr (std::is_same_v<Data, ArcData>)
          DrawArcObject(area, object, data);
        else if constexpr (std::is_same_v<Data, LineData>)
          DrawLineShapeObject(area, object, data);
        else if constexpr (std::is_same_v<Data, GroupData>)
          DrawGroupMembers(area, data.members);
        else if constexpr (std::is_same_v<Data, TextData>)
          DrawTextObject(area, object, data);
        else if constexpr (std::is_same_v<Data, PictureData>)
          DrawPictureObject(area, object, data);
        else if constexpr (std::is_same_v<Data, BitmapData>)
          DrawBitmapObject(area, object, data);
        else if constexpr (std::is_same_v<Data, ChartRecord>)
          if (gDrawChartObject) gDrawChartObject(area, object);
      },
      object.data);
}

void DrawGroupMembers(ChartArea& area, const ObjectList& members) {
  if (area.drawing.recordingComments) TbxPicComment(kCommentGroupBegin);
  for (const auto& member : members)
    if (member) DrawObjectByType(area, *member);
  if (area.drawing.recordingComments) TbxPicComment(kCommentGroupEnd);
}

void DrawObjectsInRect(ChartArea& area, const DocRect& rect, const ObjectList& list) {
  for (const auto& object : list) {
    if (!object) continue;
    // A group is opened here instead of being drawn whole, so members outside the rectangle are
    // left out, and this path writes no comments for the group itself.
    if (const auto* group = std::get_if<GroupData>(&object->data))
      DrawObjectsInRect(area, rect, group->members);
    else if (ObjectMeetsRect(*object, rect))
      DrawObjectByType(area, *object);
  }
}

bool ObjectListMeetsRect(const ObjectList& list, const DocRect& rect) {
  for (const auto& object : list) {
    if (!object) continue;
    if (const auto* group = std::get_if<GroupData>(&object->data)) {
      if (ObjectListMeetsRect(group->members, rect)) return true;
    } else if (ObjectMeetsRect(*object, rect)) {
      return true;
    }
  }
  return false;
}

namespace {

Rect UnionOfRects(const Rect& a, const Rect& b) {
  // An empty rectangle stands for nothing yet and must not take part, or the union would reach to
  // (0, 0).
  if (a.IsEmpty()) return b;
  if (b.IsEmpty()) return a;
  return {std::min(a.top, b.top), std::min(a.left, b.left), std::max(a.bottom, b.bottom),
          std::max(a.right, b.right)};
}

// How far the ink passes the drawn rectangle on each side, in document units.
int32_t InkOverhang(const DrawObject& object) {
  switch (object.type) {
    case DrawObjectType::kText: return std::get<TextData>(object.data).frame.width;
    case DrawObjectType::kRectangle: return std::get<RectangleData>(object.data).pen.width / 2;
    case DrawObjectType::kPolygon: return std::get<PolygonData>(object.data).pen.width / 2;
    case DrawObjectType::kArc: return std::get<ArcData>(object.data).pen.width / 2;
    case DrawObjectType::kLine: {
      const LineData& line = std::get<LineData>(object.data);
      // Enough for the arrowheads: with a pen of 256 this gives 8704, while a head reaches about
      // 4115 to each side of the line.
      if (line.endStyle == 1 && line.arrows != kNoArrows) return 2 * line.pen.width + 8192;
      return line.pen.width / 2;
    }
    default: return 0;
  }
}

}  // namespace

Rect GetObjectInkRect(ChartArea& area, const DrawObject& object) {
  if (const auto* group = std::get_if<GroupData>(&object.data))
    return GetListInkRect(area, group->members);
  const int grow = DocToScreenLength(area, InkOverhang(object));
  return GetObjectDrawRect(area, object).Inset(-grow);
}

Rect GetObjectScreenRect(ChartArea& area, const DrawObject& object) {
  return GetObjectInkRect(area, object).Inset(-kHandleMargin);
}

Rect GetListInkRect(ChartArea& area, const ObjectList& list) {
  Rect ink;
  for (const auto& object : list)
    if (object) ink = UnionOfRects(ink, GetObjectInkRect(area, *object));
  return ink;
}

Rect GetListScreenRect(ChartArea& area, const ObjectList& list) {
  const Rect ink = GetListInkRect(area, list);
  // An empty result stays empty; widened, it would become a real rectangle round (0, 0).
  return ink.IsEmpty() ? ink : ink.Inset(-kHandleMargin);
}

}  // namespace zq
