#pragma once

// Small lists for the editors: the fields of a table and the tables in name order, (table, field)
// pairs, a map from names to numbers, pairs of values, and the search for the relation that leads
// from one table to another.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace zq {

struct FieldArray;

// Ascending 16-bit numbers, each once at most.
class ShortNumberList {
 public:
  // False when the number is in the list already.
  bool Add(int16_t number);
  bool Contains(int16_t number) const;
  const std::vector<int16_t>& Numbers() const { return numbers_; }

 private:
  std::vector<int16_t> numbers_;
};

// The fields of a table, ordered by their names in the collation of the language.
class FieldNameOrderList {
 public:
  void FillWithAllFields(int table);
  int Table() const { return table_; }
  const std::vector<int16_t>& Fields() const { return fields_; }

 private:
  int table_ = 1;
  std::vector<int16_t> fields_;
};

// The tables of the structure, ordered by their names.
class TableNameOrderList {
 public:
  void FillWithAllTables();
  const std::vector<int16_t>& Tables() const { return tables_; }

 private:
  std::vector<int16_t> tables_;
};

// (table, field) pairs, in the order in which they were added. A table of 0 stands for the fields
// of `defaultFields`.
class TableFieldList {
 public:
  explicit TableFieldList(const FieldArray* defaultFields = nullptr)
      : defaultFields_(defaultFields) {}

  void AddTableField(int table, int field);
  // Nothing for an index outside the list.
  std::optional<std::pair<int, int>> GetTableField(int index) const;
  // Every field of the table in field order, subtable fields left out when asked; the count added.
  int AddTableFields(int table, bool skipSubtables);
  int Count() const { return int(entries_.size()); }
  // The fields of `target`'s table through which a chain of relations reaches each pair's table.
  void CollectRelationFields(const FieldArray& target, ShortNumberList& out) const;

 private:
  const FieldArray* defaultFields_;
  std::vector<std::pair<int16_t, int16_t>> entries_;
};

// Names with their numbers. A name is found in the collation of the language.
class NameNumberMap {
 public:
  // Nothing for an empty name, or one that is in the map already: its first number stays.
  void AddName(int number, std::string_view name);
  // Gives the new name the number of the existing one; 0, and nothing added, when it is absent.
  int AddAlias(std::string_view existingName, std::string_view newName);
  std::optional<int> FindName(std::string_view name) const;
  // The first entry from `index` on with the number; `index` moves to it. False past the end.
  bool FindNumber(int number, int& index, std::string* name = nullptr) const;
  // The number the name had; 0 when it was absent.
  int RemoveName(std::string_view name);

 private:
  int IndexOf(std::string_view name) const;
  std::vector<std::pair<std::string, int>> entries_;
};

// Pairs of values, each pair once.
class ValuePairList {
 public:
  void AddPair(int32_t a, int32_t b);
  // The last equal pair goes; none, nothing.
  void RemovePair(int32_t a, int32_t b);
  const std::vector<std::pair<int32_t, int32_t>>& Pairs() const { return pairs_; }

 private:
  std::vector<std::pair<int32_t, int32_t>> pairs_;
};

// The field of the table of `fields` through which a chain of relations reaches `target`, or -1.
// Relations through texts, subtables and BLOBs are never followed. With `skipMarked`, the fields
// that save their related records are passed over on the first level. Each table is entered once.
int FindRelationPath(const FieldArray& fields, int target, bool skipMarked,
                     ShortNumberList& visited);

int CompareUnsignedUp(uint32_t a, uint32_t b);
int CompareUnsignedDown(uint32_t a, uint32_t b);

}  // namespace zq
