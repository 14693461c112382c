#pragma once

#include "platform/graphics/geometry.h"

// The grow box, the scroll bars and the corner button of a document window. Unless they are given
// a window these work on gCurrentWindow, or draw in the current port.

namespace zq {

struct Control;
struct EventRecord;
struct Window;

void DrawGrowBox();
// Nothing here calls this: no window here takes away a grow box that it drew.
void EraseGrowBox();

// Follow a mouse-down in the grow box; true when the size changed. Sizes are width and height.
bool GrowWindowWithinSizes(const EventRecord& event, Point least, Point most);
bool GrowWindowInRect(const EventRecord& event, const Rect& least);
// Leaves the window the current port.
void InvalidateWholeWindow(Window* window);
// Between the whole frame and `userState`, which is global and is updated on the way out.
// Nothing here calls this: the windows here zoom with the layer's TbxZoomWindow.
void ZoomWindowInFrame(Rect& userState);

// Lays the bars along the right and bottom of the area, and notes the process's entry area.
// Nothing here calls this: the windows with scroll bars here place their own.
void PlaceScrollBars(const Rect& area, Control* vertical, Control* horizontal);

// The button in the lower left corner.
// Nothing here calls this: no window here has the corner button.
void DrawCornerButton(bool pressed);
// Nothing here calls this: no window here has the corner button.
bool PointInCornerButton(Point local);
// Nothing here calls this: no window here has the corner button.
void DrawCornerIcon(const Rect& rect, bool pressed);
// These follow the mouse until the button is released, and say whether it was inside.
// Nothing here calls this: no window here has the corner button.
bool TrackCornerButton();
// Nothing here calls this: no window here has the corner icon.
bool TrackRectInvert(const Rect& rect);

// The largest rectangle of the picture's proportions that fits the frame, in its middle.
Rect FitPictureInFrame(const Rect& picture, const Rect& frame);
// Frames `cellCount` square cells, laid out in columns, and erases the rest of the port.
// Nothing here calls this: no window here lays out a grid of cells.
void DrawCellGridBackground(int cellCount, int columns, int scrollOffset);

}  // namespace zq
