#pragma once

#include <vector>

#include "platform/graphics/geometry.h"
#include "platform/system/four_cc.h"

// The record of a drag between the items of one view: where its outline was last drawn, the
// flavours that the source offers, and the item under the pointer that accepts one of them.

namespace zq::views {

class DialogItem;

class DragTracker {
 public:
  explicit DragTracker(Point start) : startPoint(start), lastPoint(start) {}

  void AddDragFlavour(FourCC flavour) { flavours_.push_back(flavour); }
  bool AcceptsDragFlavour(FourCC flavour) const;
  // Whether the pointer is still over the target; once it has left, the target is told so and its
  // rectangle emptied, but it stays recorded.
  bool StillOverDragTarget(Point point);
  // Takes the target away with its highlight, and gives the flavour that was agreed.
  DialogItem* TakeDragTarget(FourCC& flavour);

  Point startPoint;
  Point lastPoint;
  Rect dragRect;  // where the source's outline is at the start
  bool feedbackShown = false;
  FourCC flavour = "Rjct"_cc;  // none agreed
  DialogItem* target = nullptr;
  Rect targetRect;

 private:
  std::vector<FourCC> flavours_;
};

}  // namespace zq::views
