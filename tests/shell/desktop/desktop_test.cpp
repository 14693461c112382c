#include <gmock/gmock.h>

#include "platform/files/paths.h"
#include "shell/desktop/document_types.h"
#include "shell/desktop/file_dialogs.h"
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
  EXPECT_THAT(std::string(AsText(written)), HasSubstr("Exec=\"" + ProgramFile().string() + "\" %f\n"));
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
