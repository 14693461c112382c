#pragma once

#include <functional>

#include "forms/looks/look.h"
#include "forms/looks/strokes.h"

// What the four looks are made of; look.cpp has the table that says which look uses which.

namespace zq {

// Looks 1 to 4.
enum class LookStyle : uint8_t { kFlat, kOnWhite, kOnFace, kGreyRamp };

using LookPainter = void(LookParamBlock& block, LookStyle style);

// Looks 1 to 3.
LookPainter DrawLookBackground, DrawLookLine, DrawLookRectFrame, DrawLookGroupBox,
    DrawLookObjectFrame, DrawLookOvalFrame, DrawLookPopupBox, DrawBevelButtonLook1, DrawGridPalette,
    DrawScaleLooks1to3, DrawDialLooks1to3;

// Look 4. Its caller saves and restores the pen and the colours.
LookPainter DrawBackgroundLook4, DrawLineLook4, DrawRectFrameLook4, DrawGroupBoxLook4,
    DrawObjectFrameLook4, DrawOvalFrameLook4, DrawPopupBoxLook4, DrawBevelButtonLook4,
    DrawGridPaletteLook4, DrawScaleLook4, DrawDialLook4;

// All looks.
LookPainter DrawLookRoundRectFrame, DrawLookPushButton, DrawLookCheckOrRadio, DrawLookSwitch,
    SetLookColours, TrackPushButton, TrackCheckOrRadio, TrackSwitch, TrackBevelButton,
    TrackGridPalette;

// Calls `show` with true, and again each time the mouse leaves or enters the rectangle while its
// button is down. Leaving `limit` ends that early. Returns whether the mouse ended inside.
bool TrackInside(const Rect& rect, const std::function<void(bool inside)>& show,
                 const Rect& limit = kWideOpenRect);

}  // namespace zq
