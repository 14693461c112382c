#include "forms/drawing/style_runs.h"

#include <gtest/gtest.h>

#include "platform/graphics/font.h"
#include "platform/graphics/port.h"
#include "platform/graphics/text_drawing.h"

namespace zq {
namespace {

constexpr TextStyle kPlain{.font = {.font = 3, .size = 12}};
constexpr TextStyle kBold{.font = {.font = 3, .size = 12, .face = kFaceBold}};
constexpr TextStyle kBoldGiven{.font = {.face = kFaceBold}};
constexpr uint8_t kItalic = 0x02;

class StyleRunsTest : public testing::Test {
 protected:
  StyleRecord Record(const StyleRuns& runs, int length = 13) {
    return MakeStyleRecord(runs, length, &port);
  }
  // The starts and the use counts of the runs' entries, as in "0:2 4:1 7:2 |13".
  static std::string Describe(const StyleRecord& record) {
    std::string text;
    for (int i = 0; i + 1 < record.RunCount(); ++i) {
      const IndexedRun& run = record.runs[i];
      text +=
          std::to_string(run.start) + ":" + std::to_string(record.table[run.entry].useCount) + " ";
    }
    return text + "|" + std::to_string(record.runs.back().start);
  }
  static uint8_t FaceAt(const StyleRecord& record, int offset) {
    return record.table[record.runs[FindStyleRun(record, offset)].entry].style.font.face;
  }

  Port port;
};

// "one two three", bold on "two".
TEST_F(StyleRunsTest, BoldOnAMiddleWordGivesThreeRunsAndTwoEntries) {
  StyleRecord record = Record({{0, kPlain}});
  ApplySelectionStyle(record, 4, 7, kStyleFace, kBoldGiven, &port);
  EXPECT_EQ(Describe(record), "0:2 4:1 7:2 |13");
  ASSERT_EQ(record.table.size(), 2);
  EXPECT_EQ(FaceAt(record, 5), kFaceBold);
  EXPECT_EQ(FaceAt(record, 8), kFacePlain);

  // Its own style back merges the three runs again, and the bold entry goes.
  ApplySelectionStyle(record, 4, 7, kStyleFace, {}, &port);
  EXPECT_EQ(Describe(record), "0:1 |13");
  EXPECT_EQ(record.table.size(), 1);
}

TEST_F(StyleRunsTest, ToggleTakesAFaceAwayOnlyWhereTheWholeSelectionHasIt) {
  const TextStyle boldItalic{.font = {.font = 3, .size = 12, .face = kFaceBold | kItalic}};
  StyleRecord whole = Record({{0, kBold}, {4, boldItalic}});
  ApplySelectionStyle(whole, 0, 13, kStyleFace | kStyleToggle, kBoldGiven, &port);
  EXPECT_EQ(FaceAt(whole, 0), kFacePlain);
  EXPECT_EQ(FaceAt(whole, 5), kItalic);

  StyleRecord part = Record({{0, kPlain}, {4, kBold}});
  ApplySelectionStyle(part, 0, 13, kStyleFace | kStyleToggle, kBoldGiven, &port);
  EXPECT_EQ(Describe(part), "0:1 |13");
  EXPECT_EQ(FaceAt(part, 0), kFaceBold);
}

TEST_F(StyleRunsTest, SizesAddUpToAtLeastOneAndRemovedEntriesAreRenumbered) {
  StyleRecord record = Record({{0, kPlain}, {4, kBold}, {7, {.font = {.font = 5, .size = 9}}}});
  ApplySelectionStyle(record, 0, 4, kStyleAddSize, {.font = {.size = -20}}, &port);
  EXPECT_EQ(record.table[record.runs[0].entry].style.font.size, 1);
  ASSERT_EQ(record.table.size(), 3) << "the plain entry made room for the new one";
  for (int offset : {0, 5, 8}) {
    EXPECT_EQ(record.table[record.runs[FindStyleRun(record, offset)].entry].useCount, 1);
  }
  EXPECT_EQ(record.table[record.runs[2].entry].style.font.font, 5);
}

TEST_F(StyleRunsTest, ANewEntryIsMeasuredAndTheLayerGetsTheRunsBack) {
  const ScopedValue metrics(
      gFontInfoHook, +[](FontInfo& info) { info = {.ascent = 9, .descent = 3, .leading = 1}; });
  TextEdit* edit = TbxTEStyleNew({0, 0, 100, 200}, {0, 0, 100, 200});
  edit->port = &port;
  edit->text = "one two three";
  edit->runs = {{0, kPlain}};
  edit->selStart = 4;
  edit->selEnd = 7;
  SetSelectionStyle(kStyleFace, kBoldGiven, false, edit);
  EXPECT_EQ(edit->runs, (StyleRuns{{0, kPlain}, {4, kBold}, {7, kPlain}}));

  StyleRecord record = Record(edit->runs);
  ASSERT_EQ(record.table.size(), 2);
  EXPECT_EQ(record.table[1].ascent, 10);
  EXPECT_EQ(record.table[1].lineHeight, 14);
  TbxTEDispose(edit);

  // A plain record takes no style; nor does a record whose only run is the closing one.
  TextEdit* plain = TbxTENew({0, 0, 100, 200}, {0, 0, 100, 200});
  plain->text = "one two three";
  plain->selEnd = 3;
  SetSelectionStyle(kStyleFace, kBoldGiven, false, plain);
  EXPECT_FALSE(plain->IsStyled());
  TbxTEDispose(plain);
  StyleRecord closingOnly{.runs = {{0, 0}}, .table = {{.style = kPlain}}};
  ApplySelectionStyle(closingOnly, 0, 0, kStyleFace, kBoldGiven, &port);
  EXPECT_EQ(closingOnly.RunCount(), 1);
}

// With only a caret the style is kept for what is typed next, and the text around it stays as it
// was.
TEST_F(StyleRunsTest, AStyleAtTheCaretGoesToWhatIsTypedNext) {
  TextEdit* edit = TbxTEStyleNew({0, 0, 100, 200}, {0, 0, 100, 200});
  edit->port = &port;
  edit->text = "one two";
  edit->runs = {{0, kPlain}};
  edit->selStart = edit->selEnd = 4;
  SetSelectionStyle(kStyleFace, kBoldGiven, false, edit);
  TbxTEKey('x', edit);
  EXPECT_EQ(edit->text, "one xtwo");
  EXPECT_EQ(edit->runs, (StyleRuns{{0, kPlain}, {4, kBold}, {5, kPlain}}));
  TbxTEDispose(edit);
}

// A new entry takes the height and ascent that it is given, unless either is to be measured: then
// both come from the style's font, the ascent with its leading and the height a pixel more than
// the font's lines.
TEST_F(StyleRunsTest, ANewEntryIsMeasuredWhenItsHeightOrAscentIsNotGiven) {
  const FontInfo font = MeasureFont(kBold.font);
  const int ascent = font.ascent + font.leading;
  const int height = font.LineHeight() + 1;
  struct Case {
    int height, ascent, wantedHeight, wantedAscent;
  };
  for (const Case c : {Case{20, 15, 20, 15},
                       {kMeasureStyle, kMeasureStyle, height, ascent},
                       {kMeasureStyle, 15, height, ascent},
                       {20, kMeasureStyle, height, ascent}}) {
    SCOPED_TRACE(testing::Message() << c.height << " " << c.ascent);
    const StyleEntry entry = FillStyleEntry(&port, kBold, c.height, c.ascent);
    EXPECT_EQ(entry.lineHeight, c.wantedHeight);
    EXPECT_EQ(entry.ascent, c.wantedAscent);
    EXPECT_EQ(entry.useCount, 0);
  }
}

}  // namespace
}  // namespace zq
