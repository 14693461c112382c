#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "chart/chart_area.h"

// The value of one attribute that all the objects of a list carrying it share, groups entered
// where the attribute lives in the members; and the current attributes that the menus mark: the
// selection's when something is selected, else the area's defaults for new objects.

namespace zq {

enum class CommonValue : int16_t {
  kShared = 0,  // one value, returned
  kMixed = 1,   // the objects differ: the walker's mixed value is returned
  kAbsent = 2,  // no object carries it: the mixed value too
};

using ObjectRefs = std::vector<DrawObject*>;

CommonValue GetSelectionCommonAngle(const ObjectRefs& list, int16_t& angle);  // 0 to 359
// Fill records (of rectangles, polygons and arcs; a bitmap's tint) compare by kind and shade or
// pattern, not by colour; the kind is 255 when mixed.
CommonValue GetSelectionCommonAttributes(const ObjectRefs& list, FillAttributes& fill);
// The fill colour.
CommonValue GetSelectionCommonAttributesB(const ObjectRefs& list, PackedColour& colour);
// The pen records (a text's frame), compared as the fills.
CommonValue GetSelectionCommonAttributesC(const ObjectRefs& list, PenAttributes& pen);
// The pen colour, whatever the name says.
CommonValue GetSelectionCommonFillValue(const ObjectRefs& list, PackedColour& colour);
CommonValue GetSelectionCommonLineWidth(const ObjectRefs& list, int16_t& width);  // mixed -1
// Nothing here calls this: no menu item or command reads a line's end style; lines draw their
// arrowheads with style 1, which they are made with.
CommonValue GetSelectionCommonLineEndStyle(const ObjectRefs& list, int16_t& style);
CommonValue GetSelectionCommonArrowKind(const ObjectRefs& list, int16_t& arrows);
CommonValue GetSelectionCommonCornerRadius(const ObjectRefs& list, int32_t& corner);
CommonValue GetSelectionCommonJustification(const ObjectRefs& list, int8_t& justification);

// Font and size 65535 when they differ, the colour kMixedColour, the face the faces' common bits
// (32768 when none).
struct CurrentTextStyle {
  uint16_t font = 0;
  uint16_t size = 0;
  uint16_t face = 0;
  PackedColour colour = 0;
};
// The style of the texts.
CommonValue GetSelectionCommonAttributesD(const ObjectRefs& list, CurrentTextStyle& style);
// What is the same throughout the text record's selection (its whole text with `wholeText`):
// font, size, face and colour, each with its mixed marker where it is not.
CurrentTextStyle GetContinuousTextStyle(bool wholeText, TextEdit* record);
// The name that every field link of the list shows (its reference, up to 255 characters); empty
// when they differ or there is none.
CommonValue GetLinkListCommonName(const std::vector<FieldTextRecord>& links, Str255& name);
// The common link name of the texts with field links.
CommonValue GetSelectionCommonLinkName(const ObjectRefs& list, Str255& name);

// The handlers of the text menus (font, size, style, colour, justification): the selected texts,
// or the text being typed in, or without either the area's default for new texts. A size from
// the last item of the size menu is the size dialog's.
void FontMenuChoice(ChartArea& area, int item);
void SizeMenuChoice(ChartArea& area, int item);
void StyleMenuChoice(ChartArea& area, int item);
void JustificationMenuChoice(ChartArea& area, int item);
void ColourMenuChoice(ChartArea& area, int item, PackedColour colour);
void IgnoreMenuChoice(ChartArea& area, int item);

// What the menus mark.
struct PaintValue {
  uint8_t kind = 0;
  PackedColour colour = 0;
  std::array<uint8_t, 8> pattern{};
};
CurrentTextStyle GetCurrentTextAttributes(ChartArea& area);
// One field of GetCurrentTextAttributes.
uint16_t GetCurrentFontId(ChartArea& area);
uint16_t GetCurrentFontSize(ChartArea& area);
uint16_t GetCurrentFontStyle(ChartArea& area);
PackedColour GetCurrentTextColor(ChartArea& area);
int GetCurrentTextJustification(ChartArea& area);
PaintValue GetCurrentFillPaint(ChartArea& area);
PaintValue GetCurrentPenPaint(ChartArea& area);
int16_t GetCurrentLineWidth(ChartArea& area);
int GetCurrentLineEnds(ChartArea& area);

}  // namespace zq
