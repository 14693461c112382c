#pragma once

#include <functional>
#include <span>

#include "selection/index/index.h"

// Walks over the running process's current index, as that process sees it: with the keys that its
// open transaction has added, and without those that it has removed.

namespace zq {

enum class WalkDirection : uint8_t { kAscending, kDescending };

// False ends the walk.
using IndexVisitor = std::function<bool(const IndexEntry&)>;

// An entry that a walk meets, on a page of the tree or among the keys of a transaction. The key of
// an entry on a page is read out of it only when it is asked for.
class WalkedEntry {
 public:
  WalkedEntry() = default;
  explicit WalkedEntry(const IndexEntry& entry) : entry_(&entry) {}
  WalkedEntry(const IndexPage& page, int index) : page_(&page), index_(index) {}

  int32_t Record() const { return entry_ ? entry_->record : page_->Record(index_); }
  // The key, read into `room` when it is on a page.
  const IndexKey& Key(IndexKey& room) const {
    if (entry_) return entry_->key;
    ReadStoredKeyInto(page_->Kind(), page_->KeyBytes(index_), room);
    return room;
  }

 private:
  const IndexEntry* entry_ = nullptr;
  const IndexPage* page_ = nullptr;
  int index_ = 0;
};
// Told of the entries that a walk meets, in order, a run at a time: those of a page between two
// of its children, or one. False ends the walk.
using WalkedEntriesVisitor = std::function<bool(std::span<const WalkedEntry>)>;
// Told of the records of the entries from `first` to before `end` on a page, before the walk
// meets any of them, so that what is to be looked at for each can be fetched ahead.
using RecordsAhead = std::function<void(const IndexPage& page, int first, int end)>;

// Visits every entry within the bounds, in order. It yields, and a failure has been reported.
Error WalkIndexRange(const IndexRangeBounds& bounds, WalkDirection direction,
                     const IndexVisitor& visit);
Error WalkIndexRange(const HeldIndex& index, const IndexRangeBounds& bounds,
                     WalkDirection direction, const IndexVisitor& visit);

// An ascending walk that shows a thermometer once it has taken two seconds. kErrUserCancelled when
// the user stops it.
Error WalkIndexRangeWithProgress(const IndexRangeBounds& bounds, int table,
                                 const WalkedEntriesVisitor& visit,
                                 const RecordsAhead& ahead = nullptr);

}  // namespace zq
