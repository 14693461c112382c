/*
 * Breaks the text of an edit field into lines, converts between offsets, lines and points, and
 * draws text, selection and caret. BreakLines fills lineStarts, which the other functions read, so
 * it has to run again whenever text, fonts or width change. A click goes from height to line to
 * offset; a caret goes the other way. Plain text uses one fixed line height, while styled text
 * measures every line from its runs.
 */
#include "platform/ui/internal/text_layout.h"

#include "platform/graphics/shapes.h"
#include "platform/text/text_services.h"
#include "platform/ui/internal/theme.h"

namespace zq::layer {
namespace {

constexpr char kBullet = char(0xA5);
constexpr int kCaretWidth = 1;
constexpr int kSelectionTint = 72;

int LastLine(const TextEdit& edit) { return int(edit.lineStarts.size()) - 1; }

// Past its return.
int LineLimit(const TextEdit& edit, int line) {
  return line < LastLine(edit) ? LineStart(edit, line + 1) : edit.Length();
}

// Calls `use(text, style)` for each stretch of one style, with the characters as they are shown.
template <class Use>
void ForEachStretch(const TextEdit& edit, int start, int end, Use use) {
  while (start < end) {
    // Ends the stretch at the nearest run start ahead. With runs at 0, 5 and 9, the range 3 to 12
    // gives 3-5, 5-9 and 9-12.
    int stop = end;
    for (const StyleRun& run : edit.runs) {
      if (run.start > start) stop = std::min(stop, run.start);
    }
    // One bullet for each character keeps offsets valid in concealed text. The string lasts for
    // one pass only, so `use` must not keep its view.
    const std::string bullets(edit.concealed ? stop - start : 0, kBullet);
    use(edit.concealed ? bullets : std::string_view(edit.text).substr(start, stop - start),
        StyleAt(edit, start));
    start = stop;
  }
}

int WidthOf(const TextEdit& edit, int start, int end) {
  int width = 0;
  ForEachStretch(edit, start, end, [&](std::string_view text, const TextStyle& style) {
    width += MeasureTextWidth(style.font, text);
  });
  return width;
}

struct LineMetrics {
  int height = 0;
  int ascent = 0;
};

LineMetrics MeasureLine(const TextEdit& edit, int line) {
  if (!edit.IsStyled()) return {edit.lineHeight, edit.fontAscent};
  // Begins with the style at the line's start, so that an empty line has a height too.
  FontInfo tallest = MeasureFont(StyleAt(edit, LineStart(edit, line)).font);
  ForEachStretch(edit, LineStart(edit, line), LineLimit(edit, line),
                 [&](std::string_view, const TextStyle& style) {
                   const FontInfo font = MeasureFont(style.font);
                   if (font.LineHeight() > tallest.LineHeight()) tallest = font;
                 });
  return {tallest.LineHeight(), tallest.ascent};
}

int LineAtHeight(const TextEdit& edit, int v) {
  if (!edit.IsStyled()) {
    // Points above the text give the first line and points below it the last. The lower limit of 1
    // prevents a division by zero.
    return std::clamp((v - edit.destRect.top) / std::max(1, edit.lineHeight), 0, LastLine(edit));
  }
  int line = 0;
  for (int top = edit.destRect.top; line < LastLine(edit); ++line) {
    top += MeasureLine(edit, line).height;
    if (v < top) break;
  }
  return line;
}

// Room is left for the caret at either end.
int LineLeft(const TextEdit& edit, int line) {
  const Rect inside = edit.destRect.Inset(kCaretWidth, 0);
  const bool centred = edit.justification == Justification::kCentre;
  if (!centred && edit.justification != Justification::kRight) return inside.left;
  // Measured to LineEnd, so the space or return that ends a line does not shift it. With 100
  // inside and 60 of text, centring adds 20 and right alignment 40.
  const int slack = inside.Width() - WidthOf(edit, LineStart(edit, line), LineEnd(edit, line));
  return inside.left + (centred ? slack / 2 : slack);
}

// Spaces may hang over the edge; a word that is wider than the line is cut.
int FindNextLineStart(const TextEdit& edit, int start) {
  const int room = edit.destRect.Width() - 2 * kCaretWidth;
  int width = 0;
  for (int offset = start; offset < edit.Length(); ++offset) {
    // A return as the last character gives a start equal to the length, hence one more, empty
    // line; the call for that line returns -1.
    if (edit.text[offset] == '\r') return offset + 1;
    if (!edit.wraps) continue;
    width += WidthOf(edit, offset, offset + 1);
    // The first character is accepted at any width, so each line takes at least one and BreakLines
    // comes to an end.
    if (width <= room || edit.text[offset] == ' ' || offset == start) continue;
    const std::string_view line = std::string_view(edit.text).substr(start);
    // Goes back from the character that overflowed to a permitted break. At 10 per character and
    // room 50, "ab cdef" overflows at offset 5 and, with a break allowed after the space, the next
    // line starts at 3.
    int wrap = offset - start;
    while (wrap > 0 && !TbxIsLineBreakAt(line, wrap)) --wrap;
    // With no break found, or in concealed text, the line is cut at the overflowing character.
    return wrap > 0 && !edit.concealed ? start + wrap : offset;
  }
  return -1;
}

void PaintSelection(const TextEdit& edit, int line, const Rect& rect) {
  const int limit = LineLimit(edit, line);
  const int from = std::max(PinOffset(edit, edit.selStart), LineStart(edit, line));
  const int to = std::min(edit.selEnd, limit);
  if (from >= to) return;
  const int left = LineLeft(edit, line) + WidthOf(edit, LineStart(edit, line), from);
  // A selection that goes on past this line is filled to the right edge, which also makes a
  // selected return visible.
  const bool runsOn = to == limit && line < LastLine(edit);
  const ScopedColours colours;
  theme::Fill(
      Rect{rect.top, left, rect.bottom, runsOn ? rect.right : left + WidthOf(edit, from, to)},
      theme::Blend(TbxGetBackColor().ToPixel(), theme::Accent(), kSelectionTint));
}

void PaintLine(const TextEdit& edit, int line, const Rect& rect) {
  // The selection has to be filled first, or it would cover the text.
  if (edit.active) PaintSelection(edit, line, rect);
  TbxMoveTo(LineLeft(edit, line), rect.top + MeasureLine(edit, line).ascent);
  ForEachStretch(edit, LineStart(edit, line), LineEnd(edit, line),
                 [&](std::string_view text, const TextStyle& style) {
                   TbxSetFont(style.font);
                   if (edit.IsStyled()) TbxRGBForeColor(style.colour);
                   TbxDrawText(text);
                 });
}

}  // namespace

TextStyle StyleAt(const TextEdit& edit, int offset) {
  if (!edit.IsStyled()) return {edit.font};
  // Searching from the second run means there is always one before the result, so offsets ahead of
  // the second run get the first style. Runs must be sorted and, in styled text, not empty. With
  // runs at 0, 5 and 9, offset 5 gets the second.
  const auto after = std::upper_bound(edit.runs.begin() + 1, edit.runs.end(), offset,
                                      [](int at, const StyleRun& run) { return at < run.start; });
  return after[-1].style;
}

void BreakLines(TextEdit& edit) {
  edit.lineStarts.clear();
  for (int start = 0; start >= 0; start = FindNextLineStart(edit, start)) {
    // Offset 0 is pushed for empty text too, so there is always a line; LineOfOffset and LastLine
    // count on it.
    edit.lineStarts.push_back(start);
  }
  edit.selStart = PinOffset(edit, edit.selStart);
  edit.selEnd = std::max(edit.selStart, PinOffset(edit, edit.selEnd));
}

int LineOfOffset(const TextEdit& edit, int offset) {
  const auto& starts = edit.lineStarts;
  return int(std::upper_bound(starts.begin() + 1, starts.end(), offset) - starts.begin()) - 1;
}

int LineStart(const TextEdit& edit, int line) { return PinOffset(edit, edit.lineStarts[line]); }

int LineEnd(const TextEdit& edit, int line) {
  const int limit = LineLimit(edit, line);
  // The last line keeps its trailing space, so the caret can stand after it. An empty line stops
  // here before text[limit - 1] is read.
  if (line == LastLine(edit) || limit == LineStart(edit, line)) return limit;
  return edit.text[limit - 1] == '\r' || edit.text[limit - 1] == ' ' ? limit - 1 : limit;
}

Rect LineRect(const TextEdit& edit, int line) {
  int top = edit.destRect.top;
  if (!edit.IsStyled()) top += line * edit.lineHeight;
  // Adds up every line above, which gets slower further down; DrawTextEdit therefore needs it only
  // for its first line and adds heights from there.
  for (int above = 0; edit.IsStyled() && above < line; ++above) {
    top += MeasureLine(edit, above).height;
  }
  return {top, edit.destRect.left, top + MeasureLine(edit, line).height, edit.destRect.right};
}

int OffsetInLine(const TextEdit& edit, int line, int h) {
  int offset = LineStart(edit, line);
  for (int left = LineLeft(edit, line); offset < LineEnd(edit, line); ++offset) {
    const int width = WidthOf(edit, offset, offset + 1);
    // The middle of a character decides: one 8 wide at 10 is passed from h = 14 on. A point beyond
    // the text gives LineEnd, so it stays on its line.
    if (h < left + (width + 1) / 2) break;
    left += width;
  }
  return offset;
}

int OffsetAtPoint(const TextEdit& edit, Point point) {
  return OffsetInLine(edit, LineAtHeight(edit, point.v), point.h);
}

Rect CaretRect(const TextEdit& edit, int offset) {
  offset = PinOffset(edit, offset);
  const int line = LineOfOffset(edit, offset);
  Rect rect = LineRect(edit, line);
  int right = LineLeft(edit, line) + WidthOf(edit, LineStart(edit, line), offset);
  // Spaces that hang over the edge would otherwise take the caret out of the box.
  if (edit.wraps) right = std::min(right, rect.right);
  return {rect.top, right - kCaretWidth, rect.bottom, right};
}

void DrawTextEdit(const TextEdit& edit, const Rect& area) {
  if (!IsLivePort(edit.port)) return;
  const theme::ScopedCanvas canvas(edit.port);
  const Rect shown = area.Intersection(edit.viewRect);
  TbxSetClip(TbxGetClip().Intersection(shown));
  TbxEraseRect(shown);
  int line = LineAtHeight(edit, shown.top);
  for (int top = LineRect(edit, line).top; line <= LastLine(edit) && top < shown.bottom; ++line) {
    const int bottom = top + MeasureLine(edit, line).height;
    PaintLine(edit, line, {top, edit.destRect.left, bottom, edit.destRect.right});
    top = bottom;
  }
  // The erase has removed the caret, so inverting brings it back. The clip confines this to the
  // erased part; a piece of caret outside it would be wiped out.
  if (edit.caretShown) TbxInvertRect(CaretRect(edit, edit.selStart));
}

// Showing and hiding are the same inversion, done only when the state changes. Hide the caret
// before moving selStart or changing the layout, or the second inversion hits another place. The
// time is renewed even without a change, and the state is kept even when the port is gone.
void SetCaretShown(TextEdit& edit, bool shown) {
  edit.caretTime = TbxPeekTickCount();
  if (std::exchange(edit.caretShown, shown) == shown || !IsLivePort(edit.port)) return;
  const ScopedPort port(edit.port);
  TbxInvertRect(CaretRect(edit, edit.selStart).Intersection(edit.viewRect));
}

}  // namespace zq::layer
