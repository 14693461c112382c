#pragma once

#include "forms/format/form_object_record.h"

// Like all painters, these add the form offset, leave the record as it is, and leave the port with
// a normal pen, black on white.

namespace zq {

void DrawRectangleObject(const ShapeRecord& shape);
void DrawRoundRectObject(const ShapeRecord& shape);
void DrawOvalObject(const ShapeRecord& shape);
void DrawLineObject(const ShapeRecord& shape);
void DrawGridObject(const ShapeRecord& grid);

inline constexpr int kRoundRectFrameCorner = 10;

// From the top left corner as stored to the bottom right, with the pen kept between the two.
void DrawLineBetweenCorners(const Rect& ends, int penWidth, int penHeight);

// Tell a printer that the lines between the two calls are hairlines.
void BeginLineWidthComment();
void EndLineWidthComment();

}  // namespace zq
