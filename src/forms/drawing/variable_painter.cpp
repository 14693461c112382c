/*
 * Draws the value of a form's variable object, whatever control it is shown as.
 * DrawVariableObjectValue sets the object's colours and a normal pen, has a short-lived
 * VariablePainter draw the inside, then puts the frame on top and resets the colours. The painter
 * either fills a look block and passes it to the object's look, draws by itself, or hands over to
 * the module for that kind of control. DrawVariableObjectFrame does without the variable and
 * leaves the inside erased.
 */
#include "forms/controls/bevel_button.h"
#include "forms/controls/numeric_state.h"
#include "forms/controls/picture_controls.h"
#include "forms/controls/scrollable_area.h"
#include "forms/drawing/clipping.h"
#include "forms/drawing/form_offset.h"
#include "forms/drawing/look_frames.h"
#include "forms/drawing/pixel_effects.h"
#include "forms/drawing/printing_port.h"
#include "forms/drawing/value_display.h"
#include "forms/drawing/value_painters.h"
#include "forms/lists/drop_down.h"
#include "forms/lists/list_drawing.h"
#include "forms/lists/tab_control.h"
#include "forms/plugin_areas.h"
#include "foundation/drawing/colours.h"
#include "platform/graphics/graphics.h"

namespace zq {
namespace {

using Kind = VariableObjectKind;

// Made for a single drawing: it refers to the caller's object and looks up the bound variable
// once, in the constructor, so that its methods work from one lookup.
class VariablePainter {
 public:
  VariablePainter(VariableObjectRecord& object, const FormObjectRecord* currentObject)
      : object_(object),
        currentObject_(currentObject),
        rect_(ToWindowRect(object.rect)),
        variable_(FindBoundVariable(object)) {}

  void DrawByKind();

 private:
  void DrawValue();
  void DrawVariableText(const TypedValue& value, const Rect& rect);
  LookParamBlock PrepareControl(LookKind kind) const;
  void DrawPushButton();
  void DrawMark(LookKind kind);
  void DrawIndicator(LookKind kind);
  void DrawNumberedPopup();
  void DrawInvisibleButton();
  void DrawPluginArea();
  void DrawList();

  VariableObjectRecord& object_;
  // May be null. It is compared by address, so it has to be the form's own record and not a copy.
  const FormObjectRecord* const currentObject_;
  const Rect rect_;
  const BoundVariable variable_;
};

// There is no default case: a kind that is not listed draws nothing here, but still gets its frame
// from the caller.
void VariablePainter::DrawByKind() {
  switch (object_.subKind) {
    case Kind::kEnterable:
    case Kind::kDisplayOnly:
    case Kind::kDialogEnterable: return DrawValue();
    case Kind::kButton:
    case Kind::kDefaultButton: return DrawPushButton();
    case Kind::kRadioButton: return DrawMark(LookKind::kRadioButton);
    case Kind::kCheckBox: return DrawMark(LookKind::kCheckBox);
    case Kind::kPopupMenu: return DrawNumberedPopup();
    case Kind::kScrollableArea: return DrawScrollableArea(object_, rect_);
    case Kind::kInvisibleButton:
    case Kind::kHighlightButton:
    case Kind::kPictureToggle: return DrawInvisibleButton();
    case Kind::kChartArea:
    case Kind::kPluginArea: return DrawPluginArea();
    case Kind::kThermometer: return DrawIndicator(LookKind::kThermometer);
    case Kind::kRuler: return DrawIndicator(LookKind::kRuler);
    case Kind::kDial: return DrawIndicator(LookKind::kDial);
    case Kind::kTabControl: return DrawTabControl(object_, rect_);
    case Kind::kPicturePopup: return DrawPicturePopupValue(object_, rect_);
    case Kind::kPictureButton: return DrawPictureButtonValue(object_, rect_);
    case Kind::kBevelButton:
    case Kind::kBevelToggle:
    case Kind::kBevelRadio: return DrawBevelButtonObject(object_, rect_);
    case Kind::kDropDownList:
    case Kind::kDropDownMenu:
    case Kind::kComboBox: return DrawDropDownObject(object_, rect_);
    case Kind::kGridPalette: return DrawGridPaletteObject(object_, rect_);
    case Kind::kHierarchicalList:
    case Kind::kHierarchicalPopup: return DrawList();
  }
}

void VariablePainter::DrawValue() {
  if (!variable_.value.Is(ValueKind::kPicture)) return DrawVariableText(variable_.value, rect_);
  // For a picture the object's format text selects the placement. The object's `inverted` flag has
  // no part in this path.
  DrawPictureValue(variable_.value.AsBytes(), rect_, PictureDisplayOf(object_.text));
}

void VariablePainter::DrawVariableText(const TypedValue& value, const Rect& rect) {
  DrawValueText(object_, value, rect);
  // Comes after the drawing, so that background and letters are reversed together.
  if (object_.inverted) InvertRectBlackOnWhite(rect);
}

// The start shared by the controls that a look draws. It leaves the object's font and mode set in
// the port for the look, and the callers add focus and value to the block.
LookParamBlock VariablePainter::PrepareControl(LookKind kind) const {
  TbxSetFont(object_.style);
  TbxTextMode(TransferMode::kSrcOr);
  LookParamBlock block = PrepareLookBlock(object_, kind, rect_);
  block.enabled = !variable_.disabled;
  return block;
}

void VariablePainter::DrawPushButton() {
  constexpr int kRoomForDefaultRing = 5;
  // The ring lies outside the button, so the clip grows by 5 on each side: edges at 10 and 90
  // become 5 and 95.
  const ScopedClipWhenAllowed clip(rect_.Inset(-kRoomForDefaultRing));
  const bool buttonHasFocus =
      currentObject_ && currentObject_->Is(Kind::kButton, Kind::kDefaultButton);
  LookParamBlock block = PrepareControl(LookKind::kPushButton);
  block.focused = object_.hasFocus;
  // While a push button has the focus, it alone is the default, even if another is of the default
  // kind. With the focus elsewhere, or no current object, the kind decides.
  block.isDefault = buttonHasFocus ? currentObject_ == &object_ : object_.Is(Kind::kDefaultButton);
  LookOrCurrent(LookProcOf(object_)).Draw(block);
}

void VariablePainter::DrawMark(LookKind kind) {
  LookParamBlock block = PrepareControl(kind);
  block.focused = object_.hasFocus;
  // A check box with three states takes 0 to 2, so 5 becomes 2 and -1 becomes 0. Other marks are
  // just on or off, and a 2 means on.
  block.value = kind == LookKind::kCheckBox && block.threeState
                    ? static_cast<int16_t>(std::clamp(ControlNumberOf(variable_.value), 0, 2))
                    : IsNonZeroNumber(variable_.value);
  LookOrCurrent(LookProcOf(object_)).Draw(block);
}

void VariablePainter::DrawIndicator(LookKind kind) {
  LookParamBlock block = PrepareControl(kind);
  // Tells the look whether there is a number at all, since the value below is filled in for any
  // kind.
  block.hasIndicatorValue = variable_.value.IsNumber();
  block.indicatorValue = variable_.value.AsReal();
  LookOrCurrent(LookProcOf(object_)).Draw(block);
}

void VariablePainter::DrawNumberedPopup() {
  if (object_.text == "!") return;
  const Rect box{rect_.top, rect_.left, rect_.bottom - 2, rect_.right - 2};
  TbxEraseRect(rect_);
  // The shadow is a full black box, shifted by one. For a rectangle 100 wide and 20 high the box
  // is 98 by 18, and the text's white fill later covers all but the frame and one pixel of shadow
  // at the right and bottom.
  TbxFillRect(box.Moved(1, 1), kBlackPattern);
  TbxFrameRect(box);

  TypedValue chosen;
  // A real value is the number of the variable to show; an array shows its current element, and
  // none while `current` is 0.
  if (variable_.value.Is(ValueKind::kReal))
    chosen = FindNumberedVariable(object_, variable_.value.AsLong());
  if (const ValueArray* array = variable_.value.AsArray(); array && array->current > 0)
    chosen = array->Get(array->current);
  // Called even if nothing was chosen, because its fill is what clears the black from inside the
  // box.
  DrawVariableText(chosen, box.Inset(1));
  if (variable_.disabled) GrayOutRect(rect_);
}

void VariablePainter::DrawInvisibleButton() {
  if (variable_.disabled) {
    // Thins out what is already there instead of covering it: under the pattern's black pixels the
    // background colour appears.
    const ScopedPen pen({.mode = TransferMode::kPatBic, .pattern = kGrayPattern});
    TbxPaintRect(rect_);
  } else if (object_.Is(Kind::kPictureToggle) && !IsDrawingToPrinter()) {
    const int32_t state = ValueAsLong(variable_.value);
    if (state == 1 || (state == -1 && variable_.value.Is(ValueKind::kReal))) TbxInvertRect(rect_);
  }
}

void VariablePainter::DrawPluginArea() {
  if (object_.pluginDrawsItself) return;
  // Replaces the whole global event, so that no field of an earlier one reaches the area.
  gExternalEvent = {.what = kUpdateEvent};
  SendEventToAreaObject(object_, AreaCall::kEvent);
}

void VariablePainter::DrawList() {
  // The variable holds the list's reference number; without a matching list nothing is drawn.
  ListObject* list = FindList(ValueAsLong(variable_.value));
  if (!list) return;
  if (object_.Is(Kind::kHierarchicalList)) return RedrawListRows(*list);
  DrawListPopUpBox(*list);
  if (variable_.disabled) GrayOutRect(rect_);
}

}  // namespace

void DrawVariableObjectValue(VariableObjectRecord& object, const FormObjectRecord* currentObject) {
  // Tested before the colours are applied, since leaving later would skip ResetColors.
  if (object.marked) return;
  ApplyObjectColors(object);
  TbxPenNormal();
  VariablePainter(object, currentObject).DrawByKind();

  Rect frame = ToWindowRect(object.rect);
  // The scroll bar stands to the right of the object's rectangle, and the frame encloses both.
  if (object.Is(Kind::kEnterable) && object.HasScrollBar()) frame.right += kObjectScrollBarWidth;
  DrawObjectFrame(object, frame, static_cast<uint8_t>(object.subKind));
  ResetColors();
}

void DrawVariableObjectFrame(const VariableObjectRecord& object) {
  const Rect rect = ToWindowRect(object.rect);
  ApplyObjectColors(object);
  TbxEraseRect(rect);
  const bool hasRows = object.Is(Kind::kScrollableArea, Kind::kHierarchicalList);
  DrawObjectFrame(object, hasRows ? rect.Inset(1) : rect, static_cast<uint8_t>(object.subKind));
  ResetColors();
}

}  // namespace zq
