#include "maintenance/sort_table.h"

#include "maintenance/data_file_filler.h"
#include "maintenance/dialogs/table_choice.h"
#include "maintenance/outcome.h"
#include "maintenance/settle.h"
#include "maintenance/texts.h"
#include "selection/sort/reorder.h"
#include "selection/sort/sort.h"
#include "shell/reporting/alerts.h"
#include "shell/reporting/progress.h"
#include "storage/access/data_access.h"
#include "storage/open/open_database.h"
#include "storage/structure/structure.h"

namespace zq {
namespace {

// Whatever remembers record numbers of this file, such as a journal, no longer fits it.
Error RenewFileIdentity() {
  TableListHeader& list = DataFileInUse().file->tableList;
  list.neverChanged = false;
  list.fileIdentity = static_cast<int32_t>(static_cast<uint32_t>(list.fileIdentity) + 1);
  Error error = DataFileInUse().file->WriteTableList();
  if (!error) error = DataFileInUse().file->Sync();
  ReportNewFileError(error, DataFileInUse().dataFileName);
  return error;
}

}  // namespace

Error SortTable(int table, SortOrder order) {
  if (!DataFileInUse().file->IsWritable()) {
    ReportNewFileError(kErrFileLocked, DataFileInUse().dataFileName);
    return kErrFileLocked;
  }
  const OperationThermometer operation(GetIndexedString(maintenance_text::kSortTitle));
  if (const Error error = SettleOpenDatabase()) return error;
  if (OperationStopRequested()) return kErrUserCancelled;
  const int stagesBefore = OperationStagesBegun();
  Error error = SortSelection(table, {.physical = true, .askCriteria = order == SortOrder::kAsk});
  // The Order By editor was cancelled: the sort never began, so nothing was stopped.
  if (error == kErrUserCancelled && OperationStagesBegun() == stagesBefore) {
    return kErrSortCancelled;
  }
  // An empty order leaves the file exactly as it was, its identity included.
  if (error == kErrNoSortOrder) ShowAlert(GetIndexedString(maintenance_text::kNoSortOrder));
  if (error != kErrUserCancelled && error != kErrNoSortOrder && error != kErrSortCancelled) {
    KeepFirstError(error, RenewFileIdentity());
  }
  return error;
}

// A table that cannot be renumbered is refused before the user builds an order for it.
void SortTableCommand() {
  std::optional<int> table;
  do {
    table = ChooseTableDialog();
  } while (table && RefuseTableWithDeletedRecords(*table));
  if (!table) return;
  const Error error = SortTable(*table, SortOrder::kAsk);
  if (error == kErrSortCancelled) return RecordCancel(maintenance_text::kSortTitle);
  if (error == kErrUserCancelled) return RecordStop(maintenance_text::kSortTitle);
  if (error == kErrNoSortOrder) return;
  // A sort that fails while it renumbers puts the old numbers back as far as it can.
  if (error) return RecordFailure(maintenance_text::kSortTitle, error, error == kErrFileLocked);
  const int32_t count = DataFileInUse().file->tables[*table].recordCount;
  RecordOutcome(maintenance_text::kSortTitle,
                CountText(count, maintenance_text::kRecordOf, maintenance_text::kRecordsOf) +
                    TableName(*table).ToString() +
                    GetIndexedString(count == 1 ? maintenance_text::kWasSorted
                                                : maintenance_text::kWereSorted)
                        .ToString());
}

}  // namespace zq
