#pragma once

#include <optional>
#include <vector>

#include "chart/chart_area.h"
#include "chart/documents/chart_document.h"
#include "platform/memory/bytes.h"
#include "platform/system/error.h"

// A chart blob carries an area's document inside other bytes: behind the picture of a picture or
// BLOB field, on the clipboard, in a command's result. A 64-byte header (tag, version, total
// length, then offset and size of the area, object and published-item sections, counted from
// the tag) precedes the sections, which have the form they have in a document. The blob is
// written in the machine's order, read in either.
//
// What a field holds: a picture, then the blob when the area's data is kept, then a 6-byte
// trailer whose first 16-bit value says which of the two are there (1 picture, 2 data, 3 both).

namespace zq {

inline constexpr size_t kBlobHeaderSize = 64;
inline constexpr size_t kFieldTrailerSize = 6;
// A field value of this size or less carries no trailer.
inline constexpr size_t kSmallestTrailedValue = 16;
inline constexpr Error kErrNoPictureOrTrailer{8};

enum FieldStoredFormat : int16_t {
  kStoredPicture = 1,
  kStoredData = 2,
  kStoredBoth = 3,
};
using FieldTrailer = std::array<uint8_t, kFieldTrailerSize>;
// A new value's trailer: the format, then zeros, in the machine's order.
FieldTrailer MakeFieldTrailer(int16_t format);
int16_t FieldTrailerFormat(const FieldTrailer& trailer);

// Appends a blob: the area section when `withArea`, the objects when given, and the published
// items when both are written and the objects are the area's own. The bytes are left as they
// were when it fails.
[[nodiscard]] Error WriteBlob(const ChartArea& area, bool withArea, const ObjectList* objects,
                              Bytes& bytes, ByteOrder order = kNativeOrder);

// Where a blob starts and in which order it was written. A tag counts only when a sound header
// follows it (its sections inside its total length, which fits in the bytes); the search goes on
// past a tag that does not, in the machine's order first.
struct BlobPlace {
  size_t offset = 0;
  ByteOrder order = kNativeOrder;
};
std::optional<BlobPlace> FindDocumentTag(ByteSpan bytes);

// What a blob holds; an absent section is none.
struct BlobContents {
  std::optional<ChartDocumentContents> area;  // settings, print record and published items
  std::optional<ObjectList> objects;
};
// Nothing for bytes without a blob; 17 for a tag without a sound header, 18 and 19 for versions
// below 7 and above 9, or the error of a section.
Result<BlobContents> ReadAreaFromBlob(ByteSpan bytes);

// The bytes before an embedded blob: the picture of a field value.
Bytes StripChartDocument(ByteSpan bytes);
// Error 8 for 16 bytes or less.
Result<Bytes> CopyWithoutFieldTrailer(ByteSpan bytes);
FieldTrailer ReadFieldTrailer(ByteSpan bytes);  // zeros for 16 bytes or less
void AppendFieldTrailer(const FieldTrailer& trailer, Bytes& bytes);

// The objects as they look at 100 %, framed by their screen bounds; an empty list gives a picture
// of one empty pixel. Drawn in the current port.
Result<Bytes> MakePictureOfObjects(ChartArea& area, const ObjectList& objects);
// A picture opened and closed on an empty frame: what a field holds in front of data kept
// without its picture. Error 8 when none could be made.
Result<Bytes> NewEmptyPicture();
// The picture of a field's value, its trailer and any blob taken off, added to the area as a
// picture object at the document's corner; nothing when the value holds no picture.
[[nodiscard]] Error ImportFieldPictureAsObject(ChartArea& area, ByteSpan bytes);

// Replaces the area's document by a blob's: a blob with an area section replaces settings,
// objects and published items; objects alone are added, their top-left moved to the document's;
// without objects the picture before the blob becomes a picture object. With `keep` the area is
// cleared even when the blob has no area section. The area is changed only when everything was
// read.
[[nodiscard]] Error LoadAreaContentsFromBlob(ChartArea& area, bool keep, ByteSpan bytes);

}  // namespace zq
