#pragma once

// The size and place of a dialog's window, and the fonts and titles of its objects.

#include "formruntime/dialogs/dialog_record.h"

namespace zq {

// The low half of the resource type under which the positions of windows are kept.
inline uint16_t gWindowPositionNumber = 0;
// Chooses the larger of the two fonts that replace the dialogs' standard one.
inline bool gLargeDialogFonts = false;

// Width and height: up to the size object if there is one, else those of the form.
Point ComputeDialogSize(const FormRecord& form, uint16_t sizeId = 0);
inline Point ComputeEntrySize(const EntryState& state, uint16_t sizeId) {
  return ComputeDialogSize(*state.formRecord, sizeId);
}

// Where a window of this size goes when its caller does not say: where the user left it, if that
// is remembered and can be reached, else in the upper middle of the frame.
Rect PlaceDialogWindow(const DialogRecord& dialog, Point size);
void SaveDialogWindowPosition(const DialogRecord& dialog);

void ApplyDialogFontStyle(FormObjectSpan objects);
inline void ApplyDialogFontStyleToForm(const FormRecord& form) {
  ApplyDialogFontStyle(form.AllObjects());
}

// A button that is too narrow for its new title grows to the left.
void RetitleDialogButtons(DialogRecord& dialog);

}  // namespace zq
