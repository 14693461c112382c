#include "app/menus.h"
#include "app/program_fixture.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/frame.h"
#include "platform/ui/internal/menu_panel.h"
#include "platform/ui/look_colours.h"
#include "platform/ui/menus.h"

namespace zq {
namespace {

constexpr int kMessageFormHeight = 152;  // as the resource gives it, for five lines
constexpr int kLineHeight = 17;

// The top edge of a dialog's default button, in the middle, and its face just inside.
std::pair<Pixel, Pixel> DefaultButtonEdgeAndFace(const test::ScriptedUser& user) {
  Window* dialog = TbxFrontWindow();
  const Rect button = dialog->ToGlobal(TbxGetDialogItem(dialog, kOkItem).rect);
  const int middle = button.Centre().h;
  return {user.PixelAt({middle, button.top}), user.PixelAt({button.left + 4, button.top + 4})};
}

// A highlighted title has a background of its own.
void ExpectNoMenuHighlighted(const test::ScriptedUser& user) {
  const Pixel bar = user.PixelAt({GetFrameWorkArea().right - 2, 2});
  for (const auto& [menu, rect] : layer::MenuTitles()) {
    EXPECT_EQ(user.PixelAt({rect.left + 3, rect.top + 3}), bar) << menu->title;
  }
}

// The numbered dialogs and the file dialogs are drawn like the forms: a default button framed in
// the window's frame colour on the button face, as in every alert.
TEST_F(ProgramTest, EveryDialogHasTheLookOfTheForms) {
  const auto structure = MakeSample("Shop");
  const auto expectFormButtons = [this] {
    script.Do([this] {
      const auto [edge, face] = DefaultButtonEdgeAndFace(script);
      EXPECT_EQ(edge, LookColours().windowFrame.ToPixel());
      EXPECT_EQ(face, LookColours().buttonFace.ToPixel());
      ExpectNoMenuHighlighted(script);
    });
  };
  Choose(kVerifyCommand);
  script.WaitForWindow("Verify and Repair").Screenshot("look_operation_dialog");
  expectFormButtons();
  script.Key(kEscapeKey);
  Choose(kSortCommand);
  script.WaitForWindow("Sort a Table").Screenshot("look_sort_a_table");
  expectFormButtons();
  script.Key(kEscapeKey);
  Choose(kCopyCommand);
  script.WaitForWindow("Save the Copy of the Structure File").Screenshot("look_save_dialog");
  expectFormButtons();
  script.Key(kEscapeKey);
  // A verdict of one line leaves the alert no room for four more.
  StartOperation(kVerify);
  script.WaitUntil([] { return FindFormObjectRect(TbxFrontWindow(), "bOK").has_value(); });
  script.Screenshot("look_verdict").Do([] {
    Window* alert = TbxFrontWindow();
    const Rect button = *FindFormObjectRect(alert, "bOK");
    EXPECT_TRUE(alert->ContentRect().Contains(button.BottomRight() - Point{1, 1}));
    EXPECT_LT(alert->portRect.Height(), kMessageFormHeight - 2 * kLineHeight);
  });
  ExpectAlert("No damage was found");
  Choose(kQuitCommand);
  EXPECT_EQ(Run({structure}), 0);
}

}  // namespace
}  // namespace zq
