#pragma once

#include <array>
#include <functional>
#include <optional>
#include <span>
#include <string>

#include "language/values/variable_table.h"

// Compiled mode: a host keeps the variables in cells of its own and answers questions about them
// through a hook. The tool installs no host. A cell's "address" is its index in gHostCells, so
// that a reference read from a file can never reach other memory.

namespace zq {

enum class HostRequest : int16_t {
  kRunMethod = 3,
  kFindProcessVariable = 4,
  kFormCloses = 6,
  kRunMethodWithParameters = 8,
  kLanguageError = 9,
  kNameFailingMethod = 10,
  kProcessStarts = 11,
  kProcessEnds = 12,
  kFindInterprocessVariable = 13,
  kStringArrayWidth = 14,
  kRunCode = 15,
  kNameOfCell = 18,  // the name of the variable whose cell `answer` gives, in `answerName`
};

struct HostHookBlock {
  HostRequest request;
  std::string_view name = {};  // of the variable asked for
  // The host's answer: the address of a cell, or a width. A request about a cell brings its
  // address.
  std::optional<int32_t> answer = {};
  // A name that the host gives: of the method whose line failed, with its number in `answer`, or
  // of the variable of a cell.
  std::string answerName = {};
  // What the host runs itself: a method, or the two numbers of a compiled line.
  int16_t methodId = 0;
  std::vector<TypedValue>* parameters = nullptr;  // slot 0 takes the result
  std::array<uint32_t, 2> code = {};
  TypedValue* result = nullptr;  // of a compiled line run as an expression
};
using HostHook = void (*)(HostHookBlock& block);

inline bool gCompiledMode = false;
inline HostHook gTraceHook = nullptr;
inline std::span<VariableEntry> gHostCells;
inline int32_t gInterprocessBase = 0;
inline int32_t gProcessBase = 0;

inline bool IsHostCell(const VariableEntry& entry) {
  const std::less<const VariableEntry*> before;
  return !before(&entry, gHostCells.data()) &&
         before(&entry, gHostCells.data() + gHostCells.size());
}

// In compiled mode a name of five bytes can stand for a cell: a base, then a 32-bit offset from it.
struct DirectReference {
  enum class Base : uint8_t { kInterprocess = 1, kAbsolute = 3, kProcess = 7 };
  Base base;
  int32_t offset;

  static std::optional<DirectReference> FromName(std::string_view name);
  Str31 ToName() const;
  int32_t Address() const;
};

// The host's cell for a name or a direct reference; null outside compiled mode or without one.
VariableEntry* FindHostCell(std::string_view name, VariableScope scope);
// A cell keeps its kind, unless it or the value is an array.
void StoreInHostCell(VariableEntry& cell, TypedValue value);

// The name by which two references to one variable are equal: in compiled mode, its address.
Str31 GetVariableRefName(const VariableRef& variable);
// Nothing here calls this: the routines read a reference's scope from the reference.
VariableScope GetVariableRefScope(const VariableRef& variable);
// In compiled mode, turns an absolute address into an offset from the base of its scope.
void NormalizeVariablePointer(VariableRef& variable);
// In compiled mode, makes a pointer to a variable name the host's cell by its address, so that the
// host is asked for the variable once for the pointer, not at each use. Other values stay.
void HandPointerToHook(TypedValue& value);
// The name of the variable, which in compiled mode the host gives for a reference to its cell.
Str31 NameOfVariable(const VariableRef& variable);

}  // namespace zq
