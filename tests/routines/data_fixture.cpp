/*
 * Builds the sample data, runs method text against it and reads back the state that tests compare.
 * OpenItems opens the database first; RunText then goes through RunForError, which executes one
 * line at a time and reads the language error after each. The selection and record readers look at
 * the engine's table state directly, without running a method.
 */
#include "routines/data_fixture.h"

#include "language/dispatch/routine_syntax.h"
#include "maintenance/texts.h"
#include "maintenance/verify/verify.h"
#include "selection/records/selection.h"
#include "shell/reporting/log.h"
#include "storage/cache/flush.h"
#include "storage/records/table_descriptor.h"

namespace zq {

std::vector<SampleTable> DataRoutineTest::FilledItems(int32_t count) {
  std::vector<SampleTable> tables = ItemsTable(count);
  // The fill below sets this as field 4, so it must come after exactly three fields.
  tables[0].fields.push_back(SampleField("Remark", FieldType::kText));
  tables[0].fill = [](int32_t record, SampleRow row) {
    row.Set(1, FieldValue::Longint(record + 1));
    // Prices repeat every seven records: records 1 and 8 both get 1.5.
    row.Set(2, FieldValue::Real((record % 7) * 1.5));
    row.Set(3, FieldValue::Alpha("Item " + std::to_string(record)));
    row.Set(4, FieldValue::Text("Remark " + std::to_string(record)));
  };
  return tables;
}

void DataRoutineTest::OpenItems(int32_t count, bool withDefault) {
  OpenWithMethods({}, FilledItems(count));
  LoadRoutineSyntax();
  if (withDefault) RunText("Make a table the default([Items])");
}

void DataRoutineTest::RunText(std::string_view text) {
  EXPECT_EQ(RunForError(text), kNoErr) << text;
}

Error DataRoutineTest::RunForError(std::string_view text) {
  // Line by line, as a method without control structures runs.
  while (!text.empty()) {
    const size_t end = std::min(text.find('\n'), text.size());
    Execute(text.substr(0, end));
    if (LanguageError()) return LanguageError();
    // For "a\nb" the first pass drops two characters and leaves "b"; there end + 1 is 2, past the
    // size of 1, so the minimum keeps the removal in range.
    text.remove_prefix(std::min(end + 1, text.size()));
  }
  return kNoErr;
}

void DataRoutineTest::ExpectVerifiesClean() {
  ASSERT_EQ(FlushCache(), kNoErr);
  user.alerts.clear();
  // Earlier errors stay listed for the test, so only growth counts; alerts are cleared because the
  // verdict must be the sole one.
  const size_t errors = user.errors.size();
  VerifyDataFile(VerifyMode::kVerify);
  const std::string clean =
      Question{.texts = {{"", VerdictText(maintenance_text::kVerdictClean, IsLogOpen())}}}
          .Summary();
  EXPECT_EQ(user.alerts, std::vector<std::string>{clean});
  EXPECT_EQ(user.errors.size(), errors);
}

std::vector<int32_t> DataRoutineTest::Selected(int table) {
  std::vector<int32_t> records;
  for (int32_t position = 0; position < SelectionCount(table); ++position) {
    records.push_back(GetSelectedRecord(position, table));
  }
  return records;
}

int32_t DataRoutineTest::CurrentRecord(int table) {
  const TableDescriptor& state = TableState(table);
  // The stored number counts only while a record is loaded.
  return state.recordLoaded ? state.currentRecordNumber : kNoRecord;
}

TypedValue DataRoutineTest::LongArray(const std::vector<int32_t>& numbers) {
  ValueArray array(ValueKind::kLongintArray, static_cast<int32_t>(numbers.size()));
  // Array elements are numbered from 1, so numbers[0] goes to element 1.
  for (size_t i = 0; i < numbers.size(); ++i)
    array.Set(int32_t(i + 1), TypedValue::Longint(numbers[i]));
  return TypedValue(array);
}

TypedValue DataRoutineTest::TextArray(const std::vector<std::string>& texts) {
  ValueArray array(ValueKind::kTextArray, static_cast<int32_t>(texts.size()));
  for (size_t i = 0; i < texts.size(); ++i) array.Set(int32_t(i + 1), TypedValue::Text(texts[i]));
  return TypedValue(array);
}

TypedValue DataRoutineTest::RealArray(const std::vector<double>& numbers) {
  ValueArray array(ValueKind::kRealArray, static_cast<int32_t>(numbers.size()));
  for (size_t i = 0; i < numbers.size(); ++i)
    array.Set(int32_t(i + 1), TypedValue::Real(numbers[i]));
  return TypedValue(array);
}

}  // namespace zq
