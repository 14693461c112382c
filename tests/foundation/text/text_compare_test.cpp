#include "foundation/text/text_compare.h"

#include <gtest/gtest.h>

#include "foundation/settings/cust_settings.h"
#include "foundation/text/string_operations.h"
#include "platform/system/scoped.h"
#include "platform/text/charset.h"

namespace zq {
namespace {

using enum TextOrder;

TEST(TextCompare, WildcardsUnderEachSortSetting) {
  const struct {
    int16_t setting;
    const char* text;
    const char* pattern;
    TextOrder expected;
  } cases[] = {
      {0, "", "@", kEqual},
      {0, "ab", "AB@", kEqual},
      {0, "abbbc", "a@c", kEqual},
      {0, "ac", "a@c", kEqual},
      {0, "acdc", "a@c", kEqual},
      {0, "abd", "a@c", kBefore},
      {0, "abbd", "a@c", kAfter},
      {0, "été", "ETE", kEqual},
      {0, "abc", "ab", kAfter},
      {0, "aa", "ab@", kBefore},
      {0, "Maß", "mass", kAfter},
      {kSortExpandingSharpS, "Maß", "mass", kEqual},
      {kSortBySystem, "Abc", "ab@", kEqual},
      {kSortBySystem, "a", "ab@", kBefore},
      {kSortBySystem, "Ab", "ab@", kEqual},  // the whole text is the start
      {kSortBySystemLoosely, "ab", "AB@", kEqual},
      {kSortBySystem, "abc", "@bc", kEqual},
      {kSortBySystem, "abc", "@B@", kEqual},
      {kSortBySystem, "abc", "@x@", kAfter},
      {kSortBySystemLoosely, "abC", "@Bc", kEqual},
  };
  for (const auto& [setting, text, pattern, expected] : cases) {
    const ScopedValue sort(gCust.sortSetting, setting);
    EXPECT_EQ(CompareTextWildcard(TbxConvertText(text), TbxConvertText(pattern)), expected)
        << setting << ": " << text << " against " << pattern;
  }
}

TEST(TextCompare, SortingWeighsAccentsAndThenCase) {
  std::vector<std::string> names;
  for (const char* name : {"E", "e", "Ea", "ez", "é", "Éa", "f@", "fa"}) {
    names.push_back(TbxConvertText(name));
  }
  for (size_t i = 1; i < names.size(); ++i) {
    EXPECT_EQ(CompareTextByCollation(names[i - 1], names[i]), kBefore) << i;
    EXPECT_EQ(CompareTextByCollation(names[i], names[i - 1]), kAfter) << i;
  }
  EXPECT_EQ(CompareTokenText({"\2\5\0\0\0", 5}, {"\2\7\0\0\0", 5}), kBefore);
  // The sharp-s setting sorts the sharp s as "ss"; the others keep it a letter of its own.
  const std::string sharp = TbxConvertText("Maß");
  EXPECT_NE(CompareTextByCollation(sharp, "Mass"), kEqual);
  const ScopedValue sort(gCust.sortSetting, kSortExpandingSharpS);
  EXPECT_EQ(CompareTextByCollation(sharp, "Mass"), kEqual);
  EXPECT_EQ(CompareTextByCollation(sharp, "Massa"), kBefore);
}

TEST(TextCompare, DoubleByteRulesNeverMatchHalfACharacter) {
  const ScopedValue script(gScriptSystemActive, true);
  const ScopedValue simple(gSimpleDoubleByteMode, true);
  for (const bool rules : {false, true}) {
    const ScopedValue on(gLanguageRulesOn, rules);
    EXPECT_EQ(CompareTextWildcard("x\x83Qy", "@Q@"), kAfter);
    EXPECT_EQ(CompareTextWildcard("x\x83Qy", "@\x83Q@"), kEqual);
    EXPECT_EQ(CompareTextWildcard("x\x83Qy", "X@"), kEqual);
    // A hit on the second byte of a character is passed over for the one right after it.
    EXPECT_EQ(CompareTextWildcard("\x83QQy", "@Q@"), kEqual);
    EXPECT_EQ(CompareTextWildcard("x\x83Qy", "@y"), kEqual);
    EXPECT_EQ(CompareTextWildcard("x\x83Qy", "@x"), kAfter);
  }
  EXPECT_EQ(FindCharInText('Q', "\x83QQ"), 3);
}

// The ordering of the indexes and sorts under the language rules, where no character is a
// wildcard.
TEST(TextCompare, TheLanguageRuleOrderingIgnoresCaseAndKnowsNoWildcard) {
  const ScopedValue script(gScriptSystemActive, true);
  const ScopedValue simple(gSimpleDoubleByteMode, true);
  const std::tuple<const char*, const char*, int> cases[] = {
      {"abc", "ABC", 0}, {"ab", "abc", -1},       {"abc", "ab", 1},      {"", "", 0},
      {"", "a", -1},     {"x\x83Q", "X\x83Q", 0}, {"\x83Qa", "\x83Q", 1}};
  for (const auto& [a, b, order] : cases)
    EXPECT_EQ(CompareTextOrdered(a, b), order) << a << " " << b;
  EXPECT_EQ(CompareTextCore("abX", "ab@"), 0);
  EXPECT_NE(CompareTextOrdered("abX", "ab@"), 0);
  EXPECT_EQ(CompareTextOrdered("abX", "ab@"), -CompareTextOrdered("ab@", "abX"));
  // A wildcard search under those rules: case counts for nothing, and a wildcard inside the
  // pattern ends the comparison there.
  const ScopedValue on(gLanguageRulesOn, true);
  EXPECT_EQ(CompareTextWildcard("abc", "ABC"), kEqual);
  EXPECT_EQ(CompareTextWildcard("axyz", "a@c"), kEqual);
  // Under these rules an empty run between two wildcards is found nowhere.
  EXPECT_EQ(CompareTextWildcard("abc", "@@"), kAfter);
}

TEST(StringOperations, NeverPassTheCapacity) {
  const std::string most(250, 'x');
  EXPECT_EQ(PStrConcat(most, '\r', "abcdefgh"), most + "\rabcd");
  Str255 text = most;
  PStrInsert("abcdefgh", text, 1);
  EXPECT_EQ(text, "abcde" + most);
  PStrDelete(text, 3, 1000);
  EXPECT_EQ(text, "ab");
  EXPECT_EQ(PStrSubstring(text, 9, 2), "");
  EXPECT_EQ(PStrCompare("\xE9", "abc"), 1);
  EXPECT_EQ(PStrCompare("a", "abc"), -2);
}

}  // namespace
}  // namespace zq
