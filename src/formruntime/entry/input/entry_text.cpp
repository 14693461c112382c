#include "formruntime/entry/input/entry_text.h"

#include "formruntime/entry/display/entry_clipping.h"
#include "forms/bound_variable.h"
#include "forms/lists/drop_down.h"
#include "forms/object_fields.h"
#include "foundation/text/number_format.h"
#include "foundation/text/value_text.h"
#include "platform/ui/controls.h"

namespace zq {

void OpenEntryText(EntryState& state, DataObjectRecord& object, const Rect& rect,
                   std::string_view text) {
  state.editForeColor = object.foreColor;
  state.editBackColor = object.backColor;
  state.entryFormatTable =
      state.showOptions.fieldValueMode() ? std::nullopt : BuildEntryFormat(object.displayRecord);
  state.placedOffset = state.drawOffset;

  // The update that follows draws it.
  const ScopedClip nothing(Rect{});
  const ScopedTextState font;
  TbxSetFont(object.style);
  state.activeTextEdit.reset(TbxTENew(rect.Moved(0, -object.textScroll), rect));
  TextEdit& edit = *state.activeTextEdit;
  edit.wraps = rect.Height() >= 2 * (edit.lineHeight - 1);
  edit.concealed = object.style.font == kConcealingFont;
  InsertEntryText(text, edit, state.entryFormatTable);
  TbxTEAutoView(true, &edit);
  TbxTEActivate(&edit);
  state.entryStartText = edit.text;
}

std::string EntryTextOf(const TypedValue& value, const DataObjectRecord& object) {
  if (const ValueArray* array = value.AsArray()) {
    const TypedValue element = array->Get(array->current);
    return element.IsArray() ? std::string() : EntryTextOf(element, object);
  }
  switch (value.Kind()) {
    case ValueKind::kReal: return RealToText(value.AsReal()).ToString();
    case ValueKind::kInteger:
    case ValueKind::kLongint: return std::to_string(value.AsLong());
    case ValueKind::kInt64: return std::to_string(value.AsInt64());
    case ValueKind::kBoolean: return BooleanToText(value.AsBoolean()).ToString();
    case ValueKind::kTime:
      return TimeToText(value.AsLong(), TimeFormat::kHourMinuteSecond).ToString();
    case ValueKind::kDate:
      return DateToText(value.AsDate(), HasLongYearFormat(object)
                                            ? DateFormat::kNumericFullYearPadded
                                            : DateFormat::kNumericPadded)
          .ToString();
    default: return std::string(value.AsText());
  }
}

void SetVariableEntryText(EntryState& state, const VariableObjectRecord& object) {
  ReplaceEntryText(state, object.Is(VariableObjectKind::kComboBox)
                              ? PrepareArrayObjectEntry(object)
                              : EntryTextOf(FindBoundVariable(object).value, object));
}

void SetFieldEntryText(EntryState& state, const FieldObjectRecord& object) {
  if (state.showOptions.fieldValueMode()) return;
  const EntryLevel level = LevelOf(state, state.CurrentArea());
  ReplaceEntryText(state, EntryTextOf(ReadObjectField(object, level.fields, level.record), object));
}

void ReplaceEntryText(EntryState& state, std::string_view text) {
  TextEdit* edit = state.activeTextEdit.get();
  if (!edit || GetEnteredText(*edit, state.entryFormatTable) == text) return;
  const int start = edit->selStart;
  const int end = edit->selEnd;
  const bool sameLength = edit->Length() == std::ssize(text);

  const ScopedClip clip(Rect{});
  const ScopedEditColours colours(state);
  InsertEntryText(text, *edit, state.entryFormatTable);
  if (!state.entryFormatTable || !state.entryFormatTable->HasMask()) {
    const int length = edit->Length();
    sameLength ? TbxTESetSelect(start, end, edit)
               : TbxTESetSelect(start == end ? length : 0, length, edit);
  }
  ClipToCurrentObject(state);
  TbxTEUpdate(edit->viewRect, edit);
}

bool TypeEntryKey(EntryState& state, char key) {
  TextEdit* edit = state.activeTextEdit.get();
  if (!edit) return false;
  const bool moves =
      (key >= kLeftArrowKey && key <= kDownArrowKey) || key == kHomeKey || key == kEndKey;
  if (state.showOptions.textIsProtected && !moves) return false;

  const ScopedClip clip;
  ClipToCurrentObject(state);
  const ScopedEditColours colours(state);
  const bool filled = FilterEntryKey(key, *edit, state.entryFormatTable);
  if (!moves) state.currentObject->AsData()->modified = true;
  SyncTextScrollBar(state);
  return filled;
}

void SyncTextScrollBar(EntryState& state) {
  const TextEdit* edit = state.activeTextEdit.get();
  DataObjectRecord* object = edit ? state.currentObject->AsData() : nullptr;
  if (!object || !object->scrollBar) return;
  const ScopedClip clip(state.contentRect);
  const int firstLine = (edit->viewRect.top - edit->destRect.top) / std::max(edit->lineHeight, 1);
  TbxSetControlMaximum(object->scrollBar, edit->LineCount());
  TbxSetControlValue(object->scrollBar, firstLine);
  object->textScroll = firstLine * edit->lineHeight;
}

bool HasLongYearFormat(const DataObjectRecord& object) {
  if (!object.displayRecord) return false;
  const Str255& filter = object.displayRecord->entryFilter;
  const Str255 format = filter.View().starts_with('|') ? ResolveNamedFormat(filter) : filter;
  for (const std::string_view year : {"####", "0000", "^^^^"}) {
    if (format.View().find(year) != year.npos) return true;
  }
  return false;
}

}  // namespace zq
