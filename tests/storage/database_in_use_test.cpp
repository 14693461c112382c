/*
 * Runs a table of forbidden steps on DatabaseInUse, where a case passes only if its step ends the
 * process with the expected message. EXPECT_DEATH runs the step in a child process, so what a case
 * opens never reaches the parent and the cases need neither cleanup nor an order.
 */
#include "storage/access/database_in_use.h"

#include <gtest/gtest.h>

// The open database's owner refuses, in the debug build, a transition that would break what its
// phase promises. Its phases through real openings and closings are in open_test.cpp.

namespace zq {
namespace {

#ifndef NDEBUG
TEST(DatabaseInUseDeathTest, ATransitionOutOfItsPhaseIsCaught) {
  ASSERT_EQ(DatabaseInUse().Phase(), DatabasePhase::kClosed);
  struct Case {
    const char* what;
    void (*transition)();
    // A pattern searched for in what the dying child writes to stderr, so rewording the check in
    // the engine means changing it here too.
    const char* check;
  };
  const Case cases[] = {
      {"opened without a data file", [] { DatabaseInUse().MarkOpened(true); },
       "a database is open with its data file"},
      {"a data file without a structure",
       [] { static_cast<void>(DatabaseInUse().InstallDataFile(std::make_unique<DataFile>(), {})); },
       "a data file is opened with its structure"},
      {"a change with no file to make it in", [] { DatabaseInUse().NoteCacheChanged(); },
       "a change is made to an open data file"},
      {"an index built in no file", [] { DatabaseInUse().BeginIndexBuild({.table = 1}); },
       "an index is built in an open data file"},
      {"a structure that closes with its tables",
       [] {
         // The opening has to succeed, or the child would die of another check and the message
         // would not match.
         DatabaseInUse().OpenStructure({.structure = FileRef(7)});
         DatabaseInUse().UseMenuBars({{1, nullptr}});
         static_cast<void>(DatabaseInUse().CloseStructure());
       },
       "the tables are dropped first"},
      {"a second structure",
       [] {
         DatabaseInUse().OpenStructure({.structure = FileRef(7)});
         DatabaseInUse().OpenStructure({.structure = FileRef(8)});
       },
       "one structure at a time"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_DEATH(c.transition(), c.check);
  }
  EXPECT_EQ(DatabaseInUse().Phase(), DatabasePhase::kClosed) << "each ran in a child of its own";
}
#endif

}  // namespace
}  // namespace zq
