#pragma once

#include "forms/looks/controls_3d.h"
#include "forms/looks/grey_ramp.h"
#include "forms/looks/look.h"

// The pieces of look 4, for its own painters and for objects that are put together from them. Each
// leaves the port's pen and colours as it found them.

namespace zq {

// An outline with `cut` pixels taken off each corner, in the port's pen and colour.
void FrameCutCorners(const Rect& rect, int cut);
void DrawLookFrameVariation(const Rect& rect, LookVariation variation);
void DrawDoubleFrameLook4(const Rect& rect, int32_t colour);
// An object frame round `block.rect`; with `outlined`, a line lies between the two.
// Nothing here calls this: look 4 is drawn through the look table, which has no such entry.
void FrameLook4(const LookParamBlock& block, bool outlined);

// GrayOutRect, with the look's own background as the face that stays.
void GrayOutLook4(const Rect& rect);

void DrawSunkenBoxLook4(const LookParamBlock& block);
// The sunken box with its text, and an arrow button at its right edge.
// Nothing here calls this: look 4 is drawn through the look table, which has no such entry.
void DrawDropDownBoxLook4(const LookParamBlock& block);

void DrawPushButtonLook4(const Rect& rect, std::string_view title, const ControlState& state);
// Outline, face and title alone.
void DrawButtonLook4NoRing(const Rect& rect, std::string_view title, const ControlState& state);
// A bevel button with a face of its own, and edges `thickness` pixels wide.
// Nothing here calls this: look 4 is drawn through the look table, which has no such entry.
void DrawBevelButtonVariantLook4(const Rect& rect, const ControlState& state, int thickness);

// The mark of a check box or a radio button, at the rectangle's left edge.
void DrawMarkLook4(const Rect& rect, MarkKind kind, const ControlState& state);

// The text if it fits the width; else as much as does, with an ellipsis.
std::string TruncateTextWithEllipsis(std::string_view text, int maxWidth);

}  // namespace zq
