/*
 * Makes allocations fail on purpose to see what gives way and in which order, and edits a handle
 * with bytes taken from itself.
 */
#include "platform/memory/memory.h"

#include <gtest/gtest.h>

#include "support/scoped_fault.h"

namespace zq {
namespace {

TEST(LayerMemory, ShortageEmptiesPurgeableHandlesBeforeItAsksTheHook) {
  const OwnedHandle purgeable(TbxNewHandle(8));
  const OwnedHandle locked(TbxNewHandleFrom(AsBytes("kept")));
  TbxHPurge(purgeable.Get());
  // Locked as well as purgeable: the lock must keep this handle's bytes while the other one is
  // emptied.
  TbxHSetState(locked.Get(), kHandlePurgeable | kHandleLocked);
  std::vector<int32_t> asked;
  TbxSetLowMemoryHook([&](int32_t needed) {
    asked.push_back(needed);
    // True asks for another attempt, which happens the first time; the second answer ends the
    // request.
    return asked.size() == 1;
  });

  // The three failures are the first attempt, the one after purging and the one after the hook's
  // first answer. That leaves two calls of the hook, each told 100.
  const test::ScopedFault fault({.calls = {SystemCall::kAllocate}, .times = 3});
  TbxSetHandleSize(locked.Get(), 100);
  // The hook refers to `asked`, so it is removed before that goes out of scope.
  TbxSetLowMemoryHook(nullptr);

  EXPECT_EQ(TbxMemError(), kErrMemoryFull);
  EXPECT_EQ(asked, (std::vector{100, 100}));
  EXPECT_TRUE(purgeable.Get().IsEmpty());
  EXPECT_EQ(AsText(locked.Span()), "kept");
}

TEST(LayerMemory, ReplacesWithinAHandleEvenFromItself) {
  const OwnedHandle text(TbxNewHandleFrom(AsBytes("abcdef")));
  // "bc" is replaced by the whole text, giving "aabcdefdef". The source lies in the handle being
  // resized, so its bytes must survive the change.
  EXPECT_EQ(TbxMunger(text.Get(), 1, 2, text.Span()), kNoErr);
  // A length past the end stops at the end: everything from offset 8 is deleted.
  EXPECT_EQ(TbxMunger(text.Get(), 8, 100, {}), kNoErr);
  EXPECT_EQ(AsText(text.Span()), "aabcdefd");
  EXPECT_FALSE(TbxNewHandle(-1));
  EXPECT_EQ(TbxMemError(), kErrMemoryFull);
}

}  // namespace
}  // namespace zq
