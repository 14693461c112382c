#pragma once

#include "platform/graphics/picture.h"
#include "platform/graphics/port.h"

// Drawing without flicker. The program has one offscreen world, and one process at a time owns it.
// That process's begin and end calls nest, and the outermost end copies the result to the window.
// Any other process meanwhile draws straight into its window.

namespace zq {

// How long the world lives. Any other number makes a world for each use.
inline constexpr int16_t kOffscreenNever = -3;
inline constexpr int16_t kOffscreenKeepAlways = -4;
inline constexpr int16_t kOffscreenKeepOnRequest = -5;

// Takes effect when nobody owns the world. Returns the mode that was asked for before.
int16_t SetOffscreenMode(int16_t mode);
// Nothing here calls this: no drawing here keeps the offscreen world beyond its own use.
void KeepOffscreenWorld();
// Nothing here calls this: no drawing here keeps the offscreen world beyond its own use.
void ReleaseOffscreenWorld(int16_t mode);

// Makes the world current, erased and with the port's font and colours. When that can't be done,
// drawing simply goes on in the current port.
void BeginOffscreenDrawing(const Rect& rect, Port* port);
void BeginOffscreenDrawingInPort(const Rect& rect);
// Over the running process's drawing rectangle in the current window.
// Nothing here calls this: what draws over that rectangle gives it to ScopedOffscreenDrawing.
void BeginProcessOffscreenDrawing();
void EndOffscreenDrawing();
// Ends a level without showing what was drawn.
void LeaveOffscreenLevel();
// Shows the running process's drawing rectangle and goes on drawing offscreen.
// Nothing here calls this: no drawing here shows its image before it ends.
void FlushOffscreenToWindow();
// Makes the real port current and copies the rectangle into it.
void CopyOffscreenToWindow(const Rect& rect);

// 0 unless the running process owns the world.
int GetOffscreenLevel();
// Whether any process does.
bool IsOffscreenWorldInUse();
// The real port if `port` is the world, else `port` itself.
Port* OffscreenPortFor(Port* port);

// Draws a picture so that it appears at once, not piece by piece.
void DrawPictureOffscreen(PicHandle picture, const Rect& rect);

// Draws a rectangle of the current port offscreen until the end of the scope.
class [[nodiscard]] ScopedOffscreenDrawing : Pinned {
 public:
  explicit ScopedOffscreenDrawing(const Rect& rect) { BeginOffscreenDrawingInPort(rect); }
  ~ScopedOffscreenDrawing() { EndOffscreenDrawing(); }
};

}  // namespace zq
