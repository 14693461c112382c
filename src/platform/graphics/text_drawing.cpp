/*
 * Draws, measures, shortens and wraps text in the current port's style. Measuring yields one
 * offset more than there are characters, starting at 0, so the width of any piece is the
 * difference of two offsets. Wrapped lines are views into the caller's text, which has to outlive
 * them.
 */
#include "platform/graphics/text_drawing.h"

#include "platform/graphics/port_guards.h"
#include "platform/graphics/raster/text_painter.h"

namespace zq {
namespace {

// Spaces after a line's last word may hang over its edge; they go with neither line.
void WrapParagraph(std::string_view text, int width, std::vector<std::string_view>& lines) {
  const std::vector<int> offsets = TbxMeasureText(text);
  size_t start = 0;
  // The body runs once even for an empty paragraph, which gives a blank line.
  do {
    // Each line takes at least one character, however narrow the width; otherwise the loop would
    // never advance.
    size_t end = std::min(start + 1, text.size());
    while (end < text.size() && offsets[end + 1] - offsets[start] <= width) ++end;
    if (end < text.size()) {
      // Steps back to a space or to just after a hyphen. If "one two" has room for "one t", end
      // goes from 5 to 3 and the next line starts at 4. A word too long for the line is cut where
      // the room ends.
      size_t wordStart = end;
      while (wordStart > start && text[wordStart] != ' ' && text[wordStart - 1] != '-') --wordStart;
      if (wordStart > start) end = wordStart;
    }
    lines.push_back(text.substr(start, end - start));
    start = std::min(text.find_first_not_of(' ', end), text.size());
  } while (start < text.size());
}

int LineStart(const Rect& box, int width, Justification justification) {
  if (justification == Justification::kRight) return box.right - width;
  if (justification == Justification::kCentre) return box.left + (box.Width() - width) / 2;
  return box.left;
}

}  // namespace

void TbxDrawText(std::string_view text) {
  if (!text.empty()) CurrentDrawProcs().TextProc(text, {});
}

FontInfo TbxGetFontInfo() {
  FontInfo info = MeasureFont(TbxGetPort()->text);
  if (gFontInfoHook) gFontInfoHook(info);
  return info;
}

int TbxTextWidth(std::string_view text) { return TbxMeasureText(text).back(); }

std::vector<int> TbxMeasureText(std::string_view text) {
  return CharacterOffsets(TbxGetPort()->text, text);
}

std::string TbxTruncString(int width, std::string_view text, Truncation where) {
  const std::vector<int> offsets = TbxMeasureText(text);
  if (offsets.back() <= width) return std::string(text);
  const int room = width - TbxCharWidth(kEllipsisChar);
  // Not even the ellipsis fits.
  if (room < 0) return {};
  size_t head = 0;
  size_t tail = text.size();
  while (head < tail) {
    // In the middle mode head and tail take turns, head first. Eight letters with room for five
    // become "abc", the ellipsis and "gh".
    const bool growTail = where == Truncation::kMiddle && text.size() - tail < head;
    const size_t nextHead = head + !growTail;
    const size_t nextTail = tail - growTail;
    if (offsets[nextHead] + offsets.back() - offsets[nextTail] > room) break;
    head = nextHead;
    tail = nextTail;
  }
  return std::string(text.substr(0, head)) + kEllipsisChar + std::string(text.substr(tail));
}

std::vector<std::string_view> WrapTextLines(std::string_view text, int width) {
  std::vector<std::string_view> lines;
  while (!text.empty()) {
    const size_t end = std::min(text.find('\r'), text.size());
    WrapParagraph(text.substr(0, end), width, lines);
    // Drops the return as well, so a return at the very end adds no blank line.
    text.remove_prefix(std::min(end + 1, text.size()));
  }
  return lines;
}

void TbxTextBox(std::string_view text, const Rect& box, Justification justification) {
  const ScopedClipWithin clip(box);
  TbxEraseRect(box);
  const FontInfo font = TbxGetFontInfo();
  int top = box.top;
  for (const std::string_view line : WrapTextLines(text, box.Width())) {
    // A line that starts above the bottom is still drawn, and the clip cuts off what hangs below.
    if (top >= box.bottom) break;
    TbxMoveTo(LineStart(box, TbxTextWidth(line), justification), top + font.ascent);
    TbxDrawText(line);
    top += font.LineHeight();
  }
}

}  // namespace zq
