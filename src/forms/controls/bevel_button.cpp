/*
 * Draws bevel buttons and grid palettes through a look procedure, and turns clicks on them into
 * new numbers in their variables. Both click handlers look up the variable, refuse if it is
 * disabled, let Track follow the mouse, and then store the number. For a radio button,
 * ClearRadioGroup then resets the others of its group, so the clicked button is stored before its
 * neighbours are cleared.
 */
#include "forms/controls/bevel_button.h"

#include "forms/controls/numeric_state.h"
#include "forms/drawing/form_offset.h"
#include "forms/drawing/look_frames.h"
#include "forms/drawing/pixel_effects.h"
#include "platform/ui/windows.h"

namespace zq {
namespace {

using Kind = VariableObjectKind;

// The button's new value after a release inside it.
std::optional<int16_t> Track(const VariableObjectRecord& object, LookKind kind, int32_t value) {
  LookParamBlock block = PrepareLookBlock(object, kind, ToWindowRect(object.rect));
  block.value = static_cast<int16_t>(value);
  block.cancelOnLeave = object.draggable;
  return LookOrCurrent(LookProcOf(object)).Track(block);
}

}  // namespace

void DrawBevelButtonObject(const VariableObjectRecord& object, const Rect& rect) {
  const BoundVariable variable = FindBoundVariable(object);
  if (variable.disabled) GrayOutRect(rect);
  // A plain bevel button is never drawn as on, whatever number its variable holds.
  const bool on = !object.Is(Kind::kBevelButton) && IsNonZeroNumber(variable.value);
  DrawLookBevelButton(rect, on, true, object.lookNumber);
}

void DrawLookBevelButton(const Rect& rect, bool on, bool lit, int16_t lookNumber) {
  if (on && lit) HighlightUnderRect(rect);
  LookParamBlock block;
  block.kind = LookKind::kBevelButton;
  block.rect = rect;
  block.value = on;
  block.enabled = !lit;
  LookOrCurrent(LookProcForNumber(lookNumber)).Draw(block);
}

bool HandleLookButtonClick(const VariableObjectRecord& object, FormObjectSpan pageObjects) {
  const BoundVariable variable = FindBoundVariable(object);
  const int32_t number = ControlNumberOf(variable.value);
  const bool on = !object.Is(Kind::kBevelButton) && number == 1;
  // A radio button that is already on ignores the click, so a click cannot leave its group with
  // none on.
  if (variable.disabled || (on && object.Is(Kind::kBevelRadio))) return false;

  const std::optional<int16_t> value = Track(object, LookKind::kBevelButton, on);
  if (value && *value != on) {
    // The stored number comes from the old one and not from the tracked value: 0 becomes 1, and
    // anything else becomes 0.
    StoreControlNumber(object, number == 0);
    if (object.Is(Kind::kBevelRadio)) ClearRadioGroup(object, pageObjects);
  }
  return value.has_value();
}

void ClearRadioGroup(const VariableObjectRecord& object, FormObjectSpan pageObjects) {
  for (const FormObjectRecord* other : pageObjects) {
    // The clicked button is recognised by its address, so `object` has to be the very record that
    // stands in `pageObjects`; a copy would be cleared too.
    if (other == &object || !other->Is(Kind::kBevelRadio)) continue;
    const VariableObjectRecord& radio = *other->AsVariable();
    // Radio buttons that are already 0, or whose variable holds no number, are neither written nor
    // redrawn.
    if (!InSameRadioGroup(object, radio) || !IsNonZeroNumber(FindBoundVariable(radio).value))
      continue;
    StoreControlNumber(radio, 0);
    TbxInvalRect(ToWindowRect(radio.rect));
  }
}

void DrawGridPaletteObject(const VariableObjectRecord& object, const Rect& rect) {
  const int32_t cell = ControlNumberOf(FindBoundVariable(object).value);
  DrawLookGridPalette(object, rect, static_cast<int16_t>(cell));
}

void DrawLookGridPalette(const VariableObjectRecord& object, const Rect& rect, int16_t cell) {
  LookParamBlock block = PrepareLookBlock(object, LookKind::kGridPalette, rect);
  block.value = cell;
  LookOrCurrent(LookProcOf(object)).Draw(block);
}

void DrawGridPalettePreview(const VariableObjectRecord& object) {
  DrawLookGridPalette(object, object.rect, 0);
}

bool HandleGridPaletteClick(const VariableObjectRecord& object) {
  const BoundVariable variable = FindBoundVariable(object);
  if (variable.disabled) return false;
  const auto cell = static_cast<int16_t>(ControlNumberOf(variable.value));
  const std::optional<int16_t> chosen = Track(object, LookKind::kGridPalette, cell);
  if (chosen) StoreControlNumber(object, *chosen);
  return chosen.has_value();
}

}  // namespace zq
