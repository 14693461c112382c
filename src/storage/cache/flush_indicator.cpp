/*
 * Shows a window with one picture in the lower left corner of the frame's work area when the
 * object is made, and closes it when the object goes. Without a frame or without the picture no
 * window is made, and the destructor then has nothing to close.
 */
#include "storage/cache/flush_indicator.h"

#include "platform/graphics/picture.h"
#include "platform/graphics/port_guards.h"
#include "platform/resources/resources.h"
#include "platform/ui/frame.h"
#include "platform/ui/windows.h"
#include "shell/windows/window_list.h"

namespace zq {
namespace {

constexpr int16_t kFlushPicture = 4424;
constexpr int kWidth = 184;
constexpr int kHeight = 28;
constexpr int kMargin = 10;

}  // namespace

FlushIndicator::FlushIndicator() {
  if (!IsFrameAttached()) return;
  const ScopedResFile neverTheDatabases(kSystemResFile);
  const PicHandle picture = TbxGetPicture(kFlushPicture);
  if (!picture) return;
  const ScopedPort port;
  const Rect area = GetFrameWorkArea();
  // With a work area whose bottom is 700, the window reaches from 662 down to 690.
  const Point corner{area.left + kMargin, area.bottom - kMargin - kHeight};
  SetNextWindowClass(WindowClass::kTip);
  window_ = NewProcessWindow({.bounds = Rect::FromSize(corner, kWidth, kHeight),
                              .definition = kPlainBoxWindow,
                              .place = WindowPlace::InFront()});
  TbxSetPort(window_);
  TbxDrawPicture(picture, window_->portRect);
  PresentFrame();
}

FlushIndicator::~FlushIndicator() {
  if (window_) CloseProcessWindow(window_);
}

}  // namespace zq
