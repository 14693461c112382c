/*
 * Offers a dialog view's operations as plain functions that address items by number, counting from
 * 1. Makers that go through Numbered turn the view's index, which counts from 0, into such a
 * number, and later calls pass it back to read, change, redraw or replace the item. The functions
 * keep no state of their own and mostly forward to one method of the view, so a subclass's
 * overrides still apply. Only DeleteView takes ownership of the view.
 */
#include "formruntime/views/flat_view.h"

#include "formruntime/views/button_item.h"
#include "formruntime/views/edit_text_item.h"
#include "formruntime/views/list_item_base.h"
#include "formruntime/views/picture_item.h"
#include "formruntime/views/scroll_bar_item.h"
#include "formruntime/views/static_text_item.h"
#include "formruntime/views/user_item.h"
#include "formruntime/views/view_class_registry.h"
#include "formruntime/views/view_window.h"
#include "platform/graphics/port_guards.h"
#include "platform/ui/events.h"
#include "platform/ui/windows.h"

namespace zq::views {
namespace {

// The view gives -1 for an item whose Setup failed, which is 0 here: no item.
template <class Make>
int Numbered(Make make) {
  // Index 0 becomes item 1 and index 4 becomes item 5. Starting at -1 means that a maker which
  // never sets the index also counts as having made no item. The item pointer that the maker
  // returns is dropped, so callers hold just the number.
  int index = -1;
  make(index);
  return index < 0 ? 0 : index + 1;
}

}  // namespace

// The view is passed by value, so the caller has to move it in and is left with an empty pointer.
// An empty pointer passed in does nothing.
void DeleteView(std::unique_ptr<DialogView> view) { view.reset(); }

int NewViewPushButton(DialogView& view, Rect rect, bool enabled, std::string_view title,
                      const ItemStyle* style) {
  return Numbered([&](int& index) { view.NewPushButton(rect, enabled, title, style, index); });
}

int NewViewCheckBox(DialogView& view, Rect rect, bool enabled, std::string_view title,
                    const ItemStyle* style) {
  return Numbered([&](int& index) { view.NewCheckBox(rect, enabled, title, style, index); });
}

int NewViewRadioButton(DialogView& view, Rect rect, bool enabled, std::string_view title,
                       const ItemStyle* style) {
  return Numbered([&](int& index) { view.NewRadioButton(rect, enabled, title, style, index); });
}

int NewViewScrollBar(DialogView& view, Rect rect, bool enabled, int minimum, int maximum) {
  return Numbered([&](int& index) { view.NewScrollBar(rect, enabled, minimum, maximum, index); });
}

int NewViewStaticText(DialogView& view, Rect rect, bool enabled, std::string_view text,
                      const ItemStyle* style) {
  return Numbered([&](int& index) { view.NewStaticText(rect, enabled, text, style, index); });
}

int NewViewEditText(DialogView& view, Rect rect, bool enabled, const ItemStyle* style) {
  return Numbered([&](int& index) { view.NewEditText(rect, enabled, style, index); });
}

int NewViewPicture(DialogView& view, Rect rect, bool enabled, int16_t resourceNumber,
                   const ItemStyle* style) {
  return Numbered(
      [&](int& index) { view.NewPicture(rect, enabled, resourceNumber, style, index); });
}

int NewViewIcon(DialogView&, Rect, bool, int16_t, const ItemStyle*) { return -1; }

int NewViewList(DialogView& view, Rect rect, bool enabled, const ItemStyle* style) {
  // The view has no maker for lists, so the item is made by its kind, with an empty title, and the
  // number comes straight from that call.
  return AddViewItemOfKind(view, ListItemBase::kKind, rect, enabled, {}, style);
}

int NewViewUserItem(DialogView& view, Rect rect, bool enabled, const ItemStyle* style) {
  return Numbered([&](int& index) { view.NewUserItem(rect, enabled, style, index); });
}

// The loop belongs to the view's window handler and its outcome is not returned here; read it with
// GetViewResult.
void RunViewModal(DialogView& view) { view.Handler().RunViewModalLoop(); }
void DrawViewItems(DialogView& view) { view.DrawItems(); }
// This reaches the items alone and does not go through ActivateWindow; likewise IdleView calls
// IdleFocus and not IdleTime.
void ActivateView(DialogView& view, bool active) { view.ActivateItems(active); }
void IdleView(DialogView& view) { view.IdleFocus(); }

void AdjustViewCursor(DialogView& view) {
  Window* window = view.GetWindow();
  if (!window) return;
  // The mouse position is given in the current port's coordinates, so the view's window must be
  // the port before it is read. The modifiers are passed as 0, so keys held down do not affect the
  // cursor.
  const ScopedPort port(window);
  view.AdjustCursor(TbxGetMouse(), 0);
}

bool ViewCut(DialogView& view) { return view.Cut(); }
bool ViewCopy(DialogView& view) { return view.Copy(); }
bool ViewPaste(DialogView& view) { return view.Paste(); }
bool ViewClear(DialogView& view) { return view.Clear(); }
bool ViewSelectAll(DialogView& view) { return view.SelectAll(); }
ViewResult GetViewResult(const DialogView& view) { return view.GetResult(); }
// This only stores the value; it does not call Close or touch the window.
void SetViewResult(DialogView& view, ViewResult result) { view.SetResult(result); }

Rect GetViewItemRect(const DialogView& view, int item) { return view.GetItemRect(item); }

void InvalidateViewItem(DialogView& view, int item) {
  // A number for which the view finds no item is ignored, as it is in the enabling and frame style
  // calls below.
  if (DialogItem* found = view.GetDialogItem(item)) found->Invalidate();
}

Control* GetViewItemControl(const DialogView& view, int item) { return view.GetItemControl(item); }

TextEdit* GetViewItemTextHandle(const DialogView& view, int item) {
  return view.GetEditTextHandle(item);
}

void SetViewItemValue(DialogView& view, int item, int value) { view.SetItemValue(item, value); }
int GetViewItemValue(const DialogView& view, int item) { return view.GetItemValue(item); }

void SetViewItemText(DialogView& view, int item, std::string_view text) {
  view.SetItemText(item, text);
}

void SetViewItemClickable(DialogView& view, int item, bool clickable) {
  view.SetItemClickable(item, clickable);
}

void SetViewItemEnabled(DialogView& view, int item, bool enabled) {
  // The change is drawn at once. Disabling the active text field also moves the focus to the next
  // item.
  if (DialogItem* found = view.GetDialogItem(item)) found->SetEnabled(enabled, true);
}

DialogItem* ReplaceViewItem(DialogView& view, int item, FourCC kind) {
  // A successful replacement lets the old item go, so pointers to it taken earlier must not be
  // used again; the number now means the new item.
  return view.ReplaceItem(item, kind);
}

void AttachViewScrollBars(DialogView& view, int item, int16_t horizontal, int16_t vertical) {
  // All three numbers name items of this view, so the scroll bars must have been added before they
  // are attached.
  view.AttachScrollBars(item, horizontal, vertical);
}

void SetViewItemFrameStyle(DialogView& view, int item, FrameStyle style) {
  if (DialogItem* found = view.GetDialogItem(item)) found->SetFrameStyle(style);
}

}  // namespace zq::views
