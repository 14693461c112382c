// An index is built while other processes go on saving. A save leaves the keys of a pending record
// alone (IndexBuildState), and the builder later reads that record under the database lock. To
// build by insertion, every record starts out pending. To build in bulk none does; those that are
// saved while the keys are collected become so, and their collected keys are thrown away.

#include "selection/index/index_builder.h"

#include "foundation/resources/indexed_strings.h"
#include "platform/system/clock.h"
#include "selection/index/bulk_loader.h"
#include "selection/index/index.h"
#include "selection/index/index_state.h"
#include "selection/index/page_store.h"
#include "selection/progress_meter.h"
#include "selection/search/record_scanner.h"
#include "selection/sort/key_table.h"
#include "shell/reporting/errors.h"
#include "shell/reporting/progress_note.h"
#include "storage/access/data_access.h"
#include "storage/access/database_in_use.h"
#include "storage/access/engine_locks.h"
#include "storage/access/index_requests.h"
#include "storage/cache/flush.h"
#include "storage/records/record_helpers.h"
#include "storage/records/record_load.h"
#include "storage/records/record_locks.h"
#include "storage/records/record_packing.h"
#include "storage/records/table_descriptor.h"
#include "storage/users/users.h"

namespace zq {
namespace {

constexpr StringItem kIndexingTitle{12, 2};
constexpr StringItem kInTableText{12, 3};
// The phases of a build from sorted keys, each with its own count.
constexpr StringItem kReadingForIndexTitle{12, 20};
constexpr StringItem kSortingKeysTitle{12, 21};
constexpr StringItem kWritingIndexTitle{12, 22};
constexpr StringItem kCountedKeys{12, 23};
constexpr StringItem kWaitingForRecordText{171, 10};
constexpr Ticks kSilentWait = 300;
constexpr int32_t kMostReportedRecords = 3;

bool ShouldStopBuild() {
  if (IndexQueue().cancelBuilding || gCurrentProcess->abortRequested()) return true;
  return std::exchange(gOperationInterrupted, false) && gAllAccess && AskStopIndexing();
}

// Hands over the record's keys: one, or one for each subrecord at the end of the path.
template <class Take>
Error BuildKeyFromRecord(const FieldArray& fields, const RecordBuffer& record, int field,
                         std::span<const int16_t> subfields, const Take& take) {
  if (subfields.empty()) return take(GetFieldValue(&fields, &record, field));
  for (const RecordPtr& subrecord : GetSubtableHandle(&record, field)) {
    const FieldArray& subtable = *fields.Subtable(field);
    if (Error error =
            BuildKeyFromRecord(subtable, *subrecord, subfields[0], subfields.subspan(1), take)) {
      return error;
    }
  }
  return kNoErr;
}

class IndexBuild : Pinned {
 public:
  IndexBuild(const IndexFieldPath& path, int index)
      : path_(path), index_(index), field_(ResolveSubfieldPath(path).Descriptor()) {}

  Error ByInsertion() {
    Begin().pending = RecordSet::AllOf(path_.table).stored;
    return Finish(InsertPendingRecords());
  }

  // Three phases, each counted in what it works on: the records read, the keys sorted, the keys
  // written. Then the records saved meanwhile are inserted.
  Error InBulk() {
    Begin().collecting = true;
    const Error error = LoadSortedKeys();
    return Finish(error ? error : InsertPendingRecords());
  }

 private:
  // "Building the index on Name in Customers", as the other stages that work on an index.
  std::string Title(StringItem phase) const {
    return GetIndexedString(phase).ToString() + field_.name.ToString() +
           GetIndexedString(kInTableText).ToString() + TableName(path_.table).ToString();
  }

  ProgressMeter& BeginPhase(StringItem phase, StringItem unit, int stepsPerUnit, int64_t units) {
    // The last phase's thermometer closes before the next one opens.
    meter_.reset();
    return meter_.emplace(Title(phase), ProgressMeter::Unit{GetIndexedString(unit), stepsPerUnit},
                          units * stepsPerUnit, ThermometerKind::kBackground, ShouldStopBuild);
  }

  static IndexBuildState& State() { return *IndexState().build; }

  IndexBuildState& Begin() {
    // A save that is under way may not know of the index yet, so it has to end first.
    const ScopedDatabaseLock noSaves;
    DatabaseInUse().BeginIndexBuild(path_);
    // A failure met while the keys are collected, before the index is locked, is told of it.
    gCurrentProcess->indexBusyWord = index_;
    DataFileInUse().file->indexes[index_].incomplete = true;
    MarkIndexDirty(index_);
    IndexState().build = {.index = index_, .pending = {}};
    return State();
  }

  Error Finish(Error error) {
    if (!error && meter_) meter_->Done();
    meter_.reset();
    IndexState().build.reset();
    DatabaseInUse().EndIndexBuild();
    DataFileInUse().file->indexes[index_].incomplete = error != kNoErr;
    MarkIndexDirty(index_);
    return error;
  }

  // A badly damaged table must not bury the user in alerts.
  LoadedRecord Load(int32_t record) {
    std::optional<ScopedValue<bool>> quiet;
    if (failedLoads_ >= kMostReportedRecords) quiet.emplace(gShowErrors, false);
    LoadedRecord loaded = LoadRecord(record, path_.table);
    failedLoads_ += loaded.error != kNoErr;
    return loaded;
  }

  // A deleted record has no keys, and nobody can tell those of a damaged one: both are left out.
  // A record that the file does not give back has keys all the same, and an index without them
  // would be trusted and miss it, so the build fails there.
  template <class Take>
  Error LoadKeysOf(int32_t record, const Take& take) {
    const LoadedRecord loaded = Load(record);
    if (loaded.error == kErrDamagedRecord) return kNoErr;
    if (loaded.error) return ReportIndexFailure(loaded.error);
    if (!loaded.exists) return kNoErr;
    return BuildKeyFromRecord(*TableFields(path_.table), *loaded.record, path_.field,
                              path_.subfields, take);
  }

  Result<KeyTable> GetSortedSelectionKeys() {
    const RecordSet records = RecordSet::AllOf(path_.table);
    KeyTable keys({{field_.type}}, KeyTable::Ties::kAscendingRecords);
    keys.Reserve(records.Count());
    ProgressMeter& reading = BeginPhase(kReadingForIndexTitle, kCountedRecords,
                                        ReadAheadScan::kStepsPerRecord, records.Count());
    for (ReadAheadScan scan(path_.table, records, &reading);
         const std::optional<ScannedRecord> scanned = scan.ReadNextRecordBuffered();) {
      if (Error error = CollectKeysOf(*scanned, keys)) return error;
    }
    if (reading.Stopped()) return kErrUserCancelled;
    reading.Done();
    ProgressMeter& sorting =
        BeginPhase(kSortingKeysTitle, kCountedKeys, KeyTable::kStepsPerRow, keys.Count());
    if (!keys.Sort(sorting)) return kErrUserCancelled;
    sorting.Done();
    return keys;
  }

  Error CollectKeysOf(const ScannedRecord& scanned, KeyTable& keys) {
    const auto add = [&](const StoredKey& key) {
      if (Error error = keys.AddRow(scanned.record)) return ReportIndexFailure(error);
      keys.AddKey(key);
      return kNoErr;
    };
    const auto addValue = [&](const IndexKey& key) { return add(StoredKey(key)); };

    if (const auto bytes = ReadImageField(scanned.image, path_.field, field_.type)) {
      return add(StoredKey(field_.type, *bytes));
    }
    const FieldArray& fields = *TableFields(path_.table);
    const Result<RecordPtr> record = UnpackRecordFromBuffer(fields, scanned.image);
    return record ? BuildKeyFromRecord(fields, **record, path_.field, path_.subfields, addValue)
                  : LoadKeysOf(scanned.record, addValue);
  }

  Error LoadSortedKeys() {
    Result<KeyTable> keys = GetSortedSelectionKeys();
    if (!keys) return keys.GetError();
    // The pages go straight to the file, so nothing there may still refer to their blocks.
    if (Error error = FlushCache()) return error;

    const ScopedIndexLock lock(index_);
    State().collecting = false;
    keys->RemoveRecords(State().pending);
    ProgressMeter& writing = BeginPhase(kWritingIndexTitle, kCountedKeys, 1, keys->Count());
    const Error error = LoadIndexBottomUp(lock.Index(), *keys, writing);
    if (!error) writing.Done();
    return error;
  }

  Error InsertPendingRecords() {
    const int32_t pending = State().pending.Count();
    if (pending == 0) return kNoErr;
    ProgressMeter& inserting = BeginPhase(kIndexingTitle, kCountedRecords, 1, pending);
    for (int32_t record = -1; (record = State().pending.Next(record + 1)) >= 0;) {
      if (!inserting.Step() || !WaitForRecord(record)) return kErrUserCancelled;
      const ScopedDatabaseLock noSaves;
      const ScopedIndexLock lock(index_);
      State().pending.Clear(record);
      const auto insert = [record](const IndexKey& key) { return AddIndexKey(key, record); };
      if (Error error = LoadKeysOf(record, insert)) return error;
    }
    return kNoErr;
  }

  bool WaitForRecord(int32_t record) const {
    const ScopeExit eraseNote([] { ProgressNote().clear(); });
    for (const Ticks start = TbxPeekTickCount();; YieldProcess()) {
      const int owner = RecordLockOwner(path_.table, record);
      if (owner == kNoProcess || owner == CurrentProcessNumber()) return true;
      if (TbxPeekTickCount() - start >= kSilentWait) {
        ProgressNote() = GetIndexedString(kWaitingForRecordText).ToString() + std::to_string(owner);
      }
      meter_->Idle();
      if (ShouldStopBuild()) return false;
    }
  }

  const IndexFieldPath path_;
  const int index_;
  const FieldDescriptor& field_;
  std::optional<ProgressMeter> meter_;
  int32_t failedLoads_ = 0;
};

// Inside a transaction nothing reaches the shared tree.
bool CanBuild(const IndexFieldPath& path, int index) {
  const FieldLocation location = ResolveSubfieldPath(path);
  if (!location || index < 1 || index > IndexCount() || InTransaction()) return false;
  const DataIndex& descriptor = DataFileInUse().file->indexes[index];
  return descriptor.pageCount == 0 && descriptor.keyType == location.Descriptor().type &&
         IsIndexableType(descriptor.keyType) && !FindIndexBuild(index) && !IndexState().build;
}

}  // namespace

Error RebuildIndex(const IndexFieldPath& path, int index) {
  return CanBuild(path, index) ? IndexBuild(path, index).ByInsertion() : kErrBadParameter;
}

Error BuildIndexFromSortedKeys(const IndexFieldPath& path, int index) {
  if (!CanBuild(path, index)) return kErrBadParameter;
  return IndexBuild(path, index).InBulk();
}

}  // namespace zq
