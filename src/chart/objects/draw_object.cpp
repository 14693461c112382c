/*
 * Builds drawing objects, keeps lists of them, and measures, moves, scales and searches them. An
 * object holds its geometry in a variant and beside it an upright bounding rectangle, in
 * coordinates where v grows upward, so top is the larger value. For lines, arcs, polygons and
 * groups that rectangle is derived: code that alters the geometry must move it too or call
 * RecomputeObjectBounds, members before their group. For other types the rectangle is itself the
 * geometry. The angle stays apart from both and is applied only when GetObjectBounds works out the
 * turned extent.
 */
#include "chart/objects/draw_object.h"

#include <algorithm>
#include <cstdlib>
#include <limits>
#include <span>
#include <type_traits>

#include "chart/view/area_transform.h"
#include "chart/view/coordinates.h"

namespace zq {
namespace {

// Arcs, pies and 3D turn degrees into radians by this 16.16 constant, a little less than 180/pi.
constexpr Fixed kArcDegreesPerRadian = 3753576;
// An arc is drawn as this many equal steps, which makes one more point than steps: 49.
constexpr int kArcPathSteps = 48;

// 90 degrees becomes 90 / 57.275, about 1.5714 in 16.16 radians.
Fixed ArcRadians(int32_t degrees) { return TbxFixDiv(IntToFixed(degrees), kArcDegreesPerRadian); }

// The cosine and sine are 2.30 fractions, so multiplying by a radius gives document units
// directly. Angles run counter-clockwise from the right, since v grows upward. The sum is made in
// 64 bits and clamped, so an arc near the edge of the coordinate range does not wrap round.
DocPoint OnArc(const ArcData& arc, Fixed radians) {
  return {Saturated(int64_t(arc.centre.h) + TbxFracMul(arc.radiusH, TbxFracCos(radians))),
          Saturated(int64_t(arc.centre.v) + TbxFracMul(arc.radiusV, TbxFracSin(radians)))};
}

PenAttributes NoPen() {
  PenAttributes pen;
  pen.kind = 0;
  return pen;
}
FillAttributes NoFill() {
  FillAttributes fill;
  fill.kind = 0;
  return fill;
}

// Sets only the type and the tag. The id keeps its default, and the caller must still fill in data
// that matches the type, because some functions here switch on the type and others ask the
// variant.
std::unique_ptr<DrawObject> NewObject(DrawObjectType type, int32_t tag) {
  auto object = std::make_unique<DrawObject>();
  object->type = type;
  object->tag = tag;
  return object;
}

DocRect SpanOf(const std::vector<DocPoint>& points) {
  DocRect bounds;
  GetPointArrayBounds(points, bounds);
  return bounds;
}

// The points that make an object's outline, before it is turned.
std::vector<DocPoint> OutlinePoints(const DrawObject& object) {
  if (const auto* polygon = std::get_if<PolygonData>(&object.data)) return polygon->points;
  if (const auto* line = std::get_if<LineData>(&object.data)) return {line->start, line->end};
  // Asked for closed, so a partial arc brings its centre along and its bounds cover the whole
  // wedge, not just the curve.
  if (const auto* arc = std::get_if<ArcData>(&object.data)) {
    std::vector<DocPoint> points;
    AppendArcPoints(*arc, true, points);
    return points;
  }
  // Every other type is outlined by its four corners, going round from the top left.
  const DocRect& r = object.bounds;
  return {{r.left, r.top}, {r.right, r.top}, {r.right, r.bottom}, {r.left, r.bottom}};
}

// Visits an object before its members and skips empty slots, so callers' lambdas can take a
// reference without checking.
template <class Each>
void ForEachDeep(ObjectList& list, const Each& each) {
  for (auto& object : list) {
    if (!object) continue;
    each(*object);
    if (ObjectList* members = object->Members()) ForEachDeep(*members, each);
  }
}

// The object itself is set first because ForEachDeep starts at the members, not at the list's
// owner.
void SetDeep(DrawObject& object, uint16_t flag, bool on) {
  object.Set(flag, on);
  if (ObjectList* members = object.Members())
    ForEachDeep(*members, [&](DrawObject& each) { each.Set(flag, on); });
}

// Looks at the top level only: a group counts as one object, whatever flags its members carry.
int CountWith(const ObjectList& list, uint16_t flag) {
  return int(
      std::ranges::count_if(list, [&](const auto& object) { return object && object->Has(flag); }));
}

// The remainder in C++ takes the sign of the dividend, hence the second round: -90 gives -90, then
// 270.
int16_t Modulo360(int value) { return int16_t(((value % 360) + 360) % 360); }

}  // namespace

std::unique_ptr<DrawObject> NewShapeObjectRecord(const DocRect& rect, int32_t corner, int32_t tag) {
  auto object = NewObject(DrawObjectType::kRectangle, tag);
  object->bounds = rect;
  object->data = RectangleData{NoPen(), NoFill(), corner};
  return object;
}

// Being closed is a flag on the object; the first point is not repeated at the end. With no points
// the bounds stay as NewObject left them.
std::unique_ptr<DrawObject> NewPolygonObject(std::vector<DocPoint> points, bool closed,
                                             int32_t tag) {
  auto object = NewObject(DrawObjectType::kPolygon, tag);
  object->Set(kObjectClosed, closed);
  object->data = PolygonData{NoPen(), NoFill(), std::move(points)};
  RecomputeObjectBounds(*object);
  return object;
}

// The rectangle frames the full ellipse, not the visible part. A quarter arc from 0 to 90 degrees
// in a square therefore ends up with bounds covering only the upper right quarter.
std::unique_ptr<DrawObject> NewArcObject(const DocRect& rect, int16_t start, int16_t extent,
                                         int32_t tag) {
  auto object = NewObject(DrawObjectType::kArc, tag);
  ArcData arc{NoPen(), NoFill()};
  // The shift rounds down, so with left 0 and right 5 the centre is 2. Measuring the radius to the
  // right edge gives 3, which keeps right and top exact and lets the opposite side pass the
  // rectangle by one unit.
  arc.centre = {int32_t((int64_t(rect.left) + rect.right) >> 1),
                int32_t((int64_t(rect.bottom) + rect.top) >> 1)};
  arc.radiusV = Saturated(std::abs(int64_t(rect.top) - arc.centre.v));
  arc.radiusH = Saturated(std::abs(int64_t(rect.right) - arc.centre.h));
  arc.start = start;
  arc.extent = extent;
  object->data = arc;
  RecomputeObjectBounds(*object);
  return object;
}

std::unique_ptr<DrawObject> NewLineObject(DocPoint start, DocPoint end, int32_t tag) {
  auto object = NewObject(DrawObjectType::kLine, tag);
  object->data = LineData{NoPen(), 1, kNoArrows, start, end};
  RecomputeObjectBounds(*object);
  return object;
}

// Takes ownership of the members, whose own bounds must already be right, since the group's are
// united from them.
std::unique_ptr<DrawObject> NewGroupObject(ObjectList members, int32_t tag) {
  auto object = NewObject(DrawObjectType::kGroup, tag);
  object->data = GroupData{std::move(members)};
  RecomputeObjectBounds(*object);
  return object;
}

std::unique_ptr<DrawObject> NewTextObjectRecord(OwnedTextRecord text, const DocRect& rect,
                                                int32_t tag) {
  auto object = NewObject(DrawObjectType::kText, tag);
  object->bounds = rect;
  object->data = TextData{std::move(text)};
  return object;
}

std::unique_ptr<DrawObject> NewPictureObject(Bytes picture, const DocRect& rect, int32_t tag) {
  auto object = NewObject(DrawObjectType::kPicture, tag);
  object->bounds = rect;
  object->data = PictureData{.picture = std::move(picture)};
  return object;
}

// The list takes the object over. When the list is full the object is destroyed on return, because
// it was passed by value.
Error AppendObjectToList(std::unique_ptr<DrawObject> object, ObjectList& list) {
  if (list.size() >= kMaxListObjects) return kErrTooManyObjects;
  list.push_back(std::move(object));
  return kNoErr;
}

// All or nothing: on an error both lists are unchanged and the source still owns its objects. The
// min keeps the unsigned subtraction from wrapping when the destination already holds more than
// the limit.
Error AppendObjectList(ObjectList&& source, ObjectList& destination) {
  if (source.size() > kMaxListObjects - std::min(destination.size(), kMaxListObjects))
    return kErrTooManyObjects;
  for (auto& object : source) destination.push_back(std::move(object));
  source.clear();
  return kNoErr;
}

// The id is not copied, so a copy does not pass for its original in FindObjectById. The flags are,
// including selected and doomed, so a caller that wants them off must clear them.
std::unique_ptr<DrawObject> DuplicateObject(const DrawObject& object) {
  auto copy = std::make_unique<DrawObject>();
  copy->type = object.type;
  copy->flags = object.flags;
  copy->tag = object.tag;
  copy->bounds = object.bounds;
  copy->angle = object.angle;
  copy->link = object.link;
  // A group owns its members through unique pointers and cannot be copied by assignment, so its
  // members are duplicated one by one. The constexpr test below keeps that assignment from being
  // compiled for groups.
  if (const auto* group = std::get_if<GroupData>(&object.data)) {
    copy->data = GroupData{DuplicateObjectList(group->members)};
  } else {
    std::visit(
        [&](const auto& data) {
          if constexpr (!std::is_same_v<std::decay_t<decltype(data)>, GroupData>) copy->data = data;
        },
        object.data);
  }
  return copy;
}

// Empty slots are left out, so positions in the copy need not match those in the source.
ObjectList DuplicateObjectList(const ObjectList& list) {
  ObjectList copies;
  copies.reserve(list.size());
  for (const auto& object : list)
    if (object) copies.push_back(DuplicateObject(*object));
  return copies;
}

// Splits the list by the doomed flag, keeping the order within both halves and dropping empty
// slots. Only top-level objects are tested: a doomed member of an unmarked group stays. With
// dispose the removed objects are destroyed and the result is empty; otherwise the caller owns
// them, for instance to undo the removal.
ObjectList RemoveMarkedObjects(bool dispose, ObjectList& list) {
  ObjectList removed, kept;
  for (auto& object : list) {
    if (!object) continue;
    (object->Has(kObjectDoomed) ? removed : kept).push_back(std::move(object));
  }
  list = std::move(kept);
  if (dispose) removed.clear();
  return removed;
}

// An empty name means no link, so it removes the extension. A longer name is cut to
// kLinkNameLength.
void SetObjectLinkExtension(DrawObject& object, const ObjectLinkExtension& extension) {
  if (extension.name.empty()) return ClearObjectLinkExtension(object);
  object.link = extension;
  object.link->name = PString<255>(extension.name.View().substr(0, kLinkNameLength));
}

void ClearObjectLinkExtension(DrawObject& object) { object.link.reset(); }

// The content digest comes last because it reads all the object's data; the cheap comparisons
// usually settle the matter first. Position is not compared, so an object that has merely moved
// keeps its image.
bool TurnedImage::Fits(const DrawObject& object) const {
  const DocSize size = GetObjectSize(object);
  return !pixels.empty() && angle == object.angle && width == size.width &&
         height == size.height && content == TurnedImageContent(object);
}

namespace {

// FNV-1a, 64 bits.
class Digest {
 public:
  void Add(std::span<const uint8_t> bytes) {
    for (const uint8_t byte : bytes) value_ = (value_ ^ byte) * 0x100000001B3ull;
  }
  template <class T>
  requires std::is_trivially_copyable_v<T>
  void AddValue(const T& value) {
    // Hashes the raw bytes of the value, so a type with padding must be added field by field:
    // padding may differ between equal values and would change the digest.
    Add({reinterpret_cast<const uint8_t*>(&value), sizeof value});
  }
  uint64_t Value() const { return value_; }

 private:
  uint64_t value_ = 0xCBF29CE484222325ull;
};

}  // namespace

// Covers text, pictures and bitmaps. Any other type gives the digest's starting value, so for
// those only the angle and size decide in TurnedImage::Fits.
uint64_t TurnedImageContent(const DrawObject& object) {
  Digest digest;
  if (const auto* text = std::get_if<TextData>(&object.data)) {
    if (const TextEdit* record = text->text.get()) {
      digest.Add({reinterpret_cast<const uint8_t*>(record->text.data()), record->text.size()});
      digest.AddValue(record->justification);
      const auto addFont = [&](const FontSpec& font) {  // field by field: it has padding
        digest.AddValue(font.font);
        digest.AddValue(font.size);
        digest.AddValue(font.face);
      };
      addFont(record->font);
      for (const StyleRun& run : record->runs) {
        digest.AddValue(run.start);
        addFont(run.style.font);
        digest.AddValue(run.style.colour);
      }
    }
  } else if (const auto* picture = std::get_if<PictureData>(&object.data)) {
    if (picture->picture) digest.Add(*picture->picture);
    digest.AddValue(picture->drawingMode);
  } else if (const auto* bitmap = std::get_if<BitmapData>(&object.data)) {
    if (bitmap->bitmap.bits) digest.Add(*bitmap->bitmap.bits);
    digest.AddValue(bitmap->bitmap.rowBytes);
    digest.AddValue(bitmap->bitmap.bounds);
    digest.AddValue(bitmap->source);
    digest.AddValue(bitmap->colour);
    digest.AddValue(bitmap->copyPlain);
  }
  return digest.Value();
}

// The size before turning. Height is top minus bottom, and the 64-bit difference is clamped to the
// coordinate range.
DocSize GetObjectSize(const DrawObject& object) {
  return {Saturated(int64_t(object.bounds.right) - object.bounds.left),
          Saturated(int64_t(object.bounds.top) - object.bounds.bottom)};
}

// The sum is made in 64 bits so that two large coordinates cannot overflow, and the shift rounds
// down for negative sums too: -3 gives -2.
DocPoint GetObjectCenter(const DrawObject& object) {
  return {int32_t((int64_t(object.bounds.left) + object.bounds.right) >> 1),
          int32_t((int64_t(object.bounds.top) + object.bounds.bottom) >> 1)};
}

// The extent may run either way round, so -360 is a full oval as well.
bool IsOvalArc(const DrawObject& object) {
  const auto* arc = std::get_if<ArcData>(&object.data);
  return arc && std::abs(int(arc->extent)) == 360;
}

ArcEnds GetArcEndPoints(const ArcData& arc) {
  return {OnArc(arc, ArcRadians(arc.start)), OnArc(arc, ArcRadians(int32_t(arc.start) + arc.extent))};
}

// Walks from the arc's end back to its start. For start 0 and extent 90 the points lie at 90,
// 88.125 and so on down to about 0 degrees. The first point matches GetArcEndPoints exactly; the
// last may be off slightly, as the rounding of the step adds up.
void AppendArcPoints(const ArcData& arc, bool close, std::vector<DocPoint>& points) {
  const Fixed end = ArcRadians(int32_t(arc.start) + arc.extent);
  const Fixed step = TbxFixDiv(ArcRadians(arc.extent), IntToFixed(kArcPathSteps));
  // The vector may already hold points, so the closing line must return to this arc's first point,
  // not to index 0.
  const size_t first = points.size();
  for (int i = 0; i <= kArcPathSteps; ++i)
    points.push_back(OnArc(arc, Saturated(int64_t(end) - int64_t(step) * i)));
  // A partial arc is closed through its centre into a wedge. A full oval needs no such spoke.
  if (close && std::abs(int(arc.extent)) < 360) {
    points.push_back(arc.centre);
    points.push_back(points[first]);
  }
}

// Works on unturned geometry. A group unites its members' stored bounds, so nested groups must be
// recomputed from the inside out.
void RecomputeObjectBounds(DrawObject& object) {
  switch (object.type) {
    case DrawObjectType::kPolygon:
    case DrawObjectType::kLine:
    case DrawObjectType::kArc: {
      const std::vector<DocPoint> points = OutlinePoints(object);
      // Without points there is nothing to span, and the old bounds stay.
      if (!points.empty()) object.bounds = SpanOf(points);
      break;
    }
    case DrawObjectType::kGroup: {
      // The first member replaces the group's old bounds instead of joining them; otherwise a
      // group could grow but not shrink. With no members the old bounds stay.
      bool first = true;
      for (const auto& member : *object.Members()) {
        if (!member) continue;
        const DocRect r = member->bounds;
        object.bounds = first ? r
                              : DocRect{std::max(object.bounds.top, r.top),
                                        std::min(object.bounds.left, r.left),
                                        std::min(object.bounds.bottom, r.bottom),
                                        std::max(object.bounds.right, r.right)};
        first = false;
      }
      break;
    }
    default: break;
  }
}

namespace {

// Top and right take the maximum, left and bottom the minimum, because v grows upward.
DocRect UnionOf(const DocRect& a, const DocRect& b) {
  return {std::max(a.top, b.top), std::min(a.left, b.left), std::min(a.bottom, b.bottom),
          std::max(a.right, b.right)};
}

}  // namespace

// A turned shape's bounds are those of its turned points.
DocRect GetObjectBounds(const DrawObject& object) {
  // A group's extent comes from its members' turned bounds; the group's own angle is not
  // consulted.
  if (const auto* group = std::get_if<GroupData>(&object.data)) {
    // An empty group keeps its stored bounds: there is nothing to unite.
    DocRect bounds = object.bounds;
    bool first = true;
    for (const auto& member : group->members) {
      if (!member) continue;
      const DocRect more = GetObjectBounds(*member);
      bounds = first ? more : UnionOf(bounds, more);
      first = false;
    }
    return bounds;
  }
  if (object.angle == 0) return object.bounds;
  // The pivot is the centre of the stored, unturned bounds, not the centre of an arc's ellipse or
  // the mean of a polygon's points.
  const DocPoint centre = GetObjectCenter(object);
  std::vector<DocPoint> points = OutlinePoints(object);
  for (DocPoint& point : points) point = RotatePoint(point, centre, object.angle);
  return SpanOf(points);
}

// Unites the turned bounds, skipping null entries. A list with no objects gives a default
// rectangle.
DocRect GetObjectListBounds(std::span<DrawObject* const> list) {
  DocRect bounds;
  bool first = true;
  for (const DrawObject* object : list) {
    if (!object) continue;
    const DocRect more = GetObjectBounds(*object);
    bounds = first ? more : UnionOf(bounds, more);
    first = false;
  }
  return bounds;
}

// A negative factor mirrors the rectangle and swaps its edges, so they are sorted again. Left 0
// and right 10 scaled by -1 about 0 become 0 and -10, returned as left -10 and right 0.
DocRect ScaleRectFromPoint(DocPoint point, Fixed factorH, Fixed factorV, const DocRect& rect) {
  std::vector<DocPoint> corners{{rect.left, rect.top}, {rect.right, rect.bottom}};
  ScalePointArray(corners, point, factorH, factorV);
  return {std::max(corners[0].v, corners[1].v), std::min(corners[0].h, corners[1].h),
          std::min(corners[0].v, corners[1].v), std::max(corners[0].h, corners[1].h)};
}

void SetDrawObjectVisible(DrawObject& object, bool visible) {
  SetDeep(object, kObjectHidden, !visible);
}
void SetObjectListVisible(ObjectList& list, bool visible) {
  ForEachDeep(list, [&](DrawObject& each) { each.Set(kObjectHidden, !visible); });
}
void SetObjectChangedFlag(DrawObject& object, bool changed) {
  SetDeep(object, kObjectChanged, changed);
}
void SetListChangedFlag(ObjectList& list, bool changed) {
  ForEachDeep(list, [&](DrawObject& each) { each.Set(kObjectChanged, changed); });
}
// Members are marked too, though RemoveMarkedObjects tests only the objects at the top of its
// list.
void SetObjectMarkFlag(DrawObject& object, bool doomed) { SetDeep(object, kObjectDoomed, doomed); }
// The list must hold no null pointers.
void SetListMarkFlag(std::span<DrawObject* const> list, bool doomed) {
  for (DrawObject* object : list) SetObjectMarkFlag(*object, doomed);
}
// Selection belongs to the object alone and is not passed to a group's members. A deselected chart
// also gives up its selected part, so that no part stays selected in a chart that is not.
void SetObjectSelectedFlag(DrawObject& object, bool selected) {
  object.Set(kObjectSelected, selected);
  if (auto* chart = std::get_if<ChartRecord>(&object.data); chart && !selected)
    chart->selectedPart = 0;
}
void SetListSelectedFlag(ObjectList& list, bool selected) {
  for (auto& object : list)
    if (object) SetObjectSelectedFlag(*object, selected);
}
void SetObjectListFlagRecursive(ObjectList& list, bool picked) {
  ForEachDeep(list, [&](DrawObject& each) { each.Set(kObjectPicked, picked); });
}
int CountSelectedObjects(const ObjectList& list) { return CountWith(list, kObjectSelected); }
int CountPickedObjects(const ObjectList& list) { return CountWith(list, kObjectPicked); }
void SetListObjectsTag(std::span<DrawObject* const> list, int32_t tag) {
  for (DrawObject* object : list)
    if (object) object->tag = tag;
}

// Searches the whole of one level before going into groups, so an object at this level wins over a
// nested one with the same id. Returns null when nothing matches; the list keeps ownership.
DrawObject* FindObjectById(ObjectList& list, bool recursive, int32_t id) {
  for (auto& object : list)
    if (object && object->id == id) return object.get();
  if (!recursive) return nullptr;
  for (auto& object : list)
    if (ObjectList* members = object ? object->Members() : nullptr)
      if (DrawObject* found = FindObjectById(*members, true, id)) return found;
  return nullptr;
}

void ScaleLineObject(DrawObject& object, DocPoint origin, Fixed factorH, Fixed factorV) {
  auto* line = std::get_if<LineData>(&object.data);
  if (!line) return;
  std::vector<DocPoint> ends{line->start, line->end};
  ScalePointArray(ends, origin, factorH, factorV);
  line->start = ends[0];
  line->end = ends[1];
  RecomputeObjectBounds(object);
}

// Expects an upright arc's data and ignores the object's angle. A negative factor makes a radius
// negative, which is turned back into a positive radius with a mirrored start; the extent keeps
// its size and sign.
void ScaleArcObject(DrawObject& object, DocPoint origin, Fixed factorH, Fixed factorV) {
  auto* arc = std::get_if<ArcData>(&object.data);
  if (!arc) return;
  std::vector<DocPoint> centre{arc->centre};
  ScalePointArray(centre, origin, factorH, factorV);
  arc->centre = centre[0];
  arc->radiusH = TbxFixMul(arc->radiusH, factorH);
  arc->radiusV = TbxFixMul(arc->radiusV, factorV);
  if (arc->radiusH < 0) {
    arc->radiusH = Saturated(-int64_t(arc->radiusH));
    // Mirroring left to right sends angle a to 180 - a, and the old end becomes the new start.
    // Start 0 with extent 90 gives 540 - 90 = 450, so 90: the arc now runs from 90 to 180.
    arc->start = Modulo360(540 - arc->start - arc->extent);
  }
  if (arc->radiusV < 0) {
    arc->radiusV = Saturated(-int64_t(arc->radiusV));
    // Mirroring top to bottom sends a to -a. Start 0 with extent 90 gives -90, so 270: the arc now
    // runs from 270 to 360.
    arc->start = Modulo360(-(arc->start + arc->extent));
  }
  RecomputeObjectBounds(object);
}

namespace {

// Every nested member is scaled about the same origin, which keeps the members' places relative to
// one another. The group's bounds are recomputed only once they are all done.
void ScaleAbout(DrawObject& object, DocPoint origin, Fixed factorH, Fixed factorV) {
  switch (object.type) {
    case DrawObjectType::kLine: ScaleLineObject(object, origin, factorH, factorV); return;
    case DrawObjectType::kArc: ScaleArcObject(object, origin, factorH, factorV); return;
    case DrawObjectType::kPolygon:
      if (auto* polygon = std::get_if<PolygonData>(&object.data)) {
        ScalePointArray(polygon->points, origin, factorH, factorV);
        RecomputeObjectBounds(object);
      }
      return;
    case DrawObjectType::kGroup:
      if (ObjectList* members = object.Members()) {
        for (auto& member : *members)
          if (member) ScaleAbout(*member, origin, factorH, factorV);
        RecomputeObjectBounds(object);
      }
      return;
    default: object.bounds = ScaleRectFromPoint(origin, factorH, factorV, object.bounds);
  }
}

// A line of no width stays so; one given no width keeps a trace of it.
constexpr Fixed kFlattenedFactor = 576;
// The 16.16 factor from the old extent to the new: 150 over 100 gives 1.5. A negative new extent
// gives a negative factor and so a mirror image. An old extent of 0 is caught first, as it cannot
// be divided by. A new extent of 0 gives 576 / 65536, so a shape 1000 wide keeps about 9 units and
// can be stretched again.
Fixed ExtentRatio(int64_t now, int64_t before) {
  if (before == 0) return 0;
  if (now == 0) return kFlattenedFactor;
  return Fixed(std::clamp<int64_t>(now * kFixedOne / before, INT32_MIN, INT32_MAX));
}

}  // namespace

// Shifts the geometry and the stored bounds by the same amount, so nothing needs recomputing. Each
// coordinate is clamped by itself, so a shape pushed against the limit of the range is squashed
// there instead of wrapping round.
void OffsetObject(DrawObject& object, int32_t dh, int32_t dv) {
  const auto by = [](int32_t at, int32_t delta) { return Saturated(int64_t{at} + delta); };
  const auto move = [&](DocPoint& point) { point = {by(point.h, dh), by(point.v, dv)}; };
  object.bounds = {by(object.bounds.top, dv), by(object.bounds.left, dh),
                   by(object.bounds.bottom, dv), by(object.bounds.right, dh)};
  if (auto* polygon = std::get_if<PolygonData>(&object.data)) {
    OffsetPointArray(polygon->points, dh, dv);
  } else if (auto* arc = std::get_if<ArcData>(&object.data)) {
    move(arc->centre);
  } else if (auto* line = std::get_if<LineData>(&object.data)) {
    move(line->start);
    move(line->end);
  } else if (ObjectList* members = object.Members()) {
    for (const auto& member : *members)
      if (member) OffsetObject(*member, dh, dv);
  }
}

void OffsetObjectList(int32_t dh, int32_t dv, std::span<DrawObject* const> list) {
  if (dh == 0 && dv == 0) return;
  for (DrawObject* object : list)
    if (object) OffsetObject(*object, dh, dv);
}

void OffsetObjectList(int32_t dh, int32_t dv, ObjectList& list) {
  if (dh == 0 && dv == 0) return;
  for (const auto& object : list)
    if (object) OffsetObject(*object, dh, dv);
}

// Fits an object to a rectangle in two steps: move its top left corner into place, then scale
// about that corner. Bounds from 10 to 110 fitted to 50 to 250 move by 40 to 50 to 150, then
// double to 50 to 250. Rounding may leave derived bounds slightly off the rectangle.
void SetObjectRect(DrawObject& object, const DocRect& rect) {
  switch (object.type) {
    case DrawObjectType::kLine:
    case DrawObjectType::kArc:
    case DrawObjectType::kPolygon:
    case DrawObjectType::kGroup: break;
    default: object.bounds = rect; return;
  }
  // Copied before the move, because OffsetObject changes the bounds that the scale factors are
  // measured from.
  const DocRect old = object.bounds;
  OffsetObject(object, Saturated(int64_t(rect.left) - old.left),
               Saturated(int64_t(rect.top) - old.top));
  const Fixed factorH = ExtentRatio(int64_t(rect.right) - rect.left, int64_t(old.right) - old.left);
  const Fixed factorV = ExtentRatio(int64_t(rect.top) - rect.bottom, int64_t(old.top) - old.bottom);
  ScaleAbout(object, {rect.left, rect.top}, factorH, factorV);
}

// For a text the pen is its frame. Other types are asked at compile time whether they have a pen,
// so a new data type with a member of that name is covered without a change here. The pointer
// leads into the object and is null for a type without a pen.
PenAttributes* ObjectPen(DrawObject& object) {
  if (auto* text = std::get_if<TextData>(&object.data)) return &text->frame;
  return std::visit(
      [](auto& data) -> PenAttributes* {
        if constexpr (requires { data.pen; })
          return &data.pen;
        else
          return nullptr;
      },
      object.data);
}

// Null for a type without a fill. The pointer stays valid only while the object's data keeps its
// present type.
FillAttributes* ObjectFill(DrawObject& object) {
  return std::visit(
      [](auto& data) -> FillAttributes* {
        if constexpr (requires { data.fill; })
          return &data.fill;
        else
          return nullptr;
      },
      object.data);
}

}  // namespace zq
