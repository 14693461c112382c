/*
 * Records the last undoable action of an area in its single record, area.undo, and plays it back
 * in either direction. A Record function or an action such as GroupSelection calls
 * BeginUndoableAction, which commits the record before it, and then fills in what the way back
 * needs. UndoLastAction serves as undo and as redo: it exchanges the recorded state with the
 * current one, or applies a signed distance, and flips undo.done. Objects taken out of the area
 * are owned by undo.held, so that the plain pointers in subjects, groups and group still point at
 * live objects while the record lasts.
 */
#include "chart/objects/undo.h"

#include <algorithm>
#include <utility>

#include "chart/links/linked_objects.h"
#include "chart/links/published_items.h"
#include "chart/objects/arrange.h"
#include "chart/objects/chart_objects.h"
#include "chart/objects/selection.h"
#include "platform/ui/text_edit.h"

namespace zq {
namespace {

bool AddsObjects(UndoKind kind) { return kind == UndoKind::kObjectsAdded; }
bool RemovesObjects(UndoKind kind) {
  return kind == UndoKind::kObjectsCleared || kind == UndoKind::kObjectsCut;
}
bool ReordersObjects(UndoKind kind) {
  return kind == UndoKind::kToFrontOrBack || kind == UndoKind::kOneLayer;
}

// Only the objects at the top of the list are marked; members of groups keep the marks they have.
void SaveSelectionFlags(ObjectList& list) {
  for (const auto& object : list) {
    object->Set(kObjectSavedSelection, object->Has(kObjectSelected));
  }
}

// The selection as it was when the action began becomes the selection again, and the one of the
// moment is kept for the way back.
void SwapSelectionMarks(ObjectList& list) {
  for (const auto& object : list) {
    const bool saved = object->Has(kObjectSavedSelection);
    object->Set(kObjectSavedSelection, object->Has(kObjectSelected));
    object->Set(kObjectSelected, saved);
  }
}

// Takes the record's subjects out of the area's list. The published items stop naming them at
// once, and the host hears of it; each keeps its old list until the record is committed.
void TakeSubjectsOut(ChartArea& area, UndoRecord& undo) {
  undo.held.clear();
  undo.positions.clear();
  // The mark is set only round the unlinking, which is given no list of its own and so finds the
  // leaving objects by it.
  SetListMarkFlag(undo.subjects, true);
  UnlinkRemovedFromPublishedItems(area, true);
  SetListMarkFlag(undo.subjects, false);
  ObjectList kept;
  for (size_t at = 0; at < area.objects.size(); ++at) {
    auto& object = area.objects[at];
    if (std::ranges::find(undo.subjects, object.get()) != undo.subjects.end()) {
      // Positions count in the list as it was before anything left it: taking B and D out of A B C
      // D records 1 and 3 and keeps A C. They come out ascending, which PutSubjectsBack relies on.
      undo.positions.push_back(at);
      undo.held.push_back(std::move(object));
    } else {
      kept.push_back(std::move(object));
    }
  }
  area.objects = std::move(kept);
}

// Puts the held subjects back where they stood, and the published items as they were.
void PutSubjectsBack(ChartArea& area, UndoRecord& undo) {
  for (size_t i = 0; i < undo.held.size(); ++i) {
    // Because the positions ascend, each is right again by the time it is used: into A C goes B at
    // 1, then D at 3, giving A B C D. The limit puts an object at the end when the list has become
    // too short for its position.
    const size_t at = std::min(undo.positions[i], area.objects.size());
    area.objects.insert(area.objects.begin() + ptrdiff_t(at), std::move(undo.held[i]));
  }
  undo.held.clear();
  undo.positions.clear();
  RestorePublishedData(area, true);
}

std::vector<DrawObject*> TopLevelOrder(const ObjectList& list) {
  std::vector<DrawObject*> order;
  for (const auto& object : list) order.push_back(object.get());
  return order;
}

// Puts the area's list into the recorded order and records the order it had.
void SwapOrder(ChartArea& area, UndoRecord& undo) {
  // Taken before any object is moved out, since the moved-from entries are null afterwards.
  std::vector<DrawObject*> current = TopLevelOrder(area.objects);
  ObjectList reordered;
  for (DrawObject* wanted : undo.otherOrder) {
    auto at = std::ranges::find_if(area.objects, [&](const auto& o) { return o.get() == wanted; });
    if (at != area.objects.end()) reordered.push_back(std::move(*at));
  }
  // Objects that the recorded order does not name go last rather than being lost; entries already
  // moved are null and are skipped.
  for (auto& left : area.objects)
    if (left) reordered.push_back(std::move(left));
  area.objects = std::move(reordered);
  undo.otherOrder = std::move(current);
  std::swap(area.publishedItems, undo.otherItems);
}

// Ownership passes to the caller. When the object is not in the list the answer is null and `at`
// keeps its value.
std::unique_ptr<DrawObject> TakeOut(ObjectList& list, const DrawObject* object, size_t* at) {
  for (size_t i = 0; i < list.size(); ++i) {
    if (list[i].get() != object) continue;
    std::unique_ptr<DrawObject> taken = std::move(list[i]);
    list.erase(list.begin() + ptrdiff_t(i));
    if (at) *at = i;
    return taken;
  }
  return nullptr;
}

// Takes the recorded group apart, its members back where they stood; the group is kept.
void SplitGroup(ChartArea& area, UndoRecord& undo) {
  size_t groupAt = 0;
  std::unique_ptr<DrawObject> group = TakeOut(area.objects, undo.group, &groupAt);
  if (!group) return;
  ObjectList& members = *group->Members();
  for (size_t i = 0; i < members.size(); ++i) {
    // With B and D of A B C D grouped as G, the positions are 1 and 3 and the list is A G C.
    // Taking G out leaves A C, then B goes in at 1 and D at 3. A member without a recorded
    // position goes to the end.
    const size_t at = std::min(i < undo.positions.size() ? undo.positions[i] : area.objects.size(),
                               area.objects.size());
    members[i]->Set(kObjectSelected, group->Has(kObjectSelected));
    area.objects.insert(area.objects.begin() + ptrdiff_t(at), std::move(members[i]));
  }
  // The entries are null after the moves, so the kept group is emptied for JoinGroup to fill
  // again.
  members.clear();
  undo.positions.push_back(groupAt);  // the last position is the group's own
  undo.held.clear();
  undo.held.push_back(std::move(group));
}

// Puts the members recorded for the held group back into it, and the group in its place.
void JoinGroup(ChartArea& area, UndoRecord& undo) {
  if (undo.held.empty() || undo.positions.empty()) return;
  std::unique_ptr<DrawObject> group = std::move(undo.held.front());
  undo.held.clear();
  // SplitGroup put the group's own place last, behind those of the members.
  const size_t groupAt = undo.positions.back();
  undo.positions.pop_back();
  std::vector<size_t> positions;
  // The positions are looked up before the first member leaves, as SplitGroup needs them counted
  // in the full list: B and D of A B C D give 1 and 3, where lookups between the removals would
  // give 1 and 2.
  for (DrawObject* member : undo.subjects) {
    const auto at =
        std::ranges::find_if(area.objects, [&](const auto& o) { return o.get() == member; });
    if (at != area.objects.end()) positions.push_back(size_t(at - area.objects.begin()));
  }
  for (DrawObject* member : undo.subjects) {
    if (std::unique_ptr<DrawObject> taken = TakeOut(area.objects, member, nullptr)) {
      taken->Set(kObjectSelected, false);
      group->Members()->push_back(std::move(taken));
    }
  }
  undo.positions = std::move(positions);
  const size_t at = std::min(groupAt, area.objects.size());
  group->Set(kObjectSelected, true);
  area.objects.insert(area.objects.begin() + ptrdiff_t(at), std::move(group));
  // `group` is null after the move, but undo.group still points at the same object, now owned by
  // the list.
  RecomputeObjectBounds(*undo.group);
}

// Undoing an ungrouping: each group takes its members back and stands where the first of them
// stands.
void RejoinUngroupedMembers(ChartArea& area, UndoRecord& undo) {
  size_t next = 0;
  for (size_t i = 0; i < undo.groups.size() && i < undo.held.size(); ++i) {
    std::unique_ptr<DrawObject> group = std::move(undo.held[i]);
    ObjectList& members = *group->Members();
    size_t at = area.objects.size();
    // `next` runs on through the subjects across the groups: counts of 2 and 3 give subjects 0 and
    // 1 to the first group and 2 to 4 to the second. It advances for a member that is not found as
    // well, so the later groups stay aligned.
    for (size_t n = 0; n < undo.memberCounts[i]; ++n, ++next) {
      size_t found = 0;
      std::unique_ptr<DrawObject> member = TakeOut(area.objects, undo.subjects[next], &found);
      if (!member) continue;
      // Members at 1 and 4 are found at 1 and then, with the first one gone, at 3; the group goes
      // in at 1. With no member found it goes to the end.
      at = std::min(at, found);
      member->Set(kObjectSelected, false);
      members.push_back(std::move(member));
    }
    RecomputeObjectBounds(*group);
    group->Set(kObjectSelected, true);
    area.objects.insert(area.objects.begin() + ptrdiff_t(std::min(at, area.objects.size())),
                        std::move(group));
  }
  undo.held.clear();
}

// Redoing it: the recorded groups are taken apart again.
void UngroupRecordedGroups(ChartArea& area, UndoRecord& undo) {
  // RegroupSelection is given picked objects, as in UngroupSelection. Its result has to be kept in
  // held: it owns the groups that undo.groups points at, and RejoinUngroupedMembers pairs held[i]
  // with memberCounts[i].
  for (DrawObject* group : undo.groups) group->Set(kObjectPicked, true);
  undo.held = RegroupSelection(area, true, true);
  for (const auto& record : undo.held) record->Set(kObjectPicked, false);
}

void MoveObjects(const std::vector<DrawObject*>& objects, int32_t dh, int32_t dv) {
  OffsetObjectList(dh, dv, objects);
  for (DrawObject* object : objects) SetObjectChangedFlag(*object, true);
}

void TurnObjects(const std::vector<DrawObject*>& objects, int16_t angle) {
  for (DrawObject* object : objects) {
    // The double remainder keeps the angle in 0 to 359 for negative sums too: 30 turned by -90 is
    // -60, which becomes 300.
    object->angle = int16_t(((object->angle + angle) % 360 + 360) % 360);
    SetObjectChangedFlag(*object, true);
  }
}

// End 0 is the start and any other number the end; the reference lets SwapLineEnd exchange the
// point in place.
DocPoint& LineEnd(LineData& line, int16_t end) { return end == 0 ? line.start : line.end; }

// The text object's text, links and bounds and the recorded ones change places; a text being
// typed in keeps its caret in the text that comes back.
void KeepTextSelection(UndoRecord& undo, const TextEdit& record) {
  undo.otherSelStart = record.selStart;
  undo.otherSelEnd = record.selEnd;
}

// The text swaps with the kept one, each side with the selection it had.
void SwapText(ChartArea& area, UndoRecord& undo) {
  if (undo.subjects.empty() || !undo.otherText) return;
  DrawObject& object = *undo.subjects.front();
  auto* data = std::get_if<TextData>(&object.data);
  if (!data) return;
  const TextEdit* before = data->text.get();
  // Read before the swap, after which this record belongs to undo.otherText. A text without a
  // record counts as a selection from 0 to 0.
  const int leftStart = before ? before->selStart : 0, leftEnd = before ? before->selEnd : 0;
  std::swap(*data, *undo.otherText);
  std::swap(object.bounds, undo.otherRect);
  if (TextEdit* record = data->text.get()) {
    record->active = area.editedText == &object;
    // The kept selection is held to the length of the text that came back: 5 to 9 in a text of
    // length 7 becomes 5 to 7. The end is limited from below by the start, so the two cannot
    // cross.
    const int start = std::clamp(undo.otherSelStart, 0, record->Length());
    TbxTESetSelect(start, std::clamp(undo.otherSelEnd, start, record->Length()), record);
  }
  undo.otherSelStart = leftStart;
  undo.otherSelEnd = leftEnd;
  SetObjectChangedFlag(object, true);
}

void SwapLineEnd(UndoRecord& undo) {
  if (undo.subjects.empty()) return;
  DrawObject& object = *undo.subjects.front();
  auto* line = std::get_if<LineData>(&object.data);
  if (!line) return;
  // After the swap the record holds the point just replaced, so the same call redoes the move. The
  // bounds follow from the points and are worked out anew.
  std::swap(LineEnd(*line, undo.vertex), undo.otherPoint);
  RecomputeObjectBounds(object);
  SetObjectChangedFlag(object, true);
}

// ApplyAttributeChangeList adds these bits to the area's change mask. They are distinct between
// the kinds but for kRectangle, whose 0x30003F0 takes in all of kPosition's 0x3C0.
uint32_t DirtyBitsOf(AttributeKind kind) {
  switch (kind) {
    case AttributeKind::kFillPaint: return 0x800;
    case AttributeKind::kFillColour: return 0x1000;
    case AttributeKind::kPenPaint: return 0x2000;
    case AttributeKind::kPenColour: return 0x4000;
    case AttributeKind::kPenWidth: return 0x8000;
    case AttributeKind::kTextAndJustification: return 0x3C0000;
    case AttributeKind::kCornerRadius: return 0x800000;
    case AttributeKind::kLineEnds: return 0x30000;
    case AttributeKind::kPosition: return 0x3C0;
    case AttributeKind::kAngle: return 0x400;
    case AttributeKind::kRectangle: return 0x30003F0;
  }
  return 0;
}

// The writing half of a pair with ReadAttribute: both must pack a kind's value in the same way, or
// an undo would put back something else. Pen, fill and type data are tested before use, so a kind
// that the object has no place for changes nothing.
void PutAttribute(ChartArea& area, DrawObject& object, AttributeKind kind,
                  const AttributeChange& value) {
  PenAttributes* pen = ObjectPen(object);
  FillAttributes* fill = ObjectFill(object);
  switch (kind) {
    case AttributeKind::kFillPaint:
      if (fill) *fill = {value.paint.kind, fill->spare, fill->colour, value.paint.pattern};
      if (auto* bitmap = std::get_if<BitmapData>(&object.data)) {
        bitmap->colourMode = value.paint.kind;
        // The 16-bit value travels in the first two pattern bytes, high byte first: 0x12 and 0x34
        // make 0x1234, and ReadAttribute splits it the same way.
        bitmap->copyPlain = uint16_t(value.paint.pattern[0] << 8 | value.paint.pattern[1]);
      }
      break;
    case AttributeKind::kFillColour:
      if (fill) fill->colour = value.number;
      if (auto* bitmap = std::get_if<BitmapData>(&object.data)) bitmap->colour = value.number;
      break;
    case AttributeKind::kPenPaint:
      if (pen) {
        pen->kind = value.paint.kind;
        pen->pattern = value.paint.pattern;
      }
      break;
    case AttributeKind::kPenColour:
      if (pen) pen->colour = value.number;
      break;
    case AttributeKind::kPenWidth:
      if (pen) pen->width = int16_t(value.number);
      break;
    case AttributeKind::kCornerRadius:
      if (auto* rect = std::get_if<RectangleData>(&object.data))
        rect->corner = int32_t(value.number);
      break;
    case AttributeKind::kLineEnds:
      if (auto* line = std::get_if<LineData>(&object.data)) line->arrows = uint8_t(value.number);
      break;
    case AttributeKind::kPosition:
      // Only the left and top of the recorded rectangle count; its size is ignored. From left 100
      // to a recorded 40 the offset is -60, worked out in 64 bits so that coordinates far apart do
      // not overflow before Saturated.
      OffsetObject(object, Saturated(int64_t(value.rect.left) - object.bounds.left),
                   Saturated(int64_t(value.rect.top) - object.bounds.top));
      break;
    case AttributeKind::kAngle: object.angle = int16_t(value.number); break;
    case AttributeKind::kRectangle: SetObjectRectThroughList(area, value.rect, object); break;
    case AttributeKind::kTextAndJustification:
      if (auto* text = std::get_if<TextData>(&object.data); text && value.text) {
        *text = *value.text;
        object.bounds = value.rect;
      }
      break;
  }
}

}  // namespace

void MarkAreaModified(ChartArea& area) {
  area.modified = true;
  area.autoSavePending = true;
  area.changeMask |= kChangedObjects;
}

// Sets the change mask without marking the area as modified or due for an automatic save;
// MarkAreaModified does that.
void MarkObjectChanged(ChartArea& area, DrawObject& object) {
  object.Set(kObjectChanged, true);
  area.changeMask |= kChangedObjects;
}

// Commits first, so objects held by the previous record are freed here and pointers to them must
// not be used afterwards. Callers fill in subjects and values after this call, as the new record
// starts empty. The selection flags saved here are the ones that undo brings back, so a change of
// selection made before the call is not undone.
void BeginUndoableAction(ChartArea& area, UndoKind kind) {
  CommitUndoState(area);
  area.undo.kind = kind;
  area.undo.done = true;
  SaveSelectionFlags(area.objects);
}

void RestorePublishedData(ChartArea& area, bool notify) {
  for (PublishedItem& item : area.publishedItems) {
    // An item without a saved list has nothing to swap and is not reported as changed.
    if (!item.savedObjectIds) continue;
    // The lists swap, so that a redo takes the objects out of the items again.
    std::swap(item.objectIds, *item.savedObjectIds);
    item.changed = true;
    area.publishedItemsChanged = true;
  }
  if (notify) NotifyChangedPublishedItems(area);
}

void CommitUndoState(ChartArea& area) {
  if (area.undo.kind == UndoKind::kNone) return;
  area.undo = UndoRecord();  // frees the objects that stay out of the area
  // The removal is final: items that it emptied go.
  for (PublishedItem& item : area.publishedItems) item.savedObjectIds.reset();
  WithdrawEmptyPublishedItems(area);
}

// The objects must stand in area.objects by the time of an undo: TakeSubjectsOut looks for them
// there and moves them into held.
void RecordAddedObjects(ChartArea& area, std::vector<DrawObject*> added) {
  BeginUndoableAction(area, UndoKind::kObjectsAdded);
  area.undo.subjects = std::move(added);
}

void RemoveObjectsWithUndo(ChartArea& area, const std::vector<DrawObject*>& objects,
                           UndoKind kind) {
  if (!RemovesObjects(kind) || objects.empty()) return;
  BeginUndoableAction(area, kind);
  // Subjects are gathered in list order, whatever the order of `objects`. An object that is not at
  // the top of the area's list, such as a member of a group, is passed over.
  for (const auto& object : area.objects) {
    if (std::ranges::find(objects, object.get()) != objects.end()) {
      area.undo.subjects.push_back(object.get());
    }
  }
  TakeSubjectsOut(area, area.undo);
  MarkAreaModified(area);
  // The selection may still point at objects that are now in held, so it is gathered again from
  // what is left.
  RebuildSelection(area);
}

// `dh` and `dv` are the distance that the objects were moved: undo applies it negated, redo as it
// is. Nothing moves here.
void RecordMove(ChartArea& area, std::vector<DrawObject*> moved, int32_t dh, int32_t dv) {
  BeginUndoableAction(area, UndoKind::kObjectsMoved);
  area.undo.subjects = std::move(moved);
  area.undo.dh = dh;
  area.undo.dv = dv;
}

// `oldRect` is the frame from before the resize, measured as ResizeFrameOf does it: an object's
// own bounds when it is alone, the bounds round all of them for several.
void RecordResize(ChartArea& area, std::vector<DrawObject*> resized, const DocRect& oldRect) {
  BeginUndoableAction(area, UndoKind::kObjectsResized);
  area.undo.subjects = std::move(resized);
  area.undo.otherRect = oldRect;
}

void RecordLineEndMove(ChartArea& area, DrawObject& line, int16_t end, DocPoint oldPoint) {
  BeginUndoableAction(area, UndoKind::kObjectReshaped);
  area.undo.subjects = {&line};
  area.undo.vertex = end;
  area.undo.otherPoint = oldPoint;
}

// Has to be called before the reordering, since the order and the published items are copied as
// they stand and become the state that undo brings back.
void RecordOrderChange(ChartArea& area, UndoKind kind, uint8_t direction) {
  if (!ReordersObjects(kind)) return;
  BeginUndoableAction(area, kind);
  area.undo.otherOrder = TopLevelOrder(area.objects);
  area.undo.otherItems = area.publishedItems;
  area.undo.direction = direction;
}

// The list carries the values from before the change, as ApplyAttributeChangeList writes what it
// holds into the objects.
void RecordAttributeChange(ChartArea& area, AttributeChangeList changes) {
  BeginUndoableAction(area, UndoKind::kAttributeChange);
  area.undo.changes = std::move(changes);
}

void RecordTextChange(ChartArea& area, DrawObject& text, UndoKind kind) {
  const UndoRecord& undo = area.undo;
  // Further editing of the same text joins the open record, so that one undo takes back the whole
  // run. After an undo `done` is false and a new record starts.
  const bool continuing = undo.kind == kind && undo.done && undo.subjects.size() == 1 &&
                          undo.subjects.front() == &text && kind == UndoKind::kTextEditing;
  if (continuing) return;
  const auto* data = std::get_if<TextData>(&text.data);
  if (!data) return;
  BeginUndoableAction(area, kind);
  area.undo.subjects = {&text};
  area.undo.otherText = *data;
  area.undo.otherRect = text.bounds;
  if (const TextEdit* record = data->text.get()) KeepTextSelection(area.undo, *record);
}

void SaveTextSelection(ChartArea& area) {
  const auto* data = area.editedText ? std::get_if<TextData>(&area.editedText->data) : nullptr;
  // The record keeps one selection, that of its first subject, so nothing is saved while another
  // text is being edited.
  if (!data || !data->text || area.undo.subjects.empty() ||
      area.undo.subjects.front() != area.editedText)
    return;
  KeepTextSelection(area.undo, *data->text.get());
}

void BeginTextUndo(ChartArea& area, TextUndoOperation operation) {
  if (!area.editedText) return;
  const UndoRecord& undo = area.undo;
  // An open record for this text keeps the operation and the selection it started with.
  const bool pending = undo.kind == UndoKind::kTextEditing && undo.done &&
                       undo.subjects.size() == 1 && undo.subjects.front() == area.editedText;
  if (pending) return;
  RecordTextChange(area, *area.editedText, UndoKind::kTextEditing);
  area.undo.textOperation = uint8_t(operation);
  SaveTextSelection(area);
}

AttributeChange ReadAttribute(const DrawObject& constObject, AttributeKind kind) {
  // The cast is there for ObjectPen and ObjectFill; nothing is written through it.
  DrawObject& object = const_cast<DrawObject&>(constObject);
  AttributeChange value{.objectId = object.id};
  const PenAttributes* pen = ObjectPen(object);
  const FillAttributes* fill = ObjectFill(object);
  const auto* bitmap = std::get_if<BitmapData>(&object.data);
  switch (kind) {
    case AttributeKind::kFillPaint:
      if (fill) value.paint = *fill;
      if (bitmap) {
        value.paint.kind = bitmap->colourMode;
        value.paint.pattern = {uint8_t(bitmap->copyPlain >> 8), uint8_t(bitmap->copyPlain)};
      }
      break;
    case AttributeKind::kFillColour:
      value.number = fill ? fill->colour : bitmap ? bitmap->colour : 0;
      break;
    case AttributeKind::kPenPaint:
      if (pen) value.paint = {pen->kind, pen->spare, pen->colour, pen->pattern};
      break;
    case AttributeKind::kPenColour: value.number = pen ? pen->colour : 0; break;
    // Going through uint16_t keeps a negative width from filling the upper half: -1 becomes 65535,
    // and the int16_t in PutAttribute turns that back into -1. The angle below travels the same
    // way.
    case AttributeKind::kPenWidth: value.number = pen ? uint32_t(uint16_t(pen->width)) : 0; break;
    case AttributeKind::kCornerRadius:
      if (auto* rect = std::get_if<RectangleData>(&object.data))
        value.number = uint32_t(rect->corner);
      break;
    case AttributeKind::kLineEnds:
      if (auto* line = std::get_if<LineData>(&object.data)) value.number = line->arrows;
      break;
    case AttributeKind::kPosition:
    case AttributeKind::kRectangle: value.rect = object.bounds; break;
    case AttributeKind::kAngle: value.number = uint32_t(uint16_t(object.angle)); break;
    case AttributeKind::kTextAndJustification:
      if (const auto* text = std::get_if<TextData>(&object.data)) {
        value.text = *text;
        value.rect = object.bounds;
      }
      break;
  }
  return value;
}

void ApplyAttributeChangeList(ChartArea& area, AttributeChangeList& changes) {
  for (auto element = changes.elements.rbegin(); element != changes.elements.rend(); ++element) {
    // Found by id, not by pointer; a change whose object is not found is skipped and keeps its
    // value.
    DrawObject* object = FindObjectById(area.objects, true, element->objectId);
    if (!object) continue;
    // Read before the write, so that the element can take the old value and the next call goes the
    // other way.
    AttributeChange old = ReadAttribute(*object, changes.kind);
    PutAttribute(area, *object, changes.kind, *element);
    if (changes.kind == AttributeKind::kPenWidth || changes.kind == AttributeKind::kAngle)
      element->number = old.number;
    else
      *element = old;
    SetObjectChangedFlag(*object, true);
    area.changeMask |= DirtyBitsOf(changes.kind);
  }
}

DocRect ResizeFrameOf(const std::vector<DrawObject*>& objects) {
  return objects.size() == 1 ? objects.front()->bounds : GetObjectListBounds(objects);
}

void SetObjectsRect(const std::vector<DrawObject*>& objects, const DocRect& rect) {
  if (objects.empty()) return;
  if (objects.size() == 1) {
    SetObjectRect(*objects.front(), rect);
    SetObjectChangedFlag(*objects.front(), true);
    return;
  }
  // Each object keeps its place within the rectangle round all of them.
  const DocRect from = GetObjectListBounds(objects);
  // At least 1, so that objects without any width, such as one upright line, do not cause a
  // division by zero.
  const int64_t fromWidth = std::max<int64_t>(int64_t(from.right) - from.left, 1);
  const int64_t fromHeight = std::max<int64_t>(int64_t(from.top) - from.bottom, 1);
  const int64_t toWidth = int64_t(rect.right) - rect.left;
  const int64_t toHeight = int64_t(rect.top) - rect.bottom;
  const auto mapH = [&](int32_t h) {
    // From a frame at left 100, width 200, to one at left 0, width 100, h 150 maps to 0 + 50 * 100
    // / 200 = 25.
    return Saturated(rect.left + (int64_t(h) - from.left) * toWidth / fromWidth);
  };
  const auto mapV = [&](int32_t v) {
    // v grows upwards here, so distances are measured down from the top: from top 400, height 200,
    // to top 300, height 100, v 300 maps to 300 - 100 * 100 / 200 = 250.
    return Saturated(rect.top - (int64_t(from.top) - v) * toHeight / fromHeight);
  };
  for (DrawObject* object : objects) {
    const DocRect b = object->bounds;
    SetObjectRect(*object, {mapV(b.top), mapH(b.left), mapV(b.bottom), mapH(b.right)});
    SetObjectChangedFlag(*object, true);
  }
}

bool GroupSelection(ChartArea& area) {
  std::vector<DrawObject*> chosen;
  std::vector<size_t> positions;
  for (size_t i = 0; i < area.objects.size(); ++i) {
    if (area.objects[i]->Has(kObjectSelected)) {
      chosen.push_back(area.objects[i].get());
      positions.push_back(i);
    }
  }
  // Leaves before BeginUndoableAction, so a refused grouping keeps the previous undo record.
  if (chosen.size() < 2) return false;
  BeginUndoableAction(area, UndoKind::kGroup);
  ObjectList members;
  for (DrawObject* object : chosen) {
    members.push_back(TakeOut(area.objects, object, nullptr));
    members.back()->Set(kObjectSelected, false);
  }
  std::unique_ptr<DrawObject> group = NewGroupObject(std::move(members), area.settings.defaultTag);
  group->id = ++area.settings.objectIdCounter;
  group->Set(kObjectSelected, true);
  area.undo.group = group.get();
  area.undo.subjects = chosen;
  // These were counted before any member left the list, as SplitGroup expects. The first of them
  // still fits the insertion below, since no object in front of it was removed.
  area.undo.positions = positions;
  // The group takes the place of the backmost of its members.
  area.objects.insert(area.objects.begin() + ptrdiff_t(std::min(positions.front(), area.objects.size())),
                      std::move(group));
  MarkAreaModified(area);
  RebuildSelection(area);
  return true;
}

bool UngroupSelection(ChartArea& area) {
  // Committed before the published items are copied, as committing can withdraw emptied items,
  // which an undo must not bring back. The earlier action is given up even when nothing gets
  // ungrouped.
  CommitUndoState(area);
  PickSelectedObjects(area);
  const SelectionGroupState state = GetSelectionGroupState(area);
  const bool ungroups = state.anyPickedGroup && state.count <= kMaxListObjects;
  if (ungroups) {
    const std::vector<PublishedItem> items = area.publishedItems;
    BeginUndoableAction(area, UndoKind::kUngroup);
    UndoRecord& undo = area.undo;
    undo.otherItems = items;
    // The groups, their member counts and the members have to be noted before RegroupSelection
    // takes the groups apart. The members go into one flat list, which RejoinUngroupedMembers
    // divides by the counts.
    for (const auto& object : area.objects) {
      if (!object->Has(kObjectPicked) || !object->Members()) continue;
      undo.groups.push_back(object.get());
      undo.memberCounts.push_back(object->Members()->size());
      for (const auto& member : *object->Members()) undo.subjects.push_back(member.get());
    }
    undo.held = RegroupSelection(area, true, true);
    MarkAreaModified(area);
    RebuildSelection(area);
  }
  SetObjectListFlagRecursive(area.objects, false);
  // The groups are no longer in area.objects, which the call above goes through, so their mark is
  // cleared here. When nothing was ungrouped, held is empty.
  for (const auto& record : area.undo.held) record->Set(kObjectPicked, false);
  return ungroups;
}

// A record of a kChartPartChange may exist, but UndoLastAction does not play it back.
bool CanUndo(const ChartArea& area) {
  const UndoKind kind = area.undo.kind;
  return kind != UndoKind::kNone && kind != UndoKind::kChartPartChange;
}

bool UndoLastAction(ChartArea& area) {
  UndoRecord& undo = area.undo;
  if (!CanUndo(area)) return false;
  const bool undoing = undo.done;
  const int sign = undoing ? -1 : 1;
  // Comes before the objects move: held ones are not in the list and keep the flags they left
  // with, so an object cut while selected comes back selected.
  SwapSelectionMarks(area.objects);
  switch (undo.kind) {
    case UndoKind::kObjectsAdded:
    case UndoKind::kObjectsCleared:
    case UndoKind::kObjectsCut:
      // Undoing an addition and redoing a removal take the objects out; the others put them back.
      if (AddsObjects(undo.kind) == undoing)
        TakeSubjectsOut(area, undo);
      else
        PutSubjectsBack(area, undo);
      break;
    case UndoKind::kObjectsMoved:
      MoveObjects(undo.subjects, sign * undo.dh, sign * undo.dv);
      // The RebuildSelection at the end may replace this code with kSelectionChanged, when the
      // selected members change and the host's mask does not ask for this event.
      area.eventCode = AreaEventCode::kObjectsMoved;
      break;
    case UndoKind::kObjectsTurned:
      TurnObjects(undo.subjects, int16_t(sign * undo.angle));
      area.eventCode = AreaEventCode::kObjectsTurned;
      break;
    case UndoKind::kObjectsResized: {
      // Measured before the resize overwrites it; it becomes the frame that the next call goes
      // back to.
      const DocRect current = ResizeFrameOf(undo.subjects);
      SetObjectsRect(undo.subjects, undo.otherRect);
      FitResizedCharts(area, undo.subjects);
      undo.otherRect = current;
      area.eventCode = AreaEventCode::kObjectsResized;
      break;
    }
    case UndoKind::kObjectReshaped:
      SwapLineEnd(undo);
      area.eventCode = AreaEventCode::kLineEndMoved;
      break;
    case UndoKind::kAttributeChange: ApplyAttributeChangeList(area, undo.changes); break;
    case UndoKind::kTextTyping:
    case UndoKind::kTextEditing: SwapText(area, undo); break;
    case UndoKind::kToFrontOrBack:
    case UndoKind::kOneLayer: SwapOrder(area, undo); break;
    case UndoKind::kGroup:
      if (undoing)
        SplitGroup(area, undo);
      else
        JoinGroup(area, undo);
      break;
    case UndoKind::kUngroup:
      if (undoing)
        RejoinUngroupedMembers(area, undo);
      else
        UngroupRecordedGroups(area, undo);
      // The items are swapped in both directions, so the one copy in the record serves undo and
      // redo.
      std::swap(area.publishedItems, undo.otherItems);
      break;
    default: break;
  }
  undo.done = !undo.done;
  MarkAreaModified(area);
  // Comes last, since the list and the flags that it gathers from are final only now.
  RebuildSelection(area);
  return true;
}

}  // namespace zq
