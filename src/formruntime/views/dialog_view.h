#pragma once

#include <memory>

#include "formruntime/views/dialog_item.h"
#include "formruntime/views/dialog_item_list.h"

// The container of the program-built dialogs. It binds itself to one window of the layer, builds
// its items from a 'DITL' item list (or lets a subclass add them), draws them without painting
// over the controls that the layer draws, and routes the window's events to them: mouse down,
// tracking and up, keys (Tab moves the focus, Return accepts, Escape cancels), idle time, the
// cursor, activation and the edit commands. How the user ended the dialog is its result.
//
// The view's accessors count items from 1, as the resource does; items keep indexes from 0.

namespace zq {
struct DialogItem;
struct TextEdit;
}  // namespace zq

namespace zq::views {

class ViewWindow;
class EditTextItem;
class PictureItem;
class IconItem;
class StaticTextItem;
class ScrollBarItem;
class ButtonItem;
class ShapeItem;
class UserItem;

enum class ViewResult : int32_t { kRunning = 0, kCancelled = 1, kAccepted = 3 };

inline constexpr int kDefaultViewSide = 200;
inline constexpr Rect kViewSizeLimits{100, 100, 1000, 1000};
inline constexpr int kBevelStyle = 212;
inline constexpr int kViewWindowKind = 7;
// Pictures of these numbers in an item list stand for an etched line or rectangle.
inline constexpr int16_t kLinePictures[] = {824, 826, 828};
inline constexpr int16_t kRectPicture = 825;

class DialogView : public MessageObject {
 public:
  static constexpr FourCC kKind = "stdw"_cc;

  DialogView();
  ~DialogView() override;

  Window* GetWindow() const { return window_; }
  ViewWindow& Handler();
  ViewResult GetResult() const { return result_; }
  void SetResult(ViewResult result) { result_ = result; }
  int CountItems() const { return items_.GetCount(); }
  bool IsTracking() const { return tracking_; }
  void SetTracking(bool tracking) { tracking_ = tracking; }
  void SetOffscreenDrawing(bool on) { offscreenDrawing_ = on; }

  // Of an item, when the user has acted on it; true when the view took the action.
  virtual bool HandleItemAction(int32_t command, int value, DialogItem& item);
  // Builds the items and sets the first focus: 0, or kErrResourceNotFound without a 'DITL' and
  // kErrBadResourceFile when it is damaged, and then the window stays empty.
  virtual Error AttachWindow(Window* window);
  virtual int AddItem(DialogItem* item, int position);
  virtual bool GetItemStyle(int itemNumber, ItemStyle& style) const;
  virtual void Update();
  virtual bool HandleKeyEvent(const EventRecord& event);
  virtual bool HandleMenuCommand(int menu, int item, Modifiers modifiers);
  virtual void Close() { result_ = ViewResult::kCancelled; }
  virtual void RelayoutWithValue(int32_t) { Layout(); }
  virtual void RelayoutWithPair(int32_t, int32_t) { Layout(); }
  virtual void MouseDown(const EventRecord& event);
  virtual void MouseUp(const EventRecord& event);
  virtual void ActivateWindow(bool active);
  virtual void IdleTime();
  // Called on a click in the menu bar, before the menus are consulted.
  virtual void ReservedF() {}
  virtual void MouseMoved(Point point);
  virtual void Layout() {}
  virtual void DrawItems();
  virtual void ActivateItems(bool active);
  virtual void IdleFocus();
  virtual void AdjustCursor(Point point, Modifiers modifiers);
  virtual bool Cut() { return SendEditCommand(EditCommand::kCut); }
  virtual bool Copy() { return SendEditCommand(EditCommand::kCopy); }
  virtual bool Paste() { return SendEditCommand(EditCommand::kPaste); }
  virtual bool Clear() { return SendEditCommand(EditCommand::kClear); }
  virtual bool SelectAll() { return SendEditCommand(EditCommand::kSelectAll); }
  virtual void FocusNext();
  virtual void FocusPrevious();
  virtual bool SetFocusItem(DialogItem* item);
  // Nothing here calls this: Return and Escape end a view by themselves, whatever its buttons.
  virtual int GetDefaultItemNumber() const { return -1; }
  // Nothing here calls this: Return and Escape end a view by themselves, whatever its buttons.
  virtual int GetCancelItemNumber() const { return -1; }
  virtual void SetActiveTextItem(EditTextItem* item);

  // Each makes an item, attaches it at the end and gives its index through `outIndex` (-1 when
  // its Setup failed), and gives the item.
  virtual ButtonItem* NewPushButton(Rect rect, bool enabled, std::string_view title,
                                    const ItemStyle* style, int& outIndex);
  virtual ButtonItem* NewCheckBox(Rect rect, bool enabled, std::string_view title,
                                  const ItemStyle* style, int& outIndex);
  virtual ButtonItem* NewRadioButton(Rect rect, bool enabled, std::string_view title,
                                     const ItemStyle* style, int& outIndex);
  virtual ScrollBarItem* NewScrollBar(Rect rect, bool enabled, int minimum, int maximum,
                                      int& outIndex);
  virtual StaticTextItem* NewStaticText(Rect rect, bool enabled, std::string_view title,
                                        const ItemStyle* style, int& outIndex);
  virtual EditTextItem* NewEditText(Rect rect, bool enabled, const ItemStyle* style, int& outIndex);
  virtual PictureItem* NewPicture(Rect rect, bool enabled, int16_t resourceNumber,
                                  const ItemStyle* style, int& outIndex);
  virtual IconItem* NewIcon(Rect rect, bool enabled, int16_t resourceNumber, const ItemStyle* style,
                            int& outIndex);
  virtual ShapeItem* NewRectItem(Rect rect, bool enabled, const ItemStyle* style, int& outIndex);
  virtual ShapeItem* NewLineItem(Rect rect, bool enabled, const ItemStyle* style, int& outIndex);
  virtual UserItem* NewUserItem(Rect rect, bool enabled, const ItemStyle* style, int& outIndex);

  // Makes the new item before it lets the old one go, so that an unknown kind leaves the old one.
  virtual DialogItem* ReplaceItem(int itemNumber, FourCC kind);
  virtual void AttachScrollBars(int itemNumber, int horizontalNumber, int verticalNumber);
  virtual void SetItemText(int itemNumber, std::string_view text);
  virtual void SetItemValue(int itemNumber, int value);
  virtual int GetItemValue(int itemNumber) const;
  virtual void SetItemClickable(int itemNumber, bool clickable);
  virtual std::unique_ptr<DialogItem> CreateItemOfKind(FourCC kind);
  // The number of the view's 'DITL' and 'DLOG'; 0: none.
  virtual int GetResourceId() const { return 0; }
  virtual void BeforeLoadItems() {}
  virtual void AfterLoadItems(Rect&) {}
  virtual Error LoadItems(Rect&) { return LoadItemList(GetResourceId()); }
  virtual void GetDefaultSize(Rect& rect, int& width, int& height) const;
  virtual bool HandleKey(char key, Modifiers modifiers);
  virtual bool CanDraw() const { return true; }

  Error LoadItemList(int resourceNumber);
  DialogItem* GetDialogItem(int itemNumber) const;
  DialogItem* FindItemAt(Point point) const;
  DialogItem* GetFocusItem() const;
  EditTextItem* GetActiveTextItem() const { return activeTextItem_; }
  Rect GetItemRect(int itemNumber) const;
  // Nothing here calls this: no view here moves an item once it is built.
  void SetItemRect(int itemNumber, Rect rect, bool redraw);
  Control* GetItemControl(int itemNumber) const;
  TextEdit* GetEditTextHandle(int itemNumber) const;
  // Nothing here calls this: the view hands the mouse to the item that it tracks itself.
  int GetTrackedItemNumber() const;
  void ClearTrackedItem() { trackedItem_ = nullptr; }
  void HandleMouseDown(Point point, Modifiers modifiers);
  void HandleMouseUp(Point point, Modifiers modifiers);

 protected:
  // The handler that the view's window gets.
  virtual std::unique_ptr<ViewWindow> MakeHandler();

 private:
  bool SendEditCommand(EditCommand command);
  void CreateItemFromList(const zq::DialogItem& stored, const ItemStyle& style);
  template <class Item>
  Item* Attach(std::unique_ptr<Item> item, Rect rect, bool enabled, std::string_view title,
               const ItemStyle* style, int& outIndex);
  void DrawItemsOffscreen(const Rect& area);
  void DrawItemsDirectly(const Rect& area);

  std::unique_ptr<ViewWindow> windowObject_;
  ViewResult result_ = ViewResult::kRunning;
  Window* window_ = nullptr;
  int bevelStyle_ = kBevelStyle;
  EditTextItem* activeTextItem_ = nullptr;
  DialogItemList items_;
  Rect sizeLimits_ = kViewSizeLimits;
  bool tracking_ = false;
  DialogItem* savedFocusItem_ = nullptr;
  bool offscreenDrawing_ = true;
  DialogItem* trackedItem_ = nullptr;
  int focusIndex_ = -1;
};

}  // namespace zq::views
