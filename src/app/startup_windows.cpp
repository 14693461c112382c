/*
 * Makes the two windows of the start: a start window parked off the screen, which serves as the
 * current window and port, and the splash in the middle of it. The splash stays until an event
 * arrives for some other window.
 */
#include "app/startup_windows.h"

#include "app/texts.h"
#include "foundation/resources/indexed_strings.h"
#include "platform/graphics/picture.h"
#include "platform/graphics/port_guards.h"
#include "platform/ui/frame.h"
#include "shell/process/process.h"
#include "shell/windows/program_window.h"
#include "shell/windows/window_list.h"

namespace zq {
namespace {

constexpr ResourceId kSplashPictureId = 5002;
constexpr Point kParkingCorner{-10000, -10000};

}  // namespace

void OpenStartWindow() {
  TbxDisposeWindow(std::exchange(gStartWindow, nullptr));
  const Rect standard = StandardWindowRect();
  // The bottom right corner lands on the parking corner: a standard rectangle ending at 800, 600
  // moves by -10800, -10600, so no part of it shows.
  gStartWindow = gCurrentWindow =
      NewProgramWindow({.bounds = standard.Moved(kParkingCorner - standard.BottomRight()),
                        .title = GetIndexedString(kMainWindowTitleText).ToString(),
                        .definition = kZoomDocumentWindow});
  TbxSetPort(gStartWindow);
}

void CentreSplashWindow() {
  const Rect frame = PictureFrame(TbxGetPicture(kSplashPictureId));
  gSplashWindow =
      TbxNewCWindow({.bounds = frame.CentredIn(GetScreenRect()), .definition = kShadowBoxWindow});
  SetWindowOwner(gSplashWindow, kUserProcess);
  SetWindowDrawProc(gSplashWindow, DrawSplashPicture);
  // Drawn at once, without waiting for an update event.
  DrawSplashPicture(gSplashWindow);
}

void DrawSplashPicture(Window* window) {
  const ScopedPort port(window);
  TbxDrawPicture(TbxGetPicture(kSplashPictureId), window->portRect);
}

void DismissSplashBehindDialog(const EventRecord& event) {
  // Events without a window, or for either start-up window, leave the splash up.
  if (event.window && event.window != gSplashWindow && event.window != gStartWindow) {
    CloseSplashWindow();
  }
}

}  // namespace zq
