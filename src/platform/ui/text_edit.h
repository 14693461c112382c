#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/graphics/port.h"
#include "platform/graphics/text_drawing.h"
#include "platform/ui/events.h"

// Editable text in a rectangle of a port. Every routine draws in the record's port, in that port's
// colours and through its clip, and leaves the current port as it was. Offsets are pinned to the
// text; null records are ignored.

namespace zq {

struct TextStyle {
  bool operator==(const TextStyle&) const = default;

  FontSpec font;
  RGBColor colour = kBlackRGB;
};

// A style from an offset up to the next run. The first run starts at 0.
struct StyleRun {
  bool operator==(const StyleRun&) const = default;

  int start = 0;
  TextStyle style;
};
using StyleRuns = std::vector<StyleRun>;

inline constexpr int kMaxTextEditLength = 32000;

// The members are open. After changing the text, the font, the runs or the width, call
// TbxTECalText.
struct TextEdit {
  int Length() const { return int(text.size()); }
  // Without the empty line after a final return.
  int LineCount() const { return int(lineStarts.size()) - (lineStarts.back() >= Length()); }
  bool IsStyled() const { return !runs.empty(); }
  std::string_view SelectedText() const;

  Port* port = nullptr;
  Rect destRect;  // the text is wrapped to its width and starts at its top
  Rect viewRect;  // what shows of it
  std::string text;
  int selStart = 0;
  int selEnd = 0;
  Justification justification = Justification::kDefault;
  FontSpec font;  // these three for plain text
  int lineHeight = 0;
  int fontAscent = 0;
  StyleRuns runs;          // empty for plain text
  bool wraps = true;       // false: lines end only at returns
  bool autoView = false;   // keeps the selection in view
  bool concealed = false;  // shows bullets and refuses to copy
  bool active = false;

  // The layer's own.
  std::vector<int> lineStarts{0};
  std::optional<TextStyle> typingStyle;  // set on an insertion point, for what is typed there
  bool caretAtStart = false;             // which end of the selection the keys move
  bool caretShown = false;
  Ticks caretTime = 0;
  Ticks clickTime = 0;
  int clickOffset = -1;
};

// An empty, inactive record in the current port and its font.
TextEdit* TbxTENew(const Rect& destRect, const Rect& viewRect);
TextEdit* TbxTEStyleNew(const Rect& destRect, const Rect& viewRect);
void TbxTEDispose(TextEdit* edit);
struct TextEditDisposer {
  void operator()(TextEdit* edit) const { TbxTEDispose(edit); }
};
using OwnedTextEdit = std::unique_ptr<TextEdit, TextEditDisposer>;

// These three draw nothing. SetText leaves the insertion point at the end.
void TbxTESetText(std::string_view text, TextEdit* edit);
void TbxTECalText(TextEdit* edit);
void TbxTESetAlignment(Justification justification, TextEdit* edit);
inline std::string_view TbxTEGetText(const TextEdit* edit) { return edit->text; }

// Erases and draws the part of the view that lies in the rectangle.
void TbxTEUpdate(const Rect& rect, TextEdit* edit);
void TbxTEActivate(TextEdit* edit);
void TbxTEDeactivate(TextEdit* edit);
void TbxTEIdle(TextEdit* edit);  // blinks the caret

// What counts as a character of a word, for a double click and for the moves and deletions by
// words of every text edit: the text and an offset in it, from 0. Null gives the default: letters,
// digits, "_" and every character from 128 on.
using WordBreakProc = bool (*)(std::string_view text, size_t offset);
void TbxSetWordBreak(WordBreakProc proc);

void TbxTESetSelect(int start, int end, TextEdit* edit);
// Follows the mouse while it is down; a double click selects a word.
void TbxTEClick(Point point, bool extend, TextEdit* edit);
// Types, deletes or moves. Shift extends the selection and the command key moves by words; without
// `modifiers` those of the latest key event count.
void TbxTEKey(char key, TextEdit* edit, std::optional<Modifiers> modifiers = {});

void TbxTEInsert(std::string_view text, TextEdit* edit);  // before the selection
void TbxTEDelete(TextEdit* edit);
// Through the clipboard.
void TbxTECut(TextEdit* edit);
void TbxTECopy(TextEdit* edit);
void TbxTEPaste(TextEdit* edit);

// Nothing here calls this: entry scrolls a text object by its first line (ScrollObjectText).
void TbxTEScroll(int dh, int dv, TextEdit* edit);  // positive amounts move the text right and down
void TbxTESelView(TextEdit* edit);
inline void TbxTEAutoView(bool on, TextEdit* edit) { edit->autoView = on; }

Point TbxTEGetPoint(int offset, const TextEdit* edit);  // the bottom left corner of the character
int TbxTEGetHeight(int endLine, int startLine, const TextEdit* edit);  // lines count from 1

// Styled records. The bits of a mode say which parts of a style count.
inline constexpr int kStyleFont = 1;
inline constexpr int kStyleFace = 2;  // adds the face's bits; a plain face removes all
inline constexpr int kStyleSize = 4;
inline constexpr int kStyleColour = 8;
inline constexpr int kStyleAll = 15;
inline constexpr int kStyleAddSize = 16;
inline constexpr int kStyleToggle = 32;  // face bits that the whole selection has are removed

void TbxTESetStyle(int mode, const TextStyle& style, bool redraw, TextEdit* edit);
// Null for plain text.
inline StyleRuns* TbxTEGetStyleHandle(TextEdit* edit) {
  return edit && edit->IsStyled() ? &edit->runs : nullptr;
}
// The parts of `mode` that are the same throughout the selection, and their values.
struct ContinuousStyle {
  int mode = 0;
  TextStyle style;
};
ContinuousStyle TbxTEContinuousStyle(int mode, const TextEdit* edit);
// The selection's runs, counted from its start.
StyleRuns TbxGetStyleScrap(const TextEdit* edit);
void TbxSetStyleScrap(int start, int end, const StyleRuns& runs, bool redraw, TextEdit* edit);
void TbxTEStyleInsert(std::string_view text, const StyleRuns& runs, TextEdit* edit);

}  // namespace zq
