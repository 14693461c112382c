#pragma once

#include <string_view>
#include <vector>

#include "forms/format/object_kinds.h"
#include "platform/graphics/text_drawing.h"

// Text in a rectangle, in the current port's font. Lines are one pixel further apart than the
// font asks for.

namespace zq {

// A rectangle lower than one and a half lines shows only the first line, cut at its width.
void DrawWrappedText(std::string_view text, const Rect& rect, Justification justification);

struct WrappedTextSize {
  int widest = 0;
  int height = 0;
  int lineHeight = 0;
};
WrappedTextSize MeasureWrappedText(std::string_view text, int width);

// How many of the leading characters fit the width.
size_t FitTextToWidth(std::string_view text, int width);

// How a static text with that stored code is aligned.
Justification TextJustificationMode(ObjectJustification justification);
// The same for a value, which by default is aligned right when it is a number.
Justification ValueJustificationMode(ObjectJustification justification, bool isNumber);

// A path that is too wide loses all but its last component.
std::string TruncateWithEllipsis(std::string_view path, int maxWidth);

}  // namespace zq
