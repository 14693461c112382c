/*
 * Finds the object under a click, and tests whether objects overlap the page. A pick makes one
 * small monochrome world at the clicked point and walks the list from front to back; a cheap
 * bounding-box test comes first, then either the rectangle decides or the object is drawn into the
 * world and one pixel is read. Groups are searched by recursion. The page tests share one routine,
 * which takes a shift so that a move can be tried before it is made.
 */
#include "chart/objects/hit_testing.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <utility>

#include "chart/objects/object_drawing.h"
#include "chart/view/area_transform.h"
#include "chart/view/coordinates.h"
#include "platform/graphics/gworld.h"
#include "platform/graphics/port_guards.h"
#include "platform/graphics/shapes.h"

namespace zq {
namespace {

constexpr int32_t kHitSlack = 8 * kDocUnitsPerPixel;  // what the bounding box may miss by
constexpr int kProbeWidth = 16;

// Texts, pictures, charts and bitmaps are hit anywhere in their rectangle, blank parts too;
// turned ones, and every shape, where they draw.
bool HitByBounds(const DrawObject& object) {
  switch (object.type) {
    case DrawObjectType::kText:
    case DrawObjectType::kPicture:
    case DrawObjectType::kChart:
    case DrawObjectType::kBitmap: return object.angle == 0;
    default: return false;
  }
}

class HitProbe {
 public:
  HitProbe(ChartArea& area, Point point)
      : area_(area), point_(point), world_(TbxNewGWorld(Rect::FromSize(point, kProbeWidth, 1), Depth::kMono)) {}

  explicit operator bool() const { return world_ != nullptr; }

  DrawObject* HitTestObjectListAt(ObjectList& list, DocPoint at) {
    // The last object is drawn on top, so the walk runs backwards and the first hit is the
    // topmost.
    for (auto each = list.rbegin(); each != list.rend(); ++each) {
      DrawObject* object = each->get();
      if (!object || object->Has(kObjectHidden)) continue;
      if (!PointInLongRect(at, InsetDocRect(GetObjectBounds(*object), -kHitSlack, -kHitSlack))) continue;
      if (ObjectList* members = object->Members()) {
        // A group is hit only where one of its members is; a click in the gaps between them goes
        // on to the objects behind.
        if (HitTestObjectListAt(*members, at)) return object;
      } else if (HitByBounds(*object) ? PointInLongRect(at, object->bounds) : Inked(*object)) {
        return object;
      }
    }
    return nullptr;
  }

 private:
  bool Inked(const DrawObject& object) {
    const ScopedPort port(world_.get());
    const ScopedDrawingState state;
    // The world is shared by all candidates, so the ink of the one before must be wiped first.
    TbxEraseRect(world_->portRect);
    const ScopedValue black(area_.drawing.plainBlack, true);
    const ScopedValue thick(area_.drawing.thickHit, true);
    DrawObjectByType(area_, object);
    return world_->portBits.GetPixel(point_) == kBlackPixel;
  }

  ChartArea& area_;
  Point point_;
  std::unique_ptr<GWorld> world_;
};

}  // namespace

bool PointInLongRect(DocPoint point, const DocRect& rect) {
  // Document coordinates grow upwards, so bottom is the smaller vertical value.
  return rect.left <= point.h && point.h <= rect.right && rect.bottom <= point.v && point.v <= rect.top;
}

DrawObject* PickObjectAtPoint(ChartArea& area, Point point, ObjectList& list) {
  HitProbe probe(area, point);
  if (!probe) return nullptr;
  return probe.HitTestObjectListAt(list, ScreenToDocPoint(area, point));
}

int HitTestArcEnds(const ChartArea& area, int tolerance, Point point, const DrawObject& object,
                   Point* at) {
  const auto* arc = std::get_if<ArcData>(&object.data);
  if (!arc || IsOvalArc(object)) return 0;
  const ArcEnds ends = GetArcEndPoints(*arc);
  const DocPoint centre = GetObjectCenter(object);
  const std::array<std::pair<int, DocPoint>, 2> tried{{{2, ends.end}, {1, ends.start}}};
  for (const auto& [index, end] : tried) {
    // The end points come unturned, so each is turned about the object's centre before it is
    // compared with the click on the screen.
    const Point shown = DocToScreenPoint(area, RotatePoint(end, centre, object.angle));
    if (std::abs(point.h - shown.h) > tolerance || std::abs(point.v - shown.v) > tolerance) continue;
    if (at) *at = shown;
    return index;
  }
  return 0;
}

const DocRect& GetAreaPageRect(const ChartArea& area) { return area.settings.documentRect; }

bool ListOverlapsRectWhenMoved(int32_t dh, int32_t dv, std::span<DrawObject* const> list,
                               const DocRect& rect) {
  return std::ranges::all_of(list, [&](const DrawObject* object) {
    // A null entry rules nothing out, and an empty list or group passes.
    if (!object) return true;
    if (const auto* group = std::get_if<GroupData>(&object->data)) {
      std::vector<DrawObject*> members;
      for (const auto& member : group->members) members.push_back(member.get());
      return ListOverlapsRectWhenMoved(dh, dv, members, rect);
    }
    const DocRect b = GetObjectBounds(*object);
    // Added in 64 bits and then clamped, so an object near the end of the 32-bit range does not
    // wrap round to the other side.
    const DocRect moved{Saturated(int64_t(b.top) + dv), Saturated(int64_t(b.left) + dh),
                        Saturated(int64_t(b.bottom) + dv), Saturated(int64_t(b.right) + dh)};
    return TestRectsOverlap(moved, rect);
  });
}

bool ObjectOverlapsPage(const ChartArea& area, const DrawObject& object) {
  DrawObject* const one[] = {const_cast<DrawObject*>(&object)};
  return ListOverlapsRectWhenMoved(0, 0, one, GetAreaPageRect(area));
}

bool ListOverlapsPage(const ChartArea& area, std::span<DrawObject* const> list) {
  return ListOverlapsRectWhenMoved(0, 0, list, GetAreaPageRect(area));
}

}  // namespace zq
