/*
 * Shows one picture under a band with its measures and a print button, either fitted to the window
 * or at its own size with scrolling. Layout derives the scroll bars' limits from the window's
 * size, ScrollTo keeps the offset within them, and DrawInfoWindow paints from zoomed_ and scroll_.
 * Click is where the user's actions enter: it leads to zooming, resizing, printing, the bars or
 * dragging. Whatever changes the window's size or zoomed_ has to run Layout before the next
 * drawing.
 */
#include "shell/windows/picture_window.h"

#include <algorithm>

#include "foundation/drawing/print_pages.h"
#include "foundation/resources/indexed_strings.h"
#include "platform/graphics/font.h"
#include "platform/graphics/picture.h"
#include "platform/graphics/port_guards.h"
#include "platform/graphics/shapes.h"
#include "platform/graphics/text_drawing.h"
#include "platform/printing/print_driver.h"
#include "platform/ui/controls.h"
#include "platform/ui/window_services.h"
#include "platform/ui/windows.h"
#include "shell/reporting/errors.h"
#include "shell/windows/program_window.h"
#include "shell/windows/window_chrome.h"

namespace zq {
namespace {

constexpr StringItem kWidthLabel{28, 5};
constexpr StringItem kHeightLabel{28, 6};
constexpr StringItem kScaleLabel{28, 8};
constexpr StringItem kPrintButtonTitle{139, 6};
constexpr StringItem kPrintFailedText{139, 7};

constexpr int kBandMargin = 8;
constexpr int kButtonWidth = 70;
constexpr int kButtonHeight = 20;
constexpr int kLabelGap = 16;
constexpr int kLeastLabelGap = 6;
constexpr int kArrowStep = 16;
// The window grows no smaller than three bands high and three buttons wide.
constexpr Rect kLeastWindow{0, 0, PictureWindow::kBandHeight * 3, kButtonWidth * 3};
constexpr FontSpec kBandFont{kApplicationFont, 10};

// A job that the user stopped needs no word; any other failure is told, with what the print
// queue said when it was the queue that refused the job.
void TellPrintFailure(int16_t error) {
  if (error == kPrintNoError || error == kPrintAborted) return;
  static_cast<void>(ShowErrorAlert(GetIndexedString(kPrintFailedText).ToString(),
                                   PrintQueueRefusal(Error(error)), {}, Error(error)));
}

std::string Label(StringItem item, int value, std::string_view unit = {}) {
  return GetIndexedString(item).ToString() + " " + std::to_string(value) + std::string(unit);
}

}  // namespace

// The frame is read from picture_, since the parameter has been moved from by then. If no window
// can be made, the controls are not created either, which is why drawing and clicks first test
// window_.
PictureWindow::PictureWindow(Bytes picture, std::string_view title, const Rect& bounds)
    : picture_(std::move(picture)), frame_(PictureFrame(picture_)) {
  window_ = NewProgramWindow({.bounds = bounds,
                              .title = std::string(title),
                              .definition = kZoomDocumentWindow,
                              .hasCloseBox = true});
  if (!window_) return;
  printButton_ = TbxNewControl(window_, {.title = GetIndexedString(kPrintButtonTitle).ToString()});
  vertical_ = TbxNewControl(window_, {.kind = ControlKind::kScrollBar});
  horizontal_ = TbxNewControl(window_, {.kind = ControlKind::kScrollBar});
  Layout();
}

PictureWindow::~PictureWindow() { TbxCloseWindow(window_); }

Rect PictureWindow::PictureArea() const {
  if (!window_) return {};
  const Rect whole = window_->portRect;
  // The + 1 lets the area run one pixel under each bar's inner edge. With a bar 16 wide and a
  // window ending at 400, the area ends at 385 and the bar spans 384 to 400.
  return {whole.top + kBandHeight, whole.left, whole.bottom - kScrollBarWidth + 1,
          whole.right - kScrollBarWidth + 1};
}

Rect PictureWindow::ShownPictureRect() const {
  const Rect area = PictureArea();
  if (!zoomed_) return FitPictureInFrame(frame_, area);
  // The offset is subtracted, so a picture scrolled 30 across begins 30 pixels to the left of the
  // area.
  return frame_.MovedTo(area.TopLeft() - scroll_);
}

// The controls follow the window's size; at its own size the picture scrolls as far as it
// passes the area.
void PictureWindow::Layout() {
  const Rect whole = window_->portRect;
  const Rect area = PictureArea();
  TbxMoveControl(printButton_, whole.right - kBandMargin - kButtonWidth,
                 whole.top + (kBandHeight - kButtonHeight) / 2);
  TbxSizeControl(printButton_, kButtonWidth, kButtonHeight);
  TbxMoveControl(vertical_, area.right - 1, area.top - 1);
  TbxSizeControl(vertical_, kScrollBarWidth, area.Height() + 1);
  TbxMoveControl(horizontal_, area.left - 1, area.bottom - 1);
  TbxSizeControl(horizontal_, area.Width() + 1, kScrollBarWidth);
  // A picture 800 wide in an area of 500 can scroll by 300. A fitted picture has the limit 0 both
  // ways, which makes both bars inactive.
  const Point most{zoomed_ ? std::max(frame_.Width() - area.Width(), 0) : 0,
                   zoomed_ ? std::max(frame_.Height() - area.Height(), 0) : 0};
  TbxSetControlMaximumAndPage(horizontal_, most.h, area.Width());
  TbxSetControlMaximumAndPage(vertical_, most.v, area.Height());
  TbxHiliteControl(horizontal_, most.h > 0 ? kNoPart : kControlInactive);
  TbxHiliteControl(vertical_, most.v > 0 ? kNoPart : kControlInactive);
  // A larger window lowers the limits, so an offset that was valid before may have to be pulled
  // back.
  scroll_ = {std::clamp(scroll_.h, 0, most.h), std::clamp(scroll_.v, 0, most.v)};
  TbxSetControlValue(horizontal_, scroll_.h);
  TbxSetControlValue(vertical_, scroll_.v);
}

void PictureWindow::DrawInfoWindow() {
  if (!window_) return;
  const ScopedPort port(window_);
  // Until the matching end, drawing reaches only the part of the window that needs an update. A
  // caller that wants everything repainted has to invalidate first, as ScrollTo does.
  TbxBeginUpdate(window_);
  const Rect whole = window_->portRect;
  TbxClipRect(whole);
  TbxEraseRect(whole);
  {
    const ScopedTextState text;
    TbxSetFont(kBandFont);
    const int baseline = whole.top + kBandHeight / 2 + TbxGetFontInfo().ascent / 2;
    const Rect shown = ShownPictureRect();
    // Width shown against true width: 400 of 800 gives 50. The product is taken in 64 bits so that
    // a wide picture does not overflow it, and a frame without width gives 0 instead of a division
    // by zero.
    const int scale = frame_.Width() > 0 ? int(int64_t(shown.Width()) * 100 / frame_.Width()) : 0;
    // The labels keep to the left of the button, which stays whole.
    const ScopedClip labels{Region(Rect{whole.top, whole.left, whole.top + kBandHeight - 1,
                                        printButton_->rect.left - kBandMargin})};
    const std::string labelTexts[] = {Label(kWidthLabel, frame_.Width()),
                                      Label(kHeightLabel, frame_.Height()),
                                      Label(kScaleLabel, scale, "%")};
    // In a narrow window the gaps give way first, so that the scale stays readable.
    int textWidth = 0;
    for (const std::string& label : labelTexts) textWidth += TbxTextWidth(label);
    const int room = printButton_->rect.left - kBandMargin - (whole.left + kBandMargin);
    // The room left over is shared by the two gaps between the three labels, within 6 to 16
    // pixels. With 300 of room, text of 276 gives gaps of 12, text of 250 gives 25 and so 16, and
    // text of 310 gives -5 and so 6; the clip then cuts what passes the end.
    const int gap = std::clamp((room - textWidth) / (std::ssize(labelTexts) - 1),
                               int64_t{kLeastLabelGap}, int64_t{kLabelGap});
    int left = whole.left + kBandMargin;
    for (const std::string& label : labelTexts) {
      TbxMoveTo(left, baseline);
      TbxDrawText(label);
      left += TbxTextWidth(label) + int(gap);
    }
  }
  TbxMoveTo(whole.left, whole.top + kBandHeight - 1);
  TbxLineTo(whole.right, whole.top + kBandHeight - 1);
  {
    // A picture at its own size can reach beyond the area on every side; the clip keeps it off the
    // band.
    const ScopedClip clip{Region(PictureArea())};
    TbxDrawPicture(picture_, ShownPictureRect());
  }
  // Comes after the picture, which would otherwise cover the bars' edges where they overlap the
  // area.
  TbxDrawControls(window_);
  DrawGrowBox();
  TbxEndUpdate(window_);
}

void PictureWindow::ScrollTo(Point scroll) {
  const Point before = scroll_;
  // The limits are those that Layout last gave the bars. For a fitted picture they are 0, so the
  // offset cannot leave the origin.
  scroll_ = {std::clamp(scroll.h, 0, TbxGetControlMaximum(horizontal_)),
             std::clamp(scroll.v, 0, TbxGetControlMaximum(vertical_))};
  if (scroll_ == before) return;
  TbxSetControlValue(horizontal_, scroll_.h);
  TbxSetControlValue(vertical_, scroll_.v);
  InvalidateWholeWindow(window_);
  // Drawn at once rather than at the next update event, because the loops that track a drag or a
  // held arrow call this again and again before they return to the event loop.
  DrawInfoWindow();
}

void PictureWindow::ScrollBy(Control* bar, int part) {
  const bool across = bar == horizontal_;
  const Rect area = PictureArea();
  // A page is one arrow step short of the area, so a strip of the old view stays visible: an area
  // 200 high moves by 184.
  const int page = (across ? area.Width() : area.Height()) - kArrowStep;
  int step = 0;
  if (part == kInUpButton) step = -kArrowStep;
  if (part == kInDownButton) step = kArrowStep;
  if (part == kInPageUp) step = -page;
  if (part == kInPageDown) step = page;
  ScrollTo(across ? Point{scroll_.h + step, scroll_.v} : Point{scroll_.h, scroll_.v + step});
}

// The hand: the picture follows the mouse until it is released.
void PictureWindow::DragPicture(Point start) {
  Point last = start;
  while (TbxStillDown()) {
    const Point now = TbxGetMouse();
    if (now == last) continue;
    // The offset runs against the mouse: 5 pixels to the right lower it by 5, and the picture
    // moves right. At a limit the offset stops but `last` goes on, so the picture answers as soon
    // as the mouse turns back.
    ScrollTo(scroll_ - (now - last));
    last = now;
  }
}

void PictureWindow::Zoom(int part) {
  // The window takes its new size first, since Layout reads it from the port. The offset starts
  // again at the origin, as the old one belonged to the other way of showing the picture.
  TbxZoomWindow(window_, WindowPart(part));
  zoomed_ = WindowPart(part) == WindowPart::kZoomOut;
  scroll_ = {};
  Layout();
  InvalidateWholeWindow(window_);
}

void PictureWindow::Click(const EventRecord& event) {
  if (!window_) return;
  const ScopedPort port(window_);
  const WindowHit hit = TbxFindWindow(event.where);
  if (hit.window != window_) return;
  // Its owner disposes of it; until then the close box hides it.
  if (hit.part == WindowPart::kGoAway) {
    if (TbxTrackGoAway(window_, event.where)) TbxHideWindow(window_);
    return;
  }
  if (hit.part == WindowPart::kZoomIn || hit.part == WindowPart::kZoomOut) {
    if (TbxTrackBox(window_, event.where, hit.part)) Zoom(int(hit.part));
    return;
  }
  // The layer zooms and resizes the window itself, and then reports its new size here. The
  // window at its largest shows the picture at its own size.
  if (hit.part == WindowPart::kGrow) {
    // GrowWindowInRect is given no window, so gCurrentWindow names this one until the block ends.
    const ScopedValue current(gCurrentWindow, window_);
    if (!GrowWindowInRect(event, kLeastWindow)) return;
    // An ordinary resize leaves the mode and the offset alone, and Layout then only clamps the
    // offset. They are reset just when the window reaches or leaves its largest size.
    if (IsWindowMaximized(window_) != zoomed_) {
      zoomed_ = !zoomed_;
      scroll_ = {};
    }
    Layout();
    InvalidateWholeWindow(window_);
    return;
  }
  if (hit.part != WindowPart::kContent) return;
  const Point local = window_->ToLocal(event.where);
  const ControlHit control = TbxFindControl(local, window_);
  if (control.control == printButton_) {
    if (TbxTrackControl(printButton_, local) == kInButton) TellPrintFailure(PrintPicture());
    return;
  }
  if (control.control == horizontal_ || control.control == vertical_) {
    if (control.part == kInThumb) {
      // The thumb changes the bar's value while scroll_ still holds the old offset, so ScrollTo
      // sees the difference and redraws once, on release. The other parts scroll through the
      // callback while the button is held.
      TbxTrackControl(control.control, local);
      return ScrollTo({TbxGetControlValue(horizontal_), TbxGetControlValue(vertical_)});
    }
    TbxTrackControl(control.control, local,
                    [this](Control* bar, int part) { ScrollBy(bar, part); });
    return;
  }
  // Only a picture at its own size can be dragged; a fitted one has nowhere to go.
  if (zoomed_ && PictureArea().Contains(local)) DragPicture(local);
}

// Prints the picture fitted to one page. A dialog that is cancelled, or a document that yields no
// port, skips the drawing but still closes the driver and sets the port back.
int16_t PictureWindow::PrintPicture() const {
  TbxPrOpen();
  PrintRecord record;
  TbxPrintDefault(record);
  if (TbxPrJobDialog(record)) {
    if (Port* port = BeginPrintDocument(record)) {
      BeginPrintPage(port);
      TbxDrawPicture(picture_, FitPictureInFrame(frame_, record.info.page));
      EndPrintPage(port);
      EndPrintDocument(port);
      // The spooled document goes to the printer only when the page was written without an error.
      if (TbxPrError() == kPrintNoError) TbxPrPicFile(record);
    }
  }
  TbxPrClose();
  // Printing draws in a port of its own, so the window's is made current again for the click that
  // is still being handled.
  TbxSetPort(window_);
  return TbxPrError();
}

}  // namespace zq
