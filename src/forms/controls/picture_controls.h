#pragma once

#include "forms/format/form_object_record.h"

// The picture pop-up menu and the picture button, which show one cell of a picture that is cut
// into a grid. Drawing takes the rectangle in window coordinates.

namespace zq {

struct EventRecord;

void DrawPicturePopupValue(const VariableObjectRecord& object, const Rect& rect);
void DrawPictureButtonValue(const VariableObjectRecord& object, const Rect& rect);
// The first cell, whatever the variable holds.
// Nothing here calls this: previews serve the form editor, which is not part of this program.
void DrawPictureGridPreview(const VariableObjectRecord& object, const Rect& rect);

// True when a cell was chosen.
bool HandlePicturePopupClick(const VariableObjectRecord& object, const EventRecord& event);
// Steps through the cells while the mouse is held. True when the click took effect.
bool HandlePictureButtonClick(const VariableObjectRecord& object, const EventRecord& event,
                              int16_t formLookNumber);

}  // namespace zq
