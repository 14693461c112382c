/*
 * Hands out and takes back space in a resource file by setting and clearing bits, one for each
 * unit. ReadTable comes first and reads only where the bitmaps lie; the first allocation or
 * release then loads the bits and marks the extents noted until then. Changes stay in memory, with
 * a flag on each bitmap touched, until WriteChanges writes those bitmaps and, if the file gained
 * new ones, the table.
 */
#include "platform/resources/resource_space.h"

#include <algorithm>

#include "platform/memory/byte_reader.h"
#include "platform/memory/byte_writer.h"

namespace zq {
namespace {

// Space may be reserved and not yet written, but a file that lacks more than half of its size and
// this has a wrong size, and would be blown up to it by the next write.
constexpr int64_t kMissingTailAllowance = 1 << 20;

constexpr int64_t RoundUp(int64_t value, int64_t step) { return (value + step - 1) / step * step; }

// One bitmap for each started 256 KB: a file of 300,000 bytes needs 2.
constexpr size_t BitmapsFor(int64_t fileSize) {
  return RoundUp(fileSize, ResourceSpace::kBytesPerBitmap) / ResourceSpace::kBytesPerBitmap;
}

}  // namespace

Error ResourceSpace::ReadTable(FileRef file, ByteOrder order, int32_t tableOffset,
                               int32_t fileSize) {
  file_ = file;
  order_ = order;
  tableOffset_ = tableOffset;
  fileSize_ = fileSize;
  if (fileSize <= 0 || tableOffset < 0) return kErrBadPosition;

  Bytes table(4 * BitmapsFor(fileSize));
  if (Error error = TbxReadAt(file, tableOffset, table)) return error;
  // Entries are appended, so an object can read a table only once.
  for (ByteReader reader(table, order); !reader.AtEnd();) bitmaps_.push_back({reader.I32()});
  NoteInUse({tableOffset, kTableSize});
  for (const Bitmap& bitmap : bitmaps_) NoteInUse({bitmap.offset, kBitmapSize});
  return kNoErr;
}

// Offset 0 is the header and never a valid place. Subtracting the offset from the file size,
// instead of adding the size to it, avoids an overflow with damaged values.
bool ResourceSpace::IsPlausible(Extent extent) const {
  return extent.offset > 0 && extent.offset % kUnitSize == 0 && extent.size > 0 &&
         extent.size <= fileSize_ - extent.offset;
}

// Reads from the disk and not from bits_, so changes that are not written yet do not show.
Result<Bytes> ResourceSpace::ReadStoredBits() const {
  Bytes bits(bitmaps_.size() * kBitmapSize);
  for (size_t i = 0; i < bitmaps_.size(); ++i) {
    if (bitmaps_[i].offset <= 0) return kErrBadPosition;
    const MutableByteSpan place = std::span(bits).subspan(i * kBitmapSize, kBitmapSize);
    if (Error error = TbxReadAt(file_, bitmaps_[i].offset, place)) return error;
  }
  return bits;
}

Error ResourceSpace::LoadBits() {
  if (!bits_.empty()) return kNoErr;
  const Result<int64_t> length = TbxGetEOF(file_);
  if (!length) return length.GetError();
  // With 100,000 bytes present, a stated size of up to 1,248,576 passes.
  if (fileSize_ > 2 * *length + kMissingTailAllowance) return kErrEndOfFile;
  Result<Bytes> bits = ReadStoredBits();
  if (!bits) return bits.GetError();
  bits_ = std::move(*bits);
  Mark({0, kUnitSize}, true);  // the header
  // Marking sets the changed flag where a stored bit was wrong, so the correction is written with
  // the next changes. Implausible extents are left out because they could reach beyond the bits.
  for (const Extent extent : std::exchange(knownInUse_, {})) {
    if (IsPlausible(extent)) Mark(extent, true);
  }
  return kNoErr;
}

// Units beyond the last bitmap count as free, so there always is a run.
int64_t ResourceSpace::FindFreeRun(int64_t units) const {
  constexpr int kUnitsPerWord = 64;
  const int64_t end = bits_.size() * 8;
  int64_t start = 0;
  for (int64_t unit = 0; unit < end && unit - start < units;) {
    const uint8_t* byte = &bits_[unit / 8];
    // Skips 64 used units at once. All bits are set in either byte order, so the order of the load
    // does not matter.
    if (unit % kUnitsPerWord == 0 && LoadInteger<uint64_t>(byte, kNativeOrder) == UINT64_MAX) {
      start = unit += kUnitsPerWord;
    } else if (*byte >> unit++ % 8 & 1) {
      // unit has already moved on, so the new run begins after the used one.
      start = unit;
    }
  }
  return start;
}

// Covers every unit the extent touches: offset 128 with size 100 marks units 2 and 3.
void ResourceSpace::Mark(Extent extent, bool used) {
  const int64_t end = UnitsFor(int64_t{extent.offset} + extent.size);
  for (int64_t unit = extent.offset / kUnitSize; unit < end; ++unit) {
    const uint8_t mask = 1 << unit % 8;
    if (bool(bits_[unit / 8] & mask) == used) continue;
    bits_[unit / 8] ^= mask;
    bitmaps_[unit / kUnitsPerBitmap].changed = true;
  }
}

Result<int32_t> ResourceSpace::AllocateResFileSpace(int64_t size) {
  if (Error error = LoadBits()) return error;
  const int64_t start = FindFreeRun(UnitsFor(size)) * kUnitSize;
  int64_t newSize = std::max<int64_t>(fileSize_, RoundUp(start + size, kUnitSize));

  // Each new bitmap goes to the end of the file, where it may itself call for another.
  std::vector<int64_t> added;
  // If a full file of 262,144 bytes gets 1,000 more, it ends at 263,168 and needs a second bitmap;
  // that goes there and brings the size to 263,680.
  while (bitmaps_.size() + added.size() < BitmapsFor(newSize)) {
    added.push_back(RoundUp(newSize, kBitmapSize));
    newSize = added.back() + kBitmapSize;
  }
  // Nothing has been allocated up to here, so a refusal needs no undoing. A file already above the
  // limit may still fill its gaps.
  if (newSize > std::max(fileSize_, kMaxFileSize)) return kErrDiskFull;

  fileSize_ = static_cast<int32_t>(newSize);
  for (const int64_t offset : added) bitmaps_.push_back({static_cast<int32_t>(offset), true});
  // Mark needs both the new bitmap entries and their bits, so it comes last.
  bits_.resize(bitmaps_.size() * kBitmapSize);
  tableChanged_ |= !added.empty();
  for (const int64_t offset : added) Mark({static_cast<int32_t>(offset), kBitmapSize}, true);
  Mark({static_cast<int32_t>(start), static_cast<int32_t>(size)}, true);
  return static_cast<int32_t>(start);
}

Error ResourceSpace::FreeResFileSpace(Extent extent) {
  if (!IsPlausible(extent)) return kNoErr;
  if (Error error = LoadBits()) return error;
  Mark(extent, false);
  return kNoErr;
}

Error ResourceSpace::Resize(Extent& extent, int64_t size) {
  const bool hadPlace = IsPlausible(extent);
  if (!hadPlace || UnitsFor(size) != UnitsFor(extent.size)) {
    // Freed first, so that the search can use the old place together with free units next to it.
    // Only the bits change; the data are not moved.
    if (Error error = FreeResFileSpace(extent)) return error;
    const Result<int32_t> offset = AllocateResFileSpace(size);
    if (!offset && hadPlace) Mark(extent, true);
    if (!offset) return offset.GetError();
    extent.offset = *offset;
  }
  extent.size = static_cast<int32_t>(size);
  return kNoErr;
}

bool ResourceSpace::HasChanges() const {
  return tableChanged_ || std::ranges::any_of(bitmaps_, &Bitmap::changed);
}

Error ResourceSpace::WriteChanges() {
  // Bitmaps go before the table, so that the table on disk does not point to one that was never
  // written.
  for (size_t i = 0; i < bitmaps_.size(); ++i) {
    if (!bitmaps_[i].changed) continue;
    const ByteSpan bits = std::span(bits_).subspan(i * kBitmapSize, kBitmapSize);
    if (Error error = TbxWriteAt(file_, bitmaps_[i].offset, bits)) return error;
    bitmaps_[i].changed = false;
  }
  if (!tableChanged_) return kNoErr;

  ByteWriter table(order_);
  for (const Bitmap& bitmap : bitmaps_) table.I32(bitmap.offset);
  if (Error error = TbxWriteAt(file_, tableOffset_, table.View())) return error;
  tableChanged_ = false;
  return kNoErr;
}

}  // namespace zq
