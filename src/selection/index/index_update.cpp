// Insertion and deletion in a B-tree whose pages, but for the root, hold 32 to 64 entries. Pages
// that come with fewer are accepted. Both descend by recursion and mend the tree on the way back.

#include "selection/index/index.h"
#include "selection/index/index_state.h"
#include "selection/index/page_store.h"
#include "shell/reporting/errors.h"
#include "storage/access/data_access.h"
#include "storage/records/table_descriptor.h"

namespace zq {
namespace {

using Entries = std::vector<IndexEntry>;

struct Position {
  int index;  // of the first entry that does not come before the pair
  bool found;
};

Position Locate(const IndexPage& page, const IndexEntry& pair) {
  int low = 0;
  int high = page.Count();
  while (low < high) {
    const int middle = (low + high) / 2;
    const auto order =
        CompareIndexKeys(pair.key, page.Entry(middle), pair.record, KeyComparison::kSortOrder);
    if (order == 0) return {middle, true};
    if (order < 0) {
      high = middle;
    } else {
      low = middle + 1;
    }
  }
  return {low, false};
}

Result<IndexPage> LoadCopy(const HeldIndex& index, int32_t number, int depth) {
  if (depth > kMaxIndexDepth) return ReportIndexFailure(kErrDamagedIndexPage);
  const Result<IndexPageRef> page = LoadIndexPage(index, number);
  if (!page) return page.GetError();
  return **page;
}

void CollectEntries(const IndexPage& page, Entries& entries) {
  for (int i = 0; i < page.Count(); ++i) entries.push_back(page.Entry(i));
}

void Refill(IndexPage& page, int32_t link, std::span<const IndexEntry> entries) {
  page.Reset(link);
  for (const IndexEntry& entry : entries) page.Append(entry);
}

// Shares the entries out around the one at `middle`, which it gives back.
IndexEntry Divide(std::span<const IndexEntry> entries, size_t middle, IndexPage& left,
                  IndexPage& right) {
  Refill(left, left.Child(0), entries.first(middle));
  Refill(right, entries[middle].child, entries.subspan(middle + 1));
  return entries[middle];
}

// Puts another key in an entry's place; the child stays.
void ReplaceKey(IndexPage& page, int index, IndexEntry entry) {
  entry.child = page.Child(index + 1);
  page.Erase(index);
  page.Insert(index, entry);
}

void SetRoot(const HeldIndex& index, int32_t page) {
  index.Descriptor().rootPage = page;
  MarkIndexDirty(index.Number());
}

// Gives the entry that rises into the level above, if one does.
Result<std::optional<IndexEntry>> InsertBelow(const HeldIndex& index, int32_t number,
                                              const IndexEntry& pair, int depth) {
  if (number == kNoIndexPage) return pair;
  Result<IndexPage> page = LoadCopy(index, number, depth);
  if (!page) return page.GetError();
  const int position = Locate(*page, pair).index;
  auto rising = InsertBelow(index, page->Child(position), pair, depth + 1);
  if (!rising || !*rising) return rising;

  if (page->Count() < kMaxIndexEntries) {
    page->Insert(position, **rising);
    rising->reset();
  } else {
    Entries entries;
    CollectEntries(*page, entries);
    entries.insert(entries.begin() + position, **rising);
    IndexPage right(page->Kind());
    **rising = Divide(entries, kMinIndexEntries, *page, right);
    const Result<int32_t> rightNumber = NewIndexPage(index, std::move(right));
    if (!rightNumber) return rightNumber.GetError();
    (*rising)->child = *rightNumber;
  }
  if (Error error = StoreIndexPage(index, number, std::move(*page))) return error;
  return rising;
}

Error InsertIntoTree(const HeldIndex& index, const IndexEntry& pair) {
  const int32_t oldRoot = index.Descriptor().rootPage;
  const auto rising = InsertBelow(index, oldRoot, pair, 0);
  if (!rising || !*rising) return rising.GetError();
  IndexPage root(pair.key.type);
  Refill(root, oldRoot, {&**rising, 1});
  const Result<int32_t> number = NewIndexPage(index, std::move(root));
  if (number) SetRoot(index, *number);
  return number.GetError();
}

// Evens out a child that has too few entries with a neighbour, or merges the two. The parent is
// changed but not stored.
Error Rebalance(const HeldIndex& index, IndexPage& parent, int child) {
  if (parent.Count() == 0) return kNoErr;
  const int separator = std::min(child, parent.Count() - 1);
  const int32_t leftNumber = parent.Child(separator);
  const int32_t rightNumber = parent.Child(separator + 1);
  Result<IndexPage> left = LoadCopy(index, leftNumber, 0);
  if (!left) return left.GetError();
  Result<IndexPage> right = LoadCopy(index, rightNumber, 0);
  if (!right) return right.GetError();
  if (leftNumber == rightNumber || left->IsLeaf() != right->IsLeaf()) {
    return ReportIndexFailure(kErrDamagedIndexPage);
  }

  Entries entries;
  CollectEntries(*left, entries);
  entries.emplace_back(parent.Entry(separator)).child = right->Child(0);
  CollectEntries(*right, entries);
  if (entries.size() <= kMaxIndexEntries) {
    Refill(*left, left->Child(0), entries);
    parent.Erase(separator);
    if (Error error = StoreIndexPage(index, leftNumber, std::move(*left))) return error;
    return FreeIndexPage(index, rightNumber, *right);
  }
  // An odd entry stays with the page that had enough.
  const size_t middle = (entries.size() - (child == separator)) / 2;
  ReplaceKey(parent, separator, Divide(entries, middle, *left, *right));
  if (Error error = StoreIndexPage(index, leftNumber, std::move(*left))) return error;
  return StoreIndexPage(index, rightNumber, std::move(*right));
}

// Takes the pair out of a subtree or, without a pair, the subtree's last entry, which it leaves in
// `last`. True when the page is left with too few entries.
Result<bool> RemoveBelow(const HeldIndex& index, int32_t number, const IndexEntry* pair,
                         IndexEntry& last, int depth) {
  Result<IndexPage> page = LoadCopy(index, number, depth);
  if (!page) return page.GetError();
  const Position position = pair ? Locate(*page, *pair) : Position{page->Count(), false};

  if (page->IsLeaf()) {
    if (pair && !position.found) return false;
    if (page->Count() == 0) return ReportIndexFailure(kErrDamagedIndexPage);
    if (!pair) last = page->Entry(page->Count() - 1);
    page->Erase(pair ? position.index : page->Count() - 1);
  } else {
    // An entry of an inner page gives way to the one just before it, which is in a leaf.
    const Result<bool> underflow = RemoveBelow(index, page->Child(position.index),
                                               position.found ? nullptr : pair, last, depth + 1);
    if (!underflow || (!*underflow && !position.found)) return underflow;
    if (position.found) ReplaceKey(*page, position.index, last);
    if (Error error = *underflow ? Rebalance(index, *page, position.index) : kNoErr) return error;
  }

  const int count = page->Count();
  if (depth == 0 && count == 0) {
    SetRoot(index, page->Child(0));
    if (Error error = FreeIndexPage(index, number, *page)) return error;
  } else if (Error error = StoreIndexPage(index, number, std::move(*page))) {
    return error;
  }
  return count < kMinIndexEntries;
}

Error RemoveFromTree(const HeldIndex& index, const IndexEntry& pair) {
  const int32_t root = index.Descriptor().rootPage;
  IndexEntry last;
  return root == kNoIndexPage ? kNoErr : RemoveBelow(index, root, &pair, last, 0).GetError();
}

// Takes back the opposite change if there is one, and otherwise notes this one.
void KeepAside(const HeldIndex& index, IndexEntry pair, bool adding) {
  TransactionKeys& keys = IndexState().transactionKeys[index.Number()];
  auto& opposite = adding ? keys.removed : keys.added;
  if (const auto found = opposite.find(pair); found != opposite.end()) {
    opposite.erase(found);
  } else {
    (adding ? keys.added : keys.removed).insert(std::move(pair));
  }
}

bool IsLeftToBuilder(const HeldIndex& index, int32_t record) {
  IndexBuildState* build = FindIndexBuild(index.Number());
  if (!build) return index.Descriptor().incomplete;  // its build is yet to begin
  if (build->collecting) build->pending.Set(record);
  return build->pending.Test(record);
}

Error ApplyKeyChange(const HeldIndex& index, const IndexKey& key, int32_t record, bool adding) {
  const FieldType kind = index.Descriptor().keyType;
  if (!IsIndexableType(kind)) return ReportIndexFailure(kErrDamagedIndexPage);
  IndexEntry pair{.record = record, .key = ConvertFieldValue(key, kind)};
  if (InTransaction()) {
    KeepAside(index, std::move(pair), adding);
    return kNoErr;
  }
  if (IsLeftToBuilder(index, record)) return kNoErr;

  const Error error = adding ? InsertIntoTree(index, pair) : RemoveFromTree(index, pair);
  if (error) {
    // The tree may be half changed, so searches must not rely on it any more.
    index.Descriptor().markedForRebuild = true;
  }
  return error;
}

Error ChangeKey(const HeldIndex& index, const IndexKey& key, int32_t record, bool adding) {
  return ApplyKeyChange(index, key, record, adding);
}

}  // namespace

Error AddIndexKey(const IndexKey& key, int32_t record) {
  return ChangeKey(CurrentHeldIndex(), key, record, true);
}
Error DeleteIndexKey(const IndexKey& key, int32_t record) {
  return ChangeKey(CurrentHeldIndex(), key, record, false);
}

}  // namespace zq
