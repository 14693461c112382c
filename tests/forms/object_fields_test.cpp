#include "forms/object_fields.h"

#include <gtest/gtest.h>

#include "storage/records/record_buffer.h"
#include "storage/structure/structure.h"
#include "support/engine/database_fixture.h"

namespace zq {
namespace {

using ObjectFieldsTest = DatabaseTest;

// A field of the form's own fields reads the form's record; a field of a table reads that table's
// current record, and nothing while it has none.
PROCESS_TEST(ObjectFieldsTest, AFieldReadsTheRecordOfItsOwnTable) {
  const FieldDescriptor count{.name = "Count", .type = FieldType::kLongint};
  OpenSample({{"Items", {count}}});
  FieldArray formFields;
  formFields.Add(count);
  const RecordPtr formRecord = NewRecordBuffer(formFields);
  SetFieldValue(&formFields, *formRecord, 1, FieldValue::Longint(7));
  FieldObjectRecord field;
  field.fieldNumber = 1;
  EXPECT_EQ(ReadObjectField(field, &formFields, formRecord.get()).AsLong(), 7);

  field.tableNumber = 1;
  TableDescriptor& table = TableState(1);
  table.currentRecordBuffer = NewRecordBuffer(*TableFields(1));
  SetFieldValue(TableFields(1), *table.currentRecordBuffer, 1, FieldValue::Longint(9));
  table.recordLoaded = false;
  EXPECT_FALSE(ReadObjectField(field, &formFields, formRecord.get()).IsNumber()) << "no record";
  table.recordLoaded = true;
  EXPECT_EQ(ReadObjectField(field, &formFields, formRecord.get()).AsLong(), 9);
}

}  // namespace
}  // namespace zq
