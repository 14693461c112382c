#pragma once

#include <vector>

#include "platform/files/files.h"

namespace zq {

// Which 64-byte units of a resource file are in use. Each 256 KB of the file has a 512-byte bitmap,
// and the allocation table lists where those lie. The bitmaps are read when first needed.
class ResourceSpace {
 public:
  static constexpr int32_t kUnitSize = 64;
  static constexpr int32_t kBitmapSize = 512;
  static constexpr int32_t kUnitsPerBitmap = 8 * kBitmapSize;
  static constexpr int32_t kBytesPerBitmap = kUnitsPerBitmap * kUnitSize;
  // The table never moves, so its room limits the file to 256 MB.
  static constexpr int32_t kTableSize = 4096;
  static constexpr int32_t kMaxFileSize = kTableSize / 4 * kBytesPerBitmap;

  struct Extent {
    int32_t offset = 0;
    int32_t size = 0;
  };

  static constexpr int64_t UnitsFor(int64_t bytes) { return (bytes + kUnitSize - 1) / kUnitSize; }

  Error ReadTable(FileRef file, ByteOrder order, int32_t tableOffset, int32_t fileSize);
  int32_t FileSize() const { return fileSize_; }
  int32_t TableOffset() const { return tableOffset_; }
  // Whether something could have been given this place.
  bool IsPlausible(Extent extent) const;

  // Before the first change: the extent is in use, whatever a damaged bitmap says of it.
  void NoteInUse(Extent extent) { knownInUse_.push_back(extent); }

  // The first run of free units that is long enough; the file grows if it has to.
  Result<int32_t> AllocateResFileSpace(int64_t size);
  Error FreeResFileSpace(Extent extent);
  // The extent keeps its place while it needs as many units as before. A failure changes nothing.
  Error Resize(Extent& extent, int64_t size);

  // The bitmaps and the table, as far as they changed. What could not be written stays marked.
  bool HasChanges() const;
  Error WriteChanges();

  // One bit for each unit, as the file itself has them now.
  Result<Bytes> ReadStoredBits() const;

 private:
  struct Bitmap {
    int32_t offset = 0;
    bool changed = false;
  };

  Error LoadBits();
  int64_t FindFreeRun(int64_t units) const;
  void Mark(Extent extent, bool used);

  FileRef file_ = FileRef::kNone;
  ByteOrder order_ = kNativeOrder;
  int32_t tableOffset_ = 0;
  int32_t fileSize_ = 0;
  std::vector<Bitmap> bitmaps_;
  std::vector<Extent> knownInUse_;
  Bytes bits_;  // all bitmaps end to end; empty until they are read
  bool tableChanged_ = false;
};

}  // namespace zq
