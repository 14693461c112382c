/*
 * Sorts a table's selection in three ways: by a line of fields and formulas, by a list of field
 * arguments, or by walking one field's index. The first two fill the table's shared criteria list,
 * which they clear beforehand so that an earlier sort leaves nothing behind, and then call
 * SortSelection. CriteriaReader fills that list from raw tokens, whereas SortByFields reads
 * evaluated arguments. The index route skips the list altogether. Once a sort has been attempted,
 * they finish in LoadFirstAfterSort, even if the sort itself returned an error.
 */
#include "formruntime/entry/records/subrecord_path.h"
#include "routines/install.h"
#include "routines/table_argument.h"
#include "selection/index/index_queries.h"
#include "selection/records/selection.h"
#include "selection/sort/sort.h"
#include "storage/structure/structure.h"

// Ordering a table's selection by fields and formulas, or by one field's index. The criteria go
// to the sort engine; afterwards the first record of the sorted selection is current.

namespace zq {
namespace {

inline constexpr Error kErrCannotSortOn{10};
inline constexpr Error kErrTooManyCriteria{25};

// The one operator that means descending is kLess; another operator passed here counts as
// ascending.
bool IsDescending(OperatorCode code) { return code == OperatorCode::kLess; }
bool IsDirection(const Token& token) {
  return token.kind == TokenKind::kOperator && (token.number == uint16_t(OperatorCode::kLess) ||
                                                token.number == uint16_t(OperatorCode::kGreater));
}

// Yields 0 for a field of the sorted table itself, and otherwise the field's own table. When table
// 3 is sorted, a field of table 3 gives 0 and one of table 5 gives 5. A field without a table is
// taken to belong to LineTable().
int16_t RelatedTableOf(int fieldTable, int sortedTable) {
  const int table = fieldTable ? fieldTable : LineTable();
  return int16_t(table == sortedTable ? 0 : table);
}

// Reads the rest of the line as groups split at separators of depth 0, to the closing parenthesis
// of the call: a field alone is a criterion, a direction alone turns the last one, and anything
// else is a formula.
class CriteriaReader {
 public:
  CriteriaReader(int table, const CodeArgument& code) : table_(table), code_(code) {}

  // Depth counts open parentheses, braces and character brackets together. A closing token at
  // depth 0 ends the loop before it could be subtracted, so depth never falls below 0. Separators
  // inside brackets stay in the group, which keeps a formula's own argument list whole.
  void Run() {
    size_t offset = code_.offset;
    int depth = 0;
    for (;;) {
      const Token token = ReadToken(*code_.code, offset);
      const bool closing = token.kind == TokenKind::kCloseParenthesis ||
                           token.kind == TokenKind::kCloseBrace ||
                           token.kind == TokenKind::kCloseCharacterBracket;
      if (token.kind == TokenKind::kEndOfLine || (closing && depth == 0)) break;
      if (token.kind == TokenKind::kSeparator && depth == 0) {
        EndGroup();
        continue;
      }
      if (token.kind == TokenKind::kOpenParenthesis || token.kind == TokenKind::kOpenBrace ||
          token.kind == TokenKind::kOpenCharacterBracket) {
        ++depth;
      } else if (closing) {
        --depth;
      }
      group_.push_back(token);
    }
    // The last group has no separator after it, so it is ended here.
    EndGroup();
  }

 private:
  // For a line holding field A, a kLess sign and field B between separators, the first group adds
  // A, the second makes A descending and the third adds B, ascending by default. A sign among
  // other tokens is part of a formula instead. Empty groups add nothing.
  void EndGroup() {
    if (group_.size() == 1 && group_[0].kind == TokenKind::kField && group_[0].field.field != 0) {
      AddSortCriterion(table_, {.field = group_[0].field.field,
                                .table = RelatedTableOf(group_[0].field.table, table_)});
    } else if (group_.size() == 1 && IsDirection(group_[0])) {
      std::vector<SortCriterion>& criteria = SortCriteria(table_);
      // A direction ahead of the first criterion has nothing to turn and is dropped.
      if (!criteria.empty()) {
        criteria.back().ascending = !IsDescending(OperatorCode(group_[0].number));
      }
    } else if (!group_.empty()) {
      TokenizedCode formula;
      bool whole = true;
      // AppendTokenToCode returns an error, so "not" means success. After the first failure no
      // more tokens are appended, and the incomplete formula is left out of the criteria.
      for (const Token& token : group_) whole = whole && !AppendTokenToCode(formula, token);
      if (whole) AddSortCriterion(table_, {.formula = std::move(formula)});
    }
    group_.clear();
  }

  const int table_;
  const CodeArgument& code_;
  std::vector<Token> group_;
};

void LoadFirstAfterSort(int table) {
  LoadFirstSelectedRecord(table);
  FollowCurrentRelationPath();
}

// Routines 296 and 300. Without criteria the sort engine asks for them.
void SortByFieldsAndFormulas(RoutineCallFrame& frame) {
  const int table = TableOrDefault(frame, 1);
  if (table == 0) return;
  ClearSortCriteria(table);
  if (const CodeArgument* code = GetArgCode(frame, 2); code && code->code) {
    CriteriaReader(table, *code).Run();
  }
  // OK is settled before the record load, so it reports the sort alone.
  SetOK(SortSelection(table) == kNoErr);
  LoadFirstAfterSort(table);
}

// Routine 49: fields, each perhaps followed by its direction.
void SortByFields(RoutineCallFrame& frame) {
  int table = 0;
  // The first field argument decides which table is sorted; later fields may belong to other
  // tables and are then recorded with their table number.
  for (int i = 1; i <= frame.Count() && !gLanguageError; ++i) {
    const FieldReference* reference = GetArgField(frame, i);
    if (!reference) continue;  // a direction that follows no field
    const int fieldTable = reference->table ? reference->table : LineTable();
    if (table == 0) {
      table = fieldTable;
      // An invalid table leaves the loop with no criteria added, and the default table is looked
      // up after it.
      if (!IsTableNumber(table)) break;
      ClearSortCriteria(table);
    }
    const FieldLocation location = LocateField(fieldTable, reference->field, reference->subfields);
    // Tested before adding, so the list never grows past kMaxSortCriteria here.
    if (SortCriteria(table).size() >= kMaxSortCriteria) {
      return RaiseLanguageError(kErrTooManyCriteria, frame);
    }
    // Only what an index could hold has an order here.
    if (!location || !IsIndexableType(location.Descriptor().type)) {
      return RaiseLanguageError(kErrCannotSortOn, frame);
    }
    bool ascending = true;
    if (RoutineArgument* next = frame.Argument(i + 1)) {
      if (const auto* direction = std::get_if<OperatorArgument>(next)) {
        ascending = !IsDescending(direction->code);
        // Steps over the direction just used. With arguments A, kLess, B, the pass at i = 1 takes
        // both A and the sign, and the next pass starts at 3 with B.
        ++i;
      }
    }
    AddSortCriterion(table, {.ascending = ascending,
                             .field = reference->field,
                             .table = RelatedTableOf(reference->table, table)});
  }
  // An error raised while reading the arguments stops the routine before the selection is
  // reordered.
  if (gLanguageError) return;
  if (!IsTableNumber(table)) table = DefaultTableOrRaise(frame);
  if (table == 0) return;
  IgnoreError(SortSelection(table));
  LoadFirstAfterSort(table);
}

// Routine 170.
void SortThroughIndex(RoutineCallFrame& frame) {
  ClearOK();
  const FieldReference* reference = GetArgField(frame, 1);
  // A missing field argument gives table 0, and the check that follows returns before reference is
  // dereferenced.
  const int table = reference ? (reference->table ? reference->table : LineTable()) : 0;
  if (!IsTableNumber(table)) return SetOK(false);
  const FieldLocation location = LocateField(table, reference->field, reference->subfields);
  // Refuses a field that cannot be located, has no index or has its index marked missing, and also
  // a reference that goes down into subfields.
  if (!location || !location.Descriptor().IsIndexed() ||
      location.Descriptor().Has(kFieldIndexMissing) || !reference->subfields.empty()) {
    return SetOK(false);
  }
  const RoutineArgument* second = frame.Argument(2);
  const auto* direction = second ? std::get_if<OperatorArgument>(second) : nullptr;
  const bool descending = direction && IsDescending(direction->code);
  bool sorted = true;
  // A selection of 0 or 1 records is already in order, so it counts as sorted without a walk of
  // the index.
  if (SelectionCount(table) > 1) {
    sorted = SortSelectionByIndex(
                 table, reference->field,
                 descending ? WalkDirection::kDescending : WalkDirection::kAscending) == kNoErr;
  }
  LoadFirstAfterSort(table);
  SetOK(sorted);
}

}  // namespace

void InstallSortRoutines() {
  InstallRoutine(296, SortByFieldsAndFormulas);
  InstallRoutine(300, SortByFieldsAndFormulas);
  InstallRoutine(49, SortByFields);
  InstallRoutine(170, SortThroughIndex);
}

}  // namespace zq
