#include <gmock/gmock.h>

#include "foundation/memory/handles.h"
#include "foundation/memory/zone.h"
#include "platform/memory/memory.h"
#include "shell/settings/memory_settings.h"
#include "storage/cache/cache_contents.h"
#include "storage/cache/flush.h"
#include "storage/records/record_upkeep.h"
#include "support/engine/database_fixture.h"
#include "support/scoped_fault.h"

namespace zq {
namespace {

using enum FieldType;
using testing::ElementsAre;

constexpr int16_t kLowMemoryNote = 900;

class LowMemory : public DatabaseTest {
 protected:
  void EnterProcess() {
    OpenSample({{"Notes",
                 {SampleField("Key", kLongint, kFieldIndexed), SampleField("Text", kText)},
                 300,
                 [](int32_t record, SampleRow row) {
                   row.Set(1, FieldValue::Longint(record));
                   row.Set(2, FieldValue::Text(std::string(100, 'a' + record % 26)));
                 }}});
    TbxSetLowMemoryHook(LowMemoryHandler);
  }
  void LeaveProcess() {
    TbxSetLowMemoryHook({});
    DatabaseTest::LeaveProcess();
  }

  const ScopedValue<bool> purgeAllowed_{gPurgeAllowed, true};
};

// When the layer cannot allocate, the handler frees the cached records that are written, and only
// when that is not enough spends the spare block and tells the user; what is still to be written
// stays.
PROCESS_TEST(LowMemory, AnAllocationThatFailsFreesTheCacheThenTheSpareBlock) {
  for (int32_t record = 0; record < 300; ++record) ASSERT_EQ(ValueOf(1, record, 1).number, record);
  ASSERT_EQ(FlushCache(), kNoErr);
  ASSERT_EQ(ChangeRecord(1, 7, 2, FieldValue::Text("kept")), kNoErr);
  const size_t cached = gCache.size;
  ASSERT_GT(gCache.records.size(), 100u);
  HoldSpareMemoryBlock();
  ASSERT_TRUE(HasSpareMemoryBlock());

  {
    const test::ScopedFault full(
        {.calls = {SystemCall::kAllocate}, .error = kErrMemoryFull, .times = test::kForever});
    EXPECT_FALSE(TbxNewHandle(64));
    EXPECT_EQ(TbxMemError(), kErrMemoryFull);
  }
  EXPECT_LT(gCache.size, cached / 10);
  EXPECT_FALSE(HasSpareMemoryBlock());
  EXPECT_THAT(user.notes, ElementsAre(kLowMemoryNote));
  EXPECT_THAT(user.ErrorCodes(), ElementsAre());

  EXPECT_EQ(ValueOf(1, 7, 2).bytes, "kept");
  EXPECT_EQ(ValueOf(1, 250, 2).bytes, std::string(100, 'a' + 250 % 26));
  ASSERT_EQ(FlushCache(), kNoErr);
  Reopen();
  EXPECT_EQ(ValueOf(1, 7, 2).bytes, "kept");
}

std::optional<int64_t> gFreedWhileRunning;

// A shortage met while the handler runs, as when the selections it pages out need memory, is
// refused: the handler that runs spends the spare block and tells the user once.
PROCESS_TEST(LowMemory, TheHandlerRefusesToRunInsideItself) {
  HoldSpareMemoryBlock();
  gFreedWhileRunning.reset();
  const ScopedValue nested(
      gRecordUpkeep.pageOutLongSelections, +[] {
        gFreedWhileRunning = LowMemoryHandler(1 << 20);
        return int64_t{0};
      });
  EXPECT_GT(LowMemoryHandler(1 << 20), 0);
  EXPECT_EQ(gFreedWhileRunning, 0);
  EXPECT_FALSE(HasSpareMemoryBlock());
  EXPECT_THAT(user.notes, ElementsAre(kLowMemoryNote));
}

// The opening asks for the private zone of the structure's setting. A zone that cannot be had is
// asked for again a step smaller, down to the least size; without even that there is no zone, and
// the opening is refused with the memory error.
TEST(PrivateZone, ShrinksUntilItFitsAndWithoutTheLeastThereIsNone) {
  constexpr int32_t kAsked = 0x40000;
  constexpr int32_t kStep = 0x8000;
  {
    const test::ScopedFault twice(
        {.calls = {SystemCall::kAllocate}, .error = kErrMemoryFull, .times = 2});
    EXPECT_EQ(ReserveMemoryZone(kAsked), kNoErr);
    EXPECT_EQ(twice.CallsSeen(), 3);
  }
  EXPECT_EQ(GetZoneSize(), kAsked - 2 * kStep);
  {
    // Far more failures than there are steps: a search that went on past the least size would
    // come to the end of them and take a zone.
    const test::ScopedFault never(
        {.calls = {SystemCall::kAllocate}, .error = kErrMemoryFull, .times = 1000});
    EXPECT_EQ(ReserveMemoryZone(kAsked), kErrMemoryFull);
    constexpr int kLeast = 0x10000;
    EXPECT_EQ(never.CallsSeen(), (kAsked - kLeast) / kStep + 1)
        << "each size once, down to the least";
  }
  EXPECT_EQ(GetZoneSize(), 0);
  EXPECT_FALSE(NewZoneHandle(16));
  DisposeMemoryZone();
}

}  // namespace
}  // namespace zq
