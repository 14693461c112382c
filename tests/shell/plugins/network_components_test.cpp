#include "shell/plugins/network_components.h"

#include <gtest/gtest.h>

#include "platform/files/paths.h"
#include "shell/process/scheduler.h"
#include "support/engine/process_fixture.h"

namespace zq {
namespace {

namespace fs = std::filesystem;

class NetworkComponentsTest : public ProcessTest {
 protected:
  NetworkComponentsTest() {
    const fs::path folder = SettingsFolder() / kNetworkFolder;
    fs::create_directories(folder / "Folder.so");
    fs::copy_file(ZQ_TEST_COMPONENT, folder / "Server.so");
    fs::copy_file(ZQ_TEST_COMPONENT_REFUSING, folder / "Refusing.so");
    fs::copy_file(ZQ_TEST_PACKAGE, folder / "Package.so");  // a library with no network entry
    fs::copy_file(ZQ_TEST_COMPONENT, folder / "Server.txt");
  }
  ~NetworkComponentsTest() override {
    UnloadNetworkComponents();
    fs::remove_all(SettingsFolder() / kNetworkFolder);
  }
};

PROCESS_TEST(NetworkComponentsTest, OnlyAComponentThatOpensIsKeptUnderItsOwnName) {
  ASSERT_TRUE(LoadNetworkComponents());
  ASSERT_EQ(CountNetworkComponents(), 1)
      << "not the refusing one, the package, the folder or the text";
  EXPECT_EQ(NetworkComponentName(1), "Test Server");
  EXPECT_EQ(FindNetworkComponentByKind(2), 1);
  EXPECT_EQ(ChooseNetworkComponentKind(5), 2);
  EXPECT_EQ(NetworkSelectorCall(1, 30), 77) << "its reference goes with every call";
  EXPECT_EQ(NetworkSelectorCall(2, 30), 0) << "past the count nothing is called";
  EXPECT_EQ(NetworkModeCall(0, 12, 0x616C7470, 0), 77) << "'altp' finds the server itself";
  int32_t first = 0, second = 0, inOut = 5;
  EXPECT_EQ(NetworkPairCall(1, 5, first, second), 0);
  EXPECT_EQ(first + second, 33);
  EXPECT_EQ(NetworkPairCall(2, 14, first, second), -1) << "no server there";
  PString<63> name;
  EXPECT_EQ(NetworkNameForValueCall(1, 4, name), 0);
  EXPECT_EQ(name, "Test Server");
  EXPECT_EQ(NetworkInOutCall(1, 3, 0, inOut), 0);
  EXPECT_EQ(inOut, 8);

  // A selector that is still working has the process sleep until its result is 0.
  bool polling = true;
  int polls = 0;
  const int poller = CreateProcess(
                         [&] {
                           gCurrentProcess->EnterPhase(ProcessPhase::kRunning);
                           while (polling) {
                             PollNetworkComponents();
                             ++polls;
                             YieldProcess();
                           }
                         },
                         {.name = "Poller"})
                         .ValueOr(kNoProcess);
  ASSERT_NE(poller, kNoProcess);
  EXPECT_EQ(NetworkWaitingCall(1, 8, 21), 0);
  EXPECT_GE(polls, 3);
  polling = false;
  SleepTicks(2);

  UnloadNetworkComponents();
  EXPECT_EQ(CountNetworkComponents(), 0);
  EXPECT_EQ(NetworkSelectorCall(1, 30), 0) << "an unloaded component is not called";
}

// A name handed to a component is length-prefixed, and cut at the 255 characters that a length
// byte can count.
PROCESS_TEST(NetworkComponentsTest, ANameHandedInIsCutAtTheLongestALengthByteCounts) {
  ASSERT_TRUE(LoadNetworkComponents());
  const std::pair<std::string, int32_t> cases[] = {
      {"example.org", 11 * 256 + 'g'},
      {std::string(254, 'y') + 'z', 255 * 256 + 'z'},
      {std::string(255, 'y') + 'z', 255 * 256 + 'y'},
  };
  for (const auto& [name, heard] : cases) {
    int32_t answer = -1;
    EXPECT_EQ(NetworkLookupCall(1, name, answer), 0) << name.size();
    EXPECT_EQ(answer, heard) << name.size();
  }
}

// A process asked to stop polls the component once and goes, leaving the work unfinished; without
// a process to give the turn to, the wait polls it until it is done. With no server, 'altp'
// calls nobody.
PROCESS_TEST(NetworkComponentsTest, AWaitWithNobodyToPollPollsItselfAndAStopEndsIt) {
  ASSERT_TRUE(LoadNetworkComponents());
  // Another process, which should get no turn; were it given many, it would end the wait.
  int turns = 0;
  ASSERT_TRUE(CreateProcess(
                  [&turns] {
                    gCurrentProcess->EnterPhase(ProcessPhase::kRunning);
                    for (;; YieldProcess()) {
                      if (++turns % 100 == 0) PollNetworkComponents();
                    }
                  },
                  {.name = "Watchdog", .waitForStart = false})
                  .Ok());
  YieldProcess();
  turns = 0;
  {
    const ScopedMember abort(gCurrentProcess->marks, ProcessMark::kAbortRequested);
    EXPECT_GT(NetworkWaitingCall(1, 8, 21), 0);
  }
  ASSERT_EQ(turns, 0);
  int16_t onMainStack = -1;
  RunOnMainProcess([&] { onMainStack = NetworkWaitingCall(1, 8, 21); });
  EXPECT_EQ(onMainStack, 0);
  EXPECT_EQ(turns, 0);
  UnloadNetworkComponents();
  EXPECT_EQ(NetworkModeCall(0, 12, 0x616C7470, 0), -1);
}

// A double click on the list makes the choice; one elsewhere is dropped; other events go on.
TEST(NetworkComponentListTest, TheFilterTakesADoubleClickOnTheListAlone) {
  NetworkComponentChoice choice;
  const NetworkListAnswer other = NetworkComponentListFilter(choice, "listeNetComp", 4);
  EXPECT_EQ(other.event, 4);
  EXPECT_EQ(other.choice, nullptr);
  const NetworkListAnswer elsewhere = NetworkComponentListFilter(choice, "bOK", kObjectDoubleClick);
  EXPECT_EQ(elsewhere.event, 0);
  EXPECT_EQ(elsewhere.choice, nullptr);
  EXPECT_FALSE(choice.chosen);
  const NetworkListAnswer picked =
      NetworkComponentListFilter(choice, "listeNetComp", kObjectDoubleClick);
  EXPECT_EQ(picked.choice, &choice);
  EXPECT_TRUE(choice.chosen);
}

}  // namespace
}  // namespace zq
