/*
 * Routines here unpack the arguments of a call frame, hand the work to the selection, index,
 * storage or title functions, and report back through OK, a result value or a language error. The
 * current record is shared state: several routines that change a selection load its first record
 * afterwards. For array transfers ReadPairs builds a list of ArrayPair, which CopyFieldsToArrays
 * fills from the selection or ArraysToSelection writes back to it. Both walk the records by making
 * them current one after another in the first pair's table. The title routines check their arrays
 * first and change the title list only while a TitleLock is held.
 */
#include <algorithm>

#include "formruntime/entry/records/subrecord_path.h"
#include "language/values/field_values.h"
#include "language/values/variables.h"
#include "routines/install.h"
#include "routines/selection_arrays.h"
#include "routines/table_argument.h"
#include "selection/index/index_queries.h"
#include "selection/records/named_sets.h"
#include "selection/records/selection.h"
#include "selection/search/relations.h"
#include "selection/search/search.h"
#include "shell/process/scheduler.h"
#include "storage/access/index_requests.h"
#include "storage/access/transactions.h"
#include "storage/records/record_helpers.h"
#include "storage/records/record_load.h"
#include "storage/records/record_save.h"
#include "storage/records/table_descriptor.h"
#include "storage/structure/custom_titles.h"
#include "storage/structure/structure.h"

// The routines on a table's selection, on named selections and sets, on indexes and
// transactions, and those that move a selection's fields into arrays and back.

namespace zq {
namespace {

inline constexpr Error kErrNotASubtable{6};
// LookUpIndexValue raises this for a subfield as well as for a field without an index;
// SearchIndexForValueRoutine tells the two cases apart with 62 and 63.
inline constexpr Error kErrFieldNotIndexed{19};
inline constexpr Error kErrIndexOnSubfield{62};
inline constexpr Error kErrNoIndexToSearch{63};

// ---- Sets, named selections, transactions

void CombineSetsRoutine(RoutineCallFrame& frame) {
  // The selector is the set operation itself, so one body serves routines 120 to 122.
  const Error error = CombineSets(SetOperation(frame.selector), GetArgString(frame, 1).View(),
                                  GetArgString(frame, 2).View(), GetArgString(frame, 3).View());
  // Only positive codes become language errors; zero and negative results end the routine quietly.
  if (error > 0) RaiseLanguageError(error, frame);
}

// Where the database runs entry in transactions, a method's transaction runs alone unless the
// method says otherwise.
void StartTransactionRoutine(RoutineCallFrame& frame) {
  bool takeLock = gTableAccess.Has(kStructureEntryTransactions);
  // The flag already holds the structure's default when it is passed in, so a call without the
  // argument keeps that default.
  GetOptionalArgBoolean(frame, 1, takeLock);
  StartTransaction(takeLock);
}

// Routines 331 and 334: the name follows an optional table.
void KeepSelectionRoutine(RoutineCallFrame& frame) {
  // Whether a table was named has to be asked separately, because TableOrDefault returns a table
  // number either way. The answer decides where the name stands: argument 2 after a table,
  // argument 1 without one.
  const bool hasTable = TableOfArgument(frame, 1) != 0;
  const int table = TableOrDefault(frame, 1, kErrNoTableGiven);
  if (table == 0) return;
  const Str255 name = GetArgString(frame, hasTable ? 2 : 1);
  // Moving takes the selection away from the table, so the current record has to be loaded anew
  // from what the table is left with. Copying leaves the selection in place and needs no load.
  if (frame.selector == 1) {
    MoveSelectionToNamedSelection(name.View(), table);
    LoadFirstSelectedRecord(table);
  } else {
    CopyMemorySelectionToNamedSelection(name.View(), table);
  }
}

void UseNamedSelectionRoutine(RoutineCallFrame& frame) {
  UseNamedSelection(GetArgString(frame, 1).View());
}

void DeleteNamedSelectionRoutine(RoutineCallFrame& frame) {
  // Any nonzero code is reported, negative ones included, under the error class of this routine.
  if (const Error error = DeleteNamedSelection(GetArgString(frame, 1).View())) {
    ReportLanguageError(ErrorClassIndex::kClearNamedSelection, error);
  }
}

void IsTransactionRunning(RoutineCallFrame& frame) { SetResultBoolean(frame, InTransaction()); }

void SetQueryOption(RoutineCallFrame& frame) { TableRoutines().queryOption = GetArgLong(frame, 1); }

// ---- Indexes

struct IndexedField {
  int table = 0;
  int field = 0;
  // Null marks an argument that names no usable field. Callers test it before they rely on the
  // table and field numbers.
  const FieldDescriptor* descriptor = nullptr;
};
// The field of a table (not a subfield) that argument i names.
IndexedField TableFieldOf(RoutineCallFrame& frame, int i) {
  const FieldReference* reference = GetArgField(frame, i);
  if (!reference) return {};
  // Table 0 in a reference stands for the table of the running line: field 3 with table 0, on a
  // line whose table is 2, gives table 2, field 3.
  const int table = reference->table ? reference->table : LineTable();
  // The table number is checked first because TableFields is dereferenced right after it.
  if (!IsTableNumber(table) || !TableFields(table)->Has(reference->field)) return {};
  return {table, reference->field, &(*TableFields(table))[reference->field]};
}
// TableFieldOf looks only at the top field of a reference and drops the subfield path, so routines
// that refuse subfields have to ask here as well.
bool HasSubfields(RoutineCallFrame& frame, int i) {
  const FieldReference* reference = GetArgField(frame, i);
  return reference && !reference->subfields.empty();
}

// Routine 339: the look-up finds nothing in this system, so only OK tells of it.
void LookUpIndexValue(RoutineCallFrame& frame) {
  // OK is cleared before the checks, so each early return with an error leaves it false. The other
  // index routines that set OK begin the same way.
  ClearOK();
  const IndexedField found = TableFieldOf(frame, 1);
  if (HasSubfields(frame, 1) || !found.descriptor || !found.descriptor->IsIndexed()) {
    return RaiseLanguageError(kErrFieldNotIndexed, frame);
  }
  SetOK(IndexStub() == 0);
}

void SearchIndexForValueRoutine(RoutineCallFrame& frame) {
  ClearOK();
  if (HasSubfields(frame, 1)) return RaiseLanguageError(kErrIndexOnSubfield, frame);
  const IndexedField found = TableFieldOf(frame, 1);
  if (!found.descriptor || !found.descriptor->IsIndexed()) {
    return RaiseLanguageError(kErrNoIndexToSearch, frame);
  }
  // The value is converted to the field's own type before the search, so the caller may pass
  // another kind than the one the index holds.
  const FieldValue value =
      ConvertFieldValue(ToFieldValue(GetArgValue(frame, 2)), found.descriptor->type);
  const Error error = SearchIndexForValue(found.table, found.field, value);
  // A cancel by the user is not reported as an error, but OK still ends up false. The first
  // selected record is loaded in either case.
  if (error && error != kErrUserCancelled)
    ReportLanguageError(ErrorClassIndex::kMakeSelection, error);
  SetOK(error == kNoErr);
  LoadFirstSelectedRecord(found.table);
}

void SwitchIndex(RoutineCallFrame& frame) {
  const IndexedField found = TableFieldOf(frame, 1);
  // A field that is missing or of a type that cannot be indexed is passed over without an error.
  if (!found.descriptor || !IsIndexableType(found.descriptor->type)) return;
  if (GetArgBoolean(frame, 2)) {
    QueueIndexBuildsForField(*TableFields(found.table), found.field);
  } else if (found.descriptor->indexNumber != kNoIndex) {
    // Deletion is queued only when the field has an index; without one there is no index number to
    // hand over.
    QueueIndexDeletion(found.descriptor->indexNumber);
  }
  // The presence of a third argument, whatever its value, makes the call return at once. With two
  // arguments it waits until the queued requests are dealt with.
  if (frame.Count() < 3) IgnoreError(WaitForIndexRequests());
}

void RelateOneSelectionRoutine(RoutineCallFrame& frame) {
  ClearOK();
  const int table = TableOfArgument(frame, 1);
  const int related = TableOfArgument(frame, 2);
  // Both tables must be named; unlike the selection routines above, no default table steps in.
  if (!table || !related) return RaiseLanguageError(kErrNoTable, frame);
  SetOK(RelateOneSelection(table, related) == kNoErr);
  LoadFirstSelectedRecord(related);
}

void SelectAlongIndex(RoutineCallFrame& frame) {
  ClearOK();
  if (HasSubfields(frame, 1)) return RaiseLanguageError(kErrIndexOnSubfield, frame);
  const IndexedField found = TableFieldOf(frame, 1);
  if (!found.descriptor) return RaiseLanguageError(kErrNoTable, frame);
  const RoutineArgument* third = frame.Argument(3);
  // The direction comes as an operator, not as a value. Only "less than" walks downwards; a
  // missing third argument or any other one walks upwards.
  const auto* direction = third ? std::get_if<OperatorArgument>(third) : nullptr;
  const bool descending = direction && direction->code == OperatorCode::kLess;
  IgnoreError(SelectRecordsByIndexWalk(
      found.table, found.field, GetArgLong(frame, 2),
      descending ? WalkDirection::kDescending : WalkDirection::kAscending));
  LoadFirstSelectedRecord(found.table);
  SetOK(true);
}

void ReduceSelection(RoutineCallFrame& frame) {
  const bool hasTable = TableOfArgument(frame, 1) != 0;
  const int table = TableOrDefault(frame, 1, kErrNoTableGiven);
  if (table == 0) return;
  // A negative count is raised to 0, so a request for -5 records empties the selection. The count
  // stands in argument 2 after a table, else in argument 1.
  TruncateSelection(table, std::max(GetArgLong(frame, hasTable ? 2 : 1), 0));
  LoadFirstSelectedRecord(table);
}

// ---- Fields of the selection to arrays and back

ValueKind ArrayKindOfField(const FieldArray& fields, int field, const TypedValue& held) {
  // Field 0 stands for the table and yields record numbers, which are longints. It is handled
  // first because it has no entry in the field array.
  if (field == 0) return ValueKind::kLongintArray;
  switch (fields[field].type) {
    case FieldType::kAlpha:
    case FieldType::kText:
      // A variable that already is a string array stays one; any other gets a text array.
      return held.Is(ValueKind::kStringArray) ? ValueKind::kStringArray : ValueKind::kTextArray;
    case FieldType::kReal: return ValueKind::kRealArray;
    case FieldType::kPicture: return ValueKind::kPictureArray;
    case FieldType::kDate: return ValueKind::kDateArray;
    case FieldType::kBoolean: return ValueKind::kBooleanArray;
    case FieldType::kInteger: return ValueKind::kIntegerArray;
    case FieldType::kLongint:
    case FieldType::kTime: return ValueKind::kLongintArray;
    case FieldType::kInt64: return ValueKind::kInt64Array;
    case FieldType::kBlob: return ValueKind::kBlobArray;
    // A type without an array kind comes back as undefined, which CopyFieldsToArrays turns into an
    // error before it changes any variable.
    default: return ValueKind::kUndefined;
  }
}

// Reads the pairs of (field, array) or (array, field) from argument `first` on. False after a
// language error.
bool ReadPairs(RoutineCallFrame& frame, int first, bool fieldFirst, std::vector<ArrayPair>& pairs) {
  // Arguments are taken two at a time and both must exist: with five arguments from 1 on, the
  // pairs start at 1 and 3, and the fifth is not read.
  for (int i = first; i + 1 <= frame.Count() && !gLanguageError; i += 2) {
    const FieldReference* field = GetArgField(frame, fieldFirst ? i : i + 1);
    const VariableRef* variable = GetArgVariable(frame, fieldFirst ? i + 1 : i);
    if (!field || !field->subfields.empty()) {
      RaiseLanguageError(kErrNotAField, frame);
      return false;
    }
    if (!variable) {
      RaiseLanguageError(kErrNotAnArray, frame);
      return false;
    }
    const int table = field->table ? field->table : LineTable();
    // Field 0 passes here as the table itself. SelectionToArrays accepts it, while
    // ArraysToSelection refuses it later.
    if (!IsTableNumber(table) || (field->field != 0 && !TableFields(table)->Has(field->field))) {
      RaiseLanguageError(kErrNotAField, frame);
      return false;
    }
    // The array is only a placeholder; the callers replace it with one of the right kind and size.
    pairs.push_back({table, field->field, *variable, ValueArray(ValueKind::kLongintArray)});
  }
  // Reading an argument can itself raise an error, so the error word decides and not just the
  // checks in the loop.
  return !gLanguageError;
}

}  // namespace

void CopyFieldsToArrays(std::vector<ArrayPair>& pairs, int32_t start, int32_t end) {
  if (pairs.empty()) return;
  const int table = pairs.front().table;
  // The range is cut to the selection: with 5 records, 0 to 2,000,000,000 becomes 0 to 4, a count
  // of 5. A start of 7 would give 4 - 7 + 1 = -2, which is raised to 0, so the loop does not run
  // and the variables receive empty arrays.
  end = std::min(end, SelectionCount(table) - 1);
  start = std::max(start, 0);
  const int32_t count = std::max(end - start + 1, 0);
  for (ArrayPair& pair : pairs) {
    const TypedValue held = GetVariableWithElement(pair.variable);
    const ValueKind kind = ArrayKindOfField(*TableFields(pair.table), pair.field, held);
    if (kind == ValueKind::kUndefined) return RaiseLanguageError(kErrNotAField);
    // An existing string array keeps its element width; the old value is read for this before the
    // variable is overwritten.
    const int width = held.Is(ValueKind::kStringArray) ? held.AsArray()->StringWidth()
                                                       : ValueArray::kMaxStringWidth;
    pair.array = ValueArray(kind, count, width);
  }

  // The walk makes each record current in turn, so the caller's own current record is put aside
  // here and brought back after the loop.
  CurrentRecordState before = SaveCurrentRecordState(table);
  int32_t filled = 0;
  for (int32_t position = start; position <= end && !gLanguageError; ++position) {
    const int32_t record = GetSelectedRecord(position, table);
    IgnoreError(LoadCurrentRecord(record, table));
    CheckTimeSlice();
    ++filled;
    for (ArrayPair& pair : pairs) {
      // Values come from the record buffer of the pair's own table, although this loop loads
      // records of the first pair's table only.
      const TableDescriptor& state = TableState(pair.table);
      const TypedValue value =
          pair.field == 0
              ? TypedValue::Longint(record)
              : ToTypedValue(GetFieldValue(TableFields(pair.table), state.currentRecordBuffer.get(),
                                           pair.field));
      // Array elements count from 1, which is why the counter is raised before the pairs are
      // filled: the record at `start` goes to element 1.
      pair.array.Set(filled, value);
    }
  }
  RestoreCurrentRecordState(table, std::move(before));
  for (ArrayPair& pair : pairs) {
    // A language error ends the walk early, and arrays sized for the full count must not keep
    // unfilled elements: with 10 wanted and 4 read, they shrink to 4.
    if (filled < count) pair.array.Resize(filled);
    SetVariableWithElement(pair.variable, TypedValue(pair.array));
  }
  FollowCurrentRelationPath();
}

namespace {

// Routines 260 and 368.
void SelectionToArrays(RoutineCallFrame& frame) {
  const bool ranged = frame.selector == 1;
  // The ranged routine counts from 1 and includes both ends, while CopyFieldsToArrays counts from
  // 0: arguments 3 and 5 become 2 and 4, three records.
  const int32_t start = ranged ? GetArgLong(frame, 1) - 1 : 0;
  const int32_t end = ranged ? GetArgLong(frame, 2) - 1 : kWholeSelectionEnd;
  std::vector<ArrayPair> pairs;
  if (!ReadPairs(frame, ranged ? 3 : 1, true, pairs)) return;
  CopyFieldsToArrays(pairs, start, end);
}

bool IsNumericArray(ValueKind kind) {
  // Int64 arrays are left out on purpose of this test: ElementForField accepts them for int64
  // fields only, and the title routines do not take them as numbers.
  return kind == ValueKind::kRealArray || kind == ValueKind::kIntegerArray ||
         kind == ValueKind::kLongintArray;
}
bool IsTextArray(ValueKind kind) {
  return kind == ValueKind::kTextArray || kind == ValueKind::kStringArray;
}

// The value that element `index` of the array gives a field of the type; nothing leaves the field
// as it is. Elements past the array's end count as missing.
std::optional<FieldValue> ElementForField(const ValueArray& array, int32_t index,
                                          const FieldDescriptor& field) {
  const bool present = index <= array.Count();
  const ValueKind kind = array.Kind();
  const TypedValue element = present ? array.Get(index) : TypedValue();
  switch (field.type) {
    case FieldType::kAlpha:
      if (!present || !IsTextArray(kind)) return std::nullopt;
      // Text is cut to the field's declared length, so "Hamburg" in a field of length 5 becomes
      // "Hambu". A negative length counts as 0, as it would turn into a huge size otherwise.
      return FieldValue::Alpha(
          element.AsText().substr(0, static_cast<size_t>(std::max<int16_t>(field.alphaLength, 0))));
    case FieldType::kText:
      if (!present || !IsTextArray(kind)) return std::nullopt;
      return FieldValue::Text(element.AsText());
    case FieldType::kReal:
      // Number, time and boolean fields differ from the text, date, picture and blob ones: a
      // missing element or an array of the wrong kind sets them to 0 or false instead of leaving
      // the old value.
      return FieldValue::Real(present && IsNumericArray(kind) ? element.AsReal() : 0);
    case FieldType::kInteger:
      return FieldValue::Integer(
          present && IsNumericArray(kind) ? static_cast<int16_t>(element.AsLong()) : 0);
    case FieldType::kLongint:
      return FieldValue::Longint(present && IsNumericArray(kind) ? element.AsLong() : 0);
    case FieldType::kTime:
      return FieldValue::Time(present && IsNumericArray(kind) ? element.AsLong() : 0);
    case FieldType::kInt64:
      return FieldValue::Int64(present && kind == ValueKind::kInt64Array ? element.AsInt64() : 0);
    case FieldType::kBoolean:
      return FieldValue::Boolean(present && kind == ValueKind::kBooleanArray &&
                                 element.AsBoolean());
    case FieldType::kDate:
      if (!present || kind != ValueKind::kDateArray) return std::nullopt;
      return FieldValue::Date(element.AsDate());
    case FieldType::kPicture:
    case FieldType::kBlob: {
      const ValueKind wanted =
          field.type == FieldType::kPicture ? ValueKind::kPictureArray : ValueKind::kBlobArray;
      if (!present || kind != wanted) return std::nullopt;
      const ByteSpan bytes = element.AsBytes();
      return FieldValue::Of(
          field.type, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
    }
    default: return std::nullopt;
  }
}

// Adds a record just saved at the end of the selection.
void AppendToSelection(int table, int32_t record) {
  // Positions count from 0, so the old count is the new last position: a selection of 3 grows to 4
  // and the record goes to position 3. The count must be read before the selection grows.
  const int32_t count = SelectionCount(table);
  ResetSelection(table, count + 1);
  SetSelectedRecord(count, table, record);
}

// Routine 261. Records that another process holds are not written: they are listed in the set
// "LockedSet" instead.
void ArraysToSelection(RoutineCallFrame& frame) {
  std::vector<ArrayPair> pairs;
  if (!ReadPairs(frame, 1, false, pairs) || pairs.empty()) return;
  for (ArrayPair& pair : pairs) {
    // All arrays are fetched and checked before the first record is touched, so an error in a
    // later pair leaves the records as they were.
    const TypedValue held = GetVariableWithElement(pair.variable);
    if (!held.IsArray() || pair.field == 0) {
      return RaiseLanguageError(pair.field == 0 ? kErrNotAField : kErrNotAnArray, frame);
    }
    pair.array = *held.AsArray();
  }
  const int table = pairs.front().table;
  // The first pair's array alone sets how many records are written. If it has 4 elements and
  // another has 2, that other field gets the treatment of missing elements in the last two
  // records.
  const int32_t n = pairs.front().array.Count();
  // The marks collect the locked records of this call, so those left from earlier work have to go
  // first.
  ClearTableMarks(table);
  bool metLocked = false;
  for (int32_t position = 0; position < n && !gLanguageError; ++position) {
    CheckTimeSlice();
    // The count is read anew each time because new records join the selection. With 2 selected
    // records and 4 elements, positions 0 and 1 overwrite; position 2 adds a record and makes the
    // count 3, so position 3 adds one too.
    const bool existing = position < SelectionCount(table);
    IgnoreError(
        LoadCurrentRecord(existing ? GetSelectedRecord(position, table) : kNewRecord, table));
    TableDescriptor& state = TableState(table);
    // A selected record that could not be loaded is replaced by a new one, which is then saved and
    // appended.
    if (!state.recordLoaded) IgnoreError(LoadCurrentRecord(kNewRecord, table));
    // The test on the number keeps new records out: they have none yet and so cannot be held by
    // another process.
    if (state.readOnly && state.currentRecordNumber >= 0) {
      MarkRecordInTable(state.currentRecordNumber, table);
      metLocked = true;
      continue;
    }
    for (const ArrayPair& pair : pairs) {
      TableDescriptor& owner = TableState(pair.table);
      if (!owner.currentRecordBuffer) continue;
      const FieldArray& fields = *TableFields(pair.table);
      // No value means that the field keeps what the loaded record has.
      if (std::optional<FieldValue> value =
              ElementForField(pair.array, position + 1, fields[pair.field])) {
        SetFieldValue(&fields, *owner.currentRecordBuffer, pair.field, std::move(*value));
      }
    }
    if (state.currentRecordNumber == kNewRecord) {
      IgnoreError(SaveNewRecord(table));
      // Saving gives the record its number through the same table state. If the number is still
      // negative, the save did not produce a record and the selection stays as it is.
      if (state.currentRecordNumber >= 0) AppendToSelection(table, state.currentRecordNumber);
    } else {
      IgnoreError(SaveExistingRecord(table));
    }
  }
  // The set is published even when no locked record was met, with the flag telling which case it
  // is.
  PublishLockedSet(table, metLocked, kNoRecord);
  FollowCurrentRelationPath();
}

// ---- Titles

struct TitleArrays {
  // The two accessors give references into these values, so the struct must live as long as they
  // are used. They dereference without a test because ReadTitleArrays has checked both arrays
  // before it hands the struct out.
  TypedValue namesValue, numbersValue;
  const ValueArray& Names() const { return *namesValue.AsArray(); }
  const ValueArray& Numbers() const { return *numbersValue.AsArray(); }
};
// The names and numbers arrays of arguments i and i + 1; nothing after error 52 or 53.
std::optional<TitleArrays> ReadTitleArrays(RoutineCallFrame& frame, int i) {
  TitleArrays arrays{GetArgValue(frame, i), GetArgValue(frame, i + 1)};
  const ValueArray* names = arrays.namesValue.AsArray();
  const ValueArray* numbers = arrays.numbersValue.AsArray();
  if (!names || !numbers || !IsTextArray(names->Kind()) || !IsNumericArray(numbers->Kind())) {
    RaiseLanguageError(kErrNotAnArray, frame);
    return std::nullopt;
  }
  // Every name needs its number.
  if (numbers->Count() < names->Count()) {
    // Surplus numbers are accepted: the title routines loop over the names and do not read the
    // numbers beyond them.
    RaiseLanguageError(kErrIndexOutOfRange, frame);
    return std::nullopt;
  }
  return arrays;
}

struct TitleLock {
  TitleLock() : held(LockTitles()) {}
  ~TitleLock() {
    // Only a lock that was obtained is given back. Callers must test `held` themselves and leave
    // when it is false.
    if (held) UnlockTitles();
  }
  const bool held;
};

// Routine 601. The list is ordered as the numbers are; a number that names no table refuses the
// whole call.
void SetTableTitles(RoutineCallFrame& frame) {
  const std::optional<TitleArrays> arrays = ReadTitleArrays(frame, 1);
  if (!arrays) return;
  const int32_t count = arrays->Names().Count();
  // All numbers are checked before the lock is taken and the first title replaced, so a refused
  // call changes nothing.
  for (int32_t i = 1; i <= count; ++i) {
    if (!IsTableNumber(arrays->Numbers().Get(i).AsLong())) {
      return RaiseLanguageError(kErrIndexOutOfRange, frame);
    }
  }
  const TitleLock lock;
  if (!lock.held) return;
  for (int32_t i = 1; i <= count; ++i) {
    const FieldArray& table = *TableFields(arrays->Numbers().Get(i).AsLong());
    std::optional<std::vector<FieldTitle>> fields;
    // The field titles are copied out before the record is removed, as the pointer does not
    // outlast the removal. They go back into the new record, so new table titles do not lose them.
    if (const TitleRecord* kept = FindTitleRecord(table)) fields = kept->fields;
    // Removing and adding again is what moves a kept record to its new place: numbers 5 and 2 put
    // table 5 before table 2, whatever their order was.
    RemoveTitleRecord(table);
    TitleRecord& record = AddTitleRecord(table);
    record.title = Str31(arrays->Names().TextAt(i));
    record.fields = std::move(fields);
    MarkTitleInUse(table);
  }
  // Titles of tables that the loop did not mark are dropped here, so the purge must come after all
  // marks are set.
  PurgeUnmarkedTitles();
}

// Routine 602: the fields of a table, or of a subtable field, get titles in the order given.
void SetFieldTitles(RoutineCallFrame& frame) {
  const FieldReference* reference = GetArgField(frame, 1);
  // Without a field reference the table becomes 0, and the check that follows must refuse it
  // because the reference is dereferenced after that.
  const int table = reference ? (reference->table ? reference->table : LineTable()) : 0;
  if (!IsTableNumber(table)) return RaiseLanguageError(kErrNoTable, frame);
  const FieldArray* fields = TableFields(table);
  if (reference->field != 0) {
    // With a field given, the titles belong to the fields of its subtable, so the path has to be
    // resolved down to that field array.
    const FieldLocation location = ResolveFieldPath(*reference);
    fields = location ? location.fields->Subtable(location.field) : nullptr;
    if (!fields) return RaiseLanguageError(kErrNotASubtable, frame);
  }
  const std::optional<TitleArrays> arrays = ReadTitleArrays(frame, 2);
  if (!arrays) return;
  const TitleLock lock;
  if (!lock.held) return;
  std::vector<FieldTitle> titles;
  for (int32_t i = 1; i <= arrays->Names().Count(); ++i) {
    const int32_t field = arrays->Numbers().Get(i).AsLong();
    // A number that names no field is stored as field 1 instead of refusing the call, unlike in
    // SetTableTitles.
    titles.push_back({Str31(arrays->Names().TextAt(i)), fields->Has(field) ? field : 1});
  }
  // The list is complete before it replaces the old one. Empty arrays store an empty list, which
  // is not the same as having no field titles.
  AddTitleRecord(*fields).fields = std::move(titles);
}

}  // namespace

void InstallSelectionRoutines() {
  InstallRoutine(120, CombineSetsRoutine, uint16_t(SetOperation::kUnion));
  InstallRoutine(121, CombineSetsRoutine, uint16_t(SetOperation::kIntersection));
  InstallRoutine(122, CombineSetsRoutine, uint16_t(SetOperation::kDifference));
  InstallRoutine(239, StartTransactionRoutine);
  // Routines that share a body differ in the selector alone, so the number here must agree with
  // the test inside: 1 moves the selection and 0 copies it.
  InstallRoutine(331, KeepSelectionRoutine, 1);
  InstallRoutine(334, KeepSelectionRoutine, 0);
  InstallRoutine(332, UseNamedSelectionRoutine);
  InstallRoutine(333, DeleteNamedSelectionRoutine);
  InstallRoutine(339, LookUpIndexValue);
  InstallRoutine(340, SearchIndexForValueRoutine);
  InstallRoutine(344, SwitchIndex);
  InstallRoutine(349, RelateOneSelectionRoutine);
  InstallRoutine(350, SelectAlongIndex);
  InstallRoutine(351, ReduceSelection);
  InstallRoutine(395, SetQueryOption);
  InstallRoutine(397, IsTransactionRunning);
  InstallRoutine(260, SelectionToArrays, 0);
  // Selector 1 makes the first two arguments a range, so the pairs start at argument 3.
  InstallRoutine(368, SelectionToArrays, 1);
  InstallRoutine(261, ArraysToSelection);
  InstallRoutine(601, SetTableTitles);
  InstallRoutine(602, SetFieldTitles);
}

}  // namespace zq
