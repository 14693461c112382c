#pragma once

#include "forms/drawing/value_painters.h"
#include "forms/format/form_record.h"

// Drawing lists of objects into the current port. Each routine leaves the clip as it was and the
// port's text in the application font, size 12, plain.

namespace zq {

// What the data objects of a list show.
struct FormDrawing {
  const FieldArray* fields = nullptr;    // of the form's table
  const RecordBuffer* record = nullptr;  // whose field values are shown
  bool values = true;                    // else only the frames of fields and variables
  bool subformNames = false;
  int16_t backgroundLook = 0;  // the look number of the running form
  const FormObjectRecord* currentObject = nullptr;
};

// These paint the background and draw within the running process's drawing rectangle.
void DrawFormObjects(FormObjectSpan objects, const FormDrawing& drawing = {});
// Draws data objects and lines wherever they lie, and subforms with their names.
void DrawFormObjectsExact(FormObjectSpan objects, const FormDrawing& drawing);
// Takes the fields' values from prepared texts.
void PrintFormObjects(FormObjectSpan objects, const FieldArray* fields, PreparedFieldTexts texts,
                      bool drawValues);

// Only the values of fields and variables, without the background.
// Nothing here calls this: entry draws each value with its entry state, object by object.
void DrawObjectValues(FormObjectSpan objects, const FieldArray* fields, const RecordBuffer* record);

// The editing style: names in place of values. `area` is in form coordinates.
void DrawObjectList(FormObjectSpan objects, const Rect& area, const FieldArray* fields);
// Nothing here calls this: entry draws its pages itself, object by object.
void DrawObjectsByMark(FormObjectSpan objects, bool includeMarked, const Rect& area,
                       const FieldArray* fields);

// Whether they overlap with their edges counted; a line counts as one pixel thick.
bool ObjectTouchesRect(const Rect& area, const Rect& objectRect, FormObjectType type);

}  // namespace zq
