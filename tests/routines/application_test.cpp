/*
 * Runs short methods in the program's own language and checks what they leave behind in the
 * process, its menus, its windows and the stored structure. Each test first passes its methods to
 * OpenWithMethods, then sets engine state directly where it needs to, and only then calls Run with
 * a method's name. Outcomes are read from language variables through Real or straight from the
 * engine's globals.
 */
#include "language/interpreter/language_state.h"
#include "platform/ui/menus.h"
#include "platform/ui/windows.h"
#include "routines/process_windows.h"
#include "shell/process/process.h"
#include "shell/process/run_state.h"
#include "shell/windows/program_window.h"
#include "storage/structure/structure.h"
#include "storage/users/users.h"
#include "support/engine/language_host.h"

// The process's own windows and methods, OK, and the application menu's first item.

namespace zq {
namespace {

using ApplicationRoutines = LanguageTest;

PROCESS_TEST(ApplicationRoutines, TheSizeSetForTheNextWindowIsUsedOnce) {
  OpenWithMethods({{"Open", R"m(w1:=Open a window for the process(50;60;50;60;8)
w2:=Open a window for the process(50;60;50;60;8))m"}});
  NextProcessWindow& next = NextWindowOfProcess();
  next.width = 240;
  next.height = 120;
  next.title = "Planned";
  ASSERT_TRUE(Run("Open"));
  const Window* first = FindById<Window>(int32_t(Real("w1")));
  const Window* second = FindById<Window>(int32_t(Real("w2")));
  ASSERT_TRUE(first && second);
  // Rect lists top, left, bottom and right. The method gives the corner 50;60 with no extent, so
  // the planned size supplies the rest: 60 + 120 = 180 and 50 + 240 = 290.
  EXPECT_EQ(first->ContentRect(), (Rect{60, 50, 180, 290}));
  EXPECT_EQ(first->title, "Planned");
  // Both calls pass the same coordinates, so a difference can only come from the plan having been
  // used up by the first.
  EXPECT_TRUE(second->ContentRect().IsEmpty() || second->ContentRect().Width() != 240);
  EXPECT_EQ(second->title, "");
}

PROCESS_TEST(ApplicationRoutines, AnEmptyNameRemovesTheErrorMethodAndOKFollowsItsRoutines) {
  OpenWithMethods({{"Install", R"m(Set the method for errors("OnError")
Report failure
failed:=OK
Report success
succeeded:=OK)m"},
                   {"Remove", "Set the method for errors(\"\")"}});
  ASSERT_TRUE(Run("Install"));
  EXPECT_TRUE(gCurrentProcess->errorMethodInstalled);
  EXPECT_EQ(CurrentLanguageState().errorMethodName, "OnError");
  // Both values come from one run, so OK is seen to change from 0 to 1 and not to stick at the
  // first failure.
  EXPECT_EQ(Real("failed"), 0);
  EXPECT_EQ(Real("succeeded"), 1);
  ASSERT_TRUE(Run("Remove"));
  EXPECT_FALSE(gCurrentProcess->errorMethodInstalled);
}

PROCESS_TEST(ApplicationRoutines, TheAboutItemLosesItsMenuMarks) {
  OpenWithMethods({{"About", "Add an About item(\"About the ledger;(-\";\"ShowAbout\")"},
                   {"Empty", "Add an About item(\"\";\"ShowAbout\")"}});
  Menu* menu = TbxNewMenu(1, "ZQ");
  TbxAppendMenu(menu, "About");
  TbxInsertMenu(menu);
  ASSERT_TRUE(Run("About"));
  EXPECT_EQ(TbxGetMenuItemText(menu, 1), "About the ledger");
  ASSERT_TRUE(Run("Empty"));
  // An empty name leaves two spaces as the item's text, not an empty item.
  EXPECT_EQ(TbxGetMenuItemText(menu, 1), "  ");
  TbxDeleteMenu(1);
  TbxDisposeMenu(menu);
}

// Leaving asks the processes to stop, as every other quit does; the quit itself runs elsewhere.
PROCESS_TEST(ApplicationRoutines, LeavingTheProgramRequestsTheQuit) {
  OpenWithMethods({{"Leave", "Leave the program"}});
  const ScopedValue requested(RunState().quitRequested, false);
  ASSERT_TRUE(Run("Leave"));
  EXPECT_TRUE(RunState().quitRequested);
}

// The main window's place is kept with the user who leaves, or with the structure when nobody has
// logged in, for the next opening.
PROCESS_TEST(ApplicationRoutines, LeavingKeepsTheMainWindowsPlace) {
  struct Case {
    std::string password;
    bool keptWithUser;
  };
  const Rect place = Rect::FromSize({40, 30}, 300, 200);
  // Without a password the opening leaves kNobody as the user; with one, the Designer is logged
  // in.
  for (const Case& c : {Case{"", false}, Case{"secret", true}}) {
    SCOPED_TRACE(c.password);
    questions.logins.assign(4, {"Designer", c.password});
    OpenWithMethods({{"Leave", "Leave the program"}}, ItemsTable(), {.password = c.password});
    // Taken now because the check after Reopen needs the user who left.
    const int16_t user = gCurrentUserId;
    EXPECT_EQ(user, c.keptWithUser ? kDesignerUser : kNobody);
    Window* main = TbxNewWindow({.bounds = place});
    {
      const ScopedValue mainWindow(gStartWindow, main);
      const ScopedValue requested(RunState().quitRequested, false);
      ASSERT_TRUE(Run("Leave"));
      EXPECT_TRUE(RunState().quitRequested);
    }
    // The scoped values end with the block above, before the window that gStartWindow was set to
    // is disposed of.
    TbxDisposeWindow(main);
    Reopen();
    // Checked after Reopen, so the place must have been stored. When the user's record holds it,
    // the structure's own place stays empty.
    EXPECT_EQ(gTableAccess.mainWindow, c.keptWithUser ? Rect{} : place);
    if (c.keptWithUser) {
      EXPECT_EQ(GetUserOrGroupHandle(user)->mainWindow, place);
    }
    Close();
    // The second case must not find the files of the first, so the folder is emptied once they are
    // closed.
    for (const auto& file : std::filesystem::directory_iterator(folder.Path()))
      std::filesystem::remove_all(file.path());
  }
}

}  // namespace
}  // namespace zq
