/*
 * Tracks the source's offered flavours and the current target of a drag, and hands that target
 * over once, leaving the record with no target.
 */
#include "formruntime/views/drag_tracker.h"

#include <algorithm>

#include "formruntime/views/dialog_item.h"

namespace zq::views {

bool DragTracker::AcceptsDragFlavour(FourCC code) const {
  return std::find(flavours_.rbegin(), flavours_.rend(), code) != flavours_.rend();
}

bool DragTracker::StillOverDragTarget(Point point) {
  if (!target) return false;
  if (!targetRect.IsEmpty() && targetRect.Contains(point)) return true;
  // The rectangle is emptied afterwards, so later calls here return false without telling the
  // target again.
  if (!targetRect.IsEmpty()) target->LeaveDragTarget(targetRect);
  targetRect = {};
  return false;
}

DialogItem* DragTracker::TakeDragTarget(FourCC& agreed) {
  DialogItem* taken = target;
  if (taken) {
    taken->LeaveDragTarget(targetRect);
    taken->DrawDragHighlight(*this);
  }
  target = nullptr;
  targetRect = {};
  agreed = flavour;
  flavour = kRejectFlavour;
  return taken;
}

}  // namespace zq::views
