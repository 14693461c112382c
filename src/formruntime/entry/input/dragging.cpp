// Dragging a value onto an object, in the same window or in any other in which a form runs. The
// outline and the target's highlight are drawn by inverting, so drawing them again removes them.

#include "formruntime/entry/input/dragging.h"

#include "formruntime/dialogs/dialog_record.h"
#include "formruntime/entry/display/entry_clipping.h"
#include "formruntime/entry/input/scroll_groups.h"
#include "formruntime/entry/methods/area_objects.h"
#include "formruntime/entry/methods/event_masks.h"
#include "formruntime/entry/methods/form_event_runner.h"
#include "formruntime/entry/methods/object_methods.h"
#include "forms/bound_variable.h"
#include "forms/controls/scrollable_area.h"
#include "forms/lists/list_object.h"
#include "platform/graphics/shapes.h"
#include "platform/ui/cursors.h"
#include "platform/ui/windows.h"
#include "shell/process/scheduler.h"
#include "shell/windows/program_window.h"
#include "shell/windows/window_list.h"

namespace zq {
namespace {

constexpr int kDragThreshold = 4;
constexpr int kDragCursorId = 601;
constexpr int kTargetFrameMargin = 3;

// Makes the window, the process and the variables of an entry the current ones.
class ScopedEntryOwner {
 public:
  explicit ScopedEntryOwner(EntryState& state)
      : process_(OwnerOf(state)), window_(state), context_(state.parentState) {}

 private:
  static ProcessRecord& OwnerOf(const EntryState& state) {
    ProcessRecord* owner = ProcessByNumber(ProcessOfWindow(state.window));
    return owner ? *owner : *gCurrentProcess;
  }

  ScopedProcessRecord process_;
  ScopedEntryWindow window_;
  ScopedDialogContext context_;
};

// A row of an area or list; for -1, the space below the rows or the whole of any other object.
struct ObjectRow {
  bool operator==(const ObjectRow&) const = default;
  int row = -1;
  Rect rect;  // in window coordinates
};

ObjectRow DropRowAtPoint(const EntryState& state, const DataObjectRecord& object, Point point) {
  Rect rect = state.ToWindow(object.rect);
  const VariableObjectRecord* variable = object.AsVariable();
  const ListObject* list =
      object.Is(VariableObjectKind::kHierarchicalList) ? FindList(variable->attachedList) : nullptr;
  if (!list && !object.Is(VariableObjectKind::kScrollableArea)) return {-1, rect};

  if (list) rect = rect.Inset(1);
  if (object.scrollBar) rect.right -= kObjectScrollBarWidth;
  const int height = list ? std::max(list->rowHeight, 1) : AreaLineHeight(*variable);
  const int first = list ? list->firstVisibleRow : variable->firstRow;
  const int count =
      list ? list->RowCount() : GetAreaRows(*variable, FindBoundVariable(*variable).value).count;
  const int row = first + std::max(point.v - rect.top, 0) / height + 1;
  const int top = rect.top + (std::min(row - 1, count) - first) * height;
  if (row > count) return {-1, rect.Intersection({top, rect.left, rect.bottom, rect.right})};
  return {row, rect.Intersection({top, rect.left, top + height, rect.right})};
}

bool ObjectAcceptsDrop(EntryState& state, DataObjectRecord& object) {
  if (!object.acceptsDrop || object.hidden) return false;
  if (object.methodId != 0 && ObjectWantsEvent(&object, FormEvent::kDragOver)) {
    const MethodScope scope{state.tableFields, nullptr, state.tableNumber};
    if (ValueAsLong(RunMethod(LoadMethodCode(object.methodId), scope, FormEvent::kDragOver,
                              &object)) != 0) {
      return false;
    }
  }
  if (!IsAreaObject(&object)) return true;
  SendAreaEvent(state, *object.AsVariable(), AreaEvent::kAcceptsDrop);
  return gExternalEvent.modifiers == 0;
}

// The entry is named by its id, because its window may close during the drag.
struct DropTarget {
  bool operator==(const DropTarget&) const = default;
  EntryState* Entry() const {
    EntryState* state = FindById<EntryState>(entry);
    return state && state->pageIsSetUp ? state : nullptr;
  }

  ObjectId entry = 0;
  DataObjectRecord* object = nullptr;
  ObjectRow place;
};

DropTarget FindDropTarget(Point global) {
  EntryState* state = GetWindowEntryState(TbxFindWindow(global).window);
  if (!state || !state->pageIsSetUp) return {};
  const ScopedEntryOwner owner(*state);
  const Point point = state->window->ToLocal(global);
  for (auto each = state->pageObjects.rbegin(); each != state->pageObjects.rend(); ++each) {
    DataObjectRecord* object = (*each)->AsData();
    if (object && state->ToWindow(object->rect).Contains(point) &&
        ObjectAcceptsDrop(*state, *object)) {
      return {state->id, object, DropRowAtPoint(*state, *object, point)};
    }
  }
  return {};
}

void InvertFrame(const Rect& rect, int width) {
  const ScopedPen pen(
      PenState{.size = {width, width}, .mode = TransferMode::kPatXor, .pattern = kGrayPattern});
  TbxFrameRect(rect);
}

void DragFeedback(const DropTarget& target, bool entering) {
  EntryState* state = target.Entry();
  if (!state) return;
  const ScopedEntryOwner owner(*state);
  const ScopedClip clip(state->FormArea());
  if (IsAreaObject(target.object)) {
    SendAreaEvent(*state, *target.object->AsVariable(), AreaEvent::kDragFeedback, entering);
    if (gExternalEvent.modifiers != 0) return;
  }
  InvertFrame(state->ToWindow(target.object->rect).Inset(-kTargetFrameMargin), 2);
  if (target.place.row != -1) InvertFrame(target.place.rect, 1);
}

void InvertOutline(const Rect& global) {
  const ScopedPort frame(TbxGetWMgrPort());
  InvertFrame(global, 1);
}

// False when the button is released first.
bool WaitForDrag(Point start) {
  while (TbxStillDown()) {
    const Point moved = TbxGetGlobalMouse() - start;
    if (std::max(std::abs(moved.h), std::abs(moved.v)) > kDragThreshold) return true;
  }
  return false;
}

// Moves the outline with the mouse from `mouse` on, and gives what lies under it at the release.
DropTarget FollowDrag(Rect& outline, Point& mouse) {
  DropTarget target;
  InvertOutline(outline);
  for (bool held = true; held;) {
    held = TbxStillDown();
    const Point now = TbxGetGlobalMouse();
    if (now == mouse) continue;
    InvertOutline(outline);
    outline = outline.Moved(now - std::exchange(mouse, now));
    if (const DropTarget under = FindDropTarget(now); under != target) {
      DragFeedback(std::exchange(target, under), false);
      DragFeedback(target, true);
    }
    InvertOutline(outline);
  }
  InvertOutline(outline);
  DragFeedback(target, false);
  return target;
}

}  // namespace

void TrackObject(EntryState& state, DataObjectRecord& object, Point start) {
  const ObjectRow source = DropRowAtPoint(state, object, start);
  Point mouse = state.window->ToGlobal(start);
  if (!WaitForDrag(mouse)) return;
  if (const Cursor* cursor = TbxGetCursor(kDragCursorId)) SetCursorIfOwnProcess(*cursor);
  Rect outline =
      state.window->ToGlobal(source.row == -1 ? state.ToWindow(object.rect) : source.rect);
  const DropTarget target = FollowDrag(outline, mouse);

  EntryState* receiver = target.Entry();
  if (!receiver || (target.object == &object && target.place.row == source.row)) return;
  receiver->drop = {.pending = true,
                    .targetObject = target.object,
                    .dropRow = target.place.row,
                    .source = ObjectToVariableRef(object, state.tableNumber),
                    .sourceRow = source.row,
                    .sourceProcess = gCurrentProcessNumber,
                    .sourceEntry = state.id,
                    .outlinePosition = outline.TopLeft(),
                    .releasePoint = mouse};
}

void RunDropEvent(EntryState& state) {
  DataObjectRecord* target = state.drop.targetObject;
  if (IsAreaObject(target)) SendAreaEvent(state, *target->AsVariable(), AreaEvent::kDrop, state.id);
  RunFormEvent(state, target, FormEvent::kDrop);
}

}  // namespace zq
