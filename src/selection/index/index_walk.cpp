#include "selection/index/index_walk.h"

#include "foundation/resources/indexed_strings.h"
#include "foundation/text/text_compare.h"
#include "platform/system/clock.h"
#include "selection/index/index_state.h"
#include "selection/index/page_store.h"
#include "selection/index/text_order.h"
#include "selection/progress_meter.h"
#include "shell/reporting/errors.h"
#include "storage/access/data_access.h"
#include "storage/file/block_runs.h"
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

// Puts the stored keys of pages to bounds as SideOf puts entries to them, without making a value
// of each key where its kind allows. The comparisons that the bounds' kind asks for are chosen
// once: numbers of 16 and 32 bits as they lie, texts by their patterns.
class StoredKeyRange {
 public:
  StoredKeyRange(IndexRangeBounds bounds, FieldType kind) : bounds_(std::move(bounds)) {
    const auto ofKind = [kind](const std::optional<IndexKey>& bound) {
      return !bound || bound->type == kind;
    };
    kind_ = ofKind(bounds_.lower) && ofKind(bounds_.upper) ? std::optional(kind) : std::nullopt;
    if (!kind_) return;
    switch (kind) {
      case FieldType::kBoolean:
      case FieldType::kInteger: form_ = Form::kWord; break;
      case FieldType::kLongint:
      case FieldType::kTime: form_ = Form::kLong; break;
      case FieldType::kAlpha:
        // A text bound is put to every key that the walk meets: its ranks are worked out once.
        form_ = Form::kText;
        if (bounds_.lower) lowerText_.emplace(KeyPattern(*bounds_.lower));
        if (bounds_.upper) upperText_.emplace(KeyPattern(*bounds_.upper));
        break;
      default: break;
    }
  }

  RangeSide operator()(const IndexPage& page, int index) const {
    if (page.Kind() != kind_) return SideOf(bounds_, page.Entry(index));
    const uint8_t* key = page.KeyBytes(index);
    switch (form_) {
      case Form::kWord: return SideOfNumber(LoadInteger<int16_t>(key, kNativeOrder));
      case Form::kLong: return SideOfNumber(LoadInteger<int32_t>(key, kNativeOrder));
      case Form::kText: return SideOfText(StoredKeyText(key));
      case Form::kStored: break;
    }
    return SideOfOrders(
        bounds_.lower ? MatchKeyWithStoredKey(*bounds_.lower, key) : std::weak_ordering::less,
        bounds_.upper ? MatchKeyWithStoredKey(*bounds_.upper, key) : std::weak_ordering::greater);
  }

 private:
  enum class Form : uint8_t { kStored, kWord, kLong, kText };

  // From where each bound lies against the key: no bound is as one that the key passes.
  RangeSide SideOfOrders(std::weak_ordering lower, std::weak_ordering upper) const {
    if (lower > 0 || (lower == 0 && bounds_.lowerExclusive)) return RangeSide::kBelow;
    if (upper < 0 || (upper == 0 && bounds_.upperExclusive)) return RangeSide::kAbove;
    return RangeSide::kInside;
  }
  RangeSide SideOfNumber(int64_t key) const {
    return SideOfOrders(
        bounds_.lower ? bounds_.lower->number <=> key : std::weak_ordering::less,
        bounds_.upper ? bounds_.upper->number <=> key : std::weak_ordering::greater);
  }
  RangeSide SideOfText(std::string_view key) const {
    const auto order = [&](const std::optional<TextPattern>& pattern, std::weak_ordering none) {
      return pattern ? 0 <=> ToSign(pattern->Match(key)) : none;
    };
    return SideOfOrders(order(lowerText_, std::weak_ordering::less),
                        order(upperText_, std::weak_ordering::greater));
  }

  IndexRangeBounds bounds_;
  std::optional<FieldType> kind_;  // of the keys that are compared as stored
  Form form_ = Form::kStored;
  std::optional<TextPattern> lowerText_;
  std::optional<TextPattern> upperText_;
};

// One visitor of several calls.
template <typename... Calls>
struct Overloaded : Calls... {
  using Calls::operator()...;
};

// For a walk that meets entries rather than places on pages.
template <typename OnEntry>
auto AtEachEntry(const OnEntry& onEntry) {
  return [&onEntry](const IndexPage& page, int index) { return onEntry(page.Entry(index)); };
}

// The entries of the shared tree that lie in a range. Both the locator and the visitor are given
// a page and the place of an entry on it; a visitor that also takes the places from `first` to
// before `end` is given them at once where no child lies between them. With a window, runs of
// leaves that follow one another in the file are read at once. The pages above the leaves are read
// one by one: one of them comes between two runs of leaves, and lies apart from them, so that
// through the window it would take the place of what the window holds of the leaves.
template <typename Locate, typename Visit>
class TreeWalk {
 public:
  TreeWalk(const HeldIndex& index, const Locate& range, bool ascending, const Visit& visit,
           RunReader* window = nullptr, const RecordsAhead* ahead = nullptr)
      : index_(index),
        range_(range),
        ascending_(ascending),
        visit_(visit),
        window_(window),
        ahead_(ahead && *ahead ? ahead : nullptr) {}

  Error Run() {
    WalkChild(index_.Descriptor().rootPage, 0);
    return error_;
  }

 private:
  // The number of entries on a side before this one.
  int CountBefore(const IndexPage& page, RangeSide side) const {
    int low = 0;
    int high = page.Count();
    while (low < high) {
      const int middle = (low + high) / 2;
      if (range_(page, middle) < side) {
        low = middle + 1;
      } else {
        high = middle;
      }
    }
    return low;
  }

  // Those of a leaf, and any others that a page in memory may have lost.
  static bool HasNoChildren(const IndexPage& page, int first, int end) {
    for (int child = first; child <= end; ++child) {
      if (page.Child(child) != kNoIndexPage) return false;
    }
    return true;
  }

  // Each entry of a leaf has no child: the call is not made for it.
  bool WalkChild(int32_t number, int depth) {
    return number == kNoIndexPage || WalkPage(number, depth);
  }

  bool WalkPage(int32_t number, int depth) {
    // A tree that shares pages could otherwise take for ever.
    const bool loops = depth > kMaxIndexDepth || --pagesLeft_ < 0;
    RunReader* window = depth == leafDepth_ ? window_ : nullptr;
    const auto loaded = loops
                            ? ReportIndexFailure(kErrDamagedIndexPage)
                            : LoadIndexPage(index_, number, window, /*forWalk=*/window_ != nullptr);
    if (!loaded) {
      error_ = loaded.GetError();
      return false;
    }
    CheckTimeSlice();

    const IndexPage& page = **loaded;
    // The leaves of a sound tree all lie at the depth of the first.
    if (leafDepth_ < 0 && page.IsLeaf()) leafDepth_ = depth;
    const int first = CountBefore(page, RangeSide::kInside);
    const int end = std::max(first, CountBefore(page, RangeSide::kAbove));
    if (ahead_) (*ahead_)(page, first, end);
    if constexpr (std::is_invocable_r_v<bool, const Visit&, const IndexPage&, int, int>) {
      if (ascending_ && HasNoChildren(page, first, end)) return visit_(page, first, end);
    }
    for (int step = 0; step < end - first; ++step) {
      const int entry = ascending_ ? first + step : end - 1 - step;
      if (!WalkChild(page.Child(ascending_ ? entry : entry + 1), depth + 1)) return false;
      if (!visit_(page, entry)) return false;
    }
    return WalkChild(page.Child(ascending_ ? end : first), depth + 1);
  }

  const HeldIndex index_;
  const Locate& range_;
  const bool ascending_;
  const Visit& visit_;
  RunReader* window_;
  int leafDepth_ = -1;  // once a leaf has been met
  const RecordsAhead* ahead_;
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
  if (Error error = TreeWalk(index, AtEachEntry(range), ascending, AtEachEntry(merge)).Run()) {
    return error;
  }
  visitAddedUpTo(nullptr);
  return kNoErr;
}

// What the running process's open transaction has changed in the index; nothing outside one.
const TransactionKeys* TransactionKeysOf(const HeldIndex& index) {
  if (!InTransaction()) return nullptr;
  const auto& transaction = IndexState().transactionKeys;
  const auto keys = transaction.find(index.Number());
  return keys == transaction.end() ? nullptr : &keys->second;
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
  const TransactionKeys* keys = TransactionKeysOf(index);
  return keys ? WalkWithTransactionKeys(index, *keys, range, ascending, visitInside)
              : TreeWalk(index, AtEachEntry(range), ascending, AtEachEntry(visitInside)).Run();
}

Error WalkIndexRangeWithProgress(const IndexRangeBounds& bounds, int table,
                                 const WalkedEntriesVisitor& visit, const RecordsAhead& ahead) {
  const uint32_t start = TbxTickCount();
  std::optional<ProgressMeter> progress;
  int64_t visited = 0;
  const auto step = [&](const WalkedEntry& entry) {
    if (!progress && ++visited % kEntriesBetweenClockReadings == 0 &&
        TbxTickCount() - start > kTicksBeforeThermometer) {
      progress.emplace(GetIndexedString(kSearchingIndexTitle), TableRecordCount(table) - visited);
    }
    return (!progress || progress->Step()) && visit(std::span(&entry, 1));
  };

  const HeldIndex index = CurrentHeldIndex();
  Error error = kNoErr;
  if (TransactionKeysOf(index)) {
    error = WalkIndexRange(index, bounds, WalkDirection::kAscending,
                           [&](const IndexEntry& entry) { return step(WalkedEntry(entry)); });
  } else {
    // Only the pages of this index are read, and the lock keeps them as they are meanwhile.
    const FieldType kind = index.Descriptor().keyType;
    const StoredKeyRange enclosing(EnclosingBounds(bounds), kind);
    const StoredKeyRange exact(bounds, kind);
    const auto visitInside = [&](const IndexPage& page, int entry) {
      return exact(page, entry) != RangeSide::kInside || step(WalkedEntry(page, entry));
    };
    // The entries of a run inside the bounds go to the visitor together, in order, and each of
    // them counts as met: only an entry at which the clock is read or the thermometer steps is
    // taken on its own, after those before it have been visited, so that what the visitor is
    // told, and when, is as entry by entry.
    std::array<WalkedEntry, kMaxIndexEntries> run;
    const auto visitRun = [&](const IndexPage& page, int first, int end) {
      size_t count = 0;
      const auto flush = [&] {
        const size_t pending = std::exchange(count, 0);
        return pending == 0 || visit(std::span(run).first(pending));
      };
      for (int entry = first; entry < end; ++entry) {
        if (exact(page, entry) != RangeSide::kInside) continue;
        if (!progress && (visited + 1) % kEntriesBetweenClockReadings != 0) {
          ++visited;
          run[count++] = WalkedEntry(page, entry);
        } else if (!flush() || !step(WalkedEntry(page, entry))) {
          return false;
        }
      }
      return flush();
    };
    const Overloaded visitor{visitInside, visitRun};
    RunReader window(index.File());
    error = TreeWalk(index, enclosing, true, visitor, &window, &ahead).Run();
  }
  if (!progress || !progress->Stopped()) return error;
  return kErrUserCancelled;
}

Error SearchIndexRange(const IndexRangeBounds& bounds, int table, RecordSet& found, int32_t limit) {
  int32_t count = 0;
  return WalkIndexRangeWithProgress(bounds, table, [&](std::span<const WalkedEntry> entries) {
    for (const WalkedEntry& entry : entries) {
      const int32_t record = entry.Record();
      if (!IsRecordNumberOf(record, table) || found.Contains(record)) continue;
      found.Add(record);
      if (++count == limit) return false;
    }
    return true;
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
