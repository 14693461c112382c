#pragma once

#include <memory>

#include "formruntime/views/drag_tracker.h"
#include "foundation/objects/message_object.h"
#include "platform/ui/events.h"

// What turns the layer's events into calls on a dialog view: the window part of a mouse-down,
// menu choices, updates, activation, keys and idle time. It runs the view's modal loop, which
// wakes every three ticks for its idle work, and carries out drag and drop between its items.

namespace zq {
struct Window;
}  // namespace zq

namespace zq::views {

class DialogItem;
class DialogView;

inline constexpr Ticks kViewIdleTicks = 3;
inline constexpr int kDragCursor = 601;

class ViewWindow : public MessageObject {
 public:
  explicit ViewWindow(DialogView& view) : view_(view) {}
  ~ViewWindow() override;

  // Until the view has a result, or the process is asked to stop (the view is then cancelled).
  virtual void RunViewModalLoop();
  // A null event is idle time.
  void DispatchViewEvent(const EventRecord* event, DialogView* view = nullptr);

  void BeginViewDrag(Point start, DialogItem& source);
  void TrackViewDrag(Point point);
  void EndViewDrag(Point point);
  bool IsDragging() const { return dragTracker_ != nullptr; }
  DragTracker* Tracker() const { return dragTracker_.get(); }

  virtual DialogView* ViewOfWindow(Window* window) const;
  void SetMenuKeys(bool on) { menuKeys_ = on; }

 protected:
  virtual void FrontWindowIdle();
  virtual void UpdateEvent(DialogView& view, const EventRecord& event);
  virtual void KeyEvent(DialogView& view, const EventRecord& event);
  virtual void MenuCommand(DialogView& view, int32_t choice, Modifiers modifiers);
  virtual void GoAwayEvent(DialogView& view, const EventRecord& event);
  virtual void GrowEvent(DialogView& view, const EventRecord& event);
  // Nothing here calls this: the layer zooms a window itself and reports the new size as a resize.
  virtual void ZoomEvent(DialogView& view, const EventRecord& event, int part);
  virtual void ContentClick(DialogView& view, const EventRecord& event);
  virtual void MouseUpEvent(DialogView& view, const EventRecord& event);
  virtual void ActivateEvent(DialogView& view, const EventRecord& event);
  virtual bool FindDragTarget(DialogItem& source, Point point);

 private:
  void DispatchMouseDown(DialogView* view, const EventRecord& event);
  Window* EventWindow(const EventRecord& event) const;
  bool WaitForEvent(EventRecord& event);

  DialogView& view_;
  DialogItem* dragSource_ = nullptr;
  std::unique_ptr<DragTracker> dragTracker_;
  bool menuKeys_ = true;
  int dragNesting_ = 0;
  EventRecord currentEvent_;
};

}  // namespace zq::views
