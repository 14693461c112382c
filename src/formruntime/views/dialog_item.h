#pragma once

#include <string_view>

#include "formruntime/views/item_style.h"
#include "formruntime/views/popup_helper.h"
#include "foundation/objects/message_object.h"
#include "platform/graphics/region.h"
#include "platform/system/four_cc.h"
#include "platform/ui/events.h"

// The root of the items of a dialog view. Each item lives in one DialogView, which creates it by a
// factory, keeps it in its item list, and routes the window's drawing, mouse, keys, idle time and
// edit commands to it. A subclass overrides what its kind does differently; the defaults here draw
// a frame and a focus ring, and do nothing else.

namespace zq {
struct Control;
struct Window;
}  // namespace zq

namespace zq::views {

class DialogView;
class DragTracker;

inline constexpr FourCC kNoItemKind = "none"_cc;
inline constexpr FourCC kRejectFlavour = "Rjct"_cc;
inline constexpr FourCC kTextFlavour = "text"_cc;

enum class FrameStyle : int32_t { kNone = 0, kPlain = 1, kThreeD = 6 };

// What the view asks of its focus item.
enum class EditCommand : int16_t {
  kCut = -2,
  kCopy = -3,
  kPaste = -4,
  kSelectAll = -5,
  kClear = -6
};

// The message that an item posts to its view when something was dropped on it.
inline constexpr int32_t kItemDroppedMessage = 1;

// Around an item: its frame and focus ring, and the room of an attached scroll bar.
inline constexpr int kItemOutline = 5;
inline constexpr int kItemScrollBarRoom = 16;
inline constexpr int kFocusRingBand = 2;

class DialogItem : public MessageObject {
 public:
  ~DialogItem() override = default;

  // Attaches the item to its view: position -1 appends, another replaces that entry. Gives the
  // item's index, or -1 when Setup fails.
  int Init(DialogView& parent, Rect rect, bool enabled, std::string_view title,
           const ItemStyle* style, int position);

  FourCC Kind() const { return kind_; }
  int Index() const { return index_; }
  void SetIndex(int index) { index_ = index; }
  // The item's own rectangle, without its frame or focus ring.
  const Rect& GetRectPointer() const { return rect_; }
  DialogView* Parent() const { return parent_; }
  Window* GetWindow() const;
  bool WantsCursor() const { return wantsCursor_; }

  virtual bool HandleCommand(EditCommand command);

  virtual void Draw();
  virtual void DrawOverlay() {}
  virtual void Redraw();
  virtual void DrawContent() {}
  virtual void AdjustCursor(Point, Modifiers) {}
  virtual bool HitTest(Point point) const;
  virtual bool Idle() { return false; }
  virtual void Invalidate();
  virtual void HandleMouse(Point& point, Modifiers modifiers, bool isMouseUp);
  virtual void TrackMouse(Point&) {}

  // Dragging, from the source's side and from a target's.
  virtual void DragEnter(Point, DragTracker&) {}
  virtual void DrawDragFeedback(Point point, DragTracker& tracker, int extra);
  virtual void DragLeave(Point, DragTracker&) {}
  virtual FourCC AcceptedDragFlavour(Point, DialogItem& source, const Rect& targetRect,
                                     DragTracker&);
  virtual bool GetDragData(FourCC flavour, Bytes& data);
  virtual int32_t ReceiveDrop(DialogItem& source, Point point, ByteSpan data, FourCC flavour);
  virtual void LeaveDragTarget(const Rect&) {}
  virtual void DrawDragHighlight(DragTracker&);

  // Whether the bar may take the new value, which the owner may change.
  virtual bool ScrollBarChanged(int part, int oldValue, int& newValue, bool isHorizontal);
  virtual bool HandleKey(char key, Modifiers modifiers);
  virtual bool CanTakeFocus() const;
  virtual void InvalidateFocusRing();

  virtual bool Cut() { return false; }
  virtual bool Copy() { return false; }
  virtual bool Paste() { return false; }
  virtual bool Clear() { return false; }
  virtual bool SelectAll() { return false; }

  bool IsEnabled() const { return enabled_; }
  virtual void SetEnabled(bool enabled, bool redraw);
  bool IsClickable() const { return clickable_; }
  virtual void SetClickable(bool clickable);
  virtual Rect GetBoundsRect() const;
  virtual void SetRect(Rect rect, bool redraw);
  // The area kept clear of the background; false: none.
  virtual bool GetRegion(Region& region) const;
  virtual void SetText(std::string_view) {}
  void SetFrameStyle(FrameStyle style) { frameStyle_ = style; }
  FrameStyle GetFrameStyle() const { return frameStyle_; }
  // Nothing here calls this: no item here keeps a word of its own beside its style.
  void SetUserWord(int16_t word) { userWord_ = word; }
  // Nothing here calls this: no item here keeps a word of its own beside its style.
  int16_t GetUserWord() const { return userWord_; }
  void SetFont(int16_t font, int16_t size, uint8_t face);
  void GetFont(int16_t& font, int16_t& size, uint8_t& face) const;
  virtual void SetValue(int) {}
  virtual int GetValue() const { return -1; }
  virtual void SetCommand(int32_t) {}
  virtual int32_t GetCommand() const { return 0; }
  void AttachVerticalScrollBar(DialogItem* bar);
  void AttachHorizontalScrollBar(DialogItem* bar);
  DialogItem* VerticalScrollBar() const { return verticalScrollBar_; }
  DialogItem* HorizontalScrollBar() const { return horizontalScrollBar_; }
  virtual void ContextClick(Point) {}
  // Shows the pop-up menu of string list `listId` at `point`, in the window's coordinates, and
  // gives the choice; `resultKind` tells what it is.
  virtual PopupResult TrackPopupMenu(Point point, int16_t listId, PopupResultKind* resultKind);
  virtual Control* GetControl() const { return nullptr; }
  // Items drawn by a control of the layer give its rectangle.
  virtual bool GetNativeRegion(Region&) const { return false; }
  virtual void Press(Point point, Modifiers modifiers) { Hit(point, modifiers); }
  virtual void DoublePress(Point point, Modifiers modifiers) { DoubleClick(point, modifiers); }
  virtual bool DoubleClick(Point, Modifiers) { return false; }
  // Reports the item's action to the view.
  virtual bool Hit(Point, Modifiers) { return false; }
  // Between the loading of the pop-up menu and its showing: marks the current font, size, style.
  virtual void PreparePopupMenu() {}
  // The menu being shown; null outside TrackPopupMenu.
  PopupHelper* GetPopupHelper() const { return popupHelper_; }
  virtual void DrawFrame();
  virtual void DrawFocusRing();
  virtual void Activate(bool) {}
  virtual void FocusChanged(bool) {}
  // Makes the item's control, text or list.
  virtual bool Setup(std::string_view title, const ItemStyle* style);
  virtual bool CanDraw() const { return true; }

  void SetFocused(bool focused);
  Rect GetDrawRect() const;
  // Nothing here calls this: no item here draws itself differently in a window in front.
  bool IsWindowHighlighted() const;

 protected:
  bool IsFocusItem() const;

  DialogView* parent_ = nullptr;
  FourCC kind_ = kNoItemKind;
  int index_ = -1;
  Rect rect_;
  FrameStyle frameStyle_ = FrameStyle::kNone;
  int16_t userWord_ = 0;
  int16_t font_;
  int16_t textSize_;
  uint8_t face_ = 0;
  int16_t justification_ = 0;
  bool enabled_ = true;
  bool clickable_ = true;
  bool focusable_ = false;
  bool showsFocusRing_ = true;
  DialogItem* horizontalScrollBar_ = nullptr;
  DialogItem* verticalScrollBar_ = nullptr;
  DialogItem* scrollOwner_ = nullptr;
  bool wantsCursor_ = false;
  PopupHelper* popupHelper_ = nullptr;

 public:
  DialogItem();
};

// A rectangle whose right lies left of its left, or bottom above its top, made empty there.
Rect NormalisedRect(Rect rect);

}  // namespace zq::views
