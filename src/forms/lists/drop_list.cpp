/*
 * Shows an array's elements in a transient window under or over its object and runs an event loop
 * there until the user chooses or dismisses it. RunDropList builds a DropList, opens it and runs
 * it; the destructor closes the window and gives the focus back. The scroll bar's value is the one
 * record of the scroll position, and the highlighted element is both what the screen shows
 * inverted and what Run gives back, with 0 for none.
 */
#include "forms/lists/drop_list.h"

#include <algorithm>

#include "forms/drawing/form_offset.h"
#include "forms/lists/bound_array.h"
#include "forms/looks/strokes.h"
#include "platform/ui/controls.h"
#include "platform/ui/layer_settings.h"
#include "platform/ui/window_services.h"
#include "platform/ui/windows.h"
#include "shell/appearance/clipped_drawing.h"
#include "shell/process/events.h"
#include "shell/windows/help_tips.h"
#include "shell/windows/program_window.h"
#include "shell/windows/window_list.h"

namespace zq {
namespace {

constexpr int kMostListHeight = 120;
constexpr int kTextMargin = 2;
constexpr int kDropListDefinition = 34;
constexpr int32_t kDropListReference = -1111;
constexpr Ticks kScrollTicks = 8;
constexpr Ticks kFastScrollTicks = 4;
constexpr int kFastScrollDistance = 20;

// The shell closes the window at any click outside it, so whatever may have let other processes
// run is followed by IsOpen.
class DropList : Pinned {
 public:
  DropList(const VariableObjectRecord& object, const ValueArray& array, int highlighted)
      : object_(object), array_(array), count_(LastChoosableElement(array)) {
    // The font is set here just to measure it, and the form's text state comes back at the end of
    // the constructor.
    const ScopedTextState text;
    TbxSetFont(object.style);
    // At least 1, as the height is a divisor here and in Drag.
    rowHeight_ = std::max(TbxGetFontInfo().LineHeight(), 1);
    // Lines of 14 pixels give 120 / 14 = 8 rows, or fewer if the array is shorter. It is 0 for an
    // empty array or a line higher than the limit, and Open then refuses.
    visibleRows_ = std::min(kMostListHeight / rowHeight_, count_);
    highlighted_ = IsSelectableElement(object, array, highlighted) ? highlighted : 0;
  }

  // The shell may have closed the window already, so it is closed here only if its id is still
  // known. The global is cleared before the close, and the form's window is checked too, since it
  // can have gone meanwhile.
  ~DropList() {
    if (!window_) return;
    TbxSetPopupActive(false);
    if (IsOpen()) TbxCloseWindow(std::exchange(gTransientWindow, nullptr));
    if (IsLiveWindow(formWindow_)) SetFocusToWindow(formWindow_);
  }

  bool Open() {
    if (visibleRows_ == 0) return false;
    // Must be worked out while the form's port is current, as the object's rectangle is converted
    // through it.
    const Rect bounds = Bounds();
    HideTip();
    // Applies to the next window made, so nothing may create one in between.
    SetNextWindowClass(WindowClass::kPopUp);
    gTransientWindow = window_ = TbxNewCWindow({.bounds = bounds,
                                                .title = "Combo ZQ",
                                                .definition = kDropListDefinition,
                                                .reference = kDropListReference});
    if (!window_) return false;
    // Kept apart from the pointer, because IsOpen must be able to ask after the window has gone.
    windowId_ = window_->id;
    TbxSetPopupActive(true);
    TbxSetPort(window_);
    TbxSetFont(object_.style);
    rows_ = window_->portRect;
    if (count_ > visibleRows_) AddScrollBar();
    // The procedure captures this object, so the window must not outlive it; the destructor sees
    // to that.
    SetWindowDrawProc(window_, [this](Window*) { Update(); });
    DrawDropListRows();
    return true;
  }

  int Run() {
    // The click that opened the list may go on into it.
    while (TbxStillDown() && IsOpen()) {
      // A press that moves into the rows becomes a drag, and its release ends the list. If the
      // button is released elsewhere, the list stays open for the loop below.
      if (rows_.Contains(TbxGetMouse())) return Drag(TbxGetMouse());
    }
    while (IsOpen()) {
      EventRecord event;
      GetProcessEvent(kMouseMask | kKeyMask, event);
      if (event.what == kAbortEvent) return 0;
      if (!IsOpen()) break;
      TbxSetPort(window_);
      if (event.what == kMouseDown && !HandleClick(window_->ToLocal(event.where))) break;
      if (event.IsKey() && !HandleKey(event.Character())) break;
    }
    // Escape has set this to 0 by now, and so has a drag that ended off the selectable rows.
    return highlighted_;
  }

 private:
  bool IsOpen() const { return FindById<Window>(windowId_) != nullptr; }

  // Below the object, or above it where the frame ends too soon.
  Rect Bounds() const {
    const Rect field = TbxGetPort()->ToGlobal(ToWindowRect(object_.rect));
    const Rect below = Rect::FromSize({field.left + 1, field.bottom}, field.Width() - 3,
                                      visibleRows_ * rowHeight_);
    if (below.bottom <= TbxGetWMgrPort()->portRect.bottom) return below;
    // Moves the list up by its own height and the field's, so that it ends at the field's top. For
    // a field from 380 to 400 and a list 70 high, 400 to 470 becomes 310 to 380.
    return below.Moved(0, -field.Height() - below.Height());
  }

  void AddScrollBar() {
    // The rows give up one pixel less than the bar's width, so the bar's outer edge falls just
    // beyond the window.
    rows_.right -= kScrollBarWidth - 1;
    scrollBar_ = TbxNewControl(
        window_, {.rect = {rows_.top, rows_.right, rows_.bottom, rows_.right + kScrollBarWidth},
                  .kind = ControlKind::kScrollBar});
    // With 20 elements and 8 rows the maximum is 12, so the first row ranges from 1 to 13. The
    // control pins what it is given: element 18 asks for 17, gets 12, and shows rows 13 to 20.
    TbxSetControlMaximumAndPage(scrollBar_, count_ - visibleRows_, visibleRows_);
    TbxSetControlValue(scrollBar_, highlighted_ - 1);
  }

  int FirstRow() const { return TbxGetControlValue(scrollBar_) + 1; }

  Rect RowRect(int element) const {
    return Rect::FromSize({rows_.left, rows_.top + (element - FirstRow()) * rowHeight_},
                          rows_.Width(), rowHeight_);
  }

  // Inverting twice restores the row, which Highlight relies on. The intersection keeps a
  // highlighted row that is scrolled out of view from marking anything else.
  void InvertDropListRow() const {
    if (highlighted_ != 0) TbxInvertRect(RowRect(highlighted_).Intersection(rows_));
  }

  void DrawDropListRows() const {
    TbxEraseRect(rows_);
    for (int element = FirstRow(); element < FirstRow() + visibleRows_; ++element) {
      const Rect row = RowRect(element);
      if (IsSelectableElement(object_, array_, element)) {
        DrawDropDownText(*GetArrayElementText(object_, array_, element), row,
                         object_.style.justification);
      } else {
        // An element that cannot be selected appears as a line across the middle of its row.
        DrawPolyline({{row.left, row.Centre().v}, {row.right - 1, row.Centre().v}});
      }
    }
    // The erase above removed the highlight, so it is inverted in again, once.
    InvertDropListRow();
  }

  void Update() const {
    const ScopedPort port(window_);
    // Drawing is limited to the area that needs it until TbxEndUpdate. The erase and the inversion
    // are cut alike, so a partly covered highlight comes out right.
    TbxBeginUpdate(window_);
    DrawDropListRows();
    TbxDrawControls(window_);
    TbxEndUpdate(window_);
  }

  void Highlight(int element) {
    if (element == highlighted_) return;
    // The old row must be restored before highlighted_ changes, as the inversion goes by that
    // field.
    InvertDropListRow();
    highlighted_ = element;
    InvertDropListRow();
  }

  void ScrollTo(int firstRow) {
    const int before = FirstRow();
    TbxSetControlValue(scrollBar_, firstRow - 1);
    // The value is read back because the control may have pinned it; at either end nothing moves
    // and nothing is redrawn.
    if (FirstRow() != before) DrawDropListRows();
  }

  // Faster when the mouse is well beyond the scroll bar's ends.
  void ScrollDropListAction(int part) {
    if (!IsOpen() || !scrollBar_) return;
    const int v = TbxGetMouse().v;
    const bool far = v < rows_.top - kFastScrollDistance || v > rows_.bottom + kFastScrollDistance;
    const Ticks now = TbxTickCount();
    // Called repeatedly while the button is down, so this sets the pace. With no earlier scroll
    // recorded, the first goes ahead at once.
    if (lastScroll_ && now - *lastScroll_ < (far ? kFastScrollTicks : kScrollTicks)) return;
    lastScroll_ = now;
    // A page keeps one row in view for orientation: 8 rows move by 7. A single row still moves by
    // 1.
    const int distance =
        part == kInPageUp || part == kInPageDown ? std::max(visibleRows_ - 1, 1) : 1;
    ScrollTo(FirstRow() + (part == kInUpButton || part == kInPageUp ? -distance : distance));
  }

  int Drag(Point mouse) {
    while (true) {
      // With rows from 0, 14 pixels high, and element 5 first, a mouse at 30 gives 5 + 30 / 14 =
      // 7. Outside the rows the number means nothing, so Contains is tested before it is used.
      const int element = FirstRow() + (mouse.v - rows_.top) / rowHeight_;
      const bool over = rows_.Contains(mouse) && IsSelectableElement(object_, array_, element);
      Highlight(over ? element : 0);
      if (mouse.v < rows_.top) ScrollDropListAction(kInUpButton);
      if (mouse.v >= rows_.bottom) ScrollDropListAction(kInDownButton);
      // Asked after highlighting, so the result matches the last mouse position handled.
      if (!TbxStillDown() || !IsOpen()) return highlighted_;
      mouse = TbxGetMouse();
    }
  }

  // These two are false when the list is to close.
  bool HandleClick(Point point) {
    if (rows_.Contains(point)) Drag(point);
    // A click that began in the rows closes the list wherever it ended. One elsewhere in the
    // window belongs to the scroll bar and keeps it open.
    if (rows_.Contains(point) || !window_->portRect.Contains(point)) return false;
    lastScroll_.reset();
    // The thumb is tracked without an action and the rows are redrawn once at the end; the other
    // parts scroll while they are held.
    if (TbxTestControl(scrollBar_, point) == kInThumb) {
      TbxTrackControl(scrollBar_, point);
      if (IsOpen()) DrawDropListRows();
    } else {
      TbxTrackControl(scrollBar_, point,
                      [this](Control*, int part) { ScrollDropListAction(part); });
    }
    return true;
  }

  bool HandleKey(char key) {
    if (key == kEscapeKey) highlighted_ = 0;
    if (key == kEscapeKey || key == kReturnKey || key == kEnterKey) return false;
    if (key < kLeftArrowKey || key > kDownArrowKey) return true;
    const int step = key == kLeftArrowKey || key == kUpArrowKey ? -1 : 1;
    // With nothing highlighted, each arrow key goes forward from 0 to the first selectable
    // element.
    Highlight(StepSelectableElement(object_, array_, highlighted_, highlighted_ ? step : 1));
    // Scrolls no further than needed to show the highlight. With 8 rows and element 10, a first
    // row of 1 becomes 3 and one of 12 becomes 10.
    ScrollTo(std::clamp(FirstRow(), highlighted_ - visibleRows_ + 1, highlighted_));
    return true;
  }

  // Declared first and so destroyed last: the former port returns after the destructor has closed
  // the window.
  const ScopedPort savedPort_;
  Window* const formWindow_ = CurrentPortWindow();
  const VariableObjectRecord& object_;
  const ValueArray& array_;
  const int count_;
  int rowHeight_;
  int visibleRows_;
  int highlighted_;
  Window* window_ = nullptr;
  ObjectId windowId_ = 0;
  Control* scrollBar_ = nullptr;
  Rect rows_;
  std::optional<Ticks> lastScroll_;
};

}  // namespace

std::optional<int> RunDropList(const VariableObjectRecord& object, const ValueArray& array,
                               int highlighted) {
  DropList list(object, array, highlighted);
  if (!list.Open()) return std::nullopt;
  return list.Run();
}

// Works in the port's present font. Right-aligned and centred text that is too wide is cut by the
// clip; otherwise it is shortened to the room between the margins.
void DrawDropDownText(std::string_view text, const Rect& area, ObjectJustification justification) {
  const ScopedClipWithin clip(area);
  const FontInfo font = TbxGetFontInfo();
  const int baseline = area.top + font.ascent + font.leading;
  const int width = TbxTextWidth(text);
  const int room = area.Width() - 2 * kTextMargin;
  if (justification == ObjectJustification::kRight) {
    DrawTextAt({area.right - kTextMargin - width, baseline}, text);
  } else if (justification == ObjectJustification::kCentre) {
    DrawTextAt({area.left + (area.Width() - width) / 2 + 1, baseline}, text);
  } else if (width <= room) {
    DrawTextAt({area.left + kTextMargin, baseline}, text);
  } else {
    TbxTextMode(TransferMode::kSrcOr);
    TbxMoveTo(area.left + kTextMargin, baseline);
    DrawTruncatedText(text, room);
  }
}

}  // namespace zq
