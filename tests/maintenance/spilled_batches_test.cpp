#include "maintenance/spilled_batches.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/files/paths.h"
#include "platform/system/fault_seam.h"
#include "platform/system/scoped.h"

namespace zq {
namespace {

struct Entry {
  int32_t number;
  int32_t extent;
  Bytes bytes;
  bool operator==(const Entry&) const = default;
};

// Each entry's bytes say which it is, and are long enough that a batch takes several chunks.
Bytes BytesOf(int32_t number) { return Bytes(300 + number % 7, uint8_t(number)); }

std::vector<Entry> Taken(SpilledBatches& spilled, int32_t start, bool* read = nullptr) {
  std::vector<Entry> taken;
  const bool whole =
      spilled.ForEachFrom(start, [&](int32_t number, int32_t extent, ByteSpan bytes) {
        taken.push_back({number, extent, Bytes(bytes.begin(), bytes.end())});
        return true;
      });
  if (read) *read = whole;
  return taken;
}

size_t ScratchFiles() {
  const auto folder = std::filesystem::directory_iterator(TbxVolumeFolder(VolumeRef::kTemporary));
  return std::ranges::count_if(
      folder, [](const auto& entry) { return entry.path().extension() == ".bat"; });
}

// Batches of 3,000 records from 1,000 on, added in an order that is none of theirs, come back each
// in the order of adding, across the chunks that they were written in.
TEST(SpilledBatchesTest, EachBatchComesBackInTheOrderOfAddingFromAnyNumberOn) {
  constexpr int32_t kFirst = 1000, kEnd = 10000, kBatch = 3000;
  std::vector<int32_t> order;
  for (int32_t step = 0; step < kEnd - kFirst; ++step) order.push_back(kFirst + step * 7919 % 9000);
  {
    SpilledBatches spilled(kFirst, kEnd, kBatch);
    for (const int32_t number : order) {
      const Bytes bytes = BytesOf(number);
      ASSERT_EQ(
          spilled.Add(number, number + 16, ByteSpan(bytes).first(10), ByteSpan(bytes).subspan(10)),
          kNoErr);
    }
    ASSERT_EQ(spilled.Finish(), kNoErr);
    EXPECT_EQ(ScratchFiles(), 1u);

    EXPECT_EQ(spilled.BatchEnd(kFirst), 4000);
    EXPECT_EQ(spilled.BatchEnd(9999), kEnd);
    for (const int32_t start : {1000, 4000, 5500, 9999}) {
      SCOPED_TRACE(start);
      std::vector<Entry> expected;
      for (const int32_t number : order) {
        if (number >= start && number < spilled.BatchEnd(start)) {
          expected.push_back({number, number + 16, BytesOf(number)});
        }
      }
      EXPECT_TRUE(Taken(spilled, start) == expected);
    }
    bool read = true;
    EXPECT_TRUE(Taken(spilled, kEnd, &read).empty());
    EXPECT_FALSE(read);
  }
  EXPECT_EQ(ScratchFiles(), 0u);
}

TEST(SpilledBatchesTest, ANumberOutsideTheStretchIsRefusedAndTheRefusalSticks) {
  SpilledBatches spilled(10, 20, 5);
  const Bytes bytes = BytesOf(1);
  EXPECT_EQ(spilled.Add(20, 16, bytes), kErrBadParameter);
  EXPECT_EQ(spilled.Add(12, 16, bytes), kErrBadParameter);
  EXPECT_EQ(spilled.Finish(), kErrBadParameter);
  bool read = true;
  EXPECT_TRUE(Taken(spilled, 12, &read).empty());
  EXPECT_FALSE(read);
}

// A scratch file that cannot be written fails the batch that was being written out, and every later
// call: nothing is read back as if it had been kept.
TEST(SpilledBatchesTest, AWriteThatFailsSticksAndNothingIsReadBack) {
  const ScopedValue full(gFaultHook, [](SystemCall call, std::string_view path) {
    return call == SystemCall::kWrite && path.ends_with(".bat") ? kErrDiskFull : kNoErr;
  });
  SpilledBatches spilled(0, 100, 50);
  const Bytes bytes = BytesOf(1);
  for (int32_t number = 0; number < 100; ++number) {
    ASSERT_EQ(spilled.Add(number, 16, bytes), kNoErr);
  }
  EXPECT_EQ(spilled.Finish(), kErrDiskFull);
  EXPECT_EQ(spilled.Add(3, 16, bytes), kErrDiskFull);
  for (const int32_t start : {0, 50}) {
    bool read = true;
    EXPECT_TRUE(Taken(spilled, start, &read).empty());
    EXPECT_FALSE(read);
  }
}

}  // namespace
}  // namespace zq
