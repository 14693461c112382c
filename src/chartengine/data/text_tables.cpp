/*
 * Turns tab-separated text, with titles on its first line and data below, into typed arrays for a
 * chart. The text is measured as a table, its cells are indexed by offset, a kind is folded from
 * the cells of each column, and every cell is then converted to its array's kind. Offsets count
 * from 0 with -1 for "none", while line and column numbers count from 1. The two imports that take
 * a byte handle build into locals and hand the results over at the end, so an error leaves their
 * outputs empty.
 */
#include "chartengine/data/text_tables.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "chart/module/chart_globals.h"
#include "chart/text/number_text.h"
#include "chart/text/pstring_edit.h"
#include "chartengine/chart_values.h"
#include "chartengine/scales/label_texts.h"

namespace zq {

namespace {

constexpr char kCellEnd = '\t';
constexpr char kLineEnd = '\r';
// Ends no line by itself: it is skipped right after a carriage return, and elsewhere inside a
// table it counts as cell text.
constexpr char kLineFeed = '\n';

bool IsValueKind(int16_t kind) {
  return kind == kValueReal || kind == kValueDate || kind == kValueInteger || kind == kValueLongint;
}

char DecimalSeparator() { return gChart ? char(gChart->decimalChar) : '.'; }

// The text's end as the caller gives it, within the text.
int32_t Within(int32_t end, std::string_view text) {
  // The INT32_MAX bound keeps the size's conversion to a 32-bit offset from overflowing.
  return std::clamp<int32_t>(end, 0, int32_t(std::min<size_t>(text.size(), INT32_MAX)));
}

// Folds the kinds of a column's cells, one non-empty cell at a time, into the kind they agree on.
class ColumnKind {
 public:
  void Take(ChartArea& area, std::string_view cell) {
    // Measured before the early return, so cells that follow the switch to text still count
    // towards the array's width.
    longest_ = std::max(longest_, int32_t(cell.size()));
    // Text is final: no later cell can turn the column back into numbers or dates.
    if (cell.empty() || (found_ && kind_ == kValueAlpha)) return;
    CellValue value;
    ParseCellValue(area, cell, value);
    if (!found_) {
      found_ = true;
      kind_ = value.kind;
      numberSeen_ = value.kind != kValueAlpha && value.kind != kValueDate;
      dateSeen_ = value.kind == kValueDate;
      return;
    }
    // Numbers widen and never narrow: 5, 70000 and 1.5 in turn give integer, longint and real
    // (with '.' as separator). Numbers mixed with dates, in either order, give text, which is why
    // both are remembered apart from the kind.
    switch (value.kind) {
      case kValueAlpha: kind_ = kValueAlpha; break;
      case kValueReal:
        numberSeen_ = true;
        kind_ = dateSeen_ ? kValueAlpha : kValueReal;
        break;
      case kValueDate:
        if (numberSeen_) kind_ = kValueAlpha;
        dateSeen_ = true;
        break;
      case kValueInteger:
        // Leaves a longint or real kind as it is, since both can hold the smaller number.
        if (dateSeen_) kind_ = kValueAlpha;
        numberSeen_ = true;
        break;
      case kValueLongint:
        if (dateSeen_)
          kind_ = kValueAlpha;
        else if (kind_ != kValueReal)
          kind_ = kValueLongint;
        numberSeen_ = true;
        break;
    }
  }
  bool Found() const { return found_; }
  int32_t Longest() const { return longest_; }
  int16_t Kind() const { return kind_; }
  // The kind found, or `fallback` for a column of empty cells.
  int16_t KindOr(int16_t fallback) const { return found_ ? kind_ : fallback; }
  // The text size of an array of the column: room for its longest cell.
  int32_t TextSize() const { return found_ ? longest_ + 1 : 1; }

 private:
  bool found_ = false, numberSeen_ = false, dateSeen_ = false;
  int32_t longest_ = 0;
  // Means nothing until a non-empty cell has been taken; Found tells the two states apart.
  int16_t kind_ = kValueAlpha;
};

// The cells of the table's lines, found once: the import reads each cell of each line, and
// finding a column from the line's start each time would cost the square of the columns.
class CellIndex {
 public:
  // Keeps a view, so the text must outlive the index, and expects an end already within the text.
  // Each line gets at least one cell, its own start, which lets Cell fall back to the first
  // without a check. A tab at the very end adds a cell starting at the end, which reads as empty.
  CellIndex(std::string_view text, int32_t end) : text_(text), end_(end) {
    for (int32_t line = 0; line >= 0 && line < end; line = NextLineStart(line, end, text)) {
      std::vector<int32_t>& cells = lines_.emplace_back();
      for (int32_t cell = line; cell >= 0; cell = NextCellStart(cell, end, text))
        cells.push_back(cell);
    }
  }
  size_t Lines() const { return lines_.size(); }
  // The text of cell `column` of line `line` (both from 1); a line with fewer cells gives its
  // first, as finding a column does.
  std::string_view Cell(size_t line, int16_t column) const {
    if (line < 1 || line > lines_.size()) return {};
    const std::vector<int32_t>& cells = lines_[line - 1];
    const int32_t start =
        column >= 1 && size_t(column) <= cells.size() ? cells[size_t(column) - 1] : cells[0];
    // Gives -1 for a cell that starts at the end and 0 for one with no characters; both become an
    // empty view.
    const int32_t length = CellTextLength(start, end_, text_);
    return length > 0 ? text_.substr(size_t(start), size_t(length)) : std::string_view{};
  }
  // The line must be from 1 to Lines(); unlike Cell, this does not check it.
  size_t CellsOf(size_t line) const { return lines_[line - 1].size(); }

 private:
  std::string_view text_;
  int32_t end_;
  std::vector<std::vector<int32_t>> lines_;
};

// The kind of `column` over the data lines, or of line 1's cells from cell 2 on for column 0.
ColumnKind KindOfColumn(ChartArea& area, const CellIndex& cells, int16_t column) {
  ColumnKind kind;
  if (column > 0) {
    for (size_t line = 2; line <= cells.Lines(); ++line) kind.Take(area, cells.Cell(line, column));
  } else if (cells.Lines() >= 1) {
    for (size_t cell = 2; cell <= cells.CellsOf(1); ++cell)
      kind.Take(area, cells.Cell(1, int16_t(cell)));
  }
  return kind;
}

// An empty array of `count` elements of the kind; text arrays hold texts of `textSize` - 1
// characters at most (and never more than a cell can have).
ChartDataArray NewImportArray(int16_t kind, int32_t textSize, int32_t count) {
  if (!IsValueKind(kind)) kind = kValueAlpha;
  // Width matters for text arrays alone; the other kinds pass 0. The upper bound covers cells
  // longer than the limit, which are cut when stored, and a column of empty cells (text size 1)
  // gets width 2.
  const int32_t width = std::clamp<int32_t>(textSize + 1, 2, int32_t(kLongestCellText) + 1);
  return NewChartDataArray(kind, count, kind == kValueAlpha ? int16_t(width) : int16_t(0));
}

// Element `index` (from 0) from the cell: empty gives the kind's empty value, text arrays take
// every cell as text, the others its value converted to their kind.
void FillElement(ChartArea& area, ChartDataArray& array, int32_t index, std::string_view cell) {
  CellValue value;
  // Set first because an empty or text cell skips parsing and must still carry the array's kind.
  value.kind = array.kind;
  if (cell.empty()) {
    ClearCellValue(value);
  } else if (array.kind == kValueAlpha) {
    value.text = std::string(cell.substr(0, kLongestCellText));
  } else {
    // Parsing replaces the kind with the cell's own: "12" bound for a real array comes back as an
    // integer and is converted to 12.0. A mismatch that cannot be converted arises when the cell
    // was not among those folded into the array's kind, such as a title taken from column 1.
    ParseCellValue(area, cell, value);
    // A cell whose own kind no conversion leads from counts as empty.
    if (value.kind != array.kind &&
        (!IsValueKind(value.kind) || value.kind == kValueDate || array.kind == kValueDate)) {
      value.kind = array.kind;
      ClearCellValue(value);
    } else {
      ConvertCellValue(array.kind, value);
    }
  }
  HostFieldValue stored;
  switch (array.kind) {
    case kValueReal: stored = {HostFieldType::kReal, value.real}; break;
    case kValueDate:
      stored = {HostFieldType::kDate, HostDate{value.day, value.month, value.year}};
      break;
    case kValueInteger: stored = {HostFieldType::kInteger, value.integer}; break;
    case kValueLongint: stored = {HostFieldType::kLongint, value.longint}; break;
    default: stored = {HostFieldType::kAlpha, Str255(value.text)};
  }
  (void)SetChartDataItem(array, index, stored);
}

// The text of a handle without its trailing line ends; empty for none.
std::string_view TableText(const Bytes* text) {
  // The result points into the handle's bytes, so these must stay unchanged while it is in use.
  if (text == nullptr) return {};
  std::string_view view(reinterpret_cast<const char*>(text->data()), text->size());
  // One trailing line end would do no harm, but a second would measure as a last line with a
  // single cell and make a table of several columns uneven.
  while (!view.empty() && (view.back() == kLineEnd || view.back() == kLineFeed))
    view.remove_suffix(1);
  return view;
}

}  // namespace

// Counts cells as tabs plus one and requires the same count on every line. For "a, tab, b, return,
// 1, tab, 2" it gives 2 columns and 2 rows. Empty text leaves both outputs untouched; an uneven
// table sets them to the counts reached where the scan stopped, so they are meaningful only on
// true.
bool MeasureTextTable(int32_t& columns, int32_t& rows, std::string_view text) {
  if (text.empty()) return false;
  int32_t cells = 1, lines = 1, previous = 0;
  bool uniform = true;
  for (size_t at = 0; at < text.size() && uniform; ++at) {
    if (text[at] == kCellEnd) {
      ++cells;
    } else if (text[at] == kLineEnd) {
      if (at + 1 < text.size() && text[at + 1] == kLineFeed) ++at;
      // A return that closes the text starts no new row.
      if (at + 1 < text.size()) {
        ++lines;
        // Zero in previous means that no line has been completed yet, so the first line sets the
        // count for the rest.
        if (previous > 0 && previous != cells)
          uniform = false;
        else {
          previous = cells;
          cells = 1;
        }
      }
    }
  }
  // The last line has no following line to trigger the comparison in the loop, so it is checked
  // here.
  if (uniform && previous > 0 && previous != cells) uniform = false;
  columns = cells;
  rows = lines;
  return uniform;
}

// The result can equal the end when the text closes with a line end; passing that back in gives
// -1, which stops a loop over lines.
int32_t NextLineStart(int32_t from, int32_t end, std::string_view text) {
  end = Within(end, text);
  if (from < 0 || from >= end) return -1;
  const int found = FindCharBetween(kLineEnd, from, end, text);
  if (found < 0) return -1;
  const size_t at = size_t(found);
  const size_t next = at + 1 < size_t(end) && text[at + 1] == kLineFeed ? at + 2 : at + 1;
  return int32_t(next);
}

// Stays within the line: a line end met before a tab gives -1. After a tab at the end of the text
// it returns the end itself, the start of an empty last cell.
int32_t NextCellStart(int32_t from, int32_t end, std::string_view text) {
  end = Within(end, text);
  if (from < 0 || from >= end) return -1;
  for (int32_t at = from; at < end; ++at) {
    if (text[size_t(at)] == kLineEnd) return -1;
    if (text[size_t(at)] == kCellEnd) return at + 1;
  }
  return -1;
}

// Column n starts after tab n - 1: in "a, tab, b, tab, c", column 3 starts at offset 4. A line
// with too few cells gives its own start, so the caller reads the first cell and not an error.
int32_t FindColumnStart(int16_t column, int32_t lineStart, int32_t end, std::string_view text) {
  end = Within(end, text);
  if (lineStart < 0 || lineStart >= end) return -1;
  if (column <= 1) return lineStart;
  int32_t tabs = 0;
  for (int32_t at = lineStart; at < end && text[size_t(at)] != kLineEnd; ++at)
    if (text[size_t(at)] == kCellEnd && ++tabs == column - 1) return at + 1;
  return lineStart;
}

// An empty cell gives 0 and a start outside the text gives -1, so callers must test the sign
// before using the length with substr.
int32_t CellTextLength(int32_t start, int32_t end, std::string_view text) {
  end = Within(end, text);
  if (start < 0 || start >= end) return -1;
  int32_t at = start;
  while (at < end && text[size_t(at)] != kCellEnd && text[size_t(at)] != kLineEnd) ++at;
  return at - start;
}

std::string CopyCellText(int32_t start, int32_t end, std::string_view text) {
  const int32_t length = CellTextLength(start, end, text);
  if (length <= 0) return {};
  return std::string(text.substr(size_t(start), std::min(size_t(length), kLongestCellText)));
}

// A bad line start passes through as -1 from step to step and ends as an empty string.
std::string GetTextTableCell(int16_t column, int32_t lineStart, int32_t end,
                             std::string_view text) {
  return CopyCellText(FindColumnStart(column, lineStart, end, text), end, text);
}

// Tries date, then number, then text, so a cell readable as both a date and a number becomes a
// date. It sets the kind and the fields that go with it and does not reset the others. An empty
// cell returns false with the value untouched.
bool ParseCellValue(ChartArea& area, std::string_view cell, CellValue& value) {
  if (cell.empty()) return false;
  cell = cell.substr(0, kLongestCellText);
  if (ParseDateText(area, cell, value.day, value.month, value.year)) {
    value.kind = kValueDate;
    return true;
  }
  if (double number = 0; TextToNumber(cell, number)) {
    value.kind = kValueReal;
    value.real = number;
    // A written separator keeps the number real: with '.', "3.0" is real but "3" is an integer.
    // Without one the smallest fitting kind wins: 40000 becomes a longint, while 3000000000
    // exceeds 32 bits and stays real.
    if (cell.find(DecimalSeparator()) == std::string_view::npos) {
      const double whole = std::trunc(number);
      if (whole >= std::numeric_limits<int16_t>::min() &&
          whole <= std::numeric_limits<int16_t>::max()) {
        value.kind = kValueInteger;
        value.integer = int16_t(whole);
      } else if (whole >= std::numeric_limits<int32_t>::min() &&
                 whole <= std::numeric_limits<int32_t>::max()) {
        value.kind = kValueLongint;
        value.longint = int32_t(whole);
      }
    }
    return true;
  }
  value.kind = kValueAlpha;
  value.text = std::string(cell);
  return true;
}

// For a column above 0, from is the start of the first line to look at, and no title line is
// skipped here. Otherwise from is the start of a cell, and the scan runs along that line to its
// end. False means that no cell held text, with longest and kind left as they were.
bool DetectColumnKind(ChartArea& area, int16_t column, int32_t from, int32_t end,
                      std::string_view text, int32_t& longest, int16_t& kind) {
  ColumnKind folded;
  if (column > 0) {
    for (int32_t line = from; line >= 0; line = NextLineStart(line, end, text)) {
      const int32_t start = FindColumnStart(column, line, end, text);
      const int32_t length = CellTextLength(start, end, text);
      folded.Take(area, length > 0 ? text.substr(size_t(start), size_t(length)) : "");
    }
  } else {
    for (int32_t cell = from; cell >= 0; cell = NextCellStart(cell, end, text)) {
      const int32_t length = CellTextLength(cell, end, text);
      folded.Take(area, length > 0 ? text.substr(size_t(cell), size_t(length)) : "");
    }
  }
  if (!folded.Found()) return false;
  longest = folded.Longest();
  kind = folded.Kind();
  return true;
}

// Reads the field of the value's present kind and fills the field of the wanted one, but does not
// update value.kind, so the caller must pick the field by the kind it asked for. Pairs not listed,
// such as text or date to number, change nothing.
void ConvertCellValue(int16_t kind, CellValue& value) {
  if (value.kind == kind) return;
  // Doubles out of a 32-bit range are taken to its ends rather than left undefined.
  const auto whole = [](double number) {
    // For example -2.7 gives -2, 3e9 gives 2147483647 and NaN gives 0.
    const double t = std::isnan(number) ? 0 : std::trunc(number);
    return int32_t(std::clamp<double>(t, std::numeric_limits<int32_t>::min(),
                                      std::numeric_limits<int32_t>::max()));
  };
  switch (kind) {
    case kValueReal:
      if (value.kind == kValueInteger)
        value.real = value.integer;
      else if (value.kind == kValueLongint)
        value.real = value.longint;
      break;
    case kValueInteger:
      if (value.kind == kValueReal)
        value.integer = int16_t(whole(value.real));
      else if (value.kind == kValueLongint)
        value.integer = int16_t(value.longint);
      break;
    case kValueLongint:
      if (value.kind == kValueReal)
        value.longint = whole(value.real);
      else if (value.kind == kValueInteger)
        value.longint = value.integer;
      break;
  }
}

// Keeps the kind, which FillElement relies on when it stores an empty cell.
void ClearCellValue(CellValue& value) {
  value.text.clear();
  value.real = 0;
  value.day = value.month = value.year = 0;
  value.integer = 0;
  value.longint = 0;
}

// Takes the source column of each series from the caller and fills its values, then the row labels
// and the titles. On an error some series may already have new arrays, so the caller should pass
// series that it can discard.
Error ImportChartDataFromText(ChartArea& area, std::string_view text, int32_t end,
                              int16_t labelColumn, int16_t rowCount,
                              std::vector<ChartSeries>& series, ChartDataArray& rowLabels,
                              ChartDataArray& columnTitles) {
  rowLabels = {};
  columnTitles = {};
  const CellIndex cells(text, Within(end, text));
  // Never more data lines than the text holds.
  const int32_t rows =
      std::clamp<int32_t>(rowCount, 0, int32_t(std::max<size_t>(cells.Lines(), 1) - 1));
  for (ChartSeries& entry : series) {
    const ColumnKind kind = KindOfColumn(area, cells, entry.sourceField);
    // A column with text in it is refused, while one of empty cells passes and becomes an integer
    // array of empty values.
    if (kind.Found() && !IsValueKind(kind.Kind())) return kErrChartColumnNotValues;
    entry.values = NewImportArray(kind.KindOr(kValueInteger), 0, rows);
  }
  for (int32_t row = 0; row < rows; ++row)
    for (ChartSeries& entry : series)
      FillElement(area, entry.values, row, cells.Cell(size_t(row) + 2, entry.sourceField));

  const ColumnKind labels = KindOfColumn(area, cells, labelColumn);
  rowLabels = NewImportArray(labels.KindOr(kValueAlpha), labels.TextSize(), rows);
  for (int32_t row = 0; row < rows; ++row)
    FillElement(area, rowLabels, row, cells.Cell(size_t(row) + 2, labelColumn));

  // Column 0 stands for the title line. All titles share one array and therefore one kind, and
  // they are stored in the order of the series, not of the columns.
  const ColumnKind titles = KindOfColumn(area, cells, 0);
  columnTitles =
      NewImportArray(titles.KindOr(kValueAlpha), titles.TextSize(), int32_t(series.size()));
  for (size_t entry = 0; entry < series.size(); ++entry)
    FillElement(area, columnTitles, int32_t(entry), cells.Cell(1, series[entry].sourceField));
  return kNoErr;
}

Error ImportChartTableFromText(ChartArea& area, const Bytes* text, std::vector<ChartSeries>& series,
                               ChartDataArray& rowLabels, ChartDataArray& columnTitles) {
  series.clear();
  rowLabels = {};
  columnTitles = {};
  const std::string_view table = TableText(text);
  int32_t columns = 0, rows = 0;
  // Offsets are 32-bit, hence the size limit. At least two columns and two rows are needed: labels
  // beside one series, and titles above one data line.
  if (table.empty() || table.size() > size_t(INT32_MAX) ||
      !MeasureTextTable(columns, rows, table) || columns < 2 || rows < 2 ||
      columns > kLargestTextTable || rows > kLargestTextTable)
    return kErrChartTextNotTable;
  // Column 1 holds the row labels, so a table of 4 columns makes 3 series, read from columns 2, 3
  // and 4.
  std::vector<ChartSeries> made(size_t(columns - 1));
  for (size_t entry = 0; entry < made.size(); ++entry) made[entry].sourceField = int16_t(entry + 2);
  ChartDataArray labels, titles;
  if (const Error error = ImportChartDataFromText(area, table, int32_t(table.size()), 1,
                                                  int16_t(rows - 1), made, labels, titles))
    return error;
  series = std::move(made);
  rowLabels = std::move(labels);
  columnTitles = std::move(titles);
  return kNoErr;
}

// Reads two label columns and one value column, chosen by the caller, into arrays of equal length.
// A column number beyond the table reads the first cell of each line.
Error ImportSeriesFromText(ChartArea& area, const Bytes* text, int16_t columnA, int16_t columnB,
                           int16_t valueColumn, ChartDataArray& arrayA, ChartDataArray& arrayB,
                           ChartDataArray& values) {
  arrayA = arrayB = values = {};
  const std::string_view table = TableText(text);
  int32_t columns = 0, rows = 0;
  if (table.empty() || table.size() > size_t(INT32_MAX) ||
      !MeasureTextTable(columns, rows, table) || columns < 1 || columns > kLargestTextTable - 1 ||
      rows < 2 || rows > kLargestTextTable - 1)
    return kErrChartTextNotTable;
  const CellIndex cells(table, int32_t(table.size()));
  const int32_t count = rows - 1;
  const auto labelArray = [&](int16_t column) {
    const ColumnKind kind = KindOfColumn(area, cells, column);
    return NewImportArray(kind.KindOr(kValueAlpha), kind.TextSize(), count);
  };
  ChartDataArray a = labelArray(columnA), b = labelArray(columnB);
  const ColumnKind valueKind = KindOfColumn(area, cells, valueColumn);
  // Label columns may be of any kind, but text in the value column ends the import, with the
  // outputs still empty.
  if (valueKind.Found() && !IsValueKind(valueKind.Kind())) return kErrChartColumnNotValues;
  ChartDataArray v = NewImportArray(valueKind.KindOr(kValueInteger), 0, count);
  for (int32_t row = 0; row < count; ++row) {
    FillElement(area, a, row, cells.Cell(size_t(row) + 2, columnA));
    FillElement(area, b, row, cells.Cell(size_t(row) + 2, columnB));
    FillElement(area, v, row, cells.Cell(size_t(row) + 2, valueColumn));
  }
  arrayA = std::move(a);
  arrayB = std::move(b);
  values = std::move(v);
  return kNoErr;
}

}  // namespace zq
