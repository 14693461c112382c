#include "chart/objects/arrange.h"

#include <algorithm>

namespace zq {
namespace {

bool Selected(const std::unique_ptr<DrawObject>& object) {
  return object && object->Has(kObjectSelected);
}

// Scanning from one end, once a selected object was seen no unselected one follows.
template <class Iterator>
bool SelectedAtEnd(Iterator begin, Iterator end) {
  bool seen = false;
  for (auto each = begin; each != end; ++each) {
    if (Selected(*each)) seen = true;
    else if (seen) return false;
  }
  return true;
}

}  // namespace

bool SelectionIsAtFront(const ObjectList& list) { return SelectedAtEnd(list.begin(), list.end()); }
bool SelectionIsAtBack(const ObjectList& list) { return SelectedAtEnd(list.rbegin(), list.rend()); }

bool MoveSelectedToEnd(ObjectList& list, bool toFront) {
  if (toFront ? SelectionIsAtFront(list) : SelectionIsAtBack(list)) return false;
  const auto selectedLast = [&](const auto& object) { return toFront != Selected(object); };
  std::ranges::stable_partition(list, selectedLast);
  return true;
}

// From the top down, every unselected object with a selected one just behind it changes place
// with it.
bool StepSelectedForward(ObjectList& list, bool testOnly) {
  bool moved = false;
  for (size_t i = list.size(); i-- > 1;) {
    if (Selected(list[i]) || !Selected(list[i - 1])) continue;
    moved = true;
    if (testOnly) return true;
    std::swap(list[i], list[i - 1]);
  }
  return moved;
}

bool StepSelectedBackward(ObjectList& list, bool testOnly) {
  bool moved = false;
  for (size_t i = 0; i + 1 < list.size(); ++i) {
    if (Selected(list[i]) || !Selected(list[i + 1])) continue;
    moved = true;
    if (testOnly) return true;
    std::swap(list[i], list[i + 1]);
  }
  return moved;
}

}  // namespace zq
