#pragma once

#include <string_view>

#include "platform/graphics/geometry.h"
#include "platform/memory/bytes.h"
#include "platform/system/scoped.h"
#include "platform/ui/events.h"

// A window that shows a picture. A band at the top gives the picture's width and height and the
// scale at which it is shown, beside a button that prints it. Below, the picture is fitted into
// the window, keeping its proportions and centred; the zoom box shows it at its own size instead,
// and then the scroll bars and the hand move it.

namespace zq {

struct Control;
struct Window;

class PictureWindow : Pinned {
 public:
  static constexpr int kBandHeight = 30;

  PictureWindow(Bytes picture, std::string_view title, const Rect& bounds);
  ~PictureWindow();

  Window* GetWindow() const { return window_; }
  // At the picture's own size.
  bool IsZoomed() const { return zoomed_; }
  Point Scroll() const { return scroll_; }
  // Where the picture is drawn, in the window.
  Rect PictureArea() const;
  Rect ShownPictureRect() const;
  Control* PrintButton() const { return printButton_; }

  // The whole of its update.
  void DrawInfoWindow();
  // A mouse-down in the window. The close box hides it; the button prints the picture, and tells
  // the user when that failed.
  void Click(const EventRecord& event);
  // On one page, fitted into it, through the job dialog. The driver's error; 0 when it printed.
  int16_t PrintPicture() const;

 private:
  void Layout();
  void ScrollTo(Point scroll);
  void ScrollBy(Control* bar, int part);
  void DragPicture(Point start);
  void Zoom(int part);

  Bytes picture_;
  Rect frame_;
  Window* window_ = nullptr;
  Control* printButton_ = nullptr;
  Control* vertical_ = nullptr;
  Control* horizontal_ = nullptr;
  bool zoomed_ = false;
  Point scroll_;
};

}  // namespace zq
