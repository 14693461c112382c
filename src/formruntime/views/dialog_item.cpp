#include "formruntime/views/dialog_item.h"

#include "formruntime/views/dialog_view.h"
#include "formruntime/views/drag_tracker.h"
#include "formruntime/views/scroll_bar_item.h"
#include "formruntime/views/view_look.h"
#include "platform/graphics/port_guards.h"
#include "platform/graphics/shapes.h"
#include "platform/ui/cursors.h"
#include "platform/ui/windows.h"
#include "shell/settings/font_settings.h"

namespace zq::views {

Rect NormalisedRect(Rect rect) {
  rect.right = std::max(rect.right, rect.left);
  rect.bottom = std::max(rect.bottom, rect.top);
  return rect;
}

DialogItem::DialogItem()
    : font_(ProgramFonts().defaultFont), textSize_(ProgramFonts().defaultTextSize) {}

int DialogItem::Init(DialogView& parent, Rect rect, bool enabled, std::string_view title,
                     const ItemStyle* style, int position) {
  parent_ = &parent;
  if (style) {
    userWord_ = style->userWord;
    font_ = style->font;
    textSize_ = style->textSize;
    face_ = style->face;
    justification_ = style->justification;
  }
  rect_ = NormalisedRect(rect);
  if (!Setup(title, style)) return -1;
  SetEnabled(enabled, true);
  return parent.AddItem(this, position);
}

Window* DialogItem::GetWindow() const { return parent_ ? parent_->GetWindow() : nullptr; }

bool DialogItem::IsWindowHighlighted() const {
  const Window* window = GetWindow();
  return window && window->hilited;
}

bool DialogItem::IsFocusItem() const { return parent_ && parent_->GetFocusItem() == this; }

bool DialogItem::HandleCommand(EditCommand) { return false; }

bool DialogItem::Setup(std::string_view, const ItemStyle*) { return true; }

void DialogItem::Draw() {
  TbxClipRect(GetBoundsRect());
  if (frameStyle_ != FrameStyle::kNone) DrawFrame();
  if (focusable_ && showsFocusRing_ && IsFocusItem()) DrawFocusRing();
}

void DialogItem::Redraw() {
  if (CanDraw()) {
    Draw();
    DrawContent();
    DrawOverlay();
    return;
  }
  const ScopedClip clip{Region(rect_)};
  const ScopedColours colours;
  TbxRGBBackColor(ViewBackgroundColour());
  TbxEraseRect(rect_);
}

bool DialogItem::HitTest(Point point) const {
  return enabled_ && clickable_ && rect_.Contains(point);
}

void DialogItem::Invalidate() {
  Window* window = GetWindow();
  if (!window) return;
  const ScopedPort port(window);
  TbxInvalRect(rect_);
}

void DialogItem::HandleMouse(Point&, Modifiers, bool) {}

PopupResult DialogItem::TrackPopupMenu(Point point, int16_t listId, PopupResultKind* resultKind) {
  if (const Cursor* watch = TbxGetCursor(kWatchCursorId)) TbxSetCursor(*watch);
  PopupHelper helper;
  popupHelper_ = &helper;
  const ScopeExit forget([&] { popupHelper_ = nullptr; });
  helper.Load(listId);
  PreparePopupMenu();
  TbxSetCursor(kArrowCursor);
  Window* window = GetWindow();
  const ScopedPort port(window ? static_cast<Port*>(window) : TbxGetPort());
  return helper.Track(point, resultKind);
}

// Drawn in XOR, so that drawing it again at the same point takes it away.
void DialogItem::DrawDragFeedback(Point point, DragTracker& tracker, int) {
  const ScopedPen pen;
  TbxPenPat(kGrayPattern);
  TbxPenMode(TransferMode::kPatXor);
  TbxFrameRect(tracker.dragRect.Moved(point - tracker.startPoint));
}

FourCC DialogItem::AcceptedDragFlavour(Point, DialogItem&, const Rect&, DragTracker&) {
  return kRejectFlavour;
}

bool DialogItem::GetDragData(FourCC, Bytes&) { return false; }

int32_t DialogItem::ReceiveDrop(DialogItem&, Point, ByteSpan, FourCC) {
  if (parent_) parent_->PostObjectMessage({.sender = Id(), .code = kItemDroppedMessage});
  return 0;
}

void DialogItem::DrawDragHighlight(DragTracker&) {
  const ScopedPen pen;
  TbxPenSize(2, 2);
  TbxPenMode(TransferMode::kPatXor);
  TbxFrameRect(GetBoundsRect());
}

bool DialogItem::ScrollBarChanged(int, int, int&, bool) { return true; }

bool DialogItem::HandleKey(char key, Modifiers) {
  auto* bar = dynamic_cast<ScrollBarItem*>(verticalScrollBar_);
  if (!bar) return false;
  switch (key) {
    case kHomeKey: bar->ScrollByPart(kScrollToMinimum); return true;
    case kEndKey: bar->ScrollByPart(kScrollToMaximum); return true;
    case kPageUpKey: bar->ScrollByPart(kInPageUp); return true;
    case kPageDownKey: bar->ScrollByPart(kInPageDown); return true;
    default: return false;
  }
}

bool DialogItem::CanTakeFocus() const { return enabled_ && clickable_ && focusable_; }

void DialogItem::InvalidateFocusRing() {
  Window* window = GetWindow();
  if (!window) return;
  const ScopedPort port(window);
  const Rect r = GetBoundsRect();
  TbxInvalRect({r.top, r.left, r.top + kFocusRingBand, r.right});
  TbxInvalRect({r.bottom - kFocusRingBand, r.left, r.bottom, r.right});
  TbxInvalRect({r.top, r.left, r.bottom, r.left + kFocusRingBand});
  TbxInvalRect({r.top, r.right - kFocusRingBand, r.bottom, r.right});
}

void DialogItem::SetEnabled(bool enabled, bool redraw) {
  enabled_ = enabled;
  if (redraw) Invalidate();
}

void DialogItem::SetClickable(bool clickable) {
  clickable_ = clickable;
  Invalidate();
}

Rect DialogItem::GetBoundsRect() const {
  Rect bounds = rect_.Inset(-kItemOutline);
  if (horizontalScrollBar_) bounds.bottom += kItemScrollBarRoom;
  if (verticalScrollBar_) bounds.right += kItemScrollBarRoom;
  return NormalisedRect(bounds);
}

void DialogItem::SetRect(Rect rect, bool redraw) {
  rect = NormalisedRect(rect);
  if (rect == rect_) return;
  if (redraw) Invalidate();
  rect_ = rect;
  if (redraw) Invalidate();
}

bool DialogItem::GetRegion(Region& region) const {
  region = Region(rect_);
  return true;
}

void DialogItem::SetFont(int16_t font, int16_t size, uint8_t face) {
  font_ = font;
  textSize_ = size;
  face_ = face;
}

void DialogItem::GetFont(int16_t& font, int16_t& size, uint8_t& face) const {
  font = font_;
  size = textSize_;
  face = face_;
}

void DialogItem::AttachVerticalScrollBar(DialogItem* bar) {
  verticalScrollBar_ = bar;
  if (bar) bar->scrollOwner_ = this;
}

void DialogItem::AttachHorizontalScrollBar(DialogItem* bar) {
  horizontalScrollBar_ = bar;
  if (bar) bar->scrollOwner_ = this;
}

void DialogItem::DrawFrame() {
  Rect frame = rect_;
  if (horizontalScrollBar_) frame.bottom += kItemScrollBarRoom;
  if (verticalScrollBar_) frame.right += kItemScrollBarRoom;
  const ScopedColours colours;
  switch (frameStyle_) {
    case FrameStyle::kPlain:
      TbxRGBForeColor(kBlackRGB);
      TbxFrameRect(frame.Inset(-1));
      break;
    case FrameStyle::kThreeD: DrawSunkenFrame(frame.Inset(1)); break;
    default: break;
  }
}

void DialogItem::DrawFocusRing() {
  const ScopedPen pen;
  const ScopedColours colours;
  TbxRGBForeColor(kBlackRGB);
  TbxRGBBackColor(kWhiteRGB);
  TbxPenNormal();
  TbxFrameRect(GetBoundsRect().Inset(1));
}

void DialogItem::SetFocused(bool focused) {
  if (showsFocusRing_) focused ? DrawFocusRing() : InvalidateFocusRing();
  FocusChanged(focused);
}

Rect DialogItem::GetDrawRect() const {
  const bool outlined = (focusable_ && showsFocusRing_) || frameStyle_ != FrameStyle::kNone;
  return outlined ? GetBoundsRect() : rect_;
}

}  // namespace zq::views
