#include "selection/index/index_walk.h"

#include "foundation/resources/indexed_strings.h"
#include "platform/system/clock.h"
#include "selection/index/index_state.h"
#include "selection/index/page_store.h"
#include "selection/index/text_order.h"
#include "selection/progress_meter.h"
#include "shell/reporting/errors.h"
#include "storage/access/data_access.h"
#include "storage/records/table_descriptor.h"

namespace zq {
namespace {

constexpr StringItem kSearchingIndexTitle{178, 2};
constexpr uint32_t kTicksBeforeThermometer = 120;
constexpr int kEntriesBetweenClockReadings = 256;

RangeSide SideOf(const IndexRangeBounds& bounds, const IndexEntry& entry) {
  if (bounds.lower) {
    const auto order = CompareIndexKeys(*bounds.lower, entry, -1, KeyComparison::kMatch);
    if (order > 0 || (order == 0 && bounds.lowerExclusive)) return RangeSide::kBelow;
  }
  if (bounds.upper) {
    const auto order = CompareIndexKeys(*bounds.upper, entry, -1, KeyComparison::kMatch);
    if (order < 0 || (order == 0 && bounds.upperExclusive)) return RangeSide::kAbove;
  }
  return RangeSide::kInside;
}

// Bounds by which whole subtrees can be passed over. The texts that match a pattern stand together
// only as far as its first wildcard, and only under some collations.
IndexRangeBounds EnclosingBounds(IndexRangeBounds bounds) {
  for (std::optional<IndexKey>* bound : {&bounds.lower, &bounds.upper}) {
    if (!*bound || (*bound)->type != FieldType::kAlpha) continue;
    if (!SortOrderAgreesWithMatching()) return {};
    (*bound)->bytes = CutAfterFirstWildcard((*bound)->bytes);
    bounds.lowerExclusive = bounds.upperExclusive = false;
  }
  return bounds;
}

// The entries of the shared tree that lie in a range.
class TreeWalk {
 public:
  TreeWalk(const HeldIndex& index, const RangeLocator& range, bool ascending,
           const IndexVisitor& visit)
      : index_(index), range_(range), ascending_(ascending), visit_(visit) {}

  Error Run() {
    WalkPage(index_.Descriptor().rootPage, 0);
    return error_;
  }

 private:
  // The number of entries on a side before this one.
  int CountBefore(const IndexPage& page, RangeSide side) const {
    int low = 0;
    int high = page.Count();
    while (low < high) {
      const int middle = (low + high) / 2;
      if (range_(page.Entry(middle)) < side) {
        low = middle + 1;
      } else {
        high = middle;
      }
    }
    return low;
  }

  bool WalkPage(int32_t number, int depth) {
    if (number == kNoIndexPage) return true;
    // A tree that shares pages could otherwise take for ever.
    const bool loops = depth > kMaxIndexDepth || --pagesLeft_ < 0;
    const auto loaded =
        loops ? ReportIndexFailure(kErrDamagedIndexPage) : LoadIndexPage(index_, number);
    if (!loaded) {
      error_ = loaded.GetError();
      return false;
    }
    CheckTimeSlice();

    const IndexPage& page = **loaded;
    const int first = CountBefore(page, RangeSide::kInside);
    const int end = std::max(first, CountBefore(page, RangeSide::kAbove));
    for (int step = 0; step < end - first; ++step) {
      const int entry = ascending_ ? first + step : end - 1 - step;
      if (!WalkPage(page.Child(ascending_ ? entry : entry + 1), depth + 1)) return false;
      if (!visit_(page.Entry(entry))) return false;
    }
    return WalkPage(page.Child(ascending_ ? end : first), depth + 1);
  }

  const HeldIndex index_;
  const RangeLocator& range_;
  const bool ascending_;
  const IndexVisitor& visit_;
  int32_t pagesLeft_ = index_.Descriptor().pageCount;
  Error error_ = kNoErr;
};

// Merges a transaction's keys into the entries of the shared tree as they come.
Error WalkWithTransactionKeys(const HeldIndex& index, const TransactionKeys& keys,
                              const RangeLocator& range, bool ascending,
                              const IndexVisitor& visit) {
  const IndexEntryOrder before;
  auto [first, end] = keys.added.equal_range(range);
  bool going = true;
  const auto visitAddedUpTo = [&](const IndexEntry* limit) {
    while (going && first != end) {
      const IndexEntry& next = ascending ? *first : *std::prev(end);
      if (limit && !(ascending ? before(next, *limit) : before(*limit, next))) break;
      ascending ? ++first : --end;
      going = visit(next);
    }
  };

  // Subrecords can give equal pairs. They come in a row, and each removal hides one of them.
  auto removal = keys.removed.end();
  size_t hidden = 0;
  const IndexVisitor merge = [&](const IndexEntry& entry) {
    visitAddedUpTo(&entry);
    const auto [from, to] = keys.removed.equal_range(entry);
    if (from != to && std::exchange(removal, from) != from) hidden = 0;
    if (from != to && hidden++ < static_cast<size_t>(std::distance(from, to))) return going;
    return going = going && visit(entry);
  };
  if (Error error = TreeWalk(index, range, ascending, merge).Run()) return error;
  visitAddedUpTo(nullptr);
  return kNoErr;
}

}  // namespace

Error WalkIndexRange(const IndexRangeBounds& bounds, WalkDirection direction,
                     const IndexVisitor& visit) {
  return WalkIndexRange(CurrentHeldIndex(), bounds, direction, visit);
}

Error WalkIndexRange(const HeldIndex& index, const IndexRangeBounds& bounds,
                     WalkDirection direction, const IndexVisitor& visit) {
  const IndexRangeBounds enclosing = EnclosingBounds(bounds);
  const RangeLocator range = [&](const IndexEntry& entry) { return SideOf(enclosing, entry); };
  const IndexVisitor visitInside = [&](const IndexEntry& entry) {
    return SideOf(bounds, entry) != RangeSide::kInside || visit(entry);
  };

  const bool ascending = direction == WalkDirection::kAscending;
  const auto& transaction = IndexState().transactionKeys;
  const auto keys = InTransaction() ? transaction.find(index.Number()) : transaction.end();
  return keys == transaction.end()
             ? TreeWalk(index, range, ascending, visitInside).Run()
             : WalkWithTransactionKeys(index, keys->second, range, ascending, visitInside);
}

Error WalkIndexRangeWithProgress(const IndexRangeBounds& bounds, int table,
                                 const IndexVisitor& visit) {
  const uint32_t start = TbxTickCount();
  std::optional<ProgressMeter> progress;
  int64_t visited = 0;
  const Error error =
      WalkIndexRange(bounds, WalkDirection::kAscending, [&](const IndexEntry& entry) {
        if (!progress && ++visited % kEntriesBetweenClockReadings == 0 &&
            TbxTickCount() - start > kTicksBeforeThermometer) {
          progress.emplace(GetIndexedString(kSearchingIndexTitle),
                           TableRecordCount(table) - visited);
        }
        return (!progress || progress->Step()) && visit(entry);
      });
  if (!progress || !progress->Stopped()) return error;
  return kErrUserCancelled;
}

Error SearchIndexRange(const IndexRangeBounds& bounds, int table, RecordSet& found, int32_t limit) {
  int32_t count = 0;
  return WalkIndexRangeWithProgress(bounds, table, [&](const IndexEntry& entry) {
    if (!IsRecordNumberOf(entry.record, table) || found.Contains(entry.record)) return true;
    found.Add(entry.record);
    return ++count != limit;
  });
}

Result<int32_t> FindKeyHolder(const HeldIndex& index, const IndexKey& key, int32_t except) {
  int32_t record = kNoRecord;
  const auto bounds = IndexRangeBounds::Exactly(ConvertFieldValue(key, index.Descriptor().keyType));
  const Error error =
      WalkIndexRange(index, bounds, WalkDirection::kAscending, [&](const IndexEntry& entry) {
        if (entry.record != except) record = entry.record;
        return record == kNoRecord;
      });
  if (error) return error;
  return record;
}

int32_t FindRecordByIndexKey(const IndexKey& key, int32_t except) {
  return FindKeyHolder(CurrentHeldIndex(), key, except).ValueOr(kNoRecord);
}

}  // namespace zq
