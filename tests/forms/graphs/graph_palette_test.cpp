/*
 * Checks how a pattern and a colour pair chosen for a series of a graph get from a click in the
 * legend to the lists that charts are drawn with. The first test edits lists as plain bytes; the
 * others open a sample structure and mostly drive the dialog itself. There the order matters:
 * DrawChart fills the record's legendCells, the script's steps are queued, and only then does
 * HandleGraphLegendClick open the dialog that uses them up. Results are read back from
 * SeriesPatternList and SeriesColourList, or from the structure's own resource file when it
 * matters whose list it is.
 */
#include "forms/graphs/graph_palette.h"

#include <set>

#include <gmock/gmock.h>

#include "formruntime/dialogs/layer_dialog_filters.h"
#include "forms/dialogs/pattern_dialog.h"
#include "foundation/resources/resource_manager.h"
#include "platform/graphics/bitmap.h"
#include "platform/memory/byte_reader.h"
#include "platform/resources/resources.h"
#include "platform/ui/windows.h"
#include "storage/structure/structure_files.h"
#include "support/engine/dialog_fixture.h"
#include "support/scoped_fault.h"
#include "support/screenshot.h"

namespace zq {
namespace {

// A pattern list is a count word followed by eight bytes for each pattern. Pattern numbers start
// at 1, so number n is found at index n - 1.
std::vector<Pattern> Patterns(ByteSpan list) {
  ByteReader in(list, kNativeOrder);
  // A negative count is read as an empty list instead of becoming an enormous size.
  std::vector<Pattern> patterns(std::max<int>(0, in.I16()));
  for (Pattern& each : patterns) std::ranges::copy(in.Take(8), each.begin());
  return patterns;
}
// A colour list has no count: its length alone says how many pairs it holds. Pair n begins at word
// 2 * (n - 1), and an odd last byte is ignored.
std::vector<int16_t> Words(ByteSpan list) {
  ByteReader in(list, kNativeOrder);
  std::vector<int16_t> words;
  while (in.Remaining() >= 2) words.push_back(in.I16());
  return words;
}
Pattern Rows(uint8_t row) { return Pattern{row, row, row, row, row, row, row, row}; }

TEST(GraphPaletteTest, AShortListGrowsByRepeatingItsEntries) {
  // The count's low byte stands first, so this reads as 6 in the native order of a little-endian
  // machine. Each pattern i is filled with the byte i, which shows later where a repeated entry
  // came from.
  Bytes six = {6, 0};
  for (uint8_t i = 1; i <= 6; ++i) six.insert(six.end(), 8, i);
  const std::vector<Pattern> nine = Patterns(SetPatternListEntry(six, 9, Rows(0x99)));
  ASSERT_EQ(nine.size(), 9);
  // Entries 7 and 8 lie between the old end and the new entry 9, so they repeat entries 1 and 2.
  EXPECT_EQ(nine[6], Rows(1));
  EXPECT_EQ(nine[7], Rows(2));
  EXPECT_EQ(nine[8], Rows(0x99));
  // An empty list has nothing to repeat, so the gap before entry 2 is an empty pattern.
  EXPECT_EQ(Patterns(SetPatternListEntry({}, 2, Rows(7))),
            (std::vector<Pattern>{Pattern{}, Rows(7)}));

  // Two pairs, (1, 2) and (3, 4). Setting pair 5 makes pairs 3 and 4 repeat them whole, before 9
  // and 10 are added.
  const Bytes two = {1, 0, 2, 0, 3, 0, 4, 0};
  EXPECT_THAT(Words(SetColourListEntry(two, 5, {9, 10})),
              testing::ElementsAre(1, 2, 3, 4, 1, 2, 3, 4, 9, 10));

  GraphRecord record;
  // The cells expected for series 3, pattern number first. Bars and pies take the pattern one past
  // the series number, stacked bars the one equal to it; the colour pair is the series number in
  // all three.
  const std::pair<GraphKind, PaletteCell> cells[] = {
      {GraphKind::kBars, {4, 3}}, {GraphKind::kStackedBars, {3, 3}}, {GraphKind::kPie, {4, 3}}};
  for (const auto& [kind, cell] : cells) {
    record.kind = kind;
    ASSERT_TRUE(PaletteCellOf(record, 3));
    EXPECT_EQ(PaletteCellOf(record, 3)->patternNumber, cell.patternNumber);
    EXPECT_EQ(PaletteCellOf(record, 3)->colourPair, cell.colourPair);
  }
  record.kind = GraphKind::kPictures;
  EXPECT_FALSE(PaletteCellOf(record, 3));
}

using PatternDialogTest = DialogTest;

// The structure gets lists of its own; the tool's stay as they were.
PROCESS_TEST(PatternDialogTest, APatternChosenForTheThirdSeriesIsStoredInTheStructure) {
  OpenSample(0);
  // Copied before anything is chosen, while the series still use the tool's list, so that the end
  // of the test can show that list unchanged.
  const Bytes toolPatterns(SeriesPatternList());
  GraphRecord record;
  record.kind = GraphKind::kBars;
  record.labels = {PString<21>("A"), PString<21>("B")};
  record.series = {
      {PString<21>("One"), {1, 2}}, {PString<21>("Two"), {2, 1}}, {PString<21>("Three"), {3, 3}}};
  Window* window = TbxNewWindow({.bounds = Rect::FromSize({20, 60}, 460, 300), .title = "Graph"});
  TbxSetPort(window);
  const Rect rect{0, 0, 300, 460};
  DrawChart(record, rect);
  ASSERT_EQ(record.legendCells.size(), 3);
  const Point swatch = record.legendCells[2].Centre();

  HandleGraphLegendClick(record, rect, {4, 4});  // outside every swatch: nothing opens
  script.Screenshot("pattern_dialog_open");
  // The steps are queued before the click that opens the dialog. Their points are worked out in
  // lambdas because the dialog is the front window only once the step runs. This one hits the
  // first row of the pattern list.
  script.ClickAt([] { return TbxFrontWindow()->ToGlobal(Point{60, 44}); });
  // The colour grid's cells are 9 pixels apart, so this is column 3 of row 5, counted from 0. With
  // 16 colours to a row it is stored as 256 + 5 * 16 + 3 = 339.
  script.ClickAt([] { return TbxFrontWindow()->ToGlobal(Point{212 + 2 + 9 * 3, 36 + 2 + 9 * 5}); });
  script.Screenshot("pattern_dialog_chosen").Click("OK");
  HandleGraphLegendClick(record, rect, swatch + rect.TopLeft());
  TbxCloseWindow(window);

  const std::vector<Pattern> stored = Patterns(SeriesPatternList());
  ASSERT_GE(stored.size(), 4);
  // The third series of a bar graph takes pattern 4, at index 3; its colour pair 3 begins at word
  // 4.
  EXPECT_EQ(stored[3], kBlackPattern);
  EXPECT_EQ(Words(SeriesColourList())[4], 256 + 5 * 16 + 3) << "pair 3 takes the grid's colour";
  EXPECT_EQ(Bytes(TbxGetResource("PAT#"_cc, kSeriesPatternList).Span().begin(),
                  TbxGetResource("PAT#"_cc, kSeriesPatternList).Span().end()),
            toolPatterns);
}

// A colour list that holds no pairs leaves the series in the colours of the moment, black on white,
// where the tool's list colours them.
PROCESS_TEST(PatternDialogTest, WithoutColourPairsTheSeriesTakeTheCurrentColours) {
  OpenSample(0);
  GraphRecord record;
  record.kind = GraphKind::kBars;
  record.labels = {PString<21>("A"), PString<21>("B")};
  record.series = {{PString<21>("One"), {1, 2}}, {PString<21>("Two"), {2, 1}}};
  const Rect rect{0, 0, 300, 460};
  // Draws on a fresh canvas each time and gathers every colour found within the legend's swatches,
  // so the two calls differ only by the colour list in use.
  const auto swatchColours = [&] {
    TestCanvas canvas(460, 300);
    DrawChart(record, rect);
    std::set<Pixel> seen;
    for (const Rect& cell : record.legendCells) {
      ForEachPoint(cell, [&](Point point) { seen.insert(canvas.At(point.h, point.v)); });
    }
    return seen;
  };
  EXPECT_THAT(swatchColours(),
              testing::Contains(testing::Not(testing::AnyOf(kBlackPixel, kWhitePixel))));
  {
    // Makes the structure's file the current one for this block, so the empty list is added there
    // and not to the tool's file.
    const ScopedResourceFile structure(StructureInUse().structureResFile);
    ASSERT_EQ(AddStructureResource("COL#"_cc, kSeriesColourList, {}), kNoErr);
  }
  // The structure's list is used even though it is empty; falling back on the tool's list would
  // make the next check meaningless.
  ASSERT_TRUE(SeriesColourList().empty());
  EXPECT_THAT(swatchColours(), testing::Each(testing::AnyOf(kBlackPixel, kWhitePixel)));
}

// Patterns and colour pairs are numbered from 1: a choice for a cell numbered below that is
// refused and stores nothing.
PROCESS_TEST(PatternDialogTest, AChoiceForACellNumberedBelowOneIsRefused) {
  OpenSample(0);
  // Get1Resource looks in the current file alone, so the tool's own list does not count as stored.
  const auto stored = [] {
    const ScopedResourceFile structure(StructureInUse().structureResFile);
    return Get1Resource("PAT#"_cc, kSeriesPatternList) != nullptr;
  };
  // The pattern number too low, then the pair number, then both: either one is enough for a
  // refusal.
  for (const PaletteCell cell : {PaletteCell{0, 1}, PaletteCell{1, 0}, PaletteCell{-1, -1}}) {
    EXPECT_EQ(StorePaletteChoice(cell, Rows(0x11), {3, 4}), kErrBadParameter)
        << cell.patternNumber << " " << cell.colourPair;
  }
  EXPECT_FALSE(stored());
  // The lowest numbers allowed, with the same pattern and colours, show that the refusals came
  // from the cell alone.
  ASSERT_EQ(StorePaletteChoice({1, 1}, Rows(0x11), {3, 4}), kNoErr);
  ASSERT_TRUE(stored());
  EXPECT_EQ(Patterns(SeriesPatternList())[0], Rows(0x11));
  const std::vector<int16_t> pairs = Words(SeriesColourList());
  ASSERT_GE(pairs.size(), 2);
  EXPECT_EQ(pairs[0], 3);
  EXPECT_EQ(pairs[1], 4);
}

// Cancel, or OK before a pattern is chosen, stores nothing, and only OK redraws the graph; without
// the pattern library no dialog opens and nothing is redrawn.
PROCESS_TEST(PatternDialogTest, NothingIsStoredUnlessAPatternIsChosenAndAccepted) {
  OpenSample(0);
  GraphRecord record;
  record.kind = GraphKind::kBars;
  record.labels = {PString<21>("A")};
  record.series = {{PString<21>("One"), {1}}, {PString<21>("Two"), {2}}};
  Window* window = TbxNewWindow({.bounds = Rect::FromSize({20, 60}, 460, 300), .title = "Graph"});
  TbxSetPort(window);
  const Rect rect{0, 0, 300, 460};
  DrawChart(record, rect);
  ASSERT_EQ(record.legendCells.size(), 2);
  const Point swatch = record.legendCells[1].Centre() + rect.TopLeft();
  const auto clickSwatch = [&] {
    // Emptied first, so that whatever the region holds afterwards was added by this click.
    window->updateRgn = Region();
    HandleGraphLegendClick(record, rect, swatch);
    // The corner that no dialog covers is redrawn only for the graph.
    return window->updateRgn.Contains({4, 4});
  };
  {
    // Every read of the application's resource file fails while this is in scope, so the pattern
    // library cannot be loaded. Fired confirms that the click really tried to read it.
    const test::ScopedFault noLibrary(
        {.calls = {SystemCall::kRead},
         .times = test::kForever,
         .pathHolds = TbxApplicationResFilePath().filename().string()});
    EXPECT_FALSE(clickSwatch()) << "no library";
    EXPECT_TRUE(noLibrary.Fired());
  }
  const Point pattern{212 + 2 + 9 * 3, 36 + 2 + 9 * 5};
  script.ClickAt([&] { return TbxFrontWindow()->ToGlobal(pattern); }).Click("Cancel");
  EXPECT_FALSE(clickSwatch()) << "cancelled";
  script.Click("OK");
  EXPECT_TRUE(clickSwatch()) << "accepted without a pattern";
  TbxCloseWindow(window);
  // From here to the end the structure's file is current, and the two lookups see only what was
  // stored there.
  const ScopedResourceFile structure(StructureInUse().structureResFile);
  EXPECT_EQ(Get1Resource("PAT#"_cc, kSeriesPatternList), nullptr);
  EXPECT_EQ(Get1Resource("COL#"_cc, kSeriesColourList), nullptr);
}

// A library whose count claims more patterns than it holds offers only those it holds: a click
// below the last one chooses no row of its own, so no empty pattern is stored in its place.
PROCESS_TEST(PatternDialogTest, AShortLibraryOffersOnlyThePatternsItHolds) {
  OpenSample(0);
  Bytes library{40, 0};  // in native order: claims 40 patterns, holds 2
  for (const uint8_t row : {uint8_t{0xAA}, uint8_t{0x55}}) library.insert(library.end(), 8, row);
  ASSERT_EQ(TbxCreateResFile("library.rsr"), kNoErr);
  const ResFileRef libraryFile = TbxOpenResFile("library.rsr");  // searched before the tool's
  ASSERT_NE(libraryFile, kNoResFile);
  ASSERT_EQ(TbxAddResource(TbxNewHandleFrom(library), "PAT#"_cc, kPatternLibrary), kNoErr);
  GraphRecord record;
  record.kind = GraphKind::kBars;
  record.labels = {PString<21>("A")};
  record.series = {{PString<21>("One"), {1}}, {PString<21>("Two"), {2}}};
  Window* window = TbxNewWindow({.bounds = Rect::FromSize({20, 60}, 460, 300), .title = "Graph"});
  TbxSetPort(window);
  const Rect rect{0, 0, 300, 460};
  DrawChart(record, rect);
  ASSERT_EQ(record.legendCells.size(), 2);
  const Point swatch = record.legendCells[1].Centre() + rect.TopLeft();
  // The structure's own list, or an empty vector while it has none, so that the size checks fail
  // cleanly instead of reading the tool's patterns.
  const auto storedPatterns = [] {
    const ScopedResourceFile structure(StructureInUse().structureResFile);
    const RawHandle list = Get1Resource("PAT#"_cc, kSeriesPatternList);
    return list ? Patterns(list.Span()) : std::vector<Pattern>{};
  };

  // Rows are 16 pixels high and the first is hit at 44, so this point is in the third row, one
  // below the last pattern held.
  script.ClickAt([] { return TbxFrontWindow()->ToGlobal(Point{60, 44 + 2 * 16}); }).Click("OK");
  HandleGraphLegendClick(record, rect, swatch);
  ASSERT_GE(storedPatterns().size(), 3);
  // The second series of a bar graph takes pattern 3, at index 2. Either held pattern is accepted,
  // as the test does not fix which one such a click gives.
  EXPECT_THAT(storedPatterns()[2], testing::AnyOf(Rows(0xAA), Rows(0x55)))
      << "only a pattern that the library holds";

  script.ClickAt([] { return TbxFrontWindow()->ToGlobal(Point{60, 44 + 16}); }).Click("OK");
  HandleGraphLegendClick(record, rect, swatch);
  TbxCloseWindow(window);
  EXPECT_EQ(TbxCloseResFile(libraryFile), kNoErr);
  const std::vector<Pattern> stored = storedPatterns();
  ASSERT_GE(stored.size(), 3);
  EXPECT_EQ(stored[2], Rows(0x55)) << "the second series takes the second row's pattern";
}

}  // namespace
}  // namespace zq
