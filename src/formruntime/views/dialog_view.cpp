#include "formruntime/views/dialog_view.h"

#include <algorithm>

#include "formruntime/views/button_item.h"
#include "formruntime/views/edit_text_item.h"
#include "formruntime/views/icon_item.h"
#include "formruntime/views/picture_item.h"
#include "formruntime/views/scroll_bar_item.h"
#include "formruntime/views/shape_item.h"
#include "formruntime/views/static_text_item.h"
#include "formruntime/views/user_item.h"
#include "formruntime/views/view_class_registry.h"
#include "formruntime/views/view_look.h"
#include "formruntime/views/view_window.h"
#include "forms/drawing/look_frames.h"
#include "platform/graphics/port_guards.h"
#include "platform/memory/byte_reader.h"
#include "platform/resources/resources.h"
#include "platform/ui/cursors.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/windows.h"
#include "shell/offscreen.h"
#include "shell/process/scheduler.h"
#include "shell/windows/program_window.h"
#include "shell/windows/window_list.h"

namespace zq::views {
namespace {

constexpr FourCC kDialogTemplateType = "DLOG"_cc;

bool IsLinePicture(int16_t number) {
  return std::ranges::find(kLinePictures, number) != std::end(kLinePictures);
}

int16_t ResourceNumberOf(const zq::DialogItem& stored) { return stored.resourceId; }

}  // namespace

DialogView::DialogView() = default;

DialogView::~DialogView() {
  // The items go before the handler that may still point at one of them.
  items_.DynamicArrayClear();
  if (IsLiveWindow(window_)) SetWindowDrawProc(window_, {});
}

ViewWindow& DialogView::Handler() {
  if (!windowObject_) windowObject_ = MakeHandler();
  return *windowObject_;
}

std::unique_ptr<ViewWindow> DialogView::MakeHandler() {
  return std::make_unique<ViewWindow>(*this);
}

bool DialogView::HandleItemAction(int32_t, int, DialogItem&) { return false; }

Error DialogView::AttachWindow(Window* window) {
  window_ = window;
  TbxSetWindowReference(window, static_cast<int32_t>(Id()));
  window->windowKind = kViewWindowKind;
  Handler();
  focusIndex_ = -1;
  if (!window->visible) {
    Rect rect;
    int width = 0;
    int height = 0;
    GetDefaultSize(rect, width, height);
    if (rect.IsEmpty()) rect = {0, 0, height, width};
    DefaultWindowRect(rect);
    TbxMoveWindow(window, rect.left, rect.top, false);
    TbxSizeWindow(window, rect.Width(), rect.Height(), false);
  }
  BeforeLoadItems();
  Rect area = window->portRect;
  const Error status = LoadItems(area);
  if (status == kNoErr) AfterLoadItems(area);
  // The user may size the window between the view's limits.
  window->sizeLimits = sizeLimits_;
  Layout();
  FocusNext();
  const ObjectId self = Id();
  SetWindowDrawProc(window, [self](Window* drawn) {
    DialogView* view = dynamic_cast<DialogView*>(FindById<MessageObject>(self));
    if (!view || !view->CanDraw()) return;
    const ScopedPort port(drawn);
    view->Update();
  });
  return status;
}

int DialogView::AddItem(DialogItem* item, int position) {
  std::unique_ptr<DialogItem> owned(item);
  // Any position outside the list, -1 among them, appends the item.
  const int index = items_.ReplaceAt(position, std::move(owned));
  item->SetIndex(index);
  return index;
}

bool DialogView::GetItemStyle(int, ItemStyle& style) const {
  const std::optional<ItemStyle> stored = LoadItemStyle();
  style = stored.value_or(DefaultItemStyle());
  return stored.has_value();
}

void DialogView::Update() {
  TbxBeginUpdate(window_);
  DrawItems();
  TbxEndUpdate(window_);
}

bool DialogView::HandleKeyEvent(const EventRecord& event) {
  const char key = static_cast<char>(event.message & 0xFF);
  DialogItem* focus = GetFocusItem();
  if (focus && focus->HandleKey(key, event.modifiers)) return true;
  HandleKey(key, event.modifiers);
  return false;
}

bool DialogView::HandleKey(char key, Modifiers modifiers) {
  switch (key) {
    case kTabKey: (modifiers & kShiftKey) ? FocusPrevious() : FocusNext(); return true;
    case kReturnKey: result_ = ViewResult::kAccepted; return true;
    case kEscapeKey: result_ = ViewResult::kCancelled; return true;
    default: return false;
  }
}

bool DialogView::HandleMenuCommand(int, int, Modifiers) { return false; }

void DialogView::MouseDown(const EventRecord& event) {
  HandleMouseDown(window_->ToLocal(event.where), event.modifiers);
}

void DialogView::MouseUp(const EventRecord& event) {
  HandleMouseUp(window_->ToLocal(event.where), event.modifiers);
}

void DialogView::ActivateWindow(bool active) { ActivateItems(active); }

void DialogView::IdleTime() {
  CheckTimeSlice();
  IdleFocus();
}

void DialogView::MouseMoved(Point point) {
  if (!tracking_) {
    AdjustCursor(point, 0);
  } else if (trackedItem_) {
    trackedItem_->TrackMouse(point);
  }
}

void DialogView::DrawItems() {
  if (!window_) return;
  const ScopedPort port(window_);
  offscreenDrawing_ ? DrawItemsOffscreen(window_->portRect) : DrawItemsDirectly(window_->portRect);
  TbxClipRect(window_->portRect);
}

// The background and the items go through the offscreen world; what the layer's controls draw is
// left out of it and drawn straight into the window afterwards.
void DialogView::DrawItemsOffscreen(const Rect& area) {
  const int level = GetOffscreenLevel();
  BeginOffscreenDrawingInPort(area);
  TbxClipRect(TbxGetPort()->portRect);
  DrawLookFrame(TbxGetPort()->portRect);
  TbxRGBBackColor(kWhiteRGB);
  Region native;
  for (const auto& control : window_->controls) {
    if (control->visible) native = native.Union(Region(control->rect));
  }
  for (int i = items_.GetCount() - 1; i >= 0; --i) {
    Region own;
    if (items_.GetAt(i)->GetNativeRegion(own)) native = native.Union(own);
  }
  const Region clip = Region(area).Difference(native);
  for (int i = 0; i < items_.GetCount(); ++i) {
    DialogItem* item = items_.GetAt(i);
    TbxSetClip(clip);
    if (clip.Intersects(item->GetDrawRect())) item->Redraw();
  }
  if (GetOffscreenLevel() != level) EndOffscreenDrawing();
  if (native.IsEmpty()) return;
  for (int i = 0; i < items_.GetCount(); ++i) {
    DialogItem* item = items_.GetAt(i);
    if (!native.Intersects(item->GetRectPointer()) || !item->CanDraw()) continue;
    TbxSetClip(native);
    item->DrawContent();
  }
}

void DialogView::DrawItemsDirectly(const Rect& area) {
  Region clip(window_->portRect);
  for (int i = items_.GetCount() - 1; i >= 0; --i) {
    Region own;
    if (items_.GetAt(i)->GetRegion(own)) clip = clip.Difference(own);
  }
  TbxSetClip(clip);
  DrawLookFrame(window_->portRect);
  TbxRGBBackColor(kWhiteRGB);
  for (int i = 0; i < items_.GetCount(); ++i) {
    DialogItem* item = items_.GetAt(i);
    TbxClipRect(window_->portRect);
    if (item->GetDrawRect().Intersects(area)) item->Redraw();
  }
}

void DialogView::ActivateItems(bool active) {
  for (int i = 0; i < items_.GetCount(); ++i) items_.GetAt(i)->Activate(active);
  if (active) {
    if (savedFocusItem_) SetFocusItem(std::exchange(savedFocusItem_, nullptr));
  } else {
    savedFocusItem_ = GetFocusItem();
    SetFocusItem(nullptr);
  }
}

void DialogView::IdleFocus() {
  if (DialogItem* focus = GetFocusItem()) focus->Idle();
}

void DialogView::AdjustCursor(Point point, Modifiers modifiers) {
  if (!window_ || TbxFrontWindow() != window_) return;
  DialogItem* item = FindItemAt(point);
  if (item && item->WantsCursor()) return item->AdjustCursor(point, modifiers);
  TbxSetCursor(kArrowCursor);
}

bool DialogView::SendEditCommand(EditCommand command) {
  DialogItem* focus = GetFocusItem();
  return focus && focus->HandleCommand(command);
}

void DialogView::FocusNext() {
  const int count = items_.GetCount();
  int index = focusIndex_;
  for (int attempt = 0; attempt < count; ++attempt) {
    index = index + 1 >= count ? 0 : index + 1;
    if (SetFocusItem(items_.GetAt(index))) return;
  }
}

void DialogView::FocusPrevious() {
  const int count = items_.GetCount();
  int index = focusIndex_;
  for (int attempt = 0; attempt < count; ++attempt) {
    index = index - 1 < 0 ? count - 1 : index - 1;
    if (SetFocusItem(items_.GetAt(index))) return;
  }
}

bool DialogView::SetFocusItem(DialogItem* item) {
  if (item && !item->IsEnabled()) return false;
  const ScopedPort port(window_ ? window_ : TbxGetPort());
  DialogItem* current = GetFocusItem();
  if (!item) {
    if (current) current->SetFocused(false);
    focusIndex_ = -1;
  } else if (item->Index() != focusIndex_) {
    if (!item->CanTakeFocus()) return false;
    // The index moves first, so that the old item draws itself as no longer focused.
    focusIndex_ = item->Index();
    if (current) current->SetFocused(false);
    item->SetFocused(true);
  }
  return true;
}

void DialogView::SetActiveTextItem(EditTextItem* item) {
  if (item == activeTextItem_) return;
  if (activeTextItem_) activeTextItem_->SetActive(false);
  activeTextItem_ = item;
  if (item) item->SetActive(true);
}

template <class Item>
Item* DialogView::Attach(std::unique_ptr<Item> item, Rect rect, bool enabled,
                         std::string_view title, const ItemStyle* style, int& outIndex) {
  Item* made = item.get();
  outIndex = made->Init(*this, rect, enabled, title, style, -1);
  // An item whose Setup failed never reached the list: it goes.
  if (outIndex < 0) return nullptr;
  item.release();
  return made;
}

ButtonItem* DialogView::NewPushButton(Rect rect, bool enabled, std::string_view title,
                                      const ItemStyle* style, int& outIndex) {
  return Attach(std::make_unique<PushButtonItem>(), rect, enabled, title, style, outIndex);
}

ButtonItem* DialogView::NewCheckBox(Rect rect, bool enabled, std::string_view title,
                                    const ItemStyle* style, int& outIndex) {
  return Attach(std::make_unique<CheckBoxItem>(), rect, enabled, title, style, outIndex);
}

ButtonItem* DialogView::NewRadioButton(Rect rect, bool enabled, std::string_view title,
                                       const ItemStyle* style, int& outIndex) {
  return Attach(std::make_unique<RadioButtonItem>(), rect, enabled, title, style, outIndex);
}

ScrollBarItem* DialogView::NewScrollBar(Rect rect, bool enabled, int minimum, int maximum,
                                        int& outIndex) {
  ScrollBarItem* bar =
      Attach(std::make_unique<ScrollBarItem>(), rect, enabled, {}, nullptr, outIndex);
  if (bar) bar->SetRange(minimum, maximum);
  return bar;
}

StaticTextItem* DialogView::NewStaticText(Rect rect, bool enabled, std::string_view title,
                                          const ItemStyle* style, int& outIndex) {
  return Attach(std::make_unique<StaticTextItem>(), rect, enabled, title, style, outIndex);
}

EditTextItem* DialogView::NewEditText(Rect rect, bool enabled, const ItemStyle* style,
                                      int& outIndex) {
  return Attach(std::make_unique<EditTextItem>(), rect, enabled, {}, style, outIndex);
}

PictureItem* DialogView::NewPicture(Rect rect, bool enabled, int16_t resourceNumber,
                                    const ItemStyle* style, int& outIndex) {
  PictureItem* picture =
      Attach(std::make_unique<PictureItem>(), rect, enabled, {}, style, outIndex);
  if (picture) picture->SetResourceNumber(resourceNumber);
  return picture;
}

IconItem* DialogView::NewIcon(Rect rect, bool enabled, int16_t resourceNumber,
                              const ItemStyle* style, int& outIndex) {
  IconItem* icon = Attach(std::make_unique<IconItem>(), rect, enabled, {}, style, outIndex);
  if (icon) icon->SetResourceNumber(resourceNumber);
  return icon;
}

ShapeItem* DialogView::NewRectItem(Rect rect, bool enabled, const ItemStyle* style, int& outIndex) {
  return Attach(std::make_unique<ShapeItem>(ShapeItem::Shape::kRect), rect, enabled, {}, style,
                outIndex);
}

ShapeItem* DialogView::NewLineItem(Rect rect, bool enabled, const ItemStyle* style, int& outIndex) {
  return Attach(std::make_unique<ShapeItem>(ShapeItem::Shape::kLine), rect, enabled, {}, style,
                outIndex);
}

UserItem* DialogView::NewUserItem(Rect rect, bool enabled, const ItemStyle* style, int& outIndex) {
  return Attach(std::make_unique<UserItem>(), rect, enabled, {}, style, outIndex);
}

DialogItem* DialogView::ReplaceItem(int itemNumber, FourCC kind) {
  DialogItem* old = GetDialogItem(itemNumber);
  if (!old) return nullptr;
  std::unique_ptr<DialogItem> made = CreateItemOfKind(kind);
  if (!made) return nullptr;
  const Rect rect = old->GetRectPointer();
  const bool enabled = old->IsEnabled();
  if (trackedItem_ == old) trackedItem_ = nullptr;
  if (savedFocusItem_ == old) savedFocusItem_ = nullptr;
  if (activeTextItem_ == old) activeTextItem_ = nullptr;
  ItemStyle style;
  GetItemStyle(itemNumber, style);
  DialogItem* item = made.get();
  // The new item takes the old one's entry, which deletes the old one; when its Setup fails the
  // old one stays.
  if (item->Init(*this, rect, enabled, {}, &style, itemNumber - 1) < 0) return nullptr;
  made.release();
  return item;
}

void DialogView::AttachScrollBars(int itemNumber, int horizontalNumber, int verticalNumber) {
  DialogItem* item = GetDialogItem(itemNumber);
  if (!item) return;
  if (horizontalNumber != -1) item->AttachHorizontalScrollBar(GetDialogItem(horizontalNumber));
  if (verticalNumber != -1) item->AttachVerticalScrollBar(GetDialogItem(verticalNumber));
}

void DialogView::SetItemText(int itemNumber, std::string_view text) {
  if (DialogItem* item = GetDialogItem(itemNumber)) item->SetText(text);
}

void DialogView::SetItemValue(int itemNumber, int value) {
  if (DialogItem* item = GetDialogItem(itemNumber)) item->SetValue(value);
}

int DialogView::GetItemValue(int itemNumber) const {
  const DialogItem* item = GetDialogItem(itemNumber);
  return item ? item->GetValue() : -1;
}

void DialogView::SetItemClickable(int itemNumber, bool clickable) {
  if (DialogItem* item = GetDialogItem(itemNumber)) item->SetClickable(clickable);
}

std::unique_ptr<DialogItem> DialogView::CreateItemOfKind(FourCC kind) {
  return CreateItemOfClass(kind);
}

void DialogView::GetDefaultSize(Rect& rect, int& width, int& height) const {
  rect = {};
  width = height = kDefaultViewSide;
  if (GetResourceId() == 0) return;
  const RawHandle stored = TbxGetResource(kDialogTemplateType, GetResourceId());
  if (!stored) return;
  ByteReader reader(stored.Span(), kNativeOrder);
  const int top = reader.I16();
  const int left = reader.I16();
  const int bottom = reader.I16();
  const int right = reader.I16();
  if (!reader.Ok()) return;
  width = right - left;
  height = bottom - top;
}

void DialogView::CreateItemFromList(const zq::DialogItem& stored, const ItemStyle& style) {
  int index = -1;
  const Rect& rect = stored.rect;
  const bool enabled = stored.enabled;
  switch (stored.type) {
    case DialogItemType::kUser: NewUserItem(rect, enabled, &style, index); break;
    case DialogItemType::kButton: NewPushButton(rect, enabled, stored.text, &style, index); break;
    case DialogItemType::kCheckBox: NewCheckBox(rect, enabled, stored.text, &style, index); break;
    case DialogItemType::kRadioButton:
      NewRadioButton(rect, enabled, stored.text, &style, index);
      break;
    case DialogItemType::kStaticText:
      NewStaticText(rect, enabled, stored.text, &style, index);
      break;
    case DialogItemType::kEditText:
      if (EditTextItem* field = NewEditText(rect, enabled, &style, index)) {
        if (!activeTextItem_) SetActiveTextItem(field);
      }
      break;
    case DialogItemType::kIcon:
      NewIcon(rect, enabled, ResourceNumberOf(stored), &style, index);
      break;
    case DialogItemType::kPicture:
      if (IsLinePicture(stored.resourceId)) {
        NewLineItem(rect, enabled, &style, index);
      } else if (stored.resourceId == kRectPicture) {
        NewRectItem(rect, enabled, &style, index);
      } else {
        NewPicture(rect, enabled, stored.resourceId, &style, index);
      }
      break;
    default: break;  // a control or an unknown type makes no item
  }
}

Error DialogView::LoadItemList(int resourceNumber) {
  Result<std::vector<zq::DialogItem>> list = TbxReadDialogItemList(resourceNumber);
  if (!list) return list.GetError();
  for (size_t k = 0; k < list->size(); ++k) {
    ItemStyle style;
    GetItemStyle(static_cast<int>(k) + 1, style);
    CreateItemFromList((*list)[k], style);
  }
  return kNoErr;
}

DialogItem* DialogView::GetDialogItem(int itemNumber) const { return items_.GetAt(itemNumber - 1); }

DialogItem* DialogView::FindItemAt(Point point) const {
  for (int i = items_.GetCount() - 1; i >= 0; --i) {
    if (items_.GetAt(i)->HitTest(point)) return items_.GetAt(i);
  }
  return nullptr;
}

DialogItem* DialogView::GetFocusItem() const { return items_.GetAt(focusIndex_); }

Rect DialogView::GetItemRect(int itemNumber) const {
  const DialogItem* item = GetDialogItem(itemNumber);
  return item ? item->GetRectPointer() : Rect{};
}

void DialogView::SetItemRect(int itemNumber, Rect rect, bool redraw) {
  if (DialogItem* item = GetDialogItem(itemNumber)) item->SetRect(rect, redraw);
}

Control* DialogView::GetItemControl(int itemNumber) const {
  const DialogItem* item = GetDialogItem(itemNumber);
  return item ? item->GetControl() : nullptr;
}

TextEdit* DialogView::GetEditTextHandle(int itemNumber) const {
  const auto* field = dynamic_cast<const EditTextItem*>(GetDialogItem(itemNumber));
  return field ? field->GetTextEdit() : nullptr;
}

int DialogView::GetTrackedItemNumber() const {
  return trackedItem_ ? trackedItem_->Index() + 1 : -1;
}

void DialogView::HandleMouseDown(Point point, Modifiers modifiers) {
  DialogItem* item = FindItemAt(point);
  if (!item || !item->IsEnabled()) return;
  const ScopedPort port(window_);
  TbxClipRect(window_->portRect);
  SetFocusItem(item);
  trackedItem_ = item;
  item->HandleMouse(point, modifiers, false);
  if (!tracking_ && trackedItem_) trackedItem_->Hit(point, modifiers);
}

void DialogView::HandleMouseUp(Point point, Modifiers modifiers) {
  if (!trackedItem_) return;
  const ScopedPort port(window_);
  TbxClipRect(window_->portRect);
  if (tracking_) trackedItem_->HandleMouse(point, modifiers, true);
  tracking_ = false;
  trackedItem_ = nullptr;
}

}  // namespace zq::views
