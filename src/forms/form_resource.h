#pragma once

#include "forms/format/font_table.h"

namespace zq {

inline constexpr FourCC kMethodResourceType = "CCZQ"_cc;

// Whether the running process is in one of the program's own dialogs.
bool UsesDialogForms();

// The bytes of a form: one of the program's own in a dialog, else one of the open structure.
Result<Bytes> ReadFormResource(int16_t formId);

// The 'FON#' resource beside a form of the structure; empty when there is none or it is damaged.
FontTable ReadFormFontTable(int16_t formId);

// In the current structure file. A new id is never 0, which stands for no form and no method.
bool ResourceExists(FourCC type, int16_t id);
int16_t NewResourceId(FourCC type);

}  // namespace zq
