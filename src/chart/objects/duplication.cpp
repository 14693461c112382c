/*
 * Copies the selected objects, shifts the copies by an offset that keeps them on the page, adds
 * them to the area and makes them the selection. The list limit is checked before anything is
 * copied, so adding does not stop halfway. The offset is settled on the finished copies and stored
 * with a flag in the area, so that the next duplication can repeat it.
 */
#include "chart/objects/duplication.h"

#include <algorithm>
#include <array>

#include "chart/host/module_alerts.h"
#include "chart/module/new_area.h"
#include "chart/objects/clipboard.h"
#include "chart/objects/hit_testing.h"
#include "chart/objects/selection.h"
#include "chart/objects/undo.h"
#include "platform/ui/sound.h"

namespace zq {
namespace {

// The first of the offsets that keeps every copy on the page; a refusal beeps, once.
DocPoint ChooseDuplicateOffset(const ChartArea& area, const std::vector<DrawObject*>& copies) {
  const DocPoint remembered =
      area.lastActionDuplicated ? area.duplicateOffset : DocPoint{kDuplicateStep, -kDuplicateStep};
  const std::array<DocPoint, 3> offsets{remembered, DocPoint{kDuplicateStep, -kDuplicateStep},
                                        DocPoint{}};
  bool beeped = false;
  for (const DocPoint offset : offsets) {
    if (ListOverlapsRectWhenMoved(offset.h, offset.v, copies, GetAreaPageRect(area))) return offset;
    if (!beeped) TbxSysBeep();
    beeped = true;
  }
  return {};
}

}  // namespace

void DuplicateSelection(ChartArea& area) {
  if (!area.selection || area.selection->members.empty()) return;
  CommitUndoState(area);
  const std::vector<DrawObject*> originals = area.selection->members;
  // The inner minimum keeps the unsigned subtraction from wrapping: 32698 objects leave room for
  // 2, and a list at or over the limit leaves 0.
  if (originals.size() > kMaxListObjects - std::min(area.objects.size(), kMaxListObjects)) {
    ShowModuleError(&area, kErrTooManyObjects);
    return;
  }
  ObjectList copies;
  std::vector<DrawObject*> added;
  for (const DrawObject* object : originals) {
    copies.push_back(DuplicateObject(*object));
    // The bare pointers stay valid when the owners are moved into the area, since a move hands on
    // the pointer and leaves the object in place.
    added.push_back(copies.back().get());
  }
  const DocPoint offset = ChooseDuplicateOffset(area, added);
  SetListSelectedFlag(area.objects, false);
  OffsetObjectList(offset.h, offset.v, copies);
  for (auto& copy : copies) {
    SetObjectSelectedFlag(*copy, true);
    IgnoreError(AddObjectToArea(area, std::move(copy)));  // the room was checked
  }
  MarkAreaModified(area);
  RebuildSelection(area);
  RecordAddedObjects(area, added);
  area.duplicateOffset = offset;
  area.lastActionDuplicated = true;
  area.eventCode = AreaEventCode::kObjectsAdded;
}

}  // namespace zq
