#include <gmock/gmock.h>

#include "foundation/drawing/print_pages.h"
#include "foundation/files/extra_file_types.h"
#include "platform/files/paths.h"
#include "platform/system/scoped.h"
#include "platform/system/settings.h"
#include "platform/text/text_services.h"
#include "platform/ui/controls.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/layer_settings.h"
#include "platform/ui/windows.h"
#include "shell/desktop/document_types.h"
#include "shell/desktop/file_dialogs.h"
#include "shell/desktop/machine.h"
#include "shell/desktop/print_dialog.h"
#include "shell/reporting/progress.h"
#include "support/engine/process_fixture.h"
#include "support/scripted_user.h"
#include "support/temp_folder.h"
#include "support/tool_resources.h"

namespace zq {
namespace {

namespace fs = std::filesystem;
using testing::ElementsAre;
using testing::HasSubstr;

class DesktopTest : public testing::Test {
 protected:
  DesktopTest() { EXPECT_EQ(TbxSetVol(*TbxOpenVolume(folder.Path())), kNoErr); }

  const test::ToolResources resources;
  test::TempFolder folder;
};

TEST_F(DesktopTest, SaveDialogReportsItsExtraButtonAndKeepsALongName) {
  test::ScriptedUser user;
  const std::string name(40, 'n');
  user.Screenshot("save_data_file").Click("Segments\xC9").Key(kReturnKey);
  RunAsProcess([&] {
    EXPECT_TRUE(ShowSaveDataFileDialog(name).good);
    EXPECT_EQ(gFileReplyKind, kExtraButtonReplyKind);

    const FileReply reply = ShowSaveDataFileDialog(name + ".ZQB");
    EXPECT_EQ(reply.name, name + ".ZQD");
    EXPECT_EQ(reply.type, "dat5"_cc);
    EXPECT_EQ(gFileReplyKind, kPlainReplyKind);
  });
}

TEST_F(DesktopTest, CancelGivesNoFileWhateverWasStoppedBefore) {
  test::ScriptedUser user;
  user.Click("Quit");
  RunAsProcess([] {
    gOperationInterrupted = true;
    EXPECT_FALSE(ShowFileDialog(std::array{"dat5"_cc}, FileDialogTitle::kOpenDataFile, true).good);
  });
}

// The check box of the print option is in the job dialog only while it is offered; its state
// stays from one dialog to the next.
TEST_F(DesktopTest, TheJobDialogOffersThePrintOptionAndKeepsItsState) {
  TbxSetPrintDialogCustomizer(CustomizePrintDialog);
  gOfferPrintOption = true;
  gPrintOption = false;
  PrintRecord record;
  TbxPrintDefault(record);
  const auto box = [] {
    Window* dialog = TbxFrontWindow();
    return TbxCountDialogItems(dialog) > kPrintDialogOwnItems
               ? TbxGetControlValue(TbxGetDialogItem(dialog, kPrintDialogOwnItems + 1).control)
               : -1;
  };
  std::vector<int> seen;
  test::ScriptedUser user;
  user.Do([&] { seen.push_back(box()); }).Click("Print option").Do([&] { seen.push_back(box()); });
  user.Screenshot("print_job_dialog_option").Click("Cancel");
  user.Do([&] { seen.push_back(box()); }).Click("Cancel");
  user.Do([&] { seen.push_back(box()); }).Click("Cancel");
  TbxPrOpen();
  EXPECT_FALSE(TbxPrJobDialog(record));
  EXPECT_TRUE(gPrintOption);
  EXPECT_FALSE(TbxPrJobDialog(record));
  gOfferPrintOption = false;
  EXPECT_FALSE(TbxPrJobDialog(record));
  TbxPrClose();
  EXPECT_THAT(seen, ElementsAre(0, 1, 1, -1));
  EXPECT_TRUE(gPrintOption);

  // Disabling takes the hook and its flag out again.
  PrintDialogRecord custom{.flags = 0x21};
  gOfferPrintOption = true;
  CustomizePrintDialog(true, custom);
  EXPECT_EQ(custom.flags, 0x21u | kPrintDialogHookOn);
  EXPECT_TRUE(custom.hook);
  CustomizePrintDialog(false, custom);
  EXPECT_EQ(custom.flags, 0x21u);
  EXPECT_FALSE(custom.hook);
  gOfferPrintOption = false;
  TbxSetPrintDialogCustomizer({});
}

TEST_F(DesktopTest, SeveralTypesGetACombinedFilter) {
  EXPECT_THAT(BuildFileFilter(std::array{"dat5"_cc, "data"_cc}),
              ElementsAre(FileFilter{"Data file (*.ZQD)", {"ZQD"}}));
  EXPECT_EQ(BuildFileFilter(std::array{"BAS5"_cc, "BASY"_cc}).back(),
            (FileFilter{"All these types (*.ZQB;*.ZQC)", {"ZQB", "ZQC"}}));
}

// Only the entries that have a name are offered, and only those count towards the combined filter.
TEST_F(DesktopTest, AnEntryWithoutANameIsLeftOutOfTheFilter) {
  RegisterExtraFileType({"ZQnn"_cc, "ZQN", ""});
  RegisterExtraFileType({"ZQnm"_cc, "ZQM", "Named"});
  EXPECT_THAT(BuildFileFilter(std::array{"ZQnn"_cc, "ZQnm"_cc}),
              ElementsAre(FileFilter{"Named (*.ZQM)", {"ZQM"}}));
}

// A type that nobody registered is offered by the first three characters of its code.
TEST_F(DesktopTest, AnUnregisteredTypeIsOfferedByTheStartOfItsCode) {
  test::ScriptedUser user;
  std::vector<std::string> titles;
  user.Do([&] {
    for (const auto& control : TbxFrontWindow()->controls) titles.push_back(control->title);
  });
  user.Click("Cancel");
  RunAsProcess([] { EXPECT_FALSE(ShowOpenDocumentDialog(std::array{"XYZ1"_cc}).good); });
  EXPECT_THAT(titles, testing::Contains(HasSubstr("(*.XYZ)")));
}

// Only the direct method of printing, with a clipping setting under which the layer does not clip
// by itself, turns the layer's own clipping off; the next reading gives the layer its setting back.
TEST_F(DesktopTest, OnlyTheDirectPrintMethodTurnsTheLayersClippingOff) {
  constexpr int kNoPrintClipping = 55;
  const ScopedValue mode(gPrintMode, gPrintMode);
  const ScopedValue clipping(gPrintClipping, gPrintClipping);
  const int32_t before = TbxLayerSetting(kNoPrintClipping, 7);
  for (const auto& [method, clips] : {std::pair{0, 0}, {2, 0}, {1, 1}, {1, 2}}) {
    gPrintMode = int16_t(method);
    gPrintClipping = clips;
    ReadPrintingSettings(/*readIni=*/false);
    EXPECT_EQ(TbxLayerSetting(kNoPrintClipping, 7), 7) << method << " " << clips;
  }
  gPrintMode = 1;
  gPrintClipping = 0;
  ReadPrintingSettings(/*readIni=*/false);
  EXPECT_EQ(TbxLayerSetting(kNoPrintClipping, 1), 1);
  ReadPrintingSettings(/*readIni=*/false);
  EXPECT_EQ(TbxLayerSetting(kNoPrintClipping, before), 7);
}

// Read from the debugging INI file, the direct method makes the clipping 1 whatever the file says,
// and so leaves the layer's own clipping on; the other methods keep the file's clipping.
TEST_F(DesktopTest, TheDirectPrintMethodFromTheIniFileClipsAtSettingOne) {
  constexpr int kNoPrintClipping = 55;
  const fs::path ini = SettingsFolder() / "ZQDEBUG.INI";
  const std::optional<Bytes> kept =
      fs::exists(ini) ? std::optional(test::ReadWholeFile(ini)) : std::nullopt;
  const ScopedValue mode(gPrintMode, gPrintMode);
  const ScopedValue clipping(gPrintClipping, gPrintClipping);
  const int32_t before = TbxLayerSetting(kNoPrintClipping, 7);
  struct Case {
    const char* method;
    const char* clipping;
    int16_t mode;
    int clipped;
  };
  for (const Case& test : {Case{"1", "3", 1, 1}, Case{"0", "3", 0, 3}, Case{"2", "0", 2, 0}}) {
    ASSERT_EQ(TbxWriteProfileString("ZQDEBUG.INI", "PRINTING", "Method", test.method), kNoErr);
    ASSERT_EQ(TbxWriteProfileString("ZQDEBUG.INI", "PRINTING", "Clipping", test.clipping), kNoErr);
    ReadPrintingSettings(/*readIni=*/true);
    EXPECT_EQ(gPrintMode, test.mode) << test.method;
    EXPECT_EQ(gPrintClipping, test.clipped) << test.method;
    EXPECT_EQ(TbxLayerSetting(kNoPrintClipping, 7), 7) << test.method;
  }
  TbxLayerSetting(kNoPrintClipping, before);
  if (kept) {
    test::WriteWholeFile(ini, *kept);
  } else {
    fs::remove(ini);
  }
}

// A volume with more room than a signed 32-bit count holds reports the most that it can; one that
// cannot be asked reports none.
TEST_F(DesktopTest, AVolumesFreeBytesStopAtTheLargestCount) {
  EXPECT_EQ(GetVolumeFreeBytes(VolumeRef(12345)), 0);
  if (fs::space(folder.Path()).available <= 0x7FFFFFFE) {
    GTEST_SKIP() << "this disk has too little room to show the limit";
  }
  EXPECT_EQ(GetVolumeFreeBytes(*TbxOpenVolume(folder.Path())), 0x7FFFFFFE);
}

TEST_F(DesktopTest, RegistrationWritesItsTwoFilesOnlyWhenTheyDiffer) {
  const fs::path entry = UserDataFolder() / "applications/zqtool.desktop";
  const fs::path types = UserDataFolder() / "mime/packages/zqtool.xml";
  fs::remove(entry);
  fs::remove(types);
  {
    const ScopedValue doubleByte(gScriptSystemActive, true);
    RegisterDocumentTypes();
    EXPECT_FALSE(fs::exists(entry));
    EXPECT_FALSE(fs::exists(types));
  }
  RegisterDocumentTypes();
  const Bytes written = test::ReadWholeFile(entry);
  EXPECT_THAT(std::string(AsText(written)),
              HasSubstr("Exec=\"" + ProgramFile().string() + "\" %f\n"));
  EXPECT_THAT(std::string(AsText(test::ReadWholeFile(types))), HasSubstr("pattern=\"*.ZQC\""));

  const auto longAgo = fs::last_write_time(types) - std::chrono::hours(1);
  fs::last_write_time(types, longAgo);
  test::WriteWholeFile(entry, AsBytes("moved"));
  RegisterDocumentTypes();
  EXPECT_EQ(fs::last_write_time(types), longAgo);
  EXPECT_EQ(test::ReadWholeFile(entry), written);
}

}  // namespace
}  // namespace zq
