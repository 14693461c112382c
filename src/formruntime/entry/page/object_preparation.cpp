/*
 * Readies a form's objects for a record or dialog and undoes that afterwards. PrepareFormObjects
 * walks the pages and hands each object to one of three paths: texts have their references
 * expanded, areas are started, and other data objects get their default value when the context
 * asks for it. The original of an expanded text is kept in its textTemplate until FinishObjectList
 * puts it back, so preparing and finishing belong in pairs. Areas talk through the global
 * gExternalEvent, which is filled just before a call and read just after it. Defaults pass through
 * ExpandDefaultValueMarker before they are turned into the type of their field or variable.
 */
#include "formruntime/entry/page/object_preparation.h"

#include <algorithm>

#include "formruntime/entry/entry_process.h"
#include "formruntime/entry/methods/area_objects.h"
#include "formruntime/entry/page/text_references.h"
#include "formruntime/entry/records/current_records.h"
#include "formruntime/entry/records/table_forms.h"
#include "forms/bound_variable.h"
#include "foundation/text/string_operations.h"
#include "foundation/text/text_compare.h"
#include "foundation/text/truncate_text.h"
#include "foundation/text/value_text.h"
#include "language/values/field_values.h"
#include "platform/system/calendar.h"
#include "storage/records/record_save.h"

namespace zq {
namespace {

// What an area is told of the form that it starts in, and of its end.
enum AreaMode { kAreaShown = 0, kAreaEntered = 1, kAreaEnteredReadOnly = 2 };
constexpr uint32_t kAreaFormEnds = 130;
// In the second byte of an area's answer to its start.
constexpr uint8_t kAreaDrawsItself = 1;
// In the first: it takes the focus.
constexpr uint8_t kAreaIsEnterable = 'e';

void ExpandText(TextRecord& object, const ObjectValueContext& context) {
  // A text without a template and without "<" has no reference to expand. Once a template exists
  // the expansion is repeated, even if the present text shows no "<" any more.
  if (!object.textTemplate && object.text.find('<') == object.text.npos) return;
  // Kept only the first time. Later expansions start from the template again, so the next record's
  // values replace the references and not the previous record's text.
  if (!object.textTemplate) object.textTemplate = object.text;
  object.text = ExpandTextReferences(*object.textTemplate, context.fields, context.record);
}

// Undefined for a kind that takes no default.
TypedValue ParseDefault(std::string_view text, ValueKind kind) {
  switch (kind) {
    case ValueKind::kText: return TypedValue::Text(text);
    case ValueKind::kReal: return TypedValue::Real(TextToReal(text));
    case ValueKind::kDate: return TypedValue::Date(TextToDate(text));
    case ValueKind::kBoolean: return TypedValue::Boolean(TextToBoolean(text));
    case ValueKind::kLongint: return TypedValue::Longint(TextToLong(text));
    case ValueKind::kTime: return TypedValue::Time(TextToTime(text));
    default: return {};
  }
}

// An alpha field takes no more of its default than its length holds.
std::optional<FieldValue> ParseFieldDefault(std::string_view text, const FieldDescriptor& field) {
  switch (field.type) {
    case FieldType::kAlpha:
      // A negative length is taken as 0, since as a size_t it would become a huge limit and cut
      // nothing.
      return FieldValue::Alpha(TruncateText(text, size_t(std::max<int16_t>(field.alphaLength, 0))));
    case FieldType::kText: return FieldValue::Text(text);
    case FieldType::kReal: return FieldValue::Real(TextToReal(text));
    case FieldType::kDate: return FieldValue::Date(TextToDate(text));
    case FieldType::kBoolean: return FieldValue::Boolean(TextToBoolean(text));
    case FieldType::kInteger: return FieldValue::Integer(int16_t(TextToLong(text)));
    case FieldType::kLongint: return FieldValue::Longint(TextToLong(text));
    case FieldType::kTime: return FieldValue::Time(TextToTime(text));
    default: return std::nullopt;
  }
}

void ApplyFieldDefault(const FieldObjectRecord& object, const ObjectValueContext& context) {
  const BoundField field = LocateBoundField({.fields = context.fields,
                                             .record = context.record,
                                             .table = FindTableOfFieldList(context.fields)},
                                            object);
  if (!field.record || !field.descriptor || !field.record->changedFields[object.fieldNumber])
    return;
  const DefaultValue preset =
      ExpandDefaultValueMarker(object.displayRecord->defaultValue, field.table);
  // A field type that takes no default gives no value here, and the field stays as it is.
  if (auto value = ParseFieldDefault(preset.text, *field.descriptor)) {
    SetFieldValue(field.fields, *field.record, object.fieldNumber, *std::move(value));
  }
}

// Digits, spaces and the decimal separator pass, so with a point as separator "12.5" is numeric
// and "12a" is not.
bool LooksNumeric(std::string_view text) {
  return std::all_of(text.begin(), text.end(), [](char character) {
    return IsDigitCharacter(character) || character == gDecimalSeparator || character == ' ';
  });
}

void ApplyVariableDefault(const VariableObjectRecord& object, const ObjectValueContext& context) {
  const DefaultValue preset = ExpandDefaultValueMarker(object.displayRecord->defaultValue,
                                                       FindTableOfFieldList(context.fields));
  TypedValue value = FindBoundVariable(object).value;
  // The variable's own kind decides how the default is read. Only an undefined variable takes its
  // kind from the default.
  if (value.Is(ValueKind::kString)) {
    SetValueFromString(preset.text, value);
  } else if (value.IsUndefined()) {
    // Text made of digits becomes a real, and this includes a sequence number: "#N" expanded to
    // "42" arrives as text and is stored as the real 42. A date or time marker brings its own kind
    // and skips this test.
    const bool numeric = preset.kind == ValueKind::kText && LooksNumeric(preset.text);
    value = ParseDefault(preset.text, numeric ? ValueKind::kReal : preset.kind);
  } else {
    value = ParseDefault(preset.text, value.Kind());
  }
  // A variable of a kind that takes no default parses to undefined and keeps its value.
  if (!value.IsUndefined()) SetBoundVariable(object, std::move(value));
}

// Tells the area where it starts, then sends it the start event and reads its wishes from the
// answer.
void StartArea(VariableObjectRecord& area, int page, const ObjectValueContext& context) {
  const EntryState* entry = EntryProcess().currentEntry;
  // Without a current entry, an area prepared for entry counts as writable.
  const AreaMode mode = !context.forEntry                             ? kAreaShown
                        : entry && !entry->recordOptions.writeAllowed ? kAreaEnteredReadOnly
                                                                      : kAreaEntered;
  SendObjectEventToPluginArea(area, 0, mode, FindTableOfFieldList(context.fields), page);
  // Replaces the whole event, so nothing of an earlier one is taken for the answer. The call must
  // follow directly, and the answer must be read before another event is sent.
  gExternalEvent = {.what = int(AreaEvent::kStart)};
  SendEventToAreaObject(area, AreaCall::kEvent);
  // The two lowest bytes are read separately: an answer of 0x0165 has 0x65, the letter "e", in the
  // first and 1 in the second, so the area takes the focus and draws itself.
  area.enterable = uint8_t(gExternalEvent.message) == kAreaIsEnterable;
  area.pluginDrawsItself = uint8_t(gExternalEvent.message >> 8) == kAreaDrawsItself;
}

void PrepareDataObject(DataObjectRecord& object, int page, const ObjectValueContext& context) {
  // Areas leave here in either case, so a default value set for one is not applied.
  if (IsAreaObject(&object)) {
    if (!gAreaNotificationsSuppressed) StartArea(*object.AsVariable(), page, context);
    return;
  }
  if (!context.applyDefaults || !object.displayRecord ||
      object.displayRecord->defaultValue.empty()) {
    return;
  }
  object.AsField() ? ApplyFieldDefault(*object.AsField(), context)
                   : ApplyVariableDefault(*object.AsVariable(), context);
}

}  // namespace

void PrepareFormObjects(const FormRecord& form, const ObjectValueContext& context,
                        Preparation preparation) {
  // Page 0 is included, and so is the last page.
  for (int page = 0; page <= form.LastPage(); ++page) {
    PrepareObjectList(form.OwnObjects(page), page, context, preparation);
  }
}

void PrepareObjectList(FormObjectSpan objects, int page, const ObjectValueContext& context,
                       Preparation preparation) {
  for (FormObjectRecord* object : objects) {
    // The two tests split the work, so texts can be expanded again for another record without
    // assigning defaults or starting areas a second time.
    if (object->AsText() && preparation != Preparation::kAllButTexts) {
      ExpandText(*object->AsText(), context);
    } else if (object->AsData() && preparation != Preparation::kTextsOnly) {
      PrepareDataObject(*object->AsData(), page, context);
    }
  }
}

void FinishFormObjects(const FormRecord& form) { FinishObjectList(form.AllObjects()); }

void FinishObjectList(FormObjectSpan objects) {
  for (FormObjectRecord* object : objects) {
    // The same flag guards the start in PrepareDataObject. It should have the same value at both
    // ends, so that an area gets an end for its start.
    if (IsAreaObject(object) && !gAreaNotificationsSuppressed) {
      gExternalEvent = {.message = kAreaFormEnds};
      SendEventToAreaObject(*object->AsVariable(), AreaCall::kClose);
    } else if (TextRecord* text = object->AsText(); text && text->textTemplate) {
      // Emptying the template along with restoring the text lets the next preparation take the
      // text afresh as its original.
      text->text = *std::exchange(text->textTemplate, std::nullopt);
    }
  }
}

// Only the first "#" counts. If it ends the text, or an unknown letter follows, the text comes
// back unchanged and of kind text. In "#D #H" the date is filled in, "#H" stays as written, and
// the kind is date.
DefaultValue ExpandDefaultValueMarker(std::string_view text, int table) {
  const size_t mark = text.find('#');
  if (mark == text.npos || mark + 1 == text.size()) return {text};
  const auto replaced = [&](std::string_view by, ValueKind kind) -> DefaultValue {
    // Skips the mark and its letter: in "INV-#N-A" the mark is at 4, so "INV-" and what follows
    // from 6, "-A", surround the number.
    return {PStrConcat(text.substr(0, mark), by, text.substr(mark + 2)), kind};
  };
  // Either case of the letter will do.
  switch (UpperCaseChar(text[mark + 1])) {
    case 'D':
      return replaced(DateToText(CurrentDate(), DateFormat::kNumericPadded), ValueKind::kDate);
    case 'H':
      return replaced(TimeToText(TbxGetDateTime() % kSecondsPerDay, TimeFormat::kHourMinuteSecond),
                      ValueKind::kTime);
    case 'N':
      // Without a known table there is no sequence to draw from, and the marker stays in the text.
      if (!FindTableState(table)) return {text};
      // A drawn 41 gives "42". The sum is made in 64 bits, so the largest 32-bit number does not
      // overflow.
      return replaced(std::to_string(int64_t{DrawSequenceNumber(table)} + 1), ValueKind::kText);
    default: return {text};
  }
}

void SetSubformDefaultForms(const FieldArray* fields, FormObjectSpan objects) {
  for (const FormObjectRecord* object : objects) {
    const SubformRecord* subform = object->AsSubform();
    if (!subform) continue;
    const int link = subform->subtableRef;
    // A negative link names a table by its number, so -3 means table 3. Otherwise it is a subtable
    // of the given fields, and without fields the subform is passed over.
    const FieldArray* rows = link < 0 ? TableFields(-link)
                             : fields ? fields->Subtable(link)
                                      : nullptr;
    FieldStateDescriptor* state = rows ? GetSubrecordList(rows) : nullptr;
    if (!state) continue;
    const auto choose = [&](std::string_view name, int16_t& form) {
      // A subform that names no form leaves the table's default as it was.
      if (!name.empty()) form = int16_t(FindSubformFormNumber(rows, name, form));
    };
    choose(subform->inputFormName, state->inputForm);
    choose(subform->listFormName, state->outputForm);
  }
}

}  // namespace zq
