#include "platform/ui/file_dialog.h"

#include <gmock/gmock.h>

#include <fstream>

#include "platform/files/paths.h"
#include "platform/files/short_names.h"
#include "platform/graphics/port_guards.h"
#include "platform/system/scoped.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/frame.h"
#include "support/scripted_user.h"
#include "support/temp_folder.h"

namespace zq {
namespace {

namespace fs = std::filesystem;

class FileDialogTest : public testing::Test {
 protected:
  FileDialogTest() {
    fs::create_directories(folder / "top/sub");
    for (const char* name :
         {"top/.hidden.zqb", "top/a.txt", "top/b.zqb", "top/sub/Caf\u00E9.ZQB"}) {
      std::ofstream(folder / name) << "x";
    }
    EXPECT_EQ(TbxSetVol(*TbxOpenVolume(folder / "top")), kNoErr);
  }

  // Relative to the test's folder; empty after a cancel.
  std::string PathOf(const FileReply& reply) const {
    if (!reply.good) return "";
    return fs::relative(*TbxFileSpecToPath(reply.name, reply.volume), folder / "").string();
  }
  std::string Open() { return PathOf(TbxSFGetFile("", std::array{"BAS5"_cc})); }
  std::string Save() {
    SetDialogFileType("BAS5"_cc);
    return PathOf(TbxSFPutFile("Save", "copy"));
  }

  static test::ScriptedUser::Target Row(int row) {
    return [row] { return TbxFrontWindow()->ToGlobal(Point{200, 50 + 22 * row}); };
  }

  test::TempFolder folder;
  test::ScriptedUser user{{640, 480}};
};

// The list holds the parent, "sub" and "b.zqb".
TEST_F(FileDialogTest, OpensByMouseAndByArrows) {
  user.ClickAt(Row(2)).Screenshot("open_dialog").Click("Open");
  EXPECT_EQ(Open(), "top/b.zqb");
  user.DoubleClickAt(Row(1)).DoubleClickAt(Row(1));
  EXPECT_EQ(Open(), "top/sub/Caf\u00E9.ZQB");
  user.Click("Database v5 (*.ZQB)").ChoosePopUpItem(2).Type({"\x1F\x1F\x1F\n"});
  EXPECT_EQ(Open(), "top/a.txt");
  EXPECT_EQ(TbxFirstWindow(), nullptr);
}

TEST_F(FileDialogTest, TheArrowsMoveTheListOnlyWhileTheNameFieldHasTheFocus) {
  constexpr int kNameField = 7;
  user.Key(kTabKey, kShiftKey).Key(kDownArrowKey).Key(kDownArrowKey).Do([] {
    EXPECT_EQ(TbxGetDialogItemText(TbxFrontWindow(), kNameField), "");
  });
  user.Key(kReturnKey);  // presses the button that has the focus
  EXPECT_EQ(Open(), "");
  user.Key(kTabKey, kShiftKey).ClickAt(Row(1)).Key(kDownArrowKey).Key(kReturnKey);
  EXPECT_EQ(Open(), "top/b.zqb");
}

TEST_F(FileDialogTest, OpensATypedPathAndStaysForAFileThatIsNotThere) {
  user.ChooseFile(folder / "top/sub/Caf\u00E9.ZQB");
  EXPECT_EQ(Open(), "top/sub/Caf\u00E9.ZQB");
  user.Type("sub\nmissing\n").Screenshot("open_dialog_error").Type("../b\n");
  EXPECT_EQ(Open(), "top/b.zqb");
  user.Type("missing\n").Key(kEscapeKey);
  EXPECT_EQ(Open(), "");
}

TEST_F(FileDialogTest, SavingCompletesTheNameAndAsksBeforeReplacing) {
  user.DoubleClickAt(Row(1)).Key(kReturnKey);
  EXPECT_EQ(Save(), "top/sub/copy.ZQB");
  user.Type("nowhere/x\n").Type("x.own\n");
  EXPECT_EQ(Save(), "top/x.own");
  // Return alone does not replace.
  user.Type("b\n").Screenshot("replace_question").Key(kReturnKey).Key(kEscapeKey);
  EXPECT_EQ(Save(), "");
  user.Type("b\n").Click("Replace");
  EXPECT_EQ(Save(), "top/b.zqb");
}

// A list longer than its view scrolls by a row at an arrow of its scroll bar, and by a view less
// one row beside the thumb, in either direction, no further than its end: the file clicked is the
// one scrolled to. The list holds the parent, "sub", "b.zqb" and m10.zqb to m39.zqb.
TEST_F(FileDialogTest, TheScrollBarMovesTheListByARowOrByAPage) {
  constexpr int kFirstNumbered = 3;  // the row of m10.zqb
  for (int file = 10; file < 40; ++file) {
    std::ofstream(folder / ("top/m" + std::to_string(file) + ".zqb")) << "x";
  }
  const auto bar = [](int v) { return [v] { return TbxFrontWindow()->ToGlobal(Point{536, v}); }; };
  const auto upArrow = bar(46), pageUp = bar(100), pageDown = bar(220), downArrow = bar(252);
  const struct {
    std::vector<test::ScriptedUser::Target> clicks;
    int rowClicked;
    int rowInList;
  } cases[] = {{{downArrow}, 4, 5},
               {{pageDown}, 0, 9},
               {{pageDown, downArrow, downArrow, upArrow}, 5, 15},
               {{pageDown, pageDown, pageUp}, 1, 10},
               {{pageDown, pageDown, pageDown}, 9, 32}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.rowInList);
    for (const auto& click : c.clicks) user.ClickAt(click);
    user.ClickAt(Row(c.rowClicked)).Click("Open");
    EXPECT_EQ(Open(), "top/m" + std::to_string(10 + c.rowInList - kFirstNumbered) + ".zqb");
  }
}

// The program's own windows are drawn through the frame's hook while the dialog runs its loop;
// without a hook, their updates wait.
TEST_F(FileDialogTest, WindowsBehindAreDrawnThroughTheHookWhileTheDialogRuns) {
  Window* behind = TbxNewWindow({.bounds = {60, 20, 400, 600}, .title = "Behind"});
  std::vector<Window*> exposed;
  {
    const ScopedValue hook(gFrameHooks.windowExposed, [&](Window* window) {
      exposed.push_back(window);
      TbxBeginUpdate(window);
      TbxEndUpdate(window);
    });
    user.Key(kEscapeKey);
    EXPECT_EQ(Open(), "");
  }
  EXPECT_THAT(exposed, testing::ElementsAre(behind));
  {
    const ScopedPort port(behind);
    TbxInvalRect(behind->portRect);
  }
  user.Key(kEscapeKey);
  EXPECT_EQ(Open(), "");
  TbxCloseWindow(behind);
}

TEST_F(FileDialogTest, ClosingTheFrameCancelsAndTheRequestStands) {
  user.Type("b\n").CloseFrame();
  EXPECT_EQ(Save(), "");
  EventRecord event;
  TbxGetNextEvent(kEveryEvent, event);
  EXPECT_TRUE(event.IsQuitRequest());
}

TEST(ShortNamesTest, OnlyADotAmongTheLastFourCharactersStartsAnExtension) {
  EXPECT_EQ(SetShortExtension("Base.ZQB", "RSR"), "Base.RSR");
  EXPECT_EQ(SetShortExtension("a.b.cdef", "RSRX"), "a.b.cdef.RSR");
  EXPECT_EQ(SetShortExtension("v1.0/a", "RSR"), "v1.0/a.RSR");
  EXPECT_EQ(SetShortExtension(std::string(252, 'x'), "RSR"), std::string(252, 'x'));
}

}  // namespace
}  // namespace zq
