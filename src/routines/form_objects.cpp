/*
 * A routine here reads its object argument into a field, a variable or a name pattern, finds the
 * form of the calling line and runs one change on each object that matches. The selector
 * registered with the routine number picks the change, so a few handlers serve many numbers.
 * Changes are written into the object records of the running form, and most then invalidate the
 * object's area so that the window shows them. Arguments are read in order through an index that
 * ParseObjectArgument moves on, so it has to run before the values after it are read. Without a
 * running form the object changes are skipped.
 */
#include <algorithm>

#include "formruntime/dialogs/named_objects.h"
#include "formruntime/entry/display/entry_clipping.h"
#include "formruntime/entry/entry_state.h"
#include "formruntime/entry/page/buttons.h"
#include "forms/drawing/form_offset.h"
#include "forms/format/form_record.h"
#include "forms/lists/choice_lists.h"
#include "foundation/drawing/colours.h"
#include "foundation/text/text_compare.h"
#include "language/dispatch/routine_call.h"
#include "language/values/field_values.h"
#include "language/values/variables.h"
#include "platform/graphics/font.h"
#include "platform/ui/text_edit.h"
#include "platform/ui/windows.h"
#include "routines/form_object_argument.h"
#include "routines/install.h"
#include "storage/structure/field_array.h"
#include "storage/structure/structure.h"

// Changes that methods make to the objects of the running form: display format, font, colours,
// entry attributes and visibility; and the properties of a field.

namespace zq {
namespace {

using Kind = VariableObjectKind;

// Frames and the default button's ring lie outside an object's rectangle.
constexpr int kFrameMargin = 8;
// Comes on top of kFrameMargin, at the lower edge only.
constexpr int kBottomMargin = 10;
constexpr int kLargestColourNumber = 63;
constexpr int kPaletteBase = 256;
constexpr size_t kLongestFormat = 80;

// The numbers are the selectors that InstallFormObjectRoutines registers, and SetObjectFontRoutine
// casts the selector straight back to this type.
enum class FontProperty : uint16_t { kFont = 1, kSize = 2, kStyle = 3, kColour = 4, kColours = 5 };
enum class Attribute : uint16_t {
  kFilter = 0,
  kFormat = 1,
  kChoiceList = 2,
  kEnterable = 3,
  kVisible = 4
};

// Modes of SetObjectFormatRoutine, passed as its selector. The selector is unsigned with 16 bits,
// so kGiveFormat is 65535 and stays apart from both marks.
constexpr uint16_t kUnmarkVariable = 0;
constexpr uint16_t kMarkVariable = 255;
constexpr uint16_t kGiveFormat = uint16_t(-1);

bool TakesEveryFontProperty(const FormObjectRecord& object) {
  return object.type == FormObjectType::kField || object.type == FormObjectType::kText ||
         object.type == FormObjectType::kGroupBox || object.type == FormObjectType::kVariable;
}

// Shapes and grids have colours but no font, so this takes in more types than
// TakesEveryFontProperty.
bool TakesColours(const FormObjectRecord& object) {
  switch (object.type) {
    case FormObjectType::kRectangle:
    case FormObjectType::kRoundRect:
    case FormObjectType::kOval:
    case FormObjectType::kLine:
    case FormObjectType::kGrid: return true;
    default: return TakesEveryFontProperty(object);
  }
}

// Null for an object that is neither a data object nor a text; callers have to test for it.
ObjectTextStyle* StyleOf(FormObjectRecord& object) {
  if (DataObjectRecord* data = object.AsData()) return &data->style;
  if (TextRecord* text = object.AsText()) return &text->style;
  return nullptr;
}

// A colour value of 0 and more names two of the 64 standard colours, below 0 two of the palette.
ColourValues ColoursOfValue(int32_t value) {
  // For 0 and more, the units of eight are the background and the rest the foreground: 12 gives
  // foreground 4 and background 1. Values above 63 count as 63, which gives 7 and 7.
  int fore = 0;
  int back = 0;
  if (value >= 0) {
    value = std::min(value, kLargestColourNumber);
    fore = value % 8;
    back = value / 8;
    // Foreground numbers 0 and 1 change places, the background keeps its number: value 0 gives
    // foreground 1 on background 0, value 1 gives 0 on 0.
    if (fore == 0 || fore == 1) fore = 1 - fore;
  } else {
    // The palette follows at 256 and is split by 256 instead of 8: -515 gives foreground 3 + 256 =
    // 259 and background 2 + 256 = 258.
    fore = (-value) % 256 + kPaletteBase;
    back = (-value) / 256 + kPaletteBase;
  }
  return ColorNumbersToRGB(fore, back);
}

// Writes one property into the object's record. `second` counts for kColours alone. An object
// whose type does not take the property is left as it is and is not drawn again.
void SetFontPropertyOf(FormObjectRecord& object, FontProperty property, int32_t value,
                       int32_t second) {
  const bool colour = property == FontProperty::kColour || property == FontProperty::kColours;
  if (colour ? !TakesColours(object) : !TakesEveryFontProperty(object)) return;
  ObjectTextStyle* style = StyleOf(object);
  switch (property) {
    case FontProperty::kFont:
      // A negative font or size is stored as 0.
      if (style) style->font = int16_t(std::max(value, 0));
      break;
    case FontProperty::kSize:
      if (style) style->size = int16_t(std::max(value, 0));
      break;
    case FontProperty::kStyle:
      // Only the low eight bits are kept, so 257 is stored as 1.
      if (style) style->face = uint8_t(value);
      break;
    case FontProperty::kColour: {
      const ColourValues colours = ColoursOfValue(value);
      object.foreColor = colours.fore;
      object.backColor = colours.back;
      break;
    }
    case FontProperty::kColours:
      // Both values go in as given, without the decoding that kColour gets from ColoursOfValue.
      object.foreColor = value;
      object.backColor = second;
      break;
  }
  InvalidateObjectArea(object);
}

// The text being edited in the object takes its new font, and is laid out again.
void FollowFontInEditedText(EntryState& form, FormObjectRecord& object) {
  // Only the form's current object can own the active text edit; for other objects there is
  // nothing to follow.
  TextEdit* edit = form.currentObject == &object ? form.activeTextEdit.get() : nullptr;
  const ObjectTextStyle* style = StyleOf(object);
  if (!edit || !style) return;
  edit->font = {.font = style->font, .size = style->size, .face = style->face};
  const FontInfo measures = MeasureFont(edit->font);
  // Line height, ascent and concealment are copies derived from the font, so they are renewed
  // before the text is laid out again; otherwise the lines would keep the spacing of the old font.
  edit->lineHeight = measures.LineHeight();
  edit->fontAscent = measures.ascent;
  edit->concealed = style->font == kConcealingFont;
  TbxTECalText(edit);
}

// The variable's objects are disabled while its mark is set.
void MarkBoundVariable(const ObjectArgument& argument, bool marked) {
  // Acts on the variable itself, so it works without a form. A field or a name pattern has no
  // variable to mark here.
  const VariableRef* variable = std::get_if<VariableRef>(&argument.target);
  if (!variable) return;
  if (VariableEntry* entry = FindVariableEntry(variable->name.View(), variable->scope)) {
    // The old disabled bit is cleared before the wanted one goes in, so marking twice is the same
    // as once. The state-changed bit is set in both cases, also when the mark stays the same.
    entry->flags = uint16_t((entry->flags & ~kVariableDisabled) | (marked ? kVariableDisabled : 0) |
                            kVariableStateChanged);
    entry->changeMask = kAllChangeBits;
  }
}

// Stores the variable again, so that every object that shows it is drawn anew.
void StoreAgain(const VariableObjectRecord& object) {
  const VariableRef variable = VariableRefOf(object);
  // Value and name stay the same; reading and writing must use the same scope, or a process
  // variable would be written over an interprocess one of that name.
  if (variable.scope == VariableScope::kInterprocess) {
    SetVariable(object.varName.View(), FindVariable(object.varName.View()));
  } else {
    SetVariableInProcess(object.varName.View(), FindVariableInProcess(object.varName.View()));
  }
}

// One object's attribute: a text, the filter, the choice list, enterable, or its visibility.
void SetObjectAttributeCallback(FormObjectRecord& object, Attribute attribute,
                                std::string_view text, bool truth) {
  DataObjectRecord* data = object.AsData();
  // Handled before the test for data, so that objects without data, such as lines and rectangles,
  // can be hidden and shown too.
  if (attribute == Attribute::kVisible) return SetObjectVisible(object, truth);
  if (!data) return;
  DisplayFormatRecord& rules = data->EnsureDisplayRecord();
  switch (attribute) {
    case Attribute::kFilter: rules.entryFilter = text; break;
    case Attribute::kFormat: data->text = text; break;
    case Attribute::kChoiceList:
      // An empty text takes the choice list away.
      rules.choiceListId = text.empty() ? kNoChoiceList : int16_t(ChoiceListIdByName(text));
      // Both sides are cut to 16 bits, so the comparison does not depend on their sign. A name
      // that yields kNoChoiceList leaves the object without a list.
      rules.hasChoiceList = uint16_t(rules.choiceListId) != uint16_t(kNoChoiceList);
      break;
    case Attribute::kEnterable:
      rules.enterable = truth;
      data->modified = true;
      // A variable that takes the focus only in a dialog goes either way too.
      if (VariableObjectRecord* variable = object.AsVariable()) {
        // Only these three kinds are switched; a variable object of another kind keeps its subKind
        // and gets just the rule above.
        if (truth && variable->Is(Kind::kDisplayOnly, Kind::kDialogEnterable)) {
          variable->subKind = Kind::kEnterable;
        }
        if (!truth && variable->Is(Kind::kEnterable, Kind::kDialogEnterable)) {
          variable->subKind = Kind::kDisplayOnly;
        }
      }
      break;
    case Attribute::kVisible: break;
  }
  InvalidateObjectArea(object);
}

// One object's font property, followed by its text while it is being edited.
void SetObjectFontCallback(EntryState& form, FormObjectRecord& object, FontProperty property,
                           int32_t value, int32_t second) {
  // The style must be stored first, since the edited text copies its font from it.
  SetFontPropertyOf(object, property, value, second);
  FollowFontInEditedText(form, object);
}

// One variable object's display format, or the mark of the variable it shows.
void SetObjectFormatCallback(FormObjectRecord& object, uint16_t mode, const std::string& format) {
  VariableObjectRecord* variable = object.AsVariable();
  if (!variable) return;
  // Marking reaches the variable of each matching object, which is how a name pattern gets its
  // variables marked. No format is stored in this mode.
  if (mode != kGiveFormat) {
    SetVariableDisabled(variable->varName.View(), variable->interprocess, mode == kMarkVariable);
    return;
  }
  // The new format is in place before the variable is stored again, so that drawing set off by the
  // store finds it.
  variable->text = format;
  StoreAgain(*variable);
  InvalidateObjectArea(object);
}

// The objects of the form that the line runs in; none outside a form.
template <class Change>
void ChangeMatchingObjects(RoutineCallFrame& frame, int& i, Change change) {
  const ObjectArgument argument = ParseObjectArgument(frame, i);
  EntryState* form = RunningFormOfLine();
  if (!form) return;
  ForEachMatchingObject(*form, argument, [&](FormObjectRecord& object) { change(object); });
}

void SetObjectFormatRoutine(RoutineCallFrame& frame) {
  int i = 1;
  const ObjectArgument argument = ParseObjectArgument(frame, i);
  const uint16_t mode = frame.selector;
  if (mode != kGiveFormat) {
    // Done before the form is looked for, so that a variable named directly is marked even where
    // no form runs.
    MarkBoundVariable(argument, mode == kMarkVariable);
    EntryState* form = RunningFormOfLine();
    if (!form) return;
    ForEachMatchingObject(*form, argument, [&](FormObjectRecord& object) {
      SetObjectFormatCallback(object, mode, {});
    });
    return;
  }
  // `i` now stands past the object: at 3 after '*' and a name, at 2 after a field or variable. The
  // format is cut to 80 characters.
  const std::string format = GetArgText(frame, i).substr(0, kLongestFormat);
  EntryState* form = RunningFormOfLine();
  if (!form) return;
  ForEachMatchingObject(*form, argument, [&](FormObjectRecord& object) {
    SetObjectFormatCallback(object, mode, format);
  });
}

void SetObjectFontRoutine(RoutineCallFrame& frame) {
  int i = 1;
  const ObjectArgument argument = ParseObjectArgument(frame, i);
  const auto property = FontProperty(frame.selector);
  int32_t value = 0;
  const TypedValue given = GetArgValue(frame, i);
  // A font may be given by name, which is turned into its number; the other properties are read as
  // numbers.
  if (property == FontProperty::kFont && given.IsText()) {
    value = TbxGetFNum(given.AsText());
  } else {
    value = GetArgLong(frame, i);
  }
  const int32_t second = GetArgLong(frame, i + 1);
  EntryState* form = RunningFormOfLine();
  if (!form) return;
  ForEachMatchingObject(*form, argument, [&](FormObjectRecord& object) {
    SetObjectFontCallback(*form, object, property, value, second);
  });
}

void SetObjectAttributesRoutine(RoutineCallFrame& frame) {
  int i = 1;
  const auto attribute = Attribute(frame.selector);
  const ObjectArgument argument = ParseObjectArgument(frame, i);
  // The same argument is read as text and as truth, and the attribute decides in the callback
  // which of the two is used.
  const std::string text = GetArgText(frame, i).substr(0, Str255::kCapacity);
  const bool truth = GetArgBoolean(frame, i);
  EntryState* form = RunningFormOfLine();
  if (!form) return;
  ForEachMatchingObject(*form, argument, [&](FormObjectRecord& object) {
    SetObjectAttributeCallback(object, attribute, text, truth);
  });
}

// A number goes into a longint or 64-bit variable in its kind, else as a real.
void AssignNumber(RoutineCallFrame& frame, int i, int32_t number) {
  // An argument left out, or one that is no variable, takes nothing, so callers need not count
  // arguments first.
  if (i > frame.Count() || !GetArgVariable(frame, i)) return;
  const TypedValue held = GetArgValue(frame, i);
  if (held.Is(ValueKind::kLongint)) {
    AssignValueToArgument(frame, i, TypedValue::Longint(number));
  } else if (held.Is(ValueKind::kInt64)) {
    AssignValueToArgument(frame, i, TypedValue::Int64(number));
  } else {
    AssignRealToArgument(frame, i, number);
  }
}

// Takes a field pointer, or a table number and a field number, and then up to three variables for
// type, length and index. With a pointer these are arguments 2 to 4, with numbers 3 to 5.
void GetFieldPropertiesRoutine(RoutineCallFrame& frame) {
  if (gLanguageError) return;
  const TypedValue first = GetArgValue(frame, 1);
  const ValuePointer* pointer = first.AsPointer();
  const FieldReference* field = pointer ? std::get_if<FieldReference>(pointer) : nullptr;
  int table = 0;
  int number = 0;
  int next = 2;
  if (pointer) {
    // A pointer to something other than a field, or to a subfield, leaves the variables untouched.
    if (!field || !field->subfields.empty()) return;
    table = field->table;
    number = field->field;
  } else {
    table = GetArgLong(frame, 1);
    number = GetArgLong(frame, 2);
    next = 3;
  }
  const FieldArray* fields = TableFields(table);
  if (!fields || !fields->Has(number) || next > frame.Count()) return;
  const FieldDescriptor& descriptor = (*fields)[number];
  AssignNumber(frame, next, int32_t(descriptor.type));
  // Only alpha fields report a length; other types give 0.
  AssignNumber(frame, next + 1, descriptor.type == FieldType::kAlpha ? descriptor.alphaLength : 0);
  if (next + 2 <= frame.Count()) AssignBooleanToArgument(frame, next + 2, descriptor.IsIndexed());
}

}  // namespace

// The star is tested first because it changes what the next argument means. An argument that is
// neither field nor variable is taken as a name, with the target left empty.
ObjectArgument ParseObjectArgument(RoutineCallFrame& frame, int& i) {
  ObjectArgument argument;
  if (IsStarArgument(frame, i)) {
    argument.name = Str31(GetArgString(frame, i + 1).View());
    i += 2;
  } else if (const FieldReference* field = GetArgField(frame, i)) {
    argument.target = *field;
    ++i;
  } else if (const VariableRef* variable = GetArgVariable(frame, i)) {
    argument.target = *variable;
    ++i;
  } else {
    argument.name = Str31(GetArgString(frame, i).View());
    ++i;
  }
  return argument;
}

EntryState* RunningFormOfLine() {
  EntryState* form = gLineContext ? gLineContext->entryState : nullptr;
  // A form without its record counts as none, so callers may use formRecord without testing it.
  return form && form->formRecord ? form : nullptr;
}

void ForEachMatchingObject(EntryState& form, const ObjectArgument& argument,
                           const std::function<void(FormObjectRecord&)>& change) {
  const auto matches = [&](const FormObjectRecord& object) {
    if (const auto* field = std::get_if<FieldReference>(&argument.target)) {
      const FieldObjectRecord* bound = object.AsField();
      if (!bound) return false;
      // Table 0 means the form's own table, on both sides: on a form of table 3, field 5 of table
      // 0 matches an object bound to field 5 of table 3.
      const int table = field->table != 0 ? field->table : form.tableNumber;
      const int boundTable = bound->tableNumber != 0 ? bound->tableNumber : form.tableNumber;
      return bound->fieldNumber == field->field && boundTable == table;
    }
    if (const auto* variable = std::get_if<VariableRef>(&argument.target)) {
      const VariableObjectRecord* bound = object.AsVariable();
      // The scope must agree as well as the name, since a process and an interprocess variable may
      // share one.
      return bound && bound->interprocess == (variable->scope == VariableScope::kInterprocess) &&
             CompareTokenText(bound->varName.View(), variable->name.View()) == TextOrder::kEqual;
    }
    return CompareTextWildcard(object.name.View(), argument.name.View()) == TextOrder::kEqual;
  };
  if (!form.window) return;
  // Window and offset are set before the loop because the changes call InvalidateObjectArea, which
  // works in window coordinates on the current window.
  const ScopedEntryWindow window(form);
  const ScopedDrawingLevel drawing;
  SetFormOffset(-form.drawOffset);
  for (FormObjectRecord* object : form.formRecord->AllObjects()) {
    if (matches(*object)) change(*object);
  }
}

void InvalidateObjectArea(const FormObjectRecord& object) {
  // A negative inset widens the area by 8 on each side, and the bottom gets 10 more: an object
  // from 20 to 40 down the window is drawn again from 12 to 58.
  Rect area = ToWindowRect(object.rect).Inset(-kFrameMargin);
  area.bottom += kBottomMargin;
  TbxInvalRect(area);
}

// Ties each routine number to its handler and selector. The selector must come from the set its
// handler expects, since the handlers cast or compare it without a range check.
void InstallFormObjectRoutines() {
  InstallRoutine(192, SetObjectFormatRoutine, kUnmarkVariable);
  InstallRoutine(193, SetObjectFormatRoutine, kMarkVariable);
  InstallRoutine(194, SetObjectFormatRoutine, kGiveFormat);
  InstallRoutine(164, SetObjectFontRoutine, uint16_t(FontProperty::kFont));
  InstallRoutine(165, SetObjectFontRoutine, uint16_t(FontProperty::kSize));
  InstallRoutine(166, SetObjectFontRoutine, uint16_t(FontProperty::kStyle));
  InstallRoutine(271, SetObjectFontRoutine, uint16_t(FontProperty::kColour));
  InstallRoutine(628, SetObjectFontRoutine, uint16_t(FontProperty::kColours));
  InstallRoutine(235, SetObjectAttributesRoutine, uint16_t(Attribute::kFilter));
  InstallRoutine(236, SetObjectAttributesRoutine, uint16_t(Attribute::kFormat));
  InstallRoutine(237, SetObjectAttributesRoutine, uint16_t(Attribute::kChoiceList));
  InstallRoutine(238, SetObjectAttributesRoutine, uint16_t(Attribute::kEnterable));
  InstallRoutine(603, SetObjectAttributesRoutine, uint16_t(Attribute::kVisible));
  InstallRoutine(258, GetFieldPropertiesRoutine);
}

}  // namespace zq
