/*
 * Checks where the short-text helpers count from and what they do at the ends of a text.
 */
#include <gtest/gtest.h>

#include "chart/text/pstring_edit.h"

namespace zq {
namespace {

TEST(ShortTextEdits, FindReplaceAndStayWithin255) {
  // Positions count from 1 here, so that 0 can mean not found.
  EXPECT_EQ(FindSubstring("$", "Field $ of $"), 7);
  EXPECT_EQ(FindSubstring("^1", "none"), 0);
  EXPECT_EQ(FindSubstring("", "text"), 0);

  std::string text = "Field $ of $";
  ReplaceSubstring("$", "[Table]Name", text);
  EXPECT_EQ(text, "Field [Table]Name of $") << "the first only";
  ReplaceSubstring("#", "x", text);
  EXPECT_EQ(text, "Field [Table]Name of $");

  std::string full(250, 'a');
  full += "^0";
  ReplaceSubstring("^0", std::string(20, 'b'), full);
  // 250 letters and 20 new ones would make 270; the cut at 255 leaves five of the new ones.
  EXPECT_EQ(full.size(), kLongestShortText);
  EXPECT_EQ(full.substr(250), "bbbbb");

  text = "abcdef";
  DeleteChars(2, 3, text);
  EXPECT_EQ(text, "aef");
  DeleteChars(9, 1, text);
  DeleteChars(0, 1, text);
  EXPECT_EQ(text, "aef") << "outside the text";
  InsertChars(2, "XY", text);
  EXPECT_EQ(text, "aXYef");
  InsertChars(99, "!", text);
  EXPECT_EQ(text, "aXYef!");

  // Unlike the other helpers this one counts from 0, so not found is -1.
  EXPECT_EQ(FindCharBetween('\r', 2, 9, "ab\rcd\ref"), 2);
  EXPECT_EQ(FindCharBetween('\r', 3, 5, "ab\rcd\ref"), -1) << "the end is not searched";
  EXPECT_EQ(FindCharBetween('\r', -4, 99, "ab\rcd"), 2) << "kept inside the text";
  EXPECT_EQ(NumToText(-70), "-70");
}

}  // namespace
}  // namespace zq
