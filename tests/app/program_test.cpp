#include <bit>
#include <fstream>
#include <random>

#include "app/application.h"
#include "app/engine_seams.h"
#include "app/menus.h"
#include "app/overview_window.h"
#include "app/program_fixture.h"
#include "app/startup.h"
#include "app/texts.h"
#include "formruntime/dialogs/dialog_variables.h"
#include "forms/lists/list_object.h"
#include "foundation/byte_order/swap_templates.h"
#include "foundation/resources/sibling_files.h"
#include "foundation/text/number_format.h"
#include "maintenance/outcome.h"
#include "platform/files/paths.h"
#include "platform/files/short_names.h"
#include "platform/graphics/port_guards.h"
#include "platform/memory/memory.h"
#include "platform/resources/resources.h"
#include "platform/system/clock.h"
#include "platform/system/fault_seam.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/frame.h"
#include "platform/ui/text_edit.h"
#include "platform/ui/windows.h"
#include "selection/index/index.h"
#include "shell/dialogs/thermometer_window.h"
#include "shell/process/run_state.h"
#include "shell/process/scheduler.h"
#include "storage/access/data_access.h"
#include "storage/access/index_requests.h"
#include "storage/records/record_helpers.h"
#include "storage/records/record_load.h"
#include "storage/records/record_save.h"
#include "support/tool_resources.h"

namespace zq {
namespace {

using std::filesystem::exists;
using testing::HasSubstr;

TEST_F(ProgramTest, VerifiesFromTheKeyboardAndLeavesTheDataAlone) {
  const auto structure = MakeSample("Shop", {.order = ByteOrder::kBig, .segmentCount = 2});
  const Bytes before = test::ReadWholeFile(folder / "Shop.ZQD");
  ExpectOpen("Shop.ZQB", "Shop.ZQD", kLiveCustomers);
  script.Key('r', kCommandKey).Key(kReturnKey);
  ExpectAlert("No damage was found");
  script.Key('q', kCommandKey);
  EXPECT_EQ(Run({structure}), 0);
  EXPECT_TRUE(test::ReadWholeFile(folder / "Shop.ZQD") == before);
}

// The overview stands behind every other window and fills the frame's work area, which it follows
// when the frame is resized.
TEST_F(ProgramTest, TheOverviewFollowsTheFrameWhenItIsResized) {
  const auto structure = MakeSample("Shop");
  const auto overview = [] {
    Window* last = TbxFirstWindow();
    while (last && last->nextWindow) last = last->nextWindow;
    return last;
  };
  const auto fillsWorkArea = [&] {
    return overview() && overview()->ContentRect() == GetFrameWorkArea();
  };
  ExpectOpen("Shop.ZQB", "Shop.ZQD", kLiveCustomers);
  script.WaitUntil(fillsWorkArea, "the overview filling the frame")
      .ResizeFrame({900, 700})
      .WaitUntil([&] { return GetFrameWorkArea().right == 900 && fillsWorkArea(); },
                 "the overview filling the larger frame")
      .ResizeFrame({700, 500})
      .WaitUntil([&] { return GetFrameWorkArea().right == 700 && fillsWorkArea(); },
                 "the overview filling the smaller frame");
  script.Key('q', kCommandKey);
  EXPECT_EQ(Run({structure}), 0);
}

TEST_F(ProgramTest, FormatsNumbersWithThePlaceholdersOfItsOwnResources) {
  const auto structure = MakeSample("Shop");
  // As a run with other resources could have left them.
  const ScopedValue stale(gFormatCharacters, FormatCharacters{.removable = '@', .zero = '@'});
  ExpectOpen("Shop.ZQB", "Shop.ZQD", kLiveCustomers);
  script.Do([] { EXPECT_EQ(FormatNumber("1234.5", "###0.00").ToString(), "1234.50"); });
  script.Key('q', kCommandKey);
  EXPECT_EQ(Run({structure}), 0);
}

TEST_F(ProgramTest, RepairDropsTheDamagedRecordAndLogsIt) {
  const auto structure = MakeSample("Shop", {.damage = SampleDamage::kChecksum});
  StartOperation(kVerify);
  ExpectAlert("The data file was not changed");
  ExpectOpen("Shop.ZQB", "Shop.ZQD", kLiveCustomers);
  StartOperation(kRepair);
  script.WaitUntil([] { return FindFormObjectRect(TbxFrontWindow(), "mess0").has_value(); })
      .Screenshot("repair_alert")
      .Do([] {
        for (Window* window = TbxFirstWindow(); window; window = window->nextWindow) {
          EXPECT_FALSE(IsThermometerWindow(window));
        }
      });
  ExpectAlert("will now be removed");
  ExpectClean();
  ExpectOpen("Shop.ZQB", "Shop.ZQD", kLiveCustomers - 1);
  Choose(kQuitCommand);
  EXPECT_EQ(Run({structure}), 0);
  EXPECT_THAT(Log(), HasSubstr("Record 1 of table 1 (Customers):"));
}

TEST_F(ProgramTest, AReadOnlyDatabaseSaysSoBeforeARepairAndNamesNoLogThatIsNotThere) {
  const auto structure = MakeSample("Shop", {.damage = SampleDamage::kChecksum});
  const Bytes before = test::ReadWholeFile(folder / "Shop.ZQD");
  std::filesystem::permissions(folder / "Shop.ZQD", std::filesystem::perms(0444));
  std::filesystem::permissions(folder.Path(), std::filesystem::perms(0555));
  ExpectOpen("Shop.ZQB", "Shop.ZQD", kLiveCustomers);
  script.Screenshot("read-only").Do([] {
    EXPECT_THAT(DatabaseNotes(),
                testing::ElementsAre(HasSubstr("copied into a folder that can be written to"),
                                     HasSubstr("log cannot be written")));
  });
  StartOperation(kRepair);
  ExpectAlert("in a folder that can be written to");
  // The choice of the operation does not promise a list in the log either.
  Choose(kVerifyCommand);
  script.WaitForWindow("Verify and Repair").Screenshot("verify_without_log").Do([] {
    EXPECT_THAT(TbxGetDialogItemText(TbxFrontWindow(), 8), HasSubstr("No log can be kept here"));
  });
  script.ClickItem(kVerify).ClickItem(kOkItem);
  ExpectAlert("The findings cannot be listed");
  Choose(kQuitCommand);
  EXPECT_EQ(Run({structure}), 0);
  std::filesystem::permissions(folder.Path(), std::filesystem::perms::owner_all);
  EXPECT_TRUE(test::ReadWholeFile(folder / "Shop.ZQD") == before);
  EXPECT_FALSE(exists(folder / "ZQTool.log"));
}

// No progress window stays behind an alert that a verify shows, whether it ends the work or comes
// in its middle. Damaged bookkeeping leads to the rebuild; when its file dialog is cancelled, the
// main window and the log still say what the verify found, and that nothing was changed.
TEST_F(ProgramTest, AVerifyThatFindsDamagedBookkeepingSaysSoWhenTheRebuildIsCancelled) {
  const auto structure = MakeSample("Shop", {.damage = SampleDamage::kSharedBlock});
  const Bytes before = test::ReadWholeFile(folder / "Shop.ZQD");
  const auto alone = [this](std::string shot) {
    script.WaitUntil([] { return FindFormObjectRect(TbxFrontWindow(), "mess0").has_value(); })
        .Screenshot(shot)
        .Do([] {
          for (Window* window = TbxFirstWindow(); window; window = window->nextWindow) {
            EXPECT_FALSE(IsThermometerWindow(window));
          }
        });
  };
  StartOperation(kVerify);
  alone("verify_bookkeeping_damaged");
  ExpectAlert("bookkeeping is damaged");
  alone("verify_rebuild_follows");
  ExpectAlert("has to be rebuilt");
  script.WaitUntil([] { return !FindFormObjectRect(TbxFrontWindow(), "mess0").has_value(); })
      .Key(kEscapeKey)
      .WaitUntil([] { return TbxFrontWindow() && !GetWindowDialog(TbxFrontWindow()); })
      .Screenshot("verify_found_after_cancelled_rebuild")
      .Do([] {
        ASSERT_TRUE(gLastOutcome);
        EXPECT_EQ(gLastOutcome->operation, "Verify");
        EXPECT_THAT(gLastOutcome->verdict, HasSubstr("bookkeeping is damaged"));
        EXPECT_THAT(gLastOutcome->verdict, HasSubstr("The data file was not changed."));
      });
  ExpectOpen("Shop.ZQB", "Shop.ZQD", kLiveCustomers);
  Choose(kQuitCommand);
  EXPECT_EQ(Run({structure}), 0);
  EXPECT_TRUE(test::ReadWholeFile(folder / "Shop.ZQD") == before);
  EXPECT_THAT(Log(), testing::MatchesRegex("(.|\r|\n)*Verify, [0-9:]+: The data file's own "
                                           "bookkeeping is damaged(.|\r|\n)*"));
}

class ZeroedHeaderTest : public ProgramTest {
 protected:
  ZeroedHeaderTest() {
    ExpectAlert("The header of the data file Shop.ZQD is damaged");
    script.WaitForWindow("Data Segments").Key(kReturnKey);
    ExpectAlert("has to be rebuilt");
  }

  const std::filesystem::path structure = MakeSample("Shop", {.damage = SampleDamage::kFileHeader});
  const Bytes damaged = test::ReadWholeFile(folder / "Shop.ZQD");
};

TEST_F(ZeroedHeaderTest, LeadsToTheRebuildAfterWhichRebuildIsNotOfferedAndSaysWhy) {
  script.Click("Rebuild").ChooseFile(folder / "Saved");
  Choose(kVerifyCommand);
  script.WaitForWindow("Verify and Repair").Screenshot("rebuild-not-offered").Do([] {
    Window* dialog = TbxFrontWindow();
    EXPECT_FALSE(TbxGetDialogItem(dialog, kRebuild).control->IsActive());
    EXPECT_THAT(TbxGetDialogItemText(dialog, 10), HasSubstr("has just been rebuilt"));
  });
  script.Click("Cancel");
  ExpectClean();
  ExpectOpen("Shop.ZQB", "Saved.ZQD", kLiveCustomers);
  Choose(kQuitCommand);
  EXPECT_EQ(Run({structure}), 0);
  EXPECT_TRUE(test::ReadWholeFile(folder / "Shop_.ZQD") == damaged);

  // The next opening finds the new file by itself, and does not offer the old one beside it.
  ExpectOpen("Shop.ZQB", "Saved.ZQD", kLiveCustomers);
  Choose(kQuitCommand);
  EXPECT_EQ(Run({structure}), 0);
}

TEST_F(ZeroedHeaderTest, QuitsWhenTheRebuildIsDeclined) {
  script.Click("Cancel");
  ExpectAlert("will now quit");
  EXPECT_EQ(Run({structure}), 0);
  EXPECT_TRUE(test::ReadWholeFile(folder / "Shop.ZQD") == damaged);
}

// The alert names the file whose header it means, here one of noise.
TEST_F(ProgramTest, ADataFileOfRandomBytesIsNamedInTheDamagedHeaderAlert) {
  const auto structure = MakeSample("Shop");
  const uintmax_t size = std::filesystem::file_size(folder / "Shop.ZQD");
  std::minstd_rand random(63);
  std::string noise(size, '\0');
  for (char& byte : noise) byte = static_cast<char>(random());
  // As in half of such files, the first word is not the negative mark of a data file: the header
  // is taken as damaged rather than as another kind of file's.
  noise[std::endian::native == std::endian::little ? 3 : 0] &= 0x7F;
  std::ofstream(folder / "Shop.ZQD", std::ios::binary | std::ios::trunc) << noise;
  script.WaitUntil([] { return FindFormObjectRect(TbxFrontWindow(), "mess0").has_value(); })
      .Screenshot("random_bytes_header_damaged");
  ExpectAlert("The header of the data file Shop.ZQD is damaged");
  script.WaitForWindow("Data Segments").Key(kReturnKey);
  ExpectAlert("has to be rebuilt");
  script.Click("Cancel");
  ExpectAlert("will now quit");
  EXPECT_EQ(Run({structure}), 0);
  EXPECT_EQ(std::filesystem::file_size(folder / "Shop.ZQD"), size);
}

TEST_F(ProgramTest, ACopyBecomesTheOpenDatabaseAndOpensByItsDataFile) {
  const auto structure = MakeSample("Shop");
  std::filesystem::create_directory(folder / "new");
  Choose(kCopyCommand);
  script.ChooseFile(folder / "new/Copy").ChooseFile(folder / "new/Data");
  ExpectClean();
  ExpectOpen("Copy.ZQB", "Data.ZQD", kLiveCustomers);
  Choose(kQuitCommand);
  EXPECT_EQ(Run({structure}), 0);
  EXPECT_TRUE(exists(folder / "new/ZQTool.log"));

  ExpectOpen("Copy.ZQB", "Data.ZQD", kLiveCustomers);
  Choose(kQuitCommand);
  EXPECT_EQ(Run({folder / "new/Data.ZQD"}), 0);
}

// The file dialog asks where to save the copy of the structure, and offers the structure's name
// followed by "2", beside it: Return takes that.
TEST_F(ProgramTest, ACopyOffersTheStructuresNameFollowedByATwo) {
  const auto structure = MakeSample("Shop");
  Choose(kCopyCommand);
  script
      .WaitUntil(
          [] {
            const Window* front = TbxFrontWindow();
            return front && front->windowKind == kFileDialogWindowKind;
          },
          "the file dialog")
      .Do([] { EXPECT_EQ(TbxFrontWindow()->title, "Save the Copy of the Structure File"); })
      .Key(kReturnKey);
  script.ChooseFile(folder / "Data");
  ExpectClean();
  ExpectOpen("Shop2", "Data.ZQD", kLiveCustomers);
  Choose(kQuitCommand);
  EXPECT_EQ(Run({structure}), 0);
  EXPECT_TRUE(exists(folder / "Shop2.ZQB"));
}

// While the resources of the structure are copied, a small window says which; it has gone before
// the copy asks where to put the data file.
TEST_F(ProgramTest, TheWindowThatNamesEachResourceCopiedGoesWithTheStructuresCopy) {
  const auto structure = MakeSample("Shop");
  std::filesystem::create_directory(folder / "new");
  const auto messageWindow = [] {
    for (Window* window = TbxFirstWindow(); window; window = window->nextWindow) {
      if (window->portRect.Width() == 300 && window->portRect.Height() == 80) return window;
    }
    return static_cast<Window*>(nullptr);
  };
  const auto fileDialog = [] {
    const Window* front = TbxFrontWindow();
    return front && front->windowKind == kFileDialogWindowKind;
  };
  Choose(kCopyCommand);
  script.ChooseFile(folder / "new/Copy")
      .CatchMoment(
          [&] {
            if (!fileDialog() || !exists(folder / "new/Copy.RSR.part1")) return false;
            EXPECT_FALSE(messageWindow());
            return true;
          },
          "the question of the data file")
      .ChooseFile(folder / "new/Data");
  ExpectOpen("Copy.ZQB", "Data.ZQD", kLiveCustomers);
  Choose(kQuitCommand);
  EXPECT_EQ(Run({structure}), 0);
}

// A structure that is marked so is not copied: only its data file is, and the copy of the data
// becomes the open one beside the structure as it was. One of the marks does not even ask where.
TEST_F(ProgramTest, AMarkedStructureHasOnlyItsDataCopied) {
  const struct {
    const char* name;
    SampleResource mark;
    bool asksWhere;
  } cases[] = {{"Kept", {"XXZQ"_cc, 128, Bytes(4)}, true},
               {"Kept129", {"XXZQ"_cc, 129, Bytes(4)}, true},
               {"Kept130", {"XXZQ"_cc, 130, Bytes(4)}, true},
               {"Fixed", {"VART"_cc, 0, Bytes(4)}, false}};
  for (const auto& [name, mark, asksWhere] : cases) {
    SCOPED_TRACE(name);
    const auto structure = MakeSample(name, {.resources = {mark}});
    const Bytes data = test::ReadWholeFile(folder / (std::string(name) + ".ZQD"));
    std::filesystem::create_directory(folder / name / "");
    Choose(kCopyCommand);
    if (asksWhere) script.ChooseFile(folder / name / "Copy");
    script.ChooseFile(folder / name / "Data").Do([] {
      ASSERT_TRUE(gLastOutcome);
      EXPECT_THAT(gLastOutcome->verdict, HasSubstr("records were copied into"));
    });
    ExpectClean();
    ExpectOpen(std::string(name) + ".ZQB", "Data.ZQD", kLiveCustomers);
    Choose(kQuitCommand);
    EXPECT_EQ(Run({structure}), 0);
    EXPECT_TRUE(exists(folder / name / "Data.ZQD"));
    EXPECT_FALSE(exists(folder / name / "Copy.ZQB"));
    EXPECT_FALSE(exists(folder / name / "Copy.RSR"));
    EXPECT_TRUE(test::ReadWholeFile(folder / (std::string(name) + ".ZQD")) == data);
  }
}

// The guide is handed to the desktop's opener, which runs the user's viewer; when there is no
// opener, the user is told where the guide is. (How long an opener that fails takes to say so is
// the machine's affair, which the clock of these tests does not follow.)
TEST_F(ProgramTest, TheUserGuideIsHandedToTheDesktopOrItsPlaceIsTold) {
  const auto structure = MakeSample("Shop");
  const std::filesystem::path openers = folder / "bin";
  std::filesystem::create_directory(openers);
  const std::string path = std::getenv("PATH") ? std::getenv("PATH") : "";
  const ScopeExit restored([&] { setenv("PATH", path.c_str(), 1); });
  setenv("PATH", openers.c_str(), 1);
  const struct {
    const char* what;
    std::optional<int> status;  // of the opener, when there is one
  } cases[] = {{"an opener that works", 0}, {"none", std::nullopt}};
  for (const auto& [what, status] : cases) {
    SCOPED_TRACE(what);
    const std::filesystem::path opener = openers / "xdg-open";
    std::filesystem::remove(opener);
    if (status) {
      test::WriteWholeFile(opener, AsBytes("#!/bin/sh\nexit " + std::to_string(*status) + "\n"));
      std::filesystem::permissions(opener, std::filesystem::perms::owner_all);
    }
    Choose(kUserGuideCommand);
    if (status == 0) {
      script.Do([] { EXPECT_FALSE(FindFormObjectRect(TbxFrontWindow(), "mess0")); });
    } else {
      ExpectAlert("user-guide.md");
    }
    Choose(kQuitCommand);
    EXPECT_EQ(Run({structure}), 0);
  }
}

// The user's own settings may ask for more memory than the program takes: it says so, and ends
// before it opens anything.
TEST_F(ProgramTest, SettingsThatAskForTooMuchMemoryAreToldAndTheProgramEnds) {
  constexpr int32_t kTooMuchMemory = 7'000'000;
  constexpr int32_t kMemoryAmountOffset = 44;
  const auto structure = MakeSample("Shop");
  const Bytes data = test::ReadWholeFile(folder / "Shop.ZQD");
  // The settings are put back as they were, for the tests that this process runs next.
  std::map<std::filesystem::path, Bytes> former;
  for (const auto& entry : std::filesystem::directory_iterator(SettingsFolder())) {
    if (entry.is_regular_file()) former[entry.path()] = test::ReadWholeFile(entry.path());
  }
  const ScopeExit putBack([&] {
    for (const auto& entry : std::filesystem::directory_iterator(SettingsFolder())) {
      if (entry.is_regular_file() && !former.contains(entry.path()))
        std::filesystem::remove(entry.path());
    }
    for (const auto& [path, bytes] : former) test::WriteWholeFile(path, bytes);
  });
  {
    const test::ToolResources resources;
    const ByteSpan own = TbxGetResource("CUST"_cc, 0).Span();
    Bytes settings(own.begin(), own.end());
    ASSERT_GT(settings.size(), size_t{kMemoryAmountOffset + 4});
    StoreInteger<int32_t>(settings.data() + kMemoryAmountOffset, kTooMuchMemory, kNativeOrder);
    std::filesystem::create_directories(SettingsFolder());
    const VolumeRef there = *TbxOpenVolume(SettingsFolder());
    const ScopedDefaultVolume here(there);
    const Str255 name = GetIndexedString(kPreferencesNameText);
    IgnoreError(CreateRsrFile(name));  // they may be there already
    const ResFileRef file = OpenRsrFile(name, there, FilePermission::kReadWrite);
    ASSERT_NE(file, kNoResFile);
    {
      const ScopedResFile current(file);
      ASSERT_EQ(TbxAddResource(TbxNewHandleFrom(settings), "CUST"_cc, 0), kNoErr);
    }
    ASSERT_EQ(TbxUpdateResFile(file), kNoErr);
    ASSERT_EQ(TbxCloseResFile(file), kNoErr);
  }
  script.WaitForWindow("ZQ Maintenance Tool").Screenshot("too_much_memory").Type("\n");
  EXPECT_EQ(Run({structure}), EXIT_FAILURE);
  EXPECT_TRUE(test::ReadWholeFile(folder / "Shop.ZQD") == data);
  EXPECT_FALSE(exists(folder / "ZQTool.log"));
}

// As the layer names the preferences' resource file.
std::string PreferencesFileName() {
  const test::ToolResources resources;
  return SetShortExtension(GetIndexedString(kPreferencesNameText).View(), "RSR").ToString();
}

// Where the user's settings folder cannot be made, the preferences are kept beside the program
// and the program runs as usual.
TEST_F(ProgramTest, WithoutASettingsFolderThePreferencesLiveBesideTheProgram) {
  const auto structure = MakeSample("Shop");
  const std::filesystem::path own = ProgramFolder() / PreferencesFileName();
  ASSERT_FALSE(exists(own));
  const std::filesystem::path blocker = folder / "not a folder";
  test::WriteWholeFile(blocker, Bytes{1});
  const std::string settings = std::getenv("XDG_CONFIG_HOME");
  setenv("XDG_CONFIG_HOME", blocker.c_str(), 1);
  const ScopeExit putBack([&] {
    setenv("XDG_CONFIG_HOME", settings.c_str(), 1);
    std::filesystem::remove(own);
  });
  ExpectOpen("Shop.ZQB", "Shop.ZQD", kLiveCustomers);
  Choose(kQuitCommand);
  EXPECT_EQ(Run({structure}), 0);
  EXPECT_TRUE(exists(own));
  EXPECT_TRUE(std::filesystem::is_regular_file(blocker));
}

// Templates that do not read leave big-endian files unreadable: the program ends before it opens
// anything, and the database is left as it was.
TEST_F(ProgramTest, ByteOrderTemplatesThatDoNotReadEndTheProgram) {
  const auto structure = MakeSample("Shop");
  if (HasByteSwapTemplates()) GTEST_SKIP() << "an earlier run in this process left its templates";
  const Bytes data = test::ReadWholeFile(folder / "Shop.ZQD");
  const std::filesystem::path preferences = SettingsFolder() / PreferencesFileName();
  ASSERT_FALSE(exists(preferences));
  const ScopeExit putBack([&] { std::filesystem::remove(preferences); });
  {
    const VolumeRef there = *TbxOpenVolume(SettingsFolder());
    const ScopedDefaultVolume here(there);
    ASSERT_EQ(TbxCreateResFile(preferences.filename().string()), kNoErr);
    const ResFileRef file =
        TbxOpenRFPerm(preferences.filename().string(), there, FilePermission::kReadWrite);
    ASSERT_NE(file, kNoResFile);
    {
      const ScopedResFile current(file);
      const std::string_view cut = "Cut 6\nWords\n";
      ASSERT_EQ(TbxAddResource(TbxNewHandleFrom(Bytes(cut.begin(), cut.end())), "Swap"_cc, 256),
                kNoErr);
    }
    ASSERT_EQ(TbxUpdateResFile(file), kNoErr);
    ASSERT_EQ(TbxCloseResFile(file), kNoErr);
  }
  EXPECT_EQ(Run({structure}), EXIT_FAILURE);
  EXPECT_FALSE(HasByteSwapTemplates());
  EXPECT_TRUE(test::ReadWholeFile(folder / "Shop.ZQD") == data);
  EXPECT_FALSE(exists(folder / "ZQTool.log"));
}

// The tool's own file is opened for reading only: what the tool keeps in it, such as the places of
// its dialogs, goes to the preferences, which are read first whenever the tool's file is current.
TEST_F(ProgramTest, ThePreferencesStandInForTheToolsOwnFile) {
  const std::filesystem::path preferences = SettingsFolder() / PreferencesFileName();
  const ScopeExit putBack([&] { std::filesystem::remove(preferences); });
  const Bytes own = test::ReadWholeFile(TbxApplicationResFilePath());
  constexpr FourCC kKept = "Kept"_cc;
  {
    ASSERT_TRUE(OpenPreferencesAndResources());
    const ScopeExit closeAll([] { IgnoreError(TbxCloseAllResFiles()); });
    const ScopedResFile toolFile(kSystemResFile);
    ASSERT_EQ(TbxAddResource(TbxNewHandleFrom(AsBytes("place")), kKept, 1), kNoErr);
    ASSERT_EQ(TbxUpdateResFile(kSystemResFile), kNoErr);
  }
  EXPECT_TRUE(test::ReadWholeFile(TbxApplicationResFilePath()) == own);
  {
    ASSERT_TRUE(OpenPreferencesAndResources());
    const ScopeExit closeAll([] { IgnoreError(TbxCloseAllResFiles()); });
    const ScopedResFile toolFile(kSystemResFile);
    const RawHandle kept = TbxGetResource(kKept, 1);
    ASSERT_TRUE(kept);
    EXPECT_EQ(AsText(kept.Span()), "place");
  }
}

TEST_F(ProgramTest, OpensAnotherDatabaseTwice) {
  const auto first = MakeSample("First");
  const auto second = MakeSample("Second", {.order = ByteOrder::kBig, .password = "open"});
  Choose(kOpenAnotherCommand);
  script.ChooseFile(second).WaitForWindow("Password").Type("open\n");
  ExpectOpen("Second.ZQB", "Second.ZQD", kLiveCustomers);
  ExpectClean();
  Choose(kOpenAnotherCommand);
  script.Click("Cancel");  // and the open database stays open
  ExpectOpen("Second.ZQB", "Second.ZQD", kLiveCustomers);
  Choose(kOpenAnotherCommand);
  script.ChooseFile(first);
  ExpectOpen("First.ZQB", "First.ZQD", kLiveCustomers);
  ExpectClean();
  Choose(kQuitCommand);
  EXPECT_EQ(Run({first}), 0);
}

TEST_F(ProgramTest, SaysWhyAFileWillNotDoAndAsksForAnotherBesideIt) {
  std::filesystem::create_directories(folder / "inner/Folder.ZQB");
  test::WriteWholeFile(folder / "inner/notes.txt", {});
  test::WriteWholeFile(folder / "inner/Alone.ZQD", {});
  test::WriteWholeFile(folder / "inner/Empty.ZQB", {});
  test::WriteWholeFile(folder / "inner/Text.ZQB", AsBytes("Customers;Orders;Lines\r\n1;2;3\r\n"));
  Bytes noise(4096);
  for (size_t at = 0; at < noise.size(); ++at) noise[at] = uint8_t(at * 7919 % 251);
  test::WriteWholeFile(folder / "inner/Noise.ZQB", noise);
  for (const auto& [name, reason] : {std::pair{"Missing.ZQB", "cannot be found"},
                                     {"notes.txt", "neither a structure file"},
                                     {"Alone.ZQD", "that goes with this data file"},
                                     {"Folder.ZQB", "is a folder"},
                                     {"Empty.ZQB", "is not a ZQ structure file"},
                                     {"Text.ZQB", "is not a ZQ structure file"},
                                     {"Noise.ZQB", "is not a ZQ structure file"}}) {
    SCOPED_TRACE(name);
    ExpectAlert(reason);
    const auto isFileDialog = [] {
      return TbxFrontWindow() && TbxFrontWindow()->windowKind == kFileDialogWindowKind;
    };
    script.WaitUntil(isFileDialog, "the file dialog").Do([this] {
      EXPECT_EQ(TbxVolumeFolder(TbxGetVol()), folder / "inner");
    });
    script.Click("Quit");
    EXPECT_EQ(Run({folder / "inner" / name}), 0);
  }
}

TEST_F(ProgramTest, ADatabaseThatLostItsResourceFileOpensAsIfItWereEmpty) {
  const auto structure = MakeSample("Shop");
  std::filesystem::remove(folder / "Shop.RSR");
  ExpectOpen("Shop.ZQB", "Shop.ZQD", kLiveCustomers);
  script.Screenshot("absent-resource-file").Do([] {
    EXPECT_THAT(DatabaseNotes(),
                testing::Contains(HasSubstr(
                    "Shop.RSR was not found. The database opened as if that file were empty")));
  });
  ExpectClean();
  Choose(kCopyCommand);
  script.ChooseFile(folder / "Copy").ChooseFile(folder / "Data");
  ExpectClean();
  ExpectOpen("Copy.ZQB", "Data.ZQD", kLiveCustomers);
  script.Do([] { EXPECT_THAT(DatabaseNotes(), testing::IsEmpty()); });
  Choose(kQuitCommand);
  EXPECT_EQ(Run({structure}), 0);
  EXPECT_FALSE(exists(folder / "Shop.RSR"));  // nothing had to be stored in it
  EXPECT_TRUE(exists(folder / "Copy.RSR"));
}

TEST_F(ProgramTest, ADataFileThatWasNeverOpenedFindsItsNamesake) {
  MakeSample("Shop");
  ExpectOpen("Shop.ZQB", "Shop.ZQD", kLiveCustomers);
  Choose(kQuitCommand);
  EXPECT_EQ(Run({folder / "Shop.ZQD"}), 0);
}

TEST_F(ProgramTest, TheAboutBoxGivesTheVersionAndListsTheTables) {
  const auto structure = MakeSample("Shop");
  Choose(kAboutCommand);
  script.WaitForWindow("About the ZQ Maintenance Tool").Screenshot("about").Do([this] {
    DialogRecord& about = *GetWindowDialog(TbxFrontWindow());
    EXPECT_EQ(GetDialogText(about, "version").ToString(),
              "Version " + std::string(kProgramVersion));
    const ListObject* list = FindList(GetDialogLong(about, "List1"));
    ASSERT_TRUE(list && list->RowCount() == 3);
    EXPECT_EQ(list->ItemAt(kCustomers)->text, "Customers");
    EXPECT_EQ(list->ItemAt(kCustomers)->id, kLiveCustomers);

    // A row ends, before the scroll bar, in four small icons: one for each access right. This
    // user has every right, and each has an icon of its own. The first row is selected: the
    // second is looked at.
    const Rect rows = *FindFormObjectRect(TbxFrontWindow(), "List1");
    const int top = rows.top + 1 + list->minRowHeight;  // inside the frame
    std::vector<std::vector<Pixel>> icons(4);
    for (int right = 0; right < 4; ++right) {
      const int left = rows.right - kScrollBarWidth - (4 - right) * 16;
      for (int v = top; v < top + 16; ++v) {
        for (int h = left; h < left + 16; ++h) icons[right].push_back(script.PixelAt({h, v}));
      }
      EXPECT_NE(std::ranges::count(icons[right], kBlackPixel), 0) << right;
      for (int other = 0; other < right; ++other) EXPECT_NE(icons[right], icons[other]) << right;
    }
  });
  script.Key(kReturnKey);
  Choose(kQuitCommand);
  EXPECT_EQ(Run({structure}), 0);
}

TEST_F(ProgramTest, GivingUpAtThePasswordQuits) {
  const auto structure = MakeSample("Shop", {.password = "open"});
  script.WaitForWindow("Password").Key(kEscapeKey);
  EXPECT_EQ(Run({structure}), 0);
}

TEST_F(ProgramTest, TheCloseBoxQuitsOutOfEveryKindOfDialog) {
  const auto structure = MakeSample("Shop");
  for (const MenuChoice command : {kVerifyCommand, kCopyCommand, kOpenAnotherCommand}) {
    Choose(command);
    script.CloseFrame();
    EXPECT_EQ(Run({structure}), 0);
  }
  StartOperation(kVerify);
  script.WaitForWindow("ZQ Maintenance Tool").CloseFrame();
  EXPECT_EQ(Run({structure}), 0);
}

TEST_F(ProgramTest, TheQuitFlushesAndEndsAProcessThatWillNotStop) {
  const auto structure = MakeSample("Shop");
  const auto addAndHang = [] {
    ASSERT_EQ(LoadCurrentRecord(kNewRecord, kCustomers), kNoErr);
    ASSERT_EQ(SaveRecord(kCustomers), kNoErr);
    for (;;) SleepTicks(10);
  };
  script.Do([&] {
    EXPECT_TRUE(CreateProcess(addAndHang, {.name = "Stubborn", .waitForStart = false}).Ok());
  });
  script.WaitTicks(30).CloseFrame();
  EXPECT_EQ(Run({structure}), 0);

  ExpectOpen("Shop.ZQB", "Shop.ZQD", kLiveCustomers + 1);
  ExpectClean();
  Choose(kQuitCommand);
  EXPECT_EQ(Run({structure}), 0);
}

// Indexes that are missing are built after the opening, by a process of their own. A quit while it
// builds stops it and waits for it, and the index that was cut short is built at the next opening.
TEST_F(ProgramTest, AQuitWhileIndexesAreBuiltStopsTheBuildWhichTheNextOpeningMakesAgain) {
  constexpr int64_t kSlowRead = 20;  // milliseconds
  const auto structure = MakeSample("Shop", {.buildsIndexes = false});
  // Each read of the data file takes a while, so that the build gives the others their turns.
  std::optional<ScopedValue<decltype(gFaultHook)>> slowDisk(
      std::in_place, gFaultHook, [](SystemCall call, std::string_view path) {
        if (call == SystemCall::kRead && path.ends_with(".ZQD")) AdvanceVirtualClock(kSlowRead);
        return kNoErr;
      });
  bool caught = false;
  script.CatchMoment(
      [&caught] {
        const ProcessRecord* indexing = ProcessByNumber(Scheduler().indexingProcess);
        caught = indexing && !indexing->ended() && IndexQueue().building.has_value();
        return caught;
      },
      "an index being built");
  script.CloseFrame();
  EXPECT_EQ(Run({structure}), 0);
  ASSERT_TRUE(caught);
  EXPECT_EQ(Scheduler().indexingProcess, kNoProcess);
  slowDisk.reset();

  bool missing = false;
  script.CatchMoment(
      [&missing] {
        if (!DatabaseIsOpen()) return false;
        missing = (*TableFields(kCustomers))[1].Has(kFieldIndexMissing) ||
                  !IndexQueue().indexRequests.empty();
        return true;
      },
      "the opening");
  script.WaitUntil(
      [] {
        return IndexQueue().indexRequests.empty() && Scheduler().indexingProcess == kNoProcess;
      },
      "the indexes built");
  ExpectClean();
  script.Do([] {
    for (int table = 1; table <= TableCount(); ++table) {
      EXPECT_TRUE(HasUsableIndex((*TableFields(table))[1])) << table;
      EXPECT_EQ(FindRecordByIndexedValue(FieldValue::Longint(3), 1, table), 2) << table;
    }
  });
  Choose(kQuitCommand);
  EXPECT_EQ(Run({structure}), 0);
  EXPECT_TRUE(missing);
}

// Texts being edited take their words as names do: brackets and accented letters belong to them,
// an operator does not.
TEST(StartupHooks, TextsBeingEditedMoveByTheWordsOfNames) {
  InstallStartupHooks();
  Window* window = TbxNewWindow({.bounds = {60, 20, 160, 300}});
  const ScopedPort port{window};
  const Rect rect{0, 0, 48, 200};
  const OwnedTextEdit edit(TbxTENew(rect, rect));
  TbxTESetText("a[\x8E+b", edit.get());
  TbxTEActivate(edit.get());
  TbxTESetSelect(0, 0, edit.get());
  TbxTEKey(kRightArrowKey, edit.get(), kCommandKey);
  EXPECT_EQ(edit->selStart, 3);
  TbxSetWordBreak(nullptr);
  TbxTESetSelect(0, 0, edit.get());
  TbxTEKey(kRightArrowKey, edit.get(), kCommandKey);
  EXPECT_NE(edit->selStart, 3);  // without the hook, the bracket ends the word
  InstallStartupHooks();
  TbxDisposeWindow(window);
}

}  // namespace
}  // namespace zq
