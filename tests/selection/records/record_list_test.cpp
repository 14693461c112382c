/*
 * Checks two containers of record numbers, a bitset and a list, against values worked out by hand
 * or kept in a plain vector. The list tests move it between memory and a paging file, then read
 * everything back. They share one file name, whose size tells whether the file exists.
 */
#include "selection/records/record_list.h"

#include <gtest/gtest.h>

#include <numeric>

#include "platform/files/files.h"
#include "support/scoped_fault.h"

namespace zq {
namespace {

std::vector<int32_t> Descending(int32_t count) {
  std::vector<int32_t> records(count);
  std::iota(records.rbegin(), records.rend(), 0);
  return records;
}

// Gives -1 when the file's information can't be had, which the tests take as no file.
int64_t PagingFileSize() {
  return TbxGetFInfo("3$2.sel", VolumeRef::kTemporary).ValueOr({.size = -1}).size;
}

TEST(RecordBitset, SpareBitsNeverBecomeRecords) {
  RecordBitset bits(100);
  bits.Invert();
  bits.Resize(70);
  bits.Resize(150);
  EXPECT_EQ(bits.Count(), 70);
  EXPECT_EQ(bits.Next(70), -1);
  EXPECT_EQ(RecordBitset::FromBytes(Bytes{0xFF, 0xFF}, 9).ToBytes(), (Bytes{0xFF, 0x01, 0, 0}));
}

TEST(RecordList, ABitSetReadsLikeItsRecordsInAnyOrder) {
  const std::vector<int32_t> records = {0, 1, 63, 64, 200, 4000};
  RecordBitset bits;
  for (const int32_t record : records) bits.Set(record);
  RecordList list(bits);
  // Positions go forward, repeat and jump back, so an answer can't depend on the position read
  // before.
  for (const int position : {2, 3, 3, 5, 0, 4, 1}) EXPECT_EQ(*list.At(position), records[position]);
  EXPECT_FALSE(list.At(6));

  ASSERT_EQ(list.Resize(4), kNoErr);
  ASSERT_EQ(list.Set(0, 99), kNoErr);
  EXPECT_EQ(*list.ToVector(), (std::vector{99, 1, 63, 64}));
}

TEST(RecordList, ReadsBackTheSameFromItsFile) {
  std::vector<int32_t> expected = Descending(1500);
  RecordList list(expected);
  ASSERT_EQ(list.PageOut("3$2.sel"), kNoErr);
  EXPECT_EQ(PagingFileSize(), 10106);
  EXPECT_EQ(*list.ToVector(), expected);

  // More pages than stay loaded, and entries that must not come back after shrinking.
  for (const int32_t count : {1100, 70'000}) {
    ASSERT_EQ(list.Resize(count), kNoErr);
    // Growing the vector again fills with zeros, so position 1100, which first held 399, must read
    // 0 at the end.
    expected.resize(count);
    for (int32_t i = 5; i < count; i += 1000) ASSERT_EQ(list.Set(i, expected[i] = -i), kNoErr);
  }
  EXPECT_EQ(*list.ToVector(), expected);
  ASSERT_EQ(list.Resize(0), kNoErr);
  EXPECT_EQ(PagingFileSize(), -1);
}

TEST(RecordList, AFailingFileLosesNothing) {
  RecordList list(Descending(1500));
  const auto whileDiskIsFull = [&] {
    // The fault lasts only until the lambda returns, so the plain PageOut between the two failing
    // calls can write.
    const test::ScopedFault fault({.calls = {SystemCall::kWrite},
                                   .error = kErrDiskFull,
                                   .times = test::kForever,
                                   .pathHolds = {}});
    return list.PageOut("3$2.sel");
  };
  EXPECT_EQ(whileDiskIsFull(), kErrDiskFull);
  EXPECT_EQ(PagingFileSize(), -1);
  ASSERT_EQ(list.PageOut("3$2.sel"), kNoErr);
  ASSERT_EQ(list.Set(1499, 77), kNoErr);
  EXPECT_EQ(whileDiskIsFull(), kErrDiskFull);
  // The entry changed since the last successful write must survive the failed one.
  EXPECT_EQ(*list.At(1499), 77);
  EXPECT_EQ(*list.At(0), 1499);
}

}  // namespace
}  // namespace zq
