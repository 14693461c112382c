#include "formruntime/entry/entry_process.h"
#include "formruntime/entry/records/subrecord_path.h"
#include "language/values/field_values.h"
#include "platform/ui/windows.h"
#include "routines/code_formula.h"
#include "routines/install.h"
#include "routines/table_argument.h"
#include "selection/editors/search_editor.h"
#include "selection/records/selection.h"
#include "selection/search/search.h"
#include "shell/windows/program_window.h"
#include "storage/records/record_helpers.h"
#include "storage/records/record_load.h"
#include "storage/structure/structure.h"

// Searches that a method builds: a condition a call, or groups of conditions on indexed fields.
// Both go through the search engine, so an index finds exactly what reading every record would.

namespace zq {
namespace {

inline constexpr Error kErrGroupValueKind{18};
inline constexpr Error kErrFieldNotIndexed{19};
inline constexpr Error kErrConditionValueKind{54};
inline constexpr size_t kMaxConditionText = 80;

std::optional<Comparator> ComparatorOf(OperatorCode code) {
  switch (code) {
    case OperatorCode::kEqual: return Comparator::kEqual;
    case OperatorCode::kNotEqual: return Comparator::kNotEqual;
    case OperatorCode::kGreater: return Comparator::kGreater;
    case OperatorCode::kGreaterOrEqual: return Comparator::kGreaterOrEqual;
    case OperatorCode::kLess: return Comparator::kLess;
    case OperatorCode::kLessOrEqual: return Comparator::kLessOrEqual;
    default: return std::nullopt;
  }
}

std::optional<Conjunction> ConjunctionOf(OperatorCode code) {
  switch (code) {
    case OperatorCode::kAnd: return Conjunction::kAnd;
    case OperatorCode::kOr: return Conjunction::kOr;
    case OperatorCode::kNotEqual: return Conjunction::kExcept;
    default: return std::nullopt;
  }
}

const OperatorArgument* OperatorAt(RoutineCallFrame& frame, int i) {
  RoutineArgument* argument = frame.Argument(i);
  return argument ? std::get_if<OperatorArgument>(argument) : nullptr;
}

// The comparison of a condition: an operator written as such, or its spelling as a text, which a
// method may compute. Any other text compares for equality.
Comparator ComparatorAt(RoutineCallFrame& frame, int i) {
  if (const OperatorArgument* given = OperatorAt(frame, i)) {
    return ComparatorOf(given->code).value_or(Comparator::kEqual);
  }
  constexpr std::pair<std::string_view, Comparator> kSpellings[] = {
      {"#", Comparator::kNotEqual},     {">=", Comparator::kGreaterOrEqual},
      {"<=", Comparator::kLessOrEqual}, {">", Comparator::kGreater},
      {"<", Comparator::kLess},
  };
  const TypedValue text = GetArgValue(frame, i);
  for (const auto& [spelling, comparator] : kSpellings) {
    if (text.IsText() && text.AsText() == spelling) return comparator;
  }
  return Comparator::kEqual;
}

// The value in the field's type: a text for alpha and text fields, a number for the numeric ones,
// a value of the field's own kind, or a text read as one. Nothing for any other.
std::optional<FieldValue> ValueForField(const TypedValue& value, FieldType type) {
  if (value.IsText()) {
    const std::string_view text = value.AsText().substr(0, kMaxConditionText);
    if (type == FieldType::kAlpha || type == FieldType::kText) return FieldValue::Of(type, text);
    return ConvertFieldValue(FieldValue::Alpha(text), type);
  }
  const bool numericField =
      type == FieldType::kReal || type == FieldType::kInteger || type == FieldType::kLongint;
  const FieldValue given = ToFieldValue(value);
  if ((numericField && value.IsNumber()) || given.type == type ||
      (type == FieldType::kTime && value.Is(ValueKind::kTime))) {
    return ConvertFieldValue(given, type);
  }
  return std::nullopt;
}

struct FieldOfTable {
  int table = 0;
  const FieldDescriptor* descriptor = nullptr;
  const FieldReference* reference = nullptr;
};
FieldOfTable FieldAt(RoutineCallFrame& frame, int i) {
  const FieldReference* reference = GetArgField(frame, i);
  if (!reference || reference->field == 0) return {};
  const int table = reference->table ? reference->table : LineTable();
  if (!IsTableNumber(table) || !TableFields(table)->Has(reference->field)) return {};
  return {table, &(*TableFields(table))[reference->field], reference};
}

void AfterSearch(int table) {
  LoadFirstSelectedRecord(table);
  FollowCurrentRelationPath();
}

// The record that was current before a search, kept for after it when the process asks for that.
class KeptRecord {
 public:
  explicit KeptRecord(int table) : table_(table) {
    if (TableRoutines().keepRecordAcrossQueries && TableState(table).recordLoaded)
      kept_ = SaveCurrentRecordState(table);
  }
  // The kept record comes back; else the first of the records found becomes current.
  void Settle() {
    if (!kept_) return AfterSearch(table_);
    CurrentSelection(table_).position = 0;
    UnloadCurrentRecord(table_);
    RestoreCurrentRecordState(table_, *std::move(kept_));
    kept_.reset();
    FollowCurrentRelationPath();
  }

 private:
  const int table_;
  std::optional<CurrentRecordState> kept_;
};

// The search editor and the entry form leave their window to be drawn again with what was found.
void RedrawAfterEditor() {
  if (EntryProcess().noWindows || !gCurrentWindow) return;
  TbxInvalRect(gCurrentWindow->portRect);
}

// Routines 277 and 341: [conjunction] [table] field; comparison; value [; anything, to go on].
void AddSearchCondition(RoutineCallFrame& frame) {
  int i = 1;
  Conjunction conjunction = Conjunction::kAnd;
  if (const OperatorArgument* given = OperatorAt(frame, i)) {
    if (std::optional<Conjunction> found = ConjunctionOf(given->code)) conjunction = *found;
    ++i;
  }
  int table = 0;
  if (const FieldReference* reference = GetArgField(frame, i); reference && reference->field == 0) {
    table = TableOfArgument(frame, i++);
  }
  const FieldOfTable field = FieldAt(frame, i++);
  if (table == 0) table = field.table;
  if (table == 0) table = TableRoutines().defaultTable;
  if (!IsTableNumber(table) || !field.descriptor) return RaiseLanguageError(kErrNoTable, frame);
  const Comparator comparator = ComparatorAt(frame, i);
  const std::optional<FieldValue> value =
      ValueForField(GetArgValue(frame, i + 1), field.descriptor->type);
  if (!value) return RaiseLanguageError(kErrConditionValueKind, frame);

  std::vector<CriteriaLine>& lines = TableRoutines().criteria[table];
  lines.push_back({.conjunction = lines.empty() ? Conjunction::kAnd : conjunction,
                   .table = int16_t(field.table == table ? 0 : field.table),
                   .field = field.reference->field,
                   .subfields = field.reference->subfields,
                   .comparator = comparator,
                   .value = *value});
  if (frame.Count() > i + 1) return;  // the series goes on

  std::vector<CriteriaLine> series = std::move(lines);
  TableRoutines().criteria.erase(table);
  const Result<int32_t> found =
      ExecuteSearch(table, std::move(series), {.inSelection = frame.selector == 1});
  SetOK(bool(found));
  AfterSearch(table);
}

// Routine 64: groups of field, comparison and value, or field, '±' and two values; each group
// keeps only the records that it finds in the field's index.
void SearchUsingIndexes(RoutineCallFrame& frame) {
  std::vector<CriteriaLine> lines;
  int table = 0;
  for (int i = 1; i <= frame.Count() && !gLanguageError;) {
    const FieldOfTable field = FieldAt(frame, i);
    if (!field.descriptor) return RaiseLanguageError(kErrNoTable, frame);
    if (table == 0) table = field.table;
    const OperatorArgument* comparison = OperatorAt(frame, i + 1);
    const bool range = comparison && comparison->code == OperatorCode::kPlusMinus;
    const int values = range ? 2 : 1;
    if (field.table == table) {
      if (!field.descriptor->IsIndexed() || field.descriptor->Has(kFieldIndexMissing)) {
        return RaiseLanguageError(kErrFieldNotIndexed, frame);
      }
      for (int v = 0; v < values; ++v) {
        const std::optional<FieldValue> value =
            ValueForField(GetArgValue(frame, i + 2 + v), field.descriptor->type);
        if (!value) return RaiseLanguageError(kErrGroupValueKind, frame);
        lines.push_back(
            {.conjunction = Conjunction::kAnd,
             .field = field.reference->field,
             .comparator = range ? (v == 0 ? Comparator::kGreaterOrEqual : Comparator::kLessOrEqual)
                                 : Comparator::kEqual,
             .value = *value});
      }
    }
    i += 2 + values;
  }
  if (table == 0) return RaiseLanguageError(kErrNoTable, frame);
  SetOK(bool(ExecuteSearch(table, std::move(lines))));
  AfterSearch(table);
}

// Routines 48, 207 and 70 (selectors 0, 1 and 2): an optional table, then the formula. Without a
// formula the first two let the user build the search in the search editor. After a formula has
// run on the selection its first record is the current one, whatever the process keeps.
void FormulaRoutine(RoutineCallFrame& frame) {
  const bool hasTable = TableOfArgument(frame, 1) != 0;
  const int table = TableOrDefault(frame, 1);
  if (table == 0) return;
  const CodeArgument* code = GetArgCode(frame, hasTable ? 2 : 1);
  const TokenizedCode formula = code && code->code ? FormulaOf(*code) : TokenizedCode();
  if (frame.selector == 2) {
    if (formula.tokens.empty()) return;
    ClearOK();
    SetOK(ApplyFormulaToSelection(table, formula, false) == kNoErr);
    return LoadFirstSelectedRecord(table);
  }
  KeptRecord kept(table);
  if (formula.tokens.empty()) {
    CallerCriteria none;
    RunSearchEditor(table, none, {.discard = true, .inSelection = frame.selector == 1});
    RedrawAfterEditor();
    return kept.Settle();
  }
  ClearOK();
  SetOK(bool(SearchByCriteria(table, formula, {.inSelection = frame.selector == 1})));
  kept.Settle();
}

// Routine 292: the search by the table's input form. "*" as the first argument, or a second
// argument, keeps the editor from keeping the criteria.
void OpenSearchEditor(RoutineCallFrame& frame) {
  const bool star = IsStarArgument(frame, 1);
  const int table = star ? DefaultTableOrRaise(frame) : TableOrDefault(frame, 1);
  if (table == 0) return;
  CallerCriteria none;
  RunSearchEditor(table, none,
                  {.byForm = true, .discard = true, .webRows = !star && frame.Count() < 2});
  if (!TableRoutines().keepRecordAcrossQueries) AfterSearch(table);
  RedrawAfterEditor();
}

}  // namespace

TokenizedCode FormulaOf(const CodeArgument& argument) {
  TokenizedCode formula;
  size_t offset = argument.offset;
  int depth = 0;
  for (;;) {
    const Token token = ReadToken(*argument.code, offset);
    const bool opens = token.kind == TokenKind::kOpenParenthesis ||
                       token.kind == TokenKind::kOpenBrace ||
                       token.kind == TokenKind::kOpenCharacterBracket;
    const bool closes = token.kind == TokenKind::kCloseParenthesis ||
                        token.kind == TokenKind::kCloseBrace ||
                        token.kind == TokenKind::kCloseCharacterBracket;
    if (token.kind == TokenKind::kEndOfLine || (depth == 0 && closes) ||
        (depth == 0 && token.kind == TokenKind::kSeparator)) {
      return formula;
    }
    depth += opens ? 1 : closes ? -1 : 0;
    // A line too long for the formula keeps what it holds; the search then fails on it.
    if (AppendTokenToCode(formula, token)) return formula;
  }
}

void InstallQueryRoutines() {
  InstallRoutine(292, OpenSearchEditor);
  InstallRoutine(48, FormulaRoutine, 0);
  InstallRoutine(207, FormulaRoutine, 1);
  InstallRoutine(70, FormulaRoutine, 2);
  InstallRoutine(277, AddSearchCondition, 0);
  InstallRoutine(341, AddSearchCondition, 1);
  InstallRoutine(64, SearchUsingIndexes);
}

}  // namespace zq
