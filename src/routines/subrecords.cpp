/*
 * Walks, changes, picks, sorts and edits the subrecords held by a subtable field. Each routine
 * starts with SubtableField::Of, which resolves the first argument to a record and field, and then
 * works through that object. Three pieces of state outlive a call: the chain of subrecords, the
 * subselection beside it and the current subrecord in the field's state entry. The latter two hold
 * plain pointers, so they are checked against the chain when read back. Routines that change what
 * is shown end with RedrawField.
 */
#include <algorithm>

#include "formruntime/entry/entry_process.h"
#include "formruntime/entry/entry_state.h"
#include "formruntime/entry/record_entry.h"
#include "formruntime/entry/records/table_forms.h"
#include "foundation/text/text_compare.h"
#include "language/dispatch/routine_call.h"
#include "language/interpreter.h"
#include "language/interpreter/language_state.h"
#include "language/values/field_values.h"
#include "routines/code_formula.h"
#include "routines/install.h"
#include "routines/running_forms.h"
#include "shell/reporting/errors.h"
#include "storage/records/record_buffer.h"
#include "storage/records/table_descriptor.h"
#include "storage/structure/field_array.h"
#include "storage/users/users.h"

// A subtable field's subrecords, as a method walks, makes, deletes, picks and sorts them. The full
// chain is the field's value; the subselection, which the walk follows, is kept beside it in the
// record, the full chain until a method picks or sorts.

namespace zq {
namespace {

inline constexpr Error kErrNotASubtable{6};
inline constexpr Error kErrNotASubfield{22};
inline constexpr Error kErrFieldWithoutTable{27};
constexpr auto kMemoryMessages = static_cast<ErrorClassIndex>(64);
inline constexpr Error kErrMemoryFull{-108};

// Passed as the selector when StepRoutine is installed, and cast back there to choose the step.
enum class Step : uint16_t { kFirst, kNext, kAll, kDelete, kCreate, kPrevious, kLast };

// The subtable field of the first argument, in the record that holds it.
class SubtableField {
 public:
  // Resolves against the context saved in the frame if there is one, else the running line's. A
  // missing or unresolved field gives an empty result without an error raised here; a resolved
  // field that is no subtable raises one. Callers therefore just return on an empty result.
  static std::optional<SubtableField> Of(RoutineCallFrame& frame) {
    const FieldReference* reference = GetArgField(frame, 1);
    if (!reference || reference->field == 0) return std::nullopt;
    const LineContext* line = frame.savedContext ? frame.savedContext : gLineContext;
    const ResolvedField at = ResolveFieldReference(*reference, line ? line->fieldArray : nullptr,
                                                   line ? line->record : nullptr);
    if (at.field == 0) return std::nullopt;
    if (!at.fields->Subtable(at.field)) {
      RaiseLanguageError(kErrNotASubtable, frame);
      return std::nullopt;
    }
    return SubtableField(*reference, at);
  }

  const FieldReference& Reference() const { return reference_; }
  // Of has already checked that this field has a subtable, so the pointer can be dereferenced.
  FieldArray& Subfields() const { return *at_.fields->Subtable(at_.field); }
  const SubrecordList& Chain() const { return GetSubtableHandle(at_.record, at_.field); }

  // The subselection, in its order: the full chain unless a method made another.
  std::vector<RecordBuffer*> Selection() const {
    std::vector<RecordBuffer*> chain = ChainPointers();
    const Subselection* picked = GetSubselection(at_.record, at_.field);
    if (!picked) return chain;
    std::vector<RecordBuffer*> selection;
    for (const RecordBuffer* kept : *picked) {
      const auto place = std::find(chain.begin(), chain.end(), kept);
      if (place != chain.end()) selection.push_back(*place);
    }
    return selection;
  }
  // Stores a subselection even when the vector is empty, which differs from SelectAll: that one
  // removes the subselection, so the full chain is followed again.
  void SetSelection(const std::vector<RecordBuffer*>& selection) const {
    SetSubselection(*at_.fields, *at_.record, at_.field,
                    Subselection(selection.begin(), selection.end()));
  }
  void SelectAll() const { SetSubselection(*at_.fields, *at_.record, at_.field, std::nullopt); }

  // Returns the stored pointer after finding it in the chain, so a subrecord that has left the
  // chain reads as none. A field with no state entry has no current subrecord either.
  RecordBuffer* Current() const {
    FieldStateDescriptor::Entry* entry = StateEntry();
    if (!entry || !entry->currentSubrecord) return nullptr;
    const std::vector<RecordBuffer*> chain = ChainPointers();
    return std::ranges::find(chain, entry->currentSubrecord) != chain.end()
               ? entry->currentSubrecord
               : nullptr;
  }
  // Stores the pointer without checking it against the chain, and does nothing if the field has no
  // state entry.
  void SetCurrent(RecordBuffer* subrecord) const {
    if (FieldStateDescriptor::Entry* entry = StateEntry()) entry->currentSubrecord = subrecord;
  }

  RecordBuffer* Add() const { return AddSubrecord(*at_.fields, *at_.record, at_.field); }
  // RemoveSubrecord works by position, so the pointer is turned into its index in the chain. One
  // that is not found is ignored.
  void Remove(const RecordBuffer* subrecord) const {
    const std::vector<RecordBuffer*> chain = ChainPointers();
    const auto place = std::ranges::find(chain, subrecord);
    if (place != chain.end())
      RemoveSubrecord(*at_.fields, *at_.record, at_.field, size_t(place - chain.begin()));
  }

 private:
  SubtableField(const FieldReference& reference, const ResolvedField& at)
      : reference_(reference), at_(at) {}

  // The pointers are borrowed; the chain goes on owning the subrecords.
  std::vector<RecordBuffer*> ChainPointers() const {
    std::vector<RecordBuffer*> chain;
    for (const RecordPtr& subrecord : Chain()) chain.push_back(subrecord.get());
    return chain;
  }

  // Has is asked first, so that a missing entry gives null and is not indexed.
  FieldStateDescriptor::Entry* StateEntry() const {
    FieldStateDescriptor* state = GetSubrecordList(at_.fields);
    return state && state->entries.Has(at_.field) ? &state->entries[at_.field] : nullptr;
  }

  FieldReference reference_;
  ResolvedField at_;
};

// The running form shows the change, when it shows the field.
void RedrawField(const SubtableField& subtable) {
  EntryState* form = gLineContext ? gLineContext->entryState : nullptr;
  const FieldReference& reference = subtable.Reference();
  // Fields reached through another subtable are not redrawn here, since the form is searched by
  // table and field number alone.
  if (form && reference.subfields.empty()) {
    InvalidateObjectsOfField(*form, reference.table, reference.field);
  }
}

// Gives null at either end, and also when current is null or outside the selection. In A, B, C,
// one step on from C is index 3 and one step back from A is -1; both are out of range. The index
// is signed so that -1 can be tested.
RecordBuffer* Neighbour(const std::vector<RecordBuffer*>& selection, const RecordBuffer* current,
                        int direction) {
  const auto place = std::ranges::find(selection, current);
  if (place == selection.end()) return nullptr;
  const auto index = (place - selection.begin()) + direction;
  return index >= 0 && index < std::ssize(selection) ? selection[size_t(index)] : nullptr;
}

void StepRoutine(RoutineCallFrame& frame) {
  const std::optional<SubtableField> subtable = SubtableField::Of(frame);
  if (!subtable) return;
  // Both the subselection and the current subrecord are read before the switch, so the cases below
  // work from the state before their own changes.
  const std::vector<RecordBuffer*> selection = subtable->Selection();
  RecordBuffer* current = subtable->Current();
  switch (Step(frame.selector)) {
    case Step::kFirst: subtable->SetCurrent(selection.empty() ? nullptr : selection.front()); break;
    case Step::kLast: subtable->SetCurrent(selection.empty() ? nullptr : selection.back()); break;
    // Stepping past the end stores null, which is how the walk ends. A further step from null
    // stays at null until a first, last or all step sets a current subrecord again.
    case Step::kNext: subtable->SetCurrent(Neighbour(selection, current, 1)); break;
    case Step::kPrevious: subtable->SetCurrent(Neighbour(selection, current, -1)); break;
    case Step::kAll: {
      // Dropping the subselection makes the chain the order to follow, so the first subrecord is
      // taken from the chain and not from the list read above.
      subtable->SelectAll();
      const SubrecordList& chain = subtable->Chain();
      subtable->SetCurrent(chain.empty() ? nullptr : chain.front().get());
      RedrawField(*subtable);
      break;
    }
    case Step::kDelete:
      if (!current) return;
      subtable->Remove(current);  // which forgets it as the current one
      // Leaves an empty subselection, not the remaining subrecords; the walk finds nothing until
      // another step or routine sets one.
      subtable->SetSelection({});
      RedrawField(*subtable);
      break;
    case Step::kCreate: {
      RecordBuffer* made = subtable->Add();
      // Without a new subrecord, the subselection and the current one stay as they were.
      if (!made) return ReportLanguageError(kMemoryMessages, kErrMemoryFull);
      made->isNew = true;
      // The copy was read before Add, so appending the new subrecord lists it once, at the end.
      // Right after a delete the list is empty, and the new subrecord becomes the whole
      // subselection.
      std::vector<RecordBuffer*> grown = selection;
      grown.push_back(made);
      subtable->SetSelection(grown);
      subtable->SetCurrent(made);
      RedrawField(*subtable);
      break;
    }
  }
}

// Routines 37 and 199: true once the walk has left the subselection, or before it has begun.
void IsBeyondTheLastSubrecord(RoutineCallFrame& frame) {
  const std::optional<SubtableField> subtable = SubtableField::Of(frame);
  if (!subtable) return;
  // A current subrecord that has left the chain also answers true, because Current then returns
  // null.
  SetResultBoolean(frame, subtable->Current() == nullptr);
}

// The line's context, with the formula run in it.
LineContext ContextOf(RoutineCallFrame& frame, const CodeArgument& code) {
  if (code.context) return *code.context;
  return frame.savedContext ? *frame.savedContext : LineContext{};
}

enum class FormulaUse : uint16_t { kRun, kPick };

// A subrecord formula names each field with its table: a bare one would be looked for in the
// subtable, which is not where the caller's line found it.
bool NamesEveryTable(const TokenizedCode& formula) {
  for (size_t offset = 0;;) {
    const Token token = ReadToken(formula, offset);
    if (token.kind == TokenKind::kEndOfLine) return true;
    if (token.kind == TokenKind::kField && token.field.table == 0) return false;
  }
}

// Runs the formula once for each subrecord, making that one current first so that the formula can
// read it. Running follows the subselection; picking tests the full chain, so a new pick replaces
// an earlier one instead of narrowing it. If an error stops a pick, the subrecords kept up to then
// still become the subselection.
void FormulaRoutine(RoutineCallFrame& frame) {
  const std::optional<SubtableField> subtable = SubtableField::Of(frame);
  const CodeArgument* code = GetArgCode(frame, 2);
  if (!subtable || !code || !code->code) return;
  const TokenizedCode formula = FormulaOf(*code);
  if (formula.tokens.empty()) return;
  if (!NamesEveryTable(formula)) return RaiseLanguageError(kErrFieldWithoutTable, frame);
  LineContext* caller = gLineContext;
  LanguageState& language = CurrentLanguageState();
  // Raised here and lowered after the loops. Errors leave the loops by break, not return, so the
  // two stay paired.
  ++language.codeAsTextNesting;
  if (FormulaUse(frame.selector) == FormulaUse::kRun) {
    for (RecordBuffer* subrecord : subtable->Selection()) {
      if (gLanguageError) break;
      subtable->SetCurrent(subrecord);
      // Built anew for each subrecord, so no run starts from a context that the one before it
      // used.
      LineContext context = ContextOf(frame, *code);
      ExecuteLine(formula, LineMode::kStatement, context);
    }
  } else {
    std::vector<RecordBuffer*> kept;
    for (const RecordPtr& subrecord : subtable->Chain()) {
      if (gLanguageError) break;
      subtable->SetCurrent(subrecord.get());
      LineContext context = ContextOf(frame, *code);
      const TypedValue truth = ExecuteLine(formula, LineMode::kExpression, context);
      // A result that is not a Boolean counts as not picked.
      if (truth.Is(ValueKind::kBoolean) && truth.AsBoolean()) kept.push_back(subrecord.get());
    }
    subtable->SetSelection(kept);
  }
  --language.codeAsTextNesting;
  // Restored before RedrawField, which finds the form through gLineContext.
  gLineContext = caller;
  // No subrecord is current afterwards, so a walk has to begin with a first or last step.
  subtable->SetCurrent(nullptr);
  RedrawField(*subtable);
}

// Orders two values of a field's type: negative, 0 or positive.
int CompareValues(const FieldValue& a, const FieldValue& b) {
  switch (a.type) {
    case FieldType::kAlpha:
    case FieldType::kText: return ToSign(CompareTextByCollation(a.bytes, b.bytes));
    case FieldType::kReal: return (a.real > b.real) - (a.real < b.real);
    case FieldType::kDate:
      return (a.date.OrderKey() > b.date.OrderKey()) - (a.date.OrderKey() < b.date.OrderKey());
    default: return (a.number > b.number) - (a.number < b.number);
  }
}

struct SortKey {
  int subfield = 0;
  bool descending = false;
};

// Reads the keys from argument 2 on, then reorders the subselection and leaves the chain as it is.
// The first key carries most weight, and later ones decide ties.
void SortRoutine(RoutineCallFrame& frame) {
  const std::optional<SubtableField> subtable = SubtableField::Of(frame);
  if (!subtable) return;
  std::vector<SortKey> keys;
  for (int i = 2; i <= frame.Count(); ++i) {
    if (const OperatorArgument* direction = GetArgOperator(frame, i)) {
      // A direction applies to the key before it; one that comes ahead of any key is ignored.
      if (!keys.empty()) keys.back().descending = direction->code == OperatorCode::kLess;
      continue;
    }
    const FieldReference* key = GetArgField(frame, i);
    FieldReference expected = subtable->Reference();
    // A key must be the subtable's own path plus exactly one subfield. For table 2, field 5, the
    // path {3} under that field fits if subfield 3 exists, while {3, 1} is too long. The length
    // test comes first, which keeps std::equal in range and guarantees that back() has an element.
    if (!key || key->subfields.size() != expected.subfields.size() + 1 ||
        key->table != expected.table || key->field != expected.field ||
        !std::equal(expected.subfields.begin(), expected.subfields.end(), key->subfields.begin()) ||
        !subtable->Subfields().Has(key->subfields.back())) {
      return RaiseLanguageError(kErrNotASubfield, frame);
    }
    keys.push_back({.subfield = key->subfields.back()});
  }
  // With no keys, the order and the current subrecord are left untouched.
  if (keys.empty()) return;
  const FieldArray& fields = subtable->Subfields();
  const auto before = [&](const RecordBuffer* a, const RecordBuffer* b) {
    for (const SortKey& key : keys) {
      const int order = CompareValues(GetFieldValue(&fields, a, key.subfield),
                                      GetFieldValue(&fields, b, key.subfield));
      if (order != 0) return key.descending ? order > 0 : order < 0;
    }
    // Equal on all keys means neither comes before the other, as the sort requires; being stable,
    // it then keeps their earlier order.
    return false;
  };
  std::vector<RecordBuffer*> selection = subtable->Selection();
  std::ranges::stable_sort(selection, before);
  subtable->SetSelection(selection);
  subtable->SetCurrent(nullptr);
  RedrawField(*subtable);
}

// The name of the subtable field at the end of the path, for its entry window.
std::string SubtableTitle(int table, std::span<const int16_t> path) {
  const FieldArray* fields = TableFields(table);
  std::string title;
  for (const int16_t field : path) {
    if (!fields || !fields->Has(field)) break;
    title = (*fields)[field].name.ToString();
    fields = fields->Subtable(field);
  }
  return title;
}

// Routines 202 and 203: a subrecord entered through a form of the subtable, found by name.
template <bool isNew>
void EnterSubrecordRoutine(RoutineCallFrame& frame) {
  // OK is cleared first, so that a return before the entry runs cannot leave an earlier true
  // standing.
  ClearOK();
  if (EntryProcess().noWindows) return SetOK(false);
  const std::optional<SubtableField> subtable = SubtableField::Of(frame);
  if (!subtable) return SetOK(false);
  FieldArray& subfields = subtable->Subfields();
  // At most the first 80 characters of the name are used; a result of 0 means that no form was
  // found.
  const int formIndex = FindSubformFormNumber(&subfields, GetArgText(frame, 2).substr(0, 80), 0);
  // The form's access group is looked up once a form is known, since number 0 has none to ask.
  if (formIndex != 0 && !UserInGroup(GetTableForm(&subfields, formIndex)->accessGroup)) {
    ShowAccessRefused();
    return SetOK(false);
  }
  // A new subrecord is built outside the chain and owned by made, so a cancelled entry leaves the
  // chain without it.
  RecordPtr made = isNew ? NewRecordBuffer(subfields) : nullptr;
  RecordBuffer* subrecord = isNew ? made.get() : subtable->Current();
  if (formIndex == 0 || !subrecord || gLanguageError) return SetOK(false);
  // A cancelled edit leaves the subrecord as it was, as a cancelled row of a subform does.
  RecordPtr before = isNew ? nullptr : CopyRecordFields(*subrecord);
  if (isNew) {
    subrecord->isNew = true;
    subrecord->changedFields.set(0);
  } else {
    subrecord->changedFields.reset(0);
  }
  // The entry finds the subrecord as the subtable's current one, along the reference's path.
  subtable->SetCurrent(subrecord);
  const FieldReference& reference = subtable->Reference();
  std::vector<int16_t> path{int16_t(reference.field)};
  for (const int subfield : reference.subfields) path.push_back(int16_t(subfield));
  const LineContext* line = frame.savedContext ? frame.savedContext : gLineContext;
  // The reference's own table comes first, then the line's table without its sign, and 0 if there
  // is no line.
  const int table = reference.table != 0 ? reference.table : line ? std::abs(line->table) : 0;
  const bool accepted = RunSubrecordEntry({.table = table,
                                           .path = path,
                                           .fields = &subfields,
                                           .subrecord = subrecord,
                                           .formIndex = formIndex,
                                           .title = SubtableTitle(table, path)});
  if (isNew && accepted) {
    // Add makes an empty place in the chain, and the entered contents are then moved into it. If
    // Add fails, the entry is lost and OK is false.
    RecordBuffer* added = subtable->Add();
    if (!added) {
      // Here and after a cancelled entry, the current pointer still leads to made, which is freed
      // on return, so it is cleared.
      subtable->SetCurrent(nullptr);
      return SetOK(false);
    }
    *added = std::move(*made);
    // The subselection becomes the new subrecord alone, whatever it held before.
    subtable->SetSelection({added});
    subtable->SetCurrent(added);
  } else if (isNew) {
    subtable->SetCurrent(nullptr);
  } else if (!accepted && before) {
    *subrecord = std::move(*before);
  }
  RedrawField(*subtable);
  SetOK(accepted);
}

}  // namespace

// The third argument reaches the shared functions as frame.selector, so each number needs the
// value of the enum that its function casts back to. Entry is told apart by the template argument
// instead: 202 makes a subrecord and 203 edits the current one.
void InstallSubrecordRoutines() {
  InstallRoutine(61, StepRoutine, uint16_t(Step::kFirst));
  InstallRoutine(62, StepRoutine, uint16_t(Step::kNext));
  InstallRoutine(109, StepRoutine, uint16_t(Step::kAll));
  InstallRoutine(96, StepRoutine, uint16_t(Step::kDelete));
  InstallRoutine(72, StepRoutine, uint16_t(Step::kCreate));
  InstallRoutine(111, StepRoutine, uint16_t(Step::kPrevious));
  InstallRoutine(201, StepRoutine, uint16_t(Step::kLast));
  for (const int number : {37, 199}) InstallRoutine(number, IsBeyondTheLastSubrecord);
  InstallRoutine(73, FormulaRoutine, uint16_t(FormulaUse::kRun));
  InstallRoutine(108, FormulaRoutine, uint16_t(FormulaUse::kPick));
  InstallRoutine(107, SortRoutine);
  InstallRoutine(202, EnterSubrecordRoutine<true>);
  InstallRoutine(203, EnterSubrecordRoutine<false>);
}

}  // namespace zq
