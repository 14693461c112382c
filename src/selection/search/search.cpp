/*
 * Searches a table by criteria lines or by a formula and hands the matching record numbers to a
 * selection, a set, a named selection or a counter. Both ways start from the same candidates,
 * collect matches in a list and end in Deliver; the process's OK value is cleared at the start and
 * set only on success. For lines, CompileCriteria narrows the candidates first, and only lines it
 * leaves over lead to a sequential search. For a formula, candidates are loaded one at a time as
 * the table's current record, and gLanguageError carries failures of the formula back to the loop.
 */
#include "selection/search/search.h"

#include "foundation/resources/indexed_strings.h"
#include "language/interpreter.h"
#include "language/values/variables.h"
#include "selection/progress_meter.h"
#include "selection/records/named_sets.h"
#include "selection/records/selection.h"
#include "selection/search/record_scanner.h"
#include "shell/process/process.h"
#include "storage/access/data_access.h"
#include "storage/records/record_buffer.h"
#include "storage/records/record_load.h"
#include "storage/records/table_descriptor.h"
#include "storage/structure/structure.h"

namespace zq {
namespace {

bool PrepareLine(int table, CriteriaLine& line) {
  // Table 0 stands for the searched table, so a line that names it outright is brought to the same
  // form. In a search of table 3, a line for table 3 becomes 0, while one for table 5 keeps its
  // number and has its field located there.
  if (line.table == table) line.table = 0;
  const FieldLocation location =
      LocateField(line.table ? line.table : table, line.field, line.subfields);
  if (location) line.value = ConvertFieldValue(line.value, location.Descriptor().type);
  return bool(location);
}

Result<RecordSet> FirstCandidates(int table, bool inSelection) {
  RecordSet candidates = RecordSet::AllOf(table);
  if (!inSelection) return candidates;
  const Result<RecordSet> selected = SelectionAsRecordSet(table);
  if (!selected) return selected.GetError();
  // The intersection drops any number in the selection that is not among the table's records.
  candidates.Intersect(*selected);
  return candidates;
}

Error Find(int table, std::vector<CriteriaLine>& lines, const SearchOptions& options,
           std::vector<int32_t>& found) {
  // The walks of the indexes and the reads of the records ask for the files' lengths at each read.
  std::optional<HeldFileLengths> held;
  if (DataFileInUse().file) held.emplace(*DataFileInUse().file);
  Result<RecordSet> candidates = FirstCandidates(table, options.inSelection);
  if (!candidates) return candidates.GetError();
  if (Error error = CompileCriteria(table, lines, *candidates, options.limit)) return error;
  if (!lines.empty()) return SearchSequentially(table, lines, *candidates, options.limit, found);

  // No lines are left to test, so the candidates are themselves the answer, taken in ascending
  // order. With a limit of 2, candidates 4, 7 and 9 give 4 and 7. A limit of 0 never equals the
  // size, which is at least 1 after the push.
  for (int32_t record = candidates->Next(0); record >= 0; record = candidates->Next(record + 1)) {
    found.push_back(record);
    if (std::ssize(found) == options.limit) break;
  }
  return kNoErr;
}

void Deliver(int table, std::vector<int32_t> found, const SearchOptions& options) {
  switch (options.destination) {
    case SearchDestination::kSelection:
      ReplaceSelection(table, RecordList(std::move(found)));
      CurrentSelection(table).position = 0;
      return UnloadCurrentRecord(table);
    case SearchDestination::kNamedSelection: {
      // The records reach the named selection by way of the table's own selection, so that one is
      // put aside first and brought back afterwards.
      const int32_t putAside = NewTempSelectionSet(table);
      ReplaceSelection(table, RecordList(std::move(found)));
      MoveSelectionToNamedSelection(options.name, table);
      return UseTempSelectionSet(putAside);
    }
    case SearchDestination::kSet: {
      RecordSet records = RecordSet::NoneOf(table);
      for (const int32_t record : found) records.Add(record);
      return SaveSelectionAsTempSet(options.name, std::move(records), table);
    }
    case SearchDestination::kCount:
      if (options.countVariable) SetNumericVariable(*options.countVariable, std::ssize(found));
      return;
  }
}

constexpr StringItem kFormulaSearchTitle{25, 6};

// The walk ends at a stop, or at an error unless the process has an error method.
bool GoesOn(const ProgressMeter& meter) {
  return !meter.Stopped() && (gLanguageError == kNoErr || gCurrentProcess->errorMethodInstalled);
}

Error FindByFormula(int table, const TokenizedCode& formula, const RecordSet& candidates,
                    int32_t limit, std::vector<int32_t>& found) {
  if (candidates.Count() == 0) return kNoErr;
  const ScopedValue busy(TableState(table).tableBusy, true);
  // Declared after the busy flag, so on leaving, the record is unloaded while the table is still
  // marked busy.
  const ScopeExit unload([table] { UnloadCurrentRecord(table); });
  ProgressMeter meter(GetIndexedString(kFormulaSearchTitle), candidates.Count());
  // An error left from earlier would otherwise make GoesOn end the walk after the first record.
  gLanguageError = kNoErr;
  TwoPassScan scan(table, candidates);
  while (const std::optional<ScannedRecord> next = scan.ScanNextRecord()) {
    if (!meter.Step()) break;
    // A record that can't be loaded or is no longer stored is passed over, and the search goes on.
    if (LoadCurrentRecord(next->record, table) != kNoErr || TableState(table).noStoredRecord) {
      continue;
    }
    const TableDescriptor& state = TableState(table);
    if (RunFormulaForSearchLine(formula, *TableFields(table), state.currentRecordBuffer.get(),
                                table)) {
      found.push_back(next->record);
    }
    // The limit must be tested for being above 0: with a limit of 0 and nothing found yet, the
    // equality alone would end the walk at the first record.
    if (!GoesOn(meter) || (limit > 0 && std::ssize(found) == limit)) break;
  }
  return meter.Stopped() ? kErrUserCancelled : kNoErr;
}

}  // namespace

bool RunFormulaForSearchLine(const TokenizedCode& formula, FieldArray& fields,
                             const RecordBuffer* record, int table, bool inSubtable) {
  // For a subrecord the table number is passed negated, so table 3 becomes -3.
  const TypedValue result =
      ExecuteLine(formula, LineMode::kExpression,
                  LineContext{.fieldArray = &fields,
                              .record = const_cast<RecordBuffer*>(record),
                              .table = static_cast<int16_t>(inSubtable ? -table : table),
                              .callKind = kFormulaCall});
  // A result that is not a boolean counts as no match, and the subrecords are tried next.
  if (result.Is(ValueKind::kBoolean) && result.AsBoolean()) return true;
  FieldStateDescriptor* state = GetSubrecordList(&fields);
  for (int field = 1; field <= fields.Count() && gLanguageError == kNoErr; ++field) {
    FieldArray* subtable = fields.Subtable(field);
    if (!subtable) continue;
    // Each subrecord in turn is the field's current one, which its subfields name.
    FieldStateDescriptor::Entry* current =
        state && state->entries.Has(field) ? &state->entries[field] : nullptr;
    RecordBuffer* const previous = current ? current->currentSubrecord : nullptr;
    // Puts the field's current subrecord back on every way out of this pass, including the early
    // return on a match.
    const ScopeExit restore([&] {
      if (current) current->currentSubrecord = previous;
    });
    for (const RecordPtr& subrecord : GetSubtableHandle(record, field)) {
      if (current) current->currentSubrecord = subrecord.get();
      // The call recurses, so subtables within subtables are searched as well, and the first match
      // at any depth settles the record.
      if (RunFormulaForSearchLine(formula, *subtable, subrecord.get(), table, true)) return true;
      if (gLanguageError != kNoErr) break;
    }
  }
  return false;
}

Result<int32_t> SearchByCriteria(int table, const TokenizedCode& formula,
                                 const SearchOptions& options) {
  gCurrentProcess->okValue = 0;
  if (!IsTableNumber(table)) return kErrBadParameter;
  Result<RecordSet> candidates = FirstCandidates(table, options.inSelection);
  if (!candidates) return candidates.GetError();
  std::vector<int32_t> found;
  if (Error error = FindByFormula(table, formula, *candidates, options.limit, found)) return error;
  // Counted before the list is moved into Deliver.
  const auto count = static_cast<int32_t>(found.size());
  Deliver(table, std::move(found), options);
  gCurrentProcess->okValue = 1;
  return count;
}

Result<int32_t> ExecuteSearch(int table, std::vector<CriteriaLine> lines,
                              const SearchOptions& options) {
  gCurrentProcess->okValue = 0;
  const auto prepare = [table](CriteriaLine& line) { return PrepareLine(table, line); };
  // The lines are this function's own copy, so preparing them leaves the caller's unchanged. An
  // empty list passes the test and makes every candidate a match.
  if (!IsTableNumber(table) || !std::ranges::all_of(lines, prepare)) return kErrBadParameter;

  std::vector<int32_t> found;
  const Error error = Find(table, lines, options, found);
  const auto count = static_cast<int32_t>(found.size());
  // Delivery comes before the error is looked at, so a search that was cut short still hands over
  // its matches, but OK stays 0.
  Deliver(table, std::move(found), options);
  if (error) return error;
  gCurrentProcess->okValue = 1;
  return count;
}

Error SearchIndexForValue(int table, int field, const FieldValue& value) {
  // This is an ordinary search of one line with default options, so the table's selection is
  // replaced, and finding no record counts as success.
  const Result<int32_t> found =
      ExecuteSearch(table, {{.field = static_cast<int16_t>(field), .value = value}});
  return found ? kNoErr : found.GetError();
}

}  // namespace zq
