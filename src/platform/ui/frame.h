#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/graphics/bitmap.h"

// The frame is the program's one window on the desktop. Its pixels are the global coordinates: the
// menu bar lies along the top, and the program's windows below it.

namespace zq {

class Backend;
struct Window;

inline constexpr int kMenuBarHeight = 24;
inline int GetMenuBarHeight() { return kMenuBarHeight; }
// Nothing here calls this: the menu's items here are as high as the bar (GetMenuBarHeight).
inline int GetMenuBarItemHeight() { return kMenuBarHeight; }

struct FrameOptions {
  std::string title;
  // On the desktop. The frame takes a good place itself when this is empty or does not fit.
  Rect placement;
};

// The hooks run inside the layer's event routines, on whatever stack called those. Any may be
// empty.
struct FrameHooks {
  // The frame's close button. Without a hook a quit request is posted.
  std::function<void()> closeRequested;
  std::function<void()> resized;
  // Besides the suspend or resume event.
  std::function<void(bool focused)> focusChanged;
  std::function<void(const std::vector<std::filesystem::path>& files)> filesDropped;
  // A window needs drawing while the layer runs a loop of its own that delivers no events, as in a
  // file dialog.
  std::function<void(Window* window)> windowExposed;
  // Whether the user may drag, resize or zoom a window. Without a hook: unless a modal dialog
  // stands in front of it.
  std::function<bool(Window* window)> mayHandleWindow;
  // After the user resized or zoomed it, and the mouse-down at kResizedMark was posted.
  std::function<void(Window* window)> windowResized;
  std::function<void()> menuOpening;
};
inline FrameHooks gFrameHooks;

// Opens the frame on the desktop. Without a display it says so on standard error and gives false.
[[nodiscard]] bool TbxAttachFrame(const FrameOptions& options);
void TbxAttachFrame(std::unique_ptr<Backend> backend);
// Closes it, and frees every window and menu.
void TbxDetachFrame();
// Without a frame every routine still works, on no pixels, and no input ever comes.
bool IsFrameAttached();

Rect GetScreenRect();  // global: (0, 0) to its width and height
// The same, but starting at 30 while the tool bar takes its strip.
Rect GetFrameClientRect();
// What the menu bar and the tool bar leave: a zoomed window fills it.
Rect GetFrameWorkArea();
// Gives the tool bar a strip below the menu bar, or with a negative amount takes it back.
void ShiftMdiClient(int pixels);
int GetFullScreenWidth();
// Nothing here calls this: only the tool bar sizes to the screen, and only to its width.
int GetFullScreenHeight();

Rect GetFramePlacement();  // for FrameOptions
void SetFrameTitle(std::string_view title);
void RaiseFrame();  // and restores it when it is minimised
// Nothing here calls this: RaiseFrame restores a minimised frame itself.
bool IsFrameWindowIconic();
bool IsFrameFocused();

// Shows what was drawn. Event routines and TbxTickCount do so by themselves.
void PresentFrame();
// The frame as the user sees it, with shadows and open menus.
BitMap ComposedFrame();

}  // namespace zq
