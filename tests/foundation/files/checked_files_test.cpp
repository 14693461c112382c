/*
 * Checks how file transfers and extension deal with system errors, by injecting faults into read
 * and write calls and comparing the bytes on disk. The fixture gives each test a fresh six-byte
 * file under a virtual clock, and the pause before a retry is measured in its ticks.
 */
#include "foundation/files/checked_files.h"

#include <gmock/gmock.h>

#include "foundation/memory/handles.h"
#include "platform/files/paths.h"
#include "platform/system/clock.h"
#include "support/hex.h"
#include "support/scoped_fault.h"
#include "support/temp_folder.h"

namespace zq {
namespace {

using test::Hex;

class CheckedFiles : public testing::Test {
 protected:
  CheckedFiles() {
    UseVirtualClock(true);
    test::WriteWholeFile(folder / "a", Hex("'abcdef'"));
    file = *OpenFileReadWrite("a", *TbxOpenVolume(folder.Path()));
  }
  // The body runs before the members are destroyed, so the file is closed before folder goes.
  ~CheckedFiles() override {
    IgnoreError(CloseFileChecked(file));
    UseVirtualClock(false);
  }
  Bytes OnDisk() const { return test::ReadWholeFile(folder / "a"); }

  test::TempFolder folder;
  FileRef file;
};

TEST_F(CheckedFiles, OneInputOutputErrorIsRetriedAndTwoAreReported) {
  Bytes buffer(2);
  // All four move two bytes at offset 2, and the writes put back the 'cd' that is there, so the
  // file keeps its content.
  const std::function<Error()> transfers[] = {
      [&] { return ReadFileWithRetry(file, buffer); },
      [&] { return ReadFileAtWithRetry(file, 2, buffer); },
      [&] { return WriteWordToFile(file, 0x6364, ByteOrder::kBig); },
      [&] { return WriteFileAtWithRetry(file, 2, Hex("'cd'")); }};
  // Only kErrIo gets a second call, and just one. The row that succeeds comes first because it
  // fills buffer, which the failing reads then leave alone.
  for (const auto& [error, times, calls, outcome] : {std::tuple{kErrIo, 1, 2, kNoErr},
                                                     {kErrIo, 2, 2, kErrIo},
                                                     {kErrDiskFull, 1, 1, kErrDiskFull}}) {
    for (const auto& transfer : transfers) {
      ASSERT_EQ(TbxSetFPos(file, SeekMode::kFromStart, 2), kNoErr);
      const Ticks start = TbxPeekTickCount();
      const test::ScopedFault fault({{SystemCall::kRead, SystemCall::kWrite}, error, 1, times});
      EXPECT_EQ(transfer(), outcome);
      EXPECT_EQ(gLayerError, outcome);
      EXPECT_EQ(fault.CallsSeen(), calls);
      // A retry comes at least 10 ticks after the start; a transfer without one takes less.
      EXPECT_EQ(TbxPeekTickCount() - start >= 10, calls == 2);
      EXPECT_EQ(buffer, Hex("'cd'"));
    }
  }
  EXPECT_EQ(OnDisk(), Hex("'abcdef'"));
}

TEST_F(CheckedFiles, TheRetryStartsWhereTheFailedTransferDid) {
  bool failed = false;
  // The first write fails after moving the position to 1; a retry from there would give 'aXYdef'.
  const ScopedValue strayed(gFaultHook, [&](SystemCall call, std::string_view) {
    if (call != SystemCall::kWrite || std::exchange(failed, true)) return kNoErr;
    EXPECT_EQ(TbxSetFPos(file, SeekMode::kFromStart, 1), kNoErr);
    return kErrIo;
  });
  EXPECT_EQ(WriteFileWithRetry(file, Hex("'XY'")), kNoErr);
  EXPECT_EQ(OnDisk(), Hex("'XYcdef'"));
}

TEST_F(CheckedFiles, ExtendingGivesTheExactLengthOrTheError) {
  {
    const test::ScopedFault fault({{SystemCall::kWrite}, kErrDiskFull, 2});
    EXPECT_EQ(ExtendFile(file, 200001), kErrDiskFull);
  }
  // The bytes past the old end are zeros, also after the failed attempt, and a smaller length cuts
  // the file.
  EXPECT_EQ(ExtendFile(file, 200001), kNoErr);
  Bytes expected = Hex("'abcdef'");
  expected.resize(200001);
  EXPECT_TRUE(OnDisk() == expected);
  EXPECT_EQ(ExtendFile(file, 3), kNoErr);
  EXPECT_EQ(OnDisk(), Hex("'abc'"));
}

}  // namespace
}  // namespace zq
