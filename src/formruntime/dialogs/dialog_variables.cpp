#include "formruntime/dialogs/dialog_variables.h"

#include <algorithm>

#include "formruntime/dialogs/dialog_record.h"
#include "forms/bound_variable.h"
#include "forms/lists/list_object.h"
#include "language/values/arrays.h"
#include "platform/graphics/picture.h"
#include "platform/memory/memory.h"
#include "platform/resources/resources.h"
#include "platform/system/numerics.h"

namespace zq {
namespace {

const TypedValue& ValueOf(const DialogRecord& dialog, std::string_view name) {
  static const TypedValue kUndefined;
  const VariableEntry* entry = dialog.createdVariables->Find(name);
  return entry ? entry->value : kUndefined;
}

// Changes the value in place, so that an array is not copied for each element.
template <class Change>
void ChangeVariable(DialogRecord& dialog, std::string_view name, Change change) {
  VariableEntry* entry = dialog.createdVariables->FindOrCreate(name);
  if (!entry) return;
  change(entry->value);
  MarkDialogVariableChanged(dialog, name);
}

void SetNumber(DialogRecord& dialog, std::string_view name, const TypedValue& number) {
  ChangeVariable(dialog, name, [&](TypedValue& value) {
    if (ValueArray* array = value.AsArray()) {
      array->current = int16_t(ValueAsLongOrSelection(number));
    } else {
      value = number;
    }
  });
}

// Nothing happens to an array that does not take such an element.
void SetElement(DialogRecord& dialog, std::string_view name, int index, const TypedValue& element) {
  if (!ValueOf(dialog, name).IsArray()) return;
  ChangeVariable(dialog, name, [&](TypedValue& value) {
    ValueArray& array = *value.AsArray();
    const bool cut = element.Is(ValueKind::kReal) && array.Kind() != ValueKind::kRealArray;
    const TypedValue stored = cut ? TypedValue::Longint(ValueAsLongOrSelection(element)) : element;
    if (index >= 1 && index <= array.Count()) {
      array.Set(index, stored);
    } else {
      array.Append(stored);
    }
  });
}

std::string_view TextOf(const TypedValue& value) {
  const ValueArray* array = value.AsArray();
  return array ? array->TextAt(array->current) : value.AsText();
}

TypedValue PictureFrom(RawHandle picture) {
  return TypedValue::Picture(Bytes(picture.Span().begin(), picture.Span().end()));
}

}  // namespace

int32_t GetDialogLong(DialogRecord& dialog, std::string_view name) {
  return ValueAsLongOrSelection(ValueOf(dialog, name));
}

void SetDialogLong(DialogRecord& dialog, std::string_view name, int32_t number) {
  SetNumber(dialog, name, TypedValue::Longint(number));
}

double GetDialogReal(DialogRecord& dialog, std::string_view name) {
  const TypedValue& value = ValueOf(dialog, name);
  return value.IsNumber() ? value.AsReal() : 0;
}

void SetDialogReal(DialogRecord& dialog, std::string_view name, double number) {
  SetNumber(dialog, name, TypedValue::Real(number));
}

void SetDialogHashVariable(DialogRecord& dialog, std::string_view name, int32_t number) {
  SetDialogLong(dialog, std::string(name) + '#', number);
}

DateRecord GetDialogDate(DialogRecord& dialog, std::string_view name) {
  return ValueOf(dialog, name).AsDate();
}

void SetDialogDate(DialogRecord& dialog, std::string_view name, const DateRecord& date) {
  SetDialogArray(dialog, name, TypedValue::Date(date));
}

int32_t GetDialogTime(DialogRecord& dialog, std::string_view name) {
  const TypedValue& value = ValueOf(dialog, name);
  return value.Is(ValueKind::kTime) ? value.AsLong() : 0;
}

void SetDialogTime(DialogRecord& dialog, std::string_view name, int32_t seconds) {
  SetDialogArray(dialog, name, TypedValue::Time(seconds));
}

Str255 GetDialogText(DialogRecord& dialog, std::string_view name) {
  return TextOf(ValueOf(dialog, name));
}

void SetDialogText(DialogRecord& dialog, std::string_view name, std::string_view text) {
  ChangeVariable(dialog, name, [&](TypedValue& value) { SetValueFromString(text, value); });
}

RawHandle GetDialogTextHandle(DialogRecord& dialog, std::string_view name) {
  const std::string_view text = TextOf(ValueOf(dialog, name));
  return text.empty() ? nullptr : TbxNewHandleFrom(AsBytes(text));
}

void SetDialogTextHandle(DialogRecord& dialog, std::string_view name, RawHandle text) {
  const OwnedHandle owned(text);
  SetDialogArray(dialog, name, TypedValue::Text(AsText(text.Span())));
}

void SetDialogPicture(DialogRecord& dialog, std::string_view name, RawHandle picture) {
  const OwnedHandle owned(picture);
  SetDialogArray(dialog, name, PictureFrom(picture));
}

void SetDialogArray(DialogRecord& dialog, std::string_view name, const TypedValue& value) {
  ChangeVariable(dialog, name, [&](TypedValue& old) { old = value; });
}

TypedValue GetDialogArray(DialogRecord& dialog, std::string_view name) {
  return ValueOf(dialog, name);
}

void ClearDialogTextArray(DialogRecord& dialog, std::string_view name) {
  SetDialogArray(dialog, name, NewTextArray());
}

void SetDialogStringArray(DialogRecord& dialog, std::string_view name, int elementWidth) {
  SetDialogArray(dialog, name, NewStringArray(elementWidth));
}

void SetDialogLongArray(DialogRecord& dialog, std::string_view name) {
  SetDialogArray(dialog, name, NewLongintArray());
}

void SetDialogRealArray(DialogRecord& dialog, std::string_view name) {
  SetDialogArray(dialog, name, NewRealArray());
}

void SetDialogPictureArray(DialogRecord& dialog, std::string_view name) {
  SetDialogArray(dialog, name, NewPictureArray());
}

void SetDialogTextElement(DialogRecord& dialog, std::string_view name, int element,
                          std::string_view text) {
  SetElement(dialog, name, element, TypedValue::Text(text));
}

void SetDialogTextHandleElement(DialogRecord& dialog, std::string_view name, int element,
                                RawHandle text) {
  SetDialogTextElement(dialog, name, element, AsText(text.Span()));
}

void SetDialogLongElement(DialogRecord& dialog, std::string_view name, int element,
                          int32_t number) {
  SetElement(dialog, name, element, TypedValue::Longint(number));
}

void SetDialogRealElement(DialogRecord& dialog, std::string_view name, int element, double number) {
  SetElement(dialog, name, element, TypedValue::Real(number));
}

void SetDialogPictureElement(DialogRecord& dialog, std::string_view name, int element,
                             RawHandle picture) {
  SetElement(dialog, name, element, PictureFrom(picture));
}

void DeleteDialogArrayElements(DialogRecord& dialog, std::string_view name, int first, int count) {
  if (!ValueOf(dialog, name).IsArray() || first < 1 || count < 1) return;
  ChangeVariable(dialog, name, [&](TypedValue& value) { value.AsArray()->Erase(first, count); });
}

void FillDialogPictureArray(DialogRecord& dialog, std::string_view name,
                            std::span<const int16_t> pictureIds) {
  for (const int16_t id : pictureIds) SetDialogPictureElement(dialog, name, 0, TbxGetPicture(id));
}

void MarkDialogVariableChanged(DialogRecord& dialog, std::string_view name) {
  VariableEntry* entry = dialog.createdVariables->Find(name);
  if (!entry) return;
  entry->changeMask = kAllChangeBits;
  std::vector<Str31>& names = dialog.setOutsideUpdate;
  if (dialog.isOpen && dialog.openUpdates == 0 &&
      std::find(names.begin(), names.end(), entry->name) == names.end()) {
    names.push_back(entry->name);
  }
}

std::optional<SelectedListRow> GetSelectedListRow(DialogRecord& dialog, std::string_view name) {
  ListObject* list = FindList(GetDialogLong(dialog, name));
  const ListItem* item = list ? CurrentListItem(*list) : nullptr;
  if (!item) return std::nullopt;
  return SelectedListRow{item->id, item->kind, item->text};
}

}  // namespace zq
