/*
 * Breaks text into lines that fit a width, and draws or measures them in the current port's font,
 * which the caller must set first. Drawing and measuring both consume the text through TakeLine,
 * which moves the caller's view past each line. Text may hold two-byte characters, so cuts and
 * break places are checked against their second bytes.
 */
#include "forms/drawing/wrapped_text.h"

#include "forms/drawing/printing_port.h"
#include "platform/graphics/graphics.h"
#include "platform/text/text_services.h"

namespace zq {
namespace {

// Bounds what is measured at once. A longer paragraph goes on in the next line as if it had
// wrapped.
constexpr size_t kLongestLine = 1000;

// Up to the next return.
std::string_view ParagraphAt(std::string_view text) {
  text = text.substr(0, kLongestLine);
  return text.substr(0, text.find('\r'));
}

bool SplitsCharacter(std::string_view text, size_t offset) {
  // An offset at the end splits nothing, and the size test keeps the lookup inside the text.
  return offset < text.size() && TbxCharByte(text, offset) == CharByteKind::kSecondOfTwo;
}

// At least one character, so that a narrow rectangle still makes progress.
std::string_view CutToWidth(std::string_view paragraph, int width) {
  size_t count = FitTextToWidth(paragraph, width);
  if (SplitsCharacter(paragraph, count)) --count;
  if (count == 0) count = SplitsCharacter(paragraph, 1) ? 2 : 1;
  return paragraph.substr(0, count);
}

struct Line {
  std::string_view text;
  bool wrapped;  // as opposed to ended by a return or by the text's end
};

Line TakeLine(std::string_view& text, int width) {
  const std::string_view paragraph = ParagraphAt(text);
  size_t count = CutToWidth(paragraph, width).size();
  if (count < paragraph.size() && paragraph[count] != ' ') {
    size_t place = count;
    // Steps back from the width to a place where a line may break. If "one two" fits 5 bytes and a
    // break is allowed at 4, the line is "one " and "two" remains. A word without such a place is
    // cut at the width.
    while (place > 0 && (!TbxIsLineBreakAt(paragraph, place) || SplitsCharacter(paragraph, place)))
      --place;
    if (place > 0) count = place;
  }
  // Looks in `text`, because the paragraph ends before its return. The return is consumed with the
  // line, so one at the very end adds no empty line.
  const bool atReturn = text.substr(count).starts_with('\r');
  text.remove_prefix(count + atReturn);
  return {paragraph.substr(0, count), !atReturn && !text.empty()};
}

void DrawLine(std::string_view line, const Rect& rect, int baseline, Justification justification) {
  int offset = 0;
  if (justification == Justification::kRight)
    offset = rect.Width() - TbxTextWidth(line) - (IsDrawingToPrinter() ? 1 : 0);
  // The shift rounds down for negative room too: -3 gives -2, where a division would give -1.
  if (justification == Justification::kCentre) offset = (rect.Width() - TbxTextWidth(line)) >> 1;
  TbxMoveTo(rect.left + offset, baseline);
  TbxDrawText(line);
}

// Needs both enumerations in the same order from kLeft on. The callers deal with kDefault
// themselves.
Justification StoredMode(ObjectJustification justification) {
  return Justification(static_cast<int>(justification) -
                       static_cast<int>(ObjectJustification::kLeft));
}

}  // namespace

void DrawWrappedText(std::string_view text, const Rect& rect, Justification justification) {
  if (text.empty()) return;
  const FontInfo font = TbxGetFontInfo();
  const int lineHeight = std::max(font.LineHeight(), 0) + 1;
  // With a line height of 13, a rectangle up to 19 high gets one line, cut at the width without
  // regard to words.
  if (rect.Height() <= 3 * lineHeight / 2) {
    DrawLine(CutToWidth(ParagraphAt(text), rect.Width()), rect, rect.top + font.ascent,
             justification);
    return;
  }
  for (int y = rect.top - font.leading; y < rect.bottom && !text.empty(); y += lineHeight) {
    Line line = TakeLine(text, rect.Width());
    // After a return the next line keeps its leading spaces.
    if (line.wrapped) {
      // The spaces at a break belong to neither line.
      while (line.text.ends_with(' ')) line.text.remove_suffix(1);
      while (text.starts_with(' ')) text.remove_prefix(1);
    }
    DrawLine(line.text, rect, y + font.leading + font.ascent, justification);
  }
}

WrappedTextSize MeasureWrappedText(std::string_view text, int width) {
  // Set even for empty text or no width, so callers can ask for the line height alone.
  WrappedTextSize size{.lineHeight = TbxGetFontInfo().LineHeight() + 1};
  while (width > 0 && !text.empty()) {
    size.widest = std::max(size.widest, TbxTextWidth(TakeLine(text, width).text));
    size.height += size.lineHeight;
  }
  return size;
}

size_t FitTextToWidth(std::string_view text, int width) {
  const std::vector<int> offsets = TbxMeasureText(text);
  // Offsets 0, 6, 12, 18 and a width of 13 give 2. The result counts bytes and can fall inside a
  // two-byte character, which CutToWidth corrects.
  return std::upper_bound(offsets.begin() + 1, offsets.end(), width) - offsets.begin() - 1;
}

Justification TextJustificationMode(ObjectJustification justification) {
  const bool left =
      justification == ObjectJustification::kDefault || justification == ObjectJustification::kLeft;
  return left ? Justification::kLeft : StoredMode(justification);
}

Justification ValueJustificationMode(ObjectJustification justification, bool isNumber) {
  if (justification != ObjectJustification::kDefault) return StoredMode(justification);
  // kDefault is neither right nor centred, so DrawLine starts such text at the left edge.
  return isNumber ? Justification::kRight : Justification::kDefault;
}

std::string TruncateWithEllipsis(std::string_view path, int maxWidth) {
  path = path.substr(0, UINT8_MAX);
  // Stored paths part their folders with backslashes, this machine's with slashes.
  const size_t separator = path.find_last_of("\\/");
  // A path without folders comes back whole, however wide, as there is nothing to drop.
  if (TbxTextWidth(path) <= maxWidth || separator == std::string_view::npos)
    return std::string(path);
  const std::string name(path.substr(separator + 1));
  return TbxTextWidth("..." + name) <= maxWidth ? "..." + name : "...:" + name;
}

}  // namespace zq
