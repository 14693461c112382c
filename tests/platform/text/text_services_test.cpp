/*
 * Checks comparison, change of case and line breaks on text in the layer's own character set.
 * UTF-8 literals go through TbxConvertText first, and TbxTranslateText turns results back where
 * they are compared as UTF-8. The last test works on raw bytes in the script mode.
 */
#include "platform/text/text_services.h"

#include <gtest/gtest.h>

#include "platform/system/scoped.h"
#include "platform/text/charset.h"

namespace zq {
namespace {

TEST(TextServices, TheIndexOrderIsFixed) {
  const std::vector<const char*> ascending = {"",  "9",  "A", "a", "Ä", "az", "E", "e",
                                              "é", "Ea", "f", "Z", "_", "Æ",  "æ", "Ø"};
  for (size_t i = 0; i < ascending.size(); ++i) {
    for (size_t j = 0; j < ascending.size(); ++j) {
      // Each pair is compared both ways round, and each text with itself: the expected value is
      // -1, 0 or 1 by position.
      EXPECT_EQ(TbxCompareText(TbxConvertText(ascending[i]), TbxConvertText(ascending[j])),
                (i > j) - (i < j))
          << ascending[i] << " against " << ascending[j];
    }
  }
}

TEST(TextServices, CapitalsKeepOrLoseTheirAccents) {
  const std::string small = TbxConvertText("áàâäãåçéèêëíìîïñóòôöõúùûüÿæøœß");
  const std::string capitals = TbxUpperString(small, Diacritics::kKeep);
  EXPECT_EQ(TbxTranslateText(capitals), "ÁÀÂÄÃÅÇÉÈÊËÍÌÎÏÑÓÒÔÖÕÚÙÛÜŸÆØŒß");
  EXPECT_EQ(TbxTranslateText(TbxUpperString(small, Diacritics::kStrip)),
            "AAAAAACEEEEIIIINOOOOOUUUUYÆØŒß");
  EXPECT_EQ(TbxLowerString(capitals), small);
  // A character outside the set becomes one "?", and so does each byte of broken UTF-8, while the
  // "(" after the cut-off lead byte survives.
  EXPECT_EQ(TbxConvertText("ж\xC3(\xC0\xAF"),
            "?"
            "?("
            "??");
}

TEST(TextServices, TheScriptModeKeepsTwoByteCharactersWhole) {
  const ScopedValue script(gScriptSystemActive, true);
  const std::string text =
      "a\x83\x83\x83"
      "b";
  // Bytes 2 and 3 are both 0x83, so only a scan from the start can tell them apart.
  EXPECT_EQ(TbxCharByte(text, 2), CharByteKind::kSecondOfTwo);
  EXPECT_EQ(TbxCharByte(text, 3), CharByteKind::kFirstOfTwo);
  // A line may break before a two-byte character, whatever comes before it, never inside one.
  const std::pair<size_t, bool> breaks[] = {
      {1, true}, {2, false}, {3, true}, {4, false}, {5, true}};
  for (const auto& [offset, allowed] : breaks) {
    EXPECT_EQ(TbxIsLineBreakAt(text, offset), allowed) << "at " << offset;
  }
  // The final b is the second half of a character, so it must not become a capital.
  EXPECT_EQ(TbxUpperString(text, Diacritics::kStrip),
            "A\x83\x83\x83"
            "b");
}

}  // namespace
}  // namespace zq
