/*
 * Answers what the objects of a list have in common and carries out the choices of the text menus.
 * The GetSelectionCommon functions hand a small reader per attribute to a shared walk, or do their
 * own walk for text styles and link names, and return a CommonValue next to the value. The
 * GetCurrent functions build on them: they ask the selection first and fall back to the area's
 * defaults when no selected object carries the attribute. The MenuChoice handlers turn an item
 * number into a value and pass it to the selection setters.
 */
#include "chart/editor/common_attributes.h"

#include <cstdlib>
#include <optional>
#include <string>

#include "chart/editor/chart_menus.h"
#include "chart/editor/menu_dispatch.h"
#include "chart/editor/selection_setters.h"
#include "chart/module/chart_globals.h"
#include "chart/objects/object_drawing.h"
#include "chart/objects/undo.h"
#include "chart/text/text_records.h"
#include "platform/graphics/font.h"
#include "platform/ui/menus.h"

namespace zq {
namespace {

// Visits the list in order; the first value met is the reference and the first difference ends
// the walk. With `descend`, a group stands for its members' walk.
template <typename T, typename ValueOf, typename Same>
CommonValue Walk(const ObjectRefs& list, bool descend, ValueOf valueOf, Same same,
                 std::optional<T>& found) {
  // `found` is shared by all levels of the recursion, so a group's members are compared with a
  // value met before the group, and a value first met inside a group becomes the reference for
  // what follows it.
  for (DrawObject* object : list) {
    if (descend && object->type == DrawObjectType::kGroup) {
      ObjectRefs members;
      for (const auto& member : *object->Members()) members.push_back(member.get());
      // Only kMixed needs passing up: a shared or absent result of the members is already told by
      // `found`.
      if (Walk<T>(members, descend, valueOf, same, found) == CommonValue::kMixed)
        return CommonValue::kMixed;
      continue;
    }
    const std::optional<T> value = valueOf(*object);
    // An object that does not carry the attribute is skipped and does not make the list mixed.
    if (!value) continue;
    if (!found)
      found = value;
    else if (!same(*found, *value))
      return CommonValue::kMixed;
  }
  return found ? CommonValue::kShared : CommonValue::kAbsent;
}

// Walks with plain equality. `out` is written in every case, with the mixed value for kAbsent as
// well as kMixed, so a default that the caller put there beforehand is lost.
template <typename T, typename ValueOf>
CommonValue WalkFor(const ObjectRefs& list, bool descend, ValueOf valueOf, T mixed, T& out) {
  std::optional<T> found;
  const CommonValue result = Walk<T>(
      list, descend, valueOf, [](const T& a, const T& b) { return a == b; }, found);
  out = result == CommonValue::kShared ? *found : mixed;
  return result;
}

// Pen and fill records compare by kind, then by shade or pattern.
template <typename Record>
bool SameLook(const Record& a, const Record& b) {
  // Colour takes no part: two records of kind 2 with the same pattern but different colours count
  // as alike. Any kind other than 1 and 2 has nothing further to compare.
  if (a.kind != b.kind) return false;
  if (a.kind == 1) return a.Shade() == b.Shade();
  if (a.kind == 2) return a.pattern == b.pattern;
  return true;
}

// Gives a bitmap's tint the shape of a fill, so that bitmaps and filled objects can be compared in
// one walk. Objects with neither give nothing.
std::optional<FillAttributes> FillValueOf(DrawObject& object) {
  if (FillAttributes* fill = ObjectFill(object)) return *fill;
  if (auto* bitmap = std::get_if<BitmapData>(&object.data)) {
    FillAttributes tint;
    tint.kind = bitmap->colourMode;
    tint.colour = bitmap->colour;
    tint.pattern = {};
    // The 16 bits go high byte first into the first two pattern bytes, 0x1234 becoming 0x12 and
    // 0x34; the other bytes stay zero so that equal tints compare equal.
    tint.pattern[0] = uint8_t(bitmap->copyPlain >> 8);
    tint.pattern[1] = uint8_t(bitmap->copyPlain);
    return tint;
  }
  return std::nullopt;
}

std::optional<PenAttributes> PenValueOf(DrawObject& object) {
  if (PenAttributes* pen = ObjectPen(object)) return *pen;
  return std::nullopt;
}

// Returns a list by value, empty without a selection. The objects it points to still belong to the
// area.
ObjectRefs SelectionOf(ChartArea& area) {
  return area.selection ? area.selection->members : ObjectRefs();
}

// Uses the numbers that JustificationMenuChoice passes to the setter: 1 for centre, -1 for right,
// 0 for the rest.
int8_t JustificationOf(const TextEdit& text) {
  switch (text.justification) {
    case Justification::kCentre: return 1;
    case Justification::kRight: return -1;
    default: return 0;
  }
}

}  // namespace

// A negative angle gets one full turn added before comparing, so -90 and 270 both read 270 and are
// shared. The mixed value 0 is also a real angle; only the returned CommonValue tells them apart.
CommonValue GetSelectionCommonAngle(const ObjectRefs& list, int16_t& angle) {
  return WalkFor<int16_t>(
      list, true,
      [](DrawObject& o) {
        return std::optional<int16_t>(int16_t(o.angle < 0 ? o.angle + 360 : o.angle));
      },
      0, angle);
}

CommonValue GetSelectionCommonAttributes(const ObjectRefs& list, FillAttributes& fill) {
  std::optional<FillAttributes> found;
  const CommonValue result =
      Walk<FillAttributes>(list, true, FillValueOf, SameLook<FillAttributes>, found);
  // Kind 255 is written for an absent fill too, so callers must check for kAbsent before they use
  // the record.
  fill = result == CommonValue::kShared ? *found : FillAttributes{.kind = 255};
  return result;
}

// Asks for the colour apart from the record, because SameLook passes over it. A bitmap's tint
// colour takes part as well.
CommonValue GetSelectionCommonAttributesB(const ObjectRefs& list, PackedColour& colour) {
  return WalkFor<PackedColour>(
      list, true,
      [](DrawObject& o) -> std::optional<PackedColour> {
        if (auto fill = FillValueOf(o)) return fill->colour;
        return std::nullopt;
      },
      kMixedColour, colour);
}

CommonValue GetSelectionCommonAttributesC(const ObjectRefs& list, PenAttributes& pen) {
  std::optional<PenAttributes> found;
  const CommonValue result =
      Walk<PenAttributes>(list, true, PenValueOf, SameLook<PenAttributes>, found);
  // As with fills, 255 stands for both mixed and absent.
  pen = result == CommonValue::kShared ? *found : PenAttributes{.kind = 255};
  return result;
}

CommonValue GetSelectionCommonFillValue(const ObjectRefs& list, PackedColour& colour) {
  return WalkFor<PackedColour>(
      list, true,
      [](DrawObject& o) -> std::optional<PackedColour> {
        if (PenAttributes* pen = ObjectPen(o)) return pen->colour;
        return std::nullopt;
      },
      kMixedColour, colour);
}

CommonValue GetSelectionCommonLineWidth(const ObjectRefs& list, int16_t& width) {
  return WalkFor<int16_t>(
      list, true,
      [](DrawObject& o) -> std::optional<int16_t> {
        // An object without a pen record is left out, so it does not disturb the width of the
        // others.
        if (PenAttributes* pen = ObjectPen(o)) return pen->width;
        return std::nullopt;
      },
      -1, width);
}

CommonValue GetSelectionCommonLineEndStyle(const ObjectRefs& list, int16_t& style) {
  return WalkFor<int16_t>(
      list, true,
      [](DrawObject& o) -> std::optional<int16_t> {
        if (auto* line = std::get_if<LineData>(&o.data)) return line->endStyle;
        return std::nullopt;
      },
      -1, style);
}

CommonValue GetSelectionCommonArrowKind(const ObjectRefs& list, int16_t& arrows) {
  return WalkFor<int16_t>(
      list, true,
      [](DrawObject& o) -> std::optional<int16_t> {
        if (auto* line = std::get_if<LineData>(&o.data)) return line->arrows;
        return std::nullopt;
      },
      -1, arrows);
}

// Only rectangles carry a corner; a selection of other objects gives kAbsent and -1.
CommonValue GetSelectionCommonCornerRadius(const ObjectRefs& list, int32_t& corner) {
  return WalkFor<int32_t>(
      list, true,
      [](DrawObject& o) -> std::optional<int32_t> {
        if (auto* rect = std::get_if<RectangleData>(&o.data)) return rect->corner;
        return std::nullopt;
      },
      -1, corner);
}

CommonValue GetSelectionCommonJustification(const ObjectRefs& list, int8_t& justification) {
  return WalkFor<int8_t>(
      list, true,
      [](DrawObject& o) -> std::optional<int8_t> {
        auto* text = std::get_if<TextData>(&o.data);
        // A text object whose record is not there counts as carrying no justification.
        if (!text || !text->text) return std::nullopt;
        return JustificationOf(*text->text.get());
      },
      kMixedJustification, justification);
}

// Merges the style runs of all texts field by field, so fonts may differ while the size is still
// shared. It therefore does not return kMixed: kShared means that at least one text was met, and
// the differences show in the single fields. Without a text `style` is left as it was.
CommonValue GetSelectionCommonAttributesD(const ObjectRefs& list, CurrentTextStyle& style) {
  bool met = false;
  const auto merge = [&](const TextStyle& run) {
    const CurrentTextStyle one{uint16_t(run.font.font), uint16_t(run.font.size), run.font.face,
                               RgbColorToPacked(run.colour)};
    if (!met) {
      style = one;
      met = true;
      return;
    }
    // A field that has turned mixed differs from the later runs too and so keeps its marker.
    if (style.font != one.font) style.font = kMixedFontOrSize;
    if (style.size != one.size) style.size = kMixedFontOrSize;
    if (style.colour != one.colour) style.colour = kMixedColour;
    // Keeps the bits that all faces so far have: 3 and 1 leave 1, and a following 2 leaves none,
    // which gives kMixedFace. From then on the marker counts as no common bits and stays. Only
    // when every face is 0 is the result 0, meaning plain.
    const uint16_t common = style.face == kMixedFace ? 0 : style.face & one.face;
    style.face = common == 0 && (style.face | one.face) != 0 ? kMixedFace : common;
  };
  // The lambda takes itself as a parameter because a lambda cannot name itself; that is how groups
  // are entered to any depth.
  const auto visit = [&](auto& self, const ObjectRefs& objects) -> void {
    for (DrawObject* object : objects) {
      if (ObjectList* members = object->Members()) {
        ObjectRefs inner;
        for (const auto& member : *members) inner.push_back(member.get());
        self(self, inner);
        continue;
      }
      auto* text = std::get_if<TextData>(&object->data);
      if (!text || !text->text) continue;
      const TextEdit& record = *text->text.get();
      // A record without runs has one style throughout, its own font, and counts as black.
      if (record.runs.empty())
        merge(TextStyle{record.font, kBlackRGB});
      else
        for (const StyleRun& run : record.runs) merge(run.style);
    }
  };
  visit(visit, list);
  return met ? CommonValue::kShared : CommonValue::kAbsent;
}

CommonValue GetLinkListCommonName(const std::vector<FieldTextRecord>& links, Str255& name) {
  // Cleared first, so that the mixed and absent returns leave an empty name.
  name = Str255();
  if (links.empty()) return CommonValue::kAbsent;
  const Str255 first(links.front().firstPart);
  for (const FieldTextRecord& link : links)
    if (Str255(link.firstPart) != first) return CommonValue::kMixed;
  name = first;
  return CommonValue::kShared;
}

// Works a level at a time: each group or text first gives a result of its own, and these are then
// compared. A text whose own links differ, or a group that is mixed inside, makes the whole list
// mixed.
CommonValue GetSelectionCommonLinkName(const ObjectRefs& list, Str255& name) {
  name = Str255();
  std::optional<Str255> found;
  for (DrawObject* object : list) {
    Str255 value;
    CommonValue part = CommonValue::kAbsent;
    if (ObjectList* members = object->Members()) {
      ObjectRefs inner;
      for (const auto& member : *members) inner.push_back(member.get());
      part = GetSelectionCommonLinkName(inner, value);
    } else if (auto* text = std::get_if<TextData>(&object->data)) {
      part = GetLinkListCommonName(text->links, value);
    }
    // Texts without links and objects of other types have no say.
    if (part == CommonValue::kAbsent) continue;
    if (part == CommonValue::kMixed || (found && *found != value)) return CommonValue::kMixed;
    found = value;
  }
  if (!found) return CommonValue::kAbsent;
  name = *found;
  return CommonValue::kShared;
}

// `mode` goes in with all four attributes asked for; the bits still set after the call name those
// that hold throughout, and each of the others gets its mixed marker.
CurrentTextStyle GetContinuousTextStyle(bool wholeText, TextEdit* record) {
  int mode = kStyleAll;
  TextStyle continuous;
  TestContinuousTextStyle(wholeText, mode, continuous, record);
  return {(mode & kStyleFont) ? uint16_t(continuous.font.font) : kMixedFontOrSize,
          (mode & kStyleSize) ? uint16_t(continuous.font.size) : kMixedFontOrSize,
          (mode & kStyleFace) ? uint16_t(continuous.font.face) : kMixedFace,
          (mode & kStyleColour) ? RgbColorToPacked(continuous.colour) : kMixedColour};
}

CurrentTextStyle GetCurrentTextAttributes(ChartArea& area) {
  // The text being typed in: what its selected characters share.
  if (area.editedText)
    if (auto* text = std::get_if<TextData>(&area.editedText->data); text && text->text)
      return GetContinuousTextStyle(false, text->text.get());
  // The walk does not report kMixed, so this test passes as soon as the selection holds a text; a
  // selection without one falls through to the defaults.
  CurrentTextStyle style;
  if (area.selection &&
      GetSelectionCommonAttributesD(SelectionOf(area), style) == CommonValue::kShared)
    return style;
  const TextAttributes& d = area.settings.defaultText;
  return {uint16_t(d.font), uint16_t(d.size), uint16_t(d.style), d.colour};
}

// Each of these four repeats the whole lookup, selection walk included; a caller that needs
// several fields does better with one call of GetCurrentTextAttributes.
uint16_t GetCurrentFontId(ChartArea& area) { return GetCurrentTextAttributes(area).font; }
uint16_t GetCurrentFontSize(ChartArea& area) { return GetCurrentTextAttributes(area).size; }
uint16_t GetCurrentFontStyle(ChartArea& area) { return GetCurrentTextAttributes(area).face; }
PackedColour GetCurrentTextColor(ChartArea& area) { return GetCurrentTextAttributes(area).colour; }

int GetCurrentTextJustification(ChartArea& area) {
  int8_t justification = 0;
  // A mixed result is returned as kMixedJustification; only a selection without texts falls back
  // to the default.
  if (area.selection &&
      GetSelectionCommonJustification(SelectionOf(area), justification) != CommonValue::kAbsent)
    return justification;
  return area.settings.defaultJustification;
}

PaintValue GetCurrentFillPaint(ChartArea& area) {
  FillAttributes fill = area.settings.defaultFill;
  // The walk overwrites `fill` even when it finds nothing, hence the second assignment of the
  // default. A mixed selection keeps kind 255.
  if (area.selection &&
      GetSelectionCommonAttributes(SelectionOf(area), fill) == CommonValue::kAbsent)
    fill = area.settings.defaultFill;
  PaintValue paint{fill.kind, fill.colour, fill.pattern};
  // Two fills of kind 1 with the same shade share a record yet may differ in colour, so the colour
  // is asked for separately and can come out as kMixedColour.
  if (area.selection) (void)(GetSelectionCommonAttributesB(SelectionOf(area), paint.colour));
  return paint;
}

// Same steps as for the fill, with the pen records and pen colours.
PaintValue GetCurrentPenPaint(ChartArea& area) {
  PenAttributes pen = area.settings.defaultPen;
  if (area.selection &&
      GetSelectionCommonAttributesC(SelectionOf(area), pen) == CommonValue::kAbsent)
    pen = area.settings.defaultPen;
  PaintValue paint{pen.kind, pen.colour, pen.pattern};
  if (area.selection) (void)(GetSelectionCommonFillValue(SelectionOf(area), paint.colour));
  return paint;
}

int16_t GetCurrentLineWidth(ChartArea& area) {
  int16_t width = area.settings.defaultPen.width;
  // Mixed widths give -1, which no default replaces; the default comes back only when no selected
  // object has a pen.
  if (area.selection &&
      GetSelectionCommonLineWidth(SelectionOf(area), width) == CommonValue::kAbsent)
    width = area.settings.defaultPen.width;
  return width;
}

// Lines alone carry arrows, so a selection without lines shows the area's default.
int GetCurrentLineEnds(ChartArea& area) {
  int16_t arrows = area.settings.defaultLineEnds;
  if (area.selection &&
      GetSelectionCommonArrowKind(SelectionOf(area), arrows) == CommonValue::kAbsent)
    arrows = area.settings.defaultLineEnds;
  return arrows;
}

// The undo state is committed before the item is checked, here and in the handlers below, so a
// refused item has that effect too.
void FontMenuChoice(ChartArea& area, int item) {
  CommitUndoState(area);
  const Menu* fonts = gChart ? gChart->menus[kFontMenu] : nullptr;
  if (!fonts || item < 1 || item > TbxCountMItems(fonts)) return;
  TextStyle style;
  // The font is looked up by the item's text and not by its position, so the order of the menu
  // does not matter.
  style.font.font = TbxGetFNum(TbxGetMenuItemText(fonts, item));
  SetSelectionFont(area, style.font.font);
}

void SizeMenuChoice(ChartArea& area, int item) {
  CommitUndoState(area);
  const Menu* sizes = gChart ? gChart->menus[kSizeMenu] : nullptr;
  if (!sizes || item < 1) return;
  if (item >= TbxCountMItems(sizes)) {  // the last item asks for the size in a dialog
    if (gEngineMenuCalls.attributeDialog) gEngineMenuCalls.attributeDialog(area, kSizeMenu, item);
    return;
  }
  const std::string text = TbxGetMenuItemText(sizes, item);
  // atoi reads leading digits, so "12 pt" gives 12, and gives 0 for a text that starts with none;
  // the range check then refuses it.
  const int size = std::atoi(text.c_str());
  if (size < 1 || size > 255) return;
  TextStyle style;
  style.font.size = int16_t(size);
  SetSelectionFontSize(area, style.font.size);
}

void StyleMenuChoice(ChartArea& area, int item) {
  CommitUndoState(area);
  if (item < 1 || item > 6) return;
  TextStyle style;
  // Items 2 to 6 stand for bits 0 to 4: item 2 gives 1, item 4 gives 4 and item 6 gives 16.
  style.font.face = item == 1 ? 0 : uint8_t(1u << (item - 2));
  // Plain clears every bit; the others turn their bit on.
  SetSelectionFontStyle(area, style.font.face);
}

void JustificationMenuChoice(ChartArea& area, int item) {
  CommitUndoState(area);
  // Items 1, 2 and 3 become 0, 1 and -1, the values that JustificationOf reports.
  if (item >= 1 && item <= 3)
    SetSelectionTextJustification(area, int8_t(item == 1 ? 0 : item == 2 ? 1 : -1));
}

// The caller has already turned the item into a colour; the number serves here only to refuse
// values below 1.
void ColourMenuChoice(ChartArea& area, int item, PackedColour colour) {
  CommitUndoState(area);
  if (item < 1) return;
  TextStyle style;
  style.colour = PackedRgbToRgbColor(colour);
  SetSelectionTextColor(area, colour);
}

void IgnoreMenuChoice(ChartArea&, int) {}

}  // namespace zq
