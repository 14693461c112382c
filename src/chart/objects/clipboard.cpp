/*
 * Carries objects, pictures and edited text between areas, the private clipboard and the desktop
 * scrap. The private clipboard holds either objects or text, together with the scrap's change
 * count at the time; a paste that finds another count drops the private contents and reads the
 * scrap. Copying therefore writes the scrap first and takes the count last. Pasted objects,
 * whatever their source, end in PasteObjectList, which checks the room, places, selects and
 * records them for undo. Text pasted during editing goes into the open text record instead.
 */
#include "chart/objects/clipboard.h"

#include <algorithm>
#include <type_traits>
#include <utility>
#include <vector>

#include "chart/documents/chart_blob.h"
#include "chart/host/module_alerts.h"
#include "chart/links/linked_objects.h"
#include "chart/module/new_area.h"
#include "chart/objects/chart_calls.h"
#include "chart/objects/object_drawing.h"
#include "chart/objects/selection.h"
#include "chart/objects/undo.h"
#include "chart/text/text_objects.h"
#include "chart/text/text_records.h"
#include "chart/view/coordinates.h"
#include "chart/view/grid_snapping.h"
#include "chart/view/module_colours.h"
#include "chart/view/view_layout.h"
#include "platform/graphics/picture.h"
#include "platform/graphics/port.h"
#include "platform/graphics/port_guards.h"
#include "platform/graphics/text_drawing.h"
#include "platform/ui/scrap.h"

namespace zq {
namespace {

DocPoint CentreOf(const DocRect& rect) {
  // The sum is made in 64 bits, since two large 32-bit coordinates of the same sign would
  // overflow.
  return {int32_t((int64_t(rect.left) + rect.right) / 2),
          int32_t((int64_t(rect.top) + rect.bottom) / 2)};
}

// The objects as they look at 100 %, with their blob behind the picture so that another area
// pastes the objects themselves; on the desktop clipboard as 'PICT'.
void PutPictureOnScrap(ChartArea& area, const ObjectList& objects) {
  if (!TbxGetPort() || objects.empty()) return;
  Result<Bytes> picture = MakePictureOfObjects(area, objects);
  if (!picture) return;
  // The blob goes into the picture's own bytes, so a picture whose blob cannot be written is not
  // put on the scrap at all.
  if (WriteBlob(area, false, &objects, *picture) != kNoErr) return;
  IgnoreError(TbxPutScrap("PICT"_cc, *picture));
}

// A picture object of the picture, its frame's top-left at the document's origin.
std::unique_ptr<DrawObject> PictureObjectOf(const ChartArea& area, Bytes picture) {
  const Rect frame = PictureFrame(ByteSpan(picture));
  // The bottom is negative because document coordinates grow upwards: a frame 100 wide and 50 high
  // gets a right of 100 and a bottom of -50 times kDocUnitsPerPixel. PasteObjectList moves the
  // object to its place later.
  return NewPictureObject(
      std::move(picture),
      {0, 0, -frame.Height() * kDocUnitsPerPixel, frame.Width() * kDocUnitsPerPixel},
      area.settings.defaultTag);
}

}  // namespace

void CopyAreaSettings(const ChartArea& source, ChartArea& destination) {
  // Read before the settings are overwritten, so that the destination's counter never goes back:
  // with 40 here and 25 in the source it stays 40.
  const int32_t counter = destination.settings.objectIdCounter;
  destination.settings = source.settings;
  destination.settings.objectIdCounter = std::max(counter, source.settings.objectIdCounter);
  destination.printRecord = source.printRecord;
}

Error CopyAreaObjects(const ChartArea& source, ChartArea& destination) {
  ObjectList copies = DuplicateObjectList(source.objects);
  // The copies arrive unselected, whatever was selected in the source.
  SetListSelectedFlag(copies, false);
  return AddObjectListToArea(destination, std::move(copies));
}

Error CopyAreaToArea(ChartArea& source, ChartArea& destination, int16_t mode) {
  // The mode is a set of bits, tested one by one below. A bad mode is refused before either area's
  // undo state is committed.
  if (mode < kCopySettings || mode > kCopyBoth) return kErrBadCopyMode;
  CommitUndoState(source);
  CommitUndoState(destination);
  if (mode & kCopySettings) CopyAreaSettings(source, destination);
  if (mode & kCopyObjects)
    if (const Error error = CopyAreaObjects(source, destination)) return error;
  MarkAreaModified(destination);
  return kNoErr;
}

void ClearPrivateClipboard(ChartClipboard& clipboard) {
  clipboard.objects.clear();
  clipboard.text.reset();
  // The cleared clipboard takes the current count, so it counts as up to date until the scrap
  // changes again.
  clipboard.scrapCount = TbxInfoScrap().changeCount;
}

void CopySelectionToClipboard(ChartClipboard& clipboard, ChartArea& area) {
  CommitUndoState(area);
  if (!area.selection || area.selection->members.empty()) return;
  TbxZeroScrap();
  // The clipboard gets duplicates, so later edits to the selected objects do not reach it.
  ObjectList copies;
  for (const DrawObject* object : area.selection->members)
    copies.push_back(DuplicateObject(*object));
  PutObjectsOnClipboard(clipboard, area, std::move(copies));
}

void PutObjectsOnClipboard(ChartClipboard& clipboard, ChartArea& area, ObjectList objects) {
  // The picture is drawn from the objects before they are moved into the clipboard.
  PutPictureOnScrap(area, objects);
  clipboard.text.reset();
  clipboard.objects = std::move(objects);
  // Read after the scrap has been written. A count taken earlier would differ at the next paste,
  // which would then throw these objects away.
  clipboard.scrapCount = TbxInfoScrap().changeCount;
}

void CutSelection(ChartClipboard& clipboard, ChartArea& area) {
  if (!area.selection || area.selection->members.empty()) return;
  CopySelectionToClipboard(clipboard, area);
  // The list is copied because the removal works on the area that owns the selection. The objects
  // themselves were duplicated to the clipboard just before, while they still existed.
  const std::vector<DrawObject*> members = area.selection->members;
  RemoveObjectsWithUndo(area, members, UndoKind::kObjectsCut);
  area.eventCode = AreaEventCode::kObjectsRemoved;
}

Error PasteFromClipboard(ChartClipboard& clipboard, ChartArea& area) {
  CommitUndoState(area);
  // A different count means that the scrap has changed since the private contents were stored.
  // What remains is tried in the order private text, private objects, 'TEXT', 'PICT'.
  if (clipboard.scrapCount != TbxInfoScrap().changeCount) ClearPrivateClipboard(clipboard);
  if (clipboard.text) {
    std::unique_ptr<DrawObject> text =
        NewTextObjectFromText(area, clipboard.text->text, clipboard.text->runs);
    if (!text) return kErrMemoryFull;
    std::get<TextData>(text->data).links = clipboard.text->links;
    // Noted now because the object is moved away by the paste. The links are registered only once
    // the object is in the area.
    const bool linked = !clipboard.text->links.empty();
    PasteOneObject(area, true, true, std::move(text));
    if (linked) IgnoreError(RegisterAreaLinks(area));
  } else if (!clipboard.objects.empty()) {
    // Duplicates are pasted, so the same clipboard can be pasted again.
    PasteObjectList(area, true, true, DuplicateObjectList(clipboard.objects));
  } else if (const std::optional<Bytes> text = ReadScrap("TEXT"_cc)) {
    PasteOneObject(area, true, true,
                   NewTextObjectFromText(area, std::string(text->begin(), text->end()), {}));
  } else {
    const std::optional<Bytes> scrap = ReadScrap("PICT"_cc);
    if (!scrap) return kErrNoScrapOfType;
    if (const Error error = PasteBlobOrPicture(area, true, *scrap)) return error;
  }
  MarkAreaModified(area);
  area.eventCode = AreaEventCode::kObjectsAdded;
  return kNoErr;
}

// True means that a part of the single selected chart was addressed and the scrap had a picture,
// even if setting it then failed; only a success marks the area as modified and redraws the chart.
// Without such a part or picture the result is false and nothing changes.
bool PastePictureIntoChartPart(ChartArea& area) {
  if (!area.selection || area.selection->members.size() != 1) return false;
  DrawObject& object = *area.selection->members.front();
  auto* chart = std::get_if<ChartRecord>(&object.data);
  if (!chart) return false;
  const ChartPartAddress part = GetSelectedChartPart(area, *chart);
  if (part.partClass == 0) return false;
  std::optional<Bytes> picture = ReadScrap("PICT"_cc);
  if (!picture) return false;
  CommitUndoState(area);
  if (SetChartPartPicture(area, 0, part, std::move(*picture), *chart) == 0) {
    MarkAreaModified(area);
    InvalObject(area, object);
  }
  return true;
}

namespace {

// Null when no text is being edited or the edited object holds no text, so callers need only this
// one test.
TextEdit* EditedRecord(ChartArea& area) {
  if (!area.editedText) return nullptr;
  auto* text = std::get_if<TextData>(&area.editedText->data);
  return text ? text->text.get() : nullptr;
}

}  // namespace

// Leaves the scrap and the stored change count alone; CopyEditedText brings both into line
// afterwards. An empty selection keeps the clipboard's earlier contents.
void CopyTextToPrivateClipboard(ChartClipboard& clipboard, ChartArea& area) {
  TextEdit* record = EditedRecord(area);
  if (!record || record->selEnd <= record->selStart) return;
  clipboard.objects.clear();
  // The ends are clamped so that the substring stays inside the text: in a text of 10 characters a
  // selection from 4 to 15 copies the six from 4 to 10.
  const int start = std::clamp(record->selStart, 0, record->Length());
  const int end = std::clamp(record->selEnd, start, record->Length());
  const auto& links = std::get<TextData>(area.editedText->data).links;
  clipboard.text =
      ClipboardText{record->text.substr(size_t(start), size_t(end - start)),
                    GetTextStyleRuns(false, record), CopyFieldLinksInRange(links, start, end)};
}

void CopyEditedText(ChartClipboard& clipboard, ChartArea& area) {
  TextEdit* record = EditedRecord(area);
  if (!record || record->selEnd <= record->selStart) return;
  CommitUndoState(area);
  CopyTextToPrivateClipboard(clipboard, area);
  // Emptied first, so that no picture from an earlier copy stays beside the new text.
  TbxZeroScrap();
  IgnoreError(
      TbxPutScrap("TEXT"_cc, ByteSpan(reinterpret_cast<const uint8_t*>(clipboard.text->text.data()),
                                      clipboard.text->text.size())));
  clipboard.scrapCount = TbxInfoScrap().changeCount;
}

void CutEditedText(ChartClipboard& clipboard, ChartArea& area) {
  TextEdit* record = EditedRecord(area);
  if (!record || record->selEnd <= record->selStart) return;
  CopyEditedText(clipboard, area);
  DrawObject& object = *area.editedText;
  // A cut that meets a field link takes the whole link, as typing does.
  // The text is kept before the links that the cut meets go, so that an undo brings them back.
  CommitUndoState(area);
  BeginTextUndo(area, TextUndoOperation::kCutting);
  // The 0 says that no characters are added. If the edit is refused, the text stays as it is, but
  // the copy is already on the clipboard.
  if (!CanEditTextObject(area, 0, object)) return;
  MarkAreaModified(area);
  DeleteTextSelection(false, true, record);
  LayoutTextObject(area, object);
}

Error PasteIntoEditedText(ChartClipboard& clipboard, ChartArea& area) {
  TextEdit* record = EditedRecord(area);
  if (!record) return kErrNoScrapOfType;
  if (clipboard.scrapCount != TbxInfoScrap().changeCount) ClearPrivateClipboard(clipboard);
  // A copy of the private text, since its links are moved out below and the clipboard must keep
  // its own for the next paste. Text from the scrap comes without runs or links. Private objects
  // are not used here.
  ClipboardText pasted;
  if (clipboard.text) {
    pasted = *clipboard.text;
  } else if (const std::optional<Bytes> text = ReadScrap("TEXT"_cc)) {
    pasted.text.assign(text->begin(), text->end());
  } else {
    return kErrNoScrapOfType;
  }
  DrawObject& object = *area.editedText;
  CommitUndoState(area);
  BeginTextUndo(area, TextUndoOperation::kInserting);
  // A refused edit leaves the text unchanged and is not reported as an error.
  if (!CanEditTextObject(area, int(pasted.text.size()), object)) return kNoErr;
  MarkAreaModified(area);
  // Kept before the insertion, which can move the selection; the pasted links are merged at this
  // place.
  const int position = record->selStart;
  InsertTextAndStyles(true, pasted.text, pasted.runs, record);
  if (!pasted.links.empty()) {
    MergeFieldLinks(position, std::move(pasted.links), std::get<TextData>(object.data).links);
    IgnoreError(RegisterAreaLinks(area));
  }
  LayoutTextObject(area, object);
  return kNoErr;
}

std::unique_ptr<DrawObject> NewTextObjectFromText(ChartArea& area, std::string_view text,
                                                  const StyleRuns& runs) {
  const DocRect rect = GetPasteRect(area);
  const Rect screen = DocToScreenRectAt100(area, rect);
  // A record takes the port's text style for what has no runs of its own.
  const ScopedTextState textState;
  const ScopedColours colours;
  const TextAttributes& style = area.settings.defaultText;
  TbxTextFont(style.font);
  TbxTextSize(style.size);
  TbxTextFace(style.style);
  SetChartForeColour(style.colour);
  TextEdit* record = NewStyledTextRecord(screen, screen);
  // PasteFromClipboard turns this null into a memory error for private text.
  if (!record) return nullptr;
  const int8_t justification = area.settings.defaultJustification;
  // 1 centres and -1 aligns right; every other value gives the default.
  SetTextJustification(false,
                       justification == 1    ? Justification::kCentre
                       : justification == -1 ? Justification::kRight
                                             : Justification::kDefault,
                       record);
  InsertTextAndStyles(false, text, runs, record);
  // From here on the object owns the record, which until now was handled through a plain pointer.
  auto object = NewTextObjectRecord(OwnedTextRecord(record), rect, area.settings.defaultTag);
  LayoutTextObject(area, *object);
  return object;
}

Error PasteBlobOrPicture(ChartArea& area, bool withUndo, ByteSpan bytes) {
  // The blob is tried first, so that a picture made by PutPictureOnScrap comes back as its objects
  // and not as one flat picture. A blob without objects falls through to the picture.
  Result<BlobContents> blob = ReadAreaFromBlob(bytes);
  if (blob && blob->objects && !blob->objects->empty()) {
    PasteObjectList(area, withUndo, true, std::move(*blob->objects));
    return kNoErr;
  }
  // Without the document part, bytes no longer than the header hold nothing to draw, so there is
  // nothing to paste.
  Bytes picture = StripChartDocument(bytes);
  if (picture.size() <= size_t(kPictureHeaderSize)) return kErrNoScrapOfType;
  PastePictureAsObject(area, withUndo, std::move(picture));
  return kNoErr;
}

void PastePictureAsObject(ChartArea& area, bool withUndo, Bytes picture) {
  // Tested here as well for callers that do not come through PasteBlobOrPicture.
  if (picture.size() <= size_t(kPictureHeaderSize)) return;
  PasteOneObject(area, withUndo, true, PictureObjectOf(area, std::move(picture)));
}

// A list of one, so a single object gets the same limit, placing, selection and undo as many.
void PasteOneObject(ChartArea& area, bool withUndo, bool select,
                    std::unique_ptr<DrawObject> object) {
  ObjectList list;
  list.push_back(std::move(object));
  PasteObjectList(area, withUndo, select, std::move(list));
}

DocRect GetPasteRect(const ChartArea& area) {
  if (area.selection && !area.selection->members.empty()) return area.selection->bounds;
  // In document units, 221184. Without a selection the paste point is the top-left corner of the
  // square: a point at 0, 0 gives top 0, left 0, bottom -221184 and right 221184.
  constexpr int32_t kSide = 0x36000;
  const DocPoint centre = GetPasteCentre(area);
  return {centre.v, centre.h, centre.v - kSide, centre.h + kSide};
}

// The first that applies: the middle of the selection, the last click, the middle of the content.
DocPoint GetPasteCentre(const ChartArea& area) {
  if (area.selection && !area.selection->members.empty()) return CentreOf(area.selection->bounds);
  const DocPoint last = area.settings.lastClick;
  // An h of INT32_MIN means that there is no click. A click scrolled out of the content is passed
  // over, so that the paste lands in view.
  if (last.h != INT32_MIN && area.contentRect.Contains(DocToScreenPoint(area, last))) return last;
  const Rect& content = area.contentRect;
  return ScreenToDocPoint(area,
                          {(content.left + content.right) / 2, (content.top + content.bottom) / 2});
}

void PasteObjectList(ChartArea& area, bool withUndo, bool select, ObjectList list) {
  if (list.empty()) return;
  // The inner minimum keeps the unsigned difference from wrapping when the area is already over
  // the limit. The list goes in whole or not at all: with room for two, a list of three adds
  // nothing.
  if (list.size() > kMaxListObjects - std::min(area.objects.size(), kMaxListObjects)) {
    ShowModuleError(&area, kErrTooManyObjects);
    return;
  }
  // Plain pointers taken before the list gives up its objects. Moving a unique_ptr leaves the
  // object at its address, so they stay good for the selection and the undo below.
  std::vector<DrawObject*> added;
  for (const auto& object : list) added.push_back(object.get());
  const DocRect bounds = GetObjectListBounds(added);
  DocPoint centre = GetPasteCentre(area);
  if (area.settings.gridOn) centre = SnapToGrid(area, centre);
  const DocPoint from = CentreOf(bounds);
  // One offset serves the whole list, so the objects keep their places relative to each other.
  int32_t dh = centre.h - from.h, dv = centre.v - from.v;
  if (area.selection && !area.selection->members.empty()) {
    const DocRect& selected = area.selection->bounds;
    // A paste of the selection's size would land on top of it, as when a copy is pasted over its
    // original. It goes one grid step right and down instead, even with the grid off; down is a
    // smaller v.
    if (selected.right - selected.left == bounds.right - bounds.left &&
        selected.top - selected.bottom == bounds.top - bounds.bottom) {
      dh += area.settings.gridStep;
      dv -= area.settings.gridStep;
    }
  }
  for (auto& object : list) {
    OffsetObject(*object, dh, dv);
    // Copies can still carry the selected flag of their originals.
    SetObjectSelectedFlag(*object, false);
    IgnoreError(AddObjectToArea(area, std::move(object)));  // there is room for all of them
  }
  if (select) {
    // The old selection is cleared before the new objects are flagged, and the selection is
    // rebuilt last, from the finished flags.
    SetListSelectedFlag(area.objects, false);
    for (DrawObject* object : added) object->Set(kObjectSelected, true);
    RebuildSelection(area);
  }
  // Comes last because it takes the pointer list, which the selection loop still needs.
  if (withUndo) RecordAddedObjects(area, std::move(added));
}

}  // namespace zq
