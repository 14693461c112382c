#include <optional>

#include "chart/editor/menu_dispatch.h"
#include "chart/objects/object_drawing.h"
#include "chart/objects/undo.h"
#include "chart/text/text_records.h"
#include "chartengine/commands/command_objects.h"
#include "chartengine/commands/command_routines.h"

// The commands that read and set the kind, tag, pen and fill of objects or of the area's
// defaults. Getters give what all the objects share and -32000 where they disagree; setters leave
// what is given as -32000 (or out of range) alone.

namespace zq {
namespace {

constexpr double kWidestPenPixels = 16;

// The value that every object giving one agrees on.
template <class T>
struct Common {
  std::optional<T> value;
  bool disagree = false;
  bool seen = false;
  void Add(const T& each) {
    if (!seen)
      value = each;
    else if (value && !(*value == each))
      value.reset(), disagree = true;
    seen = true;
  }
  // One object that disagrees within itself.
  void Differ() {
    value.reset();
    disagree = seen = true;
  }
};

// The pens and fills of objects, members of groups included; a text's pen is its frame.
template <class Visit>
void ForEachObject(const std::vector<DrawObject*>& objects, const Visit& visit) {
  for (DrawObject* object : objects) {
    if (ObjectList* members = object->Members()) {
      std::vector<DrawObject*> inner;
      for (auto& member : *members) inner.push_back(member.get());
      ForEachObject(inner, visit);
    } else {
      visit(*object);
    }
  }
}

// Whether the reference is to the defaults, or the objects it names (its error otherwise).
struct AttributeTarget {
  bool defaults = false;
  std::vector<DrawObject*> objects;
};
Error ResolveTarget(ChartArea& area, int32_t reference, AttributeTarget& target) {
  target.defaults = reference == kReferDefaults;
  if (target.defaults) return kNoErr;
  return FindCommandObject(area, true, reference, target.objects);
}

void NoteChanged(ChartArea& area, const std::vector<DrawObject*>& objects) {
  MarkAreaModified(area);
  for (DrawObject* object : objects) SetObjectChangedFlag(*object, true);
  area.changeMask |= kChangedObjects;
}

// The paint item (1 to 36), colour (0 or more) and pen width (0 to 16 pixels) that are to be set.
struct PaintChange {
  std::optional<int16_t> item;
  std::optional<PackedColour> colour;
  std::optional<int16_t> width;
  bool Any() const { return item || colour || width; }
};
PaintChange ReadPaintChange(const ChartCommandArguments& args, bool withWidth) {
  PaintChange change;
  if (const int16_t item = args.Short(2); item >= 1 && item <= kLastPaletteItem) change.item = item;
  if (const int32_t colour = args.Long(3); colour >= 0) change.colour = ColourFromCommand(colour);
  if (withWidth) {
    const double width = args.Real(4);
    if (width >= 0 && width <= kWidestPenPixels) change.width = int16_t(width * kDocUnitsPerPixel);
  }
  return change;
}

template <class Attributes>
void ApplyPaint(const PaintChange& change,
                const std::array<PatternBytes, kPalettePatterns>& palette, Attributes& attributes) {
  if (change.item) ResolvePaletteItem(*change.item, palette, attributes);
  if (change.colour) attributes.colour = *change.colour;
  if constexpr (requires { attributes.width; })
    if (change.width) attributes.width = *change.width;
}

template <class Attributes, class Of>
Error SetPaint(ChartArea& area, ChartCommandArguments& args, bool withWidth, Attributes& defaults,
               const std::array<PatternBytes, kPalettePatterns>& palette, const Of& of) {
  const PaintChange change = ReadPaintChange(args, withWidth);
  if (!change.Any()) return kCmdNothingToChange;
  AttributeTarget target;
  if (const Error error = ResolveTarget(area, args.Long(1), target)) return error;
  if (target.defaults) {
    MarkAreaModified(area);
    ApplyPaint(change, palette, defaults);
    return kNoErr;
  }
  ForEachObject(target.objects, [&](DrawObject& object) {
    if (Attributes* attributes = of(object)) ApplyPaint(change, palette, *attributes);
  });
  NoteChanged(area, target.objects);
  return kNoErr;
}

// Item, colour and (for pens) width of the defaults or of what the objects share.
template <class Attributes, class Of>
Error GetPaint(ChartArea& area, ChartCommandArguments& args, bool withWidth,
               const Attributes& defaults,
               const std::array<PatternBytes, kPalettePatterns>& palette, const Of& of) {
  args.SetNumber(2, kNoValue);
  args.SetNumber(3, kNoValue);
  if (withWidth) args.SetNumber(4, -1.0);
  AttributeTarget target;
  if (const Error error = ResolveTarget(area, args.Long(1), target)) return error;
  Common<int16_t> item;
  Common<PackedColour> colour;
  Common<int16_t> width;
  const auto add = [&](const Attributes& attributes) {
    item.Add(PaletteItemOf(attributes, palette));
    colour.Add(attributes.colour);
    if constexpr (requires { attributes.width; }) width.Add(attributes.width);
  };
  if (target.defaults) add(defaults);
  ForEachObject(target.objects, [&](DrawObject& object) {
    if (const Attributes* attributes = of(object)) add(*attributes);
  });
  if (item.value && *item.value != kNoValue) args.SetNumber(2, *item.value);
  if (colour.value) args.SetNumber(3, ColourToCommand(*colour.value));
  if (withWidth && width.value) args.SetNumber(4, double(*width.value) / kDocUnitsPerPixel);
  const bool allFailed = !item.value && !colour.value && (!withWidth || !width.value);
  if (!allFailed) return kNoErr;
  return item.disagree || colour.disagree || width.disagree ? kCmdObjectsDisagree : kCmdNoAttribute;
}

// Justification codes of the interface: 0 left, 1 centre, 2 right.
int16_t JustificationToCommand(Justification justification) {
  switch (justification) {
    case Justification::kCentre: return 1;
    case Justification::kRight: return 2;
    default: return 0;
  }
}
std::optional<Justification> JustificationFromCommand(int16_t code) {
  switch (code) {
    case 0: return Justification::kDefault;
    case 1: return Justification::kCentre;
    case 2: return Justification::kRight;
    default: return std::nullopt;
  }
}
int8_t StoredJustification(Justification justification) {
  return justification == Justification::kCentre  ? 1
         : justification == Justification::kRight ? -1
                                                  : 0;
}
Justification FromStoredJustification(int8_t stored) {
  return stored == 1    ? Justification::kCentre
         : stored == -1 ? Justification::kRight
                        : Justification::kDefault;
}

// The text objects that a list names, members of groups included.
std::vector<TextData*> TextObjectsOf(const std::vector<DrawObject*>& objects) {
  std::vector<TextData*> texts;
  ForEachObject(objects, [&](DrawObject& object) {
    if (auto* text = std::get_if<TextData>(&object.data); text && text->text) texts.push_back(text);
  });
  return texts;
}

// The batch forms run the single command for each element, and give the first error.
Error SetPaintOfObjects(ChartArea& area, ChartCommandArguments& args, int arrays,
                        AreaCommand single) {
  std::vector<const HostArray*> given;
  for (int i = 1; i <= arrays; ++i) {
    const HostArray* array = args.Array(size_t(i));
    const bool idsOrColours = i == 1 || i == 3;
    if (!array || (array->type != kHostArrayReal && array->type != kHostArrayLongint &&
                   (idsOrColours || array->type != kHostArrayInteger)))
      return kCmdBadArrays;
    given.push_back(array);
  }
  for (const HostArray* array : given)
    if (array->count != given.front()->count) return kCmdBadArrays;
  for (const HostArray* array : given)
    if (array->count > 0 && !array->elements) return kCmdNoElements;
  Error first = kNoErr;
  for (int32_t i = 1; i <= given.front()->count; ++i) {
    ChartCommandArguments one;
    one.values.push_back(int32_t(area.id));
    one.values.push_back(int32_t(given[0]->Number(i).value_or(kNoValue)));
    one.values.push_back(int16_t(given[1]->Number(i).value_or(kNoValue)));
    one.values.push_back(int32_t(given[2]->Number(i).value_or(kNoValue)));
    if (arrays == 4) one.values.push_back(given[3]->Number(i).value_or(kNoValue));
    int32_t unused = 0;
    KeepFirstError(first, single(area, unused, one));
  }
  return first;
}

}  // namespace

Error GetTextAttributesCommand(ChartArea& area, int32_t&, ChartCommandArguments& args) {
  for (size_t i = 2; i <= 6; ++i) args.SetNumber(i, kNoValue);
  const int32_t reference = args.Long(1);
  if (reference == kReferEditedText) return kCmdNoEditedText;
  if (reference == kReferDefaults) {
    const TextAttributes& text = area.settings.defaultText;
    args.SetNumber(2, text.font);
    args.SetNumber(3, text.size);
    args.SetNumber(4, text.style);
    args.SetNumber(5, ColourToCommand(text.colour));
    args.SetNumber(
        6, JustificationToCommand(FromStoredJustification(area.settings.defaultJustification)));
    return kNoErr;
  }
  std::vector<DrawObject*> objects;
  if (const Error error = FindCommandObject(area, true, reference, objects)) return error;
  const std::vector<TextData*> texts = TextObjectsOf(objects);
  if (texts.empty()) return kCmdNoAttribute;
  Common<int16_t> font, size, style, justification;
  Common<PackedColour> colour;
  for (TextData* text : texts) {
    int mode = kStyleFont | kStyleFace | kStyleSize | kStyleColour;
    TextStyle continuous;
    TestContinuousTextStyle(true, mode, continuous, text->text.get());
    // A part that varies within one text is a disagreement.
    mode& kStyleFont ? font.Add(continuous.font.font) : font.Differ();
    mode& kStyleSize ? size.Add(continuous.font.size) : size.Differ();
    mode& kStyleFace ? style.Add(continuous.font.face) : style.Differ();
    mode& kStyleColour ? colour.Add(RgbColorToPacked(continuous.colour)) : colour.Differ();
    justification.Add(JustificationToCommand(GetTextJustification(text->text.get())));
  }
  if (font.value) args.SetNumber(2, *font.value);
  if (size.value) args.SetNumber(3, *size.value);
  if (style.value) args.SetNumber(4, *style.value);
  if (colour.value) args.SetNumber(5, ColourToCommand(*colour.value));
  if (justification.value) args.SetNumber(6, *justification.value);
  return kNoErr;
}

Error SetTextAttributesCommand(ChartArea& area, int32_t&, ChartCommandArguments& args) {
  int mode = 0;
  TextStyle style;
  if (const int16_t font = args.Short(2); font > 0) mode |= kStyleFont, style.font.font = font;
  if (const int16_t face = args.Short(4); face >= 0 && face <= 31)
    mode |= kStyleFace, style.font.face = uint8_t(face);
  if (const int16_t size = args.Short(3); size >= 4) mode |= kStyleSize, style.font.size = size;
  if (const int32_t colour = args.Long(5); colour >= 0)
    mode |= kStyleColour, style.colour = PackedRgbToRgbColor(ColourFromCommand(colour));
  const std::optional<Justification> justification = JustificationFromCommand(args.Short(6));
  if (mode == 0 && !justification) return kCmdNothingToChange;
  const int32_t reference = args.Long(1);
  if (reference == kReferEditedText) return kCmdNoEditedText;
  if (reference == kReferDefaults) {
    MarkAreaModified(area);
    TextAttributes& text = area.settings.defaultText;
    if (mode & kStyleFont) text.font = style.font.font;
    if (mode & kStyleFace) text.style = style.font.face;
    if (mode & kStyleSize) text.size = style.font.size;
    if (mode & kStyleColour) text.colour = RgbColorToPacked(style.colour);
    if (justification) area.settings.defaultJustification = StoredJustification(*justification);
    return kNoErr;
  }
  std::vector<DrawObject*> objects;
  if (const Error error = FindCommandObject(area, true, reference, objects)) return error;
  for (TextData* text : TextObjectsOf(objects)) {
    TextEdit* record = text->text.get();
    if (mode) {
      const int start = record->selStart, end = record->selEnd;
      SetTextObjectSelection(false, 0, record->Length(), record);
      ApplyTextStyle(false, mode, style, record);
      SetTextObjectSelection(false, start, end, record);
    }
    if (justification) SetTextJustification(false, *justification, record);
  }
  NoteChanged(area, objects);
  return kNoErr;
}

Error GetObjectsKind(ChartArea& area, int32_t& result, ChartCommandArguments& args) {
  result = kNoValue;
  std::vector<DrawObject*> objects;
  if (const Error error = FindCommandObject(area, true, args.Long(1), objects)) return error;
  Common<int16_t> kind;
  for (const DrawObject* object : objects) kind.Add(ObjectKindForHelp(*object));
  if (!kind.value) return kCmdObjectsDisagree;
  result = *kind.value;
  return kNoErr;
}

Error GetObjectsTag(ChartArea& area, int32_t& result, ChartCommandArguments& args) {
  result = kNoValue;
  AttributeTarget target;
  if (const Error error = ResolveTarget(area, args.Long(1), target)) return error;
  if (target.defaults) {
    result = area.settings.defaultTag;
    return kNoErr;
  }
  Common<int32_t> tag;
  for (const DrawObject* object : target.objects) tag.Add(object->tag);
  if (!tag.value) return kCmdObjectsDisagree;
  result = *tag.value;
  return kNoErr;
}

Error SetObjectsTag(ChartArea& area, int32_t&, ChartCommandArguments& args) {
  const int32_t tag = args.Long(2);
  if (tag == kNoValue) return kCmdNothingToChange;
  AttributeTarget target;
  if (const Error error = ResolveTarget(area, args.Long(1), target)) return error;
  if (target.defaults) {
    area.settings.defaultTag = tag;
    return kNoErr;
  }
  MarkAreaModified(area);
  SetListObjectsTag(target.objects, tag);
  return kNoErr;
}

Error GetPenAttributesCommand(ChartArea& area, int32_t&, ChartCommandArguments& args) {
  return GetPaint(area, args, true, area.settings.defaultPen, area.settings.penPatterns, ObjectPen);
}

Error SetPenAttributesCommand(ChartArea& area, int32_t&, ChartCommandArguments& args) {
  return SetPaint(area, args, true, area.settings.defaultPen, area.settings.penPatterns, ObjectPen);
}

Error GetFillAttributesCommand(ChartArea& area, int32_t&, ChartCommandArguments& args) {
  return GetPaint(area, args, false, area.settings.defaultFill, area.settings.fillPatterns,
                  ObjectFill);
}

Error SetFillAttributesCommand(ChartArea& area, int32_t&, ChartCommandArguments& args) {
  return SetPaint(area, args, false, area.settings.defaultFill, area.settings.fillPatterns,
                  ObjectFill);
}

Error SetPenAttributesOfObjects(ChartArea& area, int32_t&, ChartCommandArguments& args) {
  return SetPaintOfObjects(area, args, 4, SetPenAttributesCommand);
}

Error SetFillAttributesOfObjects(ChartArea& area, int32_t&, ChartCommandArguments& args) {
  return SetPaintOfObjects(area, args, 3, SetFillAttributesCommand);
}

}  // namespace zq
