#include "shell/settings/font_settings.h"

#include <gtest/gtest.h>

#include <cstring>

#include "foundation/resources/resource_manager.h"
#include "platform/files/files.h"
#include "platform/files/paths.h"
#include "platform/memory/memory.h"
#include "platform/resources/resources.h"
#include "shell/settings/program_settings.h"
#include "support/scoped_fault.h"
#include "support/temp_folder.h"

namespace zq {
namespace {

// The five words of 'INTZ' 0 that name the fonts: default font, large size, default size, second
// font, second size.
using FontWords = std::array<int16_t, 5>;

// What the start-up's settings take from the words, the sizes made screen units (4/3) and a second
// font of 4 made 1 on the way.
FontWords Loaded(const FontWords& words) {
  test::TempFolder folder;
  const ScopedDefaultVolume volume(*TbxOpenVolume(folder.Path()));
  EXPECT_EQ(TbxCreateResFile("fonts.rsr"), kNoErr);
  const ResFileRef file = TbxOpenResFile("fonts.rsr");
  Bytes bytes(34);
  std::memcpy(bytes.data(), words.data(), sizeof words);
  EXPECT_EQ(TbxAddResource(TbxNewHandleFrom(bytes), "INTZ"_cc, 0), kNoErr);
  const ProgramFontState kept = ProgramFonts();
  LoadProgramSettings();
  const ProgramFontState& fonts = ProgramFonts();
  const FontWords loaded{fonts.defaultFont, fonts.largeTextSize, fonts.defaultTextSize,
                         fonts.secondFont, fonts.secondTextSize};
  ProgramFonts() = kept;
  IgnoreError(TbxCloseResFile(file));
  return loaded;
}

// Font 0 is a font and size 1 a size; a negative font and a size of 0 give the built-in ones.
TEST(FontSettings, TheStartUpFontsAreKeptAtTheirLimitsAndGiveWayPastThem) {
  EXPECT_EQ(Loaded({0, 1, 1, 0, 1}), (FontWords{0, 1, 1, 0, 1}));
  EXPECT_EQ(Loaded({-1, 0, 0, -1, 0}), (FontWords{1, 16, 12, 1, 12}));
}

// The structure's preferences replace each of the five fonts and sizes in force; saved, they come
// back as they were, their sizes already in screen units. Without the memory for them nothing is
// saved, and the save says so.
TEST(FontSettings, TheStructuresFontPreferencesReplaceTheFontsInForce) {
  test::TempFolder folder;
  const FileRef file =
      CreateResourceFile("fonts.ZQB", *TbxOpenVolume(folder.Path()), kProgramCreator, "BAS5"_cc);
  ASSERT_NE(file, kNoResourceFile);
  const ProgramFontState kept = ProgramFonts();
  ProgramFontState& fonts = ProgramFonts();
  const auto set = [&](const FontWords& words) {
    fonts.defaultFont = words[0];
    fonts.largeTextSize = words[1];
    fonts.defaultTextSize = words[2];
    fonts.secondFont = words[3];
    fonts.secondTextSize = words[4];
  };
  const auto words = [&] {
    return FontWords{fonts.defaultFont, fonts.largeTextSize, fonts.defaultTextSize,
                     fonts.secondFont, fonts.secondTextSize};
  };
  EXPECT_NE(LoadFontPreferences(), kNoErr);
  set({5, 14, 10, 6, 11});
  {
    const test::ScopedFault full({.calls = {SystemCall::kAllocate}, .times = test::kForever});
    EXPECT_EQ(SaveFontPreferences(), kErrMemoryFull);
  }
  EXPECT_NE(LoadFontPreferences(), kNoErr) << "a failed save adds nothing";
  ASSERT_EQ(SaveFontPreferences(), kNoErr);
  set({7, 12, 9, 8, 9});
  ASSERT_EQ(LoadFontPreferences(), kNoErr);
  EXPECT_EQ(words(), (FontWords{5, 14, 10, 6, 11}));
  ProgramFonts() = kept;
  EXPECT_EQ(CloseResourceFile(file), kNoErr);
}

}  // namespace
}  // namespace zq
