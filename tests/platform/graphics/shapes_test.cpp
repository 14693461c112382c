/*
 * Draws lines, shapes, patterns and copied pixels on small canvases and compares them with rows of
 * text or with single pixels. In those rows '.' is white, '#' is black and '+' is another colour.
 * Drawn runs a drawing in colour and in one-bit depth and demands the same rows from both. The
 * remaining tests set up a canvas or a port directly and check transfer modes, colour tables,
 * clipping, recorded regions and scrolling. Drawing calls name no port: they go to the current
 * one, so each test makes its canvas or port before it draws.
 */
#include <gtest/gtest.h>

#include <functional>

#include "platform/files/paths.h"
#include "platform/graphics/copy_bits.h"
#include "platform/graphics/graphics.h"
#include "platform/graphics/palette.h"
#include "platform/graphics/pattern.h"
#include "platform/memory/memory.h"
#include "platform/resources/resources.h"
#include "support/screenshot.h"
#include "support/temp_folder.h"

namespace zq {
namespace {

constexpr Pixel kRed = 0xFF0000;
constexpr Pixel kBlue = 0x0000FF;

// The rows that a drawing leaves, after a line break so that they line up in the source.
std::string Drawn(int width, int height, const std::function<void()>& draw) {
  // Index 0 holds the colour result and 1 the one-bit result. `draw` runs once for each on a new
  // canvas, so it has to set whatever pen state it needs itself.
  std::string results[2];
  for (const Depth depth : {Depth::kColour, Depth::kMono}) {
    const TestCanvas canvas(width, height, depth);
    draw();
    results[depth == Depth::kMono] = "\n" + PixelsAsText(canvas.portBits, canvas.portRect);
  }
  EXPECT_EQ(results[0], results[1]) << "the depths disagree";
  return results[0];
}

TEST(Pen, HangsBelowAndRightAndIncludesBothEnds) {
  const auto draw = [] {
    // With the 1 by 1 pen both (6, 2) and (0, 0) are inked. The 2 by 2 pen then goes from (1, 3)
    // to (3, 3) and covers columns 1 to 4 of rows 3 and 4, as it hangs right and down from each
    // point.
    DrawPolyline({{6, 2}, {0, 0}});
    TbxPenSize(2, 2);
    DrawPolyline({{1, 3}, {3, 3}});
  };
  EXPECT_EQ(Drawn(8, 6, draw), R"(
##......
..###...
.....##.
.####...
.####...
........
)");
}

TEST(Shapes, AreFramedInsideTheirRectangles) {
  const auto draw = [] {
    TbxFrameOval({0, 0, 7, 7});
    TbxFrameRoundRect({0, 8, 7, 16}, 4, 4);
    // Angles run clockwise from the top, so 0 to 90 is the upper right quarter: rows 0 to 3 and
    // columns 20 to 23 of an oval centred on (20, 4).
    TbxPaintArc({0, 16, 8, 24}, 0, 90);
    // The bottom edge at 6 is exclusive: row 5 is the last one painted.
    TbxPaintPoly({{{25, 0}, {31, 6}, {25, 6}}});
  };
  EXPECT_EQ(Drawn(31, 7, draw), R"(
..###....######.....##...#.....
.#...#..#......#....###..##....
#.....#.#......#....####.###...
#.....#.#......#....####.####..
#.....#.#......#.........#####.
.#...#..#......#.........######
..###....######................
)");
}

TEST(Shapes, ArcsThatMeetCoverTheOvalExactlyOnce) {
  const Rect oval{2, 1, 23, 36};
  const TestCanvas canvas(40, 25);
  // The three arcs span -90 to 45, 45 to 52 and, backwards, 270 to 52: 135 + 7 + 218 = 360
  // degrees. Inverting the whole oval afterwards restores white just where the arcs inverted a
  // pixel an odd number of times, so a gap or a doubly covered seam would leave ink.
  TbxInvertArc(oval, -90, 135);
  TbxInvertArc(oval, 45, 7);
  TbxInvertArc(oval, 270, -218);
  TbxInvertOval(oval);
  EXPECT_EQ(InkBounds(canvas.portBits), Rect{});
  // The corner of a 100 by 20 rectangle counts as 45 degrees: the angle is measured as if the
  // rectangle were stretched to a square.
  EXPECT_EQ(TbxPtToAngle({0, 0, 20, 100}, {100, 0}), 45);
  EXPECT_EQ(TbxPtToAngle({0, 0, 20, 100}, {0, 10}), 270);
}

TEST(Pen, ModesTreatSetAndClearBitsAsNamed) {
  constexpr Pixel kOld = 0x123456;
  constexpr Pixel kInverse = 0xEDCBA9;
  using enum TransferMode;
  const struct {
    TransferMode mode;
    // The colours expected at pixel (0, 0), where the gray pattern has a set bit, and at (1, 0),
    // where it has a clear one. Each kNot mode swaps the two columns of its plain counterpart.
    Pixel set, clear;
  } cases[] = {{kPatCopy, kRed, kBlue},      {kPatOr, kRed, kOld},       {kPatXor, kInverse, kOld},
               {kPatBic, kBlue, kOld},       {kNotPatCopy, kBlue, kRed}, {kNotPatOr, kOld, kRed},
               {kNotPatXor, kOld, kInverse}, {kNotPatBic, kOld, kBlue}};
  for (const auto& [mode, set, clear] : cases) {
    const TestCanvas canvas(2, 1);
    // kOld has to be laid down as the background before the background colour becomes blue, since
    // the pattern modes are judged by what they do to it.
    TbxRGBBackColor(RGBColor::FromPixel(kOld));
    TbxEraseRect(canvas.portRect);
    TbxForeColor(ClassicColour::kRed);
    TbxBackColor(ClassicColour::kBlue);
    TbxPenPat(kGrayPattern);
    TbxPenMode(mode);
    TbxPaintRect(canvas.portRect);
    EXPECT_EQ(canvas.At(0, 0), set) << int(mode);
    EXPECT_EQ(canvas.At(1, 0), clear) << int(mode);
  }
}

// The numbers that pictures store for the eight colours; any other draws black.
TEST(Pen, TheEightColoursDrawAsTheirNumbersSay) {
  const std::pair<int32_t, Pixel> cases[] = {
      {33, 0x000000},  {30, 0xFFFFFF},  {205, 0xFF0000}, {341, 0x00FF00}, {409, 0x0000FF},
      {273, 0x00FFFF}, {137, 0xFF00FF}, {69, 0xFFFF00},  {70, 0x000000},
  };
  for (const auto& [number, pixel] : cases) {
    const TestCanvas canvas(1, 1);
    TbxForeColor(ClassicColour{number});
    TbxPenPat(kBlackPattern);
    TbxPaintRect(canvas.portRect);
    EXPECT_EQ(canvas.At(0, 0), pixel) << number;
  }
}

// 256 entries: the cube from white down without black, ramps of red, green, blue and grey that
// leave out the cube's levels, and black last. Past the end is black too.
TEST(Pen, TheStandardPaletteHasItsCubeRampsAndBlackLast) {
  ASSERT_EQ(StandardPalette().size(), 256u);
  // Within the cube, blue steps fastest, then green every 6 entries and red every 36: 214 = 5 * 36
  // + 5 * 6 + 4 gives 0x000033. Each ramp has ten entries, and 0xCC is skipped between 216 and 217
  // because it is a cube level.
  const std::pair<int, Pixel> cases[] = {
      {0, 0xFFFFFF},   {1, 0xFFFFCC},   {6, 0xFFCCFF},   {36, 0xCCFFFF},
      {214, 0x000033}, {215, 0xEE0000}, {216, 0xDD0000}, {217, 0xBB0000},
      {224, 0x110000}, {225, 0x00EE00}, {235, 0x0000EE}, {245, 0xEEEEEE},
      {254, 0x111111}, {255, 0x000000}, {256, 0x000000}, {-1, 0x000000},
  };
  for (const auto& [entry, pixel] : cases) {
    EXPECT_EQ(TbxGetEntryColor(StandardPalette(), entry).ToPixel(), pixel) << entry;
  }
}

// A list of patterns counts from 1; an index outside it gives white.
TEST(Pen, APatternListGivesItsPatternsFromOneToItsCount) {
  const test::TempFolder folder;
  const ScopedDefaultVolume here(*TbxOpenVolume(folder.Path()));
  ASSERT_EQ(TbxCreateResFile("patterns.RSR"), kNoErr);
  ASSERT_NE(TbxOpenResFile("patterns.RSR"), kNoResFile);
  // The count is one 16-bit word with its low byte first, 2 here; the patterns follow back to
  // back.
  Bytes list = {2, 0};
  list.insert(list.end(), kGrayPattern.begin(), kGrayPattern.end());
  list.insert(list.end(), kBlackPattern.begin(), kBlackPattern.end());
  ASSERT_EQ(TbxAddResource(TbxNewHandleFrom(list), "PAT#"_cc, 300, {}), kNoErr);

  const std::pair<int, Pattern> cases[] = {{-1, kWhitePattern},
                                           {0, kWhitePattern},
                                           {1, kGrayPattern},
                                           {2, kBlackPattern},
                                           {3, kWhitePattern}};
  for (const auto& [index, pattern] : cases) {
    EXPECT_EQ(TbxGetIndPattern(300, index), pattern) << index;
  }
  // The resource file is closed before the temporary folder that holds it goes away.
  EXPECT_EQ(TbxCloseAllResFiles(), kNoErr);
}

TEST(Pen, XorTwiceRestoresEveryPixel) {
  const TestCanvas canvas(60, 40);
  TbxForeColor(ClassicColour::kCyan);
  TbxFillOval({5, 5, 35, 55}, kDarkGrayPattern);
  const PixelBuffer before(canvas.portBits, canvas.portRect);
  TbxPenMode(TransferMode::kPatXor);
  TbxTextMode(TransferMode::kSrcXor);
  TbxPenSize(3, 2);
  for (const bool back : {false, true}) {
    // The second pass draws the line from the other end, so a line has to cover the same pixels in
    // both directions to cancel out.
    DrawPolyline({back ? Point{50, 31} : Point{3, 4}, back ? Point{3, 4} : Point{50, 31}});
    TbxFrameRoundRect({1, 1, 39, 59}, 20, 12);
    // Drawing text moves the pen, so each pass must set the start again.
    TbxMoveTo(10, 22);
    TbxDrawText("Twice");
    // After the first pass the canvas must differ from the copy, which shows that something was
    // drawn; after the second it must match.
    EXPECT_EQ(SamePixels(before.Bits(), canvas.portBits), back);
  }
}

TEST(Port, DrawsWhereOriginVisibleRegionAndClipAgreeAndNotesTheChange) {
  const PixelBuffer frame({0, 0, 5, 10}, Depth::kColour);
  ChangedArea changes;
  Port window(frame.Bits());
  window.portBits.changes = &changes;
  window.portRect = {0, 0, 3, 6};
  window.PlaceAt({3, 1});
  // Set while the origin is still (0, 0). The hidden corner stays at the window's top left when
  // TbxSetOrigin renumbers the coordinates.
  window.visRgn = Region(window.portRect).Difference(Rect{0, 0, 1, 2});
  const ScopedPort current(&window);
  TbxSetOrigin(100, 50);
  // In the new coordinates the window covers columns 100 to 105, and a right edge of 105 cuts off
  // the last. Columns 100 to 104 fall on frame columns 3 to 7.
  TbxClipRect({0, 0, 1000, 105});
  TbxPaintRect(kWideOpenRect);
  EXPECT_EQ("\n" + PixelsAsText(frame.Bits(), frame.Bounds()), R"(
..........
.....###..
...#####..
...#####..
..........
)");
  // One enclosing rectangle is noted, not the notched shape. Taking it empties the list, which the
  // last check relies on.
  EXPECT_EQ(changes.Take(), (std::vector<Rect>{{1, 3, 4, 8}}));
  EXPECT_EQ(TbxLocalToGlobal({100, 50}), (Point{3, 1}));

  window.PlaceAt({-30000, 30000});
  TbxPaintOval(kWideOpenRect);
  TbxDrawText("parked");
  EXPECT_TRUE(changes.IsEmpty());
}

TEST(Port, GuardsSurviveThePortThatTheyRestore) {
  auto world = TbxNewGWorld({0, 0, 4, 4});
  const Port* gone = world.get();
  TbxSetPort(world.get());
  {
    const ScopedPort port;
    const ScopedDrawingState state;
    // The port dies while both guards still refer to it; when the block ends they must neither
    // write to it nor make it current again. `gone` is compared but not dereferenced.
    world.reset();
  }
  EXPECT_NE(TbxGetPort(), gone);
  TbxPaintRect({0, 0, 4, 4});
  EXPECT_EQ(TbxNewGWorld(kWideOpenRect), nullptr);
}

TEST(Recording, RegionsAndPolygonsAreMadeUnderAnEmptyClipAndLeaveNoInk) {
  const TestCanvas canvas(30, 30);
  TbxClipRect({});
  TbxOpenPoly();
  DrawPolyline({{10, 10}, {20, 10}, {20, 20}, {10, 20}, {10, 10}});
  const Polygon square = TbxClosePoly();
  TbxClipRect(kWideOpenRect);
  TbxOpenRgn();
  TbxFrameRect({5, 5, 25, 25});
  TbxFramePoly(square);
  // The polygon framed inside the rectangle becomes a hole, as areas enclosed twice fall outside
  // the region.
  const Region ring = TbxCloseRgn();
  EXPECT_EQ(InkBounds(canvas.portBits), Rect{});
  EXPECT_EQ(ring, Region(Rect{5, 5, 25, 25}).Difference(Rect{10, 10, 20, 20}));
  // An inset of 1 across and 2 down shrinks the outer edge and widens the hole by the same
  // amounts.
  EXPECT_EQ(ring.Inset(1, 2), Region(Rect{7, 6, 23, 24}).Difference(Rect{8, 9, 22, 21}));
  TbxFrameRgn(ring);
  // The frame lies inside the region: a 20 by 20 outline has 4 * 19 pixels, and the one around the
  // 10 by 10 hole is 12 by 12, which has 4 * 11.
  EXPECT_EQ(CountPixels(canvas.portBits, canvas.portRect, kBlackPixel), 4 * 19 + 4 * 11);
}

TEST(CopyBits, ScalesMasksAndColoursAOneBitSource) {
  // Two rows of one byte, with the left bit set in the first and the right bit in the second. The
  // bounds start at (7, 7), so bits are found relative to them.
  uint8_t rows[] = {0x80, 0x40};
  const BitMap source{rows, 1, {7, 7, 9, 9}};
  const TestCanvas canvas(6, 4);
  const Region mask(Rect{0, 0, 4, 5});
  TbxForeColor(ClassicColour::kRed);
  TbxCopyBits(source, canvas.portBits, source.bounds, canvas.portRect, TransferMode::kSrcOr, &mask);
  // Each source pixel becomes 3 wide and 2 high. The mask ends at column 5, which trims the lower
  // block to two columns.
  EXPECT_EQ(PixelsAsText(canvas.portBits, canvas.portRect), "+++...\n+++...\n...++.\n...++.\n");
}

TEST(CopyBits, TransparentModeLeavesOutTheBackgroundColour) {
  Pixel pixels[] = {kRed, kBlue};
  const BitMap source{reinterpret_cast<uint8_t*>(pixels), 8, {0, 0, 1, 2}, Depth::kColour};
  const TestCanvas canvas(2, 1);
  TbxBackColor(ClassicColour::kBlue);
  TbxCopyBits(source, canvas.portBits, source.bounds, source.bounds, TransferMode::kTransparent);
  EXPECT_EQ(canvas.At(0, 0), kRed);
  // The blue source pixel equals the background colour, so the canvas keeps its white there.
  EXPECT_EQ(canvas.At(1, 0), kWhitePixel);
}

TEST(ScrollRect, MovesOverlappingPixelsAndReportsWhatItCouldNotFill) {
  TestCanvas canvas(5, 4);
  DrawPolyline({{0, 0}, {3, 3}});
  const Rect covered{0, 3, 1, 5};
  // Two pixels of the top row are hidden, so their contents cannot be moved down.
  canvas.visRgn = canvas.visRgn.Difference(covered);
  const Region uncovered = TbxScrollRect(canvas.portRect, 0, 1);
  EXPECT_EQ(PixelsAsText(canvas.portBits, canvas.portRect), ".....\n#....\n.#...\n..#..\n");
  // The visible part of the vacated top row, plus the place one row down whose source was hidden.
  EXPECT_EQ(uncovered, Region(Rect{0, 0, 1, 3}).Union(covered.Moved(0, 1)));
}

}  // namespace
}  // namespace zq
