#pragma once

#include <cstdint>
#include <functional>
#include <set>
#include <utility>
#include <vector>

#include "platform/memory/bytes.h"
#include "platform/system/id_registry.h"

// Each process keeps a change word for every field, one bit for each level of nested forms, so that
// plug-in areas redraw and recompute only what a change affects. The words are made as they are
// needed. Tables, fields and cached entries count from 1.

namespace zq {

struct ProcessRecord;

// Per process: a field counts as changed when this bit of its word is set.
inline int gChangeLevel = 0;

// Sets every bit of the field's word; done whenever its value is set.
void MarkFieldChanged(int table, int field);
uint32_t& FieldChangeWord(int table, int field);

// One such word for all fields together, which the form runtime clears level by level.
uint32_t& ChangedFieldLevels();
// The running process's change words, as a reference for a plug-in.
ObjectId FieldChangeFlagsReference();
// Set when a change asks areas to redraw; the form runtime clears it once it has redrawn.
bool& FormRedrawPending();
// Nothing here calls this: the words are made as fields are marked, and cleared table by table.
void ResetFieldChangeFlags();
void ClearTableChangeFlags(int table);
// Keeps only the top `level` bits of every word; levels 0 and 32 change nothing.
void TrimFieldChangeFlags(int level);
// Makes room at once for tables that have these numbers of fields.
// Nothing here calls this: the words are made as fields are marked (FieldChangeWord), never ahead.
void GrowFieldChangeFlags(ProcessRecord& process, std::span<const int> fieldCounts);
// Nothing here calls this: the words are made as fields are marked (FieldChangeWord), never ahead.
void GrowFieldChangeFlagsOfAllProcesses(std::span<const int> fieldCounts);

// What depends on fields. The plug-in runtime fills the two lists.
using FieldSet = std::set<std::pair<int, int>>;  // table, field

struct DependentArea {
  FieldSet fields;
  std::vector<int> entries;
  std::function<void()> requestRedraw;
};

struct DependentEntry {
  FieldSet fields;
  std::vector<int> entries;  // those that it is computed from
  Bytes value;
  int32_t changeCount = 0;
};

inline std::vector<DependentArea> gDependentAreas;
inline std::vector<DependentEntry> gDependentEntries;
inline int32_t gDependencyGeneration = 0;

// Asks the areas that depend on a changed field to redraw, and drops the cached values concerned.
void PublishFieldChanges();
// Drops the values of these entries and of all that depend on them, however indirectly.
void InvalidateDependentEntries(std::set<int> marked);
void RemoveDependentEntry(int entry);

}  // namespace zq
