/*
 * Exercises a memory zone that hands out movable blocks through handles, and a block heap that
 * gives plain pointers. The zone is global state: the fixture sets it up and disposes of it around
 * each of its tests, with fallback to the layer turned off, so a request the zone cannot meet
 * fails. Compaction may move an unlocked block, so an address can be relied on only while its
 * block is locked.
 */
#include "foundation/memory/zone.h"

#include <gtest/gtest.h>

#include <functional>
#include <random>

#include "foundation/memory/block_heap.h"
#include "support/scoped_fault.h"

namespace zq {
namespace {

constexpr int32_t kZoneSize = 64 * 1024;

class Zone : public testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(InitMemoryZone(kZoneSize)); }
  void TearDown() override { DisposeMemoryZone(); }

  // As a member it is in force before SetUp and until after TearDown.
  ScopedValue<bool> noFallback{gZoneFallbackToLayer, false};
};

TEST_F(Zone, RandomUseKeepsEveryBlockAndLockedOnesInPlace) {
  // What the test expects of one slot: an empty handle means unused, and lockedAt keeps the
  // address the block had when it was locked.
  struct Block {
    RawHandle handle;
    std::string content;
    const uint8_t* lockedAt = nullptr;
  };
  std::vector<Block> blocks(120);
  std::mt19937 random(1);
  ASSERT_TRUE(NewZoneSegment(4000));

  for (int step = 0; step < 6000; ++step) {
    Block& block = blocks[random() % blocks.size()];
    const int32_t size = random() % 1500;
    const int action = random() % 10;
    if (!block.handle) {
      block = {NewZoneHandle(size)};
    } else if (action < 3) {
      DisposeZoneHandle(std::exchange(block, {}).handle);
    } else if (action < 7) {
      const Error error = SetZoneHandleSize(block.handle, size);
      // A locked block refuses every resize; an unlocked one never gives this error, though it may
      // fail for lack of room.
      ASSERT_EQ(error == kErrBlockLocked, block.lockedAt != nullptr);
      if (!error) block.content.resize(std::min<size_t>(size, block.content.size()));
      // Only the bytes common to both sizes are compared, not those gained by growing.
      ASSERT_TRUE(AsText(block.handle.Span()).starts_with(block.content));
    } else if (action < 9) {
      block.lockedAt ? UnlockZoneHandle(block.handle) : LockZoneHandle(block.handle);
      block.lockedAt = block.lockedAt ? nullptr : block.handle.Data();
    } else {
      CompactZone();
    }
    // The slot is refilled with a byte taken from the step, so damage done by later moves shows
    // up.
    block.content.assign(block.handle.Size(), char(step));
    std::ranges::fill(block.handle.Span(), uint8_t(step));

    ASSERT_TRUE(CheckZoneHeap()) << step;
    if (step % 10 != 0) continue;
    for (const Block& each : blocks) {
      ASSERT_EQ(AsText(each.handle.Span()), each.content) << step;
      ASSERT_TRUE(!each.lockedAt || each.lockedAt == each.handle.Data()) << step;
      ASSERT_EQ(reinterpret_cast<uintptr_t>(each.handle.Data()) % 16, 0u);
    }
  }
  for (const Block& block : blocks) DisposeZoneHandle(block.handle);
  // Freed neighbours merge, which leaves one free block in each of the two segments.
  EXPECT_EQ(CountZoneBlocks(), 2);
}

TEST_F(Zone, AFullZoneCompactsThenPurgesThenFallsBack) {
  std::vector<RawHandle> cached;
  while (const RawHandle handle = NewZoneHandle(1000)) cached.push_back(handle);
  EXPECT_EQ(gLayerError, kErrMemoryFull);
  // The free space is now split into holes of about 1000 bytes, none able to take 20000.
  for (size_t i = 0; i < cached.size(); i += 2) DisposeZoneHandle(std::exchange(cached[i], {}));
  const ScopedValue hook(gZonePurgeHook, [&](int32_t bytes) {
    EXPECT_GE(bytes, kZoneSize / 10 * 3);
    std::ranges::for_each(cached, DisposeZoneHandle);
    // True tells that something was freed; cached is emptied here, so a second call returns false.
    return !std::exchange(cached, {}).empty();
  });

  // Compaction alone makes this room, so the hook has not emptied cached.
  EXPECT_TRUE(NewZoneHandle(20'000));
  EXPECT_FALSE(cached.empty());
  const RawHandle byPurging = NewZoneHandle(40'000);
  EXPECT_TRUE(byPurging && cached.empty());
  // 20000 and 40000 of the 65536 bytes are taken, which leaves less than 10000.
  EXPECT_FALSE(NewZoneHandle(10'000));

  const RawHandle fromLayer = NewHandleAnywhere(10'000);
  EXPECT_EQ(GetZoneHandleSize(fromLayer), 10'000);
  // For a handle from the layer -20 gives 20 bytes, unlike a new zone block, where -5 gives none.
  EXPECT_EQ(SetZoneHandleSize(fromLayer, -20), kNoErr);
  EXPECT_EQ(fromLayer.Size(), 20);
  DisposeZoneHandle(fromLayer);

  // The handle outlives the zone and reads as empty; TearDown then disposes of the zone once more.
  DisposeMemoryZone();
  EXPECT_TRUE(byPurging.IsEmpty());
}

// A nil handle is refused with the nil-handle error; a locked block keeps its size and its bytes.
TEST_F(Zone, ANilHandleOrALockedBlockIsRefusedAndLeftAsItWas) {
  const struct {
    const char* call;
    std::function<void()> run;
  } kNil[] = {
      {"lock", [] { LockZoneHandle({}); }},
      {"unlock", [] { UnlockZoneHandle({}); }},
      {"size", [] { EXPECT_EQ(GetZoneHandleSize({}), 0); }},
      {"resize", [] { EXPECT_EQ(SetZoneHandleSize({}, 8), kErrNilHandle); }},
  };
  for (const auto& [call, run] : kNil) {
    gLayerError = kNoErr;
    run();
    EXPECT_EQ(gLayerError, kErrNilHandle) << call;
  }

  const RawHandle locked = NewZoneHandle(100);
  ASSERT_TRUE(locked);
  std::ranges::fill(locked.Span(), uint8_t{7});
  LockZoneHandle(locked);
  const uint8_t* const place = locked.Data();
  EXPECT_EQ(SetZoneHandleSize(locked, 5000), kErrBlockLocked);
  EXPECT_EQ(gLayerError, kErrBlockLocked);
  EXPECT_EQ(locked.Size(), 100);
  EXPECT_EQ(locked.Data(), place);
  EXPECT_TRUE(std::ranges::all_of(locked.Span(), [](uint8_t byte) { return byte == 7; }));
  UnlockZoneHandle(locked);
  EXPECT_EQ(SetZoneHandleSize(locked, 5000), kNoErr);
  DisposeZoneHandle(locked);
}

// A request of no bytes, or of fewer, gives a valid handle to an empty block; a zone that cannot
// have its memory is not set up, and gives no blocks.
TEST_F(Zone, AnEmptyRequestGetsAnEmptyBlockAndAZoneWithoutMemoryNone) {
  const struct {
    int32_t asked;
    int32_t given;
  } kSizes[] = {{0, 0}, {-5, 0}, {13, 13}};
  for (const auto& [asked, given] : kSizes) {
    // A leftover error that success has to clear.
    gLayerError = kErrMemoryFull;
    const RawHandle handle = NewZoneHandle(asked);
    ASSERT_TRUE(handle) << asked;
    EXPECT_EQ(gLayerError, kNoErr) << asked;
    EXPECT_EQ(GetZoneHandleSize(handle), given) << asked;
    DisposeZoneHandle(handle);
  }
  {
    const test::ScopedFault noMemory(
        {.calls = {SystemCall::kAllocate}, .error = kErrMemoryFull, .times = test::kForever});
    // The failed call also gives up the zone made by SetUp, so the next request gets nothing.
    EXPECT_FALSE(InitMemoryZone(kZoneSize));
  }
  EXPECT_FALSE(NewZoneHandle(8));
  EXPECT_FALSE(InitMemoryZone(0));
  EXPECT_TRUE(InitMemoryZone(kZoneSize));
}

// The search goes on from where the last block was taken: a block freed behind it, and merged
// with nothing there, does not bring it back.
TEST_F(Zone, TheNextBlockIsLookedForFromTheLastOneTaken) {
  std::vector<RawHandle> taken;
  for (int block = 0; block < 3; ++block) taken.push_back(NewZoneHandle(100));
  const uint8_t* freed = taken[1].Data();
  DisposeZoneHandle(taken[1]);
  // The freed 100 bytes would hold these 50, but the search starts behind taken[2].
  const RawHandle next = NewZoneHandle(50);
  EXPECT_GT(next.Data(), taken[2].Data());
  EXPECT_NE(next.Data(), freed);
  for (const RawHandle handle : {taken[0], taken[2], next}) DisposeZoneHandle(handle);
}

// A hole in front of a locked block is filled by a later block that fits it, which then keeps
// its content; the one that does not fit slides down behind the locked block.
TEST_F(Zone, CompactionFillsTheHoleInFrontOfALockedBlock) {
  const RawHandle first = NewZoneHandle(400);
  const RawHandle locked = NewZoneHandle(100);
  const RawHandle large = NewZoneHandle(600);
  const RawHandle small = NewZoneHandle(200);
  LockZoneHandle(locked);
  const uint8_t* hole = first.Data();
  DisposeZoneHandle(first);
  std::ranges::fill(large.Span(), uint8_t('L'));
  std::ranges::fill(small.Span(), uint8_t('s'));
  // The hole has 400 bytes: large, with 600, is passed over and small, with 200, moves in.
  CompactZone();
  EXPECT_EQ(small.Data(), hole);
  EXPECT_GT(large.Data(), locked.Data());
  EXPECT_EQ(AsText(small.Span()), std::string(200, 's'));
  EXPECT_EQ(AsText(large.Span()), std::string(600, 'L'));
  EXPECT_TRUE(CheckZoneHeap());
  UnlockZoneHandle(locked);
  for (const RawHandle handle : {locked, large, small}) DisposeZoneHandle(handle);
}

TEST(BlockHeap, TakesTheBestFitAndMergesWhatIsFreed) {
  // Lets the heap get its first memory before the free bytes are measured.
  HeapFree(HeapAllocate(1));
  const size_t freeBytes = HeapFreeBytes();
  std::vector<void*> blocks;
  // The two 16-byte blocks keep the freed 200 and 64 from merging with each other.
  for (const size_t size : {200, 16, 64, 16}) blocks.push_back(HeapAllocate(size));
  HeapFree(std::exchange(blocks[0], nullptr));
  HeapFree(blocks[2]);
  // 50 fits both holes and the smaller is taken. It is blocks[2] again, so the loop below frees it
  // once.
  EXPECT_EQ(HeapAllocate(50), blocks[2]);
  for (void* block : blocks) HeapFree(block);
  EXPECT_EQ(HeapFreeBytes(), freeBytes);

  void* large = HeapAllocate(freeBytes + 1);
  // Writing every byte would damage the heap if the block were smaller than asked.
  std::memset(large, 1, freeBytes + 1);
  HeapFree(large);

  // Without memory from the layer a block that fits nowhere is refused, and the heap is unchanged.
  const size_t before = HeapFreeBytes();
  {
    const test::ScopedFault fault({.calls = {SystemCall::kAllocate}, .times = test::kForever});
    EXPECT_EQ(HeapAllocate(before + 1), nullptr);
  }
  EXPECT_EQ(HeapFreeBytes(), before);
}

}  // namespace
}  // namespace zq
