/*
 * Checks how a field of the current record becomes a language value, and how a list of value items
 * is filled and read. FieldToValue is guided by the kind of the value it replaces; the list has a
 * row cursor that appending and reading both go through.
 */
#include "language/values/field_values.h"

#include "language/values/value_item_list.h"
#include "storage/records/record_load.h"
#include "support/engine/database_fixture.h"

namespace zq {
namespace {

using V = TypedValue;
using FieldValues = DatabaseTest;

PROCESS_TEST(FieldValues, AnAssignmentKeepsItsTargetsKindWhereItCan) {
  OpenSample({{"T", {SampleField("A", FieldType::kAlpha), SampleField("N", FieldType::kInteger)}}});
  AddRecord(1, {FieldValue::Alpha("abcdef"), FieldValue::Integer(7)});
  // An integer stays a longint for a longint target but becomes a real for a string; field 3 does
  // not exist and gives undefined.
  const struct {
    int16_t field;
    V target, result;
  } cases[] = {{1, V::String("", 4), V::String("abcd", 4)},
               {1, V::Longint(1), V::Text("abcdef")},
               {2, V::Longint(1), V::Longint(7)},
               {2, V::String("x"), V::Real(7)},
               {3, V::Longint(1), V()}};
  for (auto [field, target, result] : cases) {
    FieldToValue({1, field}, target);
    EXPECT_TRUE(target == result) << field << " " << int(result.Kind());
  }
  UnloadCurrentRecord(1);
  EXPECT_TRUE(FieldToValue({1, 1}).IsUndefined());
}

TEST(ValueItemList, IsWalkedRowByRow) {
  ValueItemList list;
  // There is no row to append to yet.
  EXPECT_FALSE(list.AppendValueItem(V::Real(1), true));
  list.AddValueItemRow();
  list.AddValueItemRow();
  list.NextValueItemRow();
  EXPECT_TRUE(list.AppendValueItem(V::Real(1), true));
  list.RewindValueItems();
  // Rewinding goes before the first row, not onto it.
  EXPECT_EQ(list.NextValueItem(), nullptr);
  list.NextValueItemRow();
  EXPECT_TRUE(list.NextValueItem()->marked);
  EXPECT_EQ(list.NextValueItem(), nullptr);
}

}  // namespace
}  // namespace zq
