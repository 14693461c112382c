#include "shell/plugins/plugin_packages.h"

#include <dlfcn.h>
#include <sys/wait.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <tuple>

#include <gtest/gtest.h>

#include "platform/files/paths.h"
#include "platform/ui/menus.h"
#include "platform/ui/windows.h"
#include "shell/plugins/plugin_runtime.h"
#include "shell/process/field_changes.h"
#include "shell/process/process.h"
#include "shell/process/scheduler.h"
#include "shell/windows/window_list.h"
#include "support/engine/process_fixture.h"
#include "support/temp_folder.h"

namespace zq {
namespace {

class PluginPackagesTest : public ProcessTest {
 protected:
  ~PluginPackagesTest() override {
    UnloadPluginPackages();
    gLoadedPackages.clear();
    gPluginCommands.clear();
  }
};

PROCESS_TEST(PluginPackagesTest, APackageIsCalledWhileLoadedAndNeverAfter) {
  std::vector<std::string> registered;
  const ScopedValue seam(gPackageRegistered, [&](const LoadedPackage& package) {
    for (const ZqRoutineEntry& routine : package.routines) {
      registered.emplace_back(reinterpret_cast<const char*>(routine.name + 1), routine.name[0]);
    }
  });
  EXPECT_FALSE(LoadPluginPackage(ZQ_TEST_COMPONENT)) << "a library without the package entry";
  EXPECT_FALSE(LoadPluginPackage(ZQ_TEST_PACKAGE_MISCOUNTING)) << "a count that is not its own";
  EXPECT_FALSE(LoadPluginPackage(ZQ_TEST_PACKAGE_MISNUMBERING)) << "a routine past the count";
  EXPECT_TRUE(registered.empty());
  ASSERT_TRUE(LoadPluginPackage(ZQ_TEST_PACKAGE));
  EXPECT_EQ(registered,
            (std::vector<std::string>{"Double it", "Count calls", "Window", "Area", "Repeat",
                                      "Ask the program", "Scale", "Of no kind"}));
  EXPECT_EQ(gLoadedPackages[0].entry.packageId, 900);

  int32_t argument = 21, result = 0;
  EXPECT_EQ(RunPluginCommandByName("Double it", &argument, result), kNoErr);
  EXPECT_EQ(result, 42);
  for (int call = 1; call <= 2; ++call) {
    EXPECT_EQ(RunPluginCommand(FindPluginCommandByName("Count calls"), nullptr, result), kNoErr);
    EXPECT_EQ(result, call) << "the work area stays the package's";
  }
  EXPECT_EQ(RunPluginCommandByName("No such", &argument, result), kErrNoSuchCommand);

  UnloadPluginPackages();
  result = 0;
  EXPECT_EQ(RunPluginCommandByName("Double it", &argument, result), kErrPackageNotLoaded);
  EXPECT_EQ(result, 0);
  ASSERT_EQ(user.errors.size(), 2);
  EXPECT_EQ(user.errors[1].code, kErrPackageNotLoaded);
  EXPECT_EQ(user.errors[1].errorClass, ErrorClassIndex::kRunPackageCommand);
}

}  // namespace
}  // namespace zq

namespace zq {
namespace {

int32_t LastEvent() {
  int32_t words[8];
  std::memcpy(words, gLoadedPackages[0].entry.workArea, sizeof words);
  return words[1];
}

PROCESS_TEST(PluginPackagesTest, AnExternalWindowOpensOnlyWhenItsRoutineTakesIt) {
  ASSERT_TRUE(LoadPluginPackage(ZQ_TEST_PACKAGE));
  const int routine = FindPluginCommandByName("Window");
  const Rect bounds = Rect::FromSize({60, 80}, 200, 120);
  EXPECT_FALSE(OpenExternalWindow(bounds, "Refused", kDocumentWindow, routine));
  EXPECT_EQ(gExternalWindowCount, 0) << "its window is gone";
  ASSERT_TRUE(OpenExternalWindow(bounds, "Keep", kDocumentWindow, routine));
  ASSERT_TRUE(OpenExternalWindow(bounds, "Plain", kDocumentWindow, routine));
  EXPECT_EQ(gExternalWindowCount, 2);
  Window* front = TbxFrontWindow();
  EXPECT_TRUE(IsExternalWindow(front));
  EXPECT_EQ(FindExternalWindowByData(55), 1);

  EXPECT_FALSE(MenuCommandToExternalWindow({262, 2})) << "the edit menu's separator";
  EXPECT_TRUE(MenuCommandToExternalWindow({262, 3}));
  EXPECT_EQ(LastEvent(), 31);
  EXPECT_TRUE(MenuCommandToExternalWindow({8200, 1}));
  EXPECT_EQ(LastEvent(), 42);
  // A key reaches the routine as the key event of its own; an update as an update.
  EXPECT_TRUE(HandleExternalWindowEvent({.what = kKeyDown, .message = 'k', .window = front}));
  EXPECT_EQ(LastEvent(), 43);
  EXPECT_TRUE(HandleExternalWindowEvent({.what = kUpdateEvent, .window = front}));
  EXPECT_EQ(LastEvent(), kUpdateEvent);
  // The routine gave no least size: the window may shrink to 100 by 70. A resize is told.
  EXPECT_EQ(front->sizeLimits.TopLeft(), (Point{100, 70}));
  // One that answers the grow question gets the least size it gave, or is never resized.
  for (const char* title : {"Small", "Fixed"}) {
    const bool fixed = title == std::string_view("Fixed");
    Window* answered = OpenExternalWindow(bounds, title, kDocumentWindow, routine);
    ASSERT_NE(answered, nullptr) << title;
    EXPECT_EQ(answered->resizesHorizontally, !fixed) << title;
    EXPECT_EQ(answered->resizesVertically, !fixed) << title;
    if (!fixed) {
      EXPECT_EQ(answered->sizeLimits.TopLeft(), (Point{150, 90}));
    }
    EXPECT_TRUE(CloseExternalWindow(answered, false)) << title;
  }
  GetWindowEntry(front)->clickProc({.where = kResizedMark});
  EXPECT_EQ(LastEvent(), 24);
  // An area that waits for an update gets it once its dependencies have changed, and only once.
  RegisterPluginArea(55);
  UpdateExternalWindows();
  EXPECT_EQ(LastEvent(), 0) << "nothing changed since the opening";
  ++gDependencyGeneration;
  UpdateExternalWindows();
  EXPECT_EQ(LastEvent(), kUpdateEvent);
  EXPECT_EQ(FindPluginArea(55), 0);
  UpdateExternalWindows();
  EXPECT_EQ(LastEvent(), 0);

  // One that its opener shows later; a process's windows close together, unless one refuses.
  Window* hidden = OpenExternalWindow(bounds, "Hidden", kDocumentWindow, routine, false);
  ASSERT_NE(hidden, nullptr);
  EXPECT_FALSE(hidden->visible);
  EXPECT_EQ(TbxFrontWindow(), front);
  CloseExternalWindowsOfProcess(CurrentProcessNumber() + 1);
  EXPECT_EQ(gExternalWindowCount, 3) << "another process owns none of them";
  CloseExternalWindowsOfProcess(CurrentProcessNumber());
  EXPECT_EQ(gExternalWindowCount, 1);
  Window* kept = TbxFrontWindow();
  EXPECT_EQ(FindExternalWindow(kept), 1);
  EXPECT_FALSE(CloseExternalWindow(kept, true)) << "the routine refused";
  UnloadPluginPackages();
  EXPECT_TRUE(CloseExternalWindow(kept, false)) << "an unloaded package is not called";
  EXPECT_EQ(gExternalWindowCount, 0);
}

int32_t WorkWord(int n) {
  int32_t words[8];
  std::memcpy(words, gLoadedPackages[0].entry.workArea, sizeof words);
  return words[n];
}

std::vector<std::string> WindowsMenuItems() {
  std::vector<std::string> items;
  const Menu* menu = TbxGetMenuHandle(kExternalWindowsMenuId);
  for (int item = 1; item <= TbxCountMItems(menu); ++item) {
    items.push_back(TbxGetMenuItemText(menu, item));
  }
  return items;
}

// The running process's menu bar lists the external windows after a separator, as they come and
// go; choosing one brings it to the front. The area record's two flags follow the events that
// turn them, and an update tells the routine where the change flags are and at what level.
PROCESS_TEST(PluginPackagesTest, TheWindowsMenuListsTheExternalWindows) {
  ASSERT_TRUE(LoadPluginPackage(ZQ_TEST_PACKAGE));
  const int routine = FindPluginCommandByName("Window");
  const Rect bounds = Rect::FromSize({60, 80}, 200, 120);
  EXPECT_EQ(TbxGetMenuHandle(kExternalWindowsMenuId), nullptr);
  Window* keep = OpenExternalWindow(bounds, "Keep", kDocumentWindow, routine);
  ASSERT_NE(keep, nullptr);
  EXPECT_FALSE(OpenExternalWindow(bounds, "Refused", kDocumentWindow, routine));
  Window* odd = OpenExternalWindow(bounds, "Sums;(1)/2", kDocumentWindow, routine);
  ASSERT_NE(odd, nullptr);
  EXPECT_EQ(WindowsMenuItems(), (std::vector<std::string>{"-", "Keep", "Sums;(1)/2"}));
  const Menu* menu = TbxGetMenuHandle(kExternalWindowsMenuId);
  EXPECT_FALSE(IsMenuItemEnabled(menu, 1)) << "the separator";

  EXPECT_EQ(TbxFrontWindow(), odd);
  EXPECT_TRUE(MenuCommandToExternalWindow({kExternalWindowsMenuId, 2}));
  EXPECT_EQ(TbxFrontWindow(), keep);
  EXPECT_FALSE(MenuCommandToExternalWindow({kExternalWindowsMenuId, 4}));

  // Events 40 and 41 turn the first flag, 21 and 22 the second.
  const int index = FindExternalWindow(keep);
  for (const auto& [what, first, second] : {std::tuple{40, true, false}, {21, true, true},
                                            {0, true, true}, {41, false, true}, {22, false, false}}) {
    SendExternalWindowEvent(index, {.what = what});
    EXPECT_EQ(ExternalWindowFlags(index), std::pair(first, second)) << "after event " << what;
  }
  // The last window keeps its flags too; past the last there is none to read.
  const int last = FindExternalWindow(odd);
  ASSERT_EQ(last, gExternalWindowCount);
  SendExternalWindowEvent(last, {.what = 40});
  EXPECT_EQ(ExternalWindowFlags(last), std::pair(true, false));
  EXPECT_EQ(ExternalWindowFlags(last + 1), std::pair(false, false));

  // Whose area waits, and whose dependencies changed, is updated with the change flags of the
  // process and its change level; 256 more while a form has a redraw to do.
  const ScopedValue level(gChangeLevel, 3);
  for (const bool redraw : {false, true}) {
    SCOPED_TRACE(redraw);
    FormRedrawPending() = redraw;
    RegisterPluginArea(55);
    ++gDependencyGeneration;
    UpdateExternalWindows();
    EXPECT_EQ(WorkWord(1), kUpdateEvent);
    EXPECT_EQ(WorkWord(5), FieldChangeFlagsReference());
    EXPECT_NE(WorkWord(5), 0);
    EXPECT_EQ(WorkWord(6), redraw ? 3 + 256 : 3);
  }

  EXPECT_TRUE(CloseExternalWindow(odd, true));
  EXPECT_EQ(WindowsMenuItems(), (std::vector<std::string>{"-", "Keep"}));
  EXPECT_TRUE(CloseExternalWindow(keep, false));
  EXPECT_EQ(TbxGetMenuHandle(kExternalWindowsMenuId), nullptr) << "gone with its separator";
  Window* again = OpenExternalWindow(bounds, "Again", kDocumentWindow, routine);
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(WindowsMenuItems(), (std::vector<std::string>{"-", "Again"}));
  EXPECT_TRUE(CloseExternalWindow(again, false));
}

}  // namespace
}  // namespace zq

namespace zq {
namespace {

// A start that ends in a package which brings the program down while it describes itself: the
// next start leaves that package out, says so once, and loads the others; it stays out until the
// file is replaced. Libraries that are no package, or refuse, or describe themselves wrongly are
// passed over as before, and the log of packages says what became of each.
PROCESS_TEST(PluginPackagesTest, APackageThatEndedTheProgramIsLeftOutUntilItIsReplaced) {
  const test::TempFolder folder;
  const auto put = [&](const char* from, const char* name) {
    std::filesystem::copy_file(from, folder / name,
                               std::filesystem::copy_options::overwrite_existing);
  };
  put(ZQ_TEST_PACKAGE, "a_good.so");
  put(ZQ_TEST_PACKAGE_CRASHING, "b_crashes.so");
  put(ZQ_TEST_COMPONENT, "c_no_package.so");
  put(ZQ_TEST_PACKAGE_REFUSING, "d_refuses.so");
  test::WriteWholeFile(folder / "e_no_library.so", AsBytes(std::string_view("text")));

  EXPECT_EXIT(
      {
        LoadPluginPackages(folder.Path());
        std::_Exit(0);
      },
      [](int status) { return !WIFEXITED(status) || WEXITSTATUS(status) != 0; }, "");

  EXPECT_EQ(LoadPluginPackages(folder.Path()), 1);
  EXPECT_EQ(gLoadedPackages.size(), 1u);
  ASSERT_EQ(user.noteTexts.size(), 1u);
  EXPECT_NE(user.noteTexts[0].find("b_crashes.so"), std::string::npos) << user.noteTexts[0];
  EXPECT_TRUE(user.noteTexts[0].starts_with("The plug-in package b_crashes.so is left out: the"))
      << user.noteTexts[0];
  const std::string log(AsText(test::ReadWholeFile(SettingsFolder() / "Packages.log")));
  for (const char* line : {"a_good.so: loaded", "b_crashes.so: left out",
                           "c_no_package.so: passed over: it is not a plug-in package",
                           "d_refuses.so: passed over: it refused",
                           "e_no_library.so: passed over: it is not a library"}) {
    EXPECT_NE(log.find(line), std::string::npos) << line << " in\n" << log;
  }

  // Later starts leave it out without a word, until another file takes its name.
  UnloadPluginPackages();
  gLoadedPackages.clear();
  gPluginCommands.clear();
  EXPECT_EQ(LoadPluginPackages(folder.Path()), 1);
  EXPECT_EQ(user.noteTexts.size(), 1u);
  UnloadPluginPackages();
  gLoadedPackages.clear();
  gPluginCommands.clear();
  put(ZQ_TEST_PACKAGE, "b_crashes.so");
  std::filesystem::last_write_time(folder / "b_crashes.so",
                                   std::filesystem::file_time_type::clock::now());
  EXPECT_EQ(LoadPluginPackages(folder.Path()), 2);
}

// A library that does not become a package is let go at once, whatever kept it out.
PROCESS_TEST(PluginPackagesTest, ALibraryThatIsNoPackageIsLetGo) {
  const test::TempFolder folder;
  for (const char* from : {ZQ_TEST_COMPONENT, ZQ_TEST_PACKAGE_REFUSING, ZQ_TEST_PACKAGE_MISCOUNTING,
                           ZQ_TEST_PACKAGE_MISNUMBERING, ZQ_TEST_PACKAGE_NAME_TOO_LONG}) {
    // A copy of its own, which nothing else in this process may have loaded.
    const std::filesystem::path path = folder.Path() / std::filesystem::path(from).filename();
    std::filesystem::copy_file(from, path);
    EXPECT_FALSE(LoadPluginPackage(PathToText(path))) << from;
    void* still = dlopen(path.c_str(), RTLD_NOW | RTLD_NOLOAD);
    EXPECT_EQ(still, nullptr) << from;
    if (still) dlclose(still);
  }
  EXPECT_TRUE(gLoadedPackages.empty() && gPluginCommands.empty());
}

// A routine's name holds 31 characters at most: a package that names one with 32 describes itself
// wrongly and is not loaded.
PROCESS_TEST(PluginPackagesTest, ARoutinesNameHoldsThirtyOneCharactersAtMost) {
  ASSERT_TRUE(LoadPluginPackage(ZQ_TEST_PACKAGE_LONGEST_NAME));
  EXPECT_EQ(FindPluginCommandByName(std::string(31, 'n')), 8);
  EXPECT_FALSE(LoadPluginPackage(ZQ_TEST_PACKAGE_NAME_TOO_LONG));
  EXPECT_EQ(gLoadedPackages.size(), 1u);
}

struct RoutineSaw {
  int process = 0;
  Rect drawing;
  bool windowsMenu = false;  // in the menu bar in force
};
RoutineSaw gSaw;

int32_t NoteWhoAsks(int32_t service, ZqPluginCallBlock*) {
  if (service == 9000) {
    gSaw = {gCurrentProcess->processNumber, gCurrentProcess->drawingRect,
            TbxGetMenuHandle(kExternalWindowsMenuId) != nullptr};
  }
  return 0;
}

// Whoever sends it an event, the routine of an external window acts for the window's owner, with
// the owner's menu bar, and draws within the window.
PROCESS_TEST(PluginPackagesTest, AnExternalWindowsRoutineActsForTheWindowsOwner) {
  const ScopedValue services(gPackageServices, &NoteWhoAsks);
  ASSERT_TRUE(LoadPluginPackage(ZQ_TEST_PACKAGE));
  const int routine = FindPluginCommandByName("Window");
  Window* window = nullptr;
  bool done = false;
  const int opener = CreateProcess(
                         [&] {
                           gCurrentProcess->EnterPhase(ProcessPhase::kRunning);
                           window = OpenExternalWindow(Rect::FromSize({60, 80}, 200, 120), "Owned",
                                                       kDocumentWindow, routine);
                           while (!done) SleepTicks(5);
                           CloseExternalWindow(window, false);
                         },
                         {.name = "Opener"})
                         .ValueOr(kNoProcess);
  while (!window) SleepTicks(5);
  const Rect mine = gCurrentProcess->drawingRect;
  SendExternalWindowEvent(FindExternalWindow(window), {.what = kUpdateEvent, .window = window});
  EXPECT_EQ(gSaw.process, opener);
  EXPECT_EQ(gSaw.drawing, window->portRect);
  EXPECT_TRUE(gSaw.windowsMenu) << "the opener's menu bar, which lists its window";
  EXPECT_EQ(TbxGetMenuHandle(kExternalWindowsMenuId), nullptr) << "this process's bar again";
  EXPECT_EQ(CurrentProcessNumber(), gCurrentProcess->processNumber);
  EXPECT_NE(gCurrentProcess->processNumber, opener);
  EXPECT_EQ(gCurrentProcess->drawingRect, mine);
  done = true;
  SleepTicks(20);
  EXPECT_EQ(gExternalWindowCount, 0);
}

}  // namespace
}  // namespace zq
