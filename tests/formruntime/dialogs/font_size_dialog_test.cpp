/*
 * Queues the user's keys and clicks first, then opens the font size dialog once per expected
 * answer and checks the size each call returns.
 */
#include "formruntime/dialogs/font_size_dialog.h"

#include <gmock/gmock.h>

#include "support/engine/dialog_fixture.h"

namespace zq {
namespace {

using FontSizeDialogTest = DialogTest;

PROCESS_TEST(FontSizeDialogTest, OffersTheSizeOrTwelveAndGivesWhatWasTyped) {
  script.Screenshot("font_size").Key(kReturnKey).Key(kReturnKey).Key(kReturnKey);
  // The typed 300 replaces the offered 10 instead of joining it, and the 9 typed before Cancel is
  // dropped.
  script.Type("300").Key(kReturnKey).Type("9").Click("bCancel");
  EXPECT_EQ(ChooseFontSizeDialog(200), 12);
  EXPECT_EQ(ChooseFontSizeDialog(0), 12);
  EXPECT_EQ(ChooseFontSizeDialog(9), 9);
  EXPECT_EQ(ChooseFontSizeDialog(10), 300);  // no range check
  EXPECT_EQ(ChooseFontSizeDialog(10), kFontSizeCancelled);
}

// The sizes offered run from 1 to 127; past either end the dialog offers 12.
PROCESS_TEST(FontSizeDialogTest, OffersTheSizeFromOneToOneHundredAndTwentySeven) {
  const struct {
    int16_t current;
    int16_t offered;
  } cases[] = {{-1, 12}, {0, 12}, {1, 1}, {2, 2}, {126, 126}, {127, 127}, {128, 12}};
  // Each call below needs its own Return to accept the offered size, so one per case is queued
  // beforehand.
  for (size_t i = 0; i < std::size(cases); ++i) script.Key(kReturnKey);
  for (const auto& [current, offered] : cases) {
    EXPECT_EQ(ChooseFontSizeDialog(current), offered) << current;
  }
}

}  // namespace
}  // namespace zq
