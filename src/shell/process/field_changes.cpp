/*
 * Records which fields have changed, process by process, and turns that into redraw requests and
 * dropped cached values. MarkFieldChanged sets the bits of a field's word, and PublishFieldChanges
 * tests the bit of the current level for the fields that areas and entries depend on. The words
 * belong to the running process, while the two lists and the generation counter are shared by all
 * processes. Publishing leaves the bits set, so clearing them is a separate step.
 */
#include "shell/process/field_changes.h"

#include "foundation/memory/bit_array.h"
#include "shell/process/process.h"

namespace zq {
namespace {

constexpr int kLevelCount = 32;

struct FieldChangeFlags : Pinned {
  std::vector<uint32_t>& WordsOf(int table, size_t fieldCount) {
    // One slot more than the number, as counting starts at 1: table 2, field 5 makes three tables
    // and six words. Growing may move the storage, so references obtained earlier must not be
    // kept.
    if (std::ssize(tables) <= table) tables.resize(table + 1);
    std::vector<uint32_t>& words = tables[table];
    if (words.size() <= fieldCount) words.resize(fieldCount + 1);
    return words;
  }

  std::vector<std::vector<uint32_t>> tables;  // by table and field number
  uint32_t anyField = 0;
  bool formRedrawPending = false;
  const RegisteredId<FieldChangeFlags> reference{this};
};

FieldChangeFlags& Flags() { return gCurrentProcess->State<FieldChangeFlags>(); }

bool HasChanged(const FieldSet& fields) {
  return std::ranges::any_of(fields, [](const auto& field) {
    // Levels wrap round: level 33 tests the same bit as level 1.
    return TestBit32(FieldChangeWord(field.first, field.second), gChangeLevel % kLevelCount);
  });
}

void Unlink(std::vector<int>& entries, int removed) {
  std::erase(entries, removed);
  // Closes the gap in the numbering: removing 3 from 2, 3, 5 leaves 2, 4.
  for (int& entry : entries) entry -= entry > removed;
}

}  // namespace

uint32_t& FieldChangeWord(int table, int field) {
  field = std::max(field, 0);
  return Flags().WordsOf(std::max(table, 0), field)[field];
}

uint32_t& ChangedFieldLevels() { return Flags().anyField; }

ObjectId FieldChangeFlagsReference() { return Flags().reference; }

bool& FormRedrawPending() { return Flags().formRedrawPending; }

void MarkFieldChanged(int table, int field) {
  ChangedFieldLevels() = FieldChangeWord(table, field) = UINT32_MAX;
}

void ResetFieldChangeFlags() { Flags().tables.clear(); }

void ClearTableChangeFlags(int table) { Flags().WordsOf(std::max(table, 0), 0).clear(); }

void TrimFieldChangeFlags(int level) {
  if (level <= 0 || level >= kLevelCount || gCurrentProcess->inDialogContext()) return;
  for (std::vector<uint32_t>& words : Flags().tables) {
    // Level 4 shifts by 28 and keeps 0xF0000000. Level 0 is turned away above because a shift by
    // 32 is undefined.
    for (uint32_t& word : words) word &= UINT32_MAX << (kLevelCount - level);
  }
}

void GrowFieldChangeFlags(ProcessRecord& process, std::span<const int> fieldCounts) {
  for (int table = 1; !process.ended() && table <= std::ssize(fieldCounts); ++table) {
    process.State<FieldChangeFlags>().WordsOf(table, fieldCounts[table - 1]);
  }
}

void GrowFieldChangeFlagsOfAllProcesses(std::span<const int> fieldCounts) {
  for (ProcessRecord* process : LiveProcesses()) GrowFieldChangeFlags(*process, fieldCounts);
}

void PublishFieldChanges() {
  if (gCurrentProcess->inDialogContext()) return;
  const int32_t generation = gDependencyGeneration;
  for (const DependentArea& area : gDependentAreas) {
    if (!HasChanged(area.fields)) continue;
    ++gDependencyGeneration;
    FormRedrawPending() = true;
    if (area.requestRedraw) area.requestRedraw();
  }
  if (generation == gDependencyGeneration) return;

  std::set<int> marked;
  for (int entry = 1; entry <= std::ssize(gDependentEntries); ++entry) {
    if (HasChanged(gDependentEntries[entry - 1].fields)) marked.insert(entry);
  }
  InvalidateDependentEntries(std::move(marked));
}

void InvalidateDependentEntries(std::set<int> marked) {
  const auto isMarked = [&](int entry) { return marked.contains(entry); };
  // Repeats until a pass adds nothing, since an entry may depend on a later one: if 1 uses 2 and 2
  // uses 3, marking 3 adds 2 in the first pass and 1 in the second. The set only grows, so
  // circular dependencies end too.
  for (size_t before = 0; std::exchange(before, marked.size()) != marked.size();) {
    for (int entry = 1; entry <= std::ssize(gDependentEntries); ++entry) {
      if (std::ranges::any_of(gDependentEntries[entry - 1].entries, isMarked)) marked.insert(entry);
    }
  }
  for (int entry = 1; entry <= std::ssize(gDependentEntries); ++entry) {
    if (!isMarked(entry)) continue;
    gDependentEntries[entry - 1].value.clear();
    ++gDependentEntries[entry - 1].changeCount;
    ++gDependencyGeneration;
  }
}

void RemoveDependentEntry(int entry) {
  if (entry < 1 || entry > std::ssize(gDependentEntries)) return;
  // The other lists refer to entries by position, so they must be renumbered together with the
  // removal.
  gDependentEntries.erase(gDependentEntries.begin() + entry - 1);
  for (DependentEntry& other : gDependentEntries) Unlink(other.entries, entry);
  for (DependentArea& area : gDependentAreas) Unlink(area.entries, entry);
}

}  // namespace zq
