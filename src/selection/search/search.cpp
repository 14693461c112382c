#include "selection/search/search.h"

#include "language/values/variables.h"
#include "selection/records/named_sets.h"
#include "selection/records/selection.h"
#include "shell/process/process.h"
#include "storage/records/record_load.h"
#include "storage/structure/structure.h"

namespace zq {
namespace {

bool PrepareLine(int table, CriteriaLine& line) {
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
  candidates.Intersect(*selected);
  return candidates;
}

Error Find(int table, std::vector<CriteriaLine>& lines, const SearchOptions& options,
           std::vector<int32_t>& found) {
  Result<RecordSet> candidates = FirstCandidates(table, options.inSelection);
  if (!candidates) return candidates.GetError();
  if (Error error = CompileCriteria(table, lines, *candidates, options.limit)) return error;
  if (!lines.empty()) return SearchSequentially(table, lines, *candidates, options.limit, found);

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

}  // namespace

Result<int32_t> ExecuteSearch(int table, std::vector<CriteriaLine> lines,
                              const SearchOptions& options) {
  gCurrentProcess->okValue = 0;
  const auto prepare = [table](CriteriaLine& line) { return PrepareLine(table, line); };
  if (!IsTableNumber(table) || !std::ranges::all_of(lines, prepare)) return kErrBadParameter;

  std::vector<int32_t> found;
  const Error error = Find(table, lines, options, found);
  const auto count = static_cast<int32_t>(found.size());
  Deliver(table, std::move(found), options);
  if (error) return error;
  gCurrentProcess->okValue = 1;
  return count;
}

Error SearchIndexForValue(int table, int field, const FieldValue& value) {
  const Result<int32_t> found =
      ExecuteSearch(table, {{.field = static_cast<int16_t>(field), .value = value}});
  return found ? kNoErr : found.GetError();
}

}  // namespace zq
