/*
 * Checks how text made of tabs and returns becomes chart data, from the bottom up: measuring a
 * table, finding its cells, parsing one cell, settling the kind of a column, and then the two
 * importers that build whole arrays. Columns are numbered from 1 and text positions from 0. The
 * fixture installs its own module globals in gChart, and their decimal separator steers how
 * numbers are read. A refused import is expected to return an error and leave its output arrays
 * empty.
 */
#include "chartengine/data/text_tables.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>

#include "chart/chart_area.h"
#include "chart/module/chart_globals.h"
#include "chart/text/number_text.h"
#include "chartengine/chart_values.h"

namespace zq {
namespace {

// Copies the characters alone, without a terminating zero, so an importer sees a text exactly as
// long as the view.
Bytes Table(std::string_view text) { return Bytes(text.begin(), text.end()); }

class TextTables : public testing::Test {
 protected:
  // gChart must point at live globals while a test runs. The destructor clears it because the
  // globals are a member and go with the fixture.
  TextTables() { gChart = &globals; }
  ~TextTables() override { gChart = nullptr; }

  // The alphanumeric element as text.
  static std::string AlphaAt(const ChartDataArray& array, int32_t index) {
    const HostFieldValue value = ChartElementValue(array, index);
    const auto* text = std::get_if<Str255>(&value.value);
    return text ? std::string(text->View()) : "<none>";
  }

  ChartModuleGlobals globals;
  ChartArea area;
};

TEST_F(TextTables, MeasuringFindsRaggedTablesAndIgnoresTheLastLineEnd) {
  struct Case {
    std::string_view text;
    bool uniform;
    int32_t columns, rows;
  };
  for (const Case& c : {Case{"a\tb\rc\td", true, 2, 2}, Case{"a\tb\rc\td\r", true, 2, 2},
                        Case{"a\tb\r\nc\td\r\n", true, 2, 2}, Case{"a\tb\rc", false, 1, 2},
                        Case{"a\tb\rc\td\re", false, 1, 3}, Case{"a\tb\rc\rd\te", false, 1, 3},
                        Case{"one", true, 1, 1}}) {
    // Starting from -1 shows that a ragged text still sets both counts: "a\tb\rc\td\re" is
    // refused, yet reports 3 rows and the short line's 1 column.
    int32_t columns = -1, rows = -1;
    EXPECT_EQ(MeasureTextTable(columns, rows, c.text), c.uniform) << c.text;
    EXPECT_EQ(columns, c.columns) << c.text;
    EXPECT_EQ(rows, c.rows) << c.text;
  }
  int32_t columns = -1, rows = -1;
  EXPECT_FALSE(MeasureTextTable(columns, rows, ""));
  EXPECT_EQ(columns, -1);  // an empty text sets nothing
}

TEST_F(TextTables, CellsAreFoundByColumnAndCutAt255) {
  // Positions: a is 0, bb starts at 2, ccc at 5, the return is 8 and d is 9, so the text ends at
  // 10.
  const std::string text = "a\tbb\tccc\rd";
  const int32_t end = int32_t(text.size());
  EXPECT_EQ(FindColumnStart(1, 0, end, text), 0);
  EXPECT_EQ(FindColumnStart(3, 0, end, text), 5);
  EXPECT_EQ(FindColumnStart(5, 0, end, text), 0);  // fewer cells: the first
  EXPECT_EQ(FindColumnStart(2, end, end, text), -1);
  EXPECT_EQ(GetTextTableCell(2, 0, end, text), "bb");
  EXPECT_EQ(NextLineStart(0, end, text), 9);
  EXPECT_EQ(NextLineStart(9, end, text), -1);
  EXPECT_EQ(NextCellStart(5, end, text), -1);  // the line ends before another tab
  EXPECT_EQ(CellTextLength(end, end, text), -1);
  const std::string wide(300, 'w');
  EXPECT_EQ(CopyCellText(0, int32_t(wide.size()), wide).size(), 255u);
}

TEST_F(TextTables, CellsAndColumnsTakeTheKindTheyAgreeOn) {
  struct Cell {
    std::string_view text;
    int16_t kind;
  };
  // -32768 is the least 16-bit integer and 70000 needs 32 bits. 5000000000 is past 32 bits and
  // becomes real, while 3.0 is real because of its point, though its value is whole.
  for (const Cell& c :
       {Cell{"3", kValueInteger}, Cell{"-32768", kValueInteger}, Cell{"70000", kValueLongint},
        Cell{"3.0", kValueReal}, Cell{"5000000000", kValueReal}, Cell{"1/2/90", kValueDate},
        Cell{"Total", kValueAlpha}}) {
    CellValue value;
    ASSERT_TRUE(ParseCellValue(area, c.text, value)) << c.text;
    EXPECT_EQ(value.kind, c.kind) << c.text;
  }
  CellValue value;
  EXPECT_FALSE(ParseCellValue(area, "", value));
  // With a comma as the separator, the comma reads as the point; so does a point.
  globals.decimalChar = ',';
  // Leading spaces and a trailing unit are passed over. A number too large for a double still
  // counts as read and gives infinity.
  for (const auto& [text, number] :
       {std::pair{"1,5", 1.5}, {" -2.25 kg", -2.25}, {"1e999", HUGE_VAL}}) {
    double read = 0;
    EXPECT_TRUE(TextToNumber(text, read)) << text;
    EXPECT_EQ(read, number) << text;
  }
  // A text that does not begin with a number is refused and leaves the output untouched, here at
  // 7.
  double unread = 7;
  EXPECT_FALSE(TextToNumber("kg 5", unread));
  EXPECT_EQ(unread, 7);
  // The comma is still the separator here, so "3,0" is parsed as 3.0.
  ASSERT_TRUE(ParseCellValue(area, "3,0", value));
  EXPECT_EQ(value.kind, kValueReal);  // the separator keeps it real
  globals.decimalChar = '.';
  ASSERT_TRUE(ParseCellValue(area, "1/2/90", value));
  EXPECT_EQ(value.year, 1990);

  struct Column {
    std::string_view text;
    bool found;
    int16_t kind;
    int32_t longest;
  };
  // The widest kind wins: 40000 is past 32767, so its column is longint. A date beside a number
  // leaves text as the common kind, with 6 as the length of 1/2/90. Empty cells are skipped, and a
  // column of nothing else sets neither output.
  for (const Column& c :
       {Column{"t\r1\r2\r40000", true, kValueLongint, 5},
        Column{"t\r1\r2.5\r3", true, kValueReal, 3}, Column{"t\r1/2/90\r5", true, kValueAlpha, 6},
        Column{"t\r1/2/90\r70000", true, kValueAlpha, 6},
        Column{"t\r\r7\r", true, kValueInteger, 1}, Column{"t\r\r\r", false, -1, -1}}) {
    int32_t longest = -1;
    int16_t kind = -1;
    // Detection starts at the second line, so the title "t" does not turn the column into text.
    const int32_t from = NextLineStart(0, int32_t(c.text.size()), c.text);
    EXPECT_EQ(DetectColumnKind(area, 1, from, int32_t(c.text.size()), c.text, longest, kind),
              c.found)
        << c.text;
    EXPECT_EQ(kind, c.kind) << c.text;
    EXPECT_EQ(longest, c.longest) << c.text;
  }
}

TEST_F(TextTables, AWholeTableGivesItsSeriesLabelsAndTitles) {
  const Bytes text = Table(
      "\tSales\tCosts\r"
      "1990\t10\t2.5\r"
      "1991\t20\t3\r"
      "Total\t30\t5.5\r");
  std::vector<ChartSeries> series;
  ChartDataArray labels, titles;
  ASSERT_EQ(ImportChartTableFromText(area, &text, series, labels, titles), kNoErr);
  ASSERT_EQ(series.size(), 2u);
  // The source field is the table's column number: the labels take column 1, so the first series
  // is 2.
  EXPECT_EQ(series[0].sourceField, 2);
  EXPECT_EQ(series[0].values.kind, kValueInteger);
  EXPECT_EQ(series[1].values.kind, kValueReal);
  for (int32_t row = 0; row < 3; ++row) {
    EXPECT_EQ(GetChartDataValue(false, row, series[0].values), 10.0 * (row + 1));
    EXPECT_EQ(GetChartDataValue(false, row, series[1].values), (std::array{2.5, 3.0, 5.5}[row]));
  }
  ASSERT_EQ(labels.kind, kValueAlpha);  // "Total" makes the label column text
  EXPECT_EQ(labels.count, 3);
  EXPECT_EQ(AlphaAt(labels, 0), "1990");
  EXPECT_EQ(AlphaAt(labels, 2), "Total");
  ASSERT_EQ(titles.count, 2);
  EXPECT_EQ(AlphaAt(titles, 0), "Sales");
  EXPECT_EQ(AlphaAt(titles, 1), "Costs");

  // The same table with a line feed after each return reads the same.
  std::string crlf(AsText(text));
  // Stepping by 2 passes the return and the line feed just inserted after it.
  for (size_t at = crlf.find('\r'); at != std::string::npos; at = crlf.find('\r', at + 2))
    crlf.insert(at + 1, "\n");
  const Bytes other = Table(crlf);
  std::vector<ChartSeries> again;
  ChartDataArray labels2, titles2;
  ASSERT_EQ(ImportChartTableFromText(area, &other, again, labels2, titles2), kNoErr);
  EXPECT_EQ(again, series);
  EXPECT_EQ(labels2, labels);
  EXPECT_EQ(titles2, titles);
}

TEST_F(TextTables, AnEmptyValueColumnIsZerosAndMixedOnesAreRefused) {
  const Bytes empty = Table("\ta\tb\rx\t\t1\ry\t\t2");
  std::vector<ChartSeries> series;
  ChartDataArray labels, titles;
  ASSERT_EQ(ImportChartTableFromText(area, &empty, series, labels, titles), kNoErr);
  ASSERT_EQ(series.size(), 2u);
  EXPECT_EQ(series[0].values.kind, kValueInteger);
  // Two rows of 16-bit zeros take 4 bytes.
  EXPECT_EQ(series[0].values.raw, Bytes(4, 0));

  const Bytes mixed = Table("\ta\rx\t1/2/90\ry\t5");
  // The outputs still hold the previous import, so the checks below also show that a refusal
  // clears them.
  EXPECT_EQ(ImportChartTableFromText(area, &mixed, series, labels, titles),
            kErrChartColumnNotValues);
  EXPECT_TRUE(series.empty());
  EXPECT_EQ(labels, ChartDataArray{});
  // In turn: no text, blank lines, a single column, a title line without rows, and a ragged table.
  for (std::string_view bad : {"", "\r\r", "one\rtwo", "a\tb", "a\tb\rc"}) {
    const Bytes text = Table(bad);
    EXPECT_EQ(ImportChartTableFromText(area, &text, series, labels, titles), kErrChartTextNotTable)
        << bad;
    EXPECT_TRUE(series.empty());
  }
  EXPECT_EQ(ImportChartTableFromText(area, nullptr, series, labels, titles), kErrChartTextNotTable);

  // Wider than a table can be: 32768 columns, and for three chosen columns 32767.
  const auto wide = [](size_t columns) {
    // One tab fewer than the columns wanted: n - 1 tabs separate n empty cells.
    const std::string line(columns - 1, '\t');
    return Table(line + "\r" + line);
  };
  const Bytes widest = wide(32768);
  EXPECT_EQ(ImportChartTableFromText(area, &widest, series, labels, titles), kErrChartTextNotTable);
  EXPECT_TRUE(series.empty());
  ChartDataArray first, second, values;
  const Bytes chosen = wide(32767);
  EXPECT_EQ(ImportSeriesFromText(area, &chosen, 1, 2, 3, first, second, values),
            kErrChartTextNotTable);
  EXPECT_EQ(values, ChartDataArray{});
}

TEST_F(TextTables, ThreeChosenColumnsGiveTwoLabelArraysAndValues) {
  const Bytes text = Table("x\ty\tv\r1/2/90\tA\t1\r3/4/91\tB\t2.5");
  ChartDataArray a, b, values;
  ASSERT_EQ(ImportSeriesFromText(area, &text, 1, 2, 3, a, b, values), kNoErr);
  EXPECT_EQ(a.kind, kValueDate);
  EXPECT_EQ(a.count, 2);
  EXPECT_EQ(AlphaAt(b, 1), "B");
  EXPECT_EQ(values.kind, kValueReal);
  EXPECT_EQ(GetChartDataValue(false, 1, values), 2.5);
  // Column 2 holds the letters A and B, which cannot serve as values. The label array filled by
  // the first call is emptied too.
  EXPECT_EQ(ImportSeriesFromText(area, &text, 3, 3, 2, a, b, values), kErrChartColumnNotValues);
  EXPECT_EQ(a, ChartDataArray{});
}

TEST_F(TextTables, AHugeLabelCellIsCutAndItsElementSizeStaysInRange) {
  // A label of 40000 characters: the element of a text array holds 255 of them.
  const Bytes text = Table("\tv\r" + std::string(40000, 'L') + "\t1");
  std::vector<ChartSeries> series;
  ChartDataArray labels, titles;
  ASSERT_EQ(ImportChartTableFromText(area, &text, series, labels, titles), kNoErr);
  EXPECT_GT(labels.elementSize, 0);
  EXPECT_EQ(AlphaAt(labels, 0), std::string(255, 'L'));
}

}  // namespace
}  // namespace zq
