#pragma once

#include <array>
#include <memory>

#include "platform/memory/handle.h"
#include "platform/text/pstring.h"
#include "storage/format/data_file_format.h"
#include "storage/numbered.h"

namespace zq {

// The bits of FieldDescriptor::flags.
enum FieldFlag : uint16_t {
  kFieldAutomaticRelation = 0x0001,
  kFieldRefusesDelete = 0x0002,     // with the next: related records forbid deleting their target
  kFieldFollowsDelete = 0x0004,     // deleting the target deletes the related records
  kFieldIsRelationTarget = 0x0010,  // worked out when the structure is opened
  kFieldIsRelated = 0x0020,
  kFieldSavesRelated = 0x0040,
  kFieldInvisible = 0x0100,
  kFieldIndexMissing = 0x0200,
  kFieldEnterable = 0x0400,
  kFieldModifiable = 0x0800,
  kFieldHasChoiceList = 0x1000,
  kFieldMandatory = 0x2000,
  kFieldUnique = 0x4000,
  kFieldIndexed = 0x8000,
};

struct FieldArray;

struct FieldDescriptor {
  Str31 name;
  FieldType type = FieldType::kAlpha;
  int16_t alphaLength = 0;
  uint16_t dataOffset = 0;
  int16_t relationOptions = 0;  // negative: entry searches the related field with a wildcard
  int16_t relatedTable = 0;
  int16_t relatedField = 0;
  int16_t indexNumber = kNoIndex;
  int16_t choiceList = 0;
  uint16_t flags = 0;              // none for a subtable field
  int16_t relationPathLength = 0;  // levels into the related table's subtables; 0: a plain relation
  std::array<int16_t, 4> relationPath = {};
  uint16_t displayFlags = 0;
  int16_t subtableId = 0;                // the resource of `subtable`
  std::shared_ptr<FieldArray> subtable;  // set exactly for subtable fields

  bool Has(FieldFlag flag) const { return (flags & flag) != 0; }
  void Set(FieldFlag flag, bool on = true) { flags = on ? flags | flag : flags & ~flag; }
  bool IsSubtable() const { return subtable != nullptr; }
  bool IsIndexed() const { return Has(kFieldIndexed) && IsIndexableType(type); }
};

// The fields of a table or of a subtable. It stays at its address while the database is open.
struct FieldArray : Numbered<FieldDescriptor> {
  int16_t resourceId = 0;
  int16_t methodId = 0;
  int16_t formListId = 0;
  int tableNumber = 0;  // 0 for a subtable
  // The 'TFZQ' resource, owned by the structure file.
  RawHandle formList;

  // The fields of a subtable field; null for any other number.
  FieldArray* Subtable(int field) const {
    return Has(field) ? (*this)[field].subtable.get() : nullptr;
  }
};

// One field of one field array; empty when a path led nowhere.
struct FieldLocation {
  FieldArray* fields = nullptr;
  int field = 0;

  explicit operator bool() const { return field != 0; }
  FieldDescriptor& Descriptor() const { return (*fields)[field]; }
};

// Calls visit(fields, number) for every field, those of a subtable after its subtable field.
template <class Fields, class Visitor>
void ForEachField(Fields& fields, const Visitor& visit) {
  for (int number = 1; number <= fields.Count(); ++number) {
    visit(fields, number);
    if (Fields* subtable = fields.Subtable(number)) ForEachField(*subtable, visit);
  }
}

}  // namespace zq
