#include <gmock/gmock.h>

#include "app/program_fixture.h"
#include "platform/ui/high_level_events.h"
#include "shell/process/process.h"
#include "shell/process/scheduler.h"

namespace zq {
namespace {

constexpr FourCC kOpenDocuments = "odoc"_cc;

// Events other than the request to quit start the system process, once, which hands them to the
// layer; the process ends with the program.
TEST_F(ProgramTest, HighLevelEventsReachTheLayerThroughOneSystemProcess) {
  const auto structure = MakeSample("Shop");
  std::vector<std::string> takenBy;
  std::vector<int> numbers;
  TbxInstallHighLevelHandler("aevt"_cc, kOpenDocuments, [&](const EventRecord&) {
    takenBy.push_back(gCurrentProcess->name.ToString());
    numbers.push_back(CurrentProcessNumber());
    return kNoErr;
  });
  ExpectOpen("Shop.ZQB", "Shop.ZQD", kLiveCustomers);
  for (int event = 0; event < 2; ++event) {
    script.Do([] {
      TbxPostEvent({.what = kHighLevelEvent, .message = "aevt"_cc, .highLevelId = kOpenDocuments});
    });
    script.WaitTicks(10);
  }
  script.Do([&] { EXPECT_NE(Scheduler().systemProcess, kNoProcess); });
  script.Key('q', kCommandKey);
  EXPECT_EQ(Run({structure}), 0);
  TbxInstallHighLevelHandler("aevt"_cc, kOpenDocuments, {});

  EXPECT_THAT(takenBy, testing::ElementsAre("System", "System"));
  ASSERT_EQ(numbers.size(), 2);
  EXPECT_EQ(numbers[0], numbers[1]) << "one process took both";
  EXPECT_EQ(Scheduler().systemProcess, kNoProcess);
}

}  // namespace
}  // namespace zq
