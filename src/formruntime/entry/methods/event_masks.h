#pragma once

#include <optional>

#include "formruntime/entry/form_event.h"
#include "forms/format/form_record.h"

namespace zq {

// The event as the object's or form's method is to be told it; nothing when it is not wanted.
std::optional<FormEvent> ObjectWantsEvent(const FormObjectRecord* object, FormEvent event);
std::optional<FormEvent> FormWantsEvent(const FormRecord* form, FormEvent event);

}  // namespace zq
