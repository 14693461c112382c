/*
 * Creates a window, destroys it and sends it a client message on the same connection, so the error
 * is the server's own.
 */
#include "platform/backends/gone_window.h"

#include <X11/Xlib.h>

namespace zq::test {

bool SendToAGoneWindow() {
  Display* display = XOpenDisplay(nullptr);
  if (!display) return false;
  const Window window =
      XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 10, 10, 0, 0, 0);
  XDestroyWindow(display, window);
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = window;
  event.xclient.format = 32;
  XSendEvent(display, window, False, NoEventMask, &event);
  // The round trip brings the error in before the connection closes.
  XSync(display, False);
  XCloseDisplay(display);
  return true;
}

}  // namespace zq::test
