#include "formruntime/dialogs/font_size_dialog.h"

#include <gmock/gmock.h>

#include "support/engine/dialog_fixture.h"

namespace zq {
namespace {

using FontSizeDialogTest = DialogTest;

PROCESS_TEST(FontSizeDialogTest, OffersTheSizeOrTwelveAndGivesWhatWasTyped) {
  script.Screenshot("font_size").Key(kReturnKey).Key(kReturnKey).Key(kReturnKey);
  script.Type("300").Key(kReturnKey).Type("9").Click("bCancel");
  EXPECT_EQ(ChooseFontSizeDialog(200), 12);
  EXPECT_EQ(ChooseFontSizeDialog(0), 12);
  EXPECT_EQ(ChooseFontSizeDialog(9), 9);
  EXPECT_EQ(ChooseFontSizeDialog(10), 300);  // no range check
  EXPECT_EQ(ChooseFontSizeDialog(10), kFontSizeCancelled);
}

}  // namespace
}  // namespace zq
