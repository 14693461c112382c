#pragma once

#include <optional>
#include <vector>

#include "chart/chart_area.h"
#include "platform/graphics/geometry.h"

// The selection of an area: objects with kObjectSelected, gathered into the area's selection with
// the bounds round them.

namespace zq {

// Hidden objects are never selected.
bool CanSelectObject(const DrawObject& object);

// The selected objects of the list, in its order.
std::vector<DrawObject*> CollectSelectedObjects(ObjectList& list);
// Gathers the area's selection from the flags; none when nothing is selected.
void RebuildSelection(ChartArea& area);
// Installs the selection. When its members changed, the host hears of it (event 11) unless an
// event that it asked for is pending.
void SetSelectionGroup(ChartArea& area, std::optional<AreaSelection> group);
// The selected objects, or null when nothing is selected.
const std::vector<DrawObject*>* GetSelectedObjectList(const ChartArea& area);
// The one selected object; null when none or several are, and for a group unless groups count.
DrawObject* GetSingleSelectedObject(const ChartArea& area, bool allowGroup);
void RecomputeSelectionBounds(ChartArea& area);
void SelectAllObjects(ChartArea& area);
// Ends what the selection holds: the typing in a text stops (an emptied text goes) and nothing
// stays selected.
void ApplyPendingSelection(ChartArea& area);

// How SelectObjectsInRect changes what the rectangle hits.
enum class SelectionChange : uint8_t { kDeselect = 0, kSelect = 1, kToggle = 2 };

// Changes the selection from a rectangle in the area's port: an object is hit when its drawn
// rectangle lies wholly inside (or, with `touching`, meets it). With `deselectOthers` what is not
// hit is deselected. An empty rectangle hits nothing. Answers whether anything changed.
bool SelectObjectsInRect(ChartArea& area, bool touching, bool deselectOthers,
                         SelectionChange change, const Rect& rect);
// The same from the two corners of a marquee, dragged either way.
bool SelectObjectsBetween(ChartArea& area, bool touching, bool deselectOthers,
                          SelectionChange change, Point from, Point to);

}  // namespace zq
