/*
 * Drives the file calls against a real temporary folder opened as a volume, and compares both the
 * error codes they return and the bytes left on the disk. Files are set up and read back through
 * test helpers, so a fault in the calls under test cannot hide itself. The later tests steer
 * failures through a global hook that system calls pass, or through a limit on file size. Both are
 * held by scoped objects, so where a block ends decides which calls they touch.
 */
#include "platform/files/files.h"

#include <sys/statvfs.h>

#include <gmock/gmock.h>

#include "platform/files/disk_space.h"
#include "platform/files/paths.h"
#include "platform/system/system_services.h"
#include "support/file_size_limit.h"
#include "support/scoped_fault.h"
#include "support/temp_folder.h"

namespace zq {
namespace {

namespace fs = std::filesystem;
using testing::ElementsAre;
using testing::UnorderedElementsAre;

class Files : public testing::Test {
 protected:
  void Put(std::string_view name, std::string_view text) {
    test::WriteWholeFile(folder / name, AsBytes(text));
  }
  std::string Get(std::string_view name) {
    return std::string(AsText(test::ReadWholeFile(folder / name)));
  }

  test::TempFolder folder;
  // Must stay below the folder: members are initialised in the order of their declaration, and
  // this one needs the folder's path.
  VolumeRef volume = *TbxOpenVolume(folder.Path());
};

TEST_F(Files, ReadingAndSeekingStopAtTheEnd) {
  ASSERT_EQ(TbxCreate("a.ZQD", volume), kNoErr);
  const OwnedFile file(*TbxFSOpen("a.ZQD", volume));
  EXPECT_EQ(TbxFSWrite(file.Get(), AsBytes("hello")), kNoErr);
  // The file holds 5 bytes, so 6 lies beyond its end and is refused. Two back from the end is
  // position 3, with "lo" still to read.
  EXPECT_EQ(TbxSetFPos(file.Get(), SeekMode::kFromStart, 6), kErrEndOfFile);
  EXPECT_EQ(TbxSetFPos(file.Get(), SeekMode::kFromEnd, -2), kNoErr);

  // The dots show that a short read leaves the rest of the buffer alone: 4 bytes are asked for, 2
  // arrive, and the error comes together with the count.
  Bytes buffer(4, '.');
  size_t count = 0;
  EXPECT_EQ(TbxFSRead(file.Get(), buffer, &count), kErrEndOfFile);
  EXPECT_EQ(AsText(buffer), "lo..");
  EXPECT_EQ(count, 2u);

  EXPECT_EQ(TbxSetEOF(file.Get(), 7), kNoErr);
  // Growing from 5 to 7 bytes fills with zeros. The length is given because a string built from
  // the bare literal would stop at the first zero.
  EXPECT_EQ(Get("a.ZQD"), std::string("hello\0\0", 7));
}

TEST_F(Files, NamesMatchExactlyFirstAndThenInAnyCase) {
  Put("Base.rsr", "1");
  Put("both.dax", "22");
  Put("BOTH.DAX", "333");
  // No file has exactly this name, so the one differing in case is found. The two that follow both
  // exist, and their sizes of 2 and 3 tell which was taken.
  EXPECT_EQ(TbxGetFInfo("Base.RSR", volume)->size, 1);
  EXPECT_EQ(TbxGetFInfo("both.dax", volume)->size, 2);
  EXPECT_EQ(TbxGetFInfo("BOTH.DAX", volume)->size, 3);
  EXPECT_EQ(TbxGetFInfo("both.dax", volume)->type, "dax5"_cc);
  // Creating goes by the same matching, so a name that differs only in case counts as taken.
  EXPECT_EQ(TbxCreate("BASE.RSR", volume), kErrFileExists);
}

TEST_F(Files, EveryNameSurvivesTheWayThroughMacRoman) {
  // Accented letters fit Mac Roman, Cyrillic ones do not, and the last name is not valid UTF-8;
  // each must still lead back to the same path.
  for (const char* name : {"café d'été.ZQB", "база.ZQB", "◊D0.ZQB", "bad\xFF\xC3.ZQB"}) {
    Put(name, "x");
    const FileSpec spec = *TbxPathToFileSpec(folder / name);
    EXPECT_EQ(*TbxFileSpecToPath(spec.name, spec.volume), folder / name);
  }
  EXPECT_EQ(PathToText("é"), "\x8E");
  // The literal is split because a hex escape swallows every hex digit after it. The digits must
  // stay text: 2F taken as a byte would be a slash, which separates folders.
  EXPECT_EQ(TextToPath("\xD7"
                       "2F")
                .native(),
            "◊2F");
}

TEST_F(Files, NothingIsOverwrittenOrTakenFromAWriter) {
  Put("a", "a");
  Put("b", "b");
  EXPECT_EQ(TbxRenameFile("a", volume, "b"), kErrFileExists);

  // Shared writers may open the file beside each other, while an ordinary open is refused as long
  // as one of them remains.
  OwnedFile writer(*TbxFSOpen("b", volume, FilePermission::kSharedWrite));
  EXPECT_EQ(TbxFSOpen("b", volume).GetError(), kErrAlreadyOpenForWriting);
  EXPECT_EQ(TbxFSClose(*TbxFSOpen("b", volume, FilePermission::kSharedWrite)), kNoErr);
  // Closing the second writer must not release the file, since the first still holds it.
  EXPECT_EQ(TbxFSOpen("b", volume).GetError(), kErrAlreadyOpenForWriting);
  EXPECT_EQ(TbxFSDelete("b", volume), kErrFileBusy);
  EXPECT_EQ(TbxReplaceFile("a", volume, "b"), kErrFileBusy);
  EXPECT_EQ(Get("b"), "b");

  EXPECT_EQ(writer.Close(), kNoErr);
  // Unlike the rename above, this call may take the place of an existing file, but only once its
  // writer has closed.
  EXPECT_EQ(TbxReplaceFile("a", volume, "b"), kNoErr);
  EXPECT_EQ(Get("b"), "a");
}

// The calls on a path act on the file that the name found, case and all.
TEST_F(Files, APathFoundOnceServesTheCallsThatFollow) {
  Put("Copy.ZQB", "old");
  Put("draft", "new");
  const fs::path path = *TbxFileSpecToPath("copy.zqb", volume);
  // The path carries the spelling on the disk, not the one asked for.
  EXPECT_EQ(path, folder / "Copy.ZQB");

  OwnedFile writer(*OpenFileAt(path));
  EXPECT_TRUE(TbxIsWritable(writer.Get()));
  EXPECT_TRUE(IsFileOpenAt(path));
  EXPECT_EQ(ReplaceFileAt(folder / "draft", path), kErrFileBusy);
  EXPECT_EQ(writer.Close(), kNoErr);
  EXPECT_FALSE(IsFileOpenAt(path));

  EXPECT_EQ(ReplaceFileAt(folder / "draft", path), kNoErr);
  EXPECT_EQ(Get("Copy.ZQB"), "new");
  // Replacing moves the source; no copy stays behind under the old name.
  EXPECT_FALSE(fs::exists(folder / "draft"));
  EXPECT_EQ(OpenFileAt(folder / "draft").GetError(), kErrFileNotFound);
}

TEST_F(Files, AReadOnlyFileOpensOnlyForReading) {
  Put("a", "a");
  fs::permissions(folder / "a", fs::perms::owner_read);
  EXPECT_EQ(TbxFSOpen("a", volume, FilePermission::kReadWrite).GetError(), kErrFileLocked);
  // Without a stated permission the open settles for reading, so the refusal comes only at the
  // write. Asking for both outright fails at once.
  const OwnedFile file(*TbxFSOpen("a", volume));
  EXPECT_EQ(TbxFSWrite(file.Get(), AsBytes("x")), kErrNotOpenForWriting);
  EXPECT_EQ(TbxFSOpen("/dev/null", volume).GetError(), kErrFileNotFound);
}

// What the system refuses comes back as the error of its kind, whatever call meets it.
TEST_F(Files, TheSystemsRefusalsAreToldByTheirKind) {
  fs::create_directory(folder / "full");
  Put("full/inside", "x");
  // The link points to itself, so following it never reaches a file.
  fs::create_symlink("loop", folder / "loop");
  // Longer than the 255 bytes that common file systems allow in one name.
  const std::string overlong(300, 'n');
  EXPECT_EQ(TbxCreate(overlong, volume), kErrBadFileName);
  EXPECT_EQ(TbxFSOpen(overlong, volume).GetError(), kErrBadFileName);
  EXPECT_EQ(TbxFSOpen("loop", volume).GetError(), kErrBadFileName);
  // A folder that still has something in it is not deleted, and its contents stay.
  EXPECT_EQ(TbxFSDelete("full", volume), kErrFileBusy);
  EXPECT_EQ(Get("full/inside"), "x");

  ASSERT_EQ(TbxCreate("a.ZQD", volume), kNoErr);
  const OwnedFile file(*TbxFSOpen("a.ZQD", volume));
  Bytes buffer(1);
  EXPECT_EQ(TbxWriteAt(file.Get(), -1, AsBytes("x")), kErrBadPosition);
  EXPECT_EQ(TbxReadAt(file.Get(), -1, buffer), kErrBadPosition);
  EXPECT_EQ(TbxGetFreeBytes(VolumeRef(12345)).GetError(), kErrNoSuchVolume);
  EXPECT_GT(*TbxGetFreeBytes(volume), 0);
}

// A disk's free bytes are no more than it holds; a file system that keeps no count sets no limit.
TEST_F(Files, FreeBytesAreTheDisksOwnAndUnlimitedWhereNoCountIsKept) {
  struct statvfs disk;
  ASSERT_EQ(statvfs(folder.Path().c_str(), &disk), 0);
  ASSERT_GT(disk.f_blocks, 0u);
  const Result<int64_t> free = TbxGetFreeBytes(volume);
  ASSERT_TRUE(free);
  EXPECT_GT(*free, 0);
  // Blocks are counted in units of f_frsize, and the count is widened to 64 bits before
  // multiplying so that the product cannot overflow a narrower type.
  EXPECT_LE(uint64_t(*free), uint64_t(disk.f_blocks) * disk.f_frsize);

  ASSERT_EQ(statvfs("/proc", &disk), 0);
  if (disk.f_blocks != 0) GTEST_SKIP() << "/proc keeps a count here";
  const Result<VolumeRef> uncounted = TbxOpenVolume("/proc");
  ASSERT_TRUE(uncounted);
  EXPECT_EQ(*TbxGetFreeBytes(*uncounted), INT64_MAX);
}

TEST_F(Files, AFlushReachesClosedAndRenamedFilesAndTheirFolderUntilItSucceeds) {
  ASSERT_EQ(TbxCreate("draft", volume), kNoErr);
  OwnedFile file(*TbxFSOpen("draft", volume));
  ASSERT_EQ(TbxFSWrite(file.Get(), AsBytes("x")), kNoErr);
  ASSERT_EQ(file.Close(), kNoErr);
  ASSERT_EQ(TbxRenameFile("draft", volume, "final"), kNoErr);
  {
    // Every sync fails in this block. The flush must keep what it could not sync, or the next one
    // would have nothing left to do.
    const test::ScopedFault fault({.calls = {SystemCall::kSync}, .times = test::kForever});
    EXPECT_EQ(TbxFlushVol(volume), kErrIo);
  }
  std::vector<fs::path> synced;
  const ScopedValue watch(gFaultHook, [&](SystemCall, std::string_view path) {
    if (path.starts_with(folder.Path().native())) synced.push_back(path);
    return kNoErr;
  });
  EXPECT_EQ(TbxFlushVol(volume), kNoErr);
  // The second flush must add nothing: the match below is exact, so a path synced twice would fail
  // it.
  EXPECT_EQ(TbxFlushVol(volume), kNoErr);
  // The file was written as "draft" but is synced under its new name, so the rename has to carry
  // the pending sync along. The folder is synced too, as it holds the changed entry.
  EXPECT_THAT(synced, UnorderedElementsAre(folder.Path(), folder / "final"));
}

// Past a few megabytes, what has been written is synced on a thread of its own. Those syncs go past
// the fault seam, and a file closed or reopened while one waits or runs is still whole.
TEST_F(Files, ALongWriteIsSyncedBesideItsWriterAndStaysWhole) {
  constexpr size_t kChunk = 1 << 20;
  constexpr int kChunks = 25;
  const auto write = [&](std::string_view name) {
    EXPECT_EQ(TbxCreate(name, volume), kNoErr);
    OwnedFile file(*TbxFSOpen(name, volume));
    Bytes chunk(kChunk);
    for (int at = 0; at < kChunks; ++at) {
      // Each chunk gets its own value, its index plus the name's first letter: chunk 3 of "first"
      // is filled with 105. A lost or misplaced chunk therefore shows.
      std::fill(chunk.begin(), chunk.end(), uint8_t(at + name[0]));
      EXPECT_EQ(TbxWriteAt(file.Get(), int64_t{at} * kChunk, chunk), kNoErr);
    }
    return file;
  };
  OwnedFile first = write("first");
  EXPECT_EQ(first.Close(), kNoErr);

  std::vector<SystemCall> seen;
  // Declared outside the block so that the file is still open when the watch ends; a sync made by
  // its close is then not counted.
  OwnedFile second;
  {
    const ScopedValue watch(gFaultHook, [&](SystemCall call, std::string_view path) {
      if (call == SystemCall::kSync && path.starts_with(folder.Path().native()))
        seen.push_back(call);
      return kNoErr;
    });
    second = write("second");
    EXPECT_EQ(TbxFlushFile(second.Get()), kNoErr);
  }
  EXPECT_EQ(second.Close(), kNoErr);
  // The one sync seen is that of the explicit flush, although 25 MiB were written before it.
  EXPECT_THAT(seen, ElementsAre(SystemCall::kSync));
  for (const char* name : {"first", "second"}) {
    const Bytes stored = test::ReadWholeFile(folder / name);
    ASSERT_EQ(stored.size(), kChunk * kChunks);
    // One byte is sampled from each chunk: for chunk 2 of "first" it is byte 2097159, which must
    // be 104.
    for (int at = 0; at < kChunks; ++at) EXPECT_EQ(stored[at * kChunk + 7], uint8_t(at + name[0]));
  }
}

// A write behind has passed the fault seam when it returns; its own failure comes later, from the
// call that waits for it, the file's sync or its close, and never turns into a success.
TEST_F(Files, AWriteBehindThatFailsIsToldByWhatWaitsForIt) {
  ASSERT_EQ(TbxCreate("behind", volume), kNoErr);
  OwnedFile file(*TbxFSOpen("behind", volume));
  const Bytes bytes(4096, 'x');
  {
    // A fault at the seam is returned by the call itself, with nothing left for a later call to
    // report.
    const test::ScopedFault fault({.calls = {SystemCall::kWrite}});
    EXPECT_EQ(TbxWriteAtBehind(file.Get(), 0, bytes), kErrIo);
  }
  // The limit is 4096 bytes, so a write at 0 just fits, while one starting at 4096 has no room for
  // a single byte.
  const test::ScopedFileSizeLimit full(bytes.size());
  const auto failing = [&] { return TbxWriteAtBehind(file.Get(), bytes.size(), bytes); };
  ASSERT_EQ(failing(), kNoErr);
  EXPECT_EQ(TbxFinishWritesBehind(file.Get()), kErrDiskFull);
  // Waiting again reports success, because the first wait has used up the failure.
  EXPECT_EQ(TbxFinishWritesBehind(file.Get()), kNoErr);
  // The failure was told once: a write that then succeeds is not charged with it.
  ASSERT_EQ(TbxWriteAtBehind(file.Get(), 0, bytes), kNoErr);
  EXPECT_EQ(TbxFinishWritesBehind(file.Get()), kNoErr);
  ASSERT_EQ(failing(), kNoErr);
  EXPECT_EQ(TbxFlushFile(file.Get()), kErrDiskFull);
  ASSERT_EQ(TbxWriteAtBehind(file.Get(), 0, bytes), kNoErr);
  // Any other call waits for the write first.
  EXPECT_EQ(*TbxGetEOF(file.Get()), int64_t(bytes.size()));
  ASSERT_EQ(failing(), kNoErr);
  // The close is the last call that can report the failure, so its result must carry it.
  EXPECT_EQ(file.Close(), kErrDiskFull);
}

TEST_F(Files, ServicesByPath) {
  // The calls below take bare names, which this makes resolve in the temporary folder.
  const ScopedDefaultVolume here(volume);
  Put("one.txt", "12345");
  fs::create_directory(folder / "sub.txt");
  EXPECT_EQ(CopyFileByPath("one.txt", "two.TXT", false), kNoErr);
  // Only the target's existence differs from the copy before. Copy and move both report it as
  // kErrFileNotFound, where TbxRenameFile gives kErrFileExists.
  EXPECT_EQ(CopyFileByPath("one.txt", "two.TXT", false), kErrFileNotFound);
  EXPECT_EQ(MoveFileByPath("one.txt", "two.TXT"), kErrFileNotFound);
  // The pattern ignores case, and the folder "sub.txt" is left out because only files are asked
  // for.
  EXPECT_THAT(*FindFiles("*.txt", EntryKind::kFile), ElementsAre("one.txt", "two.TXT"));
  EXPECT_EQ(*GetFileSizeByPath("two.TXT"), 5);

  const DateTimeRecord then{1998, 3, 5, 13, 5, 9, 5};
  EXPECT_EQ(SetFileTimesByPath("one.txt", then), kNoErr);
  // The whole record is compared, so every field has to survive being stored and read back.
  EXPECT_EQ(GetFileTimesByPath("one.txt")->modified, then);
  EXPECT_EQ(SetFileReadOnlyAttribute("one.txt", true), kNoErr);
  EXPECT_TRUE(GetFileAttributesByPath("one.txt")->readOnly);
  EXPECT_EQ(GetDiskSpace("missing/file").GetError(), kErrNoSuchVolume);
}

}  // namespace
}  // namespace zq
