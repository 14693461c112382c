#include <gtest/gtest.h>

#include <cstring>
#include <random>

#include "platform/files/paths.h"
#include "sample_database/sample_database.h"
#include "storage/file/block_runs.h"
#include "storage/file/data_file_setup.h"
#include "support/file_size_limit.h"
#include "support/hex.h"
#include "support/scoped_fault.h"
#include "support/temp_folder.h"

namespace zq {
namespace {

using test::Hex;

class DataFileTest : public testing::Test {
 protected:
  std::filesystem::path PathOf(int segment) const {
    return folder / ("S" + std::to_string(segment));
  }

  void Create(int segmentCount = 1, ByteOrder order = kNativeOrder) {
    std::vector<FileSpec> names;
    while (std::ssize(names) < segmentCount) {
      names.push_back(*TbxPathToFileSpec(PathOf(static_cast<int>(names.size()) + 1)));
    }
    file = *CreateDataFileAt(names, order);
  }

  void Reopen() {
    ASSERT_EQ(file->WriteChanges(), kNoErr);
    file.reset();
    auto opened = OpenBareDataFile(PathOf(1));
    ASSERT_EQ(opened.GetError(), kNoErr);
    file = *std::move(opened);
  }

  Bytes Stored(size_t offset, size_t length, int segment = 1) const {
    const Bytes whole = test::ReadWholeFile(PathOf(segment));
    return {whole.begin() + offset, whole.begin() + offset + length};
  }

  test::TempFolder folder;
  std::unique_ptr<DataFile> file;
};

TEST_F(DataFileTest, ANewFileHasExactlyTheStoredLayout) {
  Create();
  Bytes expected(18048 + 512);
  const auto put = [&](size_t offset, ByteSpan bytes) {
    std::ranges::copy(bytes, expected.begin() + offset);
  };
  put(0, Hex("fffffffe 00 00 ffff 00460000 01000000 80440000 0100 0100"));
  put(640, Hex("80420000"));
  put(17024, Hex("ffffffff ffffffff ffffffff ffffffff ff 1f"));  // blocks 0 to 140
  const std::string path = PathOf(1);
  put(17536, Hex("80460000 0000 02 'S1'"));
  expected[17536 + 40] = static_cast<uint8_t>(path.size());
  put(17536 + 41, AsBytes(path));
  put(17536 + 300, Hex("80000000 0700"));
  put(17920, Hex("0000 ffffffff 0000"));
  put(17920 + 8, Stored(17920 + 8, 4));  // the identity is random
  expected[17920 + 27] = 1;
  EXPECT_EQ(test::ReadWholeFile(PathOf(1)), expected);
}

TEST_F(DataFileTest, BigEndianStructuresAndFurtherSegments) {
  Create(3, ByteOrder::kBig);
  ASSERT_EQ(file->AddDataTableDescriptor(), kNoErr);
  ASSERT_EQ(file->SetRecordAddress(1, 0, {0x12342, 99}), kNoErr);
  file->tables[1].recordCount = 1;
  file->tableList.stamp = 0x100000002;
  ASSERT_EQ(*file->AddIndex(FieldType::kDate, {1, 7, {2}}), 1);
  Reopen();
  EXPECT_EQ(Stored(0, 24), Hex("feffffff 00 00 ffff 00004880 00000003 00004480 0001 0001"));
  EXPECT_EQ(Stored(0x4880 + 14, 8), Hex("00000001 00000002"));
  EXPECT_EQ(Stored(0x4880 + 42, 20), Hex("00000001 00004900 00000001 01036640 00000000"));
  EXPECT_EQ(Stored(0x4900, 4), Hex("00008900"));
  EXPECT_EQ(Stored(0x8900, 8), Hex("00012342 00000063"));
  EXPECT_EQ(Stored(file->tableList.indexListAddress, 44),
            Hex("00000000 ffffffff ffffffff 04 00 00010900 0000000000000000 0000"
                "0007 0001 0001 0002 0000000000000000"));
  EXPECT_EQ(Stored(0, 2, 3), Hex("0003"));
  EXPECT_EQ(Stored(512, 4, 3), Hex("00004202"));
  EXPECT_EQ(Stored(16896 + 16, 2, 3), Hex("ff 00"));
  EXPECT_EQ(file->segments[3].size, 17408);
  EXPECT_EQ(file->tableList.stamp, 0x100000002u);
  // What was read back from the bytes above, field by field.
  EXPECT_EQ(file->header.tableListAddress, 0x4880);
  EXPECT_EQ(file->header.segmentTableAddress, 0x4480);
  EXPECT_EQ(file->segments[3].blockSize, 128);
  EXPECT_EQ(file->tableList.tableCount, 1);
  EXPECT_EQ(file->tableList.indexCount, 1);
  EXPECT_EQ(file->tables[1].recordCount, 1);
  EXPECT_EQ(file->tables[1].addressIndex, 0x4900);
  EXPECT_EQ(file->tables[1].addressPageCount, 1);
  EXPECT_EQ(file->tables[1].firstFreeRecord, 17000000);
  EXPECT_EQ(*file->RecordAddress(1, 0), (AddressEntry{0x12342, 99}));
  EXPECT_EQ(file->indexes[1].keyType, FieldType::kDate);
  EXPECT_EQ(file->indexes[1].directory, 0x10900);
  EXPECT_EQ(file->indexes[1].path, (KeyPath{1, 7, {2}}));
}

// What an index page's first four bytes let the storage free or the verify claim.
// A sort that renumbers a table marks its entry with the directory of the new address table, at
// offset 24; a file written before the mark existed has zeros there, which mark nothing.
TEST(TableListEntry, TheRenumberingMarkStandsAtOffset24AndZerosAreNone) {
  TableListEntry entry;
  entry.recordCount = 3;
  entry.renumberingTo = 0x12340;
  ByteWriter out(ByteOrder::kBig);
  entry.Encode(out);
  const Bytes stored(out.View().begin(), out.View().end());
  EXPECT_EQ(stored,
            Hex("00000003 ffffffff 00000000 01036640 00000000 0000 0000 00012340 00000000"));
  ByteReader in(stored, ByteOrder::kBig);
  EXPECT_EQ(TableListEntry::Decode(in).renumberingTo, 0x12340);
  const Bytes zeros(TableListEntry::kSize);
  ByteReader old(zeros, ByteOrder::kBig);
  EXPECT_EQ(TableListEntry::Decode(old).renumberingTo, kNoAddress);
}

// An index's key path has at most five subtable steps, each stored in the file's order after the
// field, the table and the depth. A stored depth past five names no field.
TEST(IndexDescriptor, StoresAKeyPathOfFiveStepsAndADeeperOneNamesNoField) {
  const IndexDescriptor deepest{.pageCount = 3,
                                .rootPage = 1,
                                .keyType = FieldType::kLongint,
                                .directory = 0x12340,
                                .path = {2, 7, {1, 2, 3, 4, 5}}};
  const struct {
    ByteOrder order;
    const char* stored;
    size_t depthOffset;
  } cases[] = {
      {ByteOrder::kBig,
       "00000003 00000001 ffffffff 09 00 00012340 00000000000000000000"
       "0007 0002 0005 0001 0002 0003 0004 0005",
       33},
      {ByteOrder::kLittle,
       "03000000 01000000 ffffffff 09 00 40230100 00000000000000000000"
       "0700 0200 0500 0100 0200 0300 0400 0500",
       32},
  };
  for (const auto& [order, stored, depthOffset] : cases) {
    EXPECT_EQ(EncodeStructure(deepest, order), Hex(stored)) << stored;
    Bytes bytes = Hex(stored);
    ByteReader in(bytes, order);
    const IndexDescriptor read = IndexDescriptor::Decode(in);
    EXPECT_EQ(read.path, deepest.path) << stored;
    EXPECT_EQ(read.directory, deepest.directory) << stored;
    EXPECT_EQ(read.keyType, FieldType::kLongint) << stored;
    bytes[depthOffset] = 6;
    ByteReader deeper(bytes, order);
    EXPECT_EQ(IndexDescriptor::Decode(deeper).path.field, 0) << stored;
  }
}

// A segment's name is stored in 32 characters after its length byte, at offset 6: a longer one is
// cut there, and what follows is the path's field.
TEST(SegmentEntry, KeepsANameOf32CharactersAndCutsALongerOne) {
  for (const size_t length : {32u, 33u}) {
    const std::string name = std::string(length - 1, 'n') + "z";
    SegmentEntry entry;
    entry.name = name;
    entry.path = "p";
    const Bytes stored = EncodeStructure(entry, ByteOrder::kBig);
    ASSERT_EQ(std::ssize(stored), SegmentEntry::kSize);
    EXPECT_EQ(stored[6], 32) << length;
    EXPECT_EQ(stored[6 + 32], name[31]) << length;
    EXPECT_EQ(Bytes(stored.begin() + 39, stored.begin() + 42), Hex("00 01 'p'")) << length;
    ByteReader in(stored, ByteOrder::kBig);
    const SegmentEntry read = SegmentEntry::Decode(in);
    EXPECT_EQ(read.name.ToString(), name.substr(0, 32)) << length;
    EXPECT_EQ(read.path.ToString(), "p") << length;
  }
}

TEST(IndexPageSizes, LimitsAndExtentsFromTheFirstFourBytes) {
  const struct {
    const char* big;
    std::optional<int32_t> extent;
    bool plausibleLength, plausibleCount;
  } cases[] = {
      {"0000 0001", 512, true, true},   // 8 + 0 + 4
      {"01f4 0001", 512, true, true},   // 8 + 500 + 4 = 512
      {"01f5 0001", 1024, true, true},  // one byte more
      {"1f40 0040", 8704, true, true},  // 8000 bytes of keys, 64 keys
      {"1f41 0040", std::nullopt, false, true}, {"0010 0041", std::nullopt, true, false},
      {"0010 0000", 512, true, false},  // readable, but no page of the tree
  };
  for (const auto& [big, extent, plausibleLength, plausibleCount] : cases) {
    for (const ByteOrder order : {ByteOrder::kBig, ByteOrder::kLittle}) {
      Bytes start = Hex(big);
      if (order == ByteOrder::kLittle) {
        std::swap(start[0], start[1]);
        std::swap(start[2], start[3]);
      }
      EXPECT_EQ(IndexPageExtent(start, order), extent) << big;
      const IndexPageSizes sizes = *IndexPageSizes::Decode(start, order);
      EXPECT_EQ(sizes.KeyDataLengthIsPlausible(), plausibleLength) << big;
      EXPECT_EQ(sizes.KeyCountIsPlausible(), plausibleCount) << big;
      ByteWriter out(order);
      sizes.Encode(out);
      EXPECT_EQ(Bytes(out.View().begin(), out.View().end()), start) << big;
    }
  }
  EXPECT_FALSE(IndexPageSizes::Decode(Hex("0000 00"), ByteOrder::kBig));
}

TEST(AddressPages, StoreEachEntryAsAddressThenLengthInTheFilesOrder) {
  const std::vector<AddressEntry> entries = {{0x4281, 130}, {~5, 0}};
  const struct {
    ByteOrder order;
    const char* stored;
  } cases[] = {{ByteOrder::kBig, "00004281 00000082 fffffffa 00000000"},
               {ByteOrder::kLittle, "81420000 82000000 faffffff 00000000"}};
  for (const auto& [order, stored] : cases) {
    EXPECT_EQ(EncodeAddressEntries(entries, order), Hex(stored)) << stored;
    std::vector<AddressEntry> read(2);
    // A trailing part of an entry is not read as one.
    Bytes longer = Hex(stored);
    longer.push_back(7);
    DecodeAddressEntries(longer, order, read);
    EXPECT_EQ(read, entries) << stored;
    std::vector<AddressEntry> inPlace(2);
    std::memcpy(inPlace.data(), Hex(stored).data(), 2 * kAddressEntrySize);
    DecodeAddressEntriesInPlace(inPlace, order);
    EXPECT_EQ(inPlace, entries) << stored;
    const std::vector<int32_t> words = {0x4281, 130, ~5, 0};
    EXPECT_EQ(EncodeWords(words, order), Hex(stored)) << stored;
    EXPECT_EQ(DecodeWords(Hex(stored), order), words) << stored;
  }
}

TEST(BlockBitmap, FindsTheFirstFitWhateverWasAskedBefore) {
  std::mt19937 random(1);
  BlockBitmap bitmap;
  std::vector<char> model(40000);
  std::vector<std::pair<int, int>> runs;
  for (int step = 0; step < 1500; ++step) {
    if (!runs.empty() && random() % 5 < 2) {
      std::swap(runs[random() % runs.size()], runs.back());
      const auto [first, count] = runs.back();
      runs.pop_back();
      bitmap.ReleaseRun(first, count);
      std::fill_n(model.begin() + first, count, 0);
      continue;
    }
    // Runs of one length come one after another most of all, and are searched apart.
    const bool again = step % 10 != 0 && !runs.empty() && random() % 2;
    const int count = again ? runs.back().second : 1 + random() % (step % 10 == 0 ? 200 : 9);
    const int first = bitmap.FindFreeRun(count, 5);
    ASSERT_EQ(first, std::search_n(model.begin() + 5, model.end(), count, 0) - model.begin());
    bitmap.ClaimRun(first, count);
    std::fill_n(model.begin() + first, count, 1);
    runs.emplace_back(first, count);
  }
  EXPECT_GT(bitmap.PageCount(), 1);
}

// Block k is bit k & 7 of byte k >> 3 of its page, as stored, in both directions.
TEST(BlockBitmap, StoresBlockKAtBitKOfByteKOver8) {
  BlockBitmap bitmap;
  bitmap.Resize(2);
  for (const int block : {0, 9, 63, 64, 4095, 4096 + 70}) bitmap.ClaimRun(block, 1);
  bitmap.ClaimRun(120, 12);
  Bytes first(kBitmapPageSize);
  first[0] = 0x01, first[1] = 0x02, first[7] = 0x80, first[8] = 0x01, first[511] = 0x80;
  first[15] = 0xff, first[16] = 0x0f;
  const MutableByteSpan page = bitmap.Page(0);
  EXPECT_EQ(Bytes(page.begin(), page.end()), first);
  EXPECT_EQ(bitmap.Page(1)[8], 0x40);

  BlockBitmap read;
  read.Resize(1);
  std::ranges::fill(read.Page(0), 0);
  read.Page(0)[2] = 0x81;  // blocks 16 and 23
  read.Page(0)[9] = 0xfe;  // blocks 73 to 79
  EXPECT_FALSE(read.IsRunFree(16, 1));
  EXPECT_TRUE(read.IsRunFree(17, 6));
  EXPECT_EQ(read.FindFreeRun(7, 17), 24);
  EXPECT_EQ(read.FindFreeRun(60, 24), 80);
  read.ReleaseRun(23, 1);
  EXPECT_EQ(read.Page(0)[2], 0x01);
}

TEST_F(DataFileTest, GrowthAddsBitmapPagesAndKeepsToTheLimits) {
  Create(2);
  EXPECT_EQ(*file->Allocate(0), 18432);
  const BlockAddress large = *file->Allocate(1'200'000, 2);
  EXPECT_EQ(large, 17408 + 1);
  Reopen();
  // Pages 1 and 2 follow the run, from a multiple of 8 blocks.
  EXPECT_EQ(Stored(512, 12, 2), Hex("01420000 01941200 01961200"));
  EXPECT_EQ(file->segments[2].size, 0x129800);
  EXPECT_EQ(file->segments[2].FileLength(), 0x129800 + 512);
  EXPECT_FALSE(*file->IsFree(0x129781, 1));
  ASSERT_EQ(file->Free(large, 1'200'000), kNoErr);
  EXPECT_TRUE(*file->IsFree(large, 1'200'000));
  EXPECT_FALSE(*file->IsFree(18432, 1));

  file->segments[1].maximumSize = 20000;
  EXPECT_EQ(file->Allocate(5000, 1).GetError(), kErrDiskFull);
  EXPECT_EQ(*file->Allocate(5000), large);
  EXPECT_EQ(*file->Allocate(5000, kFirstSegmentRegardless), 18560);
  EXPECT_EQ(file->Allocate(kMaxSegmentSize).GetError(), kErrDiskFull);
  // Growth that adds bitmap pages claims their blocks and leaves the free ones before them free.
  ASSERT_TRUE(file->Allocate(2'000'000, 2));
  EXPECT_TRUE(*file->IsFree(large + 8192, 1'000'000));
  // The header and the bitmap table are never given up, whoever claims to own them.
  ASSERT_EQ(file->Free(0, 4096), kNoErr);
  EXPECT_FALSE(*file->IsFree(0, 1));
}

// A pass that reads holds the files' lengths. Each change that a segment makes to its file ends
// the hold, so that what was written is read back and not taken for a missing tail.
TEST_F(DataFileTest, AHeldLengthEndsWhenTheSegmentChangesItsFile) {
  Create();
  Segment& segment = file->segments[1];
  const HeldFileLengths held(*file);
  const int64_t length = segment.FileLength();
  const Bytes written = Hex("01020304 05060708");
  ASSERT_EQ(segment.WriteAt(length, written), kNoErr);
  EXPECT_EQ(segment.FileLength(), length + 8);
  Bytes read(8);
  ASSERT_EQ(segment.ReadAt(length, read), kNoErr);
  EXPECT_EQ(read, written);

  segment.HoldFileLength();
  ASSERT_EQ(file->Allocate(100'000).GetError(), kNoErr);
  ASSERT_EQ(file->WriteChanges(), kNoErr);
  EXPECT_EQ(segment.FileLength(), int64_t(std::filesystem::file_size(PathOf(1))));
  EXPECT_GT(segment.FileLength(), length + 100'000);
}

TEST_F(DataFileTest, ListsMoveWhenTheyOutgrowTheirBlocks) {
  Create();
  for (int table = 1; table <= 7; ++table) ASSERT_EQ(file->AddDataTableDescriptor(), kNoErr);
  for (int16_t field = 1; field <= 11; ++field)
    ASSERT_TRUE(file->AddIndex(FieldType::kAlpha, {1, field}));
  const BlockAddress shortList = file->tableList.indexListAddress;
  ASSERT_EQ(*file->AddIndex(FieldType::kAlpha, {1, 12}), 12);
  EXPECT_TRUE(*file->IsFree(shortList, 512));
  const BlockAddress page = *file->Allocate(1024);
  ASSERT_EQ(file->WriteAtRecordAddress(page, Hex("0002 1000")), kNoErr);
  ASSERT_EQ(file->SetIndexPageAddress(5, 0, {page, 0}), kNoErr);
  file->indexes[5].pageCount = 1;
  EXPECT_EQ(file->SetIndexPageAddress(5, 2, {}), kErrIndexPageOutOfRange);
  ASSERT_EQ(file->SetRecordAddress(7, 0, {}), kNoErr);
  file->tables[7].recordCount = 4096;
  ASSERT_EQ(file->SetRecordAddress(7, 4096, {page, 1}), kNoErr);
  EXPECT_EQ(file->RecordAddress(7, 4096).GetError(), kErrRecordOutOfRange);
  ++file->tables[7].recordCount;

  Reopen();
  EXPECT_EQ(file->indexes[11].path.field, 11);
  EXPECT_EQ(*file->RecordAddress(7, 4096), AddressEntry(page, 1));
  EXPECT_EQ(file->RecordAddressPage(7, 1)->size(), 1u);
  {
    // A count that claims more records than the address pages hold reads no page past them.
    const ScopedValue claimed(file->tables[7].recordCount, 3 * kRecordsPerAddressPage);
    EXPECT_EQ(file->RecordAddressPage(7, 2).GetError(), kErrEndOfFile);
  }
  const BlockAddress directory = file->indexes[5].directory;
  const BlockAddress tablePage =
      (*file->indexes[5].addresses.Directory(*file, file->indexes[5].Place()))[0];
  ASSERT_EQ(file->DeleteIndex(5), kNoErr);
  // Its index page, its table page and the whole of its directory are free again, and no more.
  EXPECT_TRUE(*file->IsFree(page, 1024));
  EXPECT_TRUE(*file->IsFree(tablePage, kIndexTablePageSize));
  EXPECT_TRUE(*file->IsFree(directory, kIndexDirectorySize));
  for (const int other : {4, 6}) {
    EXPECT_FALSE(*file->IsFree(file->indexes[other].directory, kIndexDirectorySize));
  }
  EXPECT_FALSE(*file->IsFree(file->tableList.indexListAddress, 1));
  EXPECT_EQ(*file->AddIndex(FieldType::kReal, {2, 1}), 5);
}

// The last free record of a table holds the complement of the chain's end, also when the head
// named it already. A free record that names itself, as only damage makes one, ends the chain: its
// number is handed out once.
TEST_F(DataFileTest, AFreeRecordThatNamesItselfEndsTheChain) {
  Create();
  ASSERT_EQ(file->AddDataTableDescriptor(), kNoErr);
  for (int32_t record = 0; record < 3; ++record) {
    ASSERT_EQ(file->SetRecordAddress(1, record, {0x4280, 20}), kNoErr);
    ++file->tables[1].recordCount;
  }
  for (int link = 0; link < 2; ++link) {
    ASSERT_EQ(file->LinkFreeRecord(1, 1), kNoErr);
    EXPECT_EQ(file->RecordAddress(1, 1)->address, ~kEndOfFreeChain) << link;
  }
  ASSERT_EQ(file->SetRecordAddress(1, 1, {~1, 0}), kNoErr);
  EXPECT_EQ(*file->TakeFreeRecordNumber(1), 1);
  EXPECT_EQ(*file->TakeFreeRecordNumber(1), kEndOfFreeChain);
}

// Deleting an index that is free already, or a number that the list does not have, changes
// nothing on disk and leaves the other indexes as they are.
TEST_F(DataFileTest, DeletingAFreeOrUnknownIndexChangesNothing) {
  Create();
  ASSERT_EQ(file->AddDataTableDescriptor(), kNoErr);
  ASSERT_EQ(*file->AddIndex(FieldType::kAlpha, {1, 1}), 1);
  ASSERT_EQ(*file->AddIndex(FieldType::kReal, {1, 2}), 2);
  ASSERT_EQ(file->DeleteIndex(1), kNoErr);
  ASSERT_EQ(file->WriteChanges(), kNoErr);
  const Bytes before = test::ReadWholeFile(PathOf(1));
  for (const int number : {1, 0, 3, -1}) {
    EXPECT_EQ(file->DeleteIndex(number), kNoErr) << number;
  }
  ASSERT_EQ(file->WriteChanges(), kNoErr);
  EXPECT_EQ(test::ReadWholeFile(PathOf(1)), before);
  ASSERT_EQ(file->indexes.Count(), 2);
  EXPECT_TRUE(file->indexes[1].IsFree());
  EXPECT_EQ(file->indexes[2].path.field, 2);
}

// A table added to a file that has no room for its page of addresses is refused with the
// reason, and the file keeps the tables it had.
TEST_F(DataFileTest, ATableThatFindsNoRoomIsRefusedAndTheListStays) {
  Create();
  ASSERT_EQ(file->AddDataTableDescriptor(), kNoErr);
  ASSERT_EQ(file->WriteChanges(), kNoErr);
  file->segments[1].maximumSize = file->segments[1].size;
  while (file->Allocate(kDefaultBlockSize)) continue;
  const BlockAddress tableList = file->header.tableListAddress;
  EXPECT_EQ(file->AddDataTableDescriptor(), kErrDiskFull);
  EXPECT_EQ(file->tables.Count(), 1);
  EXPECT_EQ(file->header.tableListAddress, tableList);
}

// An index that a full disk leaves no room to list is refused, and the directory that it took is
// given back whole.
TEST_F(DataFileTest, AnIndexThatFindsNoRoomInTheListGivesItsDirectoryBack) {
  Create();
  ASSERT_EQ(file->AddDataTableDescriptor(), kNoErr);
  for (int16_t field = 1; field <= 11; ++field)
    ASSERT_TRUE(file->AddIndex(FieldType::kAlpha, {1, field}));
  const BlockAddress spare = *file->Allocate(kIndexDirectorySize);
  file->segments[1].maximumSize = file->segments[1].size;
  while (file->Allocate(kDefaultBlockSize)) continue;
  ASSERT_EQ(file->Free(spare, kIndexDirectorySize), kNoErr);
  const BlockAddress list = file->tableList.indexListAddress;

  EXPECT_EQ(file->AddIndex(FieldType::kAlpha, {1, 12}).GetError(), kErrDiskFull);
  EXPECT_EQ(file->indexes.Count(), 11);
  EXPECT_EQ(file->tableList.indexListAddress, list);
  EXPECT_TRUE(*file->IsFree(spare, kIndexDirectorySize));
}

TEST_F(DataFileTest, RunsTakeFewSystemCalls) {
  Create();
  std::vector<BlockAddress> addresses;
  const auto contentOf = [](size_t item) {
    return Bytes(item == 77 ? 1'100'000 : item % 300 + 1, item);
  };
  {
    const test::ScopedFault counter({.calls = {SystemCall::kWrite}, .first = test::kForever});
    RunWriter writer(*file);
    for (size_t item = 0; item < 5000; ++item) {
      const Bytes content = contentOf(item);
      addresses.push_back(*file->Allocate(int32_t(content.size())));
      ASSERT_EQ(writer.Write(addresses.back(), {}, content), kNoErr);
    }
    ASSERT_EQ(writer.Flush(), kNoErr);
    EXPECT_LT(counter.CallsSeen(), 40);
  }
  const test::ScopedFault counter({.calls = {SystemCall::kRead}, .first = test::kForever});
  RunReader reader(*file);
  for (size_t item = 0; item < addresses.size(); ++item) {
    const Bytes content = contentOf(item);
    const Result<ByteSpan> read = reader.Read(addresses[item], int32_t(content.size()));
    ASSERT_TRUE(read && std::ranges::equal(*read, content)) << item;
  }
  EXPECT_LT(counter.CallsSeen(), 80);
  for (const BlockAddress outside : {-2, 18049, kMaxSegmentSize})
    EXPECT_FALSE(reader.Read(outside, 1));
  EXPECT_FALSE(reader.Read(addresses[0], INT32_MAX));
}

// An item's last block is filled out with zeros, never with what an earlier run left in the buffer.
TEST_F(DataFileTest, AnItemsLastBlockIsFilledOutWithZeros) {
  Create();
  RunWriter writer(*file);
  const BlockAddress first = *file->Allocate(200);
  ASSERT_EQ(writer.Write(first, {}, Bytes(200, 0xAA)), kNoErr);
  ASSERT_EQ(writer.Flush(), kNoErr);
  const BlockAddress second = *file->Allocate(10);
  ASSERT_EQ(writer.Write(second, Hex("01 02"), Bytes(8, 0xBB)), kNoErr);
  ASSERT_EQ(writer.Flush(), kNoErr);
  Bytes expected = Hex("01 02 bbbbbbbb bbbbbbbb");
  expected.resize(kDefaultBlockSize);
  EXPECT_EQ(Stored(OffsetOf(second), kDefaultBlockSize), expected);
}

// A run written behind that fails there is written again at the next step, and a failure that
// stays is told; either way the writer waits for its bytes before it lets them go.
TEST_F(DataFileTest, ARunWrittenBehindThatFailsIsWrittenAgainOrTold) {
  Create();
  const Bytes first(100'000, 'a'), second(5'000, 'b');
  const BlockAddress one = *file->Allocate(int32_t(first.size()));
  ASSERT_TRUE(file->Allocate(1));
  const BlockAddress two = *file->Allocate(int32_t(second.size()));
  ASSERT_EQ(file->WriteChanges(), kNoErr);
  {
    RunWriter writer(*file, RunWriter::Pace::kBehind);
    std::optional<test::ScopedFileSizeLimit> full(std::in_place, OffsetOf(one));
    ASSERT_EQ(writer.Write(one, first), kNoErr);
    // The first run goes, and fails on the way: a call on the file waits for it.
    ASSERT_EQ(writer.Write(two, second), kNoErr);
    EXPECT_GT(file->segments[1].FileLength(), 0);
    full.reset();
    EXPECT_EQ(writer.Flush(), kNoErr);
  }
  EXPECT_EQ(Stored(OffsetOf(one), first.size()), first);
  EXPECT_EQ(Stored(OffsetOf(two), second.size()), second);

  RunWriter writer(*file, RunWriter::Pace::kBehind);
  const test::ScopedFileSizeLimit full(OffsetOf(one));
  ASSERT_EQ(writer.Write(one, first), kNoErr);
  const Error error = writer.Write(two, second);
  EXPECT_EQ(error ? error : writer.Flush(), kErrDiskFull);
  EXPECT_EQ(writer.Flush(), kErrDiskFull);
}

// A write may neither pass the end of its segment nor start before the address that it is given:
// the bytes past the end belong to no item, and the segment's file keeps its length.
TEST_F(DataFileTest, AWriteStaysInsideItsSegment) {
  Create();
  const int32_t size = file->segments[1].size;
  ASSERT_EQ(size, 18048);
  const BlockAddress last = MakeBlockAddress(1, size - 128);
  const Bytes before = test::ReadWholeFile(PathOf(1));
  const struct {
    BlockAddress address;
    size_t length;
    int32_t offset;
  } refused[] = {
      {last, 129, 0},                  // one byte past the end
      {last, 2, 127},                  // likewise, from an offset
      {last, 1, -1},                   // before the address
      {MakeBlockAddress(2, 0), 1, 0},  // a segment that the file does not have
  };
  for (const auto& [address, length, offset] : refused) {
    EXPECT_EQ(file->WriteAtRecordAddress(address, Bytes(length, 0xaa), offset), kErrEndOfFile)
        << length << " at " << offset;
  }
  EXPECT_EQ(test::ReadWholeFile(PathOf(1)), before);
  EXPECT_EQ(file->WriteAtRecordAddress(last, Bytes(128, 0xaa)), kNoErr);  // up to the end
  EXPECT_EQ(Stored(size - 128, 128), Bytes(128, 0xaa));
}

// A file whose structures cannot be trusted is only read: no call writes to it, not even the
// bitmap that a freed run changed in memory.
TEST_F(DataFileTest, NothingIsWrittenToAFileWhoseStructuresAreDistrusted) {
  Create();
  ASSERT_EQ(file->AddDataTableDescriptor(), kNoErr);
  ASSERT_EQ(file->WriteChanges(), kNoErr);
  const Bytes before = test::ReadWholeFile(PathOf(1));
  DistrustDataFile(*file, 1);
  const BlockAddress bitmapPage = MakeBlockAddress(1, 17024);
  EXPECT_EQ(file->Allocate(100).GetError(), kErrDamagedDataFile);
  EXPECT_EQ(file->SetRecordAddress(1, 0, {bitmapPage, 100}), kErrDamagedDataFile);
  EXPECT_EQ(file->WriteAtRecordAddress(bitmapPage, Bytes(4)), kErrDamagedDataFile);
  EXPECT_EQ(file->WriteDataFileStateWord(OperationState::kFlushing), kErrDamagedDataFile);
  IgnoreError(file->Free(bitmapPage, kBitmapPageSize));
  EXPECT_EQ(file->WriteChanges(), kErrDamagedDataFile);
  EXPECT_EQ(test::ReadWholeFile(PathOf(1)), before);
}

// A table list that counts indexes but has lost the address of their list opens with none: the
// records are whole, and the indexes are built again from the fields that ask for them.
TEST_F(DataFileTest, IndexesCountedWithoutTheirListAreNone) {
  constexpr size_t kTableListAddressOffset = 8;  // in the header
  constexpr size_t kIndexListAddressOffset = 2;  // in the table list
  Create();
  ASSERT_EQ(file->AddDataTableDescriptor(), kNoErr);
  ASSERT_TRUE(file->AddIndex(FieldType::kAlpha, {1, 1}));
  ASSERT_TRUE(file->AddIndex(FieldType::kReal, {1, 2}));
  ASSERT_EQ(file->WriteChanges(), kNoErr);
  file.reset();
  Bytes bytes = test::ReadWholeFile(PathOf(1));
  const int32_t list = LoadInteger<int32_t>(&bytes[kTableListAddressOffset], kNativeOrder);
  StoreInteger<int32_t>(&bytes[OffsetOf(list) + kIndexListAddressOffset], kNoAddress, kNativeOrder);
  test::WriteWholeFile(PathOf(1), bytes);
  auto opened = OpenBareDataFile(PathOf(1));
  ASSERT_EQ(opened.GetError(), kNoErr);
  EXPECT_EQ((*opened)->indexes.Count(), 0);
  EXPECT_EQ((*opened)->tables.Count(), 1);
}

// A segment table that ends exactly where its file ends is whole; one byte short of it, it is not.
TEST_F(DataFileTest, ASegmentTableThatEndsTheFileIsRead) {
  constexpr size_t kSegmentTableAddressOffset = 16;  // in the header
  Create();
  ASSERT_EQ(file->WriteChanges(), kNoErr);
  file.reset();
  const Bytes sound = test::ReadWholeFile(PathOf(1));
  const int32_t table = LoadInteger<int32_t>(&sound[kSegmentTableAddressOffset], kNativeOrder);
  const BlockAddress atTheEnd = table - OffsetOf(table) + static_cast<int32_t>(sound.size());
  for (const size_t cut : {0, 1}) {
    Bytes bytes = sound;
    bytes.insert(bytes.end(), sound.begin() + OffsetOf(table),
                 sound.begin() + OffsetOf(table) + SegmentEntry::kSize - cut);
    StoreInteger<int32_t>(&bytes[kSegmentTableAddressOffset], atTheEnd, kNativeOrder);
    test::WriteWholeFile(PathOf(1), bytes);
    auto opened = OpenBareDataFile(PathOf(1));
    if (cut > 0) {
      EXPECT_EQ(opened.GetError(), kErrDamagedDataFile);
      continue;
    }
    ASSERT_EQ(opened.GetError(), kNoErr);
    EXPECT_EQ((*opened)->segments.Count(), 1);
    EXPECT_EQ((*opened)->header.segmentTableAddress, atTheEnd);
  }
}

// Past the end of a file cut short, only what the segment wrote there since reads as stored: two
// writes that meet hold an item across them, and not one byte beyond.
TEST_F(DataFileTest, PastACutOnlyWhatWasWrittenSinceIsStored) {
  Create();
  ASSERT_TRUE(file->Allocate(100'000));
  ASSERT_EQ(file->WriteChanges(), kNoErr);
  const int64_t cut = file->segments[1].size - 50'000;
  file.reset();
  std::filesystem::resize_file(PathOf(1), cut);
  auto opened = OpenBareDataFile(PathOf(1));
  ASSERT_EQ(opened.GetError(), kNoErr);
  Segment& segment = (*opened)->segments[1];
  EXPECT_TRUE(segment.HoldsStoredBytes(cut - 8, 8));
  EXPECT_FALSE(segment.HoldsStoredBytes(cut - 8, 9));
  ASSERT_EQ(segment.WriteAt(cut + 8, Bytes(8)), kNoErr);
  ASSERT_EQ(segment.WriteAt(cut, Bytes(8)), kNoErr);
  ASSERT_EQ(segment.WriteAt(cut + 16, Bytes(8)), kNoErr);
  EXPECT_TRUE(segment.HoldsStoredBytes(cut - 8, 32));
  EXPECT_FALSE(segment.HoldsStoredBytes(cut - 8, 33));
  EXPECT_FALSE(segment.HoldsStoredBytes(cut + 32, 8));
}

// A page of record addresses that the cut took away is damage, not a page of zeros that would
// place every record of it at the start of the file.
TEST_F(DataFileTest, AnAddressPagePastACutIsDamaged) {
  Create();
  ASSERT_EQ(file->AddDataTableDescriptor(), kNoErr);
  ASSERT_EQ(file->SetRecordAddress(1, 0, {0x4280, 20}), kNoErr);
  file->tables[1].recordCount = 1;
  ASSERT_EQ(file->WriteChanges(), kNoErr);
  const BlockAddress page =
      (*file->tables[1].addresses.Directory(*file, file->tables[1].Place()))[0];
  file.reset();
  std::filesystem::resize_file(PathOf(1), OffsetOf(page) + 100);
  auto opened = OpenBareDataFile(PathOf(1));
  ASSERT_EQ(opened.GetError(), kNoErr);
  EXPECT_EQ((*opened)->RecordAddress(1, 0).GetError(), kErrDamagedDataFile);
}

TEST_F(DataFileTest, AnIndexPathOfMoreThanFiveStepsIsRefused) {
  Create();
  ASSERT_EQ(file->AddDataTableDescriptor(), kNoErr);
  EXPECT_TRUE(file->AddIndex(FieldType::kAlpha, {1, 1, {1, 2, 3, 4, 5}}));
  EXPECT_EQ(file->AddIndex(FieldType::kAlpha, {1, 1, {1, 2, 3, 4, 5, 6}}).GetError(),
            kErrBadParameter);
}

// A copy of a page of record addresses, as a walk over a table takes it, holds what was set since
// the page was written as well as what is stored.
TEST_F(DataFileTest, ACopiedAddressPageHoldsWhatWasSetButNotYetWritten) {
  Create();
  ASSERT_EQ(file->AddDataTableDescriptor(), kNoErr);
  for (const int32_t record : {0, 1}) {
    ASSERT_EQ(file->SetRecordAddress(1, record, {0x4280 + 0x80 * record, 20}), kNoErr);
    file->tables[1].recordCount = record + 1;
  }
  Reopen();
  ASSERT_EQ(file->SetRecordAddress(1, 1, {0x4380, 40}), kNoErr);
  std::vector<AddressEntry> page;
  ASSERT_EQ(file->tables[1].addresses.CopyPage(*file, file->tables[1].Place(), 0, page), kNoErr);
  ASSERT_GE(page.size(), 2u);
  EXPECT_EQ(page[0], AddressEntry(0x4280, 20));
  EXPECT_EQ(page[1], AddressEntry(0x4380, 40));
}

// A segment that cannot be made takes the ones made before it away with it.
TEST_F(DataFileTest, ASegmentThatCannotBeMadeLeavesNoFileBehind) {
  const test::ScopedFault refused({.calls = {SystemCall::kCreate}, .pathHolds = "S2"});
  const std::vector<FileSpec> names = {*TbxPathToFileSpec(PathOf(1)),
                                       *TbxPathToFileSpec(PathOf(2))};
  EXPECT_EQ(CreateDataFileAt(names, kNativeOrder).GetError(), kErrIo);
  EXPECT_TRUE(refused.Fired());
  EXPECT_FALSE(std::filesystem::exists(PathOf(1)));
}

TEST_F(DataFileTest, CountsThatTheFileCannotHoldAreRefused) {
  Create();
  ASSERT_EQ(file->AddDataTableDescriptor(), kNoErr);
  ASSERT_TRUE(file->AddIndex(FieldType::kAlpha, {1, 1}));
  // Room for a list of one index more than a file may have, so that only the count refuses it.
  ASSERT_TRUE(file->Allocate(IndexDescriptor::kSize * (kMaxIndexes + 1)));
  ASSERT_EQ(file->WriteChanges(), kNoErr);
  const size_t indexList = file->tableList.indexListAddress;
  file.reset();
  const Bytes sound = test::ReadWholeFile(PathOf(1));
  const std::vector<std::pair<size_t, int32_t>> faults = {
      {0, 0},             // the mark
      {8, 64},            // the table list's address
      {12, 0},            // the segment count
      {16, 17537},        // the segment table's address
      {17536, 1 << 30},   // the segment's size
      {17920, 256},       // the table count
      {17920 + 6, 9000},  // the index count
      {17920 + 6, kMaxIndexes + 1},
      {17962, 1},         // records without an address page
      {17962 + 8, 4000},  // address pages
      {indexList, kMaxIndexPages},
  };
  for (const auto& [offset, value] : faults) {
    Bytes damaged = sound;
    StoreInteger<int32_t>(&damaged[offset], value, kNativeOrder);
    test::WriteWholeFile(PathOf(1), damaged);
    EXPECT_EQ(OpenBareDataFile(PathOf(1)).GetError(), kErrDamagedDataFile) << offset;
  }
}

}  // namespace
}  // namespace zq
