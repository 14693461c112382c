#pragma once

// While the rows of a subform run, the process's subrecord path says which subtable they belong to:
// it lists the subtable fields that lead to it from the table.

#include <cstdint>
#include <span>
#include <vector>

#include "platform/system/scoped.h"

namespace zq {

struct FieldArray;
struct RecordBuffer;

using SubrecordPath = std::vector<int16_t>;
inline constexpr size_t kMaxSubrecordPathDepth = 6;

// False, and nothing changes, when the path is full.
[[nodiscard]] bool PushRelation(int field);
void PopRelation();

// Goes one level down for a scope; field 0 stays on the level.
class [[nodiscard]] ScopedRelation : Pinned {
 public:
  explicit ScopedRelation(int field) : pushed_(field != 0 && PushRelation(field)) {}
  ~ScopedRelation() {
    if (pushed_) PopRelation();
  }
  bool Pushed() const { return pushed_; }

 private:
  bool pushed_;
};

// The table's current record, then the current subrecord of each field of the path.
RecordBuffer* RecordOnPath(int table, std::span<const int16_t> path);
// The record that `fields` describes now: the table's own, or the one on the process's path.
RecordBuffer* FollowRelationPath(const FieldArray* fields, int table);
// The same for the running code, whose record it updates.
void FollowCurrentRelationPath();

// The running process's current subrecord of a subtable field; null when it has none.
RecordBuffer* CurrentSubrecord(const FieldArray* fields, int field);
void SetCurrentSubrecord(const FieldArray* fields, int field, RecordBuffer* subrecord);

}  // namespace zq
