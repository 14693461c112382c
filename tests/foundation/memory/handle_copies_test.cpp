/*
 * Checks that a failed copy of a purgeable handle reports the error and leaves the source's bytes
 * and unlocked state intact.
 */
#include "foundation/memory/handle_copies.h"

#include <gmock/gmock.h>

#include "foundation/memory/handles.h"
#include "support/scoped_fault.h"

namespace zq {
namespace {

TEST(HandleCopies, MakingRoomDoesNotPurgeTheSource) {
  const OwnedHandle source(TbxNewHandleFrom(AsBytes("kept")));
  TbxHPurge(source.Get());
  // Every allocation fails from here on, so the copy cannot find room.
  const test::ScopedFault fault({{SystemCall::kAllocate}, kErrMemoryFull, 1, test::kForever});
  EXPECT_FALSE(DuplicateHandle(source.Get()));
  EXPECT_EQ(gLayerError, kErrMemoryFull);
  EXPECT_EQ(AsText(source.Span()), "kept");
  EXPECT_FALSE(source.Get().IsLocked());
}

}  // namespace
}  // namespace zq
