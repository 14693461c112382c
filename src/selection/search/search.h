#pragma once

#include "language/tokens/tokenized_code.h"
#include "language/values/references.h"
#include "selection/records/record_set.h"
#include "selection/search/criteria.h"

// A search has two phases. The indexes answer the leading lines, which leaves the candidates; each
// of those is then read and tested on the lines that remain.

namespace zq {

struct FieldArray;
struct RecordBuffer;

enum class SearchDestination : uint8_t { kSelection, kSet, kNamedSelection, kCount };

struct SearchOptions {
  SearchDestination destination = SearchDestination::kSelection;
  Str80 name = {};                                // of the set or named selection
  std::optional<VariableRef> countVariable = {};  // takes the count, for that destination
  bool inSelection = false;                       // the candidates are the current selection
  int32_t limit = 0;                              // above 0: the most records to find
};

// Gives the number of records found and sets the process's OK flag. After a stop or a failure,
// which has been reported, the destination holds only records that were found to match. A line that
// names no field gives kErrBadParameter, and nothing changes.
Result<int32_t> ExecuteSearch(int table, std::vector<CriteriaLine> lines,
                              const SearchOptions& options = {});

// Selects the records whose field holds the value, which is of the field's type. The index answers
// when the field has one.
Error SearchIndexForValue(int table, int field, const FieldValue& value);

// Keeps the candidates for which the formula gives true, on the record or on any of its
// subrecords: the table's records, or those of its selection when asked. Sets the process's OK
// flag. After a stop nothing is delivered, and the result is kErrUserCancelled.
Result<int32_t> SearchByCriteria(int table, const TokenizedCode& formula,
                                 const SearchOptions& options = {});
// Whether the formula holds for the record, or for one of the subrecords of its subtable fields.
bool RunFormulaForSearchLine(const TokenizedCode& formula, FieldArray& fields,
                             const RecordBuffer* record, int table, bool inSubtable = false);

// Runs the formula as a statement on each record of the table's selection and saves the records
// that it changed. Those that another process holds are left as they were and listed in the set
// "LockedSet", which is made again each time. With keepCurrent the current record serves for the
// first one when it is that record. Sets OK; after a stop the result is kErrUserCancelled, and
// the records saved so far stay so.
Error ApplyFormulaToSelection(int table, const TokenizedCode& formula, bool keepCurrent);

// The phases. They take lines whose fields exist and whose values are of those fields' types.

// Narrows the candidates, and takes out of `lines` those that it has answered.
Error CompileCriteria(int table, std::vector<CriteriaLine>& lines, RecordSet& candidates,
                      int32_t limit);
// Appends the candidates that meet the lines.
Error SearchSequentially(int table, std::span<const CriteriaLine> lines,
                         const RecordSet& candidates, int32_t limit, std::vector<int32_t>& found);

}  // namespace zq
