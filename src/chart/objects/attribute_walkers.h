#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "chart/chart_area.h"
#include "chart/objects/attributes.h"

// The walkers that put a masked change of attributes on a list of objects. They descend into
// groups, hand charts' changes to their selected part, mark every object they change with
// kObjectChanged and answer the change bits of what they changed; those bits also go into the
// area's change mask, so that its published items are refreshed.

namespace zq {

// The change mask's bits, one class of attribute each.
enum ChangeBits : uint32_t {
  kChangedPosition = 0x3C0,
  kChangedRotation = 0x400,
  kChangedFillPattern = 0x800,
  kChangedFillColour = 0x1000,  // also a text's colour
  kChangedPenPattern = 0x2000,
  kChangedPenColour = 0x4000,
  kChangedPenWidth = 0x8000,
  kChangedLineEndStyle = 0x10000,
  kChangedArrows = 0x20000,
  kChangedFont = 0x40000,
  kChangedTextSize = 0x80000,
  kChangedTextStyle = 0x100000,
  kChangedJustification = 0x200000,
  kChangedCorner = 0x800000,
  kChangedFillShade = 0x4000000,
  kChangedPenShade = 0x8000000,
  kChangedSize = 0x30003F0,
};

// What a text mask (kStyleFont, kStyleFace, kStyleSize, kStyleColour) changes.
uint32_t TextMaskToChangeMask(int textMask);

// Pens: kChangedPenWidth the width, kChangedPenPattern the kind and pattern, kChangedPenShade
// kind 1 and the shade (the first two pattern bytes), kChangedPenColour the colour.
uint32_t ApplyPenToRecordByMask(uint32_t mask, const PenAttributes& values, PenAttributes& pen);
uint32_t ApplyPenToObjectByMask(ChartArea& area, uint32_t mask, const PenAttributes& values,
                                DrawObject& object);
uint32_t ApplyPenToListByMask(ChartArea& area, uint32_t mask, const PenAttributes& values,
                              std::span<DrawObject* const> list);
uint32_t SetListPenPaint(ChartArea& area, uint8_t kind, const PatternBytes& pattern,
                         std::span<DrawObject* const> list);
uint32_t SetListPenShade(ChartArea& area, int16_t shade, std::span<DrawObject* const> list);
uint32_t SetListPenColour(ChartArea& area, PackedColour colour, std::span<DrawObject* const> list);
uint32_t SetListPenWidth(ChartArea& area, int16_t width, std::span<DrawObject* const> list);

// Fills: kChangedFillPattern, kChangedFillShade, kChangedFillColour; bitmaps take a shade and a
// colour.
uint32_t ApplyFillToRecordByMask(uint32_t mask, const FillAttributes& values,
                                 FillAttributes& fill);
uint32_t ApplyFillToObjectByMask(ChartArea& area, uint32_t mask, const FillAttributes& values,
                                 DrawObject& object);
uint32_t ApplyFillToListByMask(ChartArea& area, uint32_t mask, const FillAttributes& values,
                               std::span<DrawObject* const> list);
uint32_t SetListFillPaint(ChartArea& area, uint8_t kind, const PatternBytes& pattern,
                          std::span<DrawObject* const> list);
uint32_t SetListFillShade(ChartArea& area, int16_t shade, std::span<DrawObject* const> list);
uint32_t SetListFillColour(ChartArea& area, PackedColour colour,
                           std::span<DrawObject* const> list);

// Lines: kChangedLineEndStyle the end style, kChangedArrows the arrowhead ends.
struct LineEndValues {
  uint8_t endStyle = 1;
  uint8_t arrows = 0;
};
// One line: the bits applied, which also mark it changed and go into the area's change mask.
uint32_t SetLineAttributesByMask(ChartArea& area, uint32_t mask, const LineEndValues& values,
                                 DrawObject& object);
uint32_t ApplyLineAttrsToListByMask(ChartArea& area, uint32_t mask, const LineEndValues& values,
                                    std::span<DrawObject* const> list);
// Nothing here calls this: no menu item or command sets a line's end style.
uint32_t SetListLineEndStyle(ChartArea& area, uint8_t style, std::span<DrawObject* const> list);
uint32_t SetListArrowEnds(ChartArea& area, uint8_t arrows, std::span<DrawObject* const> list);

// Texts: the parts of `textMask` of the style, on the whole text of text objects and on the
// selected part of charts.
uint32_t ApplyTextAttributesToTextObject(ChartArea& area, bool wholeText, int textMask,
                                         const TextStyle& style, DrawObject& object);
uint32_t ApplyTextAttributesToList(ChartArea& area, int textMask, const TextStyle& style,
                                   std::span<DrawObject* const> list);
// 0 left, 1 centre, -1 right.
uint32_t SetTextObjectJustification(ChartArea& area, int8_t justification, DrawObject& object);
uint32_t SetListJustification(ChartArea& area, int8_t justification,
                              std::span<DrawObject* const> list);
uint32_t SetListCornerValue(ChartArea& area, int32_t corner, std::span<DrawObject* const> list);

// A chart's selected part: the masks above turned into the part's (1 pattern, 2 shade, 4 colour,
// 8 width) and its answer back into change bits.
uint32_t ChartPartPenFromMask(ChartArea& area, uint32_t mask, const PenAttributes& values,
                              DrawObject& chart);
uint32_t ChartPartFillFromMask(ChartArea& area, uint32_t mask, const FillAttributes& values,
                               DrawObject& chart);

// The pen record of an object (a text's frame); null for the types without one.
PenAttributes* GetObjectAttributeField(DrawObject& object);

// Object types as bits (type t is bit t - 1), for choosing the objects whose attribute an undo
// keeps.
enum ObjectTypeMask : uint16_t {
  kTypesText = 0x1,
  kTypesRectangle = 0x10,
  kTypesLine = 0x80,
  kTypesShapes = 0x70,              // rectangles, polygons, arcs
  kTypesFilled = 0x78,              // bitmaps and shapes
  kTypesWithPen = 0xF1,             // texts and the shapes with lines
  kTypesAll = 0x1FF,
};

// Begins an attribute undo that keeps the present value of the attribute of every object of the
// list (groups entered) whose type is in the mask. Nothing is begun when no object qualifies.
void SaveAttributesForUndo(ChartArea& area, AttributeKind kind, uint16_t typeMask,
                           std::span<DrawObject* const> list);

}  // namespace zq
