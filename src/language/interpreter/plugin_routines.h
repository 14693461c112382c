#pragma once

#include <functional>
#include <span>
#include <vector>

#include "foundation/numbers/extended_real.h"
#include "foundation/text/date_record.h"
#include "language/values/typed_value.h"

// Routines of plug-in packages. They take no language values: each declares a raw type for every
// parameter and for its result, and receives one typed buffer a parameter. A package is
// registered by code of the program, or as a shared library of the program's package folder is
// loaded; a routine is called through a function, which for a loaded package goes to its entry.

namespace zq {

enum class PluginType : int8_t {
  kNone = 0,      // no result
  kShort = 1,     // 16-bit integer
  kLong = 2,      // 32-bit integer
  kExtended = 3,  // 10-byte real
  kString = 4,    // up to 255 characters
  kText = 5,      // a text of any length
  kDate = 6,
  kPicture = 9,
  kVariable = 10,  // a variable, its reals in the 10-byte form
  kPointer = 11,
  kInt64 = 12,
  kExtendedAlso = 13,
  kDouble = 14,       // 8-byte real
  kRawVariable = 15,  // a variable as it is
  kBlob = 16,
};

// One parameter or the result. Only the member of the type counts. A picture's or BLOB's bytes
// belong to the buffer: the routine may keep them, and what it leaves goes back.
struct PluginBuffer {
  PluginType type = PluginType::kNone;
  int32_t whole = 0;                    // kShort (16 bits of it), kLong
  int64_t wide = 0;                     // kInt64
  Extended80 extended = {};             // kExtended, kExtendedAlso, and the real of a kVariable
  double real = 0;                      // kDouble
  std::string text;                     // kString, kText
  DateRecord date = {};                 // kDate
  Bytes bytes;                          // kPicture, kBlob
  TypedValue value;                     // kVariable, kRawVariable
  std::optional<ValuePointer> pointer;  // kPointer
};

// False when the routine could not be reached (its package is gone): the call then changed
// nothing, and no variable is written back.
using PluginFunction =
    std::function<bool(std::span<PluginBuffer> parameters, PluginBuffer& result)>;

struct PluginRoutine {
  Str31 name;
  std::vector<PluginType> parameters;
  PluginType result = PluginType::kNone;
  PluginFunction function = nullptr;
};

// Adds a package and its routines; gives the package's index.
int RegisterPluginRoutines(uint16_t packageId, uint16_t secondId,
                           std::vector<PluginRoutine> routines);
// Makes the routines of a package that has just been loaded (an element of gLoadedPackages)
// callable by their names.
struct LoadedPackage;
void RegisterLoadedPackage(const LoadedPackage& package);
// Forgets every package.
void ClearPluginRoutines();
// The routine of an external routine's index, or null.
const PluginRoutine* FindPluginRoutine(int index);

}  // namespace zq
