/*
 * Carries out typing, clicking, selecting and clipboard commands on a text edit record, leaving
 * layout and drawing to the layer. Typing, deleting and pasting go through ReplaceRange, which
 * changes the text, sets the selection with Select and ends in Refresh. The selection is an
 * ordered pair of offsets plus a flag for the end that moves, and offsets are pinned to the text
 * before they are used to change it. The public commands ignore a null record.
 */
#include "platform/ui/text_edit.h"

#include <cctype>

#include "platform/graphics/port_guards.h"
#include "platform/ui/internal/layer.h"
#include "platform/ui/internal/text_layout.h"
#include "platform/ui/scrap.h"

namespace zq {
namespace {

using layer::PinOffset;

bool HasSelection(const TextEdit& edit) { return edit.selStart < edit.selEnd; }
// The end that stays put while the selection is extended; MovingEnd is the other one. In an empty
// selection both are the same.
int Anchor(const TextEdit& edit) {
  return PinOffset(edit, edit.caretAtStart ? edit.selEnd : edit.selStart);
}
int MovingEnd(const TextEdit& edit) {
  return PinOffset(edit, edit.caretAtStart ? edit.selStart : edit.selEnd);
}

// An anchor of 9 and a moving end of 4 are stored as 4 to 9 with `caretAtStart` set. A style
// waiting for the next typing belongs to the old place, so it is dropped.
void Select(TextEdit& edit, int anchor, int movingEnd) {
  edit.selStart = PinOffset(edit, std::min(anchor, movingEnd));
  edit.selEnd = PinOffset(edit, std::max(anchor, movingEnd));
  edit.caretAtStart = movingEnd < anchor;
  edit.typingStyle.reset();
}

// Moves the text, without drawing, so that the selection's moving end shows and no room is wasted.
bool ScrollToSelection(TextEdit& edit) {
  const Rect& view = edit.viewRect;
  const Rect caret = layer::CaretRect(edit, MovingEnd(edit));
  const Rect end = layer::CaretRect(edit, edit.Length());
  Point shift;
  // Empty room below the text is closed first, but the top never comes further down than the
  // view's. With a view from 0 to 100, a top at -80 and an end at 60, the text moves down by 40.
  shift.v = std::clamp(view.bottom - end.bottom, 0, std::max(0, view.top - edit.destRect.top));
  // The caret comes next: the inner minimum brings its bottom into view, and the outer maximum
  // lets its top win when the view is too low for both.
  shift.v = std::max(std::min(shift.v, view.bottom - caret.bottom), view.top - caret.top);
  // With several lines the end of the last one says nothing about the widest, so spare room on the
  // right is closed for a single line only.
  if (edit.lineStarts.size() == 1) {
    shift.h = std::clamp(view.right - end.right, 0, std::max(0, view.left - edit.destRect.left));
  }
  shift.h = std::max(std::min(shift.h, view.right - caret.right), view.left - caret.left);
  edit.destRect = edit.destRect.Moved(shift);
  return shift != Point{};
}

// Scrolling comes before drawing, so that one pass shows the final place. Restarting the caret's
// time keeps it steady while the user types.
void Refresh(TextEdit& edit) {
  if (edit.autoView) ScrollToSelection(edit);
  edit.caretShown = edit.active && !HasSelection(edit);
  edit.caretTime = TbxPeekTickCount();
  layer::DrawTextEdit(edit);
}

void ReplaceRange(TextEdit& edit, int start, int end, std::string_view text) {
  start = PinOffset(edit, start);
  end = std::max(start, PinOffset(edit, end));
  // The replaced range makes room as well: with 10 characters to spare and 5 replaced, up to 15 go
  // in and the rest is cut off.
  text = text.substr(0, std::max(0, kMaxTextEditLength - edit.Length() + end - start));
  layer::ReplaceText(edit, start, end, text);
  Select(edit, start + int(text.size()), start + int(text.size()));
  Refresh(edit);
}

WordBreakProc gWordBreak = nullptr;

bool IsWordCharacter(const TextEdit& edit, int offset) {
  // Concealed text counts as one word, so moves by word do not show where its spaces are.
  if (edit.concealed) return true;
  // A true result means that the character belongs to a word.
  if (gWordBreak) return gWordBreak(edit.text, size_t(offset));
  // Unsigned, because isalnum is undefined for negative values. Characters from 0x80 up all count
  // as part of a word.
  const uint8_t character = edit.text[offset];
  return character >= 0x80 || std::isalnum(character) || character == '_';
}

int SkipBack(const TextEdit& edit, int offset, bool inWord) {
  while (offset > 0 && IsWordCharacter(edit, offset - 1) == inWord) --offset;
  return offset;
}

int SkipOn(const TextEdit& edit, int offset, bool inWord) {
  while (offset < edit.Length() && IsWordCharacter(edit, offset) == inWord) ++offset;
  return offset;
}

int StepBack(const TextEdit& edit, int offset, bool byWord) {
  // The gap goes first, then the word: in "one two" with two spaces after it, the end at 9 leads
  // to 7 and then to 4. A single step may give -1, which the callers pin.
  return byWord ? SkipBack(edit, SkipBack(edit, offset, false), true) : offset - 1;
}

int StepOn(const TextEdit& edit, int offset, bool byWord) {
  return byWord ? SkipOn(edit, SkipOn(edit, offset, false), true) : offset + 1;
}

// Past the first line this gives the start of the text, past the last its end. The column comes
// from the present caret, so a wider one is not remembered across a short line.
int StepLines(const TextEdit& edit, int offset, int lines) {
  const int line = layer::LineOfOffset(edit, offset) + lines;
  if (line < 0) return 0;
  if (line >= int(edit.lineStarts.size())) return edit.Length();
  return layer::OffsetInLine(edit, line, layer::CaretRect(edit, offset).right);
}

// Where a key that moves the caret takes it; nothing for any other key.
std::optional<int> FindDestination(const TextEdit& edit, char key, Modifiers modifiers) {
  const int from = MovingEnd(edit);
  const int line = layer::LineOfOffset(edit, from);
  // Both limits matter: a line height of 0 must not divide, and a view lower than a line must
  // still move by one.
  const int page = std::max(1, edit.viewRect.Height() / std::max(1, edit.lineHeight));
  const bool far = modifiers & kCommandKey;
  // Without Shift, the left and right arrows first collapse a selection to that end instead of
  // stepping.
  const bool collapses = HasSelection(edit) && !(modifiers & kShiftKey);
  switch (key) {
    case kLeftArrowKey: return collapses ? edit.selStart : StepBack(edit, from, far);
    case kRightArrowKey: return collapses ? edit.selEnd : StepOn(edit, from, far);
    case kUpArrowKey: return StepLines(edit, from, -1);
    case kDownArrowKey: return StepLines(edit, from, 1);
    case kPageUpKey: return StepLines(edit, from, -page);
    case kPageDownKey: return StepLines(edit, from, page);
    case kHomeKey: return far ? 0 : layer::LineStart(edit, line);
    case kEndKey: return far ? edit.Length() : layer::LineEnd(edit, line);
    default: return {};
  }
}

// With a selection either key removes just that. Otherwise the range grows by a character or a
// word, backwards for Backspace and forwards for the other key.
void DeleteByKey(TextEdit& edit, char key, bool byWord) {
  int start = PinOffset(edit, edit.selStart);
  int end = PinOffset(edit, edit.selEnd);
  if (start == end && key == kBackspaceKey) {
    start = StepBack(edit, start, byWord);
  } else if (start == end) {
    end = StepOn(edit, end, byWord);
  }
  ReplaceRange(edit, start, end, {});
}

bool IsSecondClick(TextEdit& edit, int offset) {
  const Ticks now = TbxPeekTickCount();
  const bool second = offset == edit.clickOffset && now - edit.clickTime <= TbxGetDblTime();
  // After a second click no offset matches -1, so a third click counts as a first one again.
  edit.clickOffset = second ? -1 : offset;
  edit.clickTime = now;
  return second;
}

}  // namespace

// Puts the text before the selection and keeps the same characters selected: with 3 to 5 selected,
// four new characters make it 7 to 9. Nothing is removed, so the selection adds no room under the
// length limit.
void layer::InsertText(TextEdit& edit, std::string_view text, const StyleRuns& runs) {
  text = text.substr(0, std::max(0, kMaxTextEditLength - edit.Length()));
  const int start = PinOffset(edit, edit.selStart);
  const int end = PinOffset(edit, edit.selEnd);
  ReplaceText(edit, start, start, text, runs);
  Select(edit, start + int(text.size()), end + int(text.size()));
  Refresh(edit);
}

// The result is a view into the text and is good only until the text changes. The start is pinned
// because substr throws beyond the end.
std::string_view TextEdit::SelectedText() const {
  const int start = PinOffset(*this, selStart);
  return std::string_view(text).substr(start, std::max(0, selEnd - start));
}

// A current port must be set, as its font is measured here. The caller owns the record and gives
// it back with TbxTEDispose.
TextEdit* TbxTENew(const Rect& destRect, const Rect& viewRect) {
  Port* port = TbxGetPort();
  const FontInfo metrics = MeasureFont(port->text);
  return new TextEdit{.port = port,
                      .destRect = destRect,
                      .viewRect = viewRect,
                      .font = port->text,
                      .lineHeight = metrics.LineHeight(),
                      .fontAscent = metrics.ascent};
}

void TbxTEDispose(TextEdit* edit) { delete edit; }

void TbxTESetText(std::string_view text, TextEdit* edit) {
  if (!edit) return;
  edit->text = text.substr(0, kMaxTextEditLength);
  // Only the first style remains, for all of the new text.
  if (edit->IsStyled()) edit->runs.resize(1);
  edit->caretShown = false;
  Select(*edit, edit->Length(), edit->Length());
  // The lines are broken anew but not drawn; the caller has to see to that.
  layer::BreakLines(*edit);
}

void TbxTECalText(TextEdit* edit) {
  if (edit) layer::BreakLines(*edit);
}

void TbxTESetAlignment(Justification justification, TextEdit* edit) {
  if (edit) edit->justification = justification;
}

void TbxTEUpdate(const Rect& rect, TextEdit* edit) {
  if (edit) layer::DrawTextEdit(*edit, rect);
}

void TbxTEActivate(TextEdit* edit) {
  // The exchange tells whether the record was active already, in which case nothing needs drawing.
  if (!edit || std::exchange(edit->active, true)) return;
  HasSelection(*edit) ? layer::DrawTextEdit(*edit) : layer::SetCaretShown(*edit, true);
}

void TbxTEDeactivate(TextEdit* edit) {
  if (!edit || !std::exchange(edit->active, false)) return;
  layer::SetCaretShown(*edit, false);
  if (HasSelection(*edit)) layer::DrawTextEdit(*edit);
}

void TbxTEIdle(TextEdit* edit) {
  if (!edit || !edit->active || HasSelection(*edit)) return;
  if (TbxPeekTickCount() - edit->caretTime >= TbxGetCaretTime()) {
    layer::SetCaretShown(*edit, !edit->caretShown);
  }
}

void TbxSetWordBreak(WordBreakProc proc) { gWordBreak = proc; }

void TbxTESetSelect(int start, int end, TextEdit* edit) {
  if (!edit) return;
  const bool hadSelection = HasSelection(*edit);
  // The caret is hidden at its old place, before the selection and the scrolling move it.
  layer::SetCaretShown(*edit, false);
  Select(*edit, std::min(start, end), std::max(start, end));
  const bool scrolled = edit->autoView && ScrollToSelection(*edit);
  // A bare caret that moves without scrolling needs no full drawing; a highlight that appears,
  // changes or goes does.
  if (scrolled || (edit->active && (hadSelection || HasSelection(*edit)))) {
    layer::DrawTextEdit(*edit);
  }
  layer::SetCaretShown(*edit, edit->active && !HasSelection(*edit));
}

void TbxTEClick(Point point, bool extend, TextEdit* edit) {
  if (!edit || !IsLivePort(edit->port)) return;
  const int clicked = layer::OffsetAtPoint(*edit, point);
  // IsSecondClick stands first so that a click with `extend` is recorded too.
  const bool byWords = IsSecondClick(*edit, clicked) && !extend;
  const int anchor = extend ? Anchor(*edit) : clicked;
  // In word mode both ends grow to word edges: a double click at 5 in "one two" selects 4 to 7,
  // and dragging back to 1 makes it 0 to 7 with the moving end at 0.
  const auto selectTo = [&](int offset) {
    const int low =
        byWords ? SkipBack(*edit, std::min(anchor, offset), true) : std::min(anchor, offset);
    const int high =
        byWords ? SkipOn(*edit, std::max(anchor, offset), true) : std::max(anchor, offset);
    offset < anchor ? Select(*edit, high, low) : Select(*edit, low, high);
    Refresh(*edit);
  };
  selectTo(clicked);
  for (int reached = clicked; TbxStillDown();) {
    const int offset = layer::OffsetAtPoint(*edit, edit->port->ToLocal(TbxGetGlobalMouse()));
    // Selects and draws again only when the mouse has reached another offset.
    if (std::exchange(reached, offset) != offset) selectTo(offset);
  }
}

void TbxTEKey(char key, TextEdit* edit, std::optional<Modifiers> given) {
  if (!edit) return;
  const Modifiers modifiers = given.value_or(layer::LatestKeyModifiers());
  if (const std::optional<int> destination = FindDestination(*edit, key, modifiers)) {
    // With Shift the anchor stays and the selection grows or shrinks; without it both ends meet at
    // the destination.
    Select(*edit, modifiers & kShiftKey ? Anchor(*edit) : *destination, *destination);
    Refresh(*edit);
  } else if (key == kBackspaceKey || key == kDeleteKey) {
    DeleteByKey(*edit, key, modifiers & kCommandKey);
  } else if (uint8_t(key) >= ' ' || key == kReturnKey || key == kTabKey) {
    ReplaceRange(*edit, edit->selStart, edit->selEnd, {&key, 1});
  }
}

void TbxTEInsert(std::string_view text, TextEdit* edit) {
  if (edit) layer::InsertText(*edit, text, {});
}

void TbxTEDelete(TextEdit* edit) {
  if (edit && HasSelection(*edit)) ReplaceRange(*edit, edit->selStart, edit->selEnd, {});
}

void TbxTECut(TextEdit* edit) {
  TbxTECopy(edit);
  TbxTEDelete(edit);
}

void TbxTECopy(TextEdit* edit) {
  if (!edit || edit->concealed || !HasSelection(*edit)) return;
  // Emptied first, so that other types from an earlier copy do not remain beside the new text.
  // Without a selection, or in a concealed field, the scrap stays as it was.
  TbxZeroScrap();
  IgnoreError(TbxPutScrap("TEXT"_cc, AsBytes(edit->SelectedText())));
}

void TbxTEPaste(TextEdit* edit) {
  const std::optional<Bytes> text = ReadScrap("TEXT"_cc);
  // An empty text still replaces the selection, while a missing one leaves it alone.
  if (edit && text) ReplaceRange(*edit, edit->selStart, edit->selEnd, AsText(*text));
}

void TbxTEScroll(int dh, int dv, TextEdit* edit) {
  if (!edit) return;
  edit->destRect = edit->destRect.Moved(dh, dv);
  layer::DrawTextEdit(*edit);
}

void TbxTESelView(TextEdit* edit) {
  if (edit && ScrollToSelection(*edit)) layer::DrawTextEdit(*edit);
}

Point TbxTEGetPoint(int offset, const TextEdit* edit) {
  return edit ? layer::CaretRect(*edit, offset).BottomRight() : Point{};
}

int TbxTEGetHeight(int endLine, int startLine, const TextEdit* edit) {
  if (!edit) return 0;
  const auto rectOf = [&](int line) {
    return layer::LineRect(*edit, std::clamp(line, 1, int(edit->lineStarts.size())) - 1);
  };
  return rectOf(std::max(startLine, endLine)).bottom - rectOf(std::min(startLine, endLine)).top;
}

}  // namespace zq
