/*
 * Checks the operations on styled text records that belong to no port. Such an operation borrows
 * the current port, here the test's canvas, and afterwards the record's port is null again and its
 * rectangles and selection are as they were. A flag says whether the change may show; if not, the
 * work is done in a rectangle far off screen. Operations on the whole text select all of it for
 * the moment and then restore the old selection, cut to the length of the text that is left.
 */
#include <gtest/gtest.h>

#include "chart/text/text_records.h"
#include "platform/system/four_cc.h"
#include "platform/ui/scrap.h"
#include "support/screenshot.h"

namespace zq {
namespace {

const Rect kBox{10, 10, 60, 150};

// A styled record in no port, as text objects keep them.
struct Record {
  // The text is set without a layout, so the record is recalculated before a test measures or
  // draws it. The record is released by the destructor, also when an ASSERT leaves the test early.
  explicit Record(std::string_view text) : edit(NewStyledTextRecord(kBox, kBox)) {
    SetTextRecordText(text, edit);
    RecalcTextRecord(edit);
  }
  ~Record() { DisposeTextRecord(edit); }
  // The last run that starts at or before the offset wins, which relies on the runs being in
  // ascending order. With runs at 0 and 3, offset 2 gets the first and offset 5 the second.
  uint8_t FaceAt(int offset) const {
    uint8_t face = 0;
    for (const StyleRun& run : edit->runs) {
      if (run.start <= offset) face = run.style.font.face;
    }
    return face;
  }
  TextEdit* edit;
};

TEST(TextRecords, LendTheCurrentPortAndDrawOnlyWhenAsked) {
  const TestCanvas canvas(200, 100);
  Record record("");
  EXPECT_EQ(record.edit->port, nullptr);

  // Off screen: the text changes, the canvas does not, the rectangles are back.
  InsertTextIntoRecord(false, "Sales", record.edit);
  EXPECT_EQ(GetTextRecordText(record.edit), "Sales");
  EXPECT_EQ(record.edit->port, nullptr);
  // A rectangle left off screen would make the later update draw nothing visible.
  EXPECT_EQ(record.edit->destRect, kBox);
  EXPECT_EQ(record.edit->viewRect, kBox);
  EXPECT_EQ(InkBounds(canvas.portBits), Rect()) << "nothing reached the visible port";

  UpdateTextRecordDest(record.edit);
  const Rect ink = InkBounds(canvas.portBits);
  EXPECT_FALSE(ink.IsEmpty());
  EXPECT_TRUE(kBox.Contains(ink)) << "drawn in the record's own rectangle";
  EXPECT_EQ(record.edit->port, nullptr);

  // Nothing to insert touches nothing.
  InsertTextAndStyles(true, "", {}, record.edit);
  InsertTextIntoRecord(true, "", record.edit);
  EXPECT_EQ(GetTextRecordText(record.edit), "Sales");

  // Null records are ignored throughout.
  TextEdit* none = nullptr;
  InsertTextIntoRecord(true, "x", none);
  UpdateTextRecord(kBox, none);
  DisposeTextRecord(none);
}

TEST(TextRecords, MeasureTheWholeTextOffScreen) {
  const TestCanvas canvas(200, 100);
  Record one("Q1");
  Record two("Q1\rQ2");
  // The last line comes first in the arguments. 32759 lies far beyond the end and is cut to the
  // lines there are, so the same call measures one line or two.
  const int line = GetTextRecordHeight(32759, 1, one.edit);
  EXPECT_GT(line, 0);
  EXPECT_EQ(GetTextRecordHeight(32759, 1, two.edit), 2 * line);
  EXPECT_EQ(two.edit->destRect, kBox);
  EXPECT_EQ(two.edit->port, nullptr);
  // Only the position changes: kBox is 150 - 10 = 140 wide, and so is this rectangle, from -32000
  // to -31860. Another width would break the lines elsewhere and give another height.
  const Rect far = OffScreenTextRect(*two.edit);
  EXPECT_EQ(far, (Rect{-32000, -32000, 32000, 140 - 32000})) << "same line width";
}

TEST(TextRecords, ForceLeftReadsAsTheDefault) {
  const TestCanvas canvas(200, 100);
  Record record("Total");
  SetTextJustification(false, Justification::kDefault, record.edit);
  // The default is stored as an explicit left, and the getter turns that back into the default, so
  // callers see the value they set.
  EXPECT_EQ(record.edit->justification, Justification::kLeft);
  EXPECT_EQ(GetTextJustification(record.edit), Justification::kDefault);
  SetTextJustification(false, Justification::kCentre, record.edit);
  EXPECT_EQ(GetTextJustification(record.edit), Justification::kCentre);
}

TEST(TextRecords, WholeTextOperationsPutTheSelectionBack) {
  const TestCanvas canvas(200, 100);
  Record record("North South");
  // Offsets 6 to 11 cover "South" alone. The copy and the deletion below must still take all 11
  // characters, as their first argument asks.
  SetTextObjectSelection(false, 6, 11, record.edit);
  CopyTextSelection(true, record.edit);
  const std::optional<Bytes> copied = ReadScrap("TEXT"_cc);
  ASSERT_TRUE(copied);
  EXPECT_EQ(std::string(copied->begin(), copied->end()), "North South");
  EXPECT_EQ(record.edit->selStart, 6);
  EXPECT_EQ(record.edit->selEnd, 11);

  // The text is gone, so the selection put back ends at its end.
  DeleteTextSelection(true, false, record.edit);
  EXPECT_EQ(GetTextRecordText(record.edit), "");
  EXPECT_EQ(record.edit->selStart, 0);
  EXPECT_EQ(record.edit->selEnd, 0);
  EXPECT_EQ(record.edit->port, nullptr);
}

TEST(TextRecords, FacesBecomeExactlyWhatIsAsked) {
  const TestCanvas canvas(200, 100);
  constexpr uint8_t kBoldItalic = kFaceBold | kFaceItalic;
  struct Case {
    const char* what;
    bool setFace;  // SetTextFace with `modeOrMask` as the mask, else ApplyTextStyle with it
    int modeOrMask;
    uint8_t face;
    uint8_t expected;
  };
  // Each case starts from bold italic over all six characters. In a mask, a set bit takes its
  // value from the face and a clear bit keeps the old one: mask bold | 4 with face 4 drops bold,
  // sets 4 and leaves italic.
  const Case cases[] = {
      {"a face replaces the old one", false, kStyleFace, kFaceBold, kFaceBold},
      {"toggling removes what all have", false, kStyleFace | kStyleToggle, kFaceBold, kFaceItalic},
      {"plain clears every bit", false, kStyleFace, kFacePlain, kFacePlain},
      {"a mask of nothing does nothing", true, 0, kFacePlain, kBoldItalic},
      {"a mask keeps the other bits", true, kFaceBold, kFacePlain, kFaceItalic},
      {"a mask sets exactly its bits", true, kFaceBold | 4, 4, kFaceItalic | 4},
      {"all bits and plain", true, 31, kFacePlain, kFacePlain},
  };
  for (const Case& c : cases) {
    Record record("Profit");
    SetTextObjectSelection(false, 0, 6, record.edit);
    TbxTESetStyle(kStyleFace, {.font = {.face = kBoldItalic}}, false, record.edit);
    if (c.setFace) {
      SetTextFace(false, uint8_t(c.modeOrMask), c.face, record.edit);
    } else {
      ApplyTextStyle(false, c.modeOrMask, {.font = {.face = c.face}}, record.edit);
    }
    EXPECT_EQ(record.FaceAt(0), c.expected) << c.what;
    // The first and last characters are both checked, so a change to only part of the range would
    // show.
    EXPECT_EQ(record.FaceAt(5), c.expected) << c.what;
    EXPECT_EQ(record.edit->port, nullptr) << c.what;
  }
}

TEST(TextRecords, ScrapStylesApplyOverARangePinnedToTheText) {
  const TestCanvas canvas(200, 100);
  Record record("Costs");
  SetTextObjectSelection(false, 1, 1, record.edit);
  const TextStyle red{.font = {.font = 3, .size = 14, .face = kFaceBold}, .colour = {0xFFFF, 0, 0}};
  // The end, 400, is cut to the text's length of 5. A run's start counts from the start of the
  // range, so the run at 0 appears at offset 2 in the whole text.
  SetTextRangeStyles(false, 2, 400, {{0, red}}, record.edit);
  EXPECT_EQ(record.edit->selStart, 1) << "the selection is put back";
  EXPECT_EQ(record.edit->selEnd, 1);
  const StyleRuns whole = GetTextStyleRuns(true, record.edit);
  ASSERT_EQ(whole.size(), 2u);
  EXPECT_EQ(whole[1].start, 2);
  EXPECT_EQ(whole[1].style, red);

  // Several runs go in as they are; continuity reads over the whole text.
  TextStyle blue = red;
  blue.colour = {0, 0, 0xFFFF};
  SetTextRangeStyles(false, 0, 5, {{0, red}, {3, blue}}, record.edit);
  // The mode goes in as the attributes to compare and comes back with those that are the same
  // throughout. The runs differ in colour alone, so only that bit is cleared, and the result is
  // false because not all attributes agreed.
  int mode = kStyleAll;
  TextStyle shared;
  EXPECT_FALSE(TestContinuousTextStyle(true, mode, shared, record.edit));
  EXPECT_EQ(mode, kStyleAll & ~kStyleColour);
  EXPECT_EQ(shared.font.size, 14);

  // Where the old colour is, the new one goes; the rest stays.
  SetTextObjectSelection(false, 0, 5, record.edit);
  TextStyle green = red;
  green.colour = {0, 0xFFFF, 0};
  // Works on the selection, hence the 0 to 5 set above. Only runs whose colour equals the old
  // style's are changed: the run at 3 turns green, the red one before it stays.
  ReplaceTextRecordStyle(kStyleColour, blue, green, false, record.edit);
  const StyleRuns replaced = GetTextStyleRuns(true, record.edit);
  ASSERT_EQ(replaced.size(), 2u);
  EXPECT_EQ(replaced[0].style.colour, red.colour);
  EXPECT_EQ(replaced[1].style.colour, green.colour);
}

}  // namespace
}  // namespace zq
