#include "shell/plugins/plugin_packages.h"

#include <gtest/gtest.h>

#include "support/engine/process_fixture.h"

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
  ASSERT_TRUE(LoadPluginPackage(ZQ_TEST_PACKAGE));
  EXPECT_EQ(registered, (std::vector<std::string>{"Double it", "Count calls"}));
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
