#pragma once

#include "forms/format/form_object_record.h"
#include "forms/looks/look.h"

// The objects that show no value: texts, pictures, subforms' places, groups and group boxes.

namespace zq {

struct FieldArray;

void DrawTextObject(const TextRecord& text);
void DrawFormPictureObject(const PictureRecord& object);
// With `drawName`, a box that names what the subform shows. Its rows are the runtime's to draw.
void DrawSubformObject(const SubformRecord& subform, const FieldArray* fields, bool drawName);
void DrawGroupFrame(const ObjectGroupRecord& group);
void DrawGroupBoxObject(const TextRecord& box);

// Both in the current font. The second is a single line in fixed colours.
void DrawGroupBoxFrame(const Rect& rect, std::string_view caption,
                       ObjectJustification justification, const Look* look);
// Nothing here calls this: group boxes here are drawn with their look (DrawGroupBoxFrame).
void DrawGroupBoxCaptionOld(const Rect& rect, std::string_view caption);

// Whether a point of the window lies in the first line of a static text or a group box.
// Nothing here calls this: hit tests on captions serve the form editor, not part of this program.
bool PointInFirstLine(Point point, const TextRecord& text);

}  // namespace zq
