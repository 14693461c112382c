/*
 * Draws the visible rows of a list whose elements come either from an array or from a series of
 * numbered variables. The bound variable's value decides which: it yields the row count and the
 * selected row first, and is then passed along for each element. The font is set once for the
 * whole area, and the row height and the text positions are both measured from it.
 */
#include "forms/controls/scrollable_area.h"

#include "forms/bound_variable.h"
#include "forms/drawing/clipping.h"
#include "forms/drawing/pixel_effects.h"
#include "forms/drawing/printing_port.h"
#include "forms/drawing/value_display.h"
#include "foundation/drawing/print_pages.h"
#include "foundation/text/number_format.h"
#include "foundation/text/value_text.h"
#include "platform/graphics/graphics.h"
#include "platform/graphics/picture.h"

namespace zq {
namespace {

constexpr int kPrintWithoutAreaClips = 1;

// The sign is dropped before the conversion, so -3 counts as 3. Anything but a real counts as 0.
int32_t WholeMagnitude(const TypedValue& value) {
  return value.Is(ValueKind::kReal) ? TypedValue::Real(std::abs(value.AsReal())).AsLong() : 0;
}

// Booleans come first, so a format has no effect on them. Plain text is cut to what a Str255 can
// hold and then at the first carriage return, since a row shows one line.
std::string ElementText(const TypedValue& element, std::string_view format) {
  if (element.Is(ValueKind::kBoolean)) return BooleanToText(element.AsBoolean()).ToString();
  if (!format.empty()) return FormatDisplayValue(element, format);
  switch (element.Kind()) {
    case ValueKind::kReal: return RealToText(element.AsReal()).ToString();
    case ValueKind::kInteger:
    case ValueKind::kLongint: return std::to_string(element.AsLong());
    case ValueKind::kDate:
      return DateToText(element.AsDate(), DateFormat::kNumericPadded).ToString();
    case ValueKind::kTime:
      return TimeToText(element.AsLong(), TimeFormat::kHourMinuteSecond).ToString();
    default: {
      const std::string_view text = element.AsText().substr(0, Str255::kCapacity);
      return std::string(text.substr(0, text.find('\r')));
    }
  }
}

}  // namespace

// In the numbered form, variable 0 holds the number of rows and the area's own variable the
// selected one. Any other kind of value gives no rows.
AreaRows GetAreaRows(const VariableObjectRecord& area, const TypedValue& value) {
  if (const ValueArray* array = value.AsArray()) return {array->Count(), array->current};
  if (!value.Is(ValueKind::kReal)) return {};
  return {WholeMagnitude(FindNumberedVariable(area, 0)), WholeMagnitude(value)};
}

void DrawScrollableArea(const VariableObjectRecord& area, const Rect& rect) {
  const BoundVariable variable = FindBoundVariable(area);
  const AreaRows rows = GetAreaRows(area, variable.value);
  Rect rowsRect = rect;
  if (area.scrollBar) rowsRect.right -= kObjectScrollBarWidth;
  std::optional<ScopedClipWhenAllowed> clip;
  // The optional lets the clip be skipped for one print mode, yet last until the function ends
  // when it is set.
  if (!IsDrawingToPrinter() || gPrintMode != kPrintWithoutAreaClips) clip.emplace(rowsRect);
  TbxEraseRect(rowsRect);
  TbxSetFont(area.style);
  TbxTextMode(TransferMode::kSrcOr);

  // A height of at least 1 makes every step move down, so the loop below ends at the bottom of the
  // area.
  const int lineHeight = std::max(TbxGetFontInfo().LineHeight(), 1);
  Rect row = Rect::FromSize(rowsRect.TopLeft(), rowsRect.Width(), lineHeight);
  // `firstRow` is the number of rows scrolled past: 3 starts at element 4. Only whole rows are
  // drawn, so 50 pixels with a height of 16 show three.
  for (int32_t element = area.firstRow + 1; element <= rows.count && row.bottom <= rowsRect.bottom;
       ++element, row = row.Moved(0, lineHeight)) {
    DrawListElement(area, variable.value, element, row);
    if (element == rows.selected && !IsDrawingToPrinter()) TbxInvertRect(row);
  }
  if (variable.disabled) GrayOutRect(rowsRect);
}

void DrawListElement(const VariableObjectRecord& area, const TypedValue& value, int32_t element,
                     const Rect& row) {
  if (element < 1) return;
  const ValueArray* array = value.AsArray();
  const TypedValue shown = array ? array->Get(element) : FindNumberedVariable(area, element);
  if (shown.Is(ValueKind::kPicture)) {
    // The picture keeps its own size from the row's top left corner, and the clip stops it from
    // running into the rows below.
    const ScopedClipWithin clip(row);
    TbxDrawPicture(shown.AsBytes(), PictureFrame(shown.AsBytes()).MovedTo(row.TopLeft()));
    return;
  }
  const std::string text = ElementText(shown, area.text);
  const ObjectJustification justification = area.style.justification;
  // Without an explicit justification numbers go to the right and all else to the left.
  const bool right = justification == ObjectJustification::kRight ||
                     (justification == ObjectJustification::kDefault && shown.IsNumber());
  const FontInfo font = TbxGetFontInfo();
  // The text stays one pixel from the edge, and the leading is added above the ascent to reach the
  // baseline.
  TbxMoveTo(right ? row.right - TbxTextWidth(text) - 1 : row.left + 1,
            row.top + font.ascent + font.leading);
  TbxDrawText(text);
}

}  // namespace zq
