#pragma once

#include <memory>

#include "forms/format/form_record.h"

namespace zq {

// Of each process.
struct FormLoadingState {
  // Leaves the text references of forms of the older layout as they are stored.
  bool keepsTextReferences = false;
};

// Loads a 'FOZQ' resource of either layout: one of the program's own while the running process is
// in a dialog, else one of the open structure. A damaged form gives an error, never a part of a
// form. The outcome is also left in gLayerError.
Result<std::unique_ptr<FormRecord>> LoadForm(int16_t formId);

// The same from the bytes of a resource that is in memory.
Result<std::unique_ptr<FormRecord>> ReadChunkedForm(ByteSpan resource);
Result<std::unique_ptr<FormRecord>> ReadFlatForm(ByteSpan resource);

// Whether the resource's use count differs from `lastCount`, which takes the new count.
// Nothing here calls this: nothing watches whether a form's resource was loaded again.
bool FormUseCountChanged(int32_t& lastCount, int16_t formId);
// Nothing here calls this: nothing watches whether a method's resource was loaded again.
bool MethodsUseCountChanged(int32_t& lastCount, int16_t methodId);

}  // namespace zq
