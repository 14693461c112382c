/*
 * Applies pen, fill, line-end, text, justification and corner changes to lists of drawing objects
 * and answers with a mask of what changed. A list setter puts its one value in an otherwise
 * default record, names the field with a change bit, and walks the list from last to first,
 * entering groups. The per-object function writes the fields the mask names, and Noted then marks
 * the object and adds the bits to the area's change mask. For a chart, pen, fill and text changes
 * go to its selected part instead. SaveAttributesForUndo reads the values objects hold at that
 * moment, so it has to run before the setter whose change is to be undone.
 */
#include "chart/objects/attribute_walkers.h"

#include "chart/objects/chart_calls.h"
#include "chart/objects/chart_objects.h"
#include "chart/objects/undo.h"
#include "chart/text/text_objects.h"
#include "chart/text/text_records.h"

namespace zq {
namespace {

// A chart part's attribute mask.
enum PartMaskBits : int16_t {
  // Single bits, so they combine: width with colour is 8 | 4 = 12. Width is used for pens only.
  kPartPattern = 1,
  kPartShade = 2,
  kPartColour = 4,
  kPartWidth = 8,
};

// A group's members as the walkers take a list.
std::vector<DrawObject*> MembersOf(ObjectList& members) {
  // The pointers are borrowed from the group, so the list is good only while the group keeps these
  // members.
  std::vector<DrawObject*> list;
  list.reserve(members.size());
  for (auto& member : members) list.push_back(member.get());
  return list;
}

// Zero bits leave both the object and the area untouched, so an object that ignored a change is
// not marked changed. The bits are handed back so that callers can return them directly.
uint32_t Noted(ChartArea& area, DrawObject& object, uint32_t bits) {
  if (bits == 0) return 0;
  object.Set(kObjectChanged, true);
  area.changeMask |= bits;
  return bits;
}

// Runs the object walker from the last object to the first; a group whose members changed is
// changed itself.
template <class Visit>
uint32_t WalkFromLast(ChartArea& area, std::span<DrawObject* const> list, const Visit& visit) {
  // The union of what the visits answered; one object that took the change is enough to set a bit.
  uint32_t bits = 0;
  for (auto each = list.rbegin(); each != list.rend(); ++each) {
    DrawObject& object = **each;
    if (ObjectList* members = object.Members()) {
      const std::vector<DrawObject*> inner = MembersOf(*members);
      const uint32_t changed = WalkFromLast(area, inner, visit);
      // The visit is never run on the group itself. Its members' bits reached the area's mask
      // through Noted, so only the group's own flag is left to set. An empty group gives 0 and
      // stays unmarked.
      if (changed) object.Set(kObjectChanged, true);
      bits |= changed;
    } else {
      bits |= visit(object);
    }
  }
  return bits;
}

// Translates change bits to the chart part's own numbering: pen width with pen colour gives 8 | 4
// = 12. Bits that are not about pens are dropped, and 0 tells the caller that there is nothing to
// set.
int16_t PartPenMask(uint32_t mask) {
  int16_t part = 0;
  if (mask & kChangedPenWidth) part |= kPartWidth;
  if (mask & kChangedPenPattern) part |= kPartPattern;
  if (mask & kChangedPenShade) part |= kPartShade;
  if (mask & kChangedPenColour) part |= kPartColour;
  return part;
}

// As for pens, but a fill has no width, so the result lies within 0 to 7.
int16_t PartFillMask(uint32_t mask) {
  int16_t part = 0;
  if (mask & kChangedFillPattern) part |= kPartPattern;
  if (mask & kChangedFillShade) part |= kPartShade;
  if (mask & kChangedFillColour) part |= kPartColour;
  return part;
}

// Type values count from 1 and mask bits from 0: type value 1 tests bit 0, type value 3 tests bit
// 2 (mask 4). A type value of 0 would shift by a negative count, so the numbering must keep
// starting at 1.
bool InTypeMask(const DrawObject& object, uint16_t typeMask) {
  return (typeMask >> (int(object.type) - 1) & 1) != 0;
}

// Flattens groups in list order. A group's own type is never tested, only its members' types.
// Results are appended to `out`, which is what lets the recursion gather into one list.
void CollectOfTypes(std::span<DrawObject* const> list, uint16_t typeMask,
                    std::vector<DrawObject*>& out) {
  for (DrawObject* object : list) {
    if (ObjectList* members = object->Members())
      CollectOfTypes(MembersOf(*members), typeMask, out);
    else if (InTypeMask(*object, typeMask))
      out.push_back(object);
  }
}

}  // namespace

// Setting a size and adding to it both count as a size change, and text colour is reported as fill
// colour. Style bits not listed here add nothing.
uint32_t TextMaskToChangeMask(int textMask) {
  uint32_t bits = 0;
  if (textMask & kStyleFont) bits |= kChangedFont;
  if (textMask & (kStyleSize | kStyleAddSize)) bits |= kChangedTextSize;
  if (textMask & kStyleFace) bits |= kChangedTextStyle;
  if (textMask & kStyleColour) bits |= kChangedFillColour;
  return bits;
}

// Copies only the fields the mask names; the rest of `values` is ignored. Bits are reported for
// what was written, without comparing old and new, so setting an equal value still counts as a
// change. Pattern and shade each report both bits, because either one replaces the pen's paint.
uint32_t ApplyPenToRecordByMask(uint32_t mask, const PenAttributes& values, PenAttributes& pen) {
  uint32_t bits = 0;
  if (mask & kChangedPenWidth) {
    pen.width = values.width;
    bits |= kChangedPenWidth;
  }
  if (mask & kChangedPenPattern) {
    pen.kind = values.kind;
    pen.pattern = values.pattern;
    bits |= kChangedPenPattern | kChangedPenShade;
  }
  if (mask & kChangedPenShade) {
    // This step comes after the pattern step, so when the mask holds both, the shade decides: the
    // kind ends as 1 whatever kind was copied above.
    pen.kind = 1;
    pen.SetShade(values.Shade());
    bits |= kChangedPenPattern | kChangedPenShade;
  }
  if (mask & kChangedPenColour) {
    pen.colour = values.colour;
    bits |= kChangedPenColour;
  }
  return bits;
}

// Null stands for an object without a pen of its own here, such as a chart or a bitmap; callers
// must test for it.
PenAttributes* GetObjectAttributeField(DrawObject& object) {
  switch (object.type) {
    case DrawObjectType::kText:
    case DrawObjectType::kRectangle:
    case DrawObjectType::kPolygon:
    case DrawObjectType::kArc:
    case DrawObjectType::kLine: return ObjectPen(object);
    default: return nullptr;
  }
}

// Answers 0 when the object is no chart, when the mask holds no pen bit, or when SetPartPen
// answers false. Otherwise the answer is the pen bits of the request itself, so a pattern request
// reports the pattern bit alone, unlike a pen record.
uint32_t ChartPartPenFromMask(ChartArea& area, uint32_t mask, const PenAttributes& values,
                              DrawObject& object) {
  auto* chart = std::get_if<ChartRecord>(&object.data);
  const int16_t partMask = PartPenMask(mask);
  if (!chart || partMask == 0) return 0;
  if (!SetPartPen(area, GetSelectedChartPart(area, *chart), partMask, values, *chart)) return 0;
  return mask & (kChangedPenWidth | kChangedPenPattern | kChangedPenShade | kChangedPenColour);
}

uint32_t ChartPartFillFromMask(ChartArea& area, uint32_t mask, const FillAttributes& values,
                               DrawObject& object) {
  auto* chart = std::get_if<ChartRecord>(&object.data);
  const int16_t partMask = PartFillMask(mask);
  if (!chart || partMask == 0) return 0;
  if (!SetPartFill(area, GetSelectedChartPart(area, *chart), partMask, values, *chart)) return 0;
  return mask & (kChangedFillPattern | kChangedFillShade | kChangedFillColour);
}

uint32_t ApplyPenToObjectByMask(ChartArea& area, uint32_t mask, const PenAttributes& values,
                                DrawObject& object) {
  if (object.type == DrawObjectType::kChart)
    return Noted(area, object, ChartPartPenFromMask(area, mask, values, object));
  // Charts had to be taken out before this point, since they give null here and would be passed
  // over.
  PenAttributes* pen = GetObjectAttributeField(object);
  if (!pen) return 0;
  return Noted(area, object, ApplyPenToRecordByMask(mask, values, *pen));
}

uint32_t ApplyPenToListByMask(ChartArea& area, uint32_t mask, const PenAttributes& values,
                              std::span<DrawObject* const> list) {
  return WalkFromLast(area, list, [&](DrawObject& object) {
    return ApplyPenToObjectByMask(area, mask, values, object);
  });
}

uint32_t SetListPenPaint(ChartArea& area, uint8_t kind, const PatternBytes& pattern,
                         std::span<DrawObject* const> list) {
  PenAttributes values;
  // Only kind and pattern are filled in, since the pattern bit makes the record function read
  // nothing else. The default width and colour never reach an object.
  values.kind = kind;
  values.pattern = pattern;
  return ApplyPenToListByMask(area, kChangedPenPattern, values, list);
}

uint32_t SetListPenShade(ChartArea& area, int16_t shade, std::span<DrawObject* const> list) {
  PenAttributes values;
  values.SetShade(shade);
  return ApplyPenToListByMask(area, kChangedPenShade, values, list);
}

uint32_t SetListPenColour(ChartArea& area, PackedColour colour, std::span<DrawObject* const> list) {
  PenAttributes values;
  values.colour = colour;
  return ApplyPenToListByMask(area, kChangedPenColour, values, list);
}

uint32_t SetListPenWidth(ChartArea& area, int16_t width, std::span<DrawObject* const> list) {
  PenAttributes values;
  values.width = width;
  return ApplyPenToListByMask(area, kChangedPenWidth, values, list);
}

uint32_t ApplyFillToRecordByMask(uint32_t mask, const FillAttributes& values,
                                 FillAttributes& fill) {
  uint32_t bits = 0;
  if (mask & kChangedFillPattern) {
    fill.kind = values.kind;
    fill.pattern = values.pattern;
    bits |= kChangedFillPattern | kChangedFillShade;
  }
  if (mask & kChangedFillShade) {
    fill.kind = 1;
    // Only the first two pattern bytes carry the shade; any further bytes of the fill keep what
    // they held.
    fill.pattern[0] = values.pattern[0];
    fill.pattern[1] = values.pattern[1];
    bits |= kChangedFillPattern | kChangedFillShade;
  }
  if (mask & kChangedFillColour) {
    fill.colour = values.colour;
    bits |= kChangedFillColour;
  }
  return bits;
}

uint32_t ApplyFillToObjectByMask(ChartArea& area, uint32_t mask, const FillAttributes& values,
                                 DrawObject& object) {
  if (object.type == DrawObjectType::kChart)
    return Noted(area, object, ChartPartFillFromMask(area, mask, values, object));
  if (auto* bitmap = std::get_if<BitmapData>(&object.data)) {
    // A bitmap keeps its tint's mode and shade where the undo of fills reads them.
    uint32_t bits = 0;
    // A bitmap takes shade and colour only. A pattern request leaves bits at 0, so the bitmap is
    // neither altered nor marked.
    if (mask & kChangedFillShade) {
      bitmap->colourMode = 1;
      bitmap->copyPlain = uint16_t(values.Shade());
      bits |= kChangedFillShade;
    }
    if (mask & kChangedFillColour) {
      bitmap->colour = values.colour;
      bits |= kChangedFillColour;
    }
    return Noted(area, object, bits);
  }
  // Lines and text objects are passed over with 0; the colour of text is set through the text
  // attributes instead.
  const bool shape = object.type == DrawObjectType::kRectangle ||
                     object.type == DrawObjectType::kPolygon || object.type == DrawObjectType::kArc;
  FillAttributes* fill = shape ? ObjectFill(object) : nullptr;
  if (!fill) return 0;
  return Noted(area, object, ApplyFillToRecordByMask(mask, values, *fill));
}

uint32_t ApplyFillToListByMask(ChartArea& area, uint32_t mask, const FillAttributes& values,
                               std::span<DrawObject* const> list) {
  return WalkFromLast(area, list, [&](DrawObject& object) {
    return ApplyFillToObjectByMask(area, mask, values, object);
  });
}

uint32_t SetListFillPaint(ChartArea& area, uint8_t kind, const PatternBytes& pattern,
                          std::span<DrawObject* const> list) {
  FillAttributes values;
  values.kind = kind;
  values.pattern = pattern;
  return ApplyFillToListByMask(area, kChangedFillPattern, values, list);
}

uint32_t SetListFillShade(ChartArea& area, int16_t shade, std::span<DrawObject* const> list) {
  FillAttributes values;
  // The shade is stored high byte first: 0x1234 becomes 0x12, 0x34. The cast to unsigned makes a
  // negative shade split by its bit pattern, so -2 (0xFFFE) becomes 0xFF, 0xFE.
  values.pattern[0] = uint8_t(uint16_t(shade) >> 8);
  values.pattern[1] = uint8_t(shade);
  return ApplyFillToListByMask(area, kChangedFillShade, values, list);
}

uint32_t SetListFillColour(ChartArea& area, PackedColour colour,
                           std::span<DrawObject* const> list) {
  FillAttributes values;
  values.colour = colour;
  return ApplyFillToListByMask(area, kChangedFillColour, values, list);
}

// Objects other than lines answer 0 and stay unmarked, so a mixed selection can be passed whole.
uint32_t SetLineAttributesByMask(ChartArea& area, uint32_t mask, const LineEndValues& values,
                                 DrawObject& object) {
  auto* line = std::get_if<LineData>(&object.data);
  if (!line) return 0;
  uint32_t bits = 0;
  if (mask & kChangedLineEndStyle) {
    line->endStyle = values.endStyle;
    bits |= kChangedLineEndStyle;
  }
  if (mask & kChangedArrows) {
    line->arrows = values.arrows;
    bits |= kChangedArrows;
  }
  return Noted(area, object, bits);
}

uint32_t ApplyLineAttrsToListByMask(ChartArea& area, uint32_t mask, const LineEndValues& values,
                                    std::span<DrawObject* const> list) {
  return WalkFromLast(area, list, [&](DrawObject& object) {
    return SetLineAttributesByMask(area, mask, values, object);
  });
}

uint32_t SetListLineEndStyle(ChartArea& area, uint8_t style, std::span<DrawObject* const> list) {
  // The arrows field stays at its default, and the mask keeps it from being written to the line.
  return ApplyLineAttrsToListByMask(area, kChangedLineEndStyle, {.endStyle = style}, list);
}

uint32_t SetListArrowEnds(ChartArea& area, uint8_t arrows, std::span<DrawObject* const> list) {
  return ApplyLineAttrsToListByMask(area, kChangedArrows, {.arrows = arrows}, list);
}

uint32_t ApplyTextAttributesToTextObject(ChartArea& area, bool wholeText, int textMask,
                                         const TextStyle& style, DrawObject& object) {
  auto* text = std::get_if<TextData>(&object.data);
  // Leaves before the record is opened when there is no text record or the mask holds no style
  // bit, so nothing is laid out again for an empty request.
  if (!text || !text->text || (textMask & (kStyleAll | kStyleAddSize)) == 0) return 0;
  TextEdit* record = text->text.get();
  // The begin and end calls bracket the style change: the state returned here must go back to
  // EndTextRecordCall with the same record. The layout follows only after the bracket is closed.
  const TextRecordCall call = BeginTextRecordCall(wholeText, true, record);
  ApplyTextStyle(false, textMask, style, record);
  EndTextRecordCall(call, record);
  LayoutTextObject(area, object);
  return Noted(area, object, TextMaskToChangeMask(textMask));
}

// Has its own walk instead of WalkFromLast because new text attributes can change an object's
// extent, so a group needs its bounds computed again. Inner groups finish first, so an outer group
// is measured from members that are already up to date.
uint32_t ApplyTextAttributesToList(ChartArea& area, int textMask, const TextStyle& style,
                                   std::span<DrawObject* const> list) {
  uint32_t bits = 0;
  for (auto each = list.rbegin(); each != list.rend(); ++each) {
    DrawObject& object = **each;
    if (ObjectList* members = object.Members()) {
      const std::vector<DrawObject*> inner = MembersOf(*members);
      const uint32_t changed = ApplyTextAttributesToList(area, textMask, style, inner);
      if (changed) {
        RecomputeObjectBounds(object);
        object.Set(kObjectChanged, true);
      }
      bits |= changed;
    } else if (auto* chart = std::get_if<ChartRecord>(&object.data)) {
      const ExternalTextAttributes external{
          .font = style.font.font, .style = int16_t(style.font.face), .size = style.font.size,
          .red = style.colour.red, .green = style.colour.green, .blue = style.colour.blue};
      // When the part does not take the text change, the chart is skipped: it adds no bits, is not
      // marked and its rectangle is not updated.
      if (!SetPartText(area, GetSelectedChartPart(area, *chart), int16_t(textMask), external,
                       *chart))
        continue;
      bits |= Noted(area, object, TextMaskToChangeMask(textMask));
      UpdateChartRectFromObject(area, object);
    } else {
      // In a list, each text object is changed as a whole.
      bits |= ApplyTextAttributesToTextObject(area, true, textMask, style, object);
    }
  }
  return bits;
}

uint32_t SetTextObjectJustification(ChartArea& area, int8_t code, DrawObject& object) {
  auto* text = std::get_if<TextData>(&object.data);
  if (!text || !text->text) return 0;
  // Code 1 is centre and -1 is right; every other code, 0 included, gives the default
  // justification.
  const Justification justification = code == 1    ? Justification::kCentre
                                      : code == -1 ? Justification::kRight
                                                   : Justification::kDefault;
  SetTextJustification(false, justification, text->text.get());
  LayoutTextObject(area, object);
  return Noted(area, object, kChangedJustification);
}

uint32_t SetListJustification(ChartArea& area, int8_t justification,
                              std::span<DrawObject* const> list) {
  uint32_t bits = 0;
  for (auto each = list.rbegin(); each != list.rend(); ++each) {
    DrawObject& object = **each;
    if (ObjectList* members = object.Members()) {
      const uint32_t changed = SetListJustification(area, justification, MembersOf(*members));
      if (changed) {
        // Members were laid out again, so the group's bounds are recomputed, but only if at least
        // one of them took the change.
        RecomputeObjectBounds(object);
        object.Set(kObjectChanged, true);
      }
      bits |= changed;
    } else {
      bits |= SetTextObjectJustification(area, justification, object);
    }
  }
  return bits;
}

uint32_t SetListCornerValue(ChartArea& area, int32_t corner, std::span<DrawObject* const> list) {
  // The return type is spelled out because the plain 0 below is an int while Noted gives uint32_t,
  // and a lambda cannot deduce one type from both.
  return WalkFromLast(area, list, [&](DrawObject& object) -> uint32_t {
    auto* rect = std::get_if<RectangleData>(&object.data);
    if (!rect) return 0;
    rect->corner = corner;
    return Noted(area, object, kChangedCorner);
  });
}

void SaveAttributesForUndo(ChartArea& area, AttributeKind kind, uint16_t typeMask,
                           std::span<DrawObject* const> list) {
  std::vector<DrawObject*> objects;
  CollectOfTypes(list, typeMask, objects);
  // With no object of the wanted types nothing is recorded, so no empty undo entry arises.
  if (objects.empty()) return;
  AttributeChangeList changes{kind, {}};
  for (DrawObject* object : objects) {
    AttributeChange element = ReadAttribute(*object, kind);
    // The saved value is tied to its object by id, not by pointer.
    element.objectId = object->id;
    changes.elements.push_back(element);
  }
  RecordAttributeChange(area, std::move(changes));
}

}  // namespace zq
