/*
 * Animates a selection frame by cycling through patterns loaded at construction. Each step XORs
 * the difference between two patterns onto a frame that must already be on screen, and advances
 * the shared index.
 */
#include "forms/document/selection_animator.h"

#include "platform/graphics/graphics.h"

namespace zq {

SelectionAnimator::SelectionAnimator(int16_t patternListId, int patternCount) {
  // At least one pattern is asked for, since the index is taken modulo the list's size.
  for (int number = 1; number <= std::max(patternCount, 1); ++number)
    patterns_.push_back(TbxGetIndPattern(patternListId, number));
}

void SelectionAnimator::AnimateSelection(const Region& selection) {
  constexpr Ticks kStepInterval = 15;
  if (TbxTickCount() - lastStep_ <= kStepInterval) return;
  lastStep_ = TbxTickCount();
  Frame(selection, NextSelectionPattern());
}

void SelectionAnimator::Frame(const Region& selection, const Pattern& pattern) {
  const ScopedPen pen({.mode = TransferMode::kPatXor, .pattern = pattern});
  TbxFrameRgn(selection);
}

Pattern SelectionAnimator::NextSelectionPattern() {
  Pattern change = patterns_[index_];
  index_ = (index_ + 1) % patterns_.size();
  // Only differing bits are set: a row going from 0xF0 to 0x78 needs 0x88.
  for (size_t row = 0; row < change.size(); ++row) change[row] ^= patterns_[index_][row];
  return change;
}

}  // namespace zq
