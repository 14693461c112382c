/*
 * Keeps chart objects in step with the data they show from the host and creates such links. Three
 * kinds are served: texts with field links, pictures taken from a field, and objects that show a
 * published item. A text link's value is fetched by LinkValue, turned into characters by
 * FormattedValue and put into the text, which is then laid out again. The refresh passes walk an
 * object list, descend into groups, and mark changed objects and the area's changeMask. Handles
 * received from the host belong to this code, which copies their bytes and frees them.
 */
#include "chart/links/linked_data.h"

#include <algorithm>

#include "chart/documents/chart_blob.h"
#include "chart/host/host_services.h"
#include "chart/links/linked_objects.h"
#include "chart/links/published_items.h"
#include "chart/module/chart_globals.h"
#include "chart/objects/arrange.h"
#include "chart/objects/clipboard.h"
#include "chart/objects/draw_object.h"
#include "chart/objects/selection.h"
#include "chart/objects/undo.h"
#include "chart/text/text_objects.h"
#include "chart/text/text_records.h"
#include "chart/view/coordinates.h"
#include "platform/graphics/picture.h"
#include "platform/graphics/port.h"
#include "platform/memory/memory.h"
#include "platform/resources/resources.h"
#include "platform/system/fixed_point.h"
#include "platform/ui/windows.h"

namespace zq {
namespace {

// Used around a field reference when the module's globals are absent or hold a zero character.
constexpr char kDefaultValueOpen = char(0xC7), kDefaultValueClose = char(0xC8);
// From this host version on, an expression is kept in the form the host prepared; for an earlier
// one its source text is kept.
constexpr int16_t kHostWithStoredForms = 1104;
// The format that a link to a boolean field shows its value with.
constexpr ResourceId kBooleanFieldFormat = 14500;
// LinkSelectedTextToField refuses a longer selection.
constexpr int kLongestTextForField = 253;
constexpr int kAnchorTopLeft = 1;  // the left and top edges stay
// The side of the square given to a picture field object that has no picture yet: 72 pixels in
// document units.
constexpr int32_t kNoPictureSide = 72 * kDocUnitsPerPixel;

// Takes a handle's bytes and frees it.
Bytes TakeHandle(RawHandle handle) {
  // The bytes are copied before the handle is freed; the caller must not use its handle
  // afterwards.
  Bytes bytes(handle.Span().begin(), handle.Span().end());
  TbxDisposeHandle(handle);
  return bytes;
}

std::string TextOfHandle(RawHandle handle) {
  const Bytes bytes = TakeHandle(handle);
  return std::string(bytes.begin(), bytes.end());
}

void Invalidate(ChartArea& area, const DocRect& bounds) {
  // The rectangle is made one pixel larger on each side. Without a current port there is nothing
  // to invalidate and the call does nothing.
  if (TbxGetPort()) TbxInvalRect(DocToScreenRect(area, bounds).Inset(-1));
}

// The value of a link: its field of the current record, or the value of its expression.
std::optional<HostFieldValue> LinkValue(const FieldTextRecord& link) {
  HostFieldValue value;
  // A table from 1 means a field of the current record. Otherwise firstPart holds an expression,
  // either in prepared form, marked by kStoredSourceField, or as source text. A host error gives
  // no value.
  if (link.table >= 1) {
    if (HostGetFieldValue(link.table, link.field, value)) return std::nullopt;
    return value;
  }
  if (link.field == kStoredSourceField) {
    const RawHandle stored = TbxNewHandleFrom(
        ByteSpan(reinterpret_cast<const uint8_t*>(link.firstPart.data()), link.firstPart.size()));
    if (!stored) return std::nullopt;
    const Error error = HostEvaluatePrepared(value, stored);
    // Freed before the error is looked at, so both ways out release it.
    TbxDisposeHandle(stored);
    if (error) return std::nullopt;
    return value;
  }
  if (HostEvaluateText(value, link.firstPart)) return std::nullopt;
  return value;
}

// What a value's text handle or picture handle holds is the caller's to free.
void ReleaseValue(HostFieldValue& value) {
  if (auto* handle = std::get_if<RawHandle>(&value.value)) TbxDisposeHandle(*handle);
}

// A text value without a format is taken as it is; other values, and texts with a format, go
// through the host's formatting. A failure there gives an empty string.
std::string FormattedValue(HostFieldValue& value, const FieldTextRecord& link) {
  if (const auto* text = std::get_if<Str255>(&value.value); text && link.secondPart.empty())
    return std::string(text->View());
  if (auto* handle = std::get_if<RawHandle>(&value.value);
      handle && value.type == HostFieldType::kText && link.secondPart.empty()) {
    // TakeHandle has freed the handle, so the value gets an empty one in its place; otherwise
    // ReleaseValue would free the same handle a second time.
    std::string text = TextOfHandle(*handle);
    *handle = RawHandle();
    return text;
  }
  RawHandle formatted;
  // A missing format is passed as no format at all, which is distinct from an empty one.
  const std::optional<std::string_view> format =
      link.secondPart.empty() ? std::nullopt : std::optional<std::string_view>(link.secondPart);
  // The link's spare word holds the date format in its high byte and the time format in its low
  // byte: 0x0305 gives 3 and 5. The unsigned cast keeps a high byte of 0x80 or more from turning
  // negative.
  if (HostFormatValue(value, int16_t(uint16_t(link.spare) >> 8), int16_t(link.spare & 0xFF), format,
                      formatted) ||
      !formatted)
    return {};
  return TextOfHandle(formatted);
}

// Rebuilds the runs of one text object; true when its text changed.
bool RebuildLinkedText(ChartArea& area, bool redraw, DrawObject& object) {
  auto* text = std::get_if<TextData>(&object.data);
  if (!text || text->links.empty() || !text->text) return false;
  // A copy, because the links below are replaced in the text itself and the result is compared
  // with it.
  const std::string before(GetTextRecordText(text->text.get()));
  const DocRect oldBounds = object.bounds;
  for (size_t i = 0; i < text->links.size(); ++i) {
    const FieldTextRecord& link = text->links[i];
    // The names or the values are chosen by the area's setting, so the same rebuild serves a
    // refresh and a switch between the two.
    ReplaceFieldLinkText(object, i,
                         area.settings.fieldsShowNames ? BuildFieldReferenceText(area, link)
                                                       : GetFieldValueText(area, link));
  }
  LayoutTextObject(area, object);
  if (GetTextRecordText(text->text.get()) == before) return false;
  if (redraw) {
    // Both the old and the new bounds are redrawn, since a text that has shrunk would leave its
    // former edge on the screen.
    Invalidate(area, oldBounds);
    Invalidate(area, object.bounds);
  }
  object.Set(kObjectChanged, true);
  area.changeMask |= kChangedLinkedTexts;
  return true;
}

bool IsPictureLinked(const DrawObject& object) {
  const auto* picture = std::get_if<PictureData>(&object.data);
  return picture && picture->table >= 1 && picture->field >= 1;
}

bool RefreshLinkedDataOf(ChartArea& area, bool redraw, ObjectList& list) {
  bool changed = false;
  for (const auto& object : list) {
    if (ObjectList* members = object->Members()) {
      // The call stands before the "||", so a change found earlier does not keep later objects
      // from being refreshed.
      changed = RefreshLinkedDataOf(area, redraw, *members) || changed;
    } else if (object->type == DrawObjectType::kText) {
      changed = RebuildLinkedText(area, redraw, *object) || changed;
    } else if (IsPictureLinked(*object)) {
      // No comparison is made for pictures: a linked one counts as changed at each refresh.
      changed = RefreshLinkedPicture(area, redraw, *object) || changed;
    }
  }
  return changed;
}

// One object showing a published item; true when it changed.
bool RefreshLinkedObject(ChartArea& area, DrawObject& object) {
  if (!object.link || object.link->name.View().empty()) return false;
  // Work goes on in a copy; the new stamp reaches the object only after its contents have been
  // replaced.
  ObjectLinkExtension link = *object.link;
  HostLinkData data;
  bool fits = HostGetLinkInfo(link.dataKind, link.name.View(), data) == 0;
  // An equal stamp means the object already shows this edition, but the data came with the answer
  // and still has to be freed.
  if (fits && data.stamp == link.changeStamp) {
    TbxDisposeHandle(data.data);
    return false;
  }
  if (fits) {
    const Bytes bytes = TakeHandle(data.data);
    // The kind of the published data must suit the object's type. A picture for a chart, or chart
    // text while no replacing procedure is set, counts as not fitting.
    if (link.dataKind == kLinkPictureKind && object.type == DrawObjectType::kPicture) {
      ReplaceObjectPicture(area, bytes, object);
    } else if (link.dataKind == kLinkChartTextKind && object.type == DrawObjectType::kChart &&
               gReplaceLinkedChartData) {
      fits = gReplaceLinkedChartData(area, bytes, object) == kNoErr;
    } else {
      fits = false;
    }
    if (fits) {
      link.changeStamp = data.stamp;
      SetObjectLinkExtension(object, link);
    }
  }
  // An item that is gone or does not fit costs the object its link. That is a change too, so the
  // object is marked and the answer is true.
  if (!fits) ClearObjectLinkExtension(object);
  object.Set(kObjectChanged, true);
  area.changeMask |= kChangedLinkedObjects;
  return true;
}

}  // namespace

// For the source a+b with the format 0.0 the result is a+b;0.0 between the opening and closing
// characters.
std::string BuildFieldReferenceText(const ChartArea&, const FieldTextRecord& link) {
  std::string source;
  if (link.table >= 1)
    source = FormatBracketedFieldName(link.table, link.field);
  else if (link.field != kStoredSourceField)
    source = link.firstPart;
  const char open =
      gChart && gChart->valueOpenChar ? char(gChart->valueOpenChar) : kDefaultValueOpen;
  const char close =
      gChart && gChart->valueCloseChar ? char(gChart->valueCloseChar) : kDefaultValueClose;
  std::string text = open + source;
  if (!link.secondPart.empty()) text += ";" + link.secondPart;
  return text + close;
}

std::string GetFieldValueText(const ChartArea&, const FieldTextRecord& link) {
  std::optional<HostFieldValue> value = LinkValue(link);
  std::string text;
  if (value) {
    text = FormattedValue(*value, link);
    ReleaseValue(*value);
  }
  // A missing, failed or empty value becomes one space, so the link always has at least one
  // character to stand on.
  return text.empty() ? " " : text;
}

bool RefreshLinkedData(ChartArea& area, bool redraw, ObjectList& list) {
  // A list without linked objects is left before any host call is made.
  if (!ListHasLinkedObjects(list)) return false;
  return RefreshLinkedDataOf(area, redraw, list);
}

bool RefreshLinkedPicture(ChartArea& area, bool redraw, DrawObject& object) {
  if (!IsPictureLinked(object)) return false;
  const auto& linked = std::get<PictureData>(object.data);
  RawHandle handle;
  // Stays empty when the field cannot be read, holds nothing or its trailer cannot be taken off;
  // the object then loses the picture it had.
  std::optional<Bytes> picture;
  if (HostGetFieldHandle(linked.table, linked.field, handle) == 0 && handle) {
    const Bytes value = TakeHandle(handle);
    if (Result<Bytes> bare = CopyWithoutFieldTrailer(value)) picture = StripChartDocument(*bare);
  }
  ReplaceObjectPicture(area, std::move(picture), object);
  if (redraw) Invalidate(area, object.bounds);
  object.Set(kObjectChanged, true);
  area.changeMask |= kChangedLinkedObjects;
  return true;
}

// Puts in the new picture, or none, and for a stretched picture resizes the object by the ratio of
// the new frame to the old, so a scale chosen by the user is kept.
void ReplaceObjectPicture(ChartArea& area, std::optional<Bytes> picture, DrawObject& object) {
  auto* data = std::get_if<PictureData>(&object.data);
  if (!data) return;
  const auto frameOf = [](const std::optional<Bytes>& bytes) {
    // Bytes shorter than a picture header are not read and count as an empty frame.
    return bytes && bytes->size() >= size_t(kPictureHeaderSize) ? PictureFrame(ByteSpan(*bytes))
                                                                : Rect{};
  };
  // Must be read before the old picture is overwritten below.
  const Rect oldFrame = frameOf(data->picture);
  const Rect newFrame = frameOf(picture);
  // A picture without an area is stored as no picture.
  if (newFrame.IsEmpty()) picture.reset();
  // The cached image was made from the old picture.
  data->turnedImage = {};
  data->picture = std::move(picture);
  if (!data->picture || data->drawingMode != kPictureStretched) return;
  // Without an old frame the object's own size on the screen is the base, so it takes the size of
  // the new frame: 80 pixels wide with a frame of 120 gives a ratio of 1.5 and a width of 120.
  const Rect from = oldFrame.IsEmpty() ? DocToScreenRect(area, object.bounds) : oldFrame;
  if (from.Width() <= 0 || from.Height() <= 0) return;
  // From an old frame of 100 by 50 to a new one of 150 by 50 the ratios are 1.5 and 1, so an
  // object 200 wide becomes 300 wide, with its left and top edges in place.
  ScaleObjectSize(area, kAnchorTopLeft, kAnchorTopLeft, TbxFixRatio(newFrame.Width(), from.Width()),
                  TbxFixRatio(newFrame.Height(), from.Height()), object);
}

bool RefreshLinkedObjects(ChartArea& area, ObjectList& list) {
  bool changed = false;
  for (const auto& object : list) {
    if (ObjectList* members = object->Members()) {
      if (RefreshLinkedObjects(area, *members)) {
        object->Set(kObjectChanged, true);
        area.changeMask |= kChangedLinkedObjects;
        // A replaced picture may have resized a member, so the group's bounds are computed after
        // its members are done. Inner groups are finished first by the recursion.
        RecomputeObjectBounds(*object);
        changed = true;
      }
    } else {
      changed = RefreshLinkedObject(area, *object) || changed;
    }
  }
  return changed;
}

bool LinkTextObjectToField(ChartArea& area, int start, int end, FieldTextRecord link,
                           DrawObject& object) {
  auto* text = std::get_if<TextData>(&object.data);
  if (!text || !text->text) return false;
  SetTextObjectSelection(false, start, end, text->text.get());
  // Built before the link is moved into the text below.
  const std::string shown = area.settings.fieldsShowNames ? BuildFieldReferenceText(area, link)
                                                          : GetFieldValueText(area, link);
  if (!InsertFieldLink(area, std::move(link), shown, object)) return false;
  Invalidate(area, object.bounds);
  // The link is already in the text by now, so a failed registration does not change the answer.
  IgnoreError(RegisterAreaLinks(area));
  return true;
}

bool InsertFieldIntoEditedText(ChartArea& area, int16_t table, int16_t field) {
  const auto* text = area.editedText ? std::get_if<TextData>(&area.editedText->data) : nullptr;
  if (!text || !text->text) return false;
  const auto type = HostFieldType(HostGetFieldType(table, field));
  // Pictures and blobs have no text to show, and a field without a type cannot be linked.
  if (type == HostFieldType::kNone || type == HostFieldType::kPicture ||
      type == HostFieldType::kBlob)
    return false;
  FieldTextRecord link{.table = table, .field = field};
  if (type == HostFieldType::kBoolean)
    link.secondPart = TbxGetString(kBooleanFieldFormat).ToString();
  const TextEdit& record = *text->text.get();
  return LinkTextObjectToField(area, record.selStart, record.selEnd, std::move(link),
                               *area.editedText);
}

// Text that names a field becomes a link to it; other text is taken as an expression. The name of
// a table without a field gives no link.
std::optional<FieldTextRecord> NewTextRecordFromText(const ChartArea&, std::string_view text) {
  int16_t table = 0, field = 0;
  HostFindFieldByName(text, table, field);
  FieldTextRecord link;
  if (table >= 1) {
    if (field < 1) return std::nullopt;
    link.table = table;
    link.field = field;
    return link;
  }
  link.table = kSourceTextTable;
  // Without the module's globals the version counts as 0, so the expression is kept as source
  // text.
  const int16_t version = gChart ? gChart->hostVersion : 0;
  if (version >= kHostWithStoredForms) {
    const RawHandle source =
        TbxNewHandleFrom(ByteSpan(reinterpret_cast<const uint8_t*>(text.data()), text.size()));
    RawHandle stored;
    // A source handle that could not be made is reported as a memory error and ends in the same
    // refusal as an expression the host does not accept.
    const Error error = source ? HostPrepareFormula(source, stored) : kErrMemoryFull;
    TbxDisposeHandle(source);
    if (error || !stored) return std::nullopt;
    const Bytes form = TakeHandle(stored);
    // This field number tells LinkValue that firstPart holds a prepared form, which goes to a
    // different host call than source text does.
    link.field = kStoredSourceField;
    link.firstPart.assign(form.begin(), form.end());
  } else {
    link.field = 0;
    link.firstPart = text;
  }
  return link;
}

namespace {

// A field link whose format shows a boolean field's value as its words.
FieldTextRecord LinkForField(int16_t table, int16_t field, HostFieldType type) {
  FieldTextRecord link{.table = table, .field = field};
  if (type == HostFieldType::kBoolean)
    link.secondPart = TbxGetString(kBooleanFieldFormat).ToString();
  return link;
}

template <typename Visit>
void ForEachSelectedLeaf(ObjectList& list, bool inSelection, const Visit& visit) {
  for (const auto& object : list) {
    // A selected group passes its selection down, so all its leaves are visited; in an unselected
    // group just the members selected themselves are.
    const bool selected = inSelection || object->Has(kObjectSelected);
    if (ObjectList* members = object->Members())
      ForEachSelectedLeaf(*members, selected, visit);
    else if (selected)
      visit(*object);
  }
}

void DropCachedImages(ChartArea& area, ObjectList& list) {
  for (const auto& object : list) {
    if (ObjectList* members = object->Members()) {
      DropCachedImages(area, *members);
      continue;
    }
    auto* text = std::get_if<TextData>(&object->data);
    // Objects without links look the same after a switch between names and values, so their cached
    // images stay.
    const bool linked = (text && !text->links.empty()) || IsPictureLinked(*object);
    if (!linked) continue;
    if (text) text->turnedImage = {};
    if (auto* picture = std::get_if<PictureData>(&object->data)) picture->turnedImage = {};
    Invalidate(area, object->bounds);
  }
}

}  // namespace

bool LinkSelectedTextToField(ChartArea& area) {
  auto* text = area.editedText ? std::get_if<TextData>(&area.editedText->data) : nullptr;
  if (!text || !text->text) return false;
  const TextEdit& record = *text->text.get();
  // The selection is brought inside the text, with the end never before the start: 5 to 900 in a
  // text of 20 characters becomes 5 to 20.
  const int start = std::clamp(int(record.selStart), 0, record.Length());
  const int end = std::clamp(int(record.selEnd), start, record.Length());
  if (end - start < 1 || end - start > kLongestTextForField) return false;
  size_t first = 0, last = 0;
  // A selection that touches an existing link is refused, so links do not come to lie inside one
  // another.
  if (FindFieldLinksInRange(text->links, start, end, first, last)) return false;
  const std::string selected = record.text.substr(size_t(start), size_t(end - start));
  std::optional<FieldTextRecord> link = NewTextRecordFromText(area, selected);
  // Only a link to a field goes on from here; a selection that was taken as an expression is
  // refused.
  if (!link || link->table < 1 || link->field < 1) return false;
  const auto type = HostFieldType(HostGetFieldType(link->table, link->field));
  *link = LinkForField(link->table, link->field, type);
  return LinkTextObjectToField(area, start, end, std::move(*link), *area.editedText);
}

bool ApplyFieldFormatToSelection(ChartArea& area, std::string_view format, int16_t dateFormat,
                                 int16_t timeFormat) {
  bool changed = false;
  // Packed the way FormattedValue reads it: date format 3 and time format 5 give 0x0305.
  const int16_t formats = int16_t(uint16_t(dateFormat) << 8 | uint16_t(timeFormat & 0xFF));
  const auto apply = [&](DrawObject& object) {
    auto* text = std::get_if<TextData>(&object.data);
    if (!text || text->links.empty()) return;
    // All links of the text take the format, wherever the selection within the text stands.
    for (FieldTextRecord& link : text->links) {
      link.secondPart = format;
      link.spare = formats;
    }
    RebuildLinkedText(area, true, object);
    // Set even when the rebuilt text reads the same, because the formats stored in its links have
    // changed.
    object.Set(kObjectChanged, true);
    changed = true;
  };
  // The text being typed in takes the format alone; otherwise the selected texts do.
  if (area.editedText)
    apply(*area.editedText);
  else
    ForEachSelectedLeaf(area.objects, false, apply);
  if (changed) MarkAreaModified(area);
  return changed;
}

void SetFieldsShowNames(ChartArea& area, bool names) {
  // Set before the refresh, which reads it to choose between names and values.
  area.settings.fieldsShowNames = names;
  DropCachedImages(area, area.objects);
  if (!RefreshLinkedData(area, true, area.objects)) return;
  MarkAreaModified(area);
  RecomputeSelectionBounds(area);
}

Error NewPictureFieldObject(ChartArea& area, int16_t table, int16_t field,
                            std::unique_ptr<DrawObject>& out) {
  // A chart may not show the field that is its own.
  if (table == area.tableNumber && field == area.fieldNumber) return kErrOwnFieldPicture;
  std::optional<Bytes> picture;
  RawHandle handle;
  if (const Error error = HostGetFieldHandle(table, field, handle)) return error;
  if (handle) {
    const Bytes value = TakeHandle(handle);
    if (Result<Bytes> bare = CopyWithoutFieldTrailer(value)) picture = StripChartDocument(*bare);
  }
  // The third number is negative because document coordinates fall towards the bottom: a frame 40
  // high and 100 wide gives -40 and 100, each times the units per pixel.
  DocRect rect{0, 0, -kNoPictureSide, kNoPictureSide};
  if (picture && picture->size() >= size_t(kPictureHeaderSize) &&
      !PictureFrame(ByteSpan(*picture)).IsEmpty()) {
    const Rect frame = PictureFrame(ByteSpan(*picture));
    rect = {0, 0, -frame.Height() * kDocUnitsPerPixel, frame.Width() * kDocUnitsPerPixel};
  } else {
    // Bytes without a usable frame are dropped; the object keeps the default square and its link,
    // so a later refresh can fill it.
    picture.reset();
  }
  out = NewPictureObject(Bytes(), rect, area.settings.defaultTag);
  auto& data = std::get<PictureData>(out->data);
  // Set directly and not through ReplaceObjectPicture, since the rectangle already has the size of
  // the frame.
  data.picture = std::move(picture);
  data.table = table;
  data.field = field;
  return kNoErr;
}

Error NewFieldObject(ChartArea& area, int16_t table, int16_t field,
                     std::unique_ptr<DrawObject>& out) {
  const auto type = HostFieldType(HostGetFieldType(table, field));
  if (type == HostFieldType::kNone) return kErrNoFieldType;
  // A picture field becomes a picture object; the remaining types become a text that consists of
  // one link.
  if (type == HostFieldType::kPicture) return NewPictureFieldObject(area, table, field, out);
  FieldTextRecord link = LinkForField(table, field, type);
  const std::string shown = area.settings.fieldsShowNames ? BuildFieldReferenceText(area, link)
                                                          : GetFieldValueText(area, link);
  out = NewTextObjectFromText(area, shown, {});
  if (!out) return kErrMemoryFull;
  // Link positions count from 1, and the link covers the whole text: "1250" gives start 1 and
  // length 4.
  link.start = 1;
  link.length = int16_t(shown.size());
  std::get<TextData>(out->data).links = {std::move(link)};
  return kNoErr;
}

}  // namespace zq
