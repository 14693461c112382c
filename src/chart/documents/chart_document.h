#pragma once

#include <optional>
#include <vector>

#include "chart/chart_area.h"
#include "platform/memory/bytes.h"
#include "platform/system/error.h"

// The chart document: a header, the area section (its stored span and print record), the
// objects and the published items. It is written in the machine's order and read in either, the
// tag deciding. Every count, length and value that the objects' drawing divides by is checked;
// a document that fails leaves the area as it was.

namespace zq {

// The file or the bytes are not of a kind that the module reads: another tag, another file type.
inline constexpr Error kErrWrongFileType{17};
inline constexpr Error kErrChartDocumentTooOld{18};
inline constexpr Error kErrChartDocumentTooNew{19};
inline constexpr Error kErrChartReadPastEnd{1001};
// A length, count or value of the document that cannot be right.
inline constexpr Error kErrChartDocumentDamaged{1003};
// An object of a kind that documents do not store.
inline constexpr Error kErrChartObjectKindUnreadable{1004};

inline constexpr int32_t kChartDocumentVersion = 9;
inline constexpr int32_t kOldestChartDocumentVersion = 7;

// What a document holds, read aside from the area it is meant for.
struct ChartDocumentContents {
  int32_t version = kChartDocumentVersion;
  AreaDocumentSettings settings;
  std::optional<ChartPrintRecord> printRecord;
  ObjectList objects;
  std::vector<PublishedItem> publishedItems;
};

// The header: the tag in either order, and a version that this reader knows (17, 18, 19).
struct DocumentHeader {
  ByteOrder order = kNativeOrder;
  int32_t version = kChartDocumentVersion;
  size_t size = 0;  // the header's bytes
};
Result<DocumentHeader> ReadDocumentHeader(ByteSpan bytes);
Result<ChartDocumentContents> ReadDocument(ByteSpan bytes);

// The three sections of documents and blobs, each read from its own bytes in the given order.
// The area section fills the settings and the print record.
[[nodiscard]] Error ReadAreaSection(ByteSpan bytes, ByteOrder order,
                                    ChartDocumentContents& contents);
[[nodiscard]] Error ReadObjectList(ByteSpan bytes, ByteOrder order, ObjectList& objects,
                                   int32_t version = kChartDocumentVersion);
// Every object id of an item must name one of `objects`.
[[nodiscard]] Error ReadPublishedListSection(ByteSpan bytes, ByteOrder order, ObjectList& objects,
                                             std::vector<PublishedItem>& items);
Bytes WriteAreaSection(const ChartArea& area, ByteOrder order = kNativeOrder);
Result<Bytes> WriteObjectSection(const ObjectList& objects, ByteOrder order = kNativeOrder);
Bytes WritePublishedSection(const std::vector<PublishedItem>& items,
                            ByteOrder order = kNativeOrder);
// The area's document; the error when one of its objects cannot be written.
Result<Bytes> WriteDocumentContents(const ChartArea& area, ByteOrder order = kNativeOrder);

// Reads a document into an area, which is changed only when the whole document was read. Without
// a print record in the document, the host's is taken.
[[nodiscard]] Error LoadChartDocument(ChartArea& area, ByteSpan bytes);

}  // namespace zq
