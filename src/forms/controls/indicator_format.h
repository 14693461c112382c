#pragma once

#include <string_view>

#include "platform/graphics/geometry.h"
#include "platform/text/pstring.h"

namespace zq {

// Stands between the parts of an indicator's or a picture grid's format. Set at start-up.
inline Str31 gItemSeparator = ";";

// Takes the text up to the next separator, and that separator, off the front of `format`.
std::string_view TakeFormatItem(std::string_view& format);

// The parts of the format of a thermometer, ruler or dial. A grid palette keeps its columns and
// rows in the first two. Missing parts are 0, and the numbers are always finite.
struct IndicatorValues {
  double minimum = 0;
  double maximum = 0;
  double step = 0;
  double fourth = 0;
  int16_t formatSelector = 0;  // the low four bits place the labels
  Str255 formatText;           // the labels' display format
};

IndicatorValues ParseIndicatorValues(std::string_view format);

// What remains of a scale's rectangle beside its labels, in the current port's font.
Rect ReserveScaleLabelSpace(const Rect& rect, int16_t formatSelector, std::string_view labelText);

}  // namespace zq
