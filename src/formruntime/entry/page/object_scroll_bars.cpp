/*
 * Creates, finds and places the scroll bars of a page's objects, and keeps those of text objects
 * in step with their text. A subform's bar is held by its SubformArea, another data object's by
 * the object itself, and ScrollBarOfObject hides that difference from the rest. For texts,
 * ScrollableTextOf fetches the content, MeasureTextLines breaks it into lines in the object's font
 * and width, and UpdateTextScrollBar sets the range from the result.
 */
#include "formruntime/entry/page/object_scroll_bars.h"

#include "formruntime/entry/entry_rules.h"
#include "forms/bound_variable.h"
#include "foundation/dialogs/dialog_items.h"
#include "platform/graphics/port_guards.h"
#include "platform/ui/controls.h"
#include "storage/records/record_buffer.h"

namespace zq {
namespace {

// A list keeps its scroll bar within its frame. The others reach over the object's frame, and only
// a scrollable area gives up room for it.
Rect ScrollBarRect(const EntryState& state, const FormObjectRecord& object) {
  const Rect rect = state.ToWindow(object.rect);
  const bool isList = object.Is(VariableObjectKind::kHierarchicalList);
  const bool inside = isList || object.Is(VariableObjectKind::kScrollableArea);
  const bool flush =
      isList || (object.AsSubform() && (object.AsSubform()->flags & kSubformFlushScrollBar));
  const int left = inside ? rect.right - kScrollBarWidth : rect.right;
  const int reach = flush ? 0 : 1;
  // For an object with top 10, bottom 50 and right 200, a list's bar runs from 10 to 50 and ends
  // at 200. A scrollable area's also ends at 200 but runs from 9 to 51. A field's runs from 9 to
  // 51 and starts at 200.
  return {rect.top - reach, left, rect.bottom + reach, left + kScrollBarWidth};
}

}  // namespace

Control* NewObjectScrollBar(const EntryState& state, const FormObjectRecord& object, int value,
                            int maximum) {
  // The control is only returned. ScrollBarOfObject finds it once the caller has stored it.
  return TbxNewControl(state.window, {.rect = ScrollBarRect(state, object),
                                      .value = value,
                                      .maximum = maximum,
                                      .kind = ControlKind::kScrollBar});
}

Control* ScrollBarOfObject(EntryState& state, const FormObjectRecord& object) {
  if (const SubformArea* area = state.AreaOf(&object)) return area->scrollBar;
  return object.AsData() ? object.AsData()->scrollBar : nullptr;
}

FormObjectRecord* ObjectOfScrollBar(EntryState& state, const Control* control) {
  for (FormObjectRecord* object : state.pageObjects) {
    // Without the test for null, a null control would match the first object that has no scroll
    // bar.
    if (control && ScrollBarOfObject(state, *object) == control) return object;
  }
  return nullptr;
}

std::vector<Control*> PageControls(EntryState& state) {
  std::vector<Control*> controls;
  for (const FormObjectRecord* object : state.pageObjects) {
    if (Control* control = ScrollBarOfObject(state, *object)) controls.push_back(control);
  }
  return controls;
}

void PlaceObjectScrollBar(EntryState& state, const FormObjectRecord& object) {
  if (Control* control = ScrollBarOfObject(state, object)) {
    PlaceControlInRect(control, ScrollBarRect(state, object));
  }
}

TextLines MeasureTextLines(std::string_view text, const DataObjectRecord& object) {
  if (text.empty()) return {};
  const ScopedTextState font;
  TbxSetFont(object.style);
  // The text is laid out in a temporary edit record as wide as the object, so the count includes
  // wrapped lines.
  const OwnedTextEdit edit(TbxTENew(object.rect, object.rect));
  TbxTESetText(text, edit.get());
  TbxTECalText(edit.get());
  return {edit->LineCount(), object.textScroll / std::max(edit->lineHeight, 1)};
}

// Nothing means that the object does not hold text, and its bar is then left alone. An empty text
// is still a result, and the bar is updated for it.
std::optional<std::string> ScrollableTextOf(const EntryLevel& level,
                                            const DataObjectRecord& object) {
  if (const FieldObjectRecord* fieldObject = object.AsField()) {
    const BoundField field = LocateBoundField(level, *fieldObject);
    if (!field.descriptor || field.descriptor->type != FieldType::kText) return std::nullopt;
    return GetFieldValue(field.fields, field.record, fieldObject->fieldNumber).bytes;
  }
  if (!IsValueObject(object)) return std::nullopt;
  const TypedValue value = FindBoundVariable(*object.AsVariable()).value;
  // An undefined variable passes as text; one holding a number or a date does not.
  if (!value.IsUndefined() && !value.Is(ValueKind::kText)) return std::nullopt;
  return std::string(value.AsText());
}

void UpdateTextScrollBar(const EntryLevel& level, DataObjectRecord& object) {
  if (!object.scrollBar) return;
  const std::optional<std::string> text = ScrollableTextOf(level, object);
  if (!text) return;
  const TextLines lines = MeasureTextLines(*text, object);
  TbxSetControlMaximum(object.scrollBar, lines.count);
  if (lines.first < lines.count) return;
  // The text has become so short that nothing of it would show.
  object.textScroll = 0;
  TbxSetControlValue(object.scrollBar, 0);
}

void ResetTextScrollBars(EntryState& state) {
  // The empty clip keeps the controls from drawing while their values and ranges change.
  const ScopedClip nothing(Rect{});
  for (FormObjectRecord* object : state.pageObjects) {
    DataObjectRecord* data = object->AsData();
    if (!data || !data->scrollBar || !(data->AsField() || IsValueObject(*data))) continue;
    // Set to 0 before the update, which measures the first line from it.
    data->textScroll = 0;
    TbxSetControlValue(data->scrollBar, 0);
    UpdateTextScrollBar(LevelOf(state), *data);
  }
}

}  // namespace zq
