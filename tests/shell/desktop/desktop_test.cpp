#include <gmock/gmock.h>

#include "platform/files/paths.h"
#include "platform/ui/dialogs.h"
#include "shell/desktop/document_types.h"
#include "shell/desktop/file_dialogs.h"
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

TEST_F(DesktopTest, RegistrationWritesItsTwoFilesOnlyWhenTheyDiffer) {
  const fs::path entry = UserDataFolder() / "applications/zqtool.desktop";
  const fs::path types = UserDataFolder() / "mime/packages/zqtool.xml";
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
