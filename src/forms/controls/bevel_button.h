#pragma once

#include "forms/format/form_object_record.h"

// Bevel buttons and the grid palette. Drawing takes the rectangle in window coordinates.

namespace zq {

void DrawBevelButtonObject(const VariableObjectRecord& object, const Rect& rect);
// A button that is on and lit also lightens what lies under it.
void DrawLookBevelButton(const Rect& rect, bool on, bool lit, int16_t lookNumber);
// Tracks a mouse-down. True when the mouse was released inside.
bool HandleLookButtonClick(const VariableObjectRecord& object, FormObjectSpan pageObjects);
// Turns off the other bevel radio buttons of the object's group.
void ClearRadioGroup(const VariableObjectRecord& object, FormObjectSpan pageObjects);

void DrawGridPaletteObject(const VariableObjectRecord& object, const Rect& rect);
void DrawLookGridPalette(const VariableObjectRecord& object, const Rect& rect, int16_t cell);
// Nothing here calls this: previews serve the form editor, which is not part of this program.
void DrawGridPalettePreview(const VariableObjectRecord& object);
// Tracks a mouse-down. True when another cell was chosen.
bool HandleGridPaletteClick(const VariableObjectRecord& object);

}  // namespace zq
