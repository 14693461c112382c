#pragma once

#include "platform/ui/text_edit.h"

// Where the characters of a text-edit record lie, and the drawing of them. Lines count from 0. The
// record's members are open, so nothing here trusts its offsets.

namespace zq::layer {

inline int PinOffset(const TextEdit& edit, int offset) {
  return std::clamp(offset, 0, edit.Length());
}

TextStyle StyleAt(const TextEdit& edit, int offset);
void BreakLines(TextEdit& edit);

int LineOfOffset(const TextEdit& edit, int offset);
int LineStart(const TextEdit& edit, int line);
// The last place for the caret in a line: before its return, or the space at which it was wrapped.
int LineEnd(const TextEdit& edit, int line);
// As wide as the destination rectangle.
Rect LineRect(const TextEdit& edit, int line);
int OffsetInLine(const TextEdit& edit, int line, int h);
int OffsetAtPoint(const TextEdit& edit, Point point);
Rect CaretRect(const TextEdit& edit, int offset);

// Erases and draws text, selection and caret within the view.
void DrawTextEdit(const TextEdit& edit, const Rect& area);
inline void DrawTextEdit(const TextEdit& edit) { DrawTextEdit(edit, edit.viewRect); }
// The caret is drawn by inverting, so that it blinks whatever colours the port has just then.
void SetCaretShown(TextEdit& edit, bool shown);

// Replaces a range, keeping the runs in step. New text takes `runs`, or else the style before it.
void ReplaceText(TextEdit& edit, int start, int end, std::string_view text,
                 const StyleRuns& runs = {});
// Inserts before the selection and redraws.
void InsertText(TextEdit& edit, std::string_view text, const StyleRuns& runs);

}  // namespace zq::layer
