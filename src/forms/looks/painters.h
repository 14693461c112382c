#pragma once

#include <functional>
#include <optional>

#include "forms/looks/look.h"
#include "forms/looks/strokes.h"

// What the four looks are made of; look.cpp has the table that says which look uses which.

namespace zq {

using LookPainter = void(LookParamBlock& block, LookStyle style);
// A frame painter that may leave the variation to its caller.
using LookFramePainter = LookDrawn(LookParamBlock& block, LookStyle style);
// Returns the object's new value after a release inside, and nothing otherwise.
using LookTracker = std::optional<int16_t>(LookParamBlock& block, LookStyle style);

// Looks 1 to 3.
LookPainter DrawLookBackground, DrawLookLine, DrawLookGroupBox, DrawLookObjectFrame,
    DrawLookPopupBox, DrawBevelButtonLook1, DrawGridPalette, DrawScaleLooks1to3, DrawDialLooks1to3;
LookFramePainter DrawLookRectFrame, DrawLookOvalFrame;

// Look 4. Its caller saves and restores the pen and the colours.
LookPainter DrawBackgroundLook4, DrawLineLook4, DrawRectFrameLook4, DrawGroupBoxLook4,
    DrawObjectFrameLook4, DrawPopupBoxLook4, DrawBevelButtonLook4, DrawGridPaletteLook4,
    DrawScaleLook4, DrawDialLook4;
LookFramePainter DrawOvalFrameLook4;

// All looks.
LookPainter DrawLookPushButton, DrawLookCheckOrRadio, DrawLookSwitch;
LookFramePainter DrawLookRoundRectFrame;
// The block's two colour numbers become the port's colours.
void SetLookColours(const LookParamBlock& block, LookStyle style);
LookTracker TrackPushButton, TrackCheckOrRadio, TrackSwitch, TrackBevelButton, TrackGridPalette;

// Calls `show` with true, and again each time the mouse leaves or enters the rectangle while its
// button is down. Leaving `limit` ends that early. Returns whether the mouse ended inside.
bool TrackInside(const Rect& rect, const std::function<void(bool inside)>& show,
                 const Rect& limit = kWideOpenRect);

}  // namespace zq
