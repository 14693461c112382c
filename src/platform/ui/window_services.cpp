/*
 * Does to a window from code what a user would do by hand, and asks the user to pick from a list.
 * Zooming, dragging and selecting pass straight on to the window calls, and whether a window is
 * maximised is read from its restoredRect, so no state is kept here. Clicks take the way of real
 * ones: a button found by its title leads to its control's window, and a press and a release are
 * posted there, to be handled when the program next gets its events. The list dialog instead holds
 * its caller until the user has decided.
 */
#include "platform/ui/window_services.h"

#include "platform/text/text_services.h"
#include "platform/ui/internal/layer_dialog.h"
#include "platform/ui/internal/theme.h"
#include "platform/ui/internal/window_look.h"
#include "platform/ui/list_box.h"

namespace zq {

// Zooming out fills restoredRect, and zooming in or resizing by hand empties it; a window that is
// merely moved stays maximised.
bool IsWindowMaximized(const Window* window) { return !window->restoredRect.IsEmpty(); }

void ZoomNativeWindow(Window* window, WindowPart part) {
  if (!IsLiveWindow(window) || !layer::StyleOf(*window).zoomable) return;
  TbxZoomWindow(window, part == WindowPart::kZoomOut ? part : WindowPart::kZoomIn);
}

Rect ScreenRectOfWindowState(const Window* window) {
  return IsWindowMaximized(window) ? window->restoredRect : window->ContentRect();
}

void StartWindowDrag(Window* window) { TbxDragWindow(window, TbxGetGlobalMouse()); }

void SetFocusToWindow(Window* window) {
  if (window != TbxFrontWindow()) TbxSelectWindow(window);
}

void SendClickToWindow(Window* window, Point point) {
  if (!IsLiveWindow(window)) return;
  TbxPostEvent({.what = kMouseDown, .where = window->ToGlobal(point)});
  TbxPostEvent({.what = kMouseUp, .where = window->ToGlobal(point), .modifiers = kButtonUpFlag});
}

void SendClickToControl(const Control* control, Point point) {
  if (control) SendClickToWindow(control->owner, point);
}

bool ClickButtonByTitle(std::string_view title) {
  const Window* window = TbxFrontWindow();
  if (!window) return false;
  for (const auto& control : window->controls) {
    // Testing the control at its centre tells an active button from other kinds of control. The
    // first match wins.
    const Point centre = control->rect.Centre();
    if (TbxTestControl(control.get(), centre) == kInButton && TbxEqualString(control->title, title)) {
      SendClickToControl(control.get(), centre);
      return true;
    }
  }
  return false;
}

bool RectsIntersect(const Rect& a, const Rect& b) {
  // Shared edges count: spans 0 to 10 and 10 to 20 meet, 0 to 10 and 11 to 20 do not.
  return a.left <= b.right && b.left <= a.right && a.top <= b.bottom && b.top <= a.bottom;
}

bool NoChildInRect(const Window* window, const Rect& rect) {
  return std::none_of(window->controls.begin(), window->controls.end(),
                      [&](const auto& control) { return RectsIntersect(control->rect, rect); });
}

std::optional<int> RunListChoiceDialog(std::string_view title, std::vector<std::string> items) {
  constexpr int kRowHeight = 20;
  // The list's place among the dialog items below, which also stands for no decision yet.
  constexpr int kListItem = 3;
  static constexpr Rect kView{17, 17, 17 + 10 * kRowHeight, 288};
  constexpr Rect kViewWithBar{kView.top, kView.left, kView.bottom, kView.right + kScrollBarWidth};
  ListBox* list = nullptr;
  // The list needs the dialog's window and so is made after it; the capture by reference lets this
  // see it once it is set.
  const auto paintList = [&](Window*, int) {
    theme::Outline(kView.Inset(-1), theme::kOutline);
    TbxLUpdate(kView, list);
  };
  layer::LayerDialog dialog(
      title, {320, 278},
      {{.type = DialogItemType::kButton, .rect = {234, 212, 262, 304}, .text = "OK"},
       {.type = DialogItemType::kButton, .rect = {234, 112, 262, 204}, .text = "Cancel"},
       {.enabled = false, .rect = kView, .draw = paintList}},
      kOkItem, kCancelItem);
  list = TbxLNew(kView, kRowHeight, dialog.GetWindow(), true);
  // Declared after the dialog, so the list is disposed of while its window still exists.
  const ScopeExit disposal([&] { TbxLDispose(list); });
  TbxLSetCells(std::move(items), list);
  TbxLSetSelect(0, list);

  const auto filter = [&](Window* window, EventRecord& event, int& item) {
    const Point local = window->ToLocal(event.where);
    const bool clicked = event.what == kMouseDown && kViewWithBar.Contains(local);
    // A double click in the list counts as OK. Any other event leaves kListItem, which keeps the
    // loop below running.
    item = clicked && TbxLClick(local, event.modifiers, list) ? kOkItem : kListItem;
    return clicked || (event.IsKey() && TbxLKey(event.Character(), list));
  };
  int item = kListItem;
  while (item == kListItem) item = dialog.Run(filter);
  return item == kOkItem && list->selectedRow != kNoRow ? std::optional(list->selectedRow) : std::nullopt;
}

}  // namespace zq
