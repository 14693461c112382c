#include "platform/backends/x_errors.h"

#include <X11/Xlib.h>

#include <cstdio>

// X's own handler ends the program on any error. SDL answers a clipboard request by writing to
// the asking program's window and sending it an event; when that program has already quit, the
// server answers BadWindow, and the tool would die with exit status 1 for a stranger's haste.
// Its own windows are SDL's to keep, so a window that has gone can only be someone else's.

namespace zq {
namespace {

XErrorHandler gEarlierHandler = nullptr;

int IgnoreGoneWindows(Display* display, XErrorEvent* error) {
  if (error->error_code == BadWindow) {
    std::fprintf(stderr, "zqtool: ignored X request %d on window 0x%lx, which has gone\n",
                 error->request_code, error->resourceid);
    return 0;
  }
  return gEarlierHandler ? gEarlierHandler(display, error) : 0;
}

}  // namespace

// Once only: a second call would find SDL's handler, which passes errors on to this one.
void IgnoreXErrorsOnGoneWindows() {
  static const XErrorHandler earlier = XSetErrorHandler(IgnoreGoneWindows);
  gEarlierHandler = earlier;
}

}  // namespace zq
