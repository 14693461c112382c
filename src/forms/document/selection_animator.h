#pragma once

#include <vector>

#include "platform/graphics/pattern.h"
#include "platform/graphics/region.h"
#include "platform/system/clock.h"

namespace zq {

// The crawling frame round a selection. It is drawn in XOR, so framing twice takes it away.
class SelectionAnimator {
 public:
  // The patterns of a 'PAT#' resource, shown one after the other.
  SelectionAnimator(int16_t patternListId, int patternCount);

  // Nothing here calls this: selections are framed in the form editor, not part of this program.
  void FrameSelection(const Region& selection) const { Frame(selection, patterns_[index_]); }
  // Call it often: a few times a second it moves a frame that is shown on by one pattern.
  // Nothing here calls this: selections are framed in the form editor, not part of this program.
  void AnimateSelection(const Region& selection);

 private:
  static void Frame(const Region& selection, const Pattern& pattern);
  // What turns the present pattern into the next.
  Pattern NextSelectionPattern();

  std::vector<Pattern> patterns_;
  size_t index_ = 0;
  Ticks lastStep_ = 0;
};

}  // namespace zq
