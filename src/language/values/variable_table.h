#pragma once

#include <memory>
#include <vector>

#include "language/values/typed_value.h"

namespace zq {

// The bits of VariableEntry::flags.
inline constexpr uint16_t kVariableDeclared = 1 << 13;      // a declaration fixed its kind
inline constexpr uint16_t kVariableStateChanged = 1 << 14;  // it was enabled or disabled lately
inline constexpr uint16_t kVariableDisabled = 1 << 15;      // its form objects are disabled

inline constexpr int kChangeBitCount = 32;
inline constexpr uint32_t kAllChangeBits = 0xFFFFFFFF;

struct VariableEntry {
  Str31 name;
  uint16_t flags = 0;
  // One bit for each view that has yet to redraw the variable. A constant keeps its number here.
  uint32_t changeMask = kAllChangeBits;
  TypedValue value;
};

// Variables sorted by name in the collation, so case does not count. Names are cut to 31
// characters. Entries stay at their addresses for as long as the table lives.
class VariableTable {
 public:
  VariableTable() = default;
  VariableTable(const VariableTable&) = delete;
  // Both tables get new stamps: the entries have moved.
  VariableTable& operator=(VariableTable&& other) noexcept {
    entries_ = std::move(other.entries_);
    other.entries_.clear();
    stamp_ = NewStamp();
    other.stamp_ = NewStamp();
    return *this;
  }

  int Count() const { return static_cast<int>(entries_.size()); }
  VariableEntry& At(int index) const { return *entries_[index - 1]; }  // from 1

  // The index of the name, or the negative of the index that it would get.
  int FindVariableIndex(std::string_view name) const;
  VariableEntry* Find(std::string_view name) const;
  // A new entry is undefined. Null for the empty name.
  VariableEntry* FindOrCreate(std::string_view name);

  void Clear() {
    entries_.clear();
    stamp_ = NewStamp();
  }
  // Deletes every variable whose name begins with the prefix (in the language's collation), and
  // gives how many. Their entries are freed: nothing may hold one across this call.
  int EraseNamesBeginningWith(std::string_view prefix);

  // Differs from that of every other table, and changes when entries go: code that keeps the
  // address of an entry may use it for as long as the table and its stamp stay the same.
  uint64_t Stamp() const { return stamp_; }

 private:
  static uint64_t NewStamp() {
    static uint64_t last = 0;
    return ++last;
  }

  std::vector<std::unique_ptr<VariableEntry>> entries_;
  uint64_t stamp_ = NewStamp();
};

}  // namespace zq
