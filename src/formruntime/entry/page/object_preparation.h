#pragma once

// Before a record or a dialog is shown, the references in its texts are expanded, default values
// are assigned and areas are started. Finishing brings the texts back and stops the areas.

#include <string>
#include <string_view>

#include "formruntime/entry/entry_state.h"

namespace zq {

enum class Preparation { kEverything, kTextsOnly, kAllButTexts };

struct ObjectValueContext {
  FieldArray* fields = nullptr;
  RecordBuffer* record = nullptr;
  bool applyDefaults = false;
  bool forEntry = false;  // as opposed to display or printing; areas are told
};

void PrepareFormObjects(const FormRecord& form, const ObjectValueContext& context,
                        Preparation preparation);
void PrepareObjectList(FormObjectSpan objects, int page, const ObjectValueContext& context,
                       Preparation preparation);
void FinishFormObjects(const FormRecord& form);
void FinishObjectList(FormObjectSpan objects);

// While set, areas are neither started nor stopped: the entry only moves on to another record.
inline bool gAreaNotificationsSuppressed = false;

// A default value with its first marker replaced: "#D" by the date, "#H" by the time, "#N" by the
// table's next sequence number.
struct DefaultValue {
  Str255 text;
  ValueKind kind = ValueKind::kText;
};
DefaultValue ExpandDefaultValueMarker(std::string_view text, int table);

// Makes the forms that the subforms name the default forms of their tables.
// Nothing here calls this: no operation here sets the default forms of a form's subforms.
void SetSubformDefaultForms(const FieldArray* fields, FormObjectSpan objects);

}  // namespace zq
