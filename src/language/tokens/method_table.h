#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/text/pstring.h"

// The two name spaces of callable code beside the built-in routines: the project methods of the
// open structure ('TPZQ' 0) and the external routines that plug-in packages add. Indexes count
// from 1; 0 means none. Lookups never allocate or change a table.

namespace zq {

// An entry of 'TPZQ' 0, 44 bytes in the structure.
struct ProjectMethodEntry {
  Str31 name;
  int16_t resourceId = 0;   // of the method's 'CCZQ'
  uint16_t accessGroup = 0;  // 0: every user
};
int MethodCount();
// The entry, or nothing for an index outside the table.
std::optional<ProjectMethodEntry> MethodEntry(int index);
// The first method whose name matches (the name may hold the wildcard), or whose resource is id.
int FindMethodIndexByName(std::string_view name);
int FindMethodById(int16_t id);

// An external routine. Packages register themselves; nothing is loaded from a file.
struct ExternalRoutine {
  Str31 name;
  uint16_t codeResourceId = 0;  // of a built-in external routine
  uint16_t packageIndex = 0;    // of its package in gPluginPackages, 0 for none
  uint16_t numberInPackage = 0;
};
struct PluginPackage {
  uint16_t id = 0;
  uint16_t routineBase = 0;  // routine r of the package is entry base + r of the routines
  uint16_t secondId = 0;
};
inline std::vector<ExternalRoutine> gExternalRoutines;  // entry i is routine i + 1
inline std::vector<PluginPackage> gPluginPackages;
// The package-number table: nothing fills it in this system.
inline std::vector<uint16_t> gPackageNumbers;

// Adds a package and its routines, numbered from 1 in the package; gives the package's index.
int RegisterPluginPackage(uint16_t id, uint16_t secondId, const std::vector<Str31>& routineNames);
void ClearExternalRoutines();

// The last package of that id, 0 when none.
int FindPluginCommandIndex(uint16_t packageId);
// With second id kAnySecondId the last package of the id, else the last that matches both.
inline constexpr uint16_t kAnySecondId = 65534;
int FindPluginCommand(uint16_t packageId, uint16_t secondId);
uint16_t FindPluginCommandByNumber(int n);  // 65535 for none
// The routine that an external routine token's payload names: an encoded reference, or a name.
struct EncodedReference;
int GetPluginCommandNumber(std::string_view name);
int GetPluginCommandNumber(const EncodedReference& reference);
const ExternalRoutine* ExternalRoutineAt(int index);

}  // namespace zq
