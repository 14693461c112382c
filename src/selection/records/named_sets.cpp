/*
 * Keeps named selections and named sets in lists, one collection for each process and one shared
 * by all. A name is stripped of its marker, picks the collection and is then matched against the
 * list from the front, where new entries normally go. Selections are copied, or moved out of their
 * table and back; sets are bitmaps that hold stored records apart from those of each process's
 * transaction. Pointers to entries stay good until that entry is erased, as the lists do not move
 * their elements.
 */
#include "selection/records/named_sets.h"

#include "foundation/memory/handles.h"
#include "foundation/text/text_compare.h"
#include "language/values/variables.h"
#include "selection/records/paged_records.h"
#include "selection/selection_state.h"
#include "shell/process/process.h"
#include "shell/reporting/errors.h"
#include "storage/records/record_helpers.h"
#include "storage/records/record_load.h"

namespace zq {
namespace {

Str80 FullName(std::string_view name) { return StripLeadingMarker(name); }

NamedCollections& CollectionsFor(std::string_view name) {
  // Every text begins with an empty prefix, so without the first test all names would be shared
  // when none is set.
  const bool shared = !gRunTimePrefix.empty() && FullName(name).View().starts_with(gRunTimePrefix);
  return shared ? gInterprocessCollections : SelectionState().collections;
}

template <class Entry>
auto Find(std::list<Entry>& entries, std::string_view name) {
  // Entries are kept under their stripped names, so the name looked up must be stripped too.
  const Str80 pattern = FullName(name);
  return std::ranges::find_if(entries, [&](const Entry& entry) {
    return CompareTextWildcard(entry.name, pattern) == TextOrder::kEqual;
  });
}

template <class Entry>
Entry* FindOrNull(std::list<Entry>& entries, std::string_view name) {
  const auto entry = Find(entries, name);
  return entry == entries.end() ? nullptr : &*entry;
}

template <class Entry>
bool Erase(std::list<Entry>& entries, std::string_view name) {
  const auto entry = Find(entries, name);
  if (entry == entries.end()) return false;
  // Only the first match goes, even when a name with a wildcard fits several.
  entries.erase(entry);
  return true;
}

// The position is read from the table's current selection, so a caller may reset it only
// afterwards. The records come by value and are already in hand when the old entry of that name is
// erased.
NamedSelection* KeepSelection(std::string_view name, int table, RecordList records, bool moved) {
  std::list<NamedSelection>& selections = CollectionsFor(name).selections;
  Erase(selections, name);
  gLanguageError = kNoErr;
  selections.push_front(
      {FullName(name), table, std::move(records), CurrentSelection(table).position, moved});
  return &selections.front();
}

// The file of a named selection is numbered, so that no name from the user becomes a path.
std::string NextNamedSelectionFile() {
  // Shared by all tables and processes, so no number comes twice while the program runs. The first
  // file is named$1.sel.
  static int64_t count = 0;
  return "named$" + std::to_string(++count) + ".sel";
}

std::string TempSelectionName(int32_t number) { return "zzsel" + std::to_string(number); }

int32_t RecordAtPosition(int table) {
  return GetSelectedRecord(CurrentSelection(table).position, table);
}

}  // namespace

NamedSelection* CopyMemorySelectionToNamedSelection(std::string_view name, int table) {
  // The copy is made before the old entry of that name is touched, so a failure leaves that one in
  // place.
  Result<RecordList> copy = CurrentSelection(table).records.Copy();
  if (copy) return KeepSelection(name, table, std::move(*copy), false);
  ReportLanguageError(ErrorClassIndex::kMakeSelection, copy.GetError());
  return nullptr;
}

NamedSelection* MoveSelectionToNamedSelection(std::string_view name, int table) {
  TableSelection& selection = CurrentSelection(table);
  PagedRecords* paged = selection.records.Paged();
  // Only a paged selection has a file to rename. This comes before anything is moved, so that
  // after a failure the records are still with the table.
  if (Error error = paged ? paged->Rename(NextNamedSelectionFile()) : kNoErr) {
    ReportLanguageError(ErrorClassIndex::kMakeSelection, error);
    return nullptr;
  }
  NamedSelection* kept = KeepSelection(name, table, std::move(selection.records), true);
  ReplaceSelection(table, {});
  selection.position = 0;
  return kept;
}

int UseNamedSelection(std::string_view name) {
  NamedSelection* kept = FindNamedSelection(name);
  if (!kept) {
    ReportLanguageError(ErrorClassIndex::kUseNamedSelection, kErrNoSuchNamedSelection);
    return -1;
  }
  // A paged selection keeps its numbered file, and only a moved one can be paged.
  const int table = kept->table;
  ReplaceSelection(table, kept->moved ? std::move(kept->records) : *kept->records.Copy());
  CurrentSelection(table).position = kept->position;
  // A moved entry has given its records away and must go, while a copied one can be used again.
  // Erasing destroys what kept points to, so the table and the position are taken from it first.
  if (kept->moved) Erase(CollectionsFor(name).selections, name);

  if (const int32_t record = RecordAtPosition(table); record >= 0) {
    IgnoreError(LoadRecordForTable(record, table, /*select=*/false));
  } else {
    UnloadCurrentRecord(table);
  }
  return table;
}

Error DeleteNamedSelection(std::string_view name) {
  if (Erase(CollectionsFor(name).selections, name)) return kNoErr;
  return kErrNoSelectionToDelete;
}

NamedSelection* FindNamedSelection(std::string_view name) {
  return FindOrNull(CollectionsFor(name).selections, name);
}

// The selection is moved, not copied, so the number is good for one use: UseTempSelectionSet
// removes the entry.
int32_t NewTempSelectionSet(int table) {
  static int32_t count = 0;
  const int32_t number = ++count;
  MoveSelectionToNamedSelection(TempSelectionName(number), table);
  return number;
}

void UseTempSelectionSet(int32_t number) { UseNamedSelection(TempSelectionName(number)); }

RecordSet NamedSet::Records() const {
  // Looked up with find, as reading must not add an empty part for this process. Records of other
  // processes' transactions stay unseen.
  const auto part = transactionParts.find(CurrentProcessNumber());
  return {stored, part == transactionParts.end() ? RecordBitset() : part->second};
}

void NamedSet::SetRecords(RecordSet records) {
  stored = std::move(records.stored);
  // The whole map is replaced: the parts of other processes belonged to the old contents and go
  // with them.
  transactionParts = {{CurrentProcessNumber(), std::move(records.transaction)}};
}

NamedSet* FindSet(std::string_view name) { return FindOrNull(CollectionsFor(name).sets, name); }

NamedSet& FindOrCreateSet(std::string_view name) {
  NamedSet* set = FindSet(name);
  // A new set has table 0, which belongs to no table yet: it counts no records and cannot be used
  // as a selection.
  return set ? *set : InsertSet({.name = name});
}

// Does not look for a set that already has the name, so callers find or delete that one first.
// Being in front, the new set is found before any older match.
NamedSet& InsertSet(NamedSet set) {
  set.name = FullName(set.name);
  return CollectionsFor(set.name).sets.emplace_front(std::move(set));
}

void ReplaceSetInList(std::string_view name, NamedSet set) {
  // The entry bears the name inside the set given; the other name only tells which entry to
  // replace and in which collection.
  set.name = FullName(set.name);
  NamedSet* old = FindSet(name);
  (old ? *old : CollectionsFor(name).sets.emplace_back()) = std::move(set);
}

void DeleteSet(std::string_view name) { Erase(CollectionsFor(name).sets, name); }

int32_t CountRecordsInSet(std::string_view name) {
  const NamedSet* set = FindSet(name);
  if (!set || set->table == 0) return 0;
  // Only stored records and those of the running process count, so two processes may get different
  // numbers for a shared set. A negated table number stands for the table's transaction records.
  const RecordSet records = set->Records();
  return CountTableBitset(records.stored, set->table) +
         CountTableBitset(records.transaction, -set->table);
}

int GetTableOfSet(std::string_view name) {
  const NamedSet* set = FindSet(name);
  return set ? set->table : 0;
}

bool IsRecordInSet(std::string_view name, int32_t record) {
  const NamedSet* set = FindSet(name);
  if (!set) {
    gLayerError = kErrNoSuchSet;
    return false;
  }
  if (record == kNoRecord) record = RecordAtPosition(set->table);
  if (record < kFirstTransactionRecord) return set->stored.Test(record);
  const auto part = set->transactionParts.find(CurrentProcessNumber());
  // Transaction records are numbered from kFirstTransactionRecord, but their bits from 0: the
  // record 5 above that number is bit 5 of this process's part.
  return part != set->transactionParts.end() && part->second.Test(record - kFirstTransactionRecord);
}

void SaveSelectionAsTempSet(std::string_view name, RecordSet records, int table) {
  NamedSet& set = FindOrCreateSet(name);
  set.table = table;
  // The old current record belonged to the old contents. Callers that know the new one set it
  // after this call.
  set.currentRecord = kNoRecord;
  NewRecordBitSet(records.stored, table);
  set.SetRecords(std::move(records));
}

Error CreateSetFromSelection(std::string_view name, int table, int32_t position) {
  // Done before the set is touched, so a selection that cannot be converted leaves an existing set
  // as it was.
  Result<RecordSet> records = SelectionAsRecordSet(table);
  if (!records) return records.GetError();
  const int32_t current = GetSelectedRecord(position, table);
  SaveSelectionAsTempSet(name, std::move(*records), table);
  FindOrCreateSet(name).currentRecord = current;
  return kNoErr;
}

void CreateEmptySet(std::string_view name, int table) {
  SaveSelectionAsTempSet(name, {}, table);
  FindOrCreateSet(name).currentRecord = 0;
}

Error ChangeRecordInSet(std::string_view name, int table, bool add) {
  int32_t record = TableState(table).currentRecordNumber;
  // The table's current record comes first; the selection's position counts only when there is
  // none.
  if (record < 0) record = RecordAtPosition(table);
  NamedSet* set = FindSet(name);
  if (!set) return kErrNoSuchSet;
  // A set of another table, or a record that the table does not have, is left alone without an
  // error.
  if (set->table != table || !IsRecordNumberOf(record, table)) return kNoErr;

  const bool stored = record < kFirstTransactionRecord;
  // Here the index operator is wanted: it makes this process's part when the set has none yet.
  RecordBitset& bits = stored ? set->stored : set->transactionParts[CurrentProcessNumber()];
  const int32_t bit = stored ? record : record - kFirstTransactionRecord;
  NewRecordBitSet(bits, stored ? table : -table);
  add ? bits.Set(bit) : bits.Clear(bit);
  return kNoErr;
}

Result<SetPlace> UseSetAsSelection(std::string_view name) {
  const NamedSet* set = FindSet(name);
  if (!set || set->table == 0) return kErrNoSuchSet;
  SetPlace place{set->table, 0};
  RecordSet records = RecordSet::AllOf(set->table);
  records.Intersect(set->Records());
  // The position is the number of records before the current one: in a set of 2, 5 and 9 with 9 as
  // current, it is 2. The loop ends only on meeting that record, so the set must be known to hold
  // it. A current record that has been deleted leaves position 0.
  if (records.Contains(set->currentRecord)) {
    for (int32_t r = records.Next(0); r != set->currentRecord; r = records.Next(r + 1)) {
      ++place.position;
    }
  }
  SelectionFromRecordSet(records, place.table);
  return place;
}

Error CombineSets(SetOperation operation, std::string_view a, std::string_view b,
                  std::string_view result) {
  const NamedSet* first = FindSet(a);
  const NamedSet* second = FindSet(b);
  if (!first || !second) return kErrNoSuchSet;
  if (first->table != second->table) return kErrSetsOfDifferentTables;

  // A copy, so that neither operand is changed. It has the running process's view, and transaction
  // records of others do not reach the result.
  RecordSet records = first->Records();
  switch (operation) {
    case SetOperation::kIntersection: records.Intersect(second->Records()); break;
    case SetOperation::kUnion: records.Unite(second->Records()); break;
    case SetOperation::kDifference: records.Subtract(second->Records()); break;
  }
  // The first set's current record is kept if it survives: taking 4 out of 1, 4 and 7 leaves 1 and
  // 7, and a current record of 4 becomes 0.
  NamedSet combined{result, first->table,
                    records.Contains(first->currentRecord) ? first->currentRecord : 0};
  NewRecordBitSet(records.stored, combined.table);
  combined.SetRecords(std::move(records));
  // The result may bear the name of an operand, so the old set is deleted only after the last use
  // of both pointers.
  DeleteSet(result);
  InsertSet(std::move(combined));
  return kNoErr;
}

Error CopySet(std::string_view source, std::string_view destination) {
  const NamedSet* original = FindSet(source);
  if (!original) return kErrNoSuchSet;
  // Copied before the deletion, which may remove the original when both names find the same set.
  // Unlike CombineSets, this takes along the transaction parts of all processes.
  NamedSet copy = *original;
  copy.name = destination;
  DeleteSet(destination);
  InsertSet(std::move(copy));
  return kNoErr;
}

bool IsUserSetName(std::string_view name) {
  constexpr char kLocalPrefix = '$';
  // The name given is the pattern, as in Find, so one whose wildcard takes in UserSet counts as
  // well.
  return name.starts_with(kLocalPrefix) ||
         CompareTextWildcard("UserSet", name) == TextOrder::kEqual;
}

}  // namespace zq
