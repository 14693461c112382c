/*
 * Feeds events to a dialog view and carries out drags that start in it. RunViewModalLoop
 * alternates an idle pass, which is a dispatch without an event, with a wait for the next event
 * until the view has a result. DispatchViewEvent sorts each event to a handler, which mostly calls
 * the view. A drag lives in dragTracker_ and dragSource_ from BeginViewDrag to EndViewDrag;
 * meanwhile idle passes move it along, and either an idle pass or a mouse-up ends it.
 */
#include "formruntime/views/view_window.h"

#include "formruntime/views/dialog_item.h"
#include "formruntime/views/dialog_view.h"
#include "platform/graphics/port_guards.h"
#include "platform/ui/cursors.h"
#include "platform/ui/menus.h"
#include "platform/ui/windows.h"
#include "shell/process/events.h"
#include "shell/process/process.h"
#include "shell/process/run_state.h"
#include "shell/process/scheduler.h"

namespace zq::views {
namespace {

void SetCursorById(int id) {
  if (const Cursor* cursor = TbxGetCursor(id)) TbxSetCursor(*cursor);
}

bool InProcess() { return gCurrentProcessNumber != kNoProcess; }

}  // namespace

ViewWindow::~ViewWindow() = default;

DialogView* ViewWindow::ViewOfWindow(Window* window) const {
  // Only the view's own window is looked up. Its reference serves as an object id, and an object
  // that is not a DialogView gives null, for which DispatchViewEvent falls back to view_.
  if (!window || window != view_.GetWindow()) return nullptr;
  return dynamic_cast<DialogView*>(FindById<MessageObject>(TbxGetWindowReference(window)));
}

// In a process the scheduler wakes it; without one the layer sleeps for the same time.
bool ViewWindow::WaitForEvent(EventRecord& event) {
  if (InProcess()) {
    SetProcessWakeTime(gCurrentProcessNumber, kViewIdleTicks);
    return WaitNextEventInProcess(kEveryEvent, event);
  }
  return TbxWaitNextEvent(kEveryEvent, event, kViewIdleTicks);
}

void ViewWindow::RunViewModalLoop() {
  while (view_.GetResult() == ViewResult::kRunning) {
    DispatchViewEvent(nullptr);
    // The idle pass can itself give the view a result, and waiting for another event would then
    // delay the end of the loop.
    if (view_.GetResult() != ViewResult::kRunning) break;
    EventRecord event;
    const bool delivered = WaitForEvent(event);
    // This is tested whether or not an event was delivered, so a request to quit ends the loop
    // even when the wait merely ran out.
    if (event.what == kAbortEvent || RunState().quitRequested) {
      view_.SetResult(ViewResult::kCancelled);
      break;
    }
    if (delivered) DispatchViewEvent(&event, ViewOfWindow(EventWindow(event)));
  }
}

Window* ViewWindow::EventWindow(const EventRecord& event) const {
  switch (event.what) {
    case kMouseDown: return TbxFindWindow(event.where).window;
    case kMouseUp:
    case kKeyDown:
    case kAutoKey: return TbxFrontWindow();
    case kUpdateEvent:
    case kActivateEvent: return event.window;
    default: return nullptr;
  }
}

void ViewWindow::DispatchViewEvent(const EventRecord* event, DialogView* view) {
  if (!view) view = &view_;
  Window* window = view_.GetWindow();
  if (!event) {
    // An idle pass has no event, so a record with the present time and global mouse position takes
    // the place of the previous one.
    currentEvent_ = {.when = TbxTickCount(), .where = TbxGetGlobalMouse()};
    if (window && TbxFrontWindow() == window) FrontWindowIdle();
    const ScopedPort port(window ? window : TbxGetPort());
    view->IdleTime();
    return;
  }
  currentEvent_ = *event;
  const ScopedPort port(window ? window : TbxGetPort());
  switch (event->what) {
    case kMouseDown: DispatchMouseDown(view, *event); break;
    case kMouseUp: MouseUpEvent(*view, *event); break;
    case kKeyDown:
    case kAutoKey:
      // A command key that matches a menu item ends here and is not typed as well. When TbxMenuKey
      // finds no match, the key goes on to KeyEvent like any other.
      if (menuKeys_ && (event->modifiers & kCommandKey)) {
        view->ReservedF();
        if (const MenuChoice choice = TbxMenuKey(event->Character())) {
          MenuCommand(*view, choice.Packed(), event->modifiers);
          break;
        }
      }
      KeyEvent(*view, *event);
      break;
    case kUpdateEvent: UpdateEvent(*view, *event); break;
    case kActivateEvent: ActivateEvent(*view, *event); break;
    case kObjectMessageEvent: MessageObject::DeliverPostedMessage(*event); break;
    default: break;
  }
}

void ViewWindow::DispatchMouseDown(DialogView* view, const EventRecord& event) {
  const WindowHit hit = TbxFindWindow(event.where);
  switch (hit.part) {
    case WindowPart::kMenuBar:
      view->ReservedF();
      MenuCommand(*view, TbxMenuSelect(event.where).Packed(), event.modifiers);
      break;
    case WindowPart::kContent:
      // A click in a window that is not in front brings it forward. If that window is the view's
      // own, the same click also goes on to the view; a click in another window does no more than
      // select it.
      if (hit.window && hit.window != TbxFrontWindow() && view == &view_) {
        TbxSelectWindow(hit.window);
      }
      if (view == &view_ && hit.window == view_.GetWindow()) ContentClick(*view, event);
      break;
    case WindowPart::kGrow: GrowEvent(*view, event); break;
    case WindowPart::kGoAway: GoAwayEvent(*view, event); break;
    case WindowPart::kZoomIn:
    case WindowPart::kZoomOut: ZoomEvent(*view, event, static_cast<int>(hit.part)); break;
    default: break;
  }
}

void ViewWindow::FrontWindowIdle() {
  Window* window = view_.GetWindow();
  const ScopedPort port(window);
  const Point mouse = TbxGetMouse();
  // A running drag takes over the idle pass: while the button is down it follows the mouse, and
  // otherwise the drag ends at the present point.
  if (dragTracker_) {
    TbxStillDown() ? TrackViewDrag(mouse) : EndViewDrag(mouse);
    return;
  }
  // If the view is still tracking although the button is up, a mouse-up is made for it, so
  // tracking also ends when no such event arrived. The point is turned back to global because
  // event records hold global positions.
  if (view_.IsTracking() && !TbxButton()) {
    view_.MouseUp({.what = kMouseUp, .when = TbxTickCount(), .where = window->ToGlobal(mouse)});
  }
  view_.MouseMoved(mouse);
}

void ViewWindow::UpdateEvent(DialogView& view, const EventRecord& event) {
  if (event.window != view.GetWindow()) return;
  const ScopedPort port(event.window);
  view.Update();
  TbxClipRect(event.window->portRect);
}

void ViewWindow::KeyEvent(DialogView& view, const EventRecord& event) {
  view.HandleKeyEvent(event);
}

void ViewWindow::MenuCommand(DialogView& view, int32_t choice, Modifiers modifiers) {
  const MenuChoice menu = MenuChoice::FromPacked(choice);
  view.HandleMenuCommand(menu.menu, menu.item, modifiers);
  TbxHiliteMenu(0);
}

void ViewWindow::GoAwayEvent(DialogView& view, const EventRecord& event) {
  if (TbxTrackGoAway(view.GetWindow(), event.where)) view.Close();
}

void ViewWindow::GrowEvent(DialogView& view, const EventRecord& event) {
  Window* window = view.GetWindow();
  const Point size = TbxGrowWindow(window, event.where, window->sizeLimits);
  // A size of 0 by 0 means that the user left the window as it was, so nothing is redrawn or laid
  // out again.
  if (size.h == 0 && size.v == 0) return;
  TbxSizeWindow(window, size.h, size.v, false);
  TbxInvalRect(window->portRect);
  view.RelayoutWithValue(0);
}

void ViewWindow::ZoomEvent(DialogView& view, const EventRecord& event, int part) {
  Window* window = view.GetWindow();
  if (!TbxTrackBox(window, event.where, static_cast<WindowPart>(part))) return;
  TbxZoomWindow(window, static_cast<WindowPart>(part));
  TbxInvalRect(window->portRect);
  view.RelayoutWithPair(0, part);
}

void ViewWindow::ContentClick(DialogView& view, const EventRecord& event) { view.MouseDown(event); }

void ViewWindow::MouseUpEvent(DialogView& view, const EventRecord& event) {
  // During a drag the release belongs to the drag and not to the view. EndViewDrag works in window
  // coordinates, hence the conversion.
  if (dragTracker_) return EndViewDrag(view.GetWindow()->ToLocal(event.where));
  view.MouseUp(event);
}

void ViewWindow::ActivateEvent(DialogView& view, const EventRecord& event) {
  view.ActivateWindow((event.modifiers & kActiveFlag) != 0);
}

void ViewWindow::BeginViewDrag(Point start, DialogItem& source) {
  SetCursorById(kDragCursor);
  dragSource_ = &source;
  view_.SetTracking(true);
  // The tracker has to exist before DragEnter, in which the source adds the flavours it offers.
  // The source is held as a plain pointer and must outlive the drag.
  dragTracker_ = std::make_unique<DragTracker>(start);
  source.DragEnter(start, *dragTracker_);
  ++dragNesting_;
}

// The outline stays inside the window.
void ViewWindow::TrackViewDrag(Point point) {
  if (!dragTracker_ || !dragSource_) return;
  Window* window = view_.GetWindow();
  const ScopedPort port(window);
  const ScopedClip clip{Region(window->portRect)};
  DragTracker& tracker = *dragTracker_;
  if (!window->portRect.Contains(point) || point == tracker.lastPoint) return;
  // The feedback at the last point is drawn with 0 and that at the new point with 1. The target is
  // looked up between the two, so changes of highlight happen while no feedback is being shown.
  if (tracker.feedbackShown) dragSource_->DrawDragFeedback(tracker.lastPoint, tracker, 0);
  tracker.feedbackShown = true;
  FindDragTarget(*dragSource_, point);
  dragSource_->DrawDragFeedback(point, tracker, 1);
  tracker.lastPoint = point;
}

// Finds the item under the point that accepts the drag and keeps tracker.target in step with the
// highlight. DrawDragHighlight is called once when an item becomes the target and once when it
// stops being it, so the calls must stay paired. Moving from A to B calls it for A, then for B if
// B accepts; if B refuses, the target is null. A target that still accepts gets no further call.
bool ViewWindow::FindDragTarget(DialogItem& source, Point point) {
  DragTracker& tracker = *dragTracker_;
  if (tracker.StillOverDragTarget(point)) return true;
  DialogItem* item = view_.FindItemAt(point);
  if (!item) {
    if (tracker.target) tracker.target->DrawDragHighlight(tracker);
    tracker.target = nullptr;
    return false;
  }
  if (tracker.target && tracker.target != item) tracker.target->DrawDragHighlight(tracker);
  const bool wasTarget = tracker.target == item;
  tracker.targetRect = item->GetRectPointer();
  FourCC code = item->AcceptedDragFlavour(point, source, tracker.targetRect, tracker);
  // A flavour that the source did not offer counts as a refusal, even if the item named it.
  if (!tracker.AcceptsDragFlavour(code)) code = kRejectFlavour;
  if (code != kRejectFlavour) {
    tracker.flavour = code;
    if (!wasTarget) item->DrawDragHighlight(tracker);
    tracker.target = item;
    return true;
  }
  if (wasTarget) item->DrawDragHighlight(tracker);
  tracker.target = nullptr;
  tracker.targetRect = {};
  return false;
}

void ViewWindow::EndViewDrag(Point point) {
  if (!dragTracker_ || !dragSource_) return;
  // One last step brings the target up to date with a release point inside the window before the
  // drop is decided.
  TrackViewDrag(point);
  TbxSetCursor(kArrowCursor);
  DragTracker& tracker = *dragTracker_;
  Window* window = view_.GetWindow();
  {
    const ScopedPort port(window);
    const ScopedClip clip{Region(window->portRect)};
    if (tracker.feedbackShown) dragSource_->DrawDragFeedback(tracker.lastPoint, tracker, 0);
    FourCC flavour = kRejectFlavour;
    if (DialogItem* target = tracker.TakeDragTarget(flavour)) {
      Bytes data;
      // The target receives something only if the source can supply the agreed flavour; otherwise
      // the drag ends without a drop.
      if (dragSource_->GetDragData(flavour, data)) {
        target->ReceiveDrop(*dragSource_, point, data, flavour);
      }
    }
  }
  // DragLeave still uses the tracker, so it comes before the reset, after which the tracker
  // reference is no longer valid.
  dragSource_->DragLeave(point, tracker);
  view_.SetTracking(false);
  view_.ClearTrackedItem();
  dragTracker_.reset();
  dragSource_ = nullptr;
  dragNesting_ = std::max(dragNesting_ - 1, 0);
}

}  // namespace zq::views
