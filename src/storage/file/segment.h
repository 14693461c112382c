#pragma once

#include <map>
#include <optional>

#include "platform/files/files.h"
#include "storage/file/block_bitmap.h"
#include "storage/format/data_file_format.h"

namespace zq {

// A segment that has reached its limit, its own or the format's; DataFile::Allocate then goes on to
// the next one. It is never reported: past the last segment it becomes kErrDiskFull.
inline constexpr Error kErrSegmentFull{-10506};

// One file of a data file, with the bitmap of its blocks. Offsets are positions in that file.
class Segment : public SegmentEntry {
 public:
  // A segment that was skipped when the data file was opened has no file.
  bool IsOpen() const { return bool(file); }
  // Takes over an open file and notes where it is. kErrBadFileName for a path too long to store.
  Error Attach(OwnedFile opened, const FileSpec& where);
  // Closes the file, if it has one, and deletes it.
  Error DeleteFile();

  // The file may be shorter than the segment: what is missing reads as zeros.
  Error ReadAt(int64_t offset, MutableByteSpan buffer) const;
  Error WriteAt(int64_t offset, ByteSpan bytes);
  // Through WriteFileAtBehind and FinishWritesBehind, which takes the bytes of the write before.
  Error WriteBehind(int64_t offset, ByteSpan bytes);
  Error FinishWriteBehind(int64_t offset, ByteSpan bytes);
  int64_t FileLength() const;
  // From here on, FileLength() gives the length that the file has now without asking the system
  // each time: for a pass that reads a great deal. Only the segment changes its file's length, and
  // each change ends the hold, so a hold that is never released is only a little slower.
  void HoldFileLength();
  void ReleaseFileLength() { heldLength_.reset(); }
  // Where the file ended when it was taken over, when that was short of the space in use that the
  // segment table gives it. What lay past there is lost: whatever is later written beyond it leaves
  // zeros in its place, which no record that began before it may be taken to hold.
  std::optional<int64_t> CutShortAt() const { return cutShortAt_; }
  // Whether the bytes there are what was stored there: not when they pass where the file was cut
  // short, unless they have been written since.
  bool HoldsStoredBytes(int64_t offset, int64_t length) const;
  bool Contains(int64_t offset, int64_t length) const {
    return offset >= 0 && length >= 0 && offset + length <= size;
  }

  // Writes the first bitmap page at `pageOffset`, with every block below `end` in use.
  Error LayOut(int32_t pageOffset, int32_t end);
  // Reads the bitmap, unless that has been done.
  Error LoadDataSegmentMaps();

  // The offset of the first run that fits, which may make the segment grow. kErrSegmentFull when
  // that would pass a limit, kErrDiskFull when it would leave less than `margin` bytes free;
  // without a margin only the format's own limit counts.
  Result<int32_t> Allocate(int32_t length, std::optional<int32_t> margin);
  Error Free(int32_t offset, int64_t length);
  Result<bool> IsFree(int32_t offset, int64_t length);

  // Brings the file to the segment's length and writes the bitmap pages that have changed.
  Error WriteChanges();

  int number = 1;
  ByteOrder order = kNativeOrder;
  VolumeRef volume = VolumeRef::kDefault;
  OwnedFile file;
  bool writable = false;
  bool entryChanged = false;  // the segment table is out of date
  // Room below the format's limit that only an allocation in the first segment regardless of its
  // limits may take: for the segment table of a file that spills, which must stay there. (Past a
  // limit of the user's that table goes as it must.)
  int32_t reserve = 0;

 private:
  Error Grow(int64_t end, std::optional<int32_t> margin);
  void AddBitmapPages();

  BlockBitmap bitmap_;
  std::vector<BlockAddress> bitmapPages_;  // empty until the bitmap is loaded
  bool bitmapTableChanged_ = false;
  int64_t roomEnd_ = 0;  // the disk was last seen to have room up to this offset
  std::optional<int64_t> heldLength_;
  std::optional<int64_t> cutShortAt_;
  // Of the bytes past there, the runs written since, by their first offset: their ends.
  std::map<int64_t, int64_t> writtenPastCut_;
  void NoteWritten(int64_t offset, int64_t length);
};

// The bytes free on a volume, at most 2,147,483,646.
Result<int32_t> VolumeFreeSpace(VolumeRef volume);

}  // namespace zq
