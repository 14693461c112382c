#pragma once

#include "sample_database/sample_database.h"
#include "storage/access/data_access.h"
#include "storage/records/table_descriptor.h"
#include "support/engine/process_fixture.h"
#include "support/engine/scripted_questions.h"
#include "support/temp_folder.h"

namespace zq {

// A database in a temporary folder, for PROCESS_TEST. No flush process runs unless a test starts
// one; FlushCache needs none.
class DatabaseTest : public ProcessTest {
 public:
  void LeaveProcess();

 protected:
  std::filesystem::path StructurePath() const { return folder / "Sample.ZQB"; }
  std::filesystem::path DataPath() const { return folder / "Sample.ZQD"; }

  // Makes "Sample" and opens it; a failure fails the test.
  void OpenSample(const std::vector<SampleTable>& tables, const SampleOptions& options = {});
  void OpenSample(int32_t recordCount, const SampleOptions& options = {}) {
    OpenSample(StandardSampleTables(recordCount), options);
  }
  // The two halves of that.
  void MakeSample(const std::vector<SampleTable>& tables, const SampleOptions& options = {});
  Error Open(const std::filesystem::path& structure);
  Error Open() { return Open(StructurePath()); }
  void Close();
  // Closes the database and opens it again, so that nothing comes from a cache.
  void Reopen();

  // Values are given from field 1 on. Gives the record's number, or kNewRecord after a failure.
  static int32_t AddRecord(int table, const std::vector<FieldValue>& values);
  static Error ChangeRecord(int table, int32_t record, int field, FieldValue value);
  static FieldValue ValueOf(int table, int32_t record, int field);

  test::TempFolder folder;
  ScriptedQuestions questions;
};

}  // namespace zq
