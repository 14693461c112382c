/*
 * Keeps the program's one frame: the backend that shows it, the pixels that are drawn on, and the
 * areas left beside the menu bar and tool bar. Drawing goes into gScreenBits; PresentFrame has the
 * layer compose the picture and hands the changed parts to the backend. Attaching sets up fresh
 * state and pixels, and for a backend that shows pixels also a tick hook that keeps the frame
 * going while the program is busy. Detaching undoes this and leaves an empty screen, on which the
 * routines still work.
 */
#include "platform/ui/frame.h"

#include <cstdio>

#include "platform/backends/backend.h"
#include "platform/backends/sdl_backend.h"
#include "platform/graphics/raster/strike.h"
#include "platform/text/charset.h"
#include "platform/ui/balloons.h"
#include "platform/ui/internal/compositor.h"
#include "platform/ui/internal/layer.h"

namespace zq {
namespace {

constexpr int kToolBarClientTop = 30;
constexpr int64_t kPresentIntervalMilliseconds = 16;
// A busy program shows its drawing less often, so that it is rarely caught half done.
constexpr int64_t kKeepAliveMilliseconds = 50;

// The initial values are also the state without a frame, since detaching assigns an empty
// FrameState.
struct FrameState {
  std::unique_ptr<Backend> backend;
  int toolBarStrip = 0;
  bool focused = true;
  int64_t lastPresented = 0;
};
FrameState gFrame;

bool HasPassedSincePresent(int64_t milliseconds) {
  // The absolute value lets a clock that was set back count as time passed, where a negative
  // difference would hold up the display.
  return std::abs(TbxMilliseconds() - gFrame.lastPresented) >= milliseconds;
}

void KeepFrameAlive() {
  if (!HasPassedSincePresent(kKeepAliveMilliseconds)) return;
  PresentFrame();
  layer::CollectInput();
}

void CoverFrame(Port& port) {
  port.portBits = gScreenBits;
  port.portRect = GetScreenRect();
  port.visRgn = port.portRect;
}

// The pixels come first, because CoverFrame copies gScreenBits and its bounds into both ports. The
// new pixels hold no drawing yet, so the windows and the menu bar are repainted.
void UseFramePixels(Point size) {
  layer::AllocateFramePixels(size);
  CoverFrame(*layer::ChromePort());
  CoverFrame(*TbxGetWMgrPort());
  layer::RepaintAllWindows();
  layer::RepaintMenuBar();
}

}  // namespace

namespace layer {

Backend* FrameBackend() { return gFrame.backend.get(); }

// Never freed, because ports may still be selected while the program ends.
Port* ChromePort() {
  static Port* const port = new Port;
  return port;
}

void ResizeFrame(Point size) {
  // From 800 by 600 to 1000 by 700 the growth is (200, 100); a frame made smaller gives negative
  // numbers.
  const Point growth = size - GetScreenRect().BottomRight();
  if (growth == Point{}) return;
  UseFramePixels(size);
  FollowFrameSize(growth);
  if (gFrameHooks.resized) gFrameHooks.resized();
}

void SetFrameFocused(bool focused) { gFrame.focused = focused; }

// A call within 16 milliseconds of the last present does nothing and is not made up for later.
void PresentFrameSoon() {
  if (HasPassedSincePresent(kPresentIntervalMilliseconds)) PresentFrame();
}

}  // namespace layer

Port* TbxGetWMgrPort() {
  static Port* const port = new Port;
  return port;
}

bool TbxAttachFrame(const FrameOptions& options) {
  std::string problem;
  auto backend = OpenSdlBackend(TbxTranslateText(options.title), options.placement, problem);
  if (!backend) {
    std::fprintf(stderr, "zqtool: cannot open a window: %s\n", problem.c_str());
    return false;
  }
  TbxAttachFrame(std::move(backend));
  return true;
}

void TbxAttachFrame(std::unique_ptr<Backend> backend) {
  gFrame = {.backend = std::move(backend)};
  // Whatever the program does before it first draws text goes on while the fonts are found.
  StartLoadingFonts();
  layer::ResetEvents();
  layer::ResetScrap();
  layer::ResetCursor();
  UseFramePixels(gFrame.backend->FrameSize());
  if (gFrame.backend->ShowsPixels()) TbxSetTickPollHook(KeepFrameAlive);
}

void TbxDetachFrame() {
  // The hook goes first, so that reading the ticks during the steps below cannot present a
  // half-closed frame. The windows and menus go while the backend still exists.
  TbxSetTickPollHook({});
  TbxRemoveBalloon();
  layer::CancelWindowGesture();
  layer::CloseAllWindows();
  layer::DisposeAllMenus();
  layer::ResetEvents();
  gFrame = {};
  UseFramePixels({});
}

bool IsFrameAttached() { return gFrame.backend != nullptr; }

Rect GetScreenRect() { return gScreenBits.bounds; }

Rect GetFrameClientRect() {
  Rect rect = GetScreenRect();
  if (gFrame.toolBarStrip > 0) rect.top = kToolBarClientTop;
  return rect;
}

Rect GetFrameWorkArea() {
  Rect rect = GetScreenRect();
  // The limit matters on a very low or empty screen: without a frame the bottom is 0, and a top of
  // 24 would turn the rectangle inside out.
  rect.top = std::min(kMenuBarHeight + gFrame.toolBarStrip, rect.bottom);
  return rect;
}

// Taking back more than was given leaves a strip of 0.
void ShiftMdiClient(int pixels) { gFrame.toolBarStrip = std::max(0, gFrame.toolBarStrip + pixels); }

int GetFullScreenWidth() { return gFrame.backend ? gFrame.backend->DesktopSize().h : 0; }
int GetFullScreenHeight() { return gFrame.backend ? gFrame.backend->DesktopSize().v : 0; }

Rect GetFramePlacement() { return gFrame.backend ? gFrame.backend->Placement() : Rect{}; }

void SetFrameTitle(std::string_view title) {
  if (gFrame.backend) gFrame.backend->SetTitle(TbxTranslateText(title));
}

void RaiseFrame() {
  if (gFrame.backend) gFrame.backend->Raise();
}

bool IsFrameWindowIconic() { return gFrame.backend && gFrame.backend->IsMinimised(); }
bool IsFrameFocused() { return gFrame.focused; }

void PresentFrame() {
  if (!gFrame.backend || !gFrame.backend->ShowsPixels()) return;
  gFrame.lastPresented = TbxMilliseconds();
  const std::vector<Rect> changed = layer::Compose();
  gFrame.backend->Present(layer::ComposedBits(), changed);
}

BitMap ComposedFrame() {
  PresentFrame();
  // Needed although PresentFrame composes too, since that returns early when there is no backend
  // or it shows no pixels.
  layer::Compose();
  return layer::ComposedBits();
}

}  // namespace zq
