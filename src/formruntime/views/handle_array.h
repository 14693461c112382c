#pragma once

#include <compare>
#include <vector>

// An array of handles that may own them: with ownership the handles are disposed of with the
// array, last to first. Empty slots are skipped.

namespace zq::views {

template <class Handle, void (*Dispose)(Handle)>
class HandleArray {
 public:
  explicit HandleArray(bool ownsHandles = true) : ownsHandles_(ownsHandles) {}
  ~HandleArray() {
    if (ownsHandles_) DisposeAllHandles();
  }
  HandleArray(const HandleArray&) = delete;
  HandleArray& operator=(const HandleArray&) = delete;

  int GetCount() const { return static_cast<int>(handles_.size()); }
  Handle GetAt(int index) const {
    return index >= 0 && index < GetCount() ? handles_[index] : Handle{};
  }
  void Add(Handle handle) { handles_.push_back(handle); }

  // Disposes of every handle, from the last to the first, and empties its slot.
  void DisposeAllHandles() {
    for (auto slot = handles_.rbegin(); slot != handles_.rend(); ++slot) {
      if (*slot) Dispose(*slot);
      *slot = Handle{};
    }
  }

  // Orders handles by what they refer to: 1 when the first comes later, -1 when sooner.
  static int Compare(Handle first, Handle second) {
    const auto order = std::compare_three_way{}(first, second);
    return order > 0 ? 1 : order < 0 ? -1 : 0;
  }

 private:
  std::vector<Handle> handles_;
  bool ownsHandles_;
};

}  // namespace zq::views
