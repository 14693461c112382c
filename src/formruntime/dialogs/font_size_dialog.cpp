/*
 * Offers the current size in the variable "Size", runs passes until the dialog ends, and reads the
 * number back from the same variable. The variable is set before opening, so the form has it from
 * the start.
 */
#include "formruntime/dialogs/font_size_dialog.h"

#include "formruntime/dialogs/dialog_variables.h"
#include "formruntime/dialogs/form_dialog.h"
#include "platform/graphics/port_guards.h"

namespace zq {
namespace {

constexpr std::string_view kFormName = "ChooseAnotherSize";
constexpr std::string_view kSizeVariable = "Size";
constexpr int16_t kLargestOfferedSize = 127;
constexpr int16_t kOfferedSize = 12;

}  // namespace

int16_t ChooseFontSizeDialog(int16_t currentSize) {
  const ScopedPort port;
  FormDialog dialog;
  const bool usable = currentSize >= 1 && currentSize <= kLargestOfferedSize;
  SetDialogLong(dialog, kSizeVariable, usable ? currentSize : kOfferedSize);
  if (!OpenDialog(dialog, kFormName)) return kFontSizeCancelled;
  DialogPass pass;
  while (!pass.ended) pass = RunModalDialog(dialog);
  if (pass.cancelled) return kFontSizeCancelled;
  // The number is read before the dialog goes out of scope and frees it.
  return static_cast<int16_t>(GetDialogLong(dialog, kSizeVariable));
}

}  // namespace zq
