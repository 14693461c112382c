#include "chart/editor/selection_setters.h"

#include <vector>

#include "chart/editor/area_clicks.h"
#include "chart/editor/chart_menus.h"
#include "chart/editor/common_attributes.h"
#include "chart/objects/object_drawing.h"
#include "chart/objects/selection.h"
#include "chart/objects/undo.h"
#include "chart/text/text_objects.h"
#include "chart/text/text_records.h"

namespace zq {
namespace {

PackedColour PackRgb(const RGBColor& rgb) {
  return PackedColour(rgb.red >> 8) << 24 | PackedColour(rgb.green >> 8) << 16 |
         PackedColour(rgb.blue >> 8) << 8;
}

std::vector<DrawObject*> Selected(ChartArea& area) {
  return area.selection ? area.selection->members : std::vector<DrawObject*>();
}

// The objects of the selection that carry the attribute, groups entered.
void CollectCarriers(DrawObject& object, AttributeKind kind, std::vector<DrawObject*>& out) {
  if (ObjectList* members = object.Members()) {
    for (const auto& member : *members) CollectCarriers(*member, kind, out);
    return;
  }
  const bool pen = ObjectPen(object) != nullptr, fill = ObjectFill(object) != nullptr;
  const bool bitmap = object.type == DrawObjectType::kBitmap;
  switch (kind) {
    case AttributeKind::kFillPaint:
    case AttributeKind::kFillColour:
      if (fill || bitmap) out.push_back(&object);
      break;
    case AttributeKind::kPenPaint:
    case AttributeKind::kPenColour:
    case AttributeKind::kPenWidth:
      if (pen) out.push_back(&object);
      break;
    case AttributeKind::kCornerRadius:
      if (object.type == DrawObjectType::kRectangle) out.push_back(&object);
      break;
    case AttributeKind::kLineEnds:
      if (object.type == DrawObjectType::kLine) out.push_back(&object);
      break;
    default: out.push_back(&object); break;
  }
}

// Puts the value on every selected object that carries it, as one undoable change; without a
// selection it becomes the area's default for new objects.
void SetSelectionAttribute(ChartArea& area, AttributeKind kind, const AttributeChange& value) {
  std::vector<DrawObject*> carriers;
  for (DrawObject* object : Selected(area)) CollectCarriers(*object, kind, carriers);
  if (!area.selection) {
    AreaDocumentSettings& s = area.settings;
    switch (kind) {
      case AttributeKind::kFillPaint:
        s.defaultFill.kind = value.paint.kind;
        s.defaultFill.pattern = value.paint.pattern;
        break;
      case AttributeKind::kFillColour: s.defaultFill.colour = value.number; break;
      case AttributeKind::kPenPaint:
        s.defaultPen.kind = value.paint.kind;
        s.defaultPen.pattern = value.paint.pattern;
        break;
      case AttributeKind::kPenColour: s.defaultPen.colour = value.number; break;
      case AttributeKind::kPenWidth: s.defaultPen.width = int16_t(value.number); break;
      case AttributeKind::kCornerRadius: s.defaultCorner = int32_t(value.number); break;
      case AttributeKind::kLineEnds: s.defaultLineEnds = uint8_t(value.number); break;
      default: break;
    }
    MarkAreaModified(area);
    return;
  }
  if (carriers.empty()) return;
  AttributeChangeList changes{kind, {}};
  for (DrawObject* object : carriers) {
    AttributeChange element = value;
    element.objectId = object->id;
    changes.elements.push_back(element);
  }
  ApplyAttributeChangeList(area, changes);  // the elements now hold the old values
  RecordAttributeChange(area, std::move(changes));
  MarkAreaModified(area);
  RecomputeSelectionBounds(area);
}

AttributeChange PaintChange(uint8_t kind, const std::array<uint8_t, 8>& pattern) {
  AttributeChange change;
  change.paint.kind = kind;
  change.paint.pattern = pattern;
  return change;
}

std::array<uint8_t, 8> ShadePattern(int16_t shade) {
  return {uint8_t(uint16_t(shade) >> 8), uint8_t(shade)};
}

// Gives every selected text (or the selection of the one being typed in) the style's parts of
// `mode`; without a selection the area's default text takes them.
void SetSelectionTextStyle(ChartArea& area, int mode, const TextStyle& style, uint8_t faceMask) {
  const auto apply = [&](DrawObject& object, bool whole) {
    auto* text = std::get_if<TextData>(&object.data);
    if (!text || !text->text) return;
    RecordTextChange(area, object, UndoKind::kTextTyping);
    TextEdit* record = text->text.get();
    const TextRecordCall call = BeginTextRecordCall(whole, true, record);
    if (mode == kStyleFace)
      SetTextFace(false, faceMask, style.font.face, record);
    else
      ApplyTextStyle(false, mode, style, record);
    EndTextRecordCall(call, record);
    SetObjectChangedFlag(object, true);
  };
  if (area.editedText) {
    apply(*area.editedText, false);
  } else if (area.selection) {
    const auto visit = [&](auto& self, const std::vector<DrawObject*>& objects) -> void {
      for (DrawObject* object : objects) {
        if (ObjectList* members = object->Members()) {
          std::vector<DrawObject*> inner;
          for (const auto& member : *members) inner.push_back(member.get());
          self(self, inner);
        } else {
          apply(*object, true);
        }
      }
    };
    visit(visit, area.selection->members);
  } else {
    TextAttributes& d = area.settings.defaultText;
    if (mode & kStyleFont) d.font = style.font.font;
    if (mode & kStyleSize) d.size = style.font.size;
    if (mode == kStyleFace) d.style = int16_t((d.style & ~faceMask) | (style.font.face & faceMask));
    if (mode & kStyleColour) d.colour = PackRgb(style.colour);
  }
  MarkAreaModified(area);
}

AttributeChange NumberChange(uint32_t number) {
  AttributeChange change;
  change.number = number;
  return change;
}

void SetPatternItem(ChartArea& area, AttributeKind kind, uint8_t mode, int index,
                    const std::array<PatternBytes, kPalettePatterns>& palette) {
  if (mode == 2 && (index < 1 || size_t(index) > palette.size())) return;
  SetSelectionAttribute(
      area, kind,
      PaintChange(mode, mode == 2 ? palette[size_t(index - 1)] : std::array<uint8_t, 8>{}));
}

}  // namespace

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
  if (bits == 0) {
    SetSelectionTextStyle(area, kStyleFace, style, 0xFF);
    return;
  }
  const uint16_t now = GetCurrentTextAttributes(area).face;
  const bool allHave = now != kMixedFace && (now & bits) == bits;
  style.font.face = allHave ? 0 : bits;
  SetSelectionTextStyle(area, kStyleFace, style, bits);
}

void SetSelectionTextColor(ChartArea& area, PackedColour colour) {
  TextStyle style;
  style.colour = UnpackColour(colour);
  SetSelectionTextStyle(area, kStyleColour, style, 0);
}

void SetSelectionTextJustification(ChartArea& area, int8_t code) {
  const Justification justification = code == 1    ? Justification::kCentre
                                      : code == -1 ? Justification::kRight
                                                   : Justification::kDefault;
  const auto apply = [&](DrawObject& object) {
    if (auto* text = std::get_if<TextData>(&object.data); text && text->text) {
      RecordTextChange(area, object, UndoKind::kTextTyping);
      SetTextJustification(false, justification, text->text.get());
      SetObjectChangedFlag(object, true);
    }
  };
  if (area.editedText)
    apply(*area.editedText);
  else if (area.selection)
    for (DrawObject* object : area.selection->members) apply(*object);
  else
    area.settings.defaultJustification = code;
  area.changeMask |= 0x200000;
  MarkAreaModified(area);
}

void SetSelectionPenPatternItem(ChartArea& area, uint8_t mode, int index) {
  SetPatternItem(area, AttributeKind::kPenPaint, mode, index, area.settings.penPatterns);
}

void SetSelectionPenShade(ChartArea& area, int16_t shade) {
  SetSelectionAttribute(area, AttributeKind::kPenPaint, PaintChange(1, ShadePattern(shade)));
}

void SetSelectionPenColour(ChartArea& area, PackedColour colour) {
  SetSelectionAttribute(area, AttributeKind::kPenColour, NumberChange(colour));
}

void SetSelectionLineWidth(ChartArea& area, int16_t width) {
  SetSelectionAttribute(area, AttributeKind::kPenWidth, NumberChange(uint16_t(width)));
}

void SetSelectionArrowKind(ChartArea& area, uint8_t arrows) {
  if (arrows > 3) return;
  SetSelectionAttribute(area, AttributeKind::kLineEnds, NumberChange(arrows));
}

void SetSelectionFillPatternItem(ChartArea& area, uint8_t mode, int index) {
  SetPatternItem(area, AttributeKind::kFillPaint, mode, index, area.settings.fillPatterns);
}

void SetSelectionFillShade(ChartArea& area, int16_t shade) {
  SetSelectionAttribute(area, AttributeKind::kFillPaint, PaintChange(1, ShadePattern(shade)));
}

void SetSelectionFillColour(ChartArea& area, PackedColour colour) {
  SetSelectionAttribute(area, AttributeKind::kFillColour, NumberChange(colour));
}

void SetSelectionCornerRadius(ChartArea& area, int32_t corner) {
  if (corner < 0) return;
  SetSelectionAttribute(area, AttributeKind::kCornerRadius, NumberChange(uint32_t(corner)));
}

void TypeKeyInEditedText(ChartArea& area, char key) {
  if (!area.editedText) return;
  MarkAreaModified(area);
  TypeKeyInTextObject(area, key, *area.editedText);
  RedrawAreaView(area);
}

void CaretKeyInEditedText(ChartArea& area, char key) {
  if (!area.editedText) return;
  MoveCaretInTextObject(area, key, *area.editedText);
  UpdateAreaMenus(area);
}

void DeleteInEditedText(ChartArea& area) {
  if (!area.editedText) return;
  BackspaceInTextObject(area, *area.editedText);
  RedrawAreaView(area);
}

void ClickInEditedText(ChartArea& area, Point point, bool extend) {
  if (!area.editedText) return;
  ClickInTextObject(area, point, extend, *area.editedText);
  UpdateAreaMenus(area);
}

}  // namespace zq
