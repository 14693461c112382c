/*
 * Keeps an area's selection in step with the kObjectSelected flags of its top-level objects. The
 * functions that choose objects only set or clear flags; RebuildSelection then gathers the flagged
 * ones into area.selection, and SetSelectionGroup installs them and posts the event for the host.
 * The selection holds plain pointers to objects that area.objects owns, so it has to be rebuilt
 * once objects leave that list.
 */
#include "chart/objects/selection.h"

#include <algorithm>

#include "chart/text/text_objects.h"
#include "chart/view/coordinates.h"

namespace zq {
namespace {

// Edges count: a line drawn along the rectangle's side lies inside it.
bool LiesWithin(const Rect& inner, const Rect& outer) {
  return inner.left >= outer.left && inner.right <= outer.right && inner.top >= outer.top &&
         inner.bottom <= outer.bottom;
}

// A horizontal or vertical line has no area and still meets what it crosses.
bool Meets(const Rect& a, const Rect& b) {
  return a.left <= b.right && b.left <= a.right && a.top <= b.bottom && b.top <= a.bottom;
}

}  // namespace

bool CanSelectObject(const DrawObject& object) { return !object.Has(kObjectHidden); }

std::vector<DrawObject*> CollectSelectedObjects(ObjectList& list) {
  std::vector<DrawObject*> selected;
  for (const auto& object : list) {
    if (object->Has(kObjectSelected)) selected.push_back(object.get());
  }
  return selected;
}

void RebuildSelection(ChartArea& area) {
  area.lastActionDuplicated = false;  // a new selection ends a run of duplications
  std::vector<DrawObject*> members = CollectSelectedObjects(area.objects);
  if (members.empty()) return SetSelectionGroup(area, std::nullopt);
  // Installed with empty bounds first, because RecomputeSelectionBounds measures the members that
  // it finds in area.selection.
  SetSelectionGroup(area, AreaSelection{std::move(members), {}});
  RecomputeSelectionBounds(area);
}

void SetSelectionGroup(ChartArea& area, std::optional<AreaSelection> group) {
  const auto membersOf = [](const std::optional<AreaSelection>& s) {
    return s ? s->members : std::vector<DrawObject*>();
  };
  // Compares the pointers in order, so the same objects in another order count as a change, while
  // no selection and one without members count as equal.
  const bool changed = membersOf(area.selection) != membersOf(group);
  area.selection = std::move(group);
  if (!changed) return;
  // An event that the host asked for and has not heard yet is not covered over.
  const auto pending = int16_t(area.eventCode);
  // Event code n is asked for by bit n - 1 of the mask, so code 11 tests bit 10; the test for
  // above 0 keeps the shift from going negative.
  const bool pendingWanted = pending > 0 && ((area.eventMask >> (pending - 1)) & 1);
  if (!pendingWanted) area.eventCode = AreaEventCode::kSelectionChanged;
}

const std::vector<DrawObject*>* GetSelectedObjectList(const ChartArea& area) {
  return area.selection ? &area.selection->members : nullptr;
}

DrawObject* GetSingleSelectedObject(const ChartArea& area, bool allowGroup) {
  if (!area.selection || area.selection->members.size() != 1) return nullptr;
  DrawObject* only = area.selection->members.front();
  return only->type == DrawObjectType::kGroup && !allowGroup ? nullptr : only;
}

void RecomputeSelectionBounds(ChartArea& area) {
  if (area.selection && !area.selection->members.empty()) {
    area.selection->bounds = GetObjectListBounds(area.selection->members);
  }
}

void SelectAllObjects(ChartArea& area) {
  for (const auto& object : area.objects) {
    if (CanSelectObject(*object)) object->Set(kObjectSelected, true);
  }
  RebuildSelection(area);
}

void ApplyPendingSelection(ChartArea& area) {
  // Typing has to end first: it can remove an emptied text from the list, and the rebuild must see
  // the list without it.
  StopEditingTextObject(area);
  SetListSelectedFlag(area.objects, false);
  RebuildSelection(area);
}

bool SelectObjectsInRect(ChartArea& area, bool touching, bool deselectOthers,
                         SelectionChange change, const Rect& rect) {
  bool changed = false;
  for (const auto& object : area.objects) {
    const Rect drawn = DocToScreenRect(area, GetObjectBounds(*object));
    const bool hit = !rect.IsEmpty() && (touching ? Meets(drawn, rect) : LiesWithin(drawn, rect));
    const bool was = object->Has(kObjectSelected);
    bool now = was;
    if (hit) {
      now = change == SelectionChange::kSelect   ? true
            : change == SelectionChange::kToggle ? !was
                                                 : false;
    } else if (deselectOthers) {
      now = false;
    }
    // A hidden object loses its flag here even when the rectangle misses it and the others are
    // kept.
    if (!CanSelectObject(*object)) now = false;
    if (now != was) {
      object->Set(kObjectSelected, now);
      changed = true;
    }
  }
  if (changed) RebuildSelection(area);
  return changed;
}

bool SelectObjectsBetween(ChartArea& area, bool touching, bool deselectOthers,
                          SelectionChange change, Point from, Point to) {
  // Rect takes top, left, bottom, right: a drag from v 50, h 80 to v 20, h 10 gives 20, 10, 50,
  // 80.
  const Rect rect{std::min(from.v, to.v), std::min(from.h, to.h), std::max(from.v, to.v),
                  std::max(from.h, to.h)};
  return SelectObjectsInRect(area, touching, deselectOthers, change, rect);
}

}  // namespace zq
