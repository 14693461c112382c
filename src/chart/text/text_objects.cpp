/*
 * Applies typing, deletion, caret moves and field values to text objects while keeping the list of
 * links in step with the characters. A user edit runs in a fixed order: record the undo state, let
 * CanEditTextObject widen the selection and adjust the links, change the TextEdit record, then
 * mark and lay out the object. The links go first because their shift is worked out from the
 * selection that is about to be replaced. area.editedText names the object being typed in, and
 * starting on another object ends the earlier typing.
 */
#include "chart/text/text_objects.h"

#include <algorithm>

#include "chart/links/published_items.h"
#include "chart/objects/selection.h"
#include "chart/objects/undo.h"
#include "chart/text/text_records.h"
#include "chart/view/coordinates.h"
#include "chart/view/view_layout.h"
#include "platform/graphics/port.h"
#include "platform/ui/events.h"
#include "platform/ui/sound.h"

namespace zq {
namespace {

// A link covers start - 1 up to start - 1 + length.
int LinkBegin(const FieldTextRecord& link) { return link.start - 1; }
// The end is exclusive: start 4 with length 3 covers offsets 3, 4 and 5, so the link ends at 6.
int LinkEnd(const FieldTextRecord& link) { return link.start - 1 + link.length; }

TextData* TextOf(DrawObject& object) { return std::get_if<TextData>(&object.data); }

void Refuse() { TbxSysBeep(); }

// A link that begins exactly at the position moves too; one that begins before it stays, even if
// it reaches past it.
void ShiftLinksAfter(std::vector<FieldTextRecord>& links, int position, int by) {
  for (FieldTextRecord& link : links)
    if (link.start - 1 >= position) link.start = int16_t(link.start + by);
}

// Call this after the record has changed, because the layout measures the text as it then stands.
void TextChanged(ChartArea& area, DrawObject& object) {
  area.modified = true;
  area.autoSavePending = true;
  SetObjectChangedFlag(object, true);
  LayoutTextObject(area, object);
}

}  // namespace

bool FindFieldLinksInRange(const std::vector<FieldTextRecord>& links, int start, int end,
                           size_t& first, size_t& last) {
  first = last = 0;
  if (end <= start) return false;
  for (size_t i = 0; i < links.size(); ++i) {
    // Links that only touch the range do not meet it: a link over 3..6 is passed over for a range
    // that begins at 6.
    if (LinkEnd(links[i]) <= start || LinkBegin(links[i]) >= end) continue;
    if (first == 0) first = i + 1;
    last = i + 1;
  }
  return first != 0;
}

std::vector<FieldTextRecord> CopyFieldLinksInRange(const std::vector<FieldTextRecord>& links,
                                                   int start, int end) {
  std::vector<FieldTextRecord> copies;
  for (const FieldTextRecord& link : links) {
    // A link cut by either end is left out, not shortened.
    if (LinkBegin(link) < start || LinkEnd(link) > end || link.length <= 0) continue;
    FieldTextRecord copy = link;
    // The copy still counts from 1: a link with start 8 copied from offset 5 gets start 3.
    copy.start = int16_t(link.start - start);
    copies.push_back(std::move(copy));
  }
  return copies;
}

void MergeFieldLinks(int position, std::vector<FieldTextRecord> added,
                     std::vector<FieldTextRecord>& links) {
  for (FieldTextRecord& link : added) {
    // Reverses the subtraction in CopyFieldLinksInRange: start 3 merged at position 5 becomes 8.
    link.start = int16_t(link.start + position);
    links.push_back(std::move(link));
  }
  std::ranges::stable_sort(links, {}, &FieldTextRecord::start);
}

void KeepSelectionEditable(TextEdit& record, const std::vector<FieldTextRecord>& links) {
  int start = record.selStart, end = record.selEnd;
  for (const FieldTextRecord& link : links) {
    const int begin = LinkBegin(link), finish = LinkEnd(link);
    // The comparisons are strict, so a caret at a link's edge stays put. A caret at 4 inside a
    // link over 3..6 fails neither test and grows into the selection 3..6.
    if (start > begin && start < finish) start = begin;
    if (end > begin && end < finish) end = finish;
  }
  if (start != record.selStart || end != record.selEnd) TbxTESetSelect(start, end, &record);
}

bool AdjustFieldLinksForEdit(int count, TextEdit& record, std::vector<FieldTextRecord>& links) {
  // Tested before anything changes, so a refusal leaves the selection and the links as they were.
  // Widening can only remove more characters, so an edit accepted here still fits.
  if (record.Length() - (record.selEnd - record.selStart) + count > kLongestObjectText)
    return false;
  if (links.empty()) return true;
  KeepSelectionEditable(record, links);
  // Read after the widening, so that the shift below counts the whole links that go.
  const int start = record.selStart, end = record.selEnd;
  // The positions found are 1-based and inclusive, hence first - 1 and last in the erase. The
  // whole run between them goes, which relies on the links standing in order of their starts.
  size_t first = 0, last = 0;
  // A caret inside no link still shifts the links after it.
  if (FindFieldLinksInRange(links, start, end, first, last))
    links.erase(links.begin() + ptrdiff_t(first - 1), links.begin() + ptrdiff_t(last));
  // Replacing 3..6 by one character shifts the later links by 1 - 3 = -2.
  ShiftLinksAfter(links, start, count - (end - start));
  return true;
}

bool CanEditTextObject(ChartArea&, int count, DrawObject& object) {
  TextData* text = TextOf(object);
  if (!text || !text->text) return false;
  if (AdjustFieldLinksForEdit(count, *text->text.get(), text->links)) return true;
  Refuse();
  return false;
}

void TypeKeyInTextObject(ChartArea& area, char character, DrawObject& object) {
  // Recorded before CanEditTextObject, which may already remove links from the object.
  if (&object == area.editedText)
    BeginTextUndo(area, TextUndoOperation::kTyping);
  else
    RecordTextChange(area, object, UndoKind::kTextEditing);
  if (!CanEditTextObject(area, 1, object)) return;
  KeyIntoTextRecord(character, TextOf(object)->text.get());
  TextChanged(area, object);
}

void BackspaceInTextObject(ChartArea& area, DrawObject& object) {
  TextData* text = TextOf(object);
  if (!text || !text->text) return;
  TextEdit& record = *text->text.get();
  // The character before the caret, and any link it belongs to, go as one.
  if (!text->links.empty() && record.selStart == record.selEnd && record.selStart > 0)
    TbxTESetSelect(record.selStart - 1, record.selEnd, &record);
  if (&object == area.editedText)
    BeginTextUndo(area, TextUndoOperation::kTyping);
  else
    RecordTextChange(area, object, UndoKind::kTextEditing);
  // Nothing is added, so the count is 0. With the caret at 6, just behind a link over 3..6, the
  // selection 5..6 widens here to 3..6 and the whole value goes.
  if (!CanEditTextObject(area, 0, object)) return;
  // A bare caret gets here when the text has no links or the caret stands at the start; the key
  // then does the work.
  if (record.selEnd > record.selStart)
    DeleteTextSelection(false, true, &record);
  else
    KeyIntoTextRecord(kBackspaceKey, &record);
  TextChanged(area, object);
}

void MoveCaretInTextObject(ChartArea&, char key, DrawObject& object) {
  TextData* text = TextOf(object);
  if (!text || !text->text) return;
  KeyIntoTextRecord(key, text->text.get());
  // A key that leaves the caret inside a link ends up selecting the whole link.
  KeepSelectionEditable(*text->text.get(), text->links);
}

void ClickInTextObject(ChartArea&, Point point, bool extend, DrawObject& object) {
  TextData* text = TextOf(object);
  if (!text || !text->text) return;
  ClickInTextRecord(point, extend, text->text.get());
  KeepSelectionEditable(*text->text.get(), text->links);
}

// Works like KeepSelectionEditable, but on the caller's offsets; the record's own selection is not
// touched.
void ClampTextSelection(const DrawObject& object, int& start, int& end) {
  const auto* text = std::get_if<TextData>(&object.data);
  if (!text || !text->text) return;
  for (const FieldTextRecord& link : text->links) {
    if (start > LinkBegin(link) && start < LinkEnd(link)) start = LinkBegin(link);
    if (end > LinkBegin(link) && end < LinkEnd(link)) end = LinkEnd(link);
  }
  // The end is limited first because it serves as the upper bound for the start.
  end = std::min(end, text->text->Length());
  start = std::clamp(start, 0, end);
}

bool InsertFieldLink(ChartArea& area, FieldTextRecord link, std::string_view text,
                     DrawObject& object) {
  RecordTextChange(area, object, UndoKind::kTextTyping);
  if (!CanEditTextObject(area, int(text.size()), object)) return false;
  TextData& data = *TextOf(object);
  TextEdit& record = *data.text.get();
  // Taken after CanEditTextObject, which may have moved the selection's start back to the edge of
  // a link.
  link.start = int16_t(record.selStart + 1);
  link.length = int16_t(text.size());
  // Links that began at or behind the replaced range have already been shifted past the new text,
  // so counting those that begin no later than the selection gives the place that keeps the list
  // in order.
  const auto at = std::ranges::count_if(data.links, [&](const FieldTextRecord& other) {
    return LinkBegin(other) <= record.selStart;
  });
  data.links.insert(data.links.begin() + at, link);
  // Deleted out of sight, so only the insertion draws.
  if (record.selEnd > record.selStart) DeleteTextSelection(false, true, &record);
  InsertTextIntoRecord(true, text, &record);
  TextChanged(area, object);
  return true;
}

// Records no undo, marks nothing as changed and does no layout.
void ReplaceFieldLinkText(DrawObject& object, size_t index, std::string_view text) {
  TextData* data = TextOf(object);
  if (!data || !data->text || index >= data->links.size()) return;
  TextEdit& record = *data->text.get();
  FieldTextRecord& link = data->links[index];
  // Both ends are cut to the text's length, so a link that reaches past it selects no further than
  // the end.
  const int begin = std::min(LinkBegin(link), record.Length());
  const int end = std::min(LinkEnd(link), record.Length());
  if (record.Length() - (end - begin) + int(text.size()) > kLongestObjectText) return;
  TbxTESetSelect(begin, end, &record);
  DeleteTextSelection(false, false, &record);
  InsertTextIntoRecord(false, text, &record);
  // Measured before the link takes its new length: a value of 3 characters replaced by "1250"
  // moves the later links by 1.
  const int change = int(text.size()) - link.length;
  link.length = int16_t(text.size());
  for (size_t i = 0; i < data->links.size(); ++i)
    if (i != index && data->links[i].start > link.start)
      data->links[i].start = int16_t(data->links[i].start + change);
}

void LayoutTextObject(ChartArea& area, DrawObject& object) {
  TextData* text = TextOf(object);
  if (!text || !text->text) return;
  TextEdit* record = text->text.get();
  if (!object.Has(kObjectFixedHeight)) {
    // An empty text still gets a height of at least one pixel.
    const int height = std::max(GetTextRecordHeight(32759, 1, record), 1);
    // Document coordinates grow upwards, so the height is subtracted from the top. The product is
    // formed in 64 bits to keep it from overflowing before Saturated sees it.
    object.bounds.bottom =
        Saturated(int64_t(object.bounds.top) - int64_t(height) * kDocUnitsPerPixel);
  }
  const Rect rect = DocToScreenRectAt100(area, object.bounds);
  record->destRect = rect;
  record->viewRect = rect;
  // Lines break at the width of destRect, so they are worked out again once it is set.
  RecalcTextRecord(record);
}

void SetTextObjectRect(ChartArea& area, const DocRect& rect, DrawObject& object) {
  object.bounds = rect;
  LayoutTextObject(area, object);
}

void StartEditingTextObject(ChartArea& area, DrawObject& object) {
  // Starting again on the same object must not end its typing, which would commit the pending
  // undo.
  if (area.editedText == &object) return;
  // Runs before the new object is checked, so the earlier typing ends even if the new object holds
  // no text.
  StopEditingTextObject(area);
  TextData* text = TextOf(object);
  if (!text || !text->text) return;
  area.editedText = &object;
  object.Set(kObjectTextEditing, true);
  ActivateTextRecord(true, text->text.get());
}

void StopEditingTextObject(ChartArea& area) {
  DrawObject* object = area.editedText;
  if (!object) return;
  // Cleared first, so that everything called below finds no text being typed in.
  area.editedText = nullptr;
  CommitUndoState(area);
  object->Set(kObjectTextEditing, false);
  TextData* text = TextOf(*object);
  TextEdit* record = text ? text->text.get() : nullptr;
  if (record) ActivateTextRecord(false, record);
  if (TbxGetPort()) InvalObject(area, *object);
  object->Set(kObjectChanged, true);
  area.changeMask |= kChangedTextObject;
  if (!record) return;
  TbxTESetSelect(0, 0, record);
  // A text left empty goes, unless a field fills it.
  if (record->Length() > 0 || !text->links.empty()) return;
  // The object is marked, then purged from the published items while it still exists, and only
  // then taken from the list.
  object->Set(kObjectDoomed, true);
  PurgeRemovedFromPublishedItems(area);
  // Read before the removal, after which the object must no longer be used.
  const bool wasSelected = object->Has(kObjectSelected);
  RemoveMarkedObjects(true, area.objects);
  if (wasSelected) RebuildSelection(area);
  area.eventCode = AreaEventCode::kObjectsRemoved;
}

}  // namespace zq
