/*
 * Looks up callable code outside the built-in routines: project methods, decoded from the open
 * structure's table bytes on each lookup, and external routines, held in global vectors.
 * RegisterPluginPackage appends a package and its routines together, and the package's routineBase
 * then links a number within the package to a position in gExternalRoutines. Indexes given out
 * count from 1, so 0 is free to mean none.
 */
#include "language/tokens/method_table.h"

#include "foundation/text/text_compare.h"
#include "language/interpreter.h"
#include "language/tokens/tokenized_code.h"
#include "platform/memory/byte_reader.h"
#include "storage/structure/structure_files.h"

namespace zq {
namespace {

constexpr size_t kResourceIdOffset = 32;
constexpr size_t kAccessGroupOffset = 40;
constexpr uint16_t kNoPackage = 65535;

bool NameMatches(std::string_view name, std::string_view pattern) {
  return CompareTextWildcard(name, pattern) == TextOrder::kEqual;
}

}  // namespace

int MethodCount() {
  // The division rounds down, so an incomplete entry at the end of the table is not counted.
  return static_cast<int>(StructureInUse().methodTable.Span().size() / kMethodEntrySize);
}

std::optional<ProjectMethodEntry> MethodEntry(int index) {
  if (index < 1 || index > MethodCount()) return std::nullopt;
  ByteReader in(StructureInUse().methodTable.Span().subspan((index - 1) * size_t{kMethodEntrySize},
                                                            kMethodEntrySize),
                kNativeOrder);
  ProjectMethodEntry entry;
  entry.name = in.PTextField(32);
  // Offsets count from the start of the entry, so the fields are found however many bytes the name
  // took.
  in.Seek(kResourceIdOffset);
  entry.resourceId = in.I16();
  in.Seek(kAccessGroupOffset);
  entry.accessGroup = in.U16();
  return entry;
}

int FindMethodIndexByName(std::string_view name) {
  const int count = MethodCount();
  for (int index = 1; index <= count && !name.empty(); ++index) {
    if (NameMatches(MethodEntry(index)->name, name)) return index;
  }
  return 0;
}

int16_t FindMethodByName(std::string_view name) {
  return static_cast<int16_t>(FindMethodIndexByName(name));
}

int FindMethodById(int16_t id) {
  const int count = MethodCount();
  for (int index = 1; index <= count; ++index) {
    if (MethodEntry(index)->resourceId == id) return index;
  }
  return 0;
}

int RegisterPluginPackage(uint16_t id, uint16_t secondId, const std::vector<Str31>& routineNames) {
  const auto packageIndex = static_cast<uint16_t>(gPluginPackages.size() + 1);
  // routineBase has to be taken before the routines are added. With 3 routines already present the
  // base is 3, and routine 1 of the new package gets index 3 + 1 = 4.
  gPluginPackages.push_back(
      {.id = id, .routineBase = static_cast<uint16_t>(gExternalRoutines.size()), .secondId = secondId});
  uint16_t number = 0;
  for (const Str31& name : routineNames) {
    gExternalRoutines.push_back(
        {.name = name, .packageIndex = packageIndex, .numberInPackage = ++number});
  }
  return packageIndex;
}

void ClearExternalRoutines() {
  // Packages and routines refer to each other by position, so they are emptied together; indexes
  // given out earlier no longer hold.
  gExternalRoutines.clear();
  gPluginPackages.clear();
  gPackageNumbers.clear();
}

int FindPluginCommandIndex(uint16_t packageId) {
  int found = 0;
  for (size_t i = 0; i < gPluginPackages.size(); ++i) {
    if (gPluginPackages[i].id == packageId) found = static_cast<int>(i + 1);
  }
  return found;
}

int FindPluginCommand(uint16_t packageId, uint16_t secondId) {
  if (secondId == kAnySecondId) return FindPluginCommandIndex(packageId);
  int found = 0;
  for (size_t i = 0; i < gPluginPackages.size(); ++i) {
    const PluginPackage& package = gPluginPackages[i];
    if (package.id == packageId && package.secondId == secondId) found = static_cast<int>(i + 1);
  }
  return found;
}

uint16_t FindPluginCommandByNumber(int n) {
  // 65535 differs from kAnySecondId (65534), so a missing number makes FindPluginCommand look for
  // that very second id instead of accepting any package with the right id.
  return n >= 0 && n < std::ssize(gPackageNumbers) ? gPackageNumbers[size_t(n)] : kNoPackage;
}

const ExternalRoutine* ExternalRoutineAt(int index) {
  return index >= 1 && index <= std::ssize(gExternalRoutines) ? &gExternalRoutines[size_t(index - 1)]
                                                              : nullptr;
}

int GetPluginCommandNumber(const EncodedReference& reference) {
  const int package =
      reference.packageIndex
          ? FindPluginCommand(reference.container, FindPluginCommandByNumber(*reference.packageIndex))
          : FindPluginCommandIndex(reference.container);
  if (package == 0) return 0;
  // A base of 3 and item 2 give index 5; ExternalRoutineAt then turns away an index past the last
  // routine.
  const int index = gPluginPackages[size_t(package - 1)].routineBase + reference.item;
  return ExternalRoutineAt(index) ? index : 0;
}

int GetPluginCommandNumber(std::string_view name) {
  for (size_t i = 0; i < gExternalRoutines.size() && !name.empty(); ++i) {
    if (NameMatches(gExternalRoutines[i].name, name)) return static_cast<int>(i + 1);
  }
  return 0;
}

}  // namespace zq
