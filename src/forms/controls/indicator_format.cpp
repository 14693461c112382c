/*
 * Splits an indicator's format text into its numbers and label format, and works out how much of
 * the rectangle the labels leave for the scale. TakeFormatItem shortens the view it is given, so
 * the order of the calls in ParseIndicatorValues is the order of the parts in the text.
 */
#include "forms/controls/indicator_format.h"

#include <cmath>

#include "foundation/text/value_text.h"
#include "platform/graphics/text_drawing.h"

namespace zq {

std::string_view TakeFormatItem(std::string_view& format) {
  // Searching for an empty separator would match at once and never advance, so the whole text is
  // taken as one item instead.
  const size_t end = gItemSeparator.empty() ? std::string_view::npos : format.find(gItemSeparator);
  const std::string_view item = format.substr(0, end);
  // The last item has no separator after it, hence the limit to what is left.
  format.remove_prefix(std::min(item.size() + gItemSeparator.size(), format.size()));
  return item;
}

IndicatorValues ParseIndicatorValues(std::string_view format) {
  IndicatorValues values;
  for (double* number : {&values.minimum, &values.maximum, &values.step, &values.fourth}) {
    const double read = TextToReal(TakeFormatItem(format));
    *number = std::isfinite(read) ? read : 0;
  }
  values.formatSelector = static_cast<int16_t>(TextToLong(TakeFormatItem(format)));
  // Whatever follows the fifth item is kept whole, further separators included.
  values.formatText = format;
  return values;
}

Rect ReserveScaleLabelSpace(const Rect& rect, int16_t formatSelector, std::string_view labelText) {
  constexpr int kLabelsAfter = 2;  // below, or to the right
  constexpr int kLabelsBefore = 3;
  const int placement = formatSelector % 16;
  if (placement != kLabelsAfter && placement != kLabelsBefore) return rect;

  const FontInfo font = TbxGetFontInfo();
  const int labelWidth = TbxTextWidth(labelText.empty() ? "WWWWW" : labelText) + 10;
  const int labelHeight = font.LineHeight() + 5;
  Rect scale = rect;
  if (rect.Width() > rect.Height()) {
    placement == kLabelsAfter ? scale.bottom -= labelHeight : scale.top += labelHeight;
    // Half a label's width is kept free at both ends: a label width of 60 takes 30 from each side.
    return scale.Inset(labelWidth / 2, 0);
  }
  placement == kLabelsAfter ? scale.right -= labelWidth : scale.left += labelWidth;
  scale.top += font.ascent + font.leading;
  scale.bottom -= font.descent;
  return scale;
}

}  // namespace zq
