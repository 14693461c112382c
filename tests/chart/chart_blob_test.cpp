/*
 * Checks the chart document stored as a blob: a 64-byte header of tag, version, total length and
 * the offset and length of three sections (area, objects, published items), followed by the
 * sections. Writing appends to the given bytes, so a field value is built in order as picture,
 * blob, trailer. Loading finds the tag, takes the byte order from it, checks the header and then
 * reads the sections. The tests compare written bytes with computed positions, load hand-built
 * big-endian data, and confirm that refused input leaves the target area's objects in place.
 */
#include <gtest/gtest.h>

#include "chart/documents/chart_blob.h"
#include "chart/module/new_area.h"
#include "platform/memory/byte_reader.h"
#include "platform/memory/byte_writer.h"
#include "support/chart/chart_test_host.h"
#include "support/chart/stored_area.h"
#include "support/screenshot.h"

namespace zq {
namespace {

constexpr int32_t kPixel = kDocUnitsPerPixel;

// Needs an empty area: the published item names ids 1 and 2, which the two objects get only when
// they are the first ones added.
void AddTwoObjects(ChartArea& area) {
  EXPECT_EQ(
      AddObjectToArea(area, NewShapeObjectRecord({20 * kPixel, 10 * kPixel, 0, 50 * kPixel}, 0)),
      kNoErr);
  // The link adds 11 bytes to the rectangle's 64, giving a record of 75 bytes. That odd length is
  // what makes the writer's padding visible.
  area.objects.back()->link = ObjectLinkExtension{3, 0x50494354, "ab"};  // an odd record length
  EXPECT_EQ(AddObjectToArea(area, NewLineObject({0, 0}, {30 * kPixel, -30 * kPixel})), kNoErr);
  area.publishedItems.push_back({5, "Both", {1, 2}});
  area.settings.zoom = 2 * kFixedOne;
}

// Reads one header number at a byte offset. Callers add the blob's own start when other bytes come
// before it.
int32_t Number(const Bytes& bytes, size_t offset, ByteOrder order = kNativeOrder) {
  ByteReader in(ByteSpan(bytes).subspan(offset), order);
  return in.I32();
}

TEST(ChartBlob, HasItsHeaderAndAnEvenLength) {
  ChartArea area;
  AddTwoObjects(area);
  Bytes bytes{1, 2, 3};  // what was there before stays
  ASSERT_EQ(WriteBlob(area, true, &area.objects, bytes), kNoErr);
  // Stops the test before the fixed offsets below are read from a blob that is too short.
  ASSERT_GT(bytes.size(), 3 + kBlobHeaderSize);
  EXPECT_EQ(Bytes(bytes.begin(), bytes.begin() + 7), (Bytes{1, 2, 3, 'C', 'D', 'T', 'C'}));
  const size_t at = 3;
  EXPECT_EQ(Number(bytes, at + 4), 9);
  const int32_t total = Number(bytes, at + 8);
  // The total counts from the tag, not from the start of the buffer, and includes the pad byte.
  EXPECT_EQ(size_t(total), bytes.size() - at);
  EXPECT_EQ(total % 2, 0);
  EXPECT_EQ(bytes.back(), 0) << "the pad byte";
  EXPECT_EQ(Number(bytes, at + 12), 64) << "the area section first";
  // A 4-byte length, the 762 bytes of settings and a 2-byte print record length, which is 0 here
  // because the area has no print record.
  EXPECT_EQ(Number(bytes, at + 16), 4 + 762 + 2);
  EXPECT_EQ(Number(bytes, at + 20), 64 + 768);
  // A 2-byte object count, then a 4-byte length before each record: 75 bytes for the linked
  // rectangle and 64 for the line, 149 in all.
  EXPECT_EQ(Number(bytes, at + 24), 2 + 4 + 75 + 4 + 64) << "an odd object section";
  EXPECT_GT(Number(bytes, at + 32), 0) << "the published items with the area's own list";
  for (size_t i = 36; i < 64; ++i) EXPECT_EQ(bytes[at + i], 0) << i;

  // Objects alone carry no published items.
  Bytes objects;
  ASSERT_EQ(WriteBlob(area, false, &area.objects, objects), kNoErr);
  EXPECT_EQ(Number(objects, 12), 0);
  EXPECT_EQ(Number(objects, 16), 0);
  EXPECT_EQ(Number(objects, 32), 0);
}

// A field value: a picture, the blob, the trailer. A new area loads the same document from it,
// in either byte order.
TEST(ChartBlob, AFieldValueLoadsIntoAnotherArea) {
  test::ChartTestHost host;
  const TestCanvas canvas(100, 100);
  for (const ByteOrder order : {kNativeOrder, ByteOrder::kBig}) {
    ChartArea area;
    AddTwoObjects(area);
    Result<Bytes> picture = MakePictureOfObjects(area, area.objects);
    ASSERT_TRUE(picture.Ok());
    // The order matters: the blob is appended to the picture, and the trailer has to come last.
    Bytes value = *picture;
    ASSERT_EQ(WriteBlob(area, true, &area.objects, value, order), kNoErr);
    AppendFieldTrailer(MakeFieldTrailer(kStoredBoth), value);

    ChartArea loaded;
    ASSERT_EQ(LoadAreaContentsFromBlob(loaded, false, value), kNoErr);
    ASSERT_EQ(loaded.objects.size(), 2u);
    EXPECT_EQ(loaded.objects[0]->link->name.View(), "ab");
    EXPECT_EQ(loaded.settings.zoom, 2 * kFixedOne);
    EXPECT_EQ(loaded.publishedItems, area.publishedItems);
    EXPECT_FALSE(loaded.modified);
    // Taken apart from the end: the trailer goes first, then the document, and what remains must
    // be exactly the picture.
    EXPECT_EQ(StripChartDocument(*CopyWithoutFieldTrailer(value)), *picture);
  }
}

TEST(ChartBlob, ObjectsAloneAreAddedAndAPictureAloneBecomesAnObject) {
  test::ChartTestHost host;
  const TestCanvas canvas(100, 100);
  ChartArea source;
  AddTwoObjects(source);
  Bytes blob;
  ASSERT_EQ(WriteBlob(source, false, &source.objects, blob), kNoErr);
  ChartArea area;
  InitNewArea(area);
  // Takes id 1, so the two loaded objects must be renumbered to 2 and 3 instead of keeping 1 and
  // 2.
  EXPECT_EQ(AddObjectToArea(area, NewLineObject({0, 0}, {1, 1})), kNoErr);
  ASSERT_EQ(LoadAreaContentsFromBlob(area, false, blob), kNoErr);
  ASSERT_EQ(area.objects.size(), 3u);
  EXPECT_EQ(area.objects[2]->id, 3) << "numbered into the area";
  // The objects move together, so their common corner lands on the document's corner. The line
  // reaches furthest left (0 against 10 pixels) and the rectangle highest (20 pixels against 0),
  // which is why left is checked on one and top on the other.
  EXPECT_EQ(area.objects[2]->bounds.left, area.settings.documentRect.left)
      << "at the document's corner";
  EXPECT_EQ(area.objects[1]->bounds.top, area.settings.documentRect.top);

  Result<Bytes> picture = MakePictureOfObjects(source, source.objects);
  ASSERT_TRUE(picture.Ok());
  Bytes value = *picture;
  // No blob is written here, so the loader finds only a picture and its trailer.
  AppendFieldTrailer(MakeFieldTrailer(kStoredPicture), value);
  ChartArea pictured;
  InitNewArea(pictured);
  ASSERT_EQ(LoadAreaContentsFromBlob(pictured, true, value), kNoErr);
  ASSERT_EQ(pictured.objects.size(), 1u);
  EXPECT_EQ(pictured.objects[0]->type, DrawObjectType::kPicture);
  EXPECT_EQ(std::get<PictureData>(pictured.objects[0]->data).picture, *picture);
}

// A big-endian blob behind three bytes of picture, written out field by field: its header's
// numbers are turned, and each section is read in the blob's order.
TEST(ChartBlob, ABigEndianBlobIsReadFieldByField) {
  test::ChartTestHost host;
  ByteWriter out(ByteOrder::kBig);
  out.Append(Bytes{7, 8, 9});
  // The same four letters in the other order, compared with the CDTC the native writer gives: the
  // tag itself tells the reader which byte order follows.
  out.Text("CTDC");
  out.I32(9);
  out.I32(902);  // total: 64 + 768 + 70
  out.I32(64);   // the area
  out.I32(768);
  out.I32(64 + 768);  // the objects
  out.I32(70);
  // The published section's offset and length, both 0, then 28 spare bytes that fill the header up
  // to 64.
  out.Zeros(8 + 28);  // no published items
  out.I32(762);
  test::WriteHalfZoomAreaSection(out);
  out.I16(0);  // no print record
  out.I16(1);
  out.I32(64);  // a line
  // Type, spare byte, flags, id, tag, an empty frame and the angle make 30 bytes; the pen takes
  // 16, the next two bytes hold the kind and arrows, and the points 16, together the 64 announced
  // above.
  out.U8(8), out.U8(0), out.U16(0), out.I32(2), out.I32(0x0102), out.Zeros(16), out.I16(-15);
  out.U8(1), out.U8(0), out.U32(0), out.U16(10000), out.Zeros(6), out.I16(256);
  out.U8(1), out.U8(kArrowAtEnd);
  // Each point is stored with its vertical value first, so 100, 200 reads back as the point {200,
  // 100}.
  for (const int32_t value : {100, 200, -300, 400}) out.I32(value);
  const Bytes bytes = out.Finish();
  ASSERT_EQ(bytes.size(), 3u + 902);

  const std::optional<BlobPlace> place = FindDocumentTag(bytes);
  ASSERT_TRUE(place);
  // The offset of the tag, past the three picture bytes. Section offsets in the header count from
  // here.
  EXPECT_EQ(place->offset, 3u);
  EXPECT_EQ(place->order, ByteOrder::kBig);
  const Result<BlobContents> read = ReadAreaFromBlob(bytes);
  ASSERT_TRUE(read.Ok()) << read.GetError();
  ASSERT_TRUE(read->area && read->objects);
  // Half of 1.0 in 16.16 fixed point, where 1.0 is 0x10000.
  EXPECT_EQ(read->area->settings.zoom, 0x8000);
  EXPECT_EQ(read->area->settings.gridStep, 2048);
  EXPECT_EQ(read->area->settings.rulerSubdivisions, 8);
  ASSERT_EQ(read->objects->size(), 1u);
  const DrawObject& object = *read->objects->front();
  EXPECT_EQ(object.tag, 0x0102);
  EXPECT_EQ(object.angle, -15);
  const auto& line = std::get<LineData>(object.data);
  EXPECT_EQ(line.start, (DocPoint{200, 100}));
  EXPECT_EQ(line.end, (DocPoint{400, -300}));
}

// The writer's header in the other order: each of its numbers turned in its place.
TEST(ChartBlob, ABigEndianHeaderHasEachNumberInItsPlace) {
  ChartArea area;
  AddTwoObjects(area);
  Bytes native, big;
  ASSERT_EQ(WriteBlob(area, false, &area.objects, native), kNoErr);
  ASSERT_EQ(WriteBlob(area, false, &area.objects, big, ByteOrder::kBig), kNoErr);
  ASSERT_EQ(big.size(), native.size());
  // Built with shifts rather than the writer under test, so the expected bytes do not depend on
  // the machine's order.
  const auto be32 = [](uint32_t n) {
    return Bytes{uint8_t(n >> 24), uint8_t(n >> 16), uint8_t(n >> 8), uint8_t(n)};
  };
  // After the tag come version 9, a total of 214, no area, objects at 64 with 149 bytes, and no
  // published items. That fills 36 bytes; the resize below adds zeros up to 64.
  Bytes expected = {'C', 'T', 'D', 'C'};
  // An odd object section of 149 bytes, and a pad byte to an even total.
  for (const uint32_t n : {9u, 64u + 149 + 1, 0u, 0u, 64u, 2u + 4 + 75 + 4 + 64, 0u, 0u}) {
    const Bytes word = be32(n);
    expected.insert(expected.end(), word.begin(), word.end());
  }
  expected.resize(kBlobHeaderSize);
  EXPECT_EQ(Bytes(big.begin(), big.begin() + kBlobHeaderSize), expected);
  EXPECT_EQ(big.size(), 64u + 149 + 1);
}

// A tag inside the picture before the blob does not count; headers that point outside
// themselves, old and new versions and cut blobs are refused, and the area stays as it was.
TEST(ChartBlob, OnlyASoundHeaderCounts) {
  ChartArea source;
  AddTwoObjects(source);
  Bytes blob;
  ASSERT_EQ(WriteBlob(source, true, &source.objects, blob), kNoErr);
  // Tag and version are right, but the total of 65535 runs far past the end of the value, so the
  // search has to go on to the real blob.
  Bytes decoy{'C', 'D', 'T', 'C', 9, 0, 0, 0, 0xFF, 0xFF, 0, 0};
  decoy.resize(80);
  Bytes value = decoy;
  value.insert(value.end(), blob.begin(), blob.end());
  Result<BlobContents> read = ReadAreaFromBlob(value);
  ASSERT_TRUE(read.Ok());
  EXPECT_EQ(read->objects->size(), 2u);
  EXPECT_EQ(FindDocumentTag(value)->offset, decoy.size());

  ChartArea area;
  EXPECT_EQ(AddObjectToArea(area, NewLineObject({0, 0}, {1, 1})), kNoErr);
  // Every attempt loads into the same area, so its one object must survive them all. The error is
  // returned for the caller to compare.
  const auto refused = [&](Bytes bytes) {
    const Error error = LoadAreaContentsFromBlob(area, true, bytes);
    EXPECT_EQ(area.objects.size(), 1u);
    return error;
  };
  // Overwrites one header number in a copy. The blob was written in native order, so the number's
  // bytes can be copied as they are.
  const auto patched = [&](size_t offset, int32_t number) {
    Bytes bytes = blob;
    std::memcpy(&bytes[offset], &number, sizeof number);
    return bytes;
  };
  EXPECT_EQ(refused(patched(4, 6)), kErrChartDocumentTooOld);
  EXPECT_EQ(refused(patched(4, 10)), kErrChartDocumentTooNew);
  EXPECT_EQ(refused(patched(8, int32_t(blob.size() + 2))), kErrWrongFileType)
      << "a total past the end";
  // Offset 20 holds where the objects start. Placed at the blob's very end, the section has no
  // room for its length.
  EXPECT_EQ(refused(patched(20, int32_t(blob.size()))), kErrWrongFileType) << "a section outside";
  EXPECT_EQ(refused(patched(24, -5)), kErrWrongFileType);
  EXPECT_EQ(refused(Bytes(blob.begin(), blob.begin() + 40)), kErrWrongFileType);
  // Cuts the blob at each length that keeps the tag whole. Only some error is required, because
  // which one depends on where the cut falls.
  for (size_t length = 4; length < blob.size(); ++length)
    EXPECT_NE(refused(Bytes(blob.begin(), blob.begin() + ptrdiff_t(length))), kNoErr) << length;
}

}  // namespace
}  // namespace zq
