#include "shell/process/field_changes.h"

#include <array>

#include "platform/system/scoped.h"
#include "support/engine/process_fixture.h"

namespace zq {
namespace {

using FieldChanges = ProcessTest;

// A change reaches every cached entry that depends on the field, however indirectly, the first and
// the last of the list included, and no other: their values go and their counts move on.
PROCESS_TEST(FieldChanges, AChangeDropsExactlyTheEntriesThatDependOnTheField) {
  const ScopedValue entries(gDependentEntries, {});
  const ScopedValue areas(gDependentAreas, {});
  const ScopedValue generation(gDependencyGeneration, 0);
  const auto cached = [] { return Bytes{1, 2, 3}; };
  const struct {
    std::pair<int, int> changed;
    std::vector<bool> dropped;  // by entry, from 1
  } cases[] = {{{1, 9}, {true, false, false, true, false}},
               {{1, 2}, {false, true, false, false, false}},
               {{2, 1}, {false, false, true, false, true}},
               {{3, 3}, {false, false, false, false, false}}};
  for (const auto& [changed, dropped] : cases) {
    const std::string what = std::to_string(changed.first) + "," + std::to_string(changed.second);
    // The first entry is computed from entry 4, the last from entry 3.
    gDependentEntries = {{{}, {4}, cached()},
                         {{{1, 2}}, {}, cached()},
                         {{{2, 1}}, {}, cached()},
                         {{{1, 9}}, {}, cached()},
                         {{}, {3}, cached()}};
    gDependentAreas = {{{{1, 2}, {1, 9}, {2, 1}, {3, 3}}, {}, {}}};
    ResetFieldChangeFlags();
    MarkFieldChanged(changed.first, changed.second);
    PublishFieldChanges();
    for (int entry = 1; entry <= std::ssize(gDependentEntries); ++entry) {
      const DependentEntry& cache = gDependentEntries[entry - 1];
      EXPECT_EQ(cache.value.empty(), dropped[entry - 1]) << what << ": entry " << entry;
      EXPECT_EQ(cache.changeCount, dropped[entry - 1] ? 1 : 0) << what << ": entry " << entry;
    }
  }
}

// Room made ahead for tables of given field counts is zero, and what was marked stays marked.
PROCESS_TEST(FieldChanges, GrowingTheFlagsKeepsWhatWasMarked) {
  ResetFieldChangeFlags();
  MarkFieldChanged(1, 2);
  const std::array<int, 2> fieldCounts{3, 4};
  GrowFieldChangeFlags(*gCurrentProcess, fieldCounts);
  GrowFieldChangeFlagsOfAllProcesses(fieldCounts);
  EXPECT_EQ(FieldChangeWord(1, 2), UINT32_MAX);
  for (const auto& [table, field] : {std::pair{1, 3}, {2, 4}, {2, 1}}) {
    EXPECT_EQ(FieldChangeWord(table, field), 0u) << table << "," << field;
  }
}

// Removing a cached entry takes it out of every list and lowers the numbers above it; a number
// that is no entry's, before the first or past the last, removes nothing.
PROCESS_TEST(FieldChanges, RemovingAnEntryRenumbersTheLists) {
  const ScopedValue entries(gDependentEntries, {});
  const ScopedValue areas(gDependentAreas, {});
  using Lists = std::vector<std::vector<int>>;
  const struct {
    int removed;
    Lists entryLists;
    std::vector<int> areaList;
  } cases[] = {{0, {{3}, {1, 3}, {}}, {1, 2, 3}},
               {4, {{3}, {1, 3}, {}}, {1, 2, 3}},
               {3, {{}, {1}}, {1, 2}},
               {1, {{2}, {}}, {1, 2}}};
  for (const auto& [removed, entryLists, areaList] : cases) {
    gDependentEntries = {{{}, {3}, {}}, {{}, {1, 3}, {}}, {{}, {}, {}}};
    gDependentAreas = {{{}, {1, 2, 3}, {}}};
    RemoveDependentEntry(removed);
    Lists left;
    for (const DependentEntry& entry : gDependentEntries) left.push_back(entry.entries);
    EXPECT_EQ(left, entryLists) << "removed " << removed;
    EXPECT_EQ(gDependentAreas[0].entries, areaList) << "removed " << removed;
  }
}

}  // namespace
}  // namespace zq
