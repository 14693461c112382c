#include "forms/object_conversion.h"

#include "forms/library/text_styles.h"
#include "forms/object_fields.h"
#include "forms/text_reference.h"
#include "platform/graphics/graphics.h"
#include "platform/text/text_services.h"

namespace zq {
namespace {

constexpr int16_t kDialogLookNumber = 3;

FontSpec FontOf(const FormObject& object) {
  const ObjectTextStyle& own = *TextStyleOf(*object.record);
  if (object.styleId == kNoStyle) return own;
  FontSpec font = GetStyleFont(object.styleId);
  font.face |= own.face;
  return font;
}

bool IsBooleanField(const FieldObjectRecord& field, const FieldArray* formFields) {
  const auto found = FindObjectField(field, formFields);
  return found && found->kind == ObjectField::Kind::kBoolean;
}

bool HasPictureFormat(const DataObjectRecord& data) {
  constexpr char kFirstCode = 16;
  constexpr char kLastCode = 24;
  return data.text.size() == 1 && data.text[0] >= kFirstCode && data.text[0] <= kLastCode;
}

// The height for an object whose style had lines of `stored` pixels and now has `present`.
int HeightForStyle(const FormObjectRecord& record, int stored, int present,
                   const FieldArray* formFields) {
  using enum VariableObjectKind;
  const int height = record.rect.Height();
  if (stored < 0 || present <= 0) return height;
  const int scaled = stored == 0 ? height : static_cast<int>(double(height) / stored * present);
  const int ofFewLines = stored > 0 && height / stored <= 2 ? scaled : height;
  const int shifted = height + present - stored;

  if (record.type == FormObjectType::kText) return scaled;
  if (const FieldObjectRecord* field = record.AsField())
    return IsBooleanField(*field, formFields) ? height : ofFewLines;
  if (record.Is(kEnterable, kDisplayOnly))
    return HasPictureFormat(*record.AsData()) ? height : ofFewLines;
  if (record.Is(kButton, kDefaultButton) && present > stored && height - 2 < present)
    return shifted;
  if (record.Is(kRadioButton, kCheckBox) && present < stored && height < present) return shifted;
  if (record.Is(kPopupMenu) && present > stored && height - 3 < present) return shifted;
  return height;
}

void FitToStyle(FormObject& object, const FieldArray* formFields) {
  if (object.styleId == kNoStyle) return;
  const ScopedTextState keepFont;
  Rect& rect = object.record->rect;
  const int height = HeightForStyle(*object.record, object.lineHeight,
                                    GetStyleLineHeight(object.styleId), formFields);
  rect.bottom = std::clamp(rect.top + height, INT16_MIN, INT16_MAX);
  object.lineHeight = static_cast<int16_t>(GetTextMetrics(object).lineHeight);
}

void FinishField(FieldObjectRecord& field) {
  // Only the labels of a boolean field may be a reference: a time's format may look like one.
  if (field.text.View().starts_with(':') &&
      (!FieldsOfObject(field, nullptr) || IsBooleanField(field, nullptr))) {
    field.text = ResolveStringListReference(field.text);
  }
}

void FinishVariable(VariableObjectRecord& variable, bool wantsScrollBar, bool inDialog) {
  using enum VariableObjectKind;
  constexpr std::string_view kDigitsOnlyFilter = "&\"0-9\"";
  // The other filters of the program's dialogs would keep double-byte characters out.
  auto& rules = variable.displayRecord;
  if (inDialog && gScriptSystemActive && rules && rules->entryFilter != kDigitsOnlyFilter)
    rules->entryFilter.clear();
  variable.text = ResolveStringListReference(variable.text);
  variable.scrollHead = wantsScrollBar || variable.Is(kScrollableArea, kHierarchicalList);
  variable.mirrorFlag =
      variable.enterable && variable.Is(kDropDownList, kHierarchicalList, kDropDownMenu);
  // A button that acts on a subform's row must leave the focus in that row.
  if (variable.action >= StandardAction::kOpenSubformRow &&
      variable.action <= StandardAction::kAddSubformRow) {
    variable.enterable = false;
  }
}

}  // namespace

ObjectTextMetrics GetTextMetrics(const FormObject& object) {
  if (!TextStyleOf(*object.record)) return {};
  const ScopedTextState keepFont;
  TbxSetFont(FontOf(object));
  const FontInfo font = TbxGetFontInfo();
  return {font.LineHeight() + 1, font.ascent};
}

void AdaptStoredForm(StoredForm& form, bool inDialog, const FieldArray* formFields) {
  if (inDialog) form.options.lookNumber = kDialogLookNumber;
  for (FormObjects& page : form.pages) {
    ForEachFormObject(page, [&](FormObject& object) {
      FitToStyle(object, formFields);
      object.AdjustForVersion(form.version, inDialog);
      if (object.record->lookNumber == 0) object.SetLook(form.options.lookNumber);
      SubformRecord* subform = object.record->AsSubform();
      if (subform && subform->subtableRef < 0 && !FieldsOfTableNumber(-subform->subtableRef))
        subform->subtableRef = 1;
    });
  }
  form.version = kChunkedFormVersion;
}

std::unique_ptr<FormObjectRecord> ToObjectRecord(FormObject& object, bool inDialog) {
  FormObjectRecord& record = *object.record;
  if (ObjectTextStyle* style = TextStyleOf(record)) static_cast<FontSpec&>(*style) = FontOf(object);
  if (TextRecord* text = record.AsText()) text->text = ResolveStringListReference(text->text);
  if (FieldObjectRecord* field = record.AsField()) FinishField(*field);
  if (VariableObjectRecord* variable = record.AsVariable())
    FinishVariable(*variable, object.wantsScrollBar, inDialog);
  if (DataObjectRecord* data = record.AsData()) {
    if (object.wantsScrollBar) data->EnsureDisplayRecord().hasScrollBar = true;
    if (inDialog && object.dialogExtra) {
      data->tipListId = static_cast<int16_t>(*object.dialogExtra >> 16);
      data->tipNumber = static_cast<int16_t>(*object.dialogExtra);
    }
  }
  return std::move(object.record);
}

}  // namespace zq
