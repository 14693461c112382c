#include "selection/index/bulk_loader.h"

#include <numeric>

#include "selection/index/index.h"
#include "selection/index/index_state.h"
#include "selection/index/page_store.h"
#include "selection/progress_meter.h"
#include "selection/sort/key_table.h"
#include "storage/access/data_access.h"

namespace zq {
namespace {

// Three quarters full, so that the first insertions split nothing.
constexpr size_t kFillTarget = 48;
constexpr size_t kRunSize = 256 * 1024;

// How many of the entries that remain on a level go into its next page. One more goes up as the
// separator, and what is then left must be enough for a page.
size_t NextPageSize(size_t remaining) {
  if (remaining <= kMaxIndexEntries) return remaining;
  return remaining > kFillTarget + kMinIndexEntries ? kFillTarget : remaining / 2;
}

// Appends pages to an index, giving many of them one allocation and one write.
class PageAppender {
 public:
  explicit PageAppender(const HeldIndex& index) : index_(index) {}

  int32_t NextNumber() const { return index_.Descriptor().pageCount + std::ssize(sizes_); }

  Error Append(const IndexPage& page) {
    if (NextNumber() >= kMaxIndexPages) return ReportIndexFailure(kErrIndexPageOutOfRange);
    sizes_.push_back(RoundToIndexBlocks(page.StoredSize()));
    run_.resize(run_.size() + sizes_.back());
    page.EncodeInto(std::span(run_).last(sizes_.back()), index_.File().order);
    return run_.size() >= kRunSize ? Flush() : kNoErr;
  }

  Error Flush() {
    const Error error = sizes_.empty() ? kNoErr : Write(run_, sizes_);
    run_.clear();
    sizes_.clear();
    return error;
  }

 private:
  // Where no segment has room for the whole run, it goes in halves.
  Error Write(ByteSpan bytes, std::span<const int32_t> sizes) const {
    const int32_t length = static_cast<int32_t>(bytes.size());
    const Result<BlockAddress> address =
        sizes.size() > 1 ? index_.File().Allocate(length) : AllocateIndexBlocks(index_, length);
    if (address) return Place(*address, bytes, sizes);
    if (sizes.size() == 1) return address.GetError();
    if (address.GetError() != kErrDiskFull) return ReportIndexFailure(address.GetError());

    const auto front = sizes.first(sizes.size() / 2);
    const size_t split = std::accumulate(front.begin(), front.end(), size_t{0});
    if (Error error = Write(bytes.first(split), front)) return error;
    return Write(bytes.subspan(split), sizes.subspan(front.size()));
  }

  // What is entered in the page table goes with the index; the rest is given back here.
  Error Place(BlockAddress address, ByteSpan bytes, std::span<const int32_t> sizes) const {
    const int index = index_.Number();
    const BlockAddress end = address + static_cast<int32_t>(bytes.size());
    MarkIndexDirty(index);
    Error error = index_.File().WriteAtRecordAddress(address, bytes);
    for (size_t i = 0; i < sizes.size() && !error; ++i) {
      DataIndex& descriptor = index_.Descriptor();
      error = index_.File().SetIndexPageAddress(index, descriptor.pageCount, {address, sizes[i]});
      if (error) break;
      ++descriptor.pageCount;
      address += sizes[i];
    }
    if (!error) return kNoErr;
    IgnoreError(index_.File().Free(address, end - address));
    return ReportIndexFailure(error);
  }

  const HeldIndex index_;
  Bytes run_;
  std::vector<int32_t> sizes_;
};

// The entries of one level of the tree. The pages below it are numbered in a row.
struct Level {
  size_t count;
  std::vector<size_t> positions;  // in the sorted keys; the leaves take those as they come
  int32_t firstChild = kNoIndexPage;

  bool IsLeaves() const { return firstChild == kNoIndexPage; }
  size_t Position(size_t entry) const { return IsLeaves() ? entry : positions[entry]; }
  int32_t ChildBefore(size_t entry) const { return IsLeaves() ? kNoIndexPage : firstChild + entry; }
};

// Gives the level above, which is empty when this one has a single page.
Result<Level> WriteLevel(const Level& level, FieldType kind, const KeyTable& keys,
                         PageAppender& pages, ProgressMeter& meter) {
  Level above{0, {}, pages.NextNumber()};
  IndexPage page(kind);
  for (size_t entry = 0; entry < level.count; ++entry) {
    page.Reset(level.ChildBefore(entry));
    for (const size_t end = entry + NextPageSize(level.count - entry); entry < end; ++entry) {
      const size_t position = level.Position(entry);
      page.AppendStored(keys.Record(position), level.ChildBefore(entry + 1),
                        keys.FirstKey(position));
      if (!meter.Step()) return kErrUserCancelled;
    }
    if (Error error = pages.Append(page)) return error;
    if (entry < level.count) above.positions.push_back(level.Position(entry));
  }
  above.count = above.positions.size();
  return above;
}

}  // namespace

Error LoadIndexBottomUp(const HeldIndex& index, const KeyTable& keys, ProgressMeter& meter) {
  PageAppender pages(index);
  const FieldType kind = index.Descriptor().keyType;
  Level level{keys.Count(), {}};
  while (level.count > 0) {
    Result<Level> above = WriteLevel(level, kind, keys, pages, meter);
    if (!above) return above.GetError();
    level = std::move(*above);
  }
  if (Error error = pages.Flush()) return error;
  index.Descriptor().rootPage = level.firstChild;
  MarkIndexDirty(index.Number());
  return kNoErr;
}

}  // namespace zq
