/*
 * Runs a private heap of relocatable blocks in segments obtained from the platform. A handle
 * points to a master record, which points to the data, while the block's header points back to the
 * master; code that moves a block has to update both. Allocation searches first fit from a rover,
 * and when that fails it purges caches through a hook and compacts, repeating until something fits
 * or the hook declines. An allocation can therefore move unlocked blocks, so raw data pointers
 * must be fetched again afterwards. Resizing, locking and disposal pass handles from outside the
 * zone on to the platform.
 */
#include "foundation/memory/zone.h"

#include <sanitizer/asan_interface.h>

#include <algorithm>
#include <deque>
#include <new>

#include "foundation/memory/block_area.h"

namespace zq {
namespace {

static_assert(kZoneBlockHeaderSize == AreaBlock::kHeaderSize);

// Compaction fills at most this many of the holes that immovable blocks leave.
constexpr size_t kMostHoles = 32;

bool IsMovable(const AreaBlock& block) {
  // A block without an owner has been handed out as a bare pointer, and nobody could be told of
  // its new address.
  return block.owner && !(block.owner->state & kHandleLocked);
}

// Makes the block in use at `to` the home of the handle that `from` holds, and frees `from`.
AreaBlock* MoveData(AreaBlock* from, AreaBlock* to) {
  MasterPointer* master = from->owner;
  // Copies the old size, so a caller that grows a block must set master->size only afterwards.
  std::copy_n(from->Data(), master->size, to->Data());
  to->owner = master;
  master->data = to->Data();
  return from->Release();
}

// Lets a block change places with the free block before it, and answers the free one.
AreaBlock* SlideDown(AreaBlock* block) {
  AreaBlock* place = block->Previous();
  const uint32_t gap = place->extent;
  // The data may be moved over the old header, so it is copied first.
  AreaBlock moved = *block;
  moved.previousExtent = place->previousExtent;
  ASAN_UNPOISON_MEMORY_REGION(place->Data(), std::min<uint32_t>(gap, moved.extent));
  std::memmove(place->Data(), block->Data(), moved.owner->size);
  new (place) AreaBlock(moved);
  moved.owner->data = place->Data();

  // Starts as in use, so that Release poisons it and merges it with a free block behind. With a
  // gap of 64 and a block of 96, the block ends up at offset 0 and the rest at 96.
  auto* rest = new (place->Next()) AreaBlock{.previousExtent = moved.extent, .extent = gap};
  rest->Next()->previousExtent = gap;
  return rest->Release();
}

class Zone {
 public:
  bool AddSegment(uint32_t extent) {
    void* memory = TbxNewPtr(int64_t{extent} + AreaBlock::kHeaderSize);
    if (memory) segments_.push_back(AreaBlock::NewArea(memory, extent));
    return memory;
  }

  void Clear() {
    ForEachBlock([](AreaBlock& block) {
      // Done while the headers can still be read. The masters are not put up for reuse here, since
      // handles may still point at them.
      if (block.owner) *block.owner = {.inPrivateZone = true};
    });
    for (AreaBlock* first : segments_) TbxDisposePtr(first);
    segments_.clear();
    rover_ = nullptr;
    size = 0;
  }

  // A block in use, without an owner yet; null when even purging and compacting leave no room.
  AreaBlock* Allocate(int32_t bytes) {
    if (size_t(bytes) > AreaBlock::kLargestBlock || segments_.empty()) return nullptr;
    const uint32_t extent = AreaBlock::ExtentFor(bytes);
    AreaBlock* block = FindFirstFit(extent);
    // A purge hook that allocates in turn gets null when nothing fits at once, rather than a
    // second round of purging and compacting.
    if (!block && !makingRoom_) block = MakeRoom(bytes, extent);
    if (block) Fit(block, bytes);
    return block;
  }

  void Fit(AreaBlock* block, int32_t bytes) {
    block->Take(AreaBlock::ExtentFor(bytes));
    // Take may have merged the rest of a shrunk block with a free one behind it, so this also
    // keeps the rover on a valid header.
    rover_ = block->Next();
  }

  // Keeps the rover off the headers that a merge has swallowed.
  void NoteFreed(AreaBlock* merged) {
    if (rover_ > merged && rover_ < merged->Next()) rover_ = merged;
  }

  void Compact() {
    std::vector<AreaBlock*> holes;
    // The holes carry over from one segment to the next, so blocks of later segments can fill gaps
    // in earlier ones.
    for (AreaBlock* block : segments_) {
      while (!block->IsEnd()) block = CompactBlock(block, holes)->Next();
      NoteHoleBefore(block, holes);
    }
    rover_ = nullptr;
  }

  template <class Visit>
  void ForEachBlock(Visit visit) {
    for (AreaBlock* block : segments_) {
      for (; !block->IsEnd(); block = block->Next()) visit(*block);
    }
  }

  // The most recently freed master pointer is used first. They outlive the zone's memory.
  MasterPointer* NewMaster() {
    if (freeMasters_.empty()) return &masters_.emplace_back();
    MasterPointer* master = freeMasters_.back();
    freeMasters_.pop_back();
    return master;
  }
  void FreeMaster(MasterPointer* master) {
    *master = {.inPrivateZone = true};
    freeMasters_.push_back(master);
  }

  // The total given to InitMemoryZone; segments added later do not raise it.
  int32_t size = 0;

 private:
  AreaBlock* FindFirstFit(uint32_t extent) {
    const auto search = [extent](AreaBlock* block) {
      while (!block->IsEnd() && (block->inUse || block->extent < extent)) block = block->Next();
      return block->IsEnd() ? nullptr : block;
    };
    if (AreaBlock* found = rover_ ? search(rover_) : nullptr) return found;
    for (AreaBlock* first : segments_) {
      if (AreaBlock* found = search(first)) return found;
    }
    return nullptr;
  }

  AreaBlock* MakeRoom(int32_t bytes, uint32_t extent) {
    const ScopedValue guard(makingRoom_, true);
    do {
      // Purges first when less than a fifth of the zone is free: below 200000 bytes for a zone of
      // 1000000.
      if (SumZoneFreeBytes() < size / 5) PurgeCacheForZone(bytes);
      Compact();
      if (AreaBlock* found = FindFirstFit(extent)) return found;
      if (!PurgeCacheForZone(bytes)) return nullptr;
    } while (!FindFirstFit(extent));
    return FindFirstFit(extent);
  }

  // Answers the block that now ends where this one did, or further on.
  static AreaBlock* CompactBlock(AreaBlock* block, std::vector<AreaBlock*>& holes) {
    if (!block->inUse) return block;
    if (!IsMovable(*block)) {
      NoteHoleBefore(block, holes);
      return block;
    }
    const uint32_t extent = block->extent;
    const auto hole =
        std::ranges::find_if(holes, [&](AreaBlock* h) { return h->extent >= extent; });
    // The block takes the first hole that is large enough, and what is left of that hole stays
    // available to later blocks.
    if (hole != holes.end()) {
      AreaBlock* place = *hole;
      *hole = place->Take(extent);
      if (!*hole) holes.erase(hole);
      return MoveData(block, place);
    }
    const AreaBlock* previous = block->Previous();
    // Sliding carries the gap upwards: 32 used, 64 free, 48 used becomes 32 used, 48 used, 64
    // free, and the gap merges with a free block behind it.
    return previous && !previous->inUse ? SlideDown(block) : block;
  }

  static void NoteHoleBefore(AreaBlock* block, std::vector<AreaBlock*>& holes) {
    AreaBlock* previous = block->Previous();
    if (previous && !previous->inUse && holes.size() < kMostHoles) holes.push_back(previous);
  }

  std::vector<AreaBlock*> segments_;  // the first block of each
  AreaBlock* rover_ = nullptr;        // where the next search starts
  bool makingRoom_ = false;
  // A deque, because handles hold pointers to its elements and growth at the end leaves them in
  // place.
  std::deque<MasterPointer> masters_;
  std::vector<MasterPointer*> freeMasters_;
};

// Never destroyed: objects with static lifetime dispose of their handles during exit.
Zone& TheZone() {
  static auto* zone = new Zone;
  return *zone;
}

bool IsZoneHandle(RawHandle handle) { return handle && handle.Master()->inPrivateZone; }

Error ResizeZoneBlock(RawHandle handle, int32_t size) {
  if (IsZoneHandleLocked(handle)) return kErrBlockLocked;
  if (handle.IsEmpty()) return kErrNilHandle;
  const ScopedValue spared(gResizingHandle, handle);
  // A block does not grow into free space behind it: 20 bytes have a capacity of 32, so 30 fit in
  // place, but 40 need a new block while the old one still exists.
  if (AreaBlock* block = AreaBlock::OfData(handle.Data()); uint32_t(size) <= block->Capacity()) {
    TheZone().Fit(block, size);
  } else if (AreaBlock* larger = TheZone().Allocate(size)) {
    // Making room may have moved the old block.
    TheZone().NoteFreed(MoveData(AreaBlock::OfData(handle.Data()), larger));
  } else {
    return kErrMemoryFull;
  }
  handle.Master()->size = size;
  return kNoErr;
}

void SetLock(RawHandle handle, void (*layerCall)(RawHandle)) {
  layerCall(handle);
  if (!handle || IsZoneHandle(handle)) gLayerError = TbxMemError();
}

}  // namespace

bool InitMemoryZone(int32_t totalBytes) {
  constexpr int32_t kUnit = AreaBlock::kHeaderSize;
  DisposeMemoryZone();
  // Rounds down to whole units and keeps one for the end marker: 1000 bytes give 992, of which 976
  // are the first block.
  if (totalBytes < 2 * kUnit || !TheZone().AddSegment(totalBytes / kUnit * kUnit - kUnit)) {
    return false;
  }
  TheZone().size = totalBytes;
  gZonePurgeAmount = totalBytes / 10 * 3;
  return true;
}

void DisposeMemoryZone() { TheZone().Clear(); }

int32_t GetZoneSize() { return TheZone().size; }

RawHandle NewZoneHandle(int32_t size) {
  size = std::max(size, 0);
  const bool mayFallBack = gZoneFallbackToLayer;
  if (AreaBlock* block = TheZone().Allocate(size)) {
    block->owner = TheZone().NewMaster();
    *block->owner = {.data = block->Data(), .size = size, .inPrivateZone = true};
    gLayerError = kNoErr;
    return RawHandle(block->owner);
  }
  gLayerError = kErrMemoryFull;
  if (!mayFallBack) return nullptr;
  const ScopedValue noPurge(gPurgeAllowed, false);
  return NewHandleChecked(size);
}

RawHandle NewHandleAnywhere(int32_t size) {
  gZoneFallbackToLayer = true;
  return NewZoneHandle(size);
}

void DisposeZoneHandle(RawHandle handle) {
  if (!IsZoneHandle(handle)) return TbxDisposeHandle(handle);
  DisposeZonePointer(handle.Data());
  TheZone().FreeMaster(handle.Master());
  gLayerError = kNoErr;
}

Error SetZoneHandleSize(RawHandle handle, int32_t size) {
  // A negative size stands for its absolute value, so -40 resizes to 40; the clamp is there
  // because INT32_MIN has no positive counterpart.
  size = std::abs(std::max(size, -INT32_MAX));
  if (!IsZoneHandle(handle)) return SetHandleSizeChecked(handle, size);
  return RecordLayerError(ResizeZoneBlock(handle, size));
}

void LockZoneHandle(RawHandle handle) { SetLock(handle, TbxHLock); }
void UnlockZoneHandle(RawHandle handle) { SetLock(handle, TbxHUnlock); }

int32_t GetZoneHandleSize(RawHandle handle) {
  if (!handle || IsZoneHandle(handle)) gLayerError = handle ? kNoErr : kErrNilHandle;
  return handle.Size();
}

int32_t GetZoneBlockSize(RawHandle handle) {
  return GetZoneHandleSize(handle) + kZoneBlockHeaderSize;
}

void* NewZonePointer(int32_t size) {
  AreaBlock* block = TheZone().Allocate(std::max(size, 0));
  gLayerError = block ? kNoErr : kErrMemoryFull;
  return block ? block->Data() : nullptr;
}

void DisposeZonePointer(void* block) {
  if (block) TheZone().NoteFreed(AreaBlock::OfData(block)->Release());
}

void CompactZone() { TheZone().Compact(); }

bool PurgeCacheForZone(int32_t size) {
  // The clamp keeps the added header from overflowing. A request of 100 bytes needs 116, but at
  // least gZonePurgeAmount is asked for.
  const int32_t needed = std::min(size, INT32_MAX - kZoneBlockHeaderSize) + kZoneBlockHeaderSize;
  return gZonePurgeHook && gZonePurgeHook(std::max(needed, gZonePurgeAmount));
}

bool NewZoneSegment(int32_t size) {
  return size_t(size) <= AreaBlock::kLargestBlock &&
         TheZone().AddSegment(AreaBlock::ExtentFor(size));
}

int64_t SumZoneFreeBytes() {
  int64_t sum = 0;
  TheZone().ForEachBlock([&](AreaBlock& block) { sum += block.inUse ? 0 : block.Capacity(); });
  return sum;
}

int CountZoneBlocks() {
  int count = 0;
  TheZone().ForEachBlock([&](AreaBlock&) { ++count; });
  return count;
}

bool CheckZoneHeap() {
  bool sound = true;
  TheZone().ForEachBlock([&](AreaBlock& block) {
    // The end marker counts as in use, so a free block at the end of a segment passes.
    sound &= block.Next()->Previous() == &block && (block.inUse || block.Next()->inUse);
    if (const MasterPointer* master = block.owner) {
      // Holds because a handle's block is trimmed to its exact extent: size 20 must give 48.
      sound &= master->data == block.Data() && AreaBlock::ExtentFor(master->size) == block.extent;
    }
  });
  return sound;
}

}  // namespace zq
