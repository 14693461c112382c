#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "chart/chart_area.h"
#include "chart/host/host_services.h"
#include "chart/objects/chart_record.h"
#include "platform/graphics/geometry.h"
#include "platform/system/fixed_point.h"

// The texts of a chart: value and category labels in their arrangements, rotated texts (drawn
// as turned bitmaps, and for printers that turn text themselves also as comments round the
// plain text), data labels beside bars and points, axis titles and the legend.

namespace zq {

// How label texts stand (`LabelBlock::arrangement`, the data labels' orientation).
enum LabelArrangement : uint8_t {
  kLabelsHorizontal = 0,
  kLabelsStacked = 1,      // a character a line
  kLabelsReadDown = 2,     // a quarter turn clockwise
  kLabelsReadUp = 3,       // a quarter turn counter-clockwise
  kLabelsStaggered = 4,    // horizontal, every other one a line lower (the caller's)
  kLabelsWrapped = 5,      // horizontal, wrapped when wider than the width allowed
};
enum class TextTurn : uint8_t { kClockwise = 0, kCounterClockwise = 1 };

// The width of a text in the port's font. A layout measures its labels many times over while it
// tries steps and intervals, for up to 32767 categories: the widths of each font's characters
// are kept once measured.
int LabelTextWidth(std::string_view text);

// "No position" for the 16.16 centre coordinates of `DrawLabelText`.
inline constexpr Fixed kNoLabelPosition = INT32_MIN;
inline constexpr int kNoWidthLimit = 32767;

// Picture comments of rotated text.
enum TextRotationComment : int16_t {
  kCommentRotatedTextBegin = 150,
  kCommentRotatedTextEnd = 151,
  kCommentRotationCentre = 154,
};

// The height of all lines of the text wrapped at `width`, and its widest line plus half a
// space.
struct TextBlockSize {
  int widest = 0;
  int height = 0;
};
TextBlockSize MeasureTextBlock(ChartArea& area, int width, std::string_view text);
// Wrapped in the rectangle, 0 left, 1 centred, -1 right, the background left as it was.
void DrawTextInRect(ChartArea& area, std::string_view text, const Rect& rect, int justification);

// The value formatted with the block's format, measured for its arrangement and drawn (when
// `draw`) about the 16.16 centre (h, v), or by the reference rectangle where a coordinate is
// kNoLabelPosition. Answers the text's rectangle, empty for an empty text.
struct LabelMetrics {
  int ascent = 0;
  int lineHeight = 0;
};
Rect DrawLabelText(ChartArea& area, bool draw, const LabelBlock& block, const Rect& reference,
                   int maximumWidth, Fixed h, Fixed v, LabelMetrics metrics,
                   const HostFieldValue& value);

// The text of a bar's or a point's data label beside its rectangle; answers the label's
// rectangle, empty for an empty text.
Rect DrawBarDataLabel(ChartArea& area, bool flipped, bool horizontalBars, bool draw,
                      std::string_view text, LabelMetrics metrics, const FillAttributes* fill,
                      const Rect& pointRect, const ChartRecord& chart);

// Title 0 or 1 of a 2D record in its rectangle; answers the rectangle it takes, empty when the
// title is not shown.
Rect DrawAxisTitle(ChartArea& area, bool horizontal, bool draw, int index,
                   const ChartRecord& chart);

// A character a line, centred on the 16.16 h; answers the height used.
int DrawStackedLetters(ChartArea& area, int top, Fixed centreH, LabelMetrics metrics,
                       std::string_view text);
// A quarter turn about the 16.16 centre; answers the drawn height (0 when nothing was drawn).
int DrawRotatedText(ChartArea& area, TextTurn turn, Fixed centreH, Fixed centreV,
                    LabelMetrics metrics, int textWidth, std::string_view text);

// Draws the legend, or (with `draw` false) measures it and stores its size in the record. A
// swatch routine, when given, draws each entry's swatch (entry from 0) in place of its fill.
using LegendSwatchRoutine = std::function<void(size_t entry, const Rect& square)>;
void DrawLegend(ChartArea& area, bool draw, ChartRecord& chart,
                const LegendSwatchRoutine& swatch = {});

// The pieces of rotated text.
void BeginTextRotationComment(TextTurn turn);
void EmitTextCenterComment(Fixed offsetV, Fixed offsetH);
int GetPrinterResolution(const ChartArea& area);  // dots an inch; 360 when nothing is known
int TextResolution(const ChartArea& area);        // what rotated text is rendered at
inline constexpr int kScreenTextResolution = 96;

// A 1-bit image, a row of `rowBytes` a line, high bit leftmost.
struct TextBitmap {
  int width = 0;
  int height = 0;
  int rowBytes = 0;
  std::vector<uint8_t> bits;
};
TextBitmap NewTextBitmap(int width, int height);
bool BitIsSet(const TextBitmap& bitmap, int row, int column);
void SetBitmapBit(TextBitmap& bitmap, int row, int column);
// The text drawn black at the baseline `ascent` in the current port's font; scaled renders the
// font at `resolution` / 96 of its size.
TextBitmap RenderTextBitmap(std::string_view text, int width, int height, int ascent);
TextBitmap RenderTextBitmapScaled(std::string_view text, int width, int height, int ascent,
                                  int resolution);
Rect ScaleRectForResolution(const Rect& rect, int resolution);
// Clockwise: row r, column c goes to row c, column rows - 1 - r. Counter-clockwise: to row
// columns - 1 - c, column r.
TextBitmap RotateBitmapClockwise(const TextBitmap& source);
TextBitmap RotateBitmapCounterClockwise(const TextBitmap& source);
TextBitmap RotateTextBitmap(const TextBitmap& source, TextTurn turn);

}  // namespace zq
