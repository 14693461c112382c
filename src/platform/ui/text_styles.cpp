// Runs are changed by spreading them out to one style a character and gathering them again, which
// keeps them minimal without any splitting and merging.

#include "platform/ui/internal/text_layout.h"
#include "platform/ui/text_edit.h"

namespace zq {
namespace {

using layer::PinOffset;
using CharacterStyles = std::vector<TextStyle>;

CharacterStyles Spread(const StyleRuns& runs, int length) {
  CharacterStyles styles(length);
  size_t run = 0;
  for (int offset = 0; offset < length; ++offset) {
    while (run + 1 < runs.size() && runs[run + 1].start <= offset) ++run;
    styles[offset] = runs[run].style;
  }
  return styles;
}

// An empty text keeps a style for what will be typed.
StyleRuns Gather(std::span<const TextStyle> styles, const TextStyle& ofEmptyText) {
  StyleRuns runs{{0, styles.empty() ? ofEmptyText : styles[0]}};
  for (size_t offset = 1; offset < styles.size(); ++offset) {
    if (styles[offset] != runs.back().style) runs.push_back({int(offset), styles[offset]});
  }
  return runs;
}

// What replaces a selection looks like its start; what is inserted, like what comes before it.
TextStyle StyleForNewText(const TextEdit& edit, int start, int end) {
  return edit.typingStyle.value_or(layer::StyleAt(edit, start < end ? start : start - 1));
}

CharacterStyles SelectedStyles(const TextEdit& edit) {
  const int start = PinOffset(edit, edit.selStart);
  const int end = PinOffset(edit, edit.selEnd);
  CharacterStyles styles;
  for (int offset = start; offset < end; ++offset) styles.push_back(layer::StyleAt(edit, offset));
  if (styles.empty()) styles.push_back(StyleForNewText(edit, start, start));
  return styles;
}

void ApplyStyle(int mode, const TextStyle& change, uint8_t toggledOff, TextStyle& style) {
  FontSpec& font = style.font;
  if (mode & kStyleFont) font.font = change.font.font;
  if (mode & kStyleColour) style.colour = change.colour;
  if (mode & kStyleAddSize) {
    font.size = int16_t(std::max(1, font.size + change.font.size));
  } else if (mode & kStyleSize) {
    font.size = change.font.size;
  }
  if (!(mode & kStyleFace)) return;
  const bool makesPlain = change.font.face == kFacePlain && !(mode & kStyleToggle);
  font.face = makesPlain ? kFacePlain : (font.face | change.font.face) & ~toggledOff;
}

void TakeStyles(TextEdit& edit, const CharacterStyles& styles, bool redraw) {
  edit.runs = Gather(styles, edit.runs[0].style);
  if (!redraw) return;
  layer::BreakLines(edit);
  layer::DrawTextEdit(edit);
}

}  // namespace

void layer::ReplaceText(TextEdit& edit, int start, int end, std::string_view text,
                        const StyleRuns& runs) {
  if (edit.IsStyled()) {
    const TextStyle style = StyleForNewText(edit, start, end);
    const CharacterStyles added =
        Spread(runs.empty() ? StyleRuns{{0, style}} : runs, int(text.size()));
    CharacterStyles styles = Spread(edit.runs, edit.Length());
    styles.insert(styles.erase(styles.begin() + start, styles.begin() + end), added.begin(),
                  added.end());
    edit.runs = Gather(styles, style);
  }
  edit.text.replace(start, end - start, text);
  BreakLines(edit);
}

TextEdit* TbxTEStyleNew(const Rect& destRect, const Rect& viewRect) {
  TextEdit* edit = TbxTENew(destRect, viewRect);
  edit->runs = {{0, {edit->font, TbxGetForeColor()}}};
  return edit;
}

void TbxTESetStyle(int mode, const TextStyle& style, bool redraw, TextEdit* edit) {
  if (!TbxTEGetStyleHandle(edit)) return;
  const uint8_t sharedFace = TbxTEContinuousStyle(kStyleFace, edit).style.font.face;
  const uint8_t toggledOff = mode & kStyleToggle ? sharedFace & style.font.face : 0;
  if (edit->SelectedText().empty()) {
    edit->typingStyle = SelectedStyles(*edit)[0];
    return ApplyStyle(mode, style, toggledOff, *edit->typingStyle);
  }
  CharacterStyles styles = Spread(edit->runs, edit->Length());
  for (int at = PinOffset(*edit, edit->selStart); at < PinOffset(*edit, edit->selEnd); ++at) {
    ApplyStyle(mode, style, toggledOff, styles[at]);
  }
  TakeStyles(*edit, styles, redraw);
}

// A face is continuous when some of its bits are, or when all is plain.
ContinuousStyle TbxTEContinuousStyle(int mode, const TextEdit* edit) {
  if (!edit) return {};
  const CharacterStyles styles = SelectedStyles(*edit);
  ContinuousStyle result{mode, styles[0]};
  uint8_t anyFace = kFacePlain;
  for (const TextStyle& style : styles) {
    if (style.font.font != styles[0].font.font) result.mode &= ~kStyleFont;
    if (style.font.size != styles[0].font.size) result.mode &= ~kStyleSize;
    if (style.colour != styles[0].colour) result.mode &= ~kStyleColour;
    result.style.font.face &= style.font.face;
    anyFace |= style.font.face;
  }
  if (anyFace && !result.style.font.face) result.mode &= ~kStyleFace;
  return result;
}

StyleRuns TbxGetStyleScrap(const TextEdit* edit) {
  return edit && edit->IsStyled() ? Gather(SelectedStyles(*edit), {}) : StyleRuns{};
}

void TbxSetStyleScrap(int start, int end, const StyleRuns& runs, bool redraw, TextEdit* edit) {
  if (!TbxTEGetStyleHandle(edit) || runs.empty()) return;
  start = PinOffset(*edit, start);
  const CharacterStyles given = Spread(runs, std::max(0, PinOffset(*edit, end) - start));
  CharacterStyles styles = Spread(edit->runs, edit->Length());
  std::copy(given.begin(), given.end(), styles.begin() + start);
  TakeStyles(*edit, styles, redraw);
}

void TbxTEStyleInsert(std::string_view text, const StyleRuns& runs, TextEdit* edit) {
  if (edit) layer::InsertText(*edit, text, runs);
}

}  // namespace zq
