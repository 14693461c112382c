/*
 * Turns the common steps of the program tests into entries of the script, which plays while Run is
 * inside the application. Checks on windows, the open database or the last outcome therefore sit
 * in lambdas that run later and hold copies of their arguments. MakeSample, Files and Log work at
 * once on the test's folder, so their place before or after Run matters.
 */
#include "app/program_fixture.h"

#include "app/application.h"
#include "app/engine_seams.h"
#include "app/menus.h"
#include "formruntime/dialogs/dialog_variables.h"
#include "maintenance/outcome.h"
#include "platform/ui/dialogs.h"
#include "shell/process/run_state.h"
#include "storage/access/data_access.h"
#include "storage/open/open_database.h"
#include "storage/records/record_helpers.h"

namespace zq {

std::filesystem::path ProgramTest::MakeSample(std::string name, const SampleOptions& options,
                                              int32_t records) {
  // As the program does before it opens anything, since the maker saves records with indexes.
  InstallEngineSeams();
  const test::ToolResources resources;
  const std::filesystem::path structure = folder / (name + ".ZQB");
  // A failure is recorded but does not stop the test; the path is returned regardless.
  EXPECT_EQ(MakeSampleDatabase(structure, StandardSampleTables(records), options), kNoErr);
  return structure;
}

int ProgramTest::Run(const std::vector<std::filesystem::path>& files) {
  const int status = ApplicationMain({files});
  // Nothing may stay open after the quit, since a test may call Run again in the same process.
  EXPECT_FALSE(DatabaseIsOpen());
  EXPECT_EQ(TbxFirstWindow(), nullptr);
  return status;
}

void ProgramTest::StartOperation(Operation operation) {
  Choose(kVerifyCommand);
  // The enum values are the dialog's item numbers, so kRebuild clicks item 6 before OK.
  script.ClickItem(operation).ClickItem(kOkItem);
}

void ProgramTest::WaitForAlert(std::string part) {
  // The text looked for also names the wait.
  script.WaitUntil([] { return FindFormObjectRect(TbxFrontWindow(), "mess0").has_value(); }, part);
  script.Do([part] {
    const Str255 text = GetDialogText(*GetWindowDialog(TbxFrontWindow()), "mess0");
    EXPECT_THAT(text.ToString(), testing::HasSubstr(part));
  });
}

void ProgramTest::ExpectAlert(std::string part) {
  WaitForAlert(part);
  script.Click("bOK");
}

void ProgramTest::ExpectClean() {
  StartOperation(kVerify);
  ExpectAlert("No damage was found");
}

void ProgramTest::ExpectOpen(std::string structure, std::string dataFile, int32_t customers) {
  script.Do([=, this] {
    // Ends just this step, before the checks that need an open database.
    ASSERT_TRUE(DatabaseIsOpen());
    // Only the start of the title is compared, so "Shop2" also fits a title beginning with
    // "Shop2.ZQB".
    EXPECT_THAT(script.Desktop().title, testing::StartsWith(structure));
    EXPECT_EQ(DataFileInUse().dataFileName, dataFile);
    EXPECT_EQ(RecountTableRecords(kCustomers), customers);
  });
}

void ProgramTest::ExpectOutcome(std::string operation,
                                std::function<void(std::string_view)> check) {
  script.Do([=] {
    // Must come first, as the next lines dereference the optional.
    ASSERT_TRUE(gLastOutcome);
    EXPECT_EQ(gLastOutcome->operation, operation);
    check(gLastOutcome->verdict);
  });
}

std::map<std::string, Bytes> ProgramTest::Files() const {
  std::map<std::string, Bytes> files;
  // Subfolders are not entered, so files saved in one do not show in a comparison.
  for (const auto& entry : std::filesystem::directory_iterator(folder.Path())) {
    if (entry.is_regular_file() && entry.path().filename() != "ZQTool.log") {
      files[entry.path().filename()] = test::ReadWholeFile(entry.path());
    }
  }
  return files;
}

std::string ProgramTest::Log() const {
  return std::string(AsText(test::ReadWholeFile(folder / "ZQTool.log")));
}

}  // namespace zq
