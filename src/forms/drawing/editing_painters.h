#pragma once

#include "forms/controls/boolean_choice.h"
#include "forms/controls/indicator_format.h"
#include "forms/format/form_object_record.h"

// Objects as a form's designer sees them: with their names and titles, and without values.

namespace zq {

struct FieldArray;

void DrawFieldPlaceholder(const FieldObjectRecord& object, const FieldArray* fields);
void DrawVariableObject(VariableObjectRecord& object);

// The rest take window coordinates and draw in the current font and colours.
void DrawBooleanLabels(std::string_view format, const Rect& rect, BooleanChoice value);
// A thermometer or a ruler. Without a value these two show only the scale.
void DrawBarIndicator(const Rect& rect, VariableObjectKind kind, const IndicatorValues& scale,
                      std::optional<double> value);
void DrawDialIndicator(const Rect& rect, const IndicatorValues& scale, std::optional<double> value);
void DrawChartAreaObject(VariableObjectRecord& object, const Rect& rect);
// The triangle in the top left corner of an object that has a method.
void DrawMethodMarker(const DataObjectRecord& object, const Rect& rect);

// Outlines, in the current pen's pattern and mode, for dragging objects about.
// Nothing here calls this: outlines serve the form editor, which is not part of this program.
void DrawShapeOutline(FormObjectType type, int penWidth, int penHeight, const Rect& rect);
// Nothing here calls this: outlines serve the form editor, which is not part of this program.
void DrawFormObjectOutline(const FormObjectRecord& object, const Rect& rect);
// Nothing here calls this: outlines serve the form editor, which is not part of this program.
void DrawFormObjectOutlines(FormObjectSpan objects, bool includeUnmarked);
// Nothing here calls this: outlines serve the form editor, which is not part of this program.
inline void DrawMarkedObjectOutlines(FormObjectSpan objects) {
  DrawFormObjectOutlines(objects, false);
}

}  // namespace zq
