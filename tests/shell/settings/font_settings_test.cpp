#include "shell/settings/font_settings.h"

#include <gtest/gtest.h>

#include <cstring>

#include "platform/files/files.h"
#include "platform/files/paths.h"
#include "platform/memory/memory.h"
#include "platform/resources/resources.h"
#include "shell/settings/program_settings.h"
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

}  // namespace
}  // namespace zq
