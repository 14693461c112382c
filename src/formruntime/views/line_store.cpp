/*
 * Keeps lines as slices of one byte array and edits them by moving bytes and start offsets
 * together. Each edit that adds bytes or lines first asks for room, then changes the arrays, then
 * shifts the later offsets by the change in length. Sorted adding uses a binary search through the
 * virtual CompareLines, so a subclass sets the order. The stable variant reuses the numbers of
 * deleted lines instead of closing the gap.
 */
#include "formruntime/views/line_store.h"

#include <algorithm>

#include "platform/system/fault_seam.h"
#include "platform/text/text_services.h"

namespace zq::views {
namespace {

// Capacity grows in whole steps; each growth is an allocation that may be refused.
template <class Vector>
bool Grow(Vector& vector, size_t extra, int step) {
  const size_t needed = vector.size() + extra;
  if (needed <= vector.capacity()) return true;
  if (InjectedFault(SystemCall::kAllocate) != kNoErr) return false;
  // Rounds the shortfall up to whole steps: with capacity 100, 115 needed and a step of 10, (15 +
  // 9) / 10 gives 2 steps and a reserve of 120.
  const size_t steps = (needed - vector.capacity() + step - 1) / step;
  vector.reserve(vector.capacity() + steps * step);
  return true;
}

}  // namespace

// A step below 1 is raised to 1, because Grow divides by it.
LineStore::LineStore(int offsetGrow, int textGrow, uint16_t flags)
    : offsetGrow_(std::max(offsetGrow, 1)), textGrow_(std::max(textGrow, 1)), flags_(flags) {}

bool LineStore::RoomForBytes(size_t extra) {
  // Offsets are 32-bit signed numbers, so the text may not grow past what they can address.
  return text_.size() + extra <= INT32_MAX && Grow(text_, extra, textGrow_);
}

bool LineStore::RoomForLines(size_t extra) { return Grow(offsets_, extra, offsetGrow_); }

int LineStore::LineLength(int index) const {
  const int end = index + 1 < OffsetCount() ? offsets_[index + 1] : GetTextByteCount();
  return end - offsets_[index];
}

void LineStore::ShiftOffsetsAfter(int index, int delta) {
  for (size_t i = index + 1; i < offsets_.size(); ++i) offsets_[i] += delta;
}

int LineStore::AddLine(std::string_view text) {
  if (!(flags_ & kSorted)) return AppendLine(text);
  int index = 0;
  // The result is ignored because either outcome sets the index: an equal line gives its own
  // place, so a duplicate goes in just before the match found.
  FindLine(text, index);
  return InsertLine(text, index) ? index : -1;
}

int LineStore::AppendLine(std::string_view text) {
  // Both arrays get their room before either changes, so a refusal cannot leave an offset without
  // its bytes.
  if (!RoomForBytes(text.size()) || !RoomForLines(1)) return -1;
  offsets_.push_back(GetTextByteCount());
  text_.insert(text_.end(), text.begin(), text.end());
  return OffsetCount() - 1;
}

bool LineStore::InsertLine(std::string_view text, int index) {
  if (index == OffsetCount()) return AppendLine(text) >= 0;
  if (!IsLine(index) || !RoomForBytes(text.size()) || !RoomForLines(1)) return false;
  const int32_t at = offsets_[index];
  offsets_.insert(offsets_.begin() + index, at);
  text_.insert(text_.begin() + at, text.begin(), text.end());
  ShiftOffsetsAfter(index, static_cast<int>(text.size()));
  return true;
}

// The view points into the store's own bytes, so an edit that moves or reallocates them makes it
// invalid.
std::string_view LineStore::GetLinePointer(int index) const {
  if (!IsLine(index)) return {};
  return AsText(ByteSpan(text_).subspan(offsets_[index], LineLength(index)));
}

std::string LineStore::GetLineText(int index, size_t capacity) const {
  return std::string(GetLinePointer(index).substr(0, capacity));
}

void LineStore::RemoveBytes(int index) {
  // The length must be taken before the shift, since it is worked out from the next line's offset.
  // The line's own offset stays, leaving an empty line.
  const int length = LineLength(index);
  const auto first = text_.begin() + offsets_[index];
  text_.erase(first, first + length);
  ShiftOffsetsAfter(index, -length);
}

void LineStore::DeleteLine(int index) {
  if (!IsLine(index)) return;
  if (index == OffsetCount() - 1) return DeleteLastLine();
  RemoveBytes(index);
  offsets_.erase(offsets_.begin() + index);
}

void LineStore::DeleteLastLine() {
  if (offsets_.empty()) return;
  text_.resize(offsets_.back());
  offsets_.pop_back();
}

void LineStore::DeleteLines(int first, int count) {
  if (count < 1 || !IsLine(first) || !IsLine(first + count - 1)) return;
  const int end = IsLine(first + count) ? offsets_[first + count] : GetTextByteCount();
  const int length = end - offsets_[first];
  text_.erase(text_.begin() + offsets_[first], text_.begin() + end);
  ShiftOffsetsAfter(first + count - 1, -length);
  offsets_.erase(offsets_.begin() + first, offsets_.begin() + first + count);
}

void LineStore::ClearLines() {
  offsets_.clear();
  text_.clear();
}

bool LineStore::ReplaceLine(int index, std::string_view text) {
  if (!IsLine(index)) return false;
  const int oldLength = LineLength(index);
  const int delta = static_cast<int>(text.size()) - oldLength;
  // The room comes first, so that a refusal leaves the old bytes in place.
  if (delta > 0 && !RoomForBytes(delta)) return false;
  // The text must not be a view into this store, as growing and erasing move the bytes it would
  // point at.
  const auto first = text_.begin() + offsets_[index];
  text_.erase(first, first + oldLength);
  text_.insert(text_.begin() + offsets_[index], text.begin(), text.end());
  ShiftOffsetsAfter(index, delta);
  return true;
}

bool LineStore::ReserveLines(int lines, int bytes) {
  return RoomForLines(std::max(lines, 0)) && RoomForBytes(std::max(bytes, 0));
}

bool LineStore::FindLine(std::string_view text, int& index) const {
  int low = 0;
  int high = GetLineCount();
  while (low < high) {
    const int middle = (low + high) / 2;
    const int order = CompareLines(text, GetLinePointer(middle));
    if (order == 0) {
      index = middle;
      return true;
    }
    order < 0 ? high = middle : low = middle + 1;
  }
  // Without a match, low is the insertion place. In text order, looking for "d" among "a", "c",
  // "e" tries 1, then 2, and ends with index 2.
  index = low;
  return false;
}

// A plain store has no order of its own: it compares where the bytes lie, as it always has.
int LineStore::CompareLines(std::string_view a, std::string_view b) const {
  const auto x = reinterpret_cast<uintptr_t>(a.data());
  const auto y = reinterpret_cast<uintptr_t>(b.data());
  return x < y ? -1 : x > y ? 1 : 0;
}

int TextLineStore::CompareLines(std::string_view a, std::string_view b) const {
  const int order = TbxCompareText(a, b);
  return order < 0 ? -1 : order > 0 ? 1 : 0;
}

bool StableLineStore::IsFree(int index) const {
  return std::ranges::find(freeLines_, index) != freeLines_.end();
}

int StableLineStore::AddLine(std::string_view text) {
  if (freeLines_.empty()) return AppendLine(text);
  // The number freed last is reused first. It leaves the free list only once the text is in, so a
  // refused replacement keeps it free.
  const int line = freeLines_.back();
  if (!ReplaceLine(line, text)) return -1;
  freeLines_.pop_back();
  return line;
}

// The line keeps its number as an empty line, so that numbers handed out stay valid.
void StableLineStore::DeleteLine(int index) {
  if (!IsLine(index) || IsFree(index)) return;
  // Recording the number may need an allocation, so that is settled before any bytes go; on
  // refusal the line stays whole.
  if (freeLines_.size() == freeLines_.capacity() &&
      InjectedFault(SystemCall::kAllocate) != kNoErr) {
    return;
  }
  RemoveBytes(index);
  freeLines_.push_back(index);
}

void StableLineStore::ClearAllLines() {
  ClearLines();
  // Old free numbers would name lines that no longer exist, so they go with the text.
  freeLines_.clear();
}

}  // namespace zq::views
