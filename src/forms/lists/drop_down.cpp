/*
 * Draws drop-down lists and combo boxes and turns clicks and keys into changes of the array bound
 * to them. A drop-down shows the array's current element; a combo box shows element 0, which takes
 * typed text or a copy of the element chosen. The handlers fetch the array, change it and hand it
 * back with SetBoundArray. Clicks, and the up and down arrows unless the object's event mask says
 * otherwise, open the list through RunDropList, during which other processes may run.
 */
#include "forms/lists/drop_down.h"

#include <algorithm>
#include <cmath>

#include "forms/bound_variable.h"
#include "forms/drawing/form_offset.h"
#include "forms/drawing/look_frames.h"
#include "forms/lists/bound_array.h"
#include "forms/lists/drop_list.h"
#include "forms/lists/list_interaction.h"
#include "forms/looks/strokes.h"
#include "foundation/text/value_text.h"
#include "platform/graphics/icon.h"
#include "platform/ui/look_colours.h"
#include "platform/ui/windows.h"
#include "shell/appearance/icon_drawing.h"

namespace zq {
namespace {

constexpr int kArrowButtonWidth = 16;
constexpr int16_t kArrowIcon = 806;
constexpr int kArrowIconSize = 12;
// In the event mask: the up and down arrows step through the elements, and do not open the list.
constexpr uint32_t kArrowsStepMask = 0x20000;

bool IsComboBox(const VariableObjectRecord& object) {
  return object.Is(VariableObjectKind::kComboBox);
}

// A disabled variable gives none, just as a missing array does, so the handlers refuse both alike.
std::optional<ValueArray> GetEnabledArray(const VariableObjectRecord& object) {
  return FindBoundVariable(object).disabled ? std::nullopt : GetBoundArray(object);
}

// The outer edge is dark at the top and left and light at the bottom and right, which looks
// sunken; the button has them the other way round and looks raised. With a right edge of 100, the
// button's lines run between 82 and 97.
void DrawFieldAndButton(const Rect& rect) {
  DrawLookFrame(rect, &kLookOnButtonFace);
  TbxPenNormal();
  const auto [t, l, b, r] = rect;
  Stroke(LookColours().buttonShadow, {{l, b - 1}, {l, t}, {r - 2, t}});
  Stroke(LookColours().buttonShadow, {{r - 17, b - 4}, {r - 4, b - 4}, {r - 4, t + 3}});
  Stroke(LookColours().highlightText, {{r - 1, t}, {r - 1, b - 1}, {l, b - 1}});
  Stroke(LookColours().highlightText, {{r - 5, t + 3}, {r - 17, t + 3}, {r - 17, b - 5}});
  Stroke(LookColours().buttonText, {{l + 1, b - 3}, {l + 1, t + 1}, {r - 3, t + 1}});
  Stroke(LookColours().buttonText, {{r - 18, b - 3}, {r - 3, b - 3}, {r - 3, t + 1}});

  const ColourIcon* arrow = GetCachedIcon(kArrowIcon);
  if (!arrow) return;
  TbxPlotCIcon(Rect::FromSize({r - kArrowButtonWidth, t + (rect.Height() - 10) / 2}, kArrowIconSize,
                              kArrowIconSize),
               *arrow);
}

enum class FieldFill { kNone, kPlain, kFocused };

void DrawDropDown(const VariableObjectRecord& object, const Rect& rect, std::string_view text,
                  FieldFill fill) {
  const ScopedDrawingState drawing;
  const PortColours colours = TbxGetPort()->colours;
  DrawFieldAndButton(rect);
  // The frame's strokes use look colours; the port's own must be back before the text area is
  // erased and the text drawn.
  TbxGetPort()->colours = colours;

  const Rect area = GetDropDownTextRect(rect);
  if (fill == FieldFill::kPlain) TbxEraseRect(area);
  if (fill == FieldFill::kFocused) {
    FillIn(LookColours().highlight, area);
    FrameIn(LookColours().highlightText, area);
    // Picks the text colour that contrasts with the highlight. Components have 16 bits, so the
    // limit is about half of the greatest sum: 0xFFFF, 0xFFFF and 0 add up to 131070, over 98304,
    // and get black text.
    const bool light = LookColours().highlight.red + LookColours().highlight.green +
                           LookColours().highlight.blue >=
                       0x18000;
    TbxRGBForeColor(light ? kBlackRGB : kWhiteRGB);
  }
  TbxSetFont(object.style);
  DrawDropDownText(text, area, object.style.justification);
}

void ChooseElement(VariableObjectRecord& object, ValueArray& array, int element) {
  array.current = int16_t(element);
  // Element 0 is what a combo box shows, so the choice is copied there; choosing 0 itself needs no
  // copy.
  if (IsComboBox(object) && element != 0) CopyElementToElementZero(array, element);
  SetBoundArray(object, array);
  TbxInvalRect(ToWindowRect(object.rect));
}

// Reads the typed text as the array's kind of value. Whole-number arrays drop the fraction towards
// zero, so 3.7 becomes 3 and -3.7 becomes -3.
TypedValue TypedElement(const ValueArray& array, std::string_view typed) {
  switch (array.Kind()) {
    case ValueKind::kRealArray: return TypedValue::Real(TextToReal(typed));
    case ValueKind::kIntegerArray:
    case ValueKind::kLongintArray: return TypedValue::Real(std::trunc(TextToReal(typed)));
    case ValueKind::kDateArray: return TypedValue::Date(TextToDate(typed));
    default: return TypedValue::Text(Str255(typed));
  }
}

}  // namespace

void DrawDropDownObject(const VariableObjectRecord& object, const Rect& rect) {
  const std::optional<ValueArray> array = GetBoundArray(object);
  // While a combo box is entered its text is the edit's to draw.
  const bool typing = IsComboBox(object) && object.hasFocus;
  std::string text;
  if (array && !typing) {
    text =
        GetArrayElementText(object, *array, IsComboBox(object) ? 0 : array->current).value_or("");
  }
  // A disabled object is not filled at all, though its text is still drawn. The highlight is for a
  // drop-down with the focus; a combo box being entered stays plain.
  const FieldFill fill = !GetEnabledArray(object)     ? FieldFill::kNone
                         : object.hasFocus && !typing ? FieldFill::kFocused
                                                      : FieldFill::kPlain;
  DrawDropDown(object, rect, text, fill);
}

void DrawDropDownPreview(const VariableObjectRecord& object, const Rect& rect,
                         std::string_view title) {
  DrawDropDown(object, rect, title, FieldFill::kPlain);
}

void InvertDropDownTextArea(const Rect& rect) {
  TbxInvertRect(GetDropDownTextRect(rect).Inset(1, 0));
}

// Goes by the horizontal coordinate alone. The right edge is excluded: at 100, positions 84 to 99
// count.
bool IsClickOnDropDownArrow(const Rect& rect, Point point) {
  constexpr int kNoMouseBelow = -1000;  // clicks that the program makes up lie far to the left
  return point.h > kNoMouseBelow && point.h >= rect.right - kArrowButtonWidth &&
         point.h < rect.right;
}

// A rectangle from 0 to 100 across gives 2 to 82, which ends where the button's outline begins.
Rect GetDropDownTextRect(const Rect& rect) {
  Rect area = rect.Inset(2);
  area.right -= kArrowButtonWidth;
  return area;
}

// False if there is no enabled array or the list could not open. A list closed without a choice
// still gives true.
bool HandleComboBoxClick(VariableObjectRecord& object) {
  const std::optional<ValueArray> shown = GetEnabledArray(object);
  if (!shown) return false;
  const std::optional<int> choice =
      RunDropList(object, *shown, IsComboBox(object) ? 0 : shown->current);
  if (!choice) return false;

  // Another process may have changed the array meanwhile.
  std::optional<ValueArray> array = GetBoundArray(object);
  // The choice refers to the array as it was shown, so it is checked against the one fetched now,
  // which may be shorter.
  if (*choice == 0 || !array || !array->Contains(*choice)) return true;
  if (IsComboBox(object)) {
    CopyElementToElementZero(*array, *choice);
    SetBoundArray(object, *array);
    object.modified = true;
  } else if (*choice != array->current) {
    ChooseElement(object, *array, *choice);
  }
  return true;
}

bool HandleComboBoxKey(VariableObjectRecord& object, const EventRecord& event) {
  std::optional<ValueArray> array = GetEnabledArray(object);
  const char key = event.Character();
  // Backspace and Delete are refused, and the caller sees false.
  if (!array || !event.IsKey() || key == kBackspaceKey || key == kDeleteKey) return false;
  if ((key == kUpArrowKey || key == kDownArrowKey) && !(object.eventMask & kArrowsStepMask)) {
    return HandleComboBoxClick(object);
  }
  // Relies on the four arrow keys having consecutive codes, from left to down. Left and up step
  // back, right and down forward, and unselectable elements are passed over.
  if (key >= kLeftArrowKey && key <= kDownArrowKey) {
    const int step = key == kLeftArrowKey || key == kUpArrowKey ? -1 : 1;
    const int element = StepSelectableElement(object, *array, array->current, step);
    if (element == array->current) return false;
    ChooseElement(object, *array, element);
  } else {
    // The key must be added before the search, which goes by the keys collected so far and not by
    // this one alone.
    AddTypeAheadKey(key, event.when);
    ChooseElement(object, *array, FindTypedElement(object, *array));
  }
  return true;
}

std::string PrepareArrayObjectEntry(const VariableObjectRecord& object) {
  const std::optional<ValueArray> array = GetBoundArray(object);
  return array ? GetArrayElementText(object, *array, 0).value_or("") : "";
}

void ValidateArrayObjectValue(VariableObjectRecord& object, std::string_view typed) {
  std::optional<ValueArray> array = GetBoundArray(object);
  if (!array) return;
  const TypedValue before = array->Get(0);
  array->Set(0, TypedElement(*array, typed));
  // The exchange comes first so that it runs in either case: typed text is no longer a choice from
  // the list, so the current element becomes 0. Values are compared after conversion, so typing
  // 3.2 over 3 in an integer array is no change.
  if (std::exchange(array->current, 0) != 0 || array->Get(0) != before) object.modified = true;
  SetBoundArray(object, *array);
}

}  // namespace zq
