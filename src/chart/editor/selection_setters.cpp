/*
 * Applies a menu choice of font, colour, pattern, width and the like, and passes keys and clicks
 * to the text being typed in. Text setters fill one part of a TextStyle and go through
 * ApplyToSelectionAndInval, which also invalidates the screen; pen, fill, line end and corner
 * setters go through SetSelectionAttribute to the list walkers. For selected objects both paths
 * meet in ApplyToSelectionObjects, and the attribute setters save their undo inside the procedure
 * it runs, just before the change. Change bits travel back as return values, and nonzero bits are
 * what mark the area modified and recompute the selection's bounds.
 */
#include "chart/editor/selection_setters.h"

#include <optional>
#include <vector>

#include "chart/editor/area_clicks.h"
#include "chart/editor/chart_menus.h"
#include "chart/editor/common_attributes.h"
#include "chart/objects/attribute_walkers.h"
#include "chart/objects/object_drawing.h"
#include "chart/objects/selection.h"
#include "chart/objects/undo.h"
#include "chart/text/text_objects.h"
#include "chart/text/text_records.h"
#include "chart/view/coordinates.h"
#include "chart/view/view_layout.h"
#include "platform/graphics/port.h"
#include "platform/graphics/port_guards.h"
#include "platform/ui/windows.h"

namespace zq {
namespace {

// Whether the selection's first member is a chart with a selected part: such a chart keeps the
// undo of its part's attributes itself.
bool SelectionIsChartPart(ChartArea& area) {
  if (!area.selection || area.selection->members.empty()) return false;
  DrawObject* first = area.selection->members.front();
  auto* chart = std::get_if<ChartRecord>(&first->data);
  // The part counts as selected when the high 16 bits are nonzero: 0x00020005 gives 2 and passes,
  // 0x00000005 gives 0 and does not.
  return chart && (chart->selectedPart >> 16) != 0;
}

// The undo of an attribute setter: the chart's own, or the present values of the objects of the
// types in the mask.
void SaveSetterUndo(ChartArea& area, AttributeKind kind, uint16_t typeMask, bool chartPart) {
  // The selection is dereferenced below without a test, so callers must have made sure that there
  // is one; ApplyToSelectionObjects does this before it runs a procedure.
  if (chartPart && SelectionIsChartPart(area)) {
    BeginUndoableAction(area, UndoKind::kChartPartChange);
    area.undo.subjects = {area.selection->members.front()};
    return;
  }
  SaveAttributesForUndo(area, kind, typeMask, area.selection->members);
}

// A setter's change of the selection under its undo. A chart's part that took nothing leaves
// nothing to undo: the chart's own record still holds its change before, which Undo would apply.
template <class Walk>
uint32_t UndoableChange(ChartArea& area, AttributeKind kind, uint16_t typeMask, bool chartPart,
                        const Walk& walk) {
  // The undo must be saved before the walk, because the walk overwrites the values that Undo has
  // to bring back.
  SaveSetterUndo(area, kind, typeMask, chartPart);
  const uint32_t bits = walk();
  if (bits == 0 && area.undo.kind == UndoKind::kChartPartChange) CommitUndoState(area);
  return bits;
}

// A setter of pens, fills, widths, line ends or corners: on the selection through the walker, or
// without one on the area's defaults.
template <class SetDefault, class Walk>
void SetSelectionAttribute(ChartArea& area, AttributeKind kind, uint16_t typeMask, bool chartPart,
                           const SetDefault& setDefault, const Walk& walk) {
  // Without a selection there is nothing to undo or to walk: the change touches only the settings
  // that new objects start from, but it still counts as a modification of the area.
  if (!area.selection) {
    MarkAreaModified(area);
    setDefault(area.settings);
    return;
  }
  ApplyToSelectionObjects(area, [&](std::span<DrawObject* const> objects) {
    return UndoableChange(area, kind, typeMask, chartPart, [&] { return walk(objects); });
  });
}

// The selected objects on the screen, their handles included.
Rect SelectionScreenRect(ChartArea& area) {
  Rect rect;
  for (DrawObject* object : area.selection->members)
    rect = rect.Union(GetObjectScreenRect(area, *object));
  return rect;
}

// A change of text style: the parts of `mode` of the style; of the face, those in `faceMask`.
struct TextStyleChange {
  // The style is held by reference, so a change must not outlive the setter that built it. This
  // holds because the procedures capturing it run before SetSelectionTextStyle returns.
  int mode;
  const TextStyle& style;
  uint8_t faceMask;
};

// The change in one text's record, in its whole text with `whole` (laid out again), else in its
// selected characters. Answers the change bits, which go into the area's mask too.
uint32_t StyleTextObject(ChartArea& area, DrawObject& object, bool whole,
                         const TextStyleChange& change) {
  auto* text = std::get_if<TextData>(&object.data);
  // Objects without a text record answer 0, which lets StyleTextsOf run over a mixed selection of
  // lines, shapes and texts. A text that has a record reports its bits even when the new style
  // equals the old one.
  if (!text || !text->text) return 0;
  TextEdit* record = text->text.get();
  // The begin and end calls form a pair around the style change: what the first returns must be
  // handed to the second, with no return in between.
  const TextRecordCall call = BeginTextRecordCall(whole, true, record);
  if (change.mode == kStyleFace)
    SetTextFace(false, change.faceMask, change.style.font.face, record);
  else
    ApplyTextStyle(false, change.mode, change.style, record);
  EndTextRecordCall(call, record);
  // Only a whole-text change is laid out here. With characters selected in the text being typed
  // in, InvalSelectionChange does the layout after its procedure returns.
  if (whole) LayoutTextObject(area, object);
  SetObjectChangedFlag(object, true);
  area.changeMask |= TextMaskToChangeMask(change.mode);
  return TextMaskToChangeMask(change.mode);
}

// The change in every text of the objects: a group's members (whose bounds follow), a chart's
// own texts, a text object's whole text.
uint32_t StyleTextsOf(ChartArea& area, std::span<DrawObject* const> objects,
                      const TextStyleChange& change) {
  uint32_t bits = 0;
  for (DrawObject* object : objects) {
    // Groups recurse, so nested ones are finished from the inside out: an inner group's bounds are
    // already new when the outer group recomputes its own. The group owns its members, and the
    // temporary vector only holds plain pointers to match the span.
    if (ObjectList* members = object->Members()) {
      std::vector<DrawObject*> inner;
      for (const auto& member : *members) inner.push_back(member.get());
      bits |= StyleTextsOf(area, inner, change);
      RecomputeObjectBounds(*object);
    } else if (object->type == DrawObjectType::kChart) {
      bits |= ApplyTextAttributesToList(area, change.mode, change.style,
                                        std::span<DrawObject* const>(&object, 1));
    } else {
      bits |= StyleTextObject(area, *object, true, change);
    }
  }
  return bits;
}

// Writes only the parts named by the mode. For the face, bits outside the mask survive: with style
// 1, mask 2 and face 2 the result is 3, and with face 0 it stays 1.
void StyleDefaultText(TextAttributes& d, const TextStyleChange& change) {
  const TextStyle& style = change.style;
  if (change.mode & kStyleFont) d.font = style.font.font;
  if (change.mode & kStyleSize) d.size = style.font.size;
  if (change.mode == kStyleFace)
    d.style = int16_t((d.style & ~change.faceMask) | (style.font.face & change.faceMask));
  if (change.mode & kStyleColour) d.colour = RgbColorToPacked(style.colour);
}

// Gives every selected text (or the selection of the one being typed in) the style's parts of
// `mode`; without a selection the area's default text takes them.
void SetSelectionTextStyle(ChartArea& area, int mode, const TextStyle& style, uint8_t faceMask) {
  // One change serves all three cases; ApplyToSelectionAndInval picks which of the procedures
  // runs. The edited text is styled in its selected characters only, the selected objects in their
  // whole text.
  const TextStyleChange change{mode, style, faceMask};
  ApplyToSelectionAndInval(
      area,
      {.toDefaults = [&](AreaDocumentSettings& s) { StyleDefaultText(s.defaultText, change); },
       .toEditedText =
           [&](DrawObject& object) {
             RecordTextChange(area, object, UndoKind::kTextTyping);
             StyleTextObject(area, object, false, change);
           },
       .toObjects =
           [&](std::span<DrawObject* const> members) {
             return UndoableChange(area, AttributeKind::kTextAndJustification, kTypesText, true,
                                   [&] { return StyleTextsOf(area, members, change); });
           }});
}

// Entries count from 1: index 1 gives palette[0], and an index equal to the palette's size gives
// the last one. Zero, negative and larger indexes give null, so callers must test before reading.
const PatternBytes* PaletteEntry(int index,
                                 const std::array<PatternBytes, kPalettePatterns>& palette) {
  return index >= 1 && size_t(index) <= palette.size() ? &palette[size_t(index - 1)] : nullptr;
}

}  // namespace

// Only the font is filled in; the other parts of the style keep their initial values, which the
// mode kStyleFont keeps from being applied.
void SetSelectionFont(ChartArea& area, int16_t font) {
  TextStyle style;
  style.font.font = font;
  SetSelectionTextStyle(area, kStyleFont, style, 0);
}

void SetSelectionFontSize(ChartArea& area, int16_t size) {
  TextStyle style;
  style.font.size = size;
  SetSelectionTextStyle(area, kStyleSize, style, 0);
}

void SetSelectionFontStyle(ChartArea& area, uint8_t bits) {
  TextStyle style;
  // Plain is a face of 0 under the full mask 0xFF, so all eight style bits are cleared at once
  // instead of being toggled.
  if (bits == 0) {
    SetSelectionTextStyle(area, kStyleFace, style, 0xFF);
    return;
  }
  const uint16_t now = GetCurrentFontStyle(area);
  // The mixed value is ruled out first, because its bits are a marker and not a style. With style
  // 3 now and bits 1, the bit is present and gets turned off, leaving 2; with style 2 now, it is
  // turned on, giving 3. A mixed selection is turned on throughout.
  const bool allHave = now != kMixedFace && (now & bits) == bits;
  style.font.face = allHave ? 0 : bits;
  SetSelectionTextStyle(area, kStyleFace, style, bits);
}

void SetSelectionTextColor(ChartArea& area, PackedColour colour) {
  TextStyle style;
  style.colour = PackedRgbToRgbColor(colour);
  SetSelectionTextStyle(area, kStyleColour, style, 0);
}

// Codes other than 1 and -1 fall to the default justification. The edited text takes the
// translated value, while the defaults and the list walker receive the code itself.
void SetSelectionTextJustification(ChartArea& area, int8_t code) {
  const Justification justification = code == 1    ? Justification::kCentre
                                      : code == -1 ? Justification::kRight
                                                   : Justification::kDefault;
  const auto apply = [&](DrawObject& object) {
    auto* text = std::get_if<TextData>(&object.data);
    // The cast gives both returns the same type, which the lambda needs for its return type to be
    // deduced.
    if (!text || !text->text) return uint32_t(0);
    SetTextJustification(false, justification, text->text.get());
    SetObjectChangedFlag(object, true);
    area.changeMask |= kChangedJustification;
    return uint32_t(kChangedJustification);
  };
  ApplyToSelectionAndInval(
      area, {.toDefaults = [&](AreaDocumentSettings& s) { s.defaultJustification = code; },
             .toEditedText =
                 [&](DrawObject& object) {
                   RecordTextChange(area, object, UndoKind::kTextTyping);
                   apply(object);
                 },
             .toObjects =
                 [&](std::span<DrawObject* const> members) {
                   SaveAttributesForUndo(area, AttributeKind::kTextAndJustification, kTypesText,
                                         members);
                   return SetListJustification(area, code, members);
                 }});
}

// The mode and pattern of a palette entry; mode 2 needs an entry of the palette.
void SetSelectionPenPatternItem(ChartArea& area, uint8_t mode, int index) {
  const PatternBytes* entry = PaletteEntry(index, area.settings.penPatterns);
  if (mode == 2 && !entry) return;
  // The pattern is copied out of the palette, so the procedures below do not depend on the entry.
  // In modes other than 2 the index is ignored and an initial pattern is passed on.
  const PatternBytes pattern = mode == 2 ? *entry : PatternBytes{};
  SetSelectionAttribute(
      area, AttributeKind::kPenPaint, kTypesWithPen, true,
      [&](AreaDocumentSettings& s) {
        s.defaultPen.kind = mode;
        s.defaultPen.pattern = pattern;
      },
      [&](auto objects) { return SetListPenPaint(area, mode, pattern, objects); });
}

// A shade replaces a pattern: the default pen is switched to kind 1 so that its paint is read as a
// shade.
void SetSelectionPenShade(ChartArea& area, int16_t shade) {
  SetSelectionAttribute(
      area, AttributeKind::kPenPaint, kTypesWithPen, true,
      [&](AreaDocumentSettings& s) {
        s.defaultPen.kind = 1;
        s.defaultPen.SetShade(shade);
      },
      [&](auto objects) { return SetListPenShade(area, shade, objects); });
}

void SetSelectionPenColour(ChartArea& area, PackedColour colour) {
  SetSelectionAttribute(
      area, AttributeKind::kPenColour, kTypesWithPen, true,
      [&](AreaDocumentSettings& s) { s.defaultPen.colour = colour; },
      [&](auto objects) { return SetListPenColour(area, colour, objects); });
}

void SetSelectionLineWidth(ChartArea& area, int16_t width) {
  SetSelectionAttribute(
      area, AttributeKind::kPenWidth, kTypesWithPen, true,
      [&](AreaDocumentSettings& s) { s.defaultPen.width = width; },
      [&](auto objects) { return SetListPenWidth(area, width, objects); });
}

// Values above 3 are ignored before any undo is saved or the area is marked. The false argument
// sends the undo through the saved attributes even when a chart part is selected.
void SetSelectionArrowKind(ChartArea& area, uint8_t arrows) {
  if (arrows > 3) return;
  SetSelectionAttribute(
      area, AttributeKind::kLineEnds, kTypesLine, false,
      [&](AreaDocumentSettings& s) { s.defaultLineEnds = arrows; },
      [&](auto objects) { return SetListArrowEnds(area, arrows, objects); });
}

void SetSelectionFillPatternItem(ChartArea& area, uint8_t mode, int index) {
  const PatternBytes* entry = PaletteEntry(index, area.settings.fillPatterns);
  // An entry outside the palette ends the call here, leaving objects, defaults and undo as they
  // were.
  if (mode == 2 && !entry) return;
  const PatternBytes pattern = mode == 2 ? *entry : PatternBytes{};
  SetSelectionAttribute(
      area, AttributeKind::kFillPaint, kTypesShapes, true,
      [&](AreaDocumentSettings& s) {
        s.defaultFill.kind = mode;
        s.defaultFill.pattern = pattern;
      },
      [&](auto objects) { return SetListFillPaint(area, mode, pattern, objects); });
}

void SetSelectionFillShade(ChartArea& area, int16_t shade) {
  SetSelectionAttribute(
      area, AttributeKind::kFillPaint, kTypesFilled, true,
      [&](AreaDocumentSettings& s) {
        s.defaultFill.kind = 1;
        // The shade lies in the first two pattern bytes, high byte first: 10000 is 0x2710 and is
        // stored as 0x27, 0x10. The remaining bytes keep what they held.
        s.defaultFill.pattern[0] = uint8_t(uint16_t(shade) >> 8);
        s.defaultFill.pattern[1] = uint8_t(shade);
      },
      [&](auto objects) { return SetListFillShade(area, shade, objects); });
}

void SetSelectionFillColour(ChartArea& area, PackedColour colour) {
  SetSelectionAttribute(
      area, AttributeKind::kFillColour, kTypesFilled, true,
      [&](AreaDocumentSettings& s) { s.defaultFill.colour = colour; },
      [&](auto objects) { return SetListFillColour(area, colour, objects); });
}

void SetSelectionCornerRadius(ChartArea& area, int32_t corner) {
  // Zero is a valid corner value; only negative ones are ignored.
  if (corner < 0) return;
  SetSelectionAttribute(
      area, AttributeKind::kCornerRadius, kTypesRectangle, false,
      [&](AreaDocumentSettings& s) { s.defaultCorner = corner; },
      [&](auto objects) { return SetListCornerValue(area, corner, objects); });
}

uint32_t ApplyToSelectionObjects(ChartArea& area, const SelectionProcedure& procedure) {
  if (!area.selection || !procedure) return 0;
  // The procedure works on a copy of the member list, so its span stays valid even if the
  // selection's own list changes while it runs.
  const std::vector<DrawObject*> members = area.selection->members;
  const uint32_t bits = procedure(members);
  area.changeMask |= bits;
  // An answer of 0 means that nothing took the change, so a setter that fits none of the selected
  // objects leaves the area unmodified.
  if (bits != 0) {
    MarkAreaModified(area);
    RecomputeSelectionBounds(area);
  }
  return bits;
}

void InvalSelectionChange(ChartArea& area, const EditedTextProcedure& procedure) {
  DrawObject* object = area.editedText;
  if (!object || !procedure) return;
  // Without a current port the clip and the invalidation are skipped, but the procedure, the
  // layout and the bounds still run. The optional keeps the clip guard alive to the end of the
  // function, past the invalidation.
  const bool drawing = TbxGetPort() != nullptr;
  std::optional<ScopedClip> clip;
  if (drawing) {
    clip.emplace();
    ClipToAreaView(area);
  }
  const Rect before = DocToScreenRect(area, object->bounds);
  procedure(*object);
  LayoutTextObject(area, *object);
  RecomputeSelectionBounds(area);
  const Rect after = DocToScreenRect(area, object->bounds);
  // If the text's bottom moves from 120 up to 108, the band from 108 to 120 is invalidated across
  // the old width. A text that grew or kept its height invalidates nothing here.
  if (drawing && after.bottom < before.bottom)
    TbxInvalRect({after.bottom, before.left, before.bottom, before.right});
}

uint32_t ApplyToSelectionAndInval(ChartArea& area, const SelectionProcedures& procedures) {
  // The selection is tested before the edited text, so without a selection the defaults take the
  // change whatever editedText holds.
  if (!area.selection) {
    MarkAreaModified(area);
    if (procedures.toDefaults) procedures.toDefaults(area.settings);
    return 0;
  }
  if (area.editedText) {
    MarkAreaModified(area);
    // A text being typed in tells its published items when its typing ends.
    const uint32_t mask = area.changeMask;
    InvalSelectionChange(area, procedures.toEditedText);
    // The procedures for edited text set bits in the area's mask as they work; putting the earlier
    // mask back drops those bits, and the answer is 0 to match.
    area.changeMask = mask;
    return 0;
  }
  if (!procedures.toObjects) return 0;
  const bool drawing = TbxGetPort() != nullptr;
  // The old place has to be measured before the change, since a smaller font, for example, shrinks
  // the bounds and would leave the outer part of the old text on the screen. Both places include
  // the handles.
  const Rect before = drawing ? SelectionScreenRect(area) : Rect();
  const uint32_t bits = ApplyToSelectionObjects(area, procedures.toObjects);
  if (bits != 0 && drawing) {
    TbxInvalRect(before);
    TbxInvalRect(SelectionScreenRect(area));
  }
  return bits;
}

void CancelSelectionLinks(ChartArea& area) {
  ApplyToSelectionObjects(area, [&](std::span<DrawObject* const> objects) {
    uint32_t bits = 0;
    // The lambda receives itself as an argument because it cannot name itself in its own body.
    // Members are visited before the early return, so a group without a link of its own still has
    // its members' links cancelled.
    const auto cancel = [&](auto& self, DrawObject& object) -> void {
      if (ObjectList* members = object.Members())
        for (auto& member : *members) self(self, *member);
      auto* text = std::get_if<TextData>(&object.data);
      if (!object.link && !(text && !text->links.empty())) return;
      ClearObjectLinkExtension(object);
      if (text) text->links.clear();
      object.Set(kObjectChanged, true);
      bits |= kChangedObjects;
    };
    for (DrawObject* object : objects) cancel(cancel, *object);
    return bits;
  });
}

// The text record draws where its rectangle lies; a text that reaches past the view is cut at it.
void TypeKeyInEditedText(ChartArea& area, char key) {
  if (!area.editedText) return;
  // The inner block ends the clip guard before RedrawAreaView, so the view's redraw does not run
  // under the clip set for typing.
  MarkAreaModified(area);
  {
    const ScopedClip clip;
    ClipToAreaView(area);
    TypeKeyInTextObject(area, key, *area.editedText);
  }
  RedrawAreaView(area);
}

// Moving the caret changes no content, so the area is not marked modified; the menus are updated
// instead of the view being redrawn.
void CaretKeyInEditedText(ChartArea& area, char key) {
  if (!area.editedText) return;
  {
    const ScopedClip clip;
    ClipToAreaView(area);
    MoveCaretInTextObject(area, key, *area.editedText);
  }
  UpdateAreaMenus(area);
}

void DeleteInEditedText(ChartArea& area) {
  if (!area.editedText) return;
  {
    const ScopedClip clip;
    ClipToAreaView(area);
    BackspaceInTextObject(area, *area.editedText);
  }
  RedrawAreaView(area);
}

void ClickInEditedText(ChartArea& area, Point point, bool extend) {
  if (!area.editedText) return;
  ClickInTextObject(area, point, extend, *area.editedText);
  UpdateAreaMenus(area);
}

}  // namespace zq
