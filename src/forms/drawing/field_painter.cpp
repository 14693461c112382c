/*
 * Draws field objects with their values, as empty frames, or from texts prepared beforehand. The
 * first two share one path that picks a painter by the field's kind; the third takes no record and
 * looks its text up by field number. Once drawn, a field goes through FinishField, which adds the
 * frame and resets text face and colours.
 */
#include "forms/controls/boolean_choice.h"
#include "forms/drawing/clipping.h"
#include "forms/drawing/form_offset.h"
#include "forms/drawing/look_frames.h"
#include "forms/drawing/value_display.h"
#include "forms/drawing/value_painters.h"
#include "forms/drawing/wrapped_text.h"
#include "forms/object_fields.h"
#include "foundation/drawing/colours.h"
#include "platform/graphics/graphics.h"

namespace zq {
namespace {

using Kind = ObjectField::Kind;

Kind KindOfField(const FieldObjectRecord& object, const FieldArray* fields) {
  // A field that cannot be found is treated as the kind of a default ObjectField.
  return FindObjectField(object, fields).value_or(ObjectField()).kind;
}

void DrawSwitch(const FieldObjectRecord& object, const Rect& rect, std::optional<bool> truth,
                bool focused) {
  constexpr int16_t kNeitherLabel = 2;
  const Str255 labels = BooleanLabels(object.text);
  LookParamBlock block = PrepareLookBlock(object, LookKind::kSwitch, rect);
  block.text = labels;
  block.focused = focused;
  block.threeState = !truth;
  // The value is 0 for false, 1 for true and 2 when there is no truth value, which also turns on
  // the third state.
  block.value = truth ? *truth : kNeitherLabel;
  const ScopedClipWhenAllowed clip(rect);
  TbxFillRect(rect, kWhitePattern);
  TbxSetFont(object.style);
  TbxTextMode(TransferMode::kSrcOr);
  LookOrCurrent(LookProcOf(object)).Draw(block);
}

void FinishField(const FieldObjectRecord& object, const Rect& rect, bool enterable) {
  TbxTextFace(kFacePlain);
  DrawObjectFrame(object, rect,
                  static_cast<uint8_t>(enterable ? VariableObjectKind::kEnterable
                                                 : VariableObjectKind::kDisplayOnly));
  ResetColors();
}

void DrawField(const FieldObjectRecord& object, Kind kind, const TypedValue& value, bool focused) {
  // Marked objects are skipped before any colour or font is touched.
  if (object.marked) return;
  const Rect rect = ToWindowRect(object.rect);
  ApplyObjectColors(object);
  if (kind == Kind::kPicture) {
    // For a picture the object's text is not a format for characters but tells how to display it.
    DrawPictureValue(value.AsBytes(), rect, PictureDisplayOf(object.text));
  } else if (kind == Kind::kBoolean && !value.IsUndefined()) {
    // A boolean with an undefined value falls through to the last branch and is drawn as text.
    DrawSwitch(object, rect, value.AsBoolean(), focused);
  } else if (kind == Kind::kText) {
    // The copy drops the format, so that a text field's value is shown without it; the original
    // object stays unchanged.
    FieldObjectRecord unmasked = object;
    unmasked.text.clear();
    DrawValueText(unmasked, value, rect);
  } else {
    DrawValueText(object, value, rect);
  }
  // Without a display record the field counts as enterable.
  FinishField(object, rect, !object.displayRecord || object.displayRecord->enterable);
}

}  // namespace

void DrawFieldObjectValue(const FieldObjectRecord& object, const FieldArray* fields,
                          const RecordBuffer* record, const FormObjectRecord* currentObject) {
  // The current object is recognised by address, so a copy of its record would not be drawn as
  // focused.
  DrawField(object, KindOfField(object, fields), ReadObjectField(object, fields, record),
            currentObject == &object);
}

void DrawFieldObjectFrame(const FieldObjectRecord& object, const FieldArray* fields) {
  DrawField(object, KindOfField(object, fields), {}, false);
}

void DrawFieldInLook(const FieldObjectRecord& object, const FieldArray* fields,
                     PreparedFieldTexts texts) {
  // The texts belong to the array passed in, so a field of any other array gets an empty text.
  // Field numbers start at 1: field 3 takes texts[2].
  const bool prepared = FieldsOfObject(object, fields) == fields &&
                        FindObjectField(object, fields) && object.fieldNumber <= std::ssize(texts);
  const PreparedFieldText shown = prepared ? texts[object.fieldNumber - 1] : PreparedFieldText();
  const Rect rect = ToWindowRect(object.rect);
  ApplyObjectColors(object);
  if (prepared && KindOfField(object, fields) == Kind::kBoolean) {
    DrawSwitch(object, rect, shown.truth, false);
  } else {
    TbxFillRect(rect, kWhitePattern);
    TbxSetFont(object.style);
    TbxTextMode(TransferMode::kSrcOr);
    DrawWrappedText(shown.text, rect, Justification::kDefault);
  }
  FinishField(object, rect, true);
}

}  // namespace zq
