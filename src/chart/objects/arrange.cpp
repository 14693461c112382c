/*
 * Changes the layer order, grouping, position, angle and size of objects. An object list runs from
 * back to front, so a layer change is a reordering of the list, repeated on the id lists of the
 * published items. Layer moves and AlignSelection record undo themselves before they change
 * objects; the functions that take a list of objects leave that to the caller, and several answer
 * with bits for what changed. In document rectangles the top is the larger number, so a height is
 * top minus bottom.
 */
#include "chart/objects/arrange.h"

#include <algorithm>

#include "chart/editor/common_attributes.h"
#include "chart/objects/attribute_walkers.h"
#include "chart/objects/chart_objects.h"
#include "chart/objects/hit_testing.h"
#include "chart/objects/selection.h"
#include "chart/objects/undo.h"
#include "chart/view/area_transform.h"

namespace zq {
namespace {

// An empty slot counts as unselected.
bool Selected(const std::unique_ptr<DrawObject>& object) {
  return object && object->Has(kObjectSelected);
}

// Scanning from one end, once a selected object was seen no unselected one follows.
template <class Iterator>
bool SelectedAtEnd(Iterator begin, Iterator end) {
  // A list with nothing selected passes too, so callers take it as already in place. From the
  // back, unselected, selected, selected passes; selected, unselected, selected fails.
  bool seen = false;
  for (auto each = begin; each != end; ++each) {
    if (Selected(*each)) seen = true;
    else if (seen) return false;
  }
  return true;
}

}  // namespace

bool SelectionIsAtFront(const ObjectList& list) { return SelectedAtEnd(list.begin(), list.end()); }
bool SelectionIsAtBack(const ObjectList& list) { return SelectedAtEnd(list.rbegin(), list.rend()); }

// Answers false, with the list untouched, when nothing would change; ReorderPublishedItems relies
// on that to leave an item unmarked.
bool MoveSelectedToEnd(ObjectList& list, bool toFront) {
  if (toFront ? SelectionIsAtFront(list) : SelectionIsAtBack(list)) return false;
  // True for the objects that go first in the list. With A and C selected in A, B, C, D, moving to
  // the front gives B, D, A, C and to the back A, C, B, D; the stable partition keeps the order
  // within each half.
  const auto selectedLast = [&](const auto& object) { return toFront != Selected(object); };
  std::ranges::stable_partition(list, selectedLast);
  return true;
}

// From the top down, every unselected object with a selected one just behind it changes place
// with it.
bool StepSelectedForward(ObjectList& list, bool testOnly) {
  bool moved = false;
  // Going down matters: in A, B, C with A selected, the result is B, A, C, while a scan upward
  // would carry A past C as well. With A and B selected, C passes both and the block moves as one:
  // C, A, B.
  for (size_t i = list.size(); i-- > 1;) {
    if (Selected(list[i]) || !Selected(list[i - 1])) continue;
    moved = true;
    // A test stops at the first possible exchange and leaves the list alone.
    if (testOnly) return true;
    std::swap(list[i], list[i - 1]);
  }
  return moved;
}

bool StepSelectedBackward(ObjectList& list, bool testOnly) {
  bool moved = false;
  // The mirror of the forward step, so it scans upward: with B and C selected, A, B, C becomes B,
  // C, A. Writing i + 1 < size keeps an empty list from wrapping round.
  for (size_t i = 0; i + 1 < list.size(); ++i) {
    if (Selected(list[i]) || !Selected(list[i + 1])) continue;
    moved = true;
    if (testOnly) return true;
    std::swap(list[i], list[i + 1]);
  }
  return moved;
}

namespace {

// Sizes set by resizing, in document units: 1 to 7776 pixels.
constexpr int32_t kSmallestSide = kDocUnitsPerPixel;
constexpr int32_t kLargestSide = 0x798000;
// A published item's list takes no members past this many objects.

std::vector<DrawObject*> MembersOf(ObjectList& members) {
  std::vector<DrawObject*> list;
  for (auto& member : members) list.push_back(member.get());
  return list;
}

// The ids of a published item stand for objects of the area's list: an item's order follows
// the order those objects take.
ObjectList IdStandIns(const ChartArea& area, const PublishedItem& item) {
  ObjectList list;
  for (const int32_t id : item.objectIds) {
    auto standIn = std::make_unique<DrawObject>();
    standIn->id = id;
    const auto named = std::ranges::find_if(area.objects, [&](const auto& o) { return o->id == id; });
    // An id that names no object in the area's own list counts as unselected, but still keeps a
    // place.
    standIn->Set(kObjectSelected, named != area.objects.end() && (*named)->Has(kObjectSelected));
    list.push_back(std::move(standIn));
  }
  return list;
}

// Takes the selected flags from the area's objects, not their order, so it works before or after
// the area's list is reordered. With ids 5, 7, 9 and object 5 selected, a move to the front gives
// 7, 9, 5.
template <class Reorder>
void ReorderPublishedItems(ChartArea& area, const Reorder& reorder) {
  for (PublishedItem& item : area.publishedItems) {
    if (item.objectIds.size() < 2) continue;
    ObjectList standIns = IdStandIns(area, item);
    if (!reorder(standIns)) continue;
    for (size_t i = 0; i < standIns.size(); ++i) item.objectIds[i] = standIns[i]->id;
    item.changed = true;
    area.publishedItemsChanged = true;
  }
}

// Needs a selection and must run before the list changes. The pending undo record is committed
// first, so that the order change gets a record of its own. The direction is 1 for forward or
// front and 0 for the opposite.
void BeginReordering(ChartArea& area, UndoKind kind, uint8_t direction) {
  MarkAreaModified(area);
  CommitUndoState(area);
  for (DrawObject* object : area.selection->members) object->Set(kObjectChanged, true);
  area.changeMask |= kChangedObjects;
  RecordOrderChange(area, kind, direction);
}

}  // namespace

void ReorderPublishedItemsToEnd(ChartArea& area, bool toFront) {
  ReorderPublishedItems(area, [&](ObjectList& list) { return MoveSelectedToEnd(list, toFront); });
}

void StepPublishedItems(ChartArea& area, bool forward) {
  ReorderPublishedItems(area, [&](ObjectList& list) {
    return forward ? StepSelectedForward(list) : StepSelectedBackward(list);
  });
}

bool MoveSelectionToFrontOrBack(ChartArea& area, bool toFront) {
  if (!area.selection) return false;
  // Checked before BeginReordering, so a command without effect neither marks the area modified
  // nor leaves an undo step.
  if (toFront ? SelectionIsAtFront(area.objects) : SelectionIsAtBack(area.objects)) return false;
  BeginReordering(area, UndoKind::kToFrontOrBack, uint8_t(toFront));
  MoveSelectedToEnd(area.objects, toFront);
  ReorderPublishedItemsToEnd(area, toFront);
  RebuildSelection(area);
  return true;
}

bool MoveSelectionOneLayer(ChartArea& area, bool forward) {
  if (!area.selection) return false;
  const auto step = [&](bool testOnly) {
    return forward ? StepSelectedForward(area.objects, testOnly)
                   : StepSelectedBackward(area.objects, testOnly);
  };
  // A trial run on the untouched list; undo is begun only when some object can move.
  if (!step(true)) return false;
  BeginReordering(area, UndoKind::kOneLayer, uint8_t(forward));
  step(false);
  StepPublishedItems(area, forward);
  RebuildSelection(area);
  return true;
}

// Call it while the group still holds its members, since their ids are read here. Where an item
// lists 4, 9, 12 and group 9 holds 20 and 21, the item becomes 4, 20, 21, 12.
void ReplaceGroupInPublishedItems(ChartArea& area, const DrawObject& group) {
  auto* data = std::get_if<GroupData>(&group.data);
  if (!data) return;
  for (PublishedItem& item : area.publishedItems) {
    const auto at = std::ranges::find(item.objectIds, group.id);
    if (at == item.objectIds.end()) continue;
    // Kept as a number because the erase makes the iterator invalid.
    const size_t index = size_t(at - item.objectIds.begin());
    item.objectIds.erase(at);
    // A list that would grow past its limit loses the group's slot and takes no members.
    if (item.objectIds.size() + data->members.size() <= kMaxListObjects) {
      std::vector<int32_t> ids;
      for (const auto& member : data->members) ids.push_back(member->id);
      item.objectIds.insert(item.objectIds.begin() + ptrdiff_t(index), ids.begin(), ids.end());
    }
    item.changed = true;
    area.publishedItemsChanged = true;
  }
}

// The count is the length the list would have after RegroupSelection: a picked group of three and
// two loose shapes give 5. Only direct members count, as a nested group stays whole.
SelectionGroupState GetSelectionGroupState(const ChartArea& area) {
  SelectionGroupState state;
  for (const auto& object : area.objects) {
    if (!object) continue;
    const auto* group = std::get_if<GroupData>(&object->data);
    if (group && object->Has(kObjectPicked)) {
      state.anyPickedGroup = true;
      state.count += group->members.size();
    } else {
      state.anyOther = true;
      ++state.count;
    }
  }
  return state;
}

// RegroupSelection chooses groups by the picked flag, so the choice made here holds even when
// selected flags change in between.
void PickSelectedObjects(ChartArea& area) {
  for (const auto& object : area.objects) {
    if (!object || !object->Has(kObjectSelected)) continue;
    object->Set(kObjectPicked, true);
    if (ObjectList* members = object->Members()) SetObjectListFlagRecursive(*members, true);
  }
}

// Dissolves picked groups by one level, members taking their group's place: A, G(b, c), D becomes
// A, b, c, D. With keep, the emptied groups are returned to the caller; without it they are
// destroyed. The area's selection is not updated, so pointers it holds to destroyed groups must
// not be used afterwards.
ObjectList RegroupSelection(ChartArea& area, bool selectMembers, bool keep) {
  ObjectList regrouped, records;
  regrouped.reserve(area.objects.size());
  for (auto& object : area.objects) {
    if (!object) continue;
    ObjectList* members = object->Members();
    if (!members || !object->Has(kObjectPicked)) {
      regrouped.push_back(std::move(object));
      continue;
    }
    // Has to come before the members are moved out, because it reads their ids.
    ReplaceGroupInPublishedItems(area, *object);
    const bool select = selectMembers && object->Has(kObjectSelected);
    for (auto& member : *members) {
      SetObjectSelectedFlag(*member, select);
      regrouped.push_back(std::move(member));
    }
    // The moves left null pointers behind; a kept group is handed back with an empty list.
    members->clear();
    if (keep) records.push_back(std::move(object));
  }
  area.objects = std::move(regrouped);
  return records;
}

DocPoint GetAlignmentPoint(int horizontal, int vertical, const DocRect& rect) {
  DocPoint point;
  switch (horizontal) {
    case 1: point.h = rect.left; break;
    // Added in 64 bits, since two large coordinates can exceed 32; the shift rounds down, so 3 and
    // 6 give 4.
    case 2: point.h = int32_t((int64_t(rect.left) + rect.right) >> 1); break;
    case 3: point.h = rect.right; break;
    default: break;
  }
  switch (vertical) {
    case 1: point.v = rect.top; break;
    case 2: point.v = int32_t((int64_t(rect.top) + rect.bottom) >> 1); break;
    case 3: point.v = rect.bottom; break;
    default: break;
  }
  return point;
}

namespace {

// How far the object moves to put its alignment point on the point; a dimension without a code
// stays.
DocPoint AlignmentOffset(const DrawObject& object, int horizontal, int vertical, DocPoint point) {
  const DocPoint own = GetAlignmentPoint(horizontal, vertical, GetObjectBounds(object));
  // A coordinate without a code is not taken from the bounds, so its difference must not count as
  // a move.
  const bool h = horizontal >= 1 && horizontal <= 3, v = vertical >= 1 && vertical <= 3;
  return {h ? Saturated(int64_t(point.h) - own.h) : 0, v ? Saturated(int64_t(point.v) - own.v) : 0};
}

}  // namespace

// Each object is aligned by its own bounds, not as part of a block: left edges at 100 and 300
// aligned to 200 move by 100 and -100. The answer is 0 when all are in place already.
uint32_t AlignObjectsToPoint(ChartArea&, int horizontal, int vertical, DocPoint point,
                             std::span<DrawObject* const> list) {
  uint32_t bits = 0;
  for (auto each = list.rbegin(); each != list.rend(); ++each) {
    DrawObject& object = **each;
    const DocPoint offset = AlignmentOffset(object, horizontal, vertical, point);
    if (offset.h == 0 && offset.v == 0) continue;
    object.Set(kObjectChanged, true);
    OffsetObject(object, offset.h, offset.v);
    bits = kChangedPosition;
  }
  return bits;
}

// Moves nothing: it tells whether each object would still overlap the page once aligned. Objects
// are tested one by one because each has its own offset. An empty list answers true.
bool FindAlignmentReference(ChartArea& area, int horizontal, int vertical, DocPoint point,
                            std::span<DrawObject* const> list) {
  return std::ranges::all_of(list, [&](DrawObject* object) {
    const DocPoint offset = AlignmentOffset(*object, horizontal, vertical, point);
    DrawObject* const one[] = {object};
    return ListOverlapsRectWhenMoved(offset.h, offset.v, one, GetAreaPageRect(area));
  });
}

uint32_t AlignSelection(ChartArea& area, int horizontal, int vertical, DocPoint point) {
  if (!area.selection) return 0;
  const std::vector<DrawObject*> members = area.selection->members;
  // Saved before anything moves, since the old positions are gone afterwards.
  SaveAttributesForUndo(area, AttributeKind::kPosition, kTypesAll, members);
  const uint32_t bits = AlignObjectsToPoint(area, horizontal, vertical, point, members);
  area.changeMask |= bits;
  if (bits) {
    MarkAreaModified(area);
    RecomputeSelectionBounds(area);
  }
  return bits;
}

void RotateObject(ChartArea& area, DrawObject& object, int16_t angle, bool absolute,
                  bool aboutPoint, DocPoint point) {
  const int16_t old = object.angle;
  int16_t turned = absolute ? angle : int16_t(old + angle);
  // Sums from -360 up end in 0 to 359: 350 turned by 20 gives 10, and 10 turned by -30 gives 340.
  if (turned < 0) turned = int16_t(turned + 360);
  object.angle = int16_t(turned % 360);
  // Members are turned by a difference even when the group is given an absolute angle: a group at
  // 30 set to 90 turns its members by 60, which keeps their angles to each other.
  const int16_t relative = absolute ? int16_t(angle - old) : angle;
  const DocPoint centre = GetObjectCenter(object);
  DocPoint newCentre = centre;
  if (aboutPoint && point != centre) newCentre = RotatePoint(centre, point, relative);
  // A group's place follows from its members, which turn about the common point. It returns before
  // the offset below, which would otherwise move them a second time.
  if (ObjectList* members = object.Members()) {
    RotateGroupMembers(area, relative, aboutPoint ? point : centre, *members);
    RecomputeObjectBounds(object);
    return;
  }
  if (newCentre != centre)
    OffsetObject(object, Saturated(int64_t(newCentre.h) - centre.h),
                 Saturated(int64_t(newCentre.v) - centre.v));
}

// Works with RotateObject through nested groups, passing the same point down, so that the whole
// group turns as one rigid figure.
void RotateGroupMembers(ChartArea& area, int16_t angle, DocPoint point, ObjectList& members) {
  for (auto& member : members) RotateObject(area, *member, angle, false, true, point);
}

uint32_t RotateObjectList(ChartArea& area, bool absolute, int16_t angle,
                          std::span<DrawObject* const> list) {
  for (auto each = list.rbegin(); each != list.rend(); ++each) {
    RotateObject(area, **each, angle, absolute, false, {});
    (*each)->Set(kObjectChanged, true);
  }
  // Reports a rotation for any list that is not empty, even if the angles came out the same.
  return list.empty() ? 0u : uint32_t(kChangedRotation);
}

// Anchor 2 keeps the middle, 3 the right edge, and other values the left. From 10000 to 30000, a
// width of 10000 gives 10000 to 20000 for anchor 1, 15000 to 25000 for 2 and 20000 to 30000 for 3.
void SetRectWidthAnchored(int32_t width, int anchor, DocRect& rect) {
  width = std::clamp(width, kSmallestSide, kLargestSide);
  int64_t left = rect.left;
  if (anchor == 2) left = ((int64_t(rect.left) + rect.right) >> 1) - width / 2;
  if (anchor == 3) left = int64_t(rect.right) - width;
  rect.left = Saturated(left);
  rect.right = Saturated(left + width);
}

// The signs are the reverse of the width's because top exceeds bottom: with top 30000, bottom
// 10000 and height 10000, anchor 3 keeps the bottom and puts the top at 20000.
void SetRectHeightAnchored(int32_t height, int anchor, DocRect& rect) {
  height = std::clamp(height, kSmallestSide, kLargestSide);
  int64_t top = rect.top;
  if (anchor == 2) top = ((int64_t(rect.top) + rect.bottom) >> 1) + height / 2;
  if (anchor == 3) top = int64_t(rect.bottom) + height;
  rect.top = Saturated(top);
  rect.bottom = Saturated(top - height);
}

namespace {

// Whether the members, nested groups entered, stand at the group's own angle; a group of no
// turned objects at all has nothing to keep in proportion.
bool MembersShareTheGroupsAngle(DrawObject& group) {
  ObjectRefs members;
  for (const auto& member : *group.Members()) members.push_back(member.get());
  int16_t angle = 0;
  switch (GetSelectionCommonAngle(members, angle)) {
    // A negative group angle is raised by 360 for the comparison, so -90 matches members at 270.
    case CommonValue::kShared: return angle == (group.angle < 0 ? group.angle + 360 : group.angle);
    case CommonValue::kMixed: return false;
    case CommonValue::kAbsent: return true;
  }
  return false;
}

// The factor is 16.16 and the product 64 bits wide: 0x18000 is 1.5 and turns 2000 into 3000.
int32_t ScaledSide(int32_t side, Fixed factor) {
  return Saturated(int64_t(side) * factor >> 16);
}

}  // namespace

// With absolute set, width and height are the new sides; otherwise they are added to the old ones.
// Anchor 0 means that the dimension is not asked for, and a negative absolute size is treated the
// same way. Answers 0, leaving the object alone, when neither side would change.
uint32_t ResizeObject(ChartArea& area, bool absolute, int anchorH, int anchorV, int32_t width,
                      int32_t height, DrawObject& object) {
  const DocRect bounds = object.bounds;
  const int32_t oldWidth = Saturated(int64_t(bounds.right) - bounds.left);
  const int32_t oldHeight = Saturated(int64_t(bounds.top) - bounds.bottom);
  if (absolute && width < 0) anchorH = 0;
  if (absolute && height < 0) anchorV = 0;
  int32_t newWidth = oldWidth, newHeight = oldHeight;
  // A side of no length is not resized and never becomes a divisor below. A reduction beyond the
  // side stops at 0, which SetRectWidthAnchored then raises to its smallest side.
  if (anchorH && oldWidth >= 1)
    newWidth = absolute ? width : std::max(0, Saturated(int64_t(oldWidth) + width));
  if (anchorV && oldHeight >= 1)
    newHeight = absolute ? height : std::max(0, Saturated(int64_t(oldHeight) + height));
  if (newWidth == oldWidth && newHeight == oldHeight) return 0;
  // Such a group keeps its proportions, and the width decides if it is asked for: 4000 by 2000 set
  // to 6000 by 5000 becomes 6000 by 3000. The height leads only when the width has no anchor or no
  // length.
  if (object.type == DrawObjectType::kGroup && !MembersShareTheGroupsAngle(object)) {
    if (anchorH && oldWidth >= 1)
      newHeight = ScaledSide(oldHeight, TbxFixRatio(newWidth, oldWidth));
    else if (oldHeight >= 1)
      newWidth = ScaledSide(oldWidth, TbxFixRatio(newHeight, oldHeight));
  }
  DocRect rect = bounds;
  // A dimension without an anchor keeps its left or top edge; it still passes through here because
  // its side may have followed the other one.
  SetRectWidthAnchored(newWidth, anchorH ? anchorH : 1, rect);
  SetRectHeightAnchored(newHeight, anchorV ? anchorV : 1, rect);
  SetObjectRectThroughList(area, rect, object);
  object.Set(kObjectChanged, true);
  return kChangedSize;
}

// The rectangle is set first, since the charts are fitted to the object as resized.
void SetObjectRectThroughList(ChartArea& area, const DocRect& rect, DrawObject& object) {
  SetObjectRect(object, rect);
  DrawObject* const resized[] = {&object};
  FitResizedCharts(area, resized);
}

uint32_t ResizeObjectList(ChartArea& area, bool absolute, int anchorH, int anchorV, int32_t width,
                          int32_t height, std::span<DrawObject* const> list) {
  uint32_t bits = 0;
  for (auto each = list.rbegin(); each != list.rend(); ++each)
    bits |= ResizeObject(area, absolute, anchorH, anchorV, width, height, **each);
  return bits;
}

void ScaleObjectSize(ChartArea& area, int anchorH, int anchorV, Fixed factorH, Fixed factorV,
                     DrawObject& object) {
  const int32_t width = Saturated(int64_t(object.bounds.right) - object.bounds.left);
  const int32_t height = Saturated(int64_t(object.bounds.top) - object.bounds.bottom);
  // A factor of 0x10000 keeps a side. A negative one gives a negative size, which ResizeObject
  // takes as a side not asked for.
  const int32_t newWidth = ScaledSide(width, factorH), newHeight = ScaledSide(height, factorV);
  if (newWidth == width && newHeight == height) return;
  ResizeObject(area, true, anchorH, anchorV, newWidth, newHeight, object);
}

// Gives the rectangle to charts of this placement code, in nested groups too. A group is
// recomputed and marked only when a chart inside matched. True means that a match was found, even
// one that already had this rectangle.
bool SetPlacedChartsRect(ChartArea& area, uint8_t code, const DocRect& rect,
                         std::span<DrawObject* const> list) {
  bool changed = false;
  for (auto each = list.rbegin(); each != list.rend(); ++each) {
    DrawObject& object = **each;
    if (ObjectList* members = object.Members()) {
      if (SetPlacedChartsRect(area, code, rect, MembersOf(*members))) {
        RecomputeObjectBounds(object);
        object.Set(kObjectChanged, true);
        changed = true;
      }
    } else if (auto* chart = std::get_if<ChartRecord>(&object.data); chart && chart->placement == code) {
      object.bounds = rect;
      object.Set(kObjectChanged, true);
      changed = true;
    }
  }
  return changed;
}

}  // namespace zq
