#pragma once

#include <algorithm>
#include <functional>
#include <optional>
#include <vector>

#include "platform/memory/memory.h"

namespace zq {

enum class Sorted : bool { kNo, kYes };

// A growable array that may keep itself sorted. Indexes count from 0, and any index is safe: an
// insertion goes to the nearer end, and a removal or a reading outside the array does nothing.
// Elements are alike when neither is `Less` than the other.
template <class T, class Less = std::less<T>>
class DynamicArray {
 public:
  static constexpr int kAbsent = -1;

  explicit DynamicArray(Sorted sorted = Sorted::kNo) : sorted_(sorted == Sorted::kYes) {}

  int GetCount() const { return static_cast<int>(elements_.size()); }
  std::span<T> Elements() { return elements_; }
  std::span<const T> Elements() const { return elements_; }
  std::optional<T> GetAt(int index) const {
    return Holds(index, 1) ? std::optional(elements_[index]) : std::nullopt;
  }

  // Each gives the index of the first new element. Only Add minds the order.
  int Add(T element) {
    const int index = sorted_ ? BinarySearch(element).index : GetCount();
    return InsertAt(std::move(element), index);
  }
  int Append(T element) { return InsertAt(std::move(element), GetCount()); }
  // Nothing here calls this: no list here grows by blank places; each adds the element it has.
  int AppendSpace(int count) {
    const int first = GetCount();
    elements_.resize(elements_.size() + std::max(count, 0));
    return first;
  }
  int InsertAt(T element, int index) {
    index = std::clamp(index, 0, GetCount());
    elements_.insert(elements_.begin() + index, std::move(element));
    return index;
  }
  // The elements must not be the array's own.
  int InsertRange(std::span<const T> elements, int index) {
    index = std::clamp(index, 0, GetCount());
    elements_.insert(elements_.begin() + index, elements.begin(), elements.end());
    return index;
  }

  // A range that passes the end is cut there.
  void RemoveRange(int index, int count) {
    if (!Holds(index, 1) || count < 1) return;
    const auto first = elements_.begin() + index;
    elements_.erase(first, first + std::min(count, GetCount() - index));
  }
  void RemoveAt(int index) { RemoveRange(index, 1); }
  void RemoveLast() { RemoveAt(GetCount() - 1); }
  void Clear() { elements_ = std::vector<T>(); }

  // In a sorted array: where the element is, or else where it belongs.
  struct Place {
    int index;
    bool found;
  };
  Place BinarySearch(const T& element) const {
    const auto place = std::lower_bound(elements_.begin(), elements_.end(), element, Less());
    return {static_cast<int>(place - elements_.begin()),
            place != elements_.end() && Alike(*place, element)};
  }
  int IndexOf(const T& element) const {
    if (sorted_) {
      const Place place = BinarySearch(element);
      return place.found ? place.index : kAbsent;
    }
    const auto found = std::ranges::find_if(elements_, [&](auto& e) { return Alike(e, element); });
    return found == elements_.end() ? kAbsent : static_cast<int>(found - elements_.begin());
  }

  // An array that is put in descending order no longer keeps itself sorted.
  void Sort(bool ascending = true) {
    std::sort(elements_.begin(), elements_.end(), Less());
    if (!ascending) DynamicArrayReverse();
  }
  void DynamicArrayReverse() {
    std::ranges::reverse(elements_);
    sorted_ = false;
  }

  // Hands the elements out and empties the array; nil, and no change, when memory is short.
  OwnedHandle DynamicArrayTakeHandle() {
    static_assert(std::is_trivially_copyable_v<T>);
    const auto* first = reinterpret_cast<const uint8_t*>(elements_.data());
    OwnedHandle handle(TbxNewHandleFrom({first, elements_.size() * sizeof(T)}));
    if (handle) Clear();
    return handle;
  }
  // Replaces the elements by as many as the handle holds whole.
  void DynamicArraySetHandle(OwnedHandle handle) {
    const std::span<const T> held = handle.Get().As<T>().Span();
    elements_.assign(held.begin(), held.end());
  }

 protected:
  bool Holds(int index, int64_t count) const {
    return index >= 0 && count >= 0 && index + count <= GetCount();
  }

 private:
  static bool Alike(const T& a, const T& b) { return !Less()(a, b) && !Less()(b, a); }

  std::vector<T> elements_;
  bool sorted_;
};

class ByteArray : public DynamicArray<uint8_t> {
 public:
  int AppendBytes(ByteSpan bytes) { return InsertRange(bytes, GetCount()); }
  void InsertBytes(ByteSpan bytes, int offset) { InsertRange(bytes, offset); }
  void Shrink(int count) { RemoveRange(GetCount() - std::clamp(count, 0, GetCount()), count); }

  // These two do nothing unless the whole range lies within the array.
  void DeleteBytes(int offset, int count) {
    if (Holds(offset, count)) RemoveRange(offset, count);
  }
  [[nodiscard]] bool ReadBytes(MutableByteSpan destination, int offset) const {
    if (!Holds(offset, std::ssize(destination))) return false;
    std::ranges::copy(Elements().subspan(offset, destination.size()), destination.begin());
    return true;
  }
};

}  // namespace zq
