#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

#include "formruntime/views/dialog_view.h"

// Plain functions over a dialog view, each taking the view first, for callers that would rather
// not hold its classes. Items are counted from 1, as the view's accessors count them; an item
// number that names no item does nothing (and reads as 0 or an empty rectangle).
//
// The creation functions give the new item's number, or 0 when no item could be made.

namespace zq {
struct Control;
struct TextEdit;
}  // namespace zq

namespace zq::views {

void DeleteView(std::unique_ptr<DialogView> view);

int NewViewPushButton(DialogView& view, Rect rect, bool enabled, std::string_view title,
                      const ItemStyle* style);
int NewViewCheckBox(DialogView& view, Rect rect, bool enabled, std::string_view title,
                    const ItemStyle* style);
// Nothing here calls this: no view here is built with radio buttons.
int NewViewRadioButton(DialogView& view, Rect rect, bool enabled, std::string_view title,
                       const ItemStyle* style);
int NewViewScrollBar(DialogView& view, Rect rect, bool enabled, int minimum, int maximum);
int NewViewStaticText(DialogView& view, Rect rect, bool enabled, std::string_view text,
                      const ItemStyle* style);
int NewViewEditText(DialogView& view, Rect rect, bool enabled, const ItemStyle* style);
int NewViewPicture(DialogView& view, Rect rect, bool enabled, int16_t resourceNumber,
                   const ItemStyle* style);
// Makes no icon: gives -1.
int NewViewIcon(DialogView& view, Rect rect, bool enabled, int16_t resourceNumber,
                const ItemStyle* style);
int NewViewList(DialogView& view, Rect rect, bool enabled, const ItemStyle* style);
int NewViewUserItem(DialogView& view, Rect rect, bool enabled, const ItemStyle* style);

void RunViewModal(DialogView& view);
void DrawViewItems(DialogView& view);
void ActivateView(DialogView& view, bool active);
// Nothing here calls this: a view idles its focus in its own idle time (IdleTime).
void IdleView(DialogView& view);
// Hands the mouse's place to the view's cursor handling.
void AdjustViewCursor(DialogView& view);
bool ViewCut(DialogView& view);
bool ViewCopy(DialogView& view);
bool ViewPaste(DialogView& view);
bool ViewClear(DialogView& view);
bool ViewSelectAll(DialogView& view);
ViewResult GetViewResult(const DialogView& view);
void SetViewResult(DialogView& view, ViewResult result);

Rect GetViewItemRect(const DialogView& view, int item);
void InvalidateViewItem(DialogView& view, int item);
Control* GetViewItemControl(const DialogView& view, int item);
TextEdit* GetViewItemTextHandle(const DialogView& view, int item);
void SetViewItemValue(DialogView& view, int item, int value);
int GetViewItemValue(const DialogView& view, int item);
void SetViewItemText(DialogView& view, int item, std::string_view text);
void SetViewItemClickable(DialogView& view, int item, bool clickable);
// Redraws the item in its new state.
void SetViewItemEnabled(DialogView& view, int item, bool enabled);
DialogItem* ReplaceViewItem(DialogView& view, int item, FourCC kind);
// A scroll bar number of -1 (0xFFFF as a 16-bit number) attaches no bar on that side.
void AttachViewScrollBars(DialogView& view, int item, int16_t horizontal, int16_t vertical);
void SetViewItemFrameStyle(DialogView& view, int item, FrameStyle style);

}  // namespace zq::views
