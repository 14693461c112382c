#include "formruntime/views/line_store.h"

#include <gmock/gmock.h>

#include "platform/system/fault_seam.h"

namespace zq::views {
namespace {

std::vector<std::string_view> Lines(const LineStore& store, int count) {
  std::vector<std::string_view> lines;
  for (int i = 0; i < count; ++i) lines.push_back(store.GetLinePointer(i));
  return lines;
}

// Refuses every growth of an array while it lives.
struct NoMoreMemory {
  NoMoreMemory() {
    gFaultHook = [](SystemCall call, std::string_view) {
      return call == SystemCall::kAllocate ? kErrMemoryFull : kNoErr;
    };
  }
  ~NoMoreMemory() { gFaultHook = nullptr; }
};

// Room reserved beforehand takes lines when no more memory can be had; past it, a line fails
// and the store stays as it was.
TEST(LineStoreTest, ReservedRoomTakesLinesWhenMemoryRunsOut) {
  LineStore store(1, 1, 0);
  ASSERT_TRUE(store.ReserveLines(3, 12));
  {
    const NoMoreMemory none;
    EXPECT_FALSE(store.ReserveLines(4, 0));
    for (const char* text : {"abcd", "efgh", "ijkl"}) EXPECT_GE(store.AddLine(text), 0) << text;
    EXPECT_EQ(store.AddLine("mnop"), -1);
  }
  EXPECT_THAT(Lines(store, store.GetLineCount()), testing::ElementsAre("abcd", "efgh", "ijkl"));
  EXPECT_EQ(store.GetTextByteCount(), 12);
  EXPECT_FALSE(store.ReserveLines(0, INT32_MAX));
}

TEST(LineStoreTest, LinesKeepTheirBytesThroughInsertsDeletesAndReplacements) {
  LineStore store(2, 4, 0);
  EXPECT_EQ(store.AddLine("a"), 0);
  EXPECT_EQ(store.AddLine(""), 1);
  EXPECT_EQ(store.AddLine("bc"), 2);
  EXPECT_EQ(store.GetTextByteCount(), 3);
  EXPECT_EQ(store.GetLinePointer(1).size(), 0u);
  EXPECT_TRUE(store.InsertLine("x", 1));
  EXPECT_TRUE(store.InsertLine("end", 4));  // at the count: appended
  EXPECT_FALSE(store.InsertLine("no", 6));
  EXPECT_THAT(Lines(store, 5), testing::ElementsAre("a", "x", "", "bc", "end"));
  EXPECT_TRUE(store.ReplaceLine(1, "longer"));
  store.DeleteLine(0);
  store.DeleteLine(3);  // the last line
  EXPECT_THAT(Lines(store, 3), testing::ElementsAre("longer", "", "bc"));
  EXPECT_EQ(store.GetLineText(0, 4), "long");
  EXPECT_EQ(store.GetLineText(2, 80), "bc");
  EXPECT_EQ(store.GetLineText(3, 80), "");
  EXPECT_EQ(store.GetLineText(-1, 80), "");
  store.DeleteLines(1, 2);  // up to the end of the text
  EXPECT_EQ(store.GetLineCount(), 1);
  EXPECT_EQ(store.GetTextByteCount(), 6);
  store.DeleteLines(0, 2);  // passes the last line: nothing
  EXPECT_EQ(store.GetLineCount(), 1);
}

TEST(LineStoreTest, ARefusedGrowthChangesNothing) {
  LineStore store(1, 1, 0);
  ASSERT_EQ(store.AddLine("kept"), 0);
  const NoMoreMemory refused;
  EXPECT_EQ(store.AddLine("new"), -1);
  EXPECT_FALSE(store.InsertLine("new", 0));
  EXPECT_FALSE(store.ReplaceLine(0, "much longer"));
  EXPECT_EQ(store.GetLinePointer(0), "kept");
  EXPECT_EQ(store.GetLineCount(), 1);
  EXPECT_TRUE(store.ReplaceLine(0, "k"));  // a shorter line needs no room
  EXPECT_EQ(store.GetLinePointer(0), "k");
}

TEST(LineStoreTest, SortedStoreFindsAndPlacesLinesInTextOrder) {
  TextLineStore store(4, 16, LineStore::kSorted);
  for (std::string_view text : {"pear", "Apple", "fig", "apple"}) EXPECT_GE(store.AddLine(text), 0);
  // Capitals come first only where the letters tie.
  EXPECT_THAT(Lines(store, 4), testing::ElementsAre("Apple", "apple", "fig", "pear"));
  int index = -1;
  EXPECT_TRUE(store.FindLine("fig", index));
  EXPECT_EQ(index, 2);
  EXPECT_FALSE(store.FindLine("FIG", index));
  EXPECT_EQ(index, 2);
  EXPECT_FALSE(store.FindLine("grape", index));
  EXPECT_EQ(index, 3);
}

TEST(LineStoreTest, StableStoreKeepsNumbersAndReusesTheDeletedOnes) {
  StableLineStore store(10, 256, 0);
  for (std::string_view text : {"one", "two", "three"}) store.AddLine(text);
  store.DeleteLine(2);  // the last line too stays, empty
  store.DeleteLine(0);
  store.DeleteLine(0);  // twice: recorded once
  EXPECT_EQ(store.GetLineCount(), 1);
  EXPECT_EQ(store.GetLinePointer(1), "two");
  EXPECT_EQ(store.GetTextByteCount(), 3);
  EXPECT_EQ(store.AddLine("first again"), 0);
  EXPECT_EQ(store.AddLine("last again"), 2);
  EXPECT_EQ(store.AddLine("new"), 3);
  EXPECT_EQ(store.GetLinePointer(1), "two");
  store.ClearAllLines();
  EXPECT_EQ(store.AddLine("fresh"), 0);
}

// A line whose number cannot be noted as free, for want of memory, is not deleted; a freed number
// that cannot take its new text is not handed out.
TEST(LineStoreTest, AStableStoreWithoutMemoryKeepsItsLinesAndNumbers) {
  StableLineStore store(1, 1, 0);
  for (std::string_view text : {"one", "two"}) store.AddLine(text);
  {
    const NoMoreMemory refused;
    store.DeleteLine(0);
  }
  EXPECT_EQ(store.GetLinePointer(0), "one");
  EXPECT_EQ(store.GetLineCount(), 2);
  store.DeleteLine(0);
  const NoMoreMemory refused;
  EXPECT_EQ(store.AddLine("a longer first"), -1);
  EXPECT_EQ(store.GetLineCount(), 1);
  EXPECT_EQ(store.GetLinePointer(1), "two");
}

}  // namespace
}  // namespace zq::views
