#pragma once

#include "forms/format/chunked_form.h"

// From stored objects to this machine's fonts, this database's tables and records that can run.

namespace zq {

struct FieldArray;

struct ObjectTextMetrics {
  int lineHeight = -1;
  int baseline = -1;
};
// Both -1 for an object without text.
ObjectTextMetrics GetTextMetrics(const FormObject& object);

// For a form that has just been read: brings the flags up to date, gives each object the form's
// look unless it has its own, and fits the heights of objects to their styles as they are here.
// `formFields` are those of the form's table, if it is known.
void AdaptStoredForm(StoredForm& form, bool inDialog, const FieldArray* formFields);

// Takes the record out of the object, with its style and its text references resolved.
std::unique_ptr<FormObjectRecord> ToObjectRecord(FormObject& object, bool inDialog);

}  // namespace zq
