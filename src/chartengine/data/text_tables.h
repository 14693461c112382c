#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "chart/objects/chart_record.h"
#include "platform/memory/bytes.h"
#include "platform/system/error.h"

// Chart data from a table in text: cells separated by tabs, lines ended by carriage returns (a
// line feed right after one belongs to the line end), as a range copied from a spreadsheet or a
// linked field holds it. Line 1 holds the column titles; cells and lines count from 1; positions
// are byte offsets into the text, and `end` is where the caller's text stops.

namespace zq {

struct ChartArea;

inline constexpr Error kErrChartColumnNotValues{56};  // neither all numbers nor all dates
inline constexpr Error kErrChartTextNotTable{57};     // empty, ragged, too small or too large

// The largest number of lines or columns a table may have.
inline constexpr int32_t kLargestTextTable = 32767;
// A cell's text is cut at this length.
inline constexpr size_t kLongestCellText = 255;

// One parsed cell: its kind (text, real, date, 16-bit or 32-bit integer) and its payload.
struct CellValue {
  int16_t kind = kValueAlpha;
  std::string text;
  double real = 0;
  int16_t day = 0, month = 0, year = 0;
  int16_t integer = 0;
  int32_t longint = 0;
};

// True when every line has as many cells; then, for a length of 1 or more, the cells of the last
// line looked at and the lines are given. A return at the very end starts no line.
bool MeasureTextTable(int32_t& columns, int32_t& rows, std::string_view text);

// The position after the next return at or after `from` (and after its line feed); -1 when there
// is none or `from` is not before `end`.
int32_t NextLineStart(int32_t from, int32_t end, std::string_view text);
// The position after the next tab of the line; -1 at a return, at the end, or when `from` is not
// before `end`.
int32_t NextCellStart(int32_t from, int32_t end, std::string_view text);
// Where cell `column` of the line starts; a line with fewer cells gives its first cell, and a
// line start not before `end` gives -1.
int32_t FindColumnStart(int16_t column, int32_t lineStart, int32_t end, std::string_view text);
// The characters from `start` to a tab, a return or the end; -1 when `start` is not before `end`.
int32_t CellTextLength(int32_t start, int32_t end, std::string_view text);
// The cell's text, cut at 255 characters; empty for no cell.
std::string CopyCellText(int32_t start, int32_t end, std::string_view text);
std::string GetTextTableCell(int16_t column, int32_t lineStart, int32_t end, std::string_view text);

// A date (digits and two slashes), else a number (a whole one without the decimal separator
// becomes a 16-bit or 32-bit integer when it fits), else the text itself. False for an empty cell.
bool ParseCellValue(ChartArea& area, std::string_view cell, CellValue& value);
// The kind that a column's cells agree on: numbers widen to the widest, dates and numbers mixed
// or any text make text; empty cells do not count. A column above 0 is read in every line from the
// one at `from`; column 0 or below reads the cells of one line from `from` on. `longest` is the
// longest cell seen. False, with `longest` and `kind` untouched, when every cell is empty.
bool DetectColumnKind(ChartArea& area, int16_t column, int32_t from, int32_t end,
                      std::string_view text, int32_t& longest, int16_t& kind);
// The payload in `kind` (real, 16-bit or 32-bit integer); the value's own kind is left as it was.
void ConvertCellValue(int16_t kind, CellValue& value);
// An empty payload of the value's kind.
void ClearCellValue(CellValue& value);

// The series named by their columns (each entry's source field), the labels of `labelColumn` and
// the titles of line 1, from `rowCount` data lines starting at line 2. On an error the labels and
// titles are emptied; arrays already given to the series stay theirs.
[[nodiscard]] Error ImportChartDataFromText(ChartArea& area, std::string_view text, int32_t end,
                                            int16_t labelColumn, int16_t rowCount,
                                            std::vector<ChartSeries>& series,
                                            ChartDataArray& rowLabels,
                                            ChartDataArray& columnTitles);
// A whole table: column 1 the row labels, line 1 the column titles, every other column a series.
// Nothing is given on an error.
[[nodiscard]] Error ImportChartTableFromText(ChartArea& area, const Bytes* text,
                                             std::vector<ChartSeries>& series,
                                             ChartDataArray& rowLabels,
                                             ChartDataArray& columnTitles);
// Two label columns and a value column. Nothing is given on an error.
[[nodiscard]] Error ImportSeriesFromText(ChartArea& area, const Bytes* text, int16_t columnA,
                                         int16_t columnB, int16_t valueColumn,
                                         ChartDataArray& arrayA, ChartDataArray& arrayB,
                                         ChartDataArray& values);

}  // namespace zq
