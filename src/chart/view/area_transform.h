#pragma once

#include <cstdint>
#include <vector>

#include "chart/chart_area.h"
#include "platform/graphics/port.h"

// What every drawing in document units goes through: the area's transform (which turns and moves
// objects about their centre), the pen width kept in document units and applied at the zoom, and
// lines, rectangles, polylines and arcs in document coordinates.

namespace zq {

// Degrees to 16.16 radians, dividing by 180/pi.
Fixed DegreesToRadians(Fixed degrees);

// Callers that turn an object keep a copy of the area's transform and put it back after.
AreaTransform GetAreaTransform(const ChartArea& area);
void SetAreaTransform(ChartArea& area, const AreaTransform& transform);
void SetIdentityTransform(AreaTransform& transform);
bool IsIdentityTransform(const AreaTransform& transform);
// Appends a rotation about the document origin; sines and cosines are rounded to 1/1024, so
// that 90 degrees turns exactly.
void RotateAreaTransform(ChartArea& area, Fixed degrees);
void TranslateAreaTransform(ChartArea& area, int32_t dh, int32_t dv);
DocPoint TransformDocPoint(const AreaTransform& transform, DocPoint point);
// As far as its non-zero columns allow, for a singular one.
AreaTransform InvertTransform(const AreaTransform& transform);
Point TransformedDocToScreen(const ChartArea& area, DocPoint point);

// The pen.
void SetAreaPenWidth(ChartArea& area, int16_t width);
void BeginThinPen(ChartArea& area);
void EndThinPen(ChartArea& area);
struct DrawStateRecord {
  int16_t penWidth = 0;
  RGBColor foreground;
  PenState pen;
};
DrawStateRecord SaveDrawState(const ChartArea& area);
void RestoreDrawState(ChartArea& area, const DrawStateRecord& saved);
// A width as a pixel count times a fraction, for the pen-size comment of printed pictures.
struct PenFraction {
  int16_t numerator = 1;
  int16_t denominator = 1;
  constexpr bool operator==(const PenFraction&) const = default;
};
PenFraction GetScaledPenSize(int16_t width);
inline constexpr int16_t kPenSizeComment = 182;
void NewPenSizeComment(PenFraction fraction);

// Lines in document units, the pen centred on them.
void MoveToDoc(const ChartArea& area, DocPoint point);
void LineToDoc(const ChartArea& area, DocPoint point);
void FrameDocRectTransformed(const ChartArea& area, const DocRect& rect);
// Every corner drawn three times, so that it stays visible in pattern-XOR mode.
// Nothing here calls this: the trackers frame document rectangles with `FrameDocRect`.
void FrameDocRectForXor(const ChartArea& area, const DocRect& rect);
// The closing segment is drawn only when `closed`; otherwise it is traced with the pen hidden,
// so that a polygon or region being recorded is closed while nothing shows.
void DrawPolylineDoc(const ChartArea& area, bool closed, const std::vector<DocPoint>& points);
struct DocArc {
  DocPoint centre;
  int32_t radiusV = 0, radiusH = 0;
  int16_t start = 0, extent = 0;  // degrees
  int16_t segments = 1;
};
void DrawArcDoc(const ChartArea& area, const DocArc& arc, bool continueLine);

// Polygon vertices.
void OffsetPointArray(std::vector<DocPoint>& points, int32_t dh, int32_t dv);
void ScalePointArray(std::vector<DocPoint>& points, DocPoint centre, Fixed factorH, Fixed factorV);
// Untouched for an empty array.
void GetPointArrayBounds(const std::vector<DocPoint>& points, DocRect& bounds);
// Nothing here calls this: no step here looks a polygon's point up by its value.
size_t FindPointIndex(const std::vector<DocPoint>& points, DocPoint point);  // from 1; 0: none
DocPoint RotatePoint(DocPoint point, DocPoint centre, int16_t degrees);

}  // namespace zq
