#pragma once

#include "forms/format/form_record.h"
#include "platform/files/file_types.h"
#include "platform/resources/resources.h"

// Changing the forms of a structure file.

namespace zq {

// Stores a loaded form in the current structure file, in the older layout and with its font table.
// An id that is 0 or no form's is replaced by a new one. The outcome is also left in gLayerError.
Error SaveForm(const FormRecord& form, int16_t& formId);

// Copies the methods of a form's objects from a resource file of the layer into the structure file
// that holds the form. Where an id is taken there, the method gets another and the form is changed.
Error CopyFormMethods(int16_t formId, ResFileRef fromFile, FileRef toFile);

}  // namespace zq
