/*
 * Packs an area, an object list and published items into one tagged blob, which may stand behind
 * other data such as a field's picture, and finds and reads it again. WriteBlob lays down a blank
 * header, appends the sections and then patches their places in. Reading goes through FindBlob,
 * which searches for the tag in both byte orders and takes the first header that passes its
 * checks, and ReadBlobHeader, which gives each section to its own reader. LoadAreaContentsFromBlob
 * puts the result into an area, turning to the field's picture when no objects are stored. The
 * other functions make pictures of objects and handle the trailer at the end of a field value.
 */
#include "chart/documents/chart_blob.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "chart/host/module_alerts.h"
#include "chart/links/linked_data.h"
#include "chart/links/published_items.h"
#include "chart/module/new_area.h"
#include "chart/objects/area_contents.h"
#include "chart/objects/chart_objects.h"
#include "chart/objects/object_drawing.h"
#include "chart/objects/selection.h"
#include "chart/objects/undo.h"
#include "chart/view/coordinates.h"
#include "chart/view/offscreen_bitmaps.h"
#include "platform/graphics/picture.h"
#include "platform/graphics/port.h"
#include "platform/graphics/port_guards.h"
#include "platform/graphics/shapes.h"
#include "platform/memory/byte_reader.h"
#include "platform/memory/byte_writer.h"
#include "platform/system/four_cc.h"

namespace zq {
namespace {

constexpr FourCC kBlobTag = "CTDC"_cc;

// The header's nine numbers, as the reader has turned them.
struct BlobHeader {
  int32_t version = kChartDocumentVersion;
  // The stored numbers have 32 bits; 64 here let SoundHeaderAt add an offset and a size without
  // overflow.
  int64_t total = 0;
  struct Section {
    int64_t offset = 0, size = 0;
  };
  // The sections stand in the order of their offset and size pairs in the header, which the
  // enumerators below index.
  std::array<Section, 3> sections;  // area, objects, published items
  enum { kArea, kObjects, kPublished };
};

ByteOrder OtherOrder() {
  return kNativeOrder == ByteOrder::kLittle ? ByteOrder::kBig : ByteOrder::kLittle;
}

// A header whose sections lie inside its total, and whose total fits in what follows the tag.
std::optional<BlobHeader> SoundHeaderAt(ByteSpan bytes, size_t offset, ByteOrder order) {
  // The offset comes from TagPlaces and lies inside the bytes, so the unsigned subtraction cannot
  // wrap.
  if (bytes.size() - offset < kBlobHeaderSize) return std::nullopt;
  ByteReader in(bytes.subspan(offset, kBlobHeaderSize), order);
  if (in.U32() != kBlobTag) return std::nullopt;
  BlobHeader header;
  header.version = in.I32();
  header.total = in.I32();
  // This also turns away a negative total. Bytes after the total are allowed, as when a field
  // trailer follows the blob.
  if (header.total < int64_t(kBlobHeaderSize) || header.total > int64_t(bytes.size() - offset))
    return std::nullopt;
  for (BlobHeader::Section& section : header.sections) {
    section.offset = in.I32();
    section.size = in.I32();
    if (section.size < 0 || section.offset < 0) return std::nullopt;
    // Offsets count from the tag. With a total of 200, a section at 150 may hold at most 50 bytes.
    // An empty section needs no valid place, since it is not read.
    if (section.size > 0 &&
        (section.offset < int64_t(kBlobHeaderSize) || section.offset + section.size > header.total))
      return std::nullopt;
  }
  return header;
}

// Every place where the tag's bytes stand in that order.
std::vector<size_t> TagPlaces(ByteSpan bytes, ByteOrder order) {
  // The writer lays the tag down in the order asked for, so the two orders search for mirrored
  // byte patterns.
  ByteWriter tag(order);
  tag.U32(kBlobTag);
  const ByteSpan pattern = tag.View();
  std::vector<size_t> places;
  // The search goes on one byte after each match, because a picture's data may hold the tag's
  // bytes by chance before the real header.
  for (auto at = bytes.begin();
       (at = std::search(at, bytes.end(), pattern.begin(), pattern.end())) != bytes.end(); ++at)
    places.push_back(size_t(at - bytes.begin()));
  return places;
}

struct FoundBlob {
  BlobPlace place;
  BlobHeader header;
};
// The first sound header; `tagSeen` tells whether any tag was there at all.
std::optional<FoundBlob> FindBlob(ByteSpan bytes, bool& tagSeen) {
  tagSeen = false;
  // The whole value is searched in the machine's order first, so a sound header in that order wins
  // even over an earlier one in the other.
  for (const ByteOrder order : {kNativeOrder, OtherOrder()}) {
    for (const size_t offset : TagPlaces(bytes, order)) {
      tagSeen = true;
      if (const auto header = SoundHeaderAt(bytes, offset, order))
        return FoundBlob{{offset, order}, *header};
    }
  }
  return std::nullopt;
}

// The tag and version of a new blob, the rest of its header zeros until the sections are known.
void InitBlobHeader(ByteWriter& blob) {
  const size_t start = blob.Position();
  blob.U32(kBlobTag);
  blob.I32(kChartDocumentVersion);
  blob.Zeros(kBlobHeaderSize - (blob.Position() - start));
}

ByteSpan SectionBytes(ByteSpan bytes, const FoundBlob& blob, int section) {
  const BlobHeader::Section& s = blob.header.sections[size_t(section)];
  // SoundHeaderAt has already checked these bounds; the section's offset is relative to the tag,
  // hence the blob's own place is added.
  return bytes.subspan(blob.place.offset + size_t(s.offset), size_t(s.size));
}

// The objects' top-left moved onto the document's.
void MoveToDocumentCorner(const ChartArea& area, ObjectList& objects) {
  std::vector<DrawObject*> list;
  for (const auto& object : objects) list.push_back(object.get());
  if (list.empty()) return;
  // The bounds are taken once, before anything moves, so that all objects shift by the same amount
  // and keep their places to each other. Bounds with left 5000 and a document left of 1000 shift
  // every object by -4000.
  const DocRect bounds = GetObjectListBounds(list);
  const DocRect& document = area.settings.documentRect;
  for (DrawObject* object : list)
    OffsetObject(*object, Saturated(int64_t(document.left) - bounds.left),
                 Saturated(int64_t(document.top) - bounds.top));
}

// The picture before a field's blob (or, without a blob, the value less its trailer) as a picture
// object at the document's corner; none when there is no picture there.
std::unique_ptr<DrawObject> PictureObjectOfField(const ChartArea& area, ByteSpan bytes) {
  Bytes picture;
  if (const std::optional<BlobPlace> place = FindDocumentTag(bytes)) {
    // A blob at offset 0 has no picture before it; the copy is then empty and the size test below
    // gives null.
    picture.assign(bytes.begin(), bytes.begin() + ptrdiff_t(place->offset));
  } else if (Result<Bytes> copy = CopyWithoutFieldTrailer(bytes)) {
    picture = std::move(*copy);
  }
  if (picture.size() <= size_t(kPictureHeaderSize)) return nullptr;
  // The frame has to be read before the bytes are moved into the new object.
  const Rect frame = PictureFrame(ByteSpan(picture));
  const DocRect& document = area.settings.documentRect;
  // One frame pixel is 1024 units and v grows upward: a frame 100 pixels high below a top of 0 has
  // its bottom at -102400.
  const DocRect rect{
      document.top, document.left,
      Saturated(int64_t(document.top) - int64_t(frame.Height()) * kDocUnitsPerPixel),
      Saturated(int64_t(document.left) + int64_t(frame.Width()) * kDocUnitsPerPixel)};
  return NewPictureObject(std::move(picture), rect, area.settings.defaultTag);
}

}  // namespace

// The blob is built apart and added to the end of `bytes` as the last step, so an error leaves
// `bytes` as it was.
Error WriteBlob(const ChartArea& area, bool withArea, const ObjectList* objects, Bytes& bytes,
                ByteOrder order) {
  ByteWriter blob(order);
  InitBlobHeader(blob);
  std::array<BlobHeader::Section, 3> sections{};
  const auto append = [&](int section, ByteSpan data) {
    // Taken before the data is appended. The writer begins with the tag, so its position is
    // already the offset from the tag that the reader expects.
    sections[size_t(section)] = {int64_t(blob.Position()), int64_t(data.size())};
    blob.Append(data);
  };
  if (withArea) append(BlobHeader::kArea, WriteAreaSection(area, order));
  if (objects) {
    Result<Bytes> section = WriteObjectSection(*objects, order);
    if (!section) return section.GetError();
    append(BlobHeader::kObjects, *section);
    // Published items are read back against the stored objects, so they are written only along
    // with the area and its own list, not with some other list.
    if (withArea && objects == &area.objects && !area.publishedItems.empty())
      append(BlobHeader::kPublished, WritePublishedSection(area.publishedItems, order));
  }
  // Done before the total is patched, so that the total includes the padding byte.
  blob.AlignEven();
  if (blob.Position() > size_t(INT32_MAX)) return kErrChartDocumentDamaged;
  blob.Patch<int32_t>(8, int32_t(blob.Position()));
  // Tag, version and total take bytes 0 to 11; the pairs of offset and size follow at 12, 20 and
  // 28.
  size_t at = 12;
  for (const BlobHeader::Section& section : sections) {
    // A section that was appended but turned out empty gets offset 0, just like one that was left
    // out.
    blob.Patch<int32_t>(at, int32_t(section.offset * (section.size > 0)));
    blob.Patch<int32_t>(at + 4, int32_t(section.size));
    at += 8;
  }
  const ByteSpan written = blob.View();
  bytes.insert(bytes.end(), written.begin(), written.end());
  return kNoErr;
}

std::optional<BlobPlace> FindDocumentTag(ByteSpan bytes) {
  bool tagSeen = false;
  const std::optional<FoundBlob> found = FindBlob(bytes, tagSeen);
  if (!found) return std::nullopt;
  return found->place;
}

namespace {

// The found header's version checked, then its sections read, each from its own bytes.
Result<BlobContents> ReadBlobHeader(ByteSpan bytes, const FoundBlob& blob) {
  const FoundBlob* found = &blob;
  // Checked before any section is read, because the version also tells the section readers which
  // stored form to expect.
  if (found->header.version < kOldestChartDocumentVersion) return kErrChartDocumentTooOld;
  if (found->header.version > kChartDocumentVersion) return kErrChartDocumentTooNew;
  const ByteOrder order = found->place.order;
  const auto& sections = found->header.sections;
  BlobContents contents;
  if (sections[BlobHeader::kArea].size > 0) {
    contents.area.emplace();
    contents.area->version = found->header.version;
    if (const Error error =
            ReadAreaSection(SectionBytes(bytes, *found, BlobHeader::kArea), order, *contents.area))
      return error;
  }
  if (sections[BlobHeader::kObjects].size > 0) {
    contents.objects.emplace();
    if (const Error error = ReadObjectList(SectionBytes(bytes, *found, BlobHeader::kObjects), order,
                                           *contents.objects, found->header.version))
      return error;
  }
  // Read after the objects, which its reader needs, and skipped without an area to hold the items.
  // An empty list serves when no objects were stored.
  if (contents.area && sections[BlobHeader::kPublished].size > 0) {
    ObjectList none;
    ObjectList& objects = contents.objects ? *contents.objects : none;
    if (const Error error =
            ReadPublishedListSection(SectionBytes(bytes, *found, BlobHeader::kPublished), order,
                                     objects, contents.area->publishedItems))
      return error;
  }
  return contents;
}

}  // namespace

Result<BlobContents> ReadAreaFromBlob(ByteSpan bytes) {
  bool tagSeen = false;
  const std::optional<FoundBlob> found = FindBlob(bytes, tagSeen);
  if (!found) {
    // A tag without a sound header is an error. No tag at all is not: the contents come back
    // empty, as for a field that holds just a picture.
    if (tagSeen) return kErrWrongFileType;
    return BlobContents{};
  }
  return ReadBlobHeader(bytes, *found);
}

Bytes StripChartDocument(ByteSpan bytes) {
  // A value that begins with its blob has nothing before it to keep and comes back whole, as does
  // one without a blob.
  if (const std::optional<BlobPlace> place = FindDocumentTag(bytes); place && place->offset > 0)
    return Bytes(bytes.begin(), bytes.begin() + ptrdiff_t(place->offset));
  return Bytes(bytes.begin(), bytes.end());
}

Result<Bytes> CopyWithoutFieldTrailer(ByteSpan bytes) {
  // A value of exactly the smallest size is refused too, so the subtraction below stays inside the
  // bytes.
  if (bytes.size() <= kSmallestTrailedValue) return kErrNoPictureOrTrailer;
  return Bytes(bytes.begin(), bytes.end() - ptrdiff_t(kFieldTrailerSize));
}

FieldTrailer ReadFieldTrailer(ByteSpan bytes) {
  // For a value too short to have a trailer the zeros stay, and FieldTrailerFormat reads them as
  // format 0.
  FieldTrailer trailer{};
  if (bytes.size() > kSmallestTrailedValue)
    std::copy(bytes.end() - ptrdiff_t(kFieldTrailerSize), bytes.end(), trailer.begin());
  return trailer;
}

FieldTrailer MakeFieldTrailer(int16_t format) {
  FieldTrailer trailer{};
  // The format takes the first two bytes in the machine's own order, and FieldTrailerFormat reads
  // it the same way; the rest of the trailer stays zero.
  std::memcpy(trailer.data(), &format, sizeof format);
  return trailer;
}

int16_t FieldTrailerFormat(const FieldTrailer& trailer) {
  int16_t format;
  std::memcpy(&format, trailer.data(), sizeof format);
  return format;
}

void AppendFieldTrailer(const FieldTrailer& trailer, Bytes& bytes) {
  bytes.insert(bytes.end(), trailer.begin(), trailer.end());
}

namespace {

// The inked part of the rectangle: the objects drawn solid black into a one-bit bitmap of it.
// Without the bitmap the rectangle stays as it is.
void TrimRectToDrawnInk(ChartArea& area, Rect& rect, const DocRect& document,
                        const ObjectList& objects) {
  OffscreenBitmap bitmap;
  if (NewOffscreenBitmap(area, false, 1, rect, bitmap) != kNoErr) return;
  {
    const ScopedValue black(area.drawing.plainBlack, true);
    // MakePictureOfObjects has switched recording on; it is off while the bitmap is drawn and
    // comes back when the block ends.
    const ScopedValue comments(area.drawing.recordingComments, false);
    DrawIntoOffscreen(area, bitmap, [&](ChartArea& inside) {
      TbxEraseRect(TbxGetPort()->portRect);
      DrawObjectsInRect(inside, document, objects);
    });
  }
  TrimRectToInk(rect, OffscreenToBitMap(area, bitmap));
  // The bitmap is given back only after the trimming above has read its pixels.
  DisposeOffscreenBitmap(area, bitmap);
}

}  // namespace

Result<Bytes> MakePictureOfObjects(ChartArea& area, const ObjectList& objects) {
  // The zoom and position change below, so all settings are kept and put back before either error
  // return.
  const AreaDocumentSettings saved = area.settings;
  const ScopedValue recording(area.drawing.recordingComments, true);
  // A list that holds nothing but null pointers counts as empty.
  const bool any =
      std::ranges::any_of(objects, [](const auto& object) { return object != nullptr; });
  PicHandle picture;
  if (!any) {
    picture = TbxOpenPicture({0, 0, 1, 1});
    if (picture) {
      // With a pen of 0 by 0 the line inks nothing, so an empty list gives a blank picture of one
      // pixel.
      TbxPenSize(0, 0);
      TbxMoveTo(0, 0);
      TbxLine(0, 0);
      TbxPenSize(1, 1);
    }
  } else {
    // At 100 %, framed by the objects' ink with the handles' margins, the frame's top-left at the
    // area's origin, then trimmed to what the objects really ink.
    SetAreaZoom(area, kFixedOne);
    Rect screen = GetListScreenRect(area, objects);
    ++screen.bottom;
    ++screen.right;
    // The order matters: the document rectangle is taken under the old position, then its corner
    // becomes the position, and the screen rectangle is worked out again under the new one.
    const DocRect document = ScreenToDocRect(area, screen);
    area.settings.position = {document.left, document.top};
    screen = DocToScreenRect(area, document);
    // Only the screen rectangle shrinks. The document rectangle stays whole for the drawing, and
    // the clip and the picture's frame follow the trimmed one.
    TrimRectToDrawnInk(area, screen, document, objects);
    const ScopedClip clip{Region(screen)};
    picture = TbxOpenPicture(screen);
    if (picture) {
      TbxEraseRect(screen);
      DrawObjectsInRect(area, document, objects);
    }
  }
  if (picture) TbxClosePicture();
  area.settings = saved;
  if (!picture) return kErrNoPictureOrTrailer;
  // Copied out first, since killing the picture frees the memory behind the span.
  Bytes bytes(picture.Span().begin(), picture.Span().end());
  TbxKillPicture(picture);
  if (bytes.size() <= size_t(kPictureHeaderSize)) return kErrNoPictureOrTrailer;
  return bytes;
}

Result<Bytes> NewEmptyPicture() {
  PicHandle picture = TbxOpenPicture({0, 0, 0, 0});
  if (!picture) return kErrNoPictureOrTrailer;
  TbxClosePicture();
  Bytes bytes(picture.Span().begin(), picture.Span().end());
  TbxKillPicture(picture);
  return bytes;
}

Error ImportFieldPictureAsObject(ChartArea& area, ByteSpan bytes) {
  std::unique_ptr<DrawObject> picture = PictureObjectOfField(area, bytes);
  // A value without a picture is no error; the area simply gains nothing.
  if (!picture) return kNoErr;
  return AddObjectToArea(area, std::move(picture));
}

Error LoadAreaContentsFromBlob(ChartArea& area, bool keep, ByteSpan bytes) {
  // Everything is read before the area is touched, so a blob that cannot be read leaves the area's
  // contents as they were.
  Result<BlobContents> read = ReadAreaFromBlob(bytes);
  if (!read) {
    ShowModuleMessageWithNumber(&area, kNoticeAlert, kDocumentNotReadMessage, read.GetError());
    return read.GetError();
  }
  BlobContents& contents = *read;
  const auto clear = [&] { ClearAreaContents(area); };
  if (contents.area) {
    clear();
    area.settings = contents.area->settings;
    // A blob without a print record does not overwrite the area's.
    if (contents.area->printRecord) area.printRecord = contents.area->printRecord;
    area.objects = contents.objects ? std::move(*contents.objects) : ObjectList();
    area.publishedItems = std::move(contents.area->publishedItems);
  } else if (keep) {
    clear();
  }
  // When an area was stored its objects have been moved into area.objects, so the tails are loaded
  // there. The moved-from optional still holds a value, so the tests of contents.objects here and
  // below stay true.
  if (contents.objects) LoadChartTails(area, contents.area ? area.objects : *contents.objects);
  if (!contents.area && contents.objects) {
    // Objects stored without their area have no place of their own in this document, so they start
    // at its corner.
    MoveToDocumentCorner(area, *contents.objects);
    if (const Error error = AddObjectListToArea(area, std::move(*contents.objects))) return error;
  }
  // This also runs for a blob that stores an area but no objects: the picture before the blob is
  // then taken in as an object.
  if (!contents.objects)
    if (const Error error = ImportFieldPictureAsObject(area, bytes)) return error;
  // Cleared before the refresh below, so that a change the refresh finds leaves the area marked as
  // modified.
  area.modified = false;
  area.autoSavePending = false;
  AnnouncePublishedItems(area, true);
  // Linked texts and pictures show what the host holds now, not what was stored.
  if (RefreshLinkedData(area, false, area.objects)) MarkAreaModified(area);
  return kNoErr;
}

}  // namespace zq
