// Apply formula: the formula runs as a statement on each record of a table's selection, and the
// records that it changed are saved. A record that another process holds loads read-only: it is
// left as it was and marked, and the marks become the set "LockedSet".

#include "foundation/resources/indexed_strings.h"
#include "language/interpreter.h"
#include "selection/progress_meter.h"
#include "selection/records/named_sets.h"
#include "selection/records/selection.h"
#include "selection/search/search.h"
#include "storage/access/data_access.h"
#include "storage/records/record_load.h"
#include "storage/records/record_save.h"
#include "storage/records/table_descriptor.h"
#include "storage/structure/structure.h"

namespace zq {
namespace {

constexpr StringItem kApplyingTitle{103, 4};
constexpr std::string_view kLockedSetName = "LockedSet";

bool IsLive(int32_t record, int table) {
  return record >= kFirstTransactionRecord || GetRecordAddress(record, table).address >= 0;
}

class FormulaApplication {
 public:
  FormulaApplication(int table, const TokenizedCode& formula)
      : table_(table), formula_(formula), count_(SelectionCount(table)) {}

  // Whether it ran to the end: a stop of the thermometer ends it, a stop asked by the formula
  // does not.
  bool Run(bool keepCurrent) {
    keepCurrent = keepCurrent && count_ > 0 && CurrentSelection(table_).position == 0 &&
                  State().currentRecordNumber == GetSelectedRecord(0, table_);
    Str255 title = GetIndexedString(kApplyingTitle);
    title += TableName(table_);
    ProgressMeter meter(title, count_);
    gLanguageError = kNoErr;
    ClearTableMarks(table_);
    for (int32_t position = 0; position < count_; ++position) {
      if (gLanguageError != kNoErr && !gCurrentProcess->errorMethodInstalled) break;
      if (!meter.Step()) break;
      ApplyTo(position, keepCurrent && position == 0);
    }
    PublishLockedSet();
    UnloadCurrentRecord(table_);
    return !meter.Stopped();
  }
  Error SaveError() const { return saveError_; }

 private:
  TableDescriptor& State() const { return TableState(table_); }

  void ApplyTo(int32_t position, bool current) {
    const int32_t record = GetSelectedRecord(position, table_);
    if (!IsLive(record, table_)) return;
    if (!current && (LoadCurrentRecord(record, table_) != kNoErr || State().noStoredRecord)) return;
    CurrentSelection(table_).position = position;
    State().recordModified = false;
    const int32_t loadCount = State().loadCount;
    ExecuteLine(formula_, LineMode::kStatement,
                LineContext{.fieldArray = TableFields(table_),
                            .record = State().currentRecordBuffer.get(),
                            .table = static_cast<int16_t>(table_),
                            .callKind = kFormulaCall});
    if (State().readOnly) return MarkRecordInTable(record, table_);
    const bool changed =
        State().recordModified ||
        (State().currentRecordBuffer && RecordHasChangedFields(*State().currentRecordBuffer));
    const bool same = State().recordLoaded && State().loadCount == loadCount &&
                      State().currentRecordNumber == record;
    if (changed && same && gLanguageError == kNoErr) KeepFirstError(saveError_, SaveRecord(table_));
  }

  // Made again each time, empty when no record was held.
  void PublishLockedSet() {
    DeleteSet(kLockedSetName);
    NamedSet& locked = FindOrCreateSet(kLockedSetName);
    locked.table = table_;
    locked.currentRecord = kNoRecord;
    locked.SetRecords(CurrentSelection(table_).marks.value_or(RecordSet::NoneOf(table_)));
    DisposeTableBitsets(table_);
  }

  int table_;
  const TokenizedCode& formula_;
  int32_t count_;
  Error saveError_ = kNoErr;  // the first save that failed, which it has reported
};

}  // namespace

Error ApplyFormulaToSelection(int table, const TokenizedCode& formula, bool keepCurrent) {
  gCurrentProcess->okValue = 0;
  if (!IsTableNumber(table)) return kErrBadParameter;
  FormulaApplication application(table, formula);
  const bool finished = application.Run(keepCurrent);
  gCurrentProcess->okValue = finished ? 1 : 0;
  if (application.SaveError()) return application.SaveError();
  return finished ? kNoErr : kErrUserCancelled;
}

}  // namespace zq
