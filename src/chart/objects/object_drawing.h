#pragma once

#include "chart/chart_area.h"
#include "platform/graphics/colour.h"
#include "platform/graphics/pattern.h"

// Drawing of objects by type, in the area's current port. A turned object is drawn with its
// turn composed into the area's transform, which is put back afterwards.

namespace zq {


// The pen and the fill of an object's attributes; the fill answers the pattern to fill with.
void ApplyObjectPen(ChartArea& area, const PenAttributes& pen);
Pattern ApplyObjectFill(const ChartArea& area, const FillAttributes& fill);

// Composes the object's turn about its centre into the area's transform for a scope.
class [[nodiscard]] ScopedObjectTurn {
 public:
  ScopedObjectTurn(ChartArea& area, const DrawObject& object);
  ~ScopedObjectTurn() { area_.settings.transform = saved_; }
  ScopedObjectTurn(const ScopedObjectTurn&) = delete;
  ScopedObjectTurn& operator=(const ScopedObjectTurn&) = delete;

 private:
  ChartArea& area_;
  AreaTransform saved_;
};

// Picture comments of the objects.
enum ChartPictureComment : int16_t {
  kCommentGroupBegin = 140,
  kCommentGroupEnd = 141,
  kCommentTextBegin = 150,
  kCommentTextEnd = 151,
  kCommentPolygonBegin = 160,
  kCommentPolygonEnd = 161,
  kCommentPolygonClose = 165,
  kCommentArrowAtEnd = 170,
  kCommentArrowAtStart = 171,
  kCommentArrowsAtBoth = 172,
  kCommentArrowEnd = 173,
};

// Nothing for a hidden object. Charts draw through their kind, which the chart engine gives.
void DrawObjectByType(ChartArea& area, const DrawObject& object);
// How a chart object draws: installed by the chart engine; without it a chart draws nothing.
inline void (*gDrawChartObject)(ChartArea& area, const DrawObject& object) = nullptr;
void DrawGroupMembers(ChartArea& area, const ObjectList& members);
// Every object that meets the rectangle, entering groups without testing them.
void DrawObjectsInRect(ChartArea& area, const DocRect& rect, const ObjectList& list);
// Whether some object of the list, or a member of one of its groups, meets the rectangle.
bool ObjectListMeetsRect(const ObjectList& list, const DocRect& rect);

}  // namespace zq
