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
// Fill records compare by kind and shade or pattern, not by colour; the kind is 255 when mixed.
CommonValue GetSelectionCommonFill(const ObjectRefs& list, FillAttributes& fill);
CommonValue GetSelectionCommonFillColour(const ObjectRefs& list, PackedColour& colour);
CommonValue GetSelectionCommonPen(const ObjectRefs& list, PenAttributes& pen);
CommonValue GetSelectionCommonPenColour(const ObjectRefs& list, PackedColour& colour);
CommonValue GetSelectionCommonLineWidth(const ObjectRefs& list, int16_t& width);  // mixed -1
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
CommonValue GetSelectionCommonTextStyle(const ObjectRefs& list, CurrentTextStyle& style);

// What the menus mark.
struct PaintValue {
  uint8_t kind = 0;
  PackedColour colour = 0;
  std::array<uint8_t, 8> pattern{};
};
CurrentTextStyle GetCurrentTextAttributes(ChartArea& area);
int GetCurrentTextJustification(ChartArea& area);
PaintValue GetCurrentFillPaint(ChartArea& area);
PaintValue GetCurrentPenPaint(ChartArea& area);
int16_t GetCurrentLineWidth(ChartArea& area);
int GetCurrentLineEnds(ChartArea& area);

}  // namespace zq
