/*
 * Drives text edit records with keys, mouse events and the clipboard, and compares the text,
 * selection, line starts, style runs and pixels that result. The fixture opens a window on a
 * scripted desktop and makes it the current port, and New gives an active record with its caret
 * behind the text. Keys go straight to TbxTEKey, while clicks pass through the scripted user's
 * event loop, whose handler turns them into TbxTEClick. Most results are read as one string in
 * which brackets mark the selection. Offsets count bytes of text in which a carriage return ends a
 * line.
 */
#include "platform/ui/text_edit.h"

#include <gmock/gmock.h>

#include "platform/ui/scrap.h"
#include "platform/ui/windows.h"
#include "support/screenshot.h"
#include "support/scripted_user.h"

namespace zq {
namespace {

using testing::ElementsAre;

class TextEditTest : public testing::Test {
 protected:
  OwnedTextEdit New(std::string_view text, int width = 200, bool styled = false) {
    const Rect rect{0, 0, 48, width};
    OwnedTextEdit edit(styled ? TbxTEStyleNew(rect, rect) : TbxTENew(rect, rect));
    TbxTESetText(text, edit.get());
    TbxTEActivate(edit.get());
    return edit;
  }

  // The closing bracket goes in first, because inserting at selStart would shift selEnd: "abc"
  // with 1 to 2 selected becomes "a[b]c". A bare caret shows as "[]".
  static std::string WithSelection(const TextEdit& edit) {
    return std::string(edit.text).insert(edit.selEnd, "]").insert(edit.selStart, "[");
  }

  // Members are built from top to bottom: the desktop, then the window on it, then the port that
  // makes the window current for drawing and measuring.
  test::ScriptedUser user{{320, 200}};
  Window* window = TbxNewWindow({.bounds = {60, 20, 160, 300}});
  ScopedPort port{window};
};

TEST_F(TextEditTest, KeysMoveSelectAndDelete) {
  struct Case {
    std::vector<std::pair<char, Modifiers>> keys;
    std::string_view result;
  };
  // The caret starts at the text's end. There Delete and Right Arrow change nothing, and Escape
  // types nothing. Left twice with Shift selects "ee", and Right with Shift gives one letter back.
  // Backspace at the text's start is harmless, and Command-Delete then takes "one" but leaves the
  // space. Left Arrow without Shift only collapses a selection to its start, so the last case ends
  // before "three" and not one place further left.
  const Case cases[] = {
      {{{kBackspaceKey, 0}, {'\x8E', 0}}, "one two\rthre\x8E[]"},
      {{{kDeleteKey, 0}, {kEscapeKey, 0}, {kRightArrowKey, 0}}, "one two\rthree[]"},
      {{{kLeftArrowKey, kShiftKey}, {kLeftArrowKey, kShiftKey}, {kRightArrowKey, kShiftKey}},
       "one two\rthre[e]"},
      {{{kHomeKey, 0}, {kUpArrowKey, 0}, {kEndKey, kShiftKey}}, "[one two]\rthree"},
      {{{kHomeKey, kCommandKey}, {kBackspaceKey, 0}, {kDeleteKey, kCommandKey}}, "[] two\rthree"},
      {{{kLeftArrowKey, kCommandKey | kShiftKey}, {'x', 0}}, "one two\rx[]"},
      {{{kHomeKey, kShiftKey}, {kLeftArrowKey, 0}}, "one two\r[]three"},
  };
  for (const auto& [keys, result] : cases) {
    const OwnedTextEdit edit = New("one two\rthree");
    for (const auto& [key, modifiers] : keys) TbxTEKey(key, edit.get(), modifiers);
    EXPECT_EQ(WithSelection(*edit), result);
  }
}

TEST_F(TextEditTest, WrapsAtWordsAndCutsOnlyWordsThatAreTooWide) {
  // The width holds six letters. "mmm mmm" is too long, so lines start at 0 and 4; the nine-letter
  // word at 8 is cut after six, at 14. The empty line starts at 18 and the last at 19. The closing
  // 21 is the text's length, so there is one line fewer than there are entries.
  const OwnedTextEdit edit = New("mmm mmm mmmmmmmmm\r\rm\r", MeasureTextWidth({}, "mmmmmm") + 2);
  EXPECT_THAT(edit->lineStarts, ElementsAre(0, 4, 8, 14, 18, 19, 21));
  EXPECT_EQ(edit->LineCount(), 6);
  EXPECT_EQ(New("")->LineCount(), 0);
}

TEST_F(TextEditTest, MouseSelectsByDragAndWordsByDoubleClick) {
  const OwnedTextEdit edit = New("alpha beta gamma");
  // TbxTEGetPoint gives the bottom of the line, so going up 4 pixels puts the mouse inside it.
  const auto at = [&](int offset) {
    return window->ToGlobal(TbxTEGetPoint(offset, edit.get()) - Point{0, 4});
  };
  const auto handle = [&](const EventRecord& event) {
    if (event.what == kMouseDown)
      TbxTEClick(window->ToLocal(event.where), event.Has(kShiftKey), edit.get());
  };
  user.Drag(at(8), at(2)).Run(handle);
  EXPECT_EQ(WithSelection(*edit), "al[pha be]ta gamma");
  // The drag ran backwards from 8 to 2, and its fixed end stays at 8: the Shift-click at 13
  // therefore selects 8 to 13 and drops what lay to the left.
  user.Click(at(13), kShiftKey).Run(handle);
  EXPECT_EQ(WithSelection(*edit), "alpha be[ta ga]mma");
  user.DoubleClick(at(7)).Run(handle);
  EXPECT_EQ(WithSelection(*edit), "alpha [beta] gamma");
}

// The word-break routine decides what a double click takes and how far a move by words goes.
TEST_F(TextEditTest, TheWordBreakRoutineDecidesWhatAWordIs) {
  const auto at = [&](const TextEdit& edit, int offset) {
    return window->ToGlobal(TbxTEGetPoint(offset, &edit) - Point{0, 4});
  };
  for (const bool dollars : {false, true}) {
    SCOPED_TRACE(dollars);
    if (dollars) {
      // With '$' counted as part of a word, "sum$total" is one word of nine characters; by default
      // the word ends at 3, before the '$'.
      TbxSetWordBreak([](std::string_view text, size_t offset) {
        return text[offset] == '$' || std::isalpha(uint8_t(text[offset]));
      });
    }
    const OwnedTextEdit edit = New("sum$total rest");
    user.DoubleClick(at(*edit, 1)).Run([&](const EventRecord& event) {
      if (event.what == kMouseDown)
        TbxTEClick(window->ToLocal(event.where), event.Has(kShiftKey), edit.get());
    });
    EXPECT_EQ(WithSelection(*edit), dollars ? "[sum$total] rest" : "[sum]$total rest");
    TbxTESetSelect(0, 0, edit.get());
    TbxTEKey(kRightArrowKey, edit.get(), kCommandKey);
    EXPECT_EQ(WithSelection(*edit), dollars ? "sum$total[] rest" : "sum[]$total rest");
    TbxTESetSelect(10, 10, edit.get());
    TbxTEKey(kRightArrowKey, edit.get(), kCommandKey);
    EXPECT_EQ(WithSelection(*edit), "sum$total rest[]") << "the last word ends at the text's end";
  }
  // The routine is set for no record in particular, so leaving it in place would change what a
  // word is for later tests.
  TbxSetWordBreak(nullptr);
}

// Page Down and Page Up move the caret by as many lines as the view shows, to the same place in
// the line, and no further than the text's ends.
TEST_F(TextEditTest, PageKeysMoveTheCaretByTheLinesOfTheView) {
  // Each line is two characters and a return, so line n starts at 3 * n, and the caret behind its
  // letter is at 3 * n + 1. With a page of 3 lines it goes from 1 to 10 to 19 and back to 10.
  const OwnedTextEdit edit = New("a1\rb2\rc3\rd4\re5\rf6\rg7\rh8\ri9");
  const int page = std::max(1, edit->viewRect.Height() / edit->lineHeight);
  ASSERT_LT(2 * page, 9) << "two pages fit in the text";
  TbxTESetSelect(1, 1, edit.get());
  TbxTEKey(kPageDownKey, edit.get(), 0);
  EXPECT_EQ(edit->selStart, 3 * page + 1) << "after the letter of line " << page;
  TbxTEKey(kPageDownKey, edit.get(), 0);
  EXPECT_EQ(edit->selStart, 6 * page + 1);
  TbxTEKey(kPageUpKey, edit.get(), 0);
  EXPECT_EQ(edit->selStart, 3 * page + 1);
  for (int i = 0; i < 4; ++i) TbxTEKey(kPageDownKey, edit.get(), 0);
  // Paging beyond the last or first line goes to the text's very end, here 26, or to 0, and does
  // not keep the place in the line.
  EXPECT_EQ(edit->selStart, edit->Length());
  for (int i = 0; i < 4; ++i) TbxTEKey(kPageUpKey, edit.get(), 0);
  EXPECT_EQ(edit->selStart, 0);
}

TEST_F(TextEditTest, CaretStaysInViewAndLeavesNoTrace) {
  const OwnedTextEdit edit = New("", 60);
  edit->autoView = true;
  for (const char key : std::string_view("a\rb\rc\rd\re")) TbxTEKey(key, edit.get(), 0);
  // Five lines are too tall for the 48-pixel view, so typing must have scrolled the text until the
  // last line's bottom meets the view's.
  EXPECT_EQ(TbxTEGetPoint(edit->Length(), edit.get()).v, edit->viewRect.bottom);
  TbxTESetSelect(0, kMaxTextEditLength, edit.get());
  TbxTEDelete(edit.get());
  EXPECT_EQ(edit->destRect.top, edit->viewRect.top);

  const auto ink = [&] { return CountPixels(window->portBits, window->portRect, kBlackPixel); };
  // With no text left, the only black is the caret, one pixel wide and one line high.
  EXPECT_EQ(ink(), edit->lineHeight);
  TbxDelay(TbxGetCaretTime() + 1);
  TbxTEIdle(edit.get());
  EXPECT_EQ(ink(), 0);
  // The caret is in the dark half of its blink here, and deactivating must not draw it again.
  TbxTEDeactivate(edit.get());
  EXPECT_EQ(ink(), 0);
}

TEST_F(TextEditTest, ClipboardIsExchangedWithTheDesktop) {
  const OwnedTextEdit edit = New("caf\x8E\rnoir");
  // The end 99 is cut to the text's 9 characters. On the way out, 0x8E of the Mac Roman set
  // becomes é in UTF-8, and the return becomes a line feed.
  TbxTESetSelect(0, 99, edit.get());
  TbxTECut(edit.get());
  EXPECT_EQ(user.Desktop().ClipboardText(), "café\nnoir");
  ASSERT_EQ(TbxPutScrap("PICT"_cc, Bytes{1, 2, 3}), kNoErr);
  EXPECT_EQ(ReadScrap("PICT"_cc), (Bytes{1, 2, 3}));

  const int changes = TbxInfoScrap().changeCount;
  // Text from another program replaces the whole scrap: the change count moves and the picture put
  // there before is gone. On pasting, the pair \r\n becomes one return, and so does each lone \n.
  user.Desktop().SetClipboardText("ü\r\nb\n\nc");
  EXPECT_NE(TbxInfoScrap().changeCount, changes);
  EXPECT_EQ(TbxGetScrap(nullptr, "PICT"_cc), kErrNoScrapOfType);
  TbxTEPaste(edit.get());
  EXPECT_EQ(edit->text, "\x9F\rb\r\rc");

  // A concealed text is not copied, so the desktop keeps what it had.
  edit->concealed = true;
  TbxTESetSelect(0, 1, edit.get());
  TbxTECopy(edit.get());
  EXPECT_EQ(user.Desktop().ClipboardText(), "ü\r\nb\n\nc");
}

TEST_F(TextEditTest, StyleRunsFollowTheText) {
  const OwnedTextEdit edit = New("abcdef", 200, true);
  const TextStyle plain;
  const TextStyle bold{{.face = kFaceBold}};
  TbxTESetSelect(2, 4, edit.get());
  TbxTESetStyle(kStyleFace, bold, true, edit.get());
  TbxTESetSelect(4, 4, edit.get());
  TbxTEKey('x', edit.get(), 0);
  // Bold covered 2 to 4. The x typed at 4 takes the style of the character before it, so the plain
  // run that follows moves from 4 to 5.
  EXPECT_EQ(edit->runs, (StyleRuns{{0, plain}, {2, bold}, {5, plain}}));

  TbxTESetSelect(1, 3, edit.get());
  // The selection spans a plain and a bold character, so the face is the one attribute left out of
  // what they share.
  EXPECT_EQ(TbxTEContinuousStyle(kStyleAll, edit.get()).mode, kStyleAll & ~kStyleFace);
  TbxTESetSelect(2, 5, edit.get());
  // All of 2 to 5 is bold, so the toggle removes it, and the runs that have become equal merge
  // into one.
  TbxTESetStyle(kStyleFace | kStyleToggle, bold, true, edit.get());
  EXPECT_EQ(edit->runs, (StyleRuns{{0, plain}}));

  TbxTESetStyle(kStyleSize, {{.size = 24}}, true, edit.get());
  EXPECT_EQ(TbxTEGetHeight(1, 1, edit.get()), MeasureFont({.size = 24}).LineHeight());
}

}  // namespace
}  // namespace zq
