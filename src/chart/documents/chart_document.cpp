/*
 * Turns an area's document between its stored bytes and the settings, objects and published items
 * in memory, in either byte order. DocumentReader and DocumentWriter mirror one another: the area
 * span and print record come first, then the object list with groups nested in it, then the
 * published items, whose ids refer to those objects. A reader keeps one position across its calls,
 * so the sections of a document must be read in stored order. Counts, lengths and ranges are
 * checked on the way and the first error ends the reading. LoadChartDocument changes the area only
 * after the whole document has been read.
 */
#include "chart/documents/chart_document.h"

#include <cstring>

#include "chart/documents/attribute_codec.h"
#include "chart/documents/chart_record_codec.h"
#include "chart/documents/object_record_codec.h"
#include "chart/host/host_services.h"
#include "chart/objects/area_contents.h"
#include "chart/objects/chart_objects.h"
#include "chart/text/text_records.h"
#include "platform/graphics/font.h"
#include "platform/graphics/geometry_codec.h"
#include "platform/graphics/picture.h"
#include "platform/memory/byte_reader.h"
#include "platform/memory/byte_writer.h"
#include "platform/system/four_cc.h"

// The stored area span is carried in the machine's order: a span of the other order has its
// numeric fields turned when it is read. The module's own fields are then taken from it, and put
// back into a copy of it when the area is written.

namespace zq {
namespace {

constexpr FourCC kDocumentTag = "CTDC"_cc;
constexpr int kMaxGroupDepth = 32;
// A tail is 9 bytes (two 32-bit numbers and a length byte) followed by the link's name, so 40
// leaves room for a name of 31 characters.
constexpr size_t kMaxLinkTail = 40;
// Type and tail length take 1 byte each, flags 2, id 4, tag 4, bounds 16 and angle 2, which makes
// 30.
constexpr size_t kObjectHeaderSize = 30;
constexpr uint8_t kLastTool = 6;
// Seven 16-bit numbers: start, length, table, field, the lengths of the two parts and a spare one.
constexpr size_t kFieldLinkHeaderSize = 14;
// Start 4, line height 2, ascent 2, font 2, face 1, a filler byte, size 2 and three 16-bit colour
// components: 20 in all.
constexpr size_t kStyleRunSize = 20;

// A picture's header (its size word and frame) is in the machine's order in memory; a document of
// the other order holds it turned.
void TurnPictureHeader(Bytes& picture) {
  // A picture shorter than its header is left as it is, because the swaps below would run past its
  // end.
  if (picture.size() < size_t(kPictureHeaderSize)) return;
  // The header is a row of 16-bit words, so swapping neighbouring bytes turns it, and a second
  // call turns it back. That is why reading and writing share this function. The bytes behind the
  // header are not touched.
  for (size_t offset = 0; offset < size_t(kPictureHeaderSize); offset += 2)
    std::swap(picture[offset], picture[offset + 1]);
}

// Offsets of the stored area span.
enum SpanOffset : size_t {
  // Fields are packed without alignment, which is why many offsets are odd. Bytes that no name
  // covers, such as 28, are carried along unread.
  kSpanPenSize = 1,
  kSpanOrigin = 3,
  kSpanPosition = 7,
  kSpanZoom = 15,
  kSpanScaleH = 19,
  kSpanScaleV = 23,
  kSpanTransformKind = 27,
  kSpanTransform = 29,
  kSpanMargins = 53,
  kSpanPageSize = 61,
  kSpanDocumentRect = 69,
  kSpanOptions = 85,
  kSpanGridStep = 107,
  kSpanLastClick = 111,
  kSpanChartKind = 119,
  kSpanDefaultJustification = 122,
  kSpanDefaultText = 123,
  kSpanDefaultPen = 133,
  kSpanDefaultFill = 149,
  kSpanCorner = 163,
  kSpanDefaultLineEnds = 168,
  kSpanDefaultTag = 169,
  kSpanRulers = 173,
  // Each pattern table takes 264 bytes, 211 to 474 and 475 to 738. The patterns of one palette
  // must fit in that, or DecodePatterns and EncodePatterns would run into the next field.
  kSpanFillPatterns = 211,
  kSpanPenPatterns = 475,
  kSpanRulerOrigin = 743,
  kSpanIdCounter = 751,
  kSpanPrintRecordSlot = 755,
  kSpanSaveFormat = 759,
  kSpanSavePrompt = 760,
};

// The numeric fields of the span, as (offset, width); the shades of the default pen and fill
// depend on their kinds and are turned apart.
struct SpanField {
  size_t offset;
  uint8_t width;
  // How many numbers of this width follow one another from the offset.
  uint8_t count = 1;
};
// A number read with At or written with Put has to be covered here exactly once: left out, it
// comes out reversed in documents of the other order; listed twice, it is turned back again. Some
// entries span several names: three numbers from kSpanZoom take in both scales, and four from 739
// take in the ruler origin (743, 747) and the id counter (751).
constexpr SpanField kSpanNumbers[] = {
    {kSpanPenSize, 2},        {kSpanOrigin, 2, 2},       {kSpanPosition, 4, 2},
    {kSpanZoom, 4, 3},        {kSpanTransform, 4, 6},    {kSpanMargins, 2, 4},
    {kSpanPageSize, 4, 2},    {kSpanDocumentRect, 4, 4}, {kSpanGridStep, 4, 3},
    {kSpanChartKind, 2},      {kSpanDefaultText, 2, 3},  {kSpanDefaultText + 6, 4},
    {kSpanDefaultPen + 2, 4}, {kSpanDefaultPen + 14, 2}, {kSpanDefaultFill + 2, 4},
    {kSpanCorner, 4},         {kSpanDefaultTag, 4},      {kSpanRulers, 2},
    {kSpanRulers + 2, 4, 2},  {kSpanRulers + 10, 2, 14}, {739, 4, 4},
};

void TurnField(uint8_t* bytes, uint8_t width) { std::reverse(bytes, bytes + width); }

// Works in both directions, since reversing a number twice restores it: ReadArea turns a stored
// span into the machine's order, and Area turns an encoded one out of it.
void TurnSpan(StoredAreaSpan& span, size_t length) {
  const auto turn = [&](size_t offset, uint8_t width) {
    // A number that lies beyond the stored length, or is cut by it, stays as it is.
    if (offset + width <= length) TurnField(&span[offset], width);
  };
  for (const SpanField field : kSpanNumbers)
    for (size_t i = 0; i < field.count; ++i) turn(field.offset + i * field.width, field.width);
  // The kind is a single byte and reads the same in either order, so it can be tested before or
  // after turning. For kind 1 the first two pattern bytes are one 16-bit shade and must turn; for
  // other kinds they are plain pattern bytes and must not.
  for (const size_t attributes : {size_t(kSpanDefaultPen), size_t(kSpanDefaultFill)})
    if (span[attributes] == 1) turn(attributes + 6, 2);
}

template <class T>
T At(const StoredAreaSpan& span, size_t offset) {
  // Copied with memcpy because the offsets are not aligned for T. There is no bounds check: offset
  // plus the size of T must stay inside the span.
  T value;
  std::memcpy(&value, &span[offset], sizeof value);
  return value;
}

template <class T>
void Put(StoredAreaSpan& span, size_t offset, T value) {
  std::memcpy(&span[offset], &value, sizeof value);
}

// The span is in the machine's order here; a kind-1 record keeps its shade as a number, which the
// attributes hold high byte first.
template <class Attributes>
void DecodeAttributes(const StoredAreaSpan& span, size_t offset, Attributes& attributes) {
  attributes.kind = span[offset];
  attributes.spare = span[offset + 1];
  attributes.colour = At<uint32_t>(span, offset + 2);
  std::copy_n(&span[offset + 6], 8, attributes.pattern.begin());
  // The two bytes just copied are replaced by the shade, high byte first. On a little-endian
  // machine a shade of 0x1234 lies in the span as 34 12 and becomes pattern[0] = 0x12, pattern[1]
  // = 0x34.
  if (attributes.kind == 1) {
    const uint16_t shade = At<uint16_t>(span, offset + 6);
    attributes.pattern[0] = uint8_t(shade >> 8);
    attributes.pattern[1] = uint8_t(shade);
  }
}

template <class Attributes>
void EncodeAttributes(StoredAreaSpan& span, size_t offset, const Attributes& attributes) {
  span[offset] = attributes.kind;
  span[offset + 1] = attributes.spare;
  Put<uint32_t>(span, offset + 2, attributes.colour);
  std::copy_n(attributes.pattern.begin(), 8, &span[offset + 6]);
  // Undoes the step in DecodeAttributes: 0x12 and 0x34 are joined to 0x1234 and stored in the
  // machine's order, over the two bytes copied above.
  if (attributes.kind == 1)
    Put<uint16_t>(span, offset + 6, uint16_t(attributes.pattern[0] << 8 | attributes.pattern[1]));
}

void DecodePatterns(const StoredAreaSpan& span, size_t offset,
                    std::array<PatternBytes, kPalettePatterns>& patterns) {
  for (PatternBytes& pattern : patterns) {
    std::copy_n(&span[offset], pattern.size(), pattern.begin());
    offset += pattern.size();
  }
}

void EncodePatterns(StoredAreaSpan& span, size_t offset,
                    const std::array<PatternBytes, kPalettePatterns>& patterns) {
  for (const PatternBytes& pattern : patterns) {
    std::copy(pattern.begin(), pattern.end(), &span[offset]);
    offset += pattern.size();
  }
}

// The option bytes from kSpanOptions, in their stored order; null for the bytes the module
// carries without reading.
bool AreaDocumentSettings::*const kOptionBytes[22] = {
    nullptr,
    &AreaDocumentSettings::offscreenDrawing,
    &AreaDocumentSettings::autoScroll,
    &AreaDocumentSettings::rulerOriginLocked,
    &AreaDocumentSettings::kindChangeAlert,
    &AreaDocumentSettings::pagesAcrossFirst,
    nullptr,
    &AreaDocumentSettings::menuStripShown,
    &AreaDocumentSettings::hScrollBarShown,
    &AreaDocumentSettings::vScrollBarShown,
    &AreaDocumentSettings::chartButtonShown,
    &AreaDocumentSettings::toolButtonsShown,
    &AreaDocumentSettings::vRulerShown,
    &AreaDocumentSettings::hRulerShown,
    &AreaDocumentSettings::pageBoundaryShown,
    &AreaDocumentSettings::documentFrameShown,
    &AreaDocumentSettings::zoomBoxShown,
    &AreaDocumentSettings::fieldsShowNames,
    &AreaDocumentSettings::zoomedToFit,
    nullptr,  // the current tool, a number
    &AreaDocumentSettings::keepTool,
    &AreaDocumentSettings::gridOn,
};
// Index into the option bytes, not into the span: the tool lies at 85 + 19 = 104. Its entry in
// kOptionBytes is null so that the loops over the flags pass it by.
constexpr size_t kCurrentToolOption = 19;

// Expects a span already in the machine's order. It makes no judgement of the values;
// PlausibleSettings does that afterwards.
AreaDocumentSettings DecodeSettings(const StoredAreaSpan& span) {
  AreaDocumentSettings s;
  // The whole span is kept so that EncodeSettings can give back the bytes that no setting stands
  // for.
  s.stored = span;
  s.penSize = At<int16_t>(span, kSpanPenSize);
  s.origin = {At<int16_t>(span, kSpanOrigin), At<int16_t>(span, kSpanOrigin + 2)};
  s.position = {At<int32_t>(span, kSpanPosition), At<int32_t>(span, kSpanPosition + 4)};
  s.zoom = At<int32_t>(span, kSpanZoom);
  s.scaleH = At<int32_t>(span, kSpanScaleH);
  s.scaleV = At<int32_t>(span, kSpanScaleV);
  AreaTransform& t = s.transform;
  // Only 1 means identity. Any other kind is read as not identity and is written back as 0.
  t.identity = span[kSpanTransformKind] == 1;
  t.a = At<int32_t>(span, kSpanTransform);
  t.b = At<int32_t>(span, kSpanTransform + 4);
  t.c = At<int32_t>(span, kSpanTransform + 8);
  t.d = At<int32_t>(span, kSpanTransform + 12);
  t.tx = At<int32_t>(span, kSpanTransform + 16);
  t.ty = At<int32_t>(span, kSpanTransform + 20);
  s.marginLeft = At<int16_t>(span, kSpanMargins);
  s.marginRight = At<int16_t>(span, kSpanMargins + 2);
  s.marginTop = At<int16_t>(span, kSpanMargins + 4);
  s.marginBottom = At<int16_t>(span, kSpanMargins + 6);
  s.pageWidth = At<int32_t>(span, kSpanPageSize);
  s.pageHeight = At<int32_t>(span, kSpanPageSize + 4);
  s.documentRect = {At<int32_t>(span, kSpanDocumentRect), At<int32_t>(span, kSpanDocumentRect + 4),
                    At<int32_t>(span, kSpanDocumentRect + 8),
                    At<int32_t>(span, kSpanDocumentRect + 12)};
  // Any byte other than 0 counts as set, and a set flag is written back as 1.
  for (size_t i = 0; i < std::size(kOptionBytes); ++i)
    if (kOptionBytes[i]) s.*kOptionBytes[i] = span[kSpanOptions + i] != 0;
  s.currentTool = span[kSpanOptions + kCurrentToolOption];
  s.gridStep = At<int32_t>(span, kSpanGridStep);
  s.lastClick = {At<int32_t>(span, kSpanLastClick), At<int32_t>(span, kSpanLastClick + 4)};
  s.defaultChartKind = At<int16_t>(span, kSpanChartKind);
  s.defaultJustification = int8_t(span[kSpanDefaultJustification]);
  s.defaultText = {At<int16_t>(span, kSpanDefaultText), At<int16_t>(span, kSpanDefaultText + 2),
                   At<int16_t>(span, kSpanDefaultText + 4),
                   At<uint32_t>(span, kSpanDefaultText + 6)};
  DecodeAttributes(span, kSpanDefaultPen, s.defaultPen);
  s.defaultPen.width = At<int16_t>(span, kSpanDefaultPen + 14);
  DecodeAttributes(span, kSpanDefaultFill, s.defaultFill);
  s.defaultCorner = At<int32_t>(span, kSpanCorner);
  s.defaultLineEnds = span[kSpanDefaultLineEnds];
  DecodePatterns(span, kSpanFillPatterns, s.fillPatterns);
  DecodePatterns(span, kSpanPenPatterns, s.penPatterns);
  s.defaultTag = At<int32_t>(span, kSpanDefaultTag);
  s.rulerSubdivisions = At<int16_t>(span, kSpanRulers);
  s.rulerLabelIncrement = At<int32_t>(span, kSpanRulers + 2);
  s.rulerMajorTick = At<int32_t>(span, kSpanRulers + 6);
  s.rulerOriginH = At<int32_t>(span, kSpanRulerOrigin);
  s.rulerOriginV = At<int32_t>(span, kSpanRulerOrigin + 4);
  s.objectIdCounter = At<int32_t>(span, kSpanIdCounter);
  s.saveFormat = span[kSpanSaveFormat];
  s.savePromptOn = span[kSpanSavePrompt] != 0;
  return s;
}

StoredAreaSpan EncodeSettings(const AreaDocumentSettings& s) {
  // Starting from the kept span preserves the bytes without a setting. A field added to
  // DecodeSettings needs its Put here too, or the old stored value would be written instead of the
  // current one.
  StoredAreaSpan span = s.stored;
  Put<int16_t>(span, kSpanPenSize, s.penSize);
  Put<int16_t>(span, kSpanOrigin, int16_t(s.origin.h));
  Put<int16_t>(span, kSpanOrigin + 2, int16_t(s.origin.v));
  Put<int32_t>(span, kSpanPosition, s.position.h);
  Put<int32_t>(span, kSpanPosition + 4, s.position.v);
  Put<int32_t>(span, kSpanZoom, s.zoom);
  Put<int32_t>(span, kSpanScaleH, s.scaleH);
  Put<int32_t>(span, kSpanScaleV, s.scaleV);
  span[kSpanTransformKind] = s.transform.identity ? 1 : 0;
  const AreaTransform& t = s.transform;
  size_t offset = kSpanTransform;
  // The offset moves on first and the 4 is taken off again, so the value goes to the old offset:
  // 29 for a, 33 for b, up to 49 for ty.
  for (const int32_t value : {t.a, t.b, t.c, t.d, t.tx, t.ty})
    Put<int32_t>(span, (offset += 4) - 4, value);
  offset = kSpanMargins;
  for (const int16_t value : {s.marginLeft, s.marginRight, s.marginTop, s.marginBottom})
    Put<int16_t>(span, (offset += 2) - 2, value);
  Put<int32_t>(span, kSpanPageSize, s.pageWidth);
  Put<int32_t>(span, kSpanPageSize + 4, s.pageHeight);
  offset = kSpanDocumentRect;
  for (const int32_t value :
       {s.documentRect.top, s.documentRect.left, s.documentRect.bottom, s.documentRect.right})
    Put<int32_t>(span, (offset += 4) - 4, value);
  // Bytes with a null entry keep what the kept span holds; the tool among them is set right after
  // the loop.
  for (size_t i = 0; i < std::size(kOptionBytes); ++i)
    if (kOptionBytes[i]) span[kSpanOptions + i] = s.*kOptionBytes[i];
  span[kSpanOptions + kCurrentToolOption] = s.currentTool;
  Put<int32_t>(span, kSpanGridStep, s.gridStep);
  Put<int32_t>(span, kSpanLastClick, s.lastClick.h);
  Put<int32_t>(span, kSpanLastClick + 4, s.lastClick.v);
  Put<int16_t>(span, kSpanChartKind, s.defaultChartKind);
  span[kSpanDefaultJustification] = uint8_t(s.defaultJustification);
  offset = kSpanDefaultText;
  for (const int16_t value : {s.defaultText.font, s.defaultText.size, s.defaultText.style})
    Put<int16_t>(span, (offset += 2) - 2, value);
  Put<uint32_t>(span, kSpanDefaultText + 6, s.defaultText.colour);
  EncodeAttributes(span, kSpanDefaultPen, s.defaultPen);
  Put<int16_t>(span, kSpanDefaultPen + 14, s.defaultPen.width);
  EncodeAttributes(span, kSpanDefaultFill, s.defaultFill);
  Put<int32_t>(span, kSpanCorner, s.defaultCorner);
  span[kSpanDefaultLineEnds] = s.defaultLineEnds;
  EncodePatterns(span, kSpanFillPatterns, s.fillPatterns);
  EncodePatterns(span, kSpanPenPatterns, s.penPatterns);
  Put<int32_t>(span, kSpanDefaultTag, s.defaultTag);
  Put<int16_t>(span, kSpanRulers, s.rulerSubdivisions);
  Put<int32_t>(span, kSpanRulers + 2, s.rulerLabelIncrement);
  Put<int32_t>(span, kSpanRulers + 6, s.rulerMajorTick);
  Put<int32_t>(span, kSpanRulerOrigin, s.rulerOriginH);
  Put<int32_t>(span, kSpanRulerOrigin + 4, s.rulerOriginV);
  Put<int32_t>(span, kSpanIdCounter, s.objectIdCounter);
  Put<int32_t>(span, kSpanPrintRecordSlot, 0);  // a handle in memory: meaningless when stored
  span[kSpanSaveFormat] = s.saveFormat;
  span[kSpanSavePrompt] = s.savePromptOn;
  return span;
}

// What the drawing divides by or indexes with must be sound before anything draws.
bool PlausibleSettings(const AreaDocumentSettings& s) {
  // Also catches spans stored too short, since the bytes behind their end are zeros: with 179
  // bytes or fewer rulerMajorTick (offset 173 + 6) is 0 and the document is refused.
  return s.zoom > 0 && s.scaleH > 0 && s.scaleV > 0 && s.gridStep > 0 && s.pageWidth > 0 &&
         s.pageHeight > 0 && s.rulerLabelIncrement > 0 && s.rulerMajorTick > 0 &&
         s.rulerSubdivisions > 0 && s.currentTool <= kLastTool;
}

// Reads the sections from one run of bytes, advancing in_ as it goes. After taking values it asks
// in_.Ok() before relying on them. The version matters only for chart data, where it is passed to
// ReadChartData.
class DocumentReader {
 public:
  DocumentReader(ByteSpan bytes, ByteOrder order, int32_t version = kChartDocumentVersion)
      : in_(bytes, order), version_(version) {}

  // Takes a length and the span, then a length and the print record. The span may be shorter than
  // kStoredAreaSpanSize but neither empty nor longer.
  Error ReadArea(ChartDocumentContents& contents) {
    const int32_t length = in_.I32();
    if (!in_.Ok()) return kErrChartReadPastEnd;
    if (length <= 0 || size_t(length) > kStoredAreaSpanSize) return kErrChartDocumentDamaged;
    // Zeroed first, so that the fields behind a short span have a defined value.
    StoredAreaSpan span{};
    const ByteSpan stored = in_.Take(size_t(length));
    if (!in_.Ok()) return kErrChartReadPastEnd;
    std::memcpy(span.data(), stored.data(), stored.size());
    // Turning must come before decoding, which takes the numbers in the machine's order. The
    // stored length is passed so that nothing behind it is turned.
    if (in_.Order() != kNativeOrder) TurnSpan(span, stored.size());
    contents.settings = DecodeSettings(span);
    if (!PlausibleSettings(contents.settings)) return kErrChartDocumentDamaged;

    const int16_t printLength = in_.I16();
    if (!in_.Ok()) return kErrChartReadPastEnd;
    if (printLength < 0 || size_t(printLength) > sizeof(ChartPrintRecord))
      return kErrChartDocumentDamaged;
    // A length of 0 means no record and leaves contents.printRecord as it was. A shorter record is
    // filled up with zeros.
    if (printLength > 0) {
      ChartPrintRecord record{};
      const ByteSpan bytes = in_.Take(size_t(printLength));
      if (!in_.Ok()) return kErrChartReadPastEnd;
      std::memcpy(record.data(), bytes.data(), bytes.size());
      contents.printRecord = record;
    }
    return kNoErr;
  }

  // Appends to the list. When an object fails, those read before it stay in the list, so a caller
  // has to discard the list on an error.
  Error ReadObjects(ObjectList& list, int depth = 0) {
    // Groups come back here through ReadObject and ReadTypeData, so stored bytes decide how deep
    // the recursion goes; the limit keeps them from using up the stack. The outermost list has
    // depth 0, so the members of 32 nested groups are read and those of a 33rd are refused.
    if (depth > kMaxGroupDepth) return kErrChartDocumentDamaged;
    const int16_t count = in_.I16();
    if (!in_.Ok()) return kErrChartReadPastEnd;
    // Each object takes at least its length and a header.
    if (count < 0 || !in_.Holds(count, 4 + kObjectHeaderSize))
      return count < 0 ? kErrChartDocumentDamaged : kErrChartReadPastEnd;
    for (int16_t i = 0; i < count; ++i) {
      auto object = std::make_unique<DrawObject>();
      if (const Error error = ReadObject(*object, depth)) return error;
      list.push_back(std::move(object));
    }
    return kNoErr;
  }

  // The objects must have been read already, since the ids of an item are looked up among them.
  Error ReadPublishedItems(std::vector<PublishedItem>& items, ObjectList& objects) {
    const int16_t count = in_.I16();
    if (!in_.Ok()) return kErrChartReadPastEnd;
    if (count < 0) return kErrChartDocumentDamaged;
    for (int16_t i = 0; i < count; ++i) {
      PublishedItem item;
      item.id = in_.I32();
      item.name = in_.PTextField(32);
      const int16_t objectCount = in_.I16();
      if (!in_.Ok()) return kErrChartReadPastEnd;
      if (objectCount < 0) return kErrChartDocumentDamaged;
      if (!in_.Holds(objectCount, 4)) return kErrChartReadPastEnd;
      for (int16_t n = 0; n < objectCount; ++n) {
        const int32_t id = in_.I32();
        // An id that belongs to no object fails the whole list rather than being dropped.
        if (!FindObjectById(objects, true, id)) return kErrIo;
        item.objectIds.push_back(id);
      }
      items.push_back(std::move(item));
    }
    return in_.Ok() ? kNoErr : kErrChartReadPastEnd;
  }

 private:
  static DocPoint ReadPoint(ByteReader& in) {
    // The vertical coordinate is stored first but DocPoint takes the horizontal one first, hence
    // the local.
    const int32_t v = in.I32();
    return {in.I32(), v};
  }

  // An object is stored as a length, a record of a fixed part and an optional link tail, and then
  // data that the length does not count. The record gets a reader of its own, so in_ already
  // stands at the data when ReadTypeData takes over.
  Error ReadObject(DrawObject& object, int depth) {
    const int32_t length = in_.I32();
    if (!in_.Ok()) return kErrChartReadPastEnd;
    if (length < int32_t(kObjectHeaderSize)) return kErrChartDocumentDamaged;
    const ByteSpan record = in_.Take(size_t(length));
    if (!in_.Ok()) return kErrChartReadPastEnd;
    ByteReader in(record, in_.Order());
    const uint8_t type = in.U8();
    const uint8_t tail = in.U8();
    object.type = DrawObjectType(type);
    // The fixed part depends on the type alone, and 0 stands for a type that cannot be read. The
    // stored length must match exactly: a fixed part of 60 bytes with a tail of 14 needs a length
    // of 74.
    const size_t fixed = FixedRecordSize(object.type);
    if (fixed == 0 || tail > kMaxLinkTail) return kErrChartDocumentDamaged;
    if (size_t(length) != fixed + tail) return kErrChartDocumentDamaged;
    // Run-time flags are dropped on reading as well as on writing, so stored bytes cannot set
    // them.
    object.flags = uint16_t(in.U16() & ~kObjectRunTimeFlags);
    object.id = in.I32();
    object.tag = in.I32();
    // The values are stored as top, left, bottom, right. Braces evaluate the reads from left to
    // right; the arguments of an ordinary call would have no fixed order.
    object.bounds = {in.I32(), in.I32(), in.I32(), in.I32()};
    object.angle = in.I16();
    if (!ReadObjectFields(in, object)) return kErrChartObjectKindUnreadable;
    // Goes to the end of the fixed part whatever ReadObjectFields has consumed, because the tail
    // starts there.
    in.Seek(fixed);
    if (tail) {
      ObjectLinkExtension link;
      link.changeStamp = in.U32();
      link.dataKind = in.U32();
      const uint8_t nameLength = in.U8();
      // The name must fill the tail exactly: 5 characters go with a tail of 14. A tail of 1 to 8
      // bytes can never match and is refused here.
      if (size_t(9) + nameLength != tail) return kErrChartDocumentDamaged;
      link.name = in.Text(nameLength);
      object.link = link;
    }
    if (!in.Ok()) return kErrChartDocumentDamaged;
    return ReadTypeData(object, depth);
  }

  // Reads what follows the record. The alternative that object.data holds after ReadObjectFields
  // decides the form, and an alternative not tested here has no further data.
  Error ReadTypeData(DrawObject& object, int depth) {
    if (auto* polygon = std::get_if<PolygonData>(&object.data)) {
      const int16_t count = in_.I16();
      if (!in_.Ok()) return kErrChartReadPastEnd;
      if (count < 0) return kErrChartDocumentDamaged;
      // Checked before the reserve, so that a false count cannot ask for memory the bytes do not
      // justify. A point is two 32-bit numbers.
      if (!in_.Holds(count, 8)) return kErrChartReadPastEnd;
      polygon->points.reserve(size_t(count));
      for (int16_t i = 0; i < count; ++i) polygon->points.push_back(ReadPoint(in_));
    }
    if (auto* group = std::get_if<GroupData>(&object.data))
      return ReadObjects(group->members, depth + 1);
    if (auto* text = std::get_if<TextData>(&object.data)) return ReadText(*text);
    if (auto* picture = std::get_if<PictureData>(&object.data)) {
      if (const Error error = ReadBlock(picture->picture)) return error;
      // Only the header is turned; the rest of the picture is kept as stored.
      if (picture->picture && in_.Order() != kNativeOrder) TurnPictureHeader(*picture->picture);
      return kNoErr;
    }
    if (auto* bitmap = std::get_if<BitmapData>(&object.data)) return ReadBitmap(bitmap->bitmap);
    if (auto* chart = std::get_if<ChartRecord>(&object.data))
      return ReadChartData(in_, version_, *chart);
    // Polygons arrive here too, so this also reports a point list that ran past the end.
    return in_.Ok() ? kNoErr : kErrChartReadPastEnd;
  }

  // A long-prefixed block: -1 for none.
  Error ReadBlock(std::optional<Bytes>& block) { return ReadLongBlock(in_, block); }

  // The styled text, then its field links. Runs and links must lie inside the text, in order.
  Error ReadText(TextData& text) {
    // The text object is filled in only at the end, except for its links, which are added one by
    // one as they pass their checks.
    const int8_t justification = in_.I8();
    const bool breaksAtReturnsOnly = in_.U8() != 0;
    const Rect destRect = ReadRect(in_);
    const Rect viewRect = ReadRect(in_);
    const int32_t length = in_.I32();
    if (!in_.Ok()) return kErrChartReadPastEnd;
    if (length < 0 || length > kMaxTextEditLength) return kErrChartDocumentDamaged;
    const std::string_view characters = in_.Text(size_t(length));
    const int32_t styleLength = in_.I32();
    if (!in_.Ok()) return kErrChartReadPastEnd;
    StyleRuns runs;
    // A style length of 0 means no runs, and then no count follows either. Otherwise the length
    // covers the count as well: 3 runs give 2 + 3 * 20 = 62.
    if (styleLength != 0) {
      const int16_t count = in_.I16();
      if (!in_.Ok()) return kErrChartReadPastEnd;
      if (count < 1 || styleLength != int32_t(2 + count * kStyleRunSize))
        return kErrChartDocumentDamaged;
      if (!in_.Holds(count, kStyleRunSize)) return kErrChartReadPastEnd;
      for (int16_t i = 0; i < count; ++i) {
        StyleRun run;
        const int32_t start = in_.I32();
        in_.Skip(4);  // height and ascent: the layer measures them
        run.style.font.font = in_.I16();
        run.style.font.face = in_.U8();
        in_.Skip(1);
        run.style.font.size = in_.I16();
        run.style.colour = {in_.U16(), in_.U16(), in_.U16()};
        const int32_t previous = runs.empty() ? -1 : runs.back().start;
        // The first run must start at 0 and the later ones must rise strictly. A start equal to
        // the text length is allowed: 0, 4, 9 passes for 9 characters, 0, 4, 4 does not.
        if ((i == 0) != (start == 0) || start <= previous || start > length)
          return kErrChartDocumentDamaged;
        run.start = start;
        runs.push_back(run);
      }
    }
    const int16_t linkCount = in_.I16();
    if (!in_.Ok()) return kErrChartReadPastEnd;
    if (linkCount < 0) return kErrChartDocumentDamaged;
    int32_t linksEnd = 0;  // the links lie in order and apart
    for (int16_t i = 0; i < linkCount; ++i) {
      const int16_t blockLength = in_.I16();
      if (!in_.Ok()) return kErrChartReadPastEnd;
      if (blockLength < int16_t(kFieldLinkHeaderSize)) return kErrChartDocumentDamaged;
      ByteReader block(in_.Take(size_t(blockLength)), in_.Order());
      if (!in_.Ok()) return kErrChartReadPastEnd;
      FieldTextRecord link;
      link.start = block.I16();
      link.length = block.I16();
      link.table = block.I16();
      link.field = block.I16();
      const int16_t firstLength = block.I16();
      const int16_t secondLength = block.I16();
      link.spare = block.I16();
      // Negative lengths are ruled out first, since the sum is unsigned and would wrap. Parts of 3
      // and 4 characters need a block of 14 + 3 + 4 = 21.
      if (firstLength < 0 || secondLength < 0 ||
          size_t(blockLength) != kFieldLinkHeaderSize + firstLength + secondLength)
        return kErrChartDocumentDamaged;
      link.firstPart = block.Text(size_t(firstLength));
      link.secondPart = block.Text(size_t(secondLength));
      // Starts count from 1. In a text of 10 characters a link with start 1 and length 5 ends at
      // 5, so the next may start at 6; with length 5 it ends at 10 and still fits.
      if (link.start < 1 || link.length < 0 || link.start - 1 < linksEnd ||
          link.start - 1 + link.length > length)
        return kErrChartDocumentDamaged;
      linksEnd = link.start - 1 + link.length;
      text.links.push_back(std::move(link));
    }

    // Created after the last check, so a failed read leaves no half-filled record. text.text takes
    // it over at once, and the plain pointer serves to fill it.
    auto* record = new TextEdit{.destRect = destRect, .viewRect = viewRect};
    text.text = OwnedTextRecord(record);
    record->text = characters;
    record->runs = std::move(runs);
    record->wraps = !breaksAtReturnsOnly;
    // Values other than 1 and -1 are read as left, which is written back as 0.
    record->justification = justification == 1    ? Justification::kCentre
                            : justification == -1 ? Justification::kRight
                                                  : Justification::kLeft;
    record->selStart = record->selEnd = 0;
    // Has to come last: the lines are laid out from the text, runs, rectangle and wrapping set
    // above.
    TbxTECalText(record);
    return kNoErr;
  }

  // The bits of a bitmap object, enough for every row of its bounds.
  Error ReadBitmap(ObjectBitmapBlock& bitmap) {
    if (const Error error = ReadBlock(bitmap.bits)) return error;
    bitmap.worldFlag = 0;
    bitmap.state = 1;
    bitmap.spare = 0;
    // The bounds and rowBytes are not read here; they must have been set with the object's fixed
    // fields.
    const Rect& bounds = bitmap.bounds;
    const int64_t rows = int64_t(bounds.bottom) - bounds.top;
    const int64_t width = int64_t(bounds.right) - bounds.left;
    // Worked out in 64 bits so that extreme bounds cannot overflow. A width of 20 needs at least 3
    // bytes a row, as 3 * 8 = 24.
    if (rows < 0 || width < 0 || bitmap.rowBytes < 0 || int64_t(bitmap.rowBytes) * 8 < width)
      return kErrChartDocumentDamaged;
    // Absent bits count as 0 bytes and so pass only when none are needed. With 10 rows of 3 bytes
    // at least 30 must be held; more is accepted.
    const size_t held = bitmap.bits ? bitmap.bits->size() : 0;
    if (int64_t(held) < rows * bitmap.rowBytes) return kErrChartDocumentDamaged;
    return kNoErr;
  }

  ByteReader in_;
  int32_t version_;
};

// Builds the bytes in the order given at construction. Its methods append, so they must be called
// in the order DocumentReader reads, and Finish hands over the result.
class DocumentWriter {
 public:
  explicit DocumentWriter(ByteOrder order) : out_(order) {}

  // Writes 14 bytes. ReadDocumentHeader recognises the byte order by the tag and skips the three
  // 16-bit values at the end.
  void Header() {
    out_.U32(kDocumentTag);
    out_.I32(kChartDocumentVersion);
    out_.I16(1);
    out_.I16(0);
    out_.I16(0);
  }

  void Area(const ChartArea& area) {
    StoredAreaSpan span = EncodeSettings(area.settings);
    // EncodeSettings returns the machine's order, so the copy is turned as a whole before it is
    // appended.
    if (out_.Order() != kNativeOrder) TurnSpan(span, span.size());
    out_.I32(int32_t(span.size()));
    out_.Append(span);
    out_.I16(area.printRecord ? int16_t(sizeof(ChartPrintRecord)) : int16_t(0));
    if (area.printRecord) out_.Append(*area.printRecord);
  }

  Error Objects(const ObjectList& list) {
    size_t count = 0;
    // Empty slots are left out of the count as well as of the output; the two have to agree, or
    // the reader would take the next section for an object.
    for (const auto& object : list) count += object != nullptr;
    if (count > kMaxListObjects) return kErrTooManyObjects;  // its count would not fit
    out_.I16(int16_t(count));
    for (const auto& object : list)
      if (object)
        if (const Error error = Object(*object)) return error;
    return kNoErr;
  }

  void PublishedItems(const std::vector<PublishedItem>& items) {
    out_.I16(int16_t(items.size()));
    for (const PublishedItem& item : items) {
      out_.I32(item.id);
      out_.PTextField(item.name, 32);
      out_.I16(int16_t(item.objectIds.size()));
      for (const int32_t id : item.objectIds) out_.I32(id);
    }
  }

  Bytes Finish() { return out_.Finish(); }

 private:
  void Point(DocPoint point) {
    out_.I32(point.v);
    out_.I32(point.h);
  }

  // Mirrors ReadObject and ReadTypeData. A failure leaves part of the object in out_, so the
  // caller must not use the bytes after an error.
  Error Object(const DrawObject& object) {
    const size_t fixed = FixedRecordSize(object.type);
    if (std::holds_alternative<std::monostate>(object.data) || fixed == 0)
      return kErrChartObjectKindUnreadable;
    // A link without a name gets no tail and therefore reads back as no link.
    const size_t tail =
        object.link && !object.link->name.empty() ? 9 + object.link->name.size() : 0;
    out_.I32(int32_t(fixed + tail));
    // Taken after the length, because the fixed part is measured from the type byte.
    const size_t start = out_.Position();
    out_.U8(uint8_t(object.type));
    out_.U8(uint8_t(tail));
    out_.U16(uint16_t(object.flags & ~kObjectRunTimeFlags));
    out_.I32(object.id);
    out_.I32(object.tag);
    for (const int32_t side :
         {object.bounds.top, object.bounds.left, object.bounds.bottom, object.bounds.right})
      out_.I32(side);
    out_.I16(object.angle);
    WriteObjectFields(out_, start, object);
    // Brings the fixed part to its full size, so that the tail begins where the reader seeks to.
    out_.PadTo(start + fixed);  // the handle slots are written as zeros
    if (tail) {
      out_.U32(object.link->changeStamp);
      out_.U32(object.link->dataKind);
      out_.PText(object.link->name);
    }
    if (const auto* polygon = std::get_if<PolygonData>(&object.data)) {
      if (polygon->points.size() > size_t(INT16_MAX)) return kErrChartDocumentDamaged;
      out_.I16(int16_t(polygon->points.size()));
      for (const DocPoint point : polygon->points) Point(point);
    }
    if (const auto* group = std::get_if<GroupData>(&object.data)) return Objects(group->members);
    if (const auto* text = std::get_if<TextData>(&object.data)) return Text(*text);
    if (const auto* picture = std::get_if<PictureData>(&object.data)) {
      if (picture->picture && out_.Order() != kNativeOrder) {
        // A copy is turned, since the object's own picture must stay in the machine's order.
        Bytes turned = *picture->picture;
        TurnPictureHeader(turned);
        return Block(turned);
      }
      return Block(picture->picture);
    }
    if (const auto* bitmap = std::get_if<BitmapData>(&object.data))
      return Block(bitmap->bitmap.bits);
    if (const auto* chart = std::get_if<ChartRecord>(&object.data))
      return WriteChartData(out_, *chart);
    return kNoErr;
  }

  // An absent block is stored as -1 and an empty one as 0, so the two stay distinct.
  Error Block(const std::optional<Bytes>& block) {
    if (!block) {
      out_.I32(-1);
      return kNoErr;
    }
    if (block->size() > size_t(INT32_MAX)) return kErrChartDocumentDamaged;
    out_.I32(int32_t(block->size()));
    out_.Append(*block);
    return kNoErr;
  }

  Error Text(const TextData& data) {
    const TextEdit* record = data.text.get();
    if (!record) return kErrChartDocumentDamaged;
    const Justification justification = GetTextJustification(record);
    out_.I8(justification == Justification::kCentre  ? 1
            : justification == Justification::kRight ? -1
                                                     : 0);
    out_.U8(record->wraps ? 0 : 1);
    WriteRect(out_, record->destRect);
    WriteRect(out_, record->viewRect);
    out_.I32(int32_t(record->text.size()));
    out_.Text(record->text);
    // Without runs the style length is 0 and stands alone, which ReadText takes as an empty list.
    if (record->runs.empty() || record->runs.size() > size_t(INT16_MAX)) {
      out_.I32(0);
    } else {
      out_.I32(int32_t(2 + record->runs.size() * kStyleRunSize));
      out_.I16(int16_t(record->runs.size()));
      for (const StyleRun& run : record->runs) {
        // Height and ascent are measured anew for the stored form; ReadText skips them.
        const FontInfo metrics = MeasureFont(run.style.font);
        out_.I32(run.start);
        out_.I16(int16_t(metrics.LineHeight()));
        out_.I16(int16_t(metrics.ascent));
        out_.I16(run.style.font.font);
        out_.U8(run.style.font.face);
        out_.U8(0);
        out_.I16(run.style.font.size);
        for (const uint16_t component :
             {run.style.colour.red, run.style.colour.green, run.style.colour.blue})
          out_.U16(component);
      }
    }
    if (data.links.size() > size_t(INT16_MAX)) return kErrChartDocumentDamaged;
    out_.I16(int16_t(data.links.size()));
    for (const FieldTextRecord& link : data.links) {
      const size_t length = kFieldLinkHeaderSize + link.firstPart.size() + link.secondPart.size();
      if (length > size_t(INT16_MAX)) return kErrChartDocumentDamaged;
      out_.I16(int16_t(length));
      for (const int16_t value :
           {link.start, link.length, link.table, link.field, int16_t(link.firstPart.size()),
            int16_t(link.secondPart.size()), link.spare})
        out_.I16(value);
      out_.Text(link.firstPart);
      out_.Text(link.secondPart);
    }
    return kNoErr;
  }

  ByteWriter out_;
};

}  // namespace

// The section functions start at the first byte they are given and do not report how many they
// used, so the caller has to know where each section lies.
Error ReadAreaSection(ByteSpan bytes, ByteOrder order, ChartDocumentContents& contents) {
  return DocumentReader(bytes, order, contents.version).ReadArea(contents);
}

Error ReadObjectList(ByteSpan bytes, ByteOrder order, ObjectList& objects, int32_t version) {
  return DocumentReader(bytes, order, version).ReadObjects(objects);
}

// Published items do not depend on the version, so none is passed. Items read before an error
// remain in the list.
Error ReadPublishedListSection(ByteSpan bytes, ByteOrder order, ObjectList& objects,
                               std::vector<PublishedItem>& items) {
  return DocumentReader(bytes, order).ReadPublishedItems(items, objects);
}

Bytes WriteAreaSection(const ChartArea& area, ByteOrder order) {
  DocumentWriter writer(order);
  writer.Area(area);
  return writer.Finish();
}

// On an error the writer goes away with its partial bytes, and just the error is returned.
Result<Bytes> WriteObjectSection(const ObjectList& objects, ByteOrder order) {
  DocumentWriter writer(order);
  if (const Error error = writer.Objects(objects)) return error;
  return writer.Finish();
}

Bytes WritePublishedSection(const std::vector<PublishedItem>& items, ByteOrder order) {
  DocumentWriter writer(order);
  writer.PublishedItems(items);
  return writer.Finish();
}

// Fewer than 4 bytes, or a tag that matches in neither order, mean another kind of file. With the
// tag present but fewer than 14 bytes, the error is a read past the end.
Result<DocumentHeader> ReadDocumentHeader(ByteSpan bytes) {
  if (bytes.size() < 4) return kErrWrongFileType;
  DocumentHeader found;
  // The tag is not the same backwards, so at most one order can match. The machine's own is tried
  // first.
  if (ByteReader(bytes, kNativeOrder).U32() != kDocumentTag) {
    found.order = kNativeOrder == ByteOrder::kLittle ? ByteOrder::kBig : ByteOrder::kLittle;
    if (ByteReader(bytes, found.order).U32() != kDocumentTag) return kErrWrongFileType;
  }
  ByteReader header(bytes, found.order);
  header.Skip(4);
  found.version = header.I32();
  header.Skip(6);
  if (!header.Ok()) return kErrChartReadPastEnd;
  // Both limits are inclusive: the oldest version and the current one are accepted.
  if (found.version < kOldestChartDocumentVersion) return kErrChartDocumentTooOld;
  if (found.version > kChartDocumentVersion) return kErrChartDocumentTooNew;
  found.size = header.Position();
  return found;
}

Result<ChartDocumentContents> ReadDocument(ByteSpan bytes) {
  const Result<DocumentHeader> header = ReadDocumentHeader(bytes);
  if (!header) return header.GetError();
  const ByteOrder order = header->order;
  ChartDocumentContents contents;
  contents.version = header->version;
  // One reader serves the three sections, as each begins where the one before it ended. Bytes
  // behind the published items are not looked at.
  DocumentReader reader(bytes.subspan(header->size), order, contents.version);
  if (const Error error = reader.ReadArea(contents)) return error;
  if (const Error error = reader.ReadObjects(contents.objects)) return error;
  if (const Error error = reader.ReadPublishedItems(contents.publishedItems, contents.objects))
    return error;
  return contents;
}

Result<Bytes> WriteDocumentContents(const ChartArea& area, ByteOrder order) {
  DocumentWriter writer(order);
  writer.Header();
  writer.Area(area);
  if (const Error error = writer.Objects(area.objects)) return error;
  writer.PublishedItems(area.publishedItems);
  return writer.Finish();
}

// Reads into separate contents first, so an area keeps its old document when the bytes are
// refused.
Error LoadChartDocument(ChartArea& area, ByteSpan bytes) {
  Result<ChartDocumentContents> read = ReadDocument(bytes);
  if (!read) return read.GetError();
  ChartDocumentContents& contents = *read;
  // A document stored without a print record gets the host's.
  if (!contents.printRecord) contents.printRecord = HostGetPrintRecord();
  // The old contents go before the new ones are assigned; clearing later would remove what was
  // just loaded.
  ClearAreaContents(area);
  area.settings = contents.settings;
  area.printRecord = contents.printRecord;
  area.objects = std::move(contents.objects);
  area.publishedItems = std::move(contents.publishedItems);
  // Works on the area's own list, so it has to follow the move; contents.objects no longer holds
  // the objects by then.
  LoadChartTails(area, area.objects);
  return kNoErr;
}

}  // namespace zq
