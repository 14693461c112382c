#pragma once

#include <gmock/gmock.h>

#include "platform/ui/menus.h"
#include "sample_database/sample_database.h"
#include "support/engine/dialog_fixture.h"
#include "support/temp_folder.h"

namespace zq {

// The whole program, from its start-up to its quit, in a frame without a desktop. Write the script,
// then Run.
class ProgramTest : public testing::Test {
 protected:
  static constexpr int32_t kRecordCount = 60;
  static constexpr int kCustomers = 1;
  static constexpr int32_t kLiveCustomers = 54;
  enum Operation { kVerify = 4, kRepair = 5, kRebuild = 6 };  // the items of the dialog

  // Gives the path of the structure file. Customers has so many records, Orders twice as many.
  std::filesystem::path MakeSample(std::string name, const SampleOptions& options = {},
                                   int32_t records = kRecordCount);
  // Gives the exit status.
  int Run(const std::vector<std::filesystem::path>& files);

  // Steps of the script.
  void Choose(MenuChoice command) { script.ChooseMenu(command.menu, command.item); }
  void StartOperation(Operation operation);
  void WaitForAlert(std::string part);  // and leaves it up
  void ExpectAlert(std::string part);   // and dismisses it
  void ExpectClean();
  void ExpectOpen(std::string structure, std::string dataFile, int32_t customers);
  // What the main window says of the last operation, which must be this one.
  void ExpectOutcome(std::string operation, std::function<void(std::string_view)> check);

  // The content of every file in the folder but the log.
  std::map<std::string, Bytes> Files() const;

  std::string Log() const;

  test::TempFolder folder;
  FormUser script;
};

}  // namespace zq
