#pragma once

#include "forms/format/form_object_record.h"
#include "forms/looks/look.h"

// Handing forms and their objects to the looks.

namespace zq {

// Null for an object that follows the current look.
inline const Look* LookProcOf(const FormObjectRecord& object) {
  return LookProcForNumber(object.lookNumber);
}

// Makes the colours the port's, as the object's look understands them.
void SetColorsFromLongs(int32_t foreColor, int32_t backColor,
                        const FormObjectRecord* object = nullptr);
inline void ApplyObjectColors(const FormObjectRecord& object) {
  SetColorsFromLongs(object.foreColor, object.backColor, &object);
}

// A request to draw, with the object's frame and colours. A field or variable adds its text, which
// the block only refers to, and is enabled.
LookParamBlock PrepareLookBlock(const FormObjectRecord& object, LookKind kind, const Rect& rect);

// The frame that the object asks of its look, if any. `subKind` tunes the 3D variations.
void DrawObjectFrame(const FormObjectRecord& object, const Rect& rect, uint8_t subKind);

// The look's background. On paper it is always that of the flat look.
void DrawLookFrame(const Rect& rect, const Look* look = nullptr);

// A line or frame in the look of the program's dialogs.
// Nothing here calls this: no dialog here draws the look's shapes apart from its objects.
void DrawDialogLookShape(const Rect& rect, LookKind kind, LookVariation variation);

// The bar of the progress thermometer, which remembers what it shows.
struct ThermometerBar {
  LookParamBlock block;
  int span = 0;  // in pixels; 0 until the bar has been drawn, and to have it drawn again
};
ThermometerBar InitLookDrawBlock(const Rect& rect);
// After the first time, draws only when the value has moved on by half a pixel.
void DrawThermometerBar(ThermometerBar& bar, const IndicatorRecord& scale, double value);

}  // namespace zq
