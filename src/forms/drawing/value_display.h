#pragma once

#include <string>

#include "forms/format/form_object_record.h"
#include "language/values/typed_value.h"
#include "platform/graphics/picture_trailer.h"

// How a display format shows a value.

namespace zq {

// The format of a date, a time or a picture is a number: its first character when that is a
// control character, else its length.
int DisplayFormatCode(std::string_view format);

// Of a number, text, date or time; empty for any other kind.
std::string FormatDisplayValue(const TypedValue& value, std::string_view format);

// Fills `rect` with the background colour and draws the value there, in the object's font and
// format.
void DrawValueText(const DataObjectRecord& object, const TypedValue& value, const Rect& rect);

enum class PictureDisplay {
  kCentred = 1,
  kScaled = 2,  // as is any code that is not listed
  kPlaced = 3,  // as the picture's trailer says, on whatever is there
  kTopLeft = 4,
  kProportional = 5,
  kProportionalCentred = 6,
};
PictureDisplay PictureDisplayOf(std::string_view format);

// Where a picture with that frame goes in `rect`, for all but kPlaced.
Rect PictureTargetRect(const Rect& frame, const Rect& rect, PictureDisplay display);

// `picture` may be empty.
void DrawPictureValue(ByteSpan picture, const Rect& rect, PictureDisplay display);

}  // namespace zq
