#include "chart/objects/undo.h"

#include <algorithm>
#include <utility>

#include "chart/objects/selection.h"

namespace zq {
namespace {

bool AddsObjects(UndoKind kind) { return kind == UndoKind::kObjectsAdded; }
bool RemovesObjects(UndoKind kind) {
  return kind == UndoKind::kObjectsCleared || kind == UndoKind::kObjectsCut;
}

void SaveSelectionFlags(ObjectList& list) {
  for (const auto& object : list) {
    object->Set(kObjectSavedSelection, object->Has(kObjectSelected));
  }
}

bool NamesHeldObject(ObjectList& held, int32_t id) {
  return FindObjectById(held, true, id) != nullptr;
}

// Takes the record's subjects out of the area's list; the published items stop naming them.
void TakeSubjectsOut(ChartArea& area, UndoRecord& undo) {
  undo.held.clear();
  undo.positions.clear();
  ObjectList kept;
  for (size_t at = 0; at < area.objects.size(); ++at) {
    auto& object = area.objects[at];
    if (std::ranges::find(undo.subjects, object.get()) != undo.subjects.end()) {
      undo.positions.push_back(at);
      undo.held.push_back(std::move(object));
    } else {
      kept.push_back(std::move(object));
    }
  }
  area.objects = std::move(kept);
  undo.otherItems = area.publishedItems;
  for (PublishedItem& item : area.publishedItems) {
    std::erase_if(item.objectIds, [&](int32_t id) { return NamesHeldObject(undo.held, id); });
  }
}

// Puts the held subjects back where they stood, and the published items as they were.
void PutSubjectsBack(ChartArea& area, UndoRecord& undo) {
  for (size_t i = 0; i < undo.held.size(); ++i) {
    const size_t at = std::min(undo.positions[i], area.objects.size());
    area.objects.insert(area.objects.begin() + ptrdiff_t(at), std::move(undo.held[i]));
  }
  undo.held.clear();
  undo.positions.clear();
  std::swap(area.publishedItems, undo.otherItems);
}

}  // namespace

void MarkAreaModified(ChartArea& area) {
  area.modified = true;
  area.autoSavePending = true;
  area.changeMask |= kChangedObjects;
}

void BeginUndoableAction(ChartArea& area, UndoKind kind) {
  CommitUndoState(area);
  area.undo.kind = kind;
  area.undo.done = true;
  SaveSelectionFlags(area.objects);
}

void CommitUndoState(ChartArea& area) {
  if (area.undo.kind == UndoKind::kNone) return;
  area.undo = UndoRecord();  // frees the objects that stay out of the area
}

void RecordAddedObjects(ChartArea& area, std::vector<DrawObject*> added) {
  BeginUndoableAction(area, UndoKind::kObjectsAdded);
  area.undo.subjects = std::move(added);
}

void RemoveObjectsWithUndo(ChartArea& area, const std::vector<DrawObject*>& objects,
                           UndoKind kind) {
  if (!RemovesObjects(kind) || objects.empty()) return;
  BeginUndoableAction(area, kind);
  for (const auto& object : area.objects) {
    if (std::ranges::find(objects, object.get()) != objects.end()) {
      area.undo.subjects.push_back(object.get());
    }
  }
  TakeSubjectsOut(area, area.undo);
  MarkAreaModified(area);
  RebuildSelection(area);
}

bool CanUndoObjects(const ChartArea& area) {
  return AddsObjects(area.undo.kind) || RemovesObjects(area.undo.kind);
}

bool UndoLastAction(ChartArea& area) {
  UndoRecord& undo = area.undo;
  if (!CanUndoObjects(area)) return false;
  // Undoing an addition and redoing a removal take the objects out; the others put them back.
  if (AddsObjects(undo.kind) == undo.done) {
    TakeSubjectsOut(area, undo);
  } else {
    PutSubjectsBack(area, undo);
  }
  undo.done = !undo.done;
  MarkAreaModified(area);
  RebuildSelection(area);
  return true;
}

}  // namespace zq
