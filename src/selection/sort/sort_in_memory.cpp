/*
 * Sorts a table's current selection by keys held in memory. SortInMemory marks the table busy, has
 * ReadKeys fill a KeyTable, sorts that and puts the ordered record numbers in place of the
 * selection. ReadKeys parts the selection into records a scan can visit and the rest, and a
 * KeyReader turns each of them into a row, taking a key from the scan's image where it can and
 * from the loaded record otherwise. The selection is replaced only after reading and sorting have
 * both succeeded, so the early returns leave it untouched.
 */
#include "selection/sort/sort_in_memory.h"

#include "foundation/resources/indexed_strings.h"
#include "language/interpreter.h"
#include "language/values/field_values.h"
#include "selection/progress_meter.h"
#include "selection/search/record_scanner.h"
#include "selection/search/relations.h"
#include "selection/selection_state.h"
#include "selection/sort/key_table.h"
#include "storage/records/record_load.h"
#include "storage/records/table_descriptor.h"
#include "storage/structure/structure.h"

namespace zq {
namespace {

constexpr StringItem kSortingTitle{144, 2};

// The kind of key in which the results of a formula are compared.
FieldType KeyKindOf(FieldType result) {
  // The first value fixes the kind for all rows. If it is 2 and a later record gives 2.5, an
  // integer key would lose the fraction, so both integer types compare as reals.
  if (result == FieldType::kInteger || result == FieldType::kLongint) return FieldType::kReal;
  return IsIndexableType(result) ? result : FieldType::kAlpha;
}

// Gets the sort keys of records into a key table.
class KeyReader {
 public:
  // Keeps pointers into `criteria`, which must therefore outlive the reader.
  KeyReader(int table, std::span<const SortCriterion> criteria) : table_(table) {
    for (const SortCriterion& criterion : criteria) {
      // Table 0 in a criterion stands for the table being sorted.
      const int keyTable = criterion.table ? criterion.table : table;
      const FieldLocation field = LocateField(keyTable, criterion.field, {});
      // A criterion with neither a formula nor a sortable field is dropped, so the key columns
      // follow sources_ and not the criteria as given.
      if (!criterion.formula && !(field && IsSortableType(field.Descriptor().type))) continue;
      // For a formula this kind is provisional; NewKeyTable replaces it with one that suits the
      // first value.
      const FieldType type = field ? field.Descriptor().type : FieldType::kText;
      sources_.push_back(
          {&criterion, keyTable, type == FieldType::kText ? FieldType::kAlpha : type});
    }
    // Goes through sources_, so it has to wait until the loop has filled it.
    PrepareSortRelations();
  }

  // The first record decides what kind of key a formula gives.
  Result<KeyTable> NewKeyTable(int32_t firstRecord) {
    // Plain fields have their kind from the descriptor already, so only formulas need the record
    // loaded here.
    if (Error error = hasFormula_ ? Load(firstRecord) : kNoErr) return error;
    std::vector<KeyTable::Column> columns;
    firstRecord_ = firstRecord;
    firstValues_.assign(sources_.size(), std::nullopt);
    for (size_t i = 0; i < sources_.size(); ++i) {
      Source& source = sources_[i];
      if (source.criterion->formula) {
        Result<FieldValue> value = GetSortKey(source);
        if (!value) return value.GetError();
        source.kind = KeyKindOf(value->type);
        firstValues_[i] = std::move(*value);
      }
      columns.push_back({source.kind, source.criterion->ascending});
    }
    return KeyTable(std::move(columns), KeyTable::Ties::kDescendingRecords);
  }

  // Adds one key for each source, in the order of the columns. After an error the row is
  // incomplete, and the table must be given up, as ReadKeys does.
  Error AddRow(const ScannedRecord& scanned, KeyTable& keys) {
    if (Error error = keys.AddRow(scanned.record)) return error;
    bool loaded = false;
    const bool first = firstRecord_ != kNoRecord && scanned.record == firstRecord_;
    // The kept values serve one row. If the selection holds the record again, its formulas are run
    // afresh.
    if (first) firstRecord_ = kNoRecord;
    for (size_t i = 0; i < sources_.size(); ++i) {
      const Source& source = sources_[i];
      if (first && firstValues_[i]) {
        keys.AddKey(StoredKey(ConvertFieldValue(*firstValues_[i], source.kind)));
        continue;
      }
      // Loading may take the image away.
      if (!loaded && !source.criterion->formula && source.table == table_) {
        // When the image yields no bytes for the field, the key comes from the loaded record
        // below.
        if (const auto bytes =
                ReadImageField(scanned.image, source.criterion->field, source.kind)) {
          keys.AddKey(StoredKey(source.kind, *bytes));
          continue;
        }
      }
      // The exchange makes this load happen once a row: with three sources that need it, the first
      // loads and the other two find `loaded` set.
      if (Error error = std::exchange(loaded, true) ? kNoErr : Load(scanned.record, scanned.image)) {
        return error;
      }
      const Result<FieldValue> value = GetSortKey(source);
      if (!value) return value.GetError();
      keys.AddKey(StoredKey(ConvertFieldValue(*value, source.kind)));
    }
    return kNoErr;
  }

 private:
  struct Source {
    const SortCriterion* criterion;
    int table;
    // Keys of this source are converted to this kind, which is also that of its column.
    FieldType kind;
  };

  // Only the tables that the criteria name are loaded; a formula may name any.
  void PrepareSortRelations() {
    for (const Source& source : sources_) {
      hasFormula_ = hasFormula_ || source.criterion->formula;
      // Paths are simply appended, so two criteria on the same related table can list a relation
      // twice.
      if (const auto path = FindRelationPath(table_, source.table)) {
        relations_.insert(relations_.end(), path->begin(), path->end());
      }
    }
  }

  // The record comes from the scan's image when there is one.
  Error Load(int32_t record, ByteSpan image = {}) const {
    // The current record comes first, since the related ones are found from it.
    if (Error error = LoadCurrentRecordFromImage(record, table_, image)) return error;
    return hasFormula_ ? LoadAllRelatedRecords(table_) : LoadRelatedRecords(relations_);
  }

  // From the current records.
  Result<FieldValue> GetSortKey(const Source& source) const {
    // Reads whatever is current in the source's table, so Load must have succeeded for the wanted
    // record before.
    FieldArray* fields = TableFields(source.table);
    RecordBuffer* record = TableState(source.table).currentRecordBuffer.get();
    if (!source.criterion->formula) return GetFieldValue(fields, record, source.criterion->field);

    // The interpreter reports through this global. Without the reset, an earlier error would be
    // taken for one of this formula.
    gLanguageError = kNoErr;
    const TypedValue value = ExecuteLine(*source.criterion->formula, LineMode::kExpression,
                                         {.fieldArray = fields,
                                          .record = record,
                                          .table = static_cast<int16_t>(source.table),
                                          .callKind = kFormulaCall});
    if (gLanguageError) return gLanguageError;
    return ToFieldValue(value);
  }

  int table_;
  std::vector<Source> sources_;
  std::vector<Relation> relations_;
  bool hasFormula_ = false;
  // What the formulas gave for the first record, which decided their key kinds: its row takes
  // them, so that a formula runs once for each record.
  int32_t firstRecord_ = kNoRecord;
  std::vector<std::optional<FieldValue>> firstValues_;
};

// The scan takes each record once, so what the selection holds twice, or wrongly, is set apart.
struct SelectedRecords {
  RecordSet scanned;
  std::vector<int32_t> others = {};
};

// Parts the selection for the two loops of ReadKeys. With 5 and 9 valid, a selection of 5, 9, 5
// gives a scanned set of 5 and 9, and the second 5 among the others.
Result<SelectedRecords> GatherSelection(int table) {
  const Result<std::vector<int32_t>> records = CurrentSelection(table).records.ToVector();
  if (!records) return ReportPagingError(records.GetError());
  SelectedRecords selected{RecordSet::NoneOf(table)};
  for (const int32_t record : *records) {
    if (selected.scanned.Contains(record) || !IsRecordNumberOf(record, table)) {
      selected.others.push_back(record);
    } else {
      selected.scanned.Add(record);
    }
  }
  return selected;
}

Result<KeyTable> ReadKeys(int table, std::span<const SortCriterion> criteria,
                          ProgressMeter& meter) {
  const Result<SelectedRecords> selected = GatherSelection(table);
  if (!selected) return selected.GetError();
  KeyReader reader(table, criteria);
  // Has to precede the rows, because it settles the key kinds that AddRow converts to.
  Result<KeyTable> keys = reader.NewKeyTable(GetSelectedRecord(0, table));
  if (!keys) return keys;
  keys->Reserve(SelectionCount(table));

  ReadAheadScan scan(table, selected->scanned, &meter);
  while (const std::optional<ScannedRecord> scanned = scan.ReadNextRecordBuffered()) {
    if (Error error = reader.AddRow(*scanned, *keys)) return error;
  }
  // A stop ends the loop above just as the end of the records does. Without this test a partial
  // table would be sorted and would replace the selection.
  if (meter.Stopped()) return kErrUserCancelled;
  // These have no scan image to pass on, only a number.
  for (const int32_t record : selected->others) {
    if (Error error = reader.AddRow({record}, *keys)) return error;
  }
  return keys;
}

}  // namespace

Error SortInMemory(int table, std::span<const SortCriterion> criteria) {
  // One meter runs through both phases, so a record counts for its steps in the scan plus those of
  // its row in the sort.
  constexpr int64_t kStepsPerRecord = ReadAheadScan::kStepsPerRecord + KeyTable::kStepsPerRow;
  // Guards end in reverse order, so the record is unloaded while the table is still marked busy.
  const ScopedValue busy(TableState(table).tableBusy, true);
  const ScopeExit unload([table] { UnloadCurrentRecord(table); });
  ProgressMeter meter(GetIndexedString(kSortingTitle),
                      {GetIndexedString(kCountedRecords), int32_t{kStepsPerRecord}},
                      SelectionCount(table) * kStepsPerRecord);

  Result<KeyTable> keys = ReadKeys(table, criteria, meter);
  if (!keys) return keys.GetError();
  if (!keys->Sort(meter)) return kErrUserCancelled;
  std::vector<int32_t> sorted(keys->Count());
  // After the sort, row i is the i-th in order, so its record number goes to position i.
  for (size_t i = 0; i < sorted.size(); ++i) sorted[i] = keys->Record(i);
  ReplaceSelection(table, RecordList(std::move(sorted)));
  return kNoErr;
}

}  // namespace zq
