#include "chart/objects/object_drawing.h"

#include <algorithm>
#include <cmath>

#include "chart/objects/chart_messages.h"
#include "chart/text/text_records.h"
#include "chart/view/area_transform.h"
#include "chart/view/coordinates.h"
#include "chart/view/picture_replay.h"
#include "platform/graphics/copy_bits.h"
#include "platform/graphics/picture.h"
#include "platform/graphics/port_guards.h"
#include "platform/graphics/shapes.h"

namespace zq {
namespace {

constexpr int16_t kThickHitWidth = 2048;
constexpr int32_t kArrowBaseLength = 10240;  // document units, beside twice the pen width
constexpr Fract kCos22_5 = 992008093;
constexpr Fract kSin22_5 = 410903206;

bool Outlining(const ChartArea& area) { return area.outlineNesting < 0; }

Pattern ShadePattern(int16_t shade) { return shade ? kBlackPattern : kWhitePattern; }

Polygon ScreenPolygon(const ChartArea& area, const std::vector<DocPoint>& points) {
  Polygon polygon;
  polygon.points.reserve(points.size());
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
    rect.bottom += 2 * area.halfPenWidth;
    rect.right += 2 * area.halfPenWidth;
    oval ? TbxFrameRoundRect(rect, oval, oval) : TbxFrameRect(rect);
    if (area.recordingComments) NewPenSizeComment({1, 1});
    RestoreDrawState(area, saved);
    TbxForeColor(ClassicColour::kBlack);
  }
}

// A turned shape: its outline path filled as a polygon, then stroked.
void DrawTurnedPath(ChartArea& area, const PenAttributes& pen, const FillAttributes* fill,
                    const std::vector<DocPoint>& path, bool closed) {
  if (fill && !Outlining(area) && fill->kind != 0) {
    const Pattern pattern = ApplyObjectFill(area, *fill);
    const ScopedValue noHalf(area.halfPenWidth, int16_t(0));
    TbxFillPoly(ScreenPolygon(area, path), pattern);
    TbxForeColor(ClassicColour::kBlack);
  }
  if (Outlining(area) || pen.kind != 0) {
    const DrawStateRecord saved = SaveDrawState(area);
    ApplyObjectPen(area, pen);
    DrawPolylineDoc(area, closed, path);
    if (area.recordingComments) NewPenSizeComment({1, 1});
    RestoreDrawState(area, saved);
    TbxForeColor(ClassicColour::kBlack);
  }
}

void DrawRectObject(ChartArea& area, const DrawObject& object, const RectangleData& rect) {
  const DocRect& b = object.bounds;
  if (object.angle == 0) {
    const int oval =
        rect.corner <= 0
            ? 0
            : DocToScreenLength(area,
                                int32_t(std::min<int64_t>(rect.corner * int64_t(2), INT32_MAX)));
    Rect screen = DocToScreenRect(area, b);
    ++screen.bottom;
    ++screen.right;
    FillAndFrameScreenRect(area, rect.pen, rect.fill, oval, screen);
    return;
  }
  const ScopedObjectTurn turn(area, object);
  std::vector<DocPoint> path;
  const DocSize size = GetObjectSize(object);
  const int32_t radius = std::max(0, rect.corner);
  const int32_t rh = std::min(radius, size.width / 2), rv = std::min(radius, size.height / 2);
  if (rh == 0 && rv == 0) {
    path = {{b.left, b.top}, {b.right, b.top}, {b.right, b.bottom}, {b.left, b.bottom}};
  } else {
    // The four edges joined by quarter arcs at the corners, counterclockwise from the right.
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
      path.insert(path.end(), arc.rbegin(), arc.rend());
    }
  }
  DrawTurnedPath(area, rect.pen, &rect.fill, path, true);
}

void DrawPolygonObject(ChartArea& area, const DrawObject& object, const PolygonData& polygon) {
  const ScopedObjectTurn turn(area, object);
  const bool closed = object.Has(kObjectClosed);
  if (area.recordingComments) {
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
  if (area.recordingComments) TbxPicComment(kCommentPolygonEnd);
}

// The whole ellipse's rectangle, and the layer's angles: clockwise from 12 o'clock.
void DrawArcObject(ChartArea& area, const DrawObject& object, const ArcData& arc) {
  if (object.angle != 0) {
    const ScopedObjectTurn turn(area, object);
    std::vector<DocPoint> path;
    AppendArcPoints(arc, false, path);
    std::reverse(path.begin(), path.end());
    DrawTurnedPath(area, arc.pen, &arc.fill, path, IsOvalArc(object));
    return;
  }
  const DocRect ellipse{arc.centre.v + arc.radiusV, arc.centre.h - arc.radiusH,
                        arc.centre.v - arc.radiusV, arc.centre.h + arc.radiusH};
  const Rect screen = DocToScreenRect(area, ellipse);
  const int start = 450 - arc.start, extent = -arc.extent;
  if (!Outlining(area) && arc.fill.kind != 0) {
    TbxFillArc(screen, start, extent, ApplyObjectFill(area, arc.fill));
    TbxForeColor(ClassicColour::kBlack);
  }
  if (Outlining(area) || arc.pen.kind != 0) {
    const DrawStateRecord saved = SaveDrawState(area);
    ApplyObjectPen(area, arc.pen);
    TbxFrameArc(screen.Inset(-area.halfPenWidth), start, extent);
    RestoreDrawState(area, saved);
    TbxForeColor(ClassicColour::kBlack);
  }
}

// The tip, and the two corners of its base, which lies towards the far end.
struct Arrowhead {
  DocPoint tip, base, left, right;
};
Arrowhead ComputeArrowhead(int16_t penWidth, DocPoint far, DocPoint tip) {
  const double dh = double(far.h) - tip.h, dv = double(far.v) - tip.v;
  const double length = std::hypot(dh, dv);
  Arrowhead head{tip, tip, tip, tip};
  if (length == 0) return head;
  const double l = 2.0 * penWidth + kArrowBaseLength;
  const double along = l * kCos22_5 / double(kFractOne), across = l * kSin22_5 / double(kFractOne);
  const double uh = dh / length, uv = dv / length;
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
  if (area.recordingComments && arrows && (atStart || atEnd)) {
    TbxPicComment(atStart && atEnd ? kCommentArrowsAtBoth
                  : atStart        ? kCommentArrowAtStart
                                   : kCommentArrowAtEnd);
    TbxPenSize(0, 0);
    MoveToDoc(area, line.start);
    LineToDoc(area, line.end);
    TbxPenSize(1, 1);
    TbxPicComment(kCommentArrowEnd);
  }
  ApplyObjectPen(area, line.pen);
  const Pattern pattern = TbxGetPenState().pattern;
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
  if (area.recordingComments) NewPenSizeComment({1, 1});
  RestoreDrawState(area, saved);
  TbxForeColor(ClassicColour::kBlack);
}

bool ObjectMeetsRect(const DrawObject& object, const DocRect& rect) {
  return TestRectsOverlap(GetTurnedObjectBounds(object), rect);
}

// The text record laid out over the object's screen rectangle, then its frame unless the text is
// being edited.
void DrawTextObject(ChartArea& area, const DrawObject& object, const TextData& text) {
  TextEdit* record = text.text.get();
  if (!record) return;
  const Rect rect = DocToScreenRect(area, object.bounds);
  if (area.recordingComments) TbxPicComment(kCommentTextBegin);
  if (record->destRect != rect) {
    record->destRect = record->viewRect = rect;
    RecalcTextRecord(record);
  }
  if (!Outlining(area)) UpdateTextRecord(rect, record);
  if (!object.Has(kObjectTextEditing) && (text.frame.kind != 0 || Outlining(area)))
    FillAndFrameScreenRect(area, text.frame, FillAttributes{.kind = 0}, 0, rect);
  if (area.recordingComments) TbxPicComment(kCommentTextEnd);
}

void DrawPictureObject(ChartArea& area, const DrawObject& object, const PictureData& picture) {
  const Rect rect = DocToScreenRect(area, object.bounds);
  if (Outlining(area) || !picture.picture) {
    if (Outlining(area)) TbxFrameRect(rect);
    return;
  }
  // While the area shows names, a picture of a published item shows the item's name.
  if (area.settings.fieldsShowNames && object.link) {
    DrawNamedPlaceholder(area, rect, object);
    return;
  }
  // A turned picture recorded for a printer goes element by element, for the printer to turn.
  const bool replay = area.recordingComments && object.angle != 0;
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
    default: break;  // a mode that no picture is drawn in
  }
}

// The shown part of the bits, tinted with the object's colour unless they are copied plain.
void DrawBitmapObject(ChartArea& area, const DrawObject& object, const BitmapData& bitmap) {
  const Rect rect = DocToScreenRect(area, object.bounds);
  const ObjectBitmapBlock& block = bitmap.bitmap;
  Port* port = TbxGetPort();
  if (Outlining(area)) TbxFrameRect(rect);
  if (Outlining(area) || !port || !block.bits || block.bits->empty()) return;
  const BitMap bits{.baseAddr = const_cast<uint8_t*>(block.bits->data()),
                    .rowBytes = block.rowBytes,
                    .bounds = block.bounds};
  Rect source = bitmap.source.Intersection(block.bounds);
  if (source.IsEmpty()) source = block.bounds;
  if (source.IsEmpty()) return;
  const RGBColor saved = port->colours.fore;
  if (bitmap.copyPlain == 0) TbxRGBForeColor(PackedRgbToRgbColor(bitmap.colour));
  TbxCopyBits(bits, port->portBits, source, rect, TransferMode::kSrcOr);
  TbxRGBForeColor(saved);
}

}  // namespace

void ApplyObjectPen(ChartArea& area, const PenAttributes& pen) {
  int16_t width = pen.width;
  if (area.recordingComments) NewPenSizeComment(GetScaledPenSize(width));
  if (area.thickHit && width < kThickHitWidth) width = kThickHitWidth;
  SetAreaPenWidth(area, width);
  if (Outlining(area) || area.plainBlack) {
    TbxPenPat(kBlackPattern);
    TbxForeColor(ClassicColour::kBlack);
    return;
  }
  Pattern pattern = pen.pattern;
  if (pen.kind == 1) pattern = ShadePattern(pen.Shade());
  if (pen.kind == 1 || pen.kind == 2) TbxRGBForeColor(PackedRgbToRgbColor(pen.colour));
  TbxPenPat(pattern);
}

Pattern ApplyObjectFill(const ChartArea& area, const FillAttributes& fill) {
  if (area.plainBlack) return kBlackPattern;
  if (fill.kind == 1) {
    TbxRGBForeColor(PackedRgbToRgbColor(fill.colour));
    return ShadePattern(fill.Shade());
  }
  if (fill.kind == 2) TbxRGBForeColor(PackedRgbToRgbColor(fill.colour));
  return fill.pattern;
}

ScopedObjectTurn::ScopedObjectTurn(ChartArea& area, const DrawObject& object)
    : area_(area), saved_(area.settings.transform) {
  if (object.angle == 0) return;
  const DocPoint centre = TransformDocPoint(saved_, GetObjectCenter(object));
  TranslateAreaTransform(area, -centre.h, -centre.v);
  RotateAreaTransform(area, IntToFixed(object.angle));
  TranslateAreaTransform(area, centre.h, centre.v);
}

void DrawObjectByType(ChartArea& area, const DrawObject& object) {
  if (object.Has(kObjectHidden)) return;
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
  if (area.recordingComments) TbxPicComment(kCommentGroupBegin);
  for (const auto& member : members)
    if (member) DrawObjectByType(area, *member);
  if (area.recordingComments) TbxPicComment(kCommentGroupEnd);
}

void DrawObjectsInRect(ChartArea& area, const DocRect& rect, const ObjectList& list) {
  for (const auto& object : list) {
    if (!object) continue;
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

}  // namespace zq
