/*
 * Makes a sample database in the test's folder, opens it through the storage engine and closes it
 * again, and gives tests short ways to write and read records. Opening goes by volume and name:
 * the path becomes a file spec, its volume is made the current one, and the structure is then
 * opened by name alone. Adding and changing go through a table's current record buffer.
 */
#include "support/engine/database_fixture.h"

#include "platform/files/paths.h"
#include "storage/open/open_database.h"
#include "storage/records/record_load.h"
#include "storage/records/record_save.h"
#include "storage/structure/structure_files.h"

namespace zq {

// Unlike Close(), this drops the result, so an error from closing at this point does not fail the
// test.
void DatabaseTest::LeaveProcess() { IgnoreError(CloseDatabase()); }

void DatabaseTest::OpenSample(const std::vector<SampleTable>& tables,
                              const SampleOptions& options) {
  MakeSample(tables, options);
  ASSERT_EQ(Open(), kNoErr);
}

void DatabaseTest::MakeSample(const std::vector<SampleTable>& tables,
                              const SampleOptions& options) {
  ASSERT_EQ(MakeSampleDatabase(StructurePath(), tables, options), kNoErr);
}

Error DatabaseTest::Open(const std::filesystem::path& structure) {
  const Result<FileSpec> file = TbxPathToFileSpec(structure);
  if (!file) return file.GetError();
  if (Error error = TbxSetVol(file->volume)) return error;
  return OpenStructureFile(file->name);
}

void DatabaseTest::Close() { EXPECT_EQ(CloseDatabase(), kNoErr); }

void DatabaseTest::Reopen() {
  // The name is copied out before Close(), because the open that follows needs it.
  const Str255 name = StructureInUse().structureName;
  ASSERT_EQ(TbxSetVol(StructureInUse().structureVolume), kNoErr);
  Close();
  ASSERT_EQ(OpenStructureFile(name), kNoErr);
}

int32_t DatabaseTest::AddRecord(int table, const std::vector<FieldValue>& values) {
  // kNewRecord is both the request for a new record and the result after a failure.
  if (LoadCurrentRecord(kNewRecord, table)) return kNewRecord;
  TableDescriptor& state = TableState(table);
  int field = 0;
  for (const FieldValue& value : values) {
    // The field number goes up before it is used, so three values fill fields 1, 2 and 3.
    SetFieldValue(TableFields(table), *state.currentRecordBuffer, ++field, value);
  }
  return SaveRecord(table) ? kNewRecord : state.currentRecordNumber;
}

Error DatabaseTest::ChangeRecord(int table, int32_t record, int field, FieldValue value) {
  if (Error error = LoadCurrentRecord(record, table)) return error;
  SetFieldValue(TableFields(table), *TableState(table).currentRecordBuffer, field,
                std::move(value));
  return SaveRecord(table);
}

FieldValue DatabaseTest::ValueOf(int table, int32_t record, int field) {
  // The loaded record is a temporary that lives to the end of this statement, while the value is
  // read through the raw pointer.
  return GetFieldValue(TableFields(table), LoadRecord(record, table).record.get(), field);
}

}  // namespace zq
