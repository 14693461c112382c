// Drawing a graph: the axis kinds on a value axis with a legend of series at the right, the pie
// with a legend of its values, and the pictures of each series side by side.

#include <cmath>
#include <numbers>

#include "forms/graphs/graph_palette.h"
#include "forms/graphs/graph_record.h"
#include "foundation/drawing/colours.h"
#include "foundation/numbers/real_math.h"
#include "foundation/resources/indexed_strings.h"
#include "foundation/text/date_record.h"
#include "foundation/text/number_format.h"
#include "foundation/text/value_text.h"
#include "platform/graphics/font.h"
#include "platform/graphics/picture.h"
#include "platform/graphics/port.h"
#include "platform/graphics/port_guards.h"
#include "platform/graphics/shapes.h"
#include "platform/graphics/text_drawing.h"
#include "platform/memory/byte_reader.h"
#include "platform/resources/resources.h"
#include "shell/settings/font_settings.h"

namespace zq {
namespace {

// The width of this text is the room kept for value labels beside an axis plot, and for the
// percentages on both sides of a pie.
constexpr std::string_view kLabelColumnSample = "WWWWWWW";
constexpr int kPlotTop = 25;
constexpr int kAxisMargin = 70;
constexpr int kSwatch = 8;
constexpr int kLegendRow = 20;
constexpr int kLabelBelow = 15;
constexpr int kTick = 4;
constexpr int kMarkerRadius = 3;
// Equals the number of shapes in DrawSeriesMarker. Later series of a line graph have no markers
// but still get their lines.
constexpr int kMaxMarkedSeries = 8;
constexpr size_t kMostLabelText = 80;
constexpr int kXLabelSize = 9;
constexpr StringItem kPercentFormat{101, 2};
constexpr FourCC kPictureType = "PICT"_cc;
constexpr RGBColor kGridGrey{0x8000, 0x8000, 0x8000};

// The whole part saturates: an infinite coordinate lies beyond the plot, and NaN gives 0.
int Whole(double value) {
  return static_cast<int>(std::clamp<int64_t>(RealWholeToLong(value), -32768, 32767));
}

// A size of 0 stands for the configured default text size. Set the font before measuring, since
// text widths depend on it.
void SetDefaultFont(int size = 0) {
  TbxTextFont(ProgramFonts().defaultFont);
  TbxTextSize(size ? size : ProgramFonts().defaultTextSize);
  TbxTextFace(kFacePlain);
}

void BlackOnWhite() { ResetColors(); }

void Line(int h1, int v1, int h2, int v2) {
  TbxMoveTo(h1, v1);
  TbxLineTo(h2, v2);
}

void DrawCentred(std::string_view text, int h, int baseline) {
  TbxMoveTo(h - TbxTextWidth(text) / 2, baseline);
  TbxDrawString(text);
}

// Loses its last characters while it is wider than `width`.
std::string Shortened(std::string_view label, int width) {
  // The cut to 80 characters bounds the number of measurements below. A negative width, as from a
  // very narrow category, removes every character, and the check for an empty text then ends the
  // loop.
  std::string text(label.substr(0, kMostLabelText));
  while (!text.empty() && TbxTextWidth(text) > width) text.pop_back();
  return text;
}

int WidestSeriesName(const GraphRecord& record) {
  int widest = 0;
  for (const GraphRecord::Series& series : record.series) {
    widest = std::max(widest, TbxTextWidth(series.name.View()));
  }
  return widest;
}

// Without spaces; a text still too long shows three significant digits.
std::string AxisLabel(double value, double top, size_t longest, bool percent) {
  std::string text;
  if (percent) {
    text = FormatReal(value, "##0.00%").ToString();
  } else {
    // The format goes by the top of the axis and not by the value, so the labels of one axis
    // agree. With a top of 250 the value 50 is shown whole; with a top of 40 the value 5 is shown
    // with two decimals.
    const double a = std::abs(top);
    text = a >= 100 ? FormatReal(value, "##############0").ToString()
           : a >= 1 ? FormatReal(value, "##############0.00").ToString()
                    : RealToText(value).ToString();
  }
  std::erase(text, ' ');
  if (text.size() > longest) {
    text = RealToDecimalRecord({DecimalStyle::kFloating, 3}, value);
    std::erase(text, ' ');
  }
  return text;
}

// Fills shapes with a series pattern in the colours of a pair, then frames them. The colours are
// reset between the two steps, or the frame would take the colour of the pair. It keeps only a
// reference, so the palette must outlive it.
class PaletteUse {
 public:
  explicit PaletteUse(const GraphPalette& palette) : palette_(palette) {}
  void Fill(const Rect& rect, int pattern, int pair) const {
    SetSeriesColours(palette_, pair);
    TbxFillRect(rect, SeriesPattern(palette_, pattern));
    BlackOnWhite();
    TbxFrameRect(rect);
  }
  void FillPoly(const Polygon& polygon, int pattern, int pair) const {
    SetSeriesColours(palette_, pair);
    TbxFillPoly(polygon, SeriesPattern(palette_, pattern));
    BlackOnWhite();
    TbxFramePoly(polygon);
  }
  const GraphPalette& palette() const { return palette_; }

 private:
  const GraphPalette& palette_;
};

void DrawCross(const Rect& rect) {
  BlackOnWhite();
  Line(rect.left, rect.top, rect.right, rect.bottom);
  Line(rect.right, rect.top, rect.left, rect.bottom);
}

}  // namespace

GraphPalette LoadGraphPalette() {
  GraphPalette palette;
  const Bytes patternList = SeriesPatternList();
  const Bytes colourList = SeriesColourList();
  ByteReader patterns(patternList, kNativeOrder);
  // The pattern list starts with a count, while the colour list has none and is read to its end.
  // The check of the remaining bytes ends the loop early when the count promises more patterns
  // than are stored.
  const int16_t count = patterns.I16();
  for (int i = 0; i < count && patterns.Remaining() >= 8; ++i) {
    Pattern pattern;
    const ByteSpan rows = patterns.Take(pattern.size());
    std::ranges::copy(rows, pattern.begin());
    palette.patterns.push_back(pattern);
  }
  // The two reads in the braces below run from left to right, which the language guarantees, so
  // the words of a pair are taken in stored order.
  ByteReader pairs(colourList, kNativeOrder);
  while (pairs.Remaining() >= 4) palette.pairs.push_back({pairs.I16(), pairs.I16()});
  return palette;
}

// Numbers count from 1, unlike the index of SetSeriesColours, which counts from 0. A number
// outside the list gives plain white.
Pattern SeriesPattern(const GraphPalette& palette, int number) {
  return number >= 1 && number <= int(palette.patterns.size()) ? palette.patterns[number - 1]
                                                               : kWhitePattern;
}

// An index past the end wraps around: with three pairs, index 4 takes the pair at 1. Without pairs
// the current colours stay as they are, and the check also keeps the remainder from dividing by
// zero.
void SetSeriesColours(const GraphPalette& palette, int index) {
  if (palette.pairs.empty()) return;
  const ColourPair& pair = palette.pairs[std::abs(index) % palette.pairs.size()];
  SetColorByNumber(pair.fore, pair.back);
}

// Marker `series`, from 1, in the rectangle; nothing past the eighth.
void DrawSeriesMarker(Rect rect, int series) {
  rect = Rect::FromCorners(rect.TopLeft(), rect.BottomRight());
  // The pen draws to the right of and below its path, so the lines end one pixel short to stay
  // inside the rectangle.
  const auto cross = [&] {
    Line(rect.left, rect.top, rect.right - 1, rect.bottom - 1);
    Line(rect.right - 1, rect.top, rect.left, rect.bottom - 1);
  };
  const auto plus = [&] {
    const int h = rect.left + rect.Width() / 2, v = rect.top + rect.Height() / 2;
    Line(h, rect.top, h, rect.bottom - 1);
    Line(rect.left, v, rect.right - 1, v);
  };
  switch (series) {
    case 1: return TbxFrameOval(rect);
    case 2: return TbxFrameRect(rect);
    case 3: return cross();
    case 4: return plus();
    case 5: return TbxFillOval(rect, kBlackPattern);
    case 6: return TbxFillRect(rect, kBlackPattern);
    case 7: cross(); return TbxFrameRect(rect);
    case 8: plus(); return TbxFrameRect(rect);
  }
}

// Draws one graph with a value axis. Draw computes scale_ and plot_ first, and the private methods
// rely on both, so none of them may run before that. The record and the palette are held by
// reference and must outlive the object.
class AxisGraph {
 public:
  AxisGraph(const GraphRecord& record, const Rect& rect, const PaletteUse& palette)
      : record_(record), rect_(rect), palette_(palette) {}

  void Draw() {
    // Gives each series an empty cell before anything can return early, so that LegendCellAt finds
    // no rectangles from an earlier drawing.
    record_.legendCells.assign(record_.SeriesCount(), Rect{});
    SetDefaultFont();
    const int labelWidth = TbxTextWidth(kLabelColumnSample);
    scale_ = ComputeValueScale(record_, rect_, labelWidth, WidestSeriesName(record_) + 30);
    plot_ = {rect_.top + kPlotTop, rect_.left + labelWidth,
             rect_.top + kPlotTop + scale_.plotHeight, rect_.left + labelWidth + scale_.plotWidth};
    TbxPenNormal();
    TbxFrameRect(plot_);
    // Written as negated comparisons so that NaN fails them too. A spacing of zero would keep the
    // tick loop from ever advancing, and the pixels per unit are a divisor in DrawValueTicks. Such
    // a graph shows a cross instead.
    if (!(scale_.tickSpacing > 0) || !std::isfinite(scale_.tickSpacing) ||
        !(scale_.pixelsPerUnit > 0) || !std::isfinite(scale_.pixelsPerUnit)) {
      return DrawCross(rect_);
    }
    // Ticks, value labels and legend lie outside the plot and are drawn under the port's own clip.
    // Only the data is clipped to the plot, so a value off the scale cannot run over the labels.
    const Region portClip = TbxGetClip();
    const Region plotClip = portClip.Intersection(plot_);
    DrawValueTicks();
    // Covers the grey grid line that the first tick draws along the same pixels, so the base line
    // is black.
    Line(plot_.left + 1, plot_.bottom, plot_.right - 2, plot_.bottom);
    DrawLegend();
    if (IsXYGraph()) {
      DrawXYGraph(plotClip, portClip);
    } else {
      TbxSetClip(plotClip);
      record_.kind == GraphKind::kStackedAreas ? DrawStackedAreas() : DrawCategories();
      TbxSetClip(portClip);
      DrawCategoryLabels();
    }
    TbxSetClip(portClip);
  }

 private:
  // Text labels have no position on a numeric axis, so such a graph is spread over equal
  // categories even when an x scale is requested.
  bool IsXYGraph() const {
    return (record_.kind == GraphKind::kLines || record_.kind == GraphKind::kPoints) &&
           record_.xScaleAxis && record_.labelKind != LabelKind::kText;
  }
  bool Marks() const {
    return record_.kind == GraphKind::kLines || record_.kind == GraphKind::kPoints;
  }
  // Kinds 1 and 2 start their patterns at the first.
  int PatternOf(int series) const {
    // PaletteCellOf uses the same numbering to tell which pattern a legend cell stands for. The
    // two must change together, or a click in the legend would alter another series' pattern.
    const bool fromFirst =
        record_.kind == GraphKind::kPercentBars || record_.kind == GraphKind::kStackedBars;
    return fromFirst ? series : series + 1;
  }
  // Height in pixels above the plot's bottom, where the scale's minimum gives 0. With a minimum of
  // -10 and 2 pixels per unit, the value 5 gives 30.
  int Offset(double value) const { return Whole((value - scale_.minimum) * scale_.pixelsPerUnit); }

  void DrawValueTicks() {
    const bool percent = record_.kind == GraphKind::kPercentBars;
    const double top = scale_.plotHeight / scale_.pixelsPerUnit + scale_.minimum;
    // The position is counted in pixels from the bottom and rounded only for drawing, so fractions
    // do not add up to an error: a spacing of 12.5 puts ticks at 0, 12, 25 and 37.
    for (double t = 0; t < scale_.plotHeight; t += scale_.tickSpacing) {
      const int y = plot_.bottom - Whole(t);
      BlackOnWhite();
      Line(plot_.left - kTick, y, plot_.left, y);
      if (record_.horizontalGrid) {
        TbxRGBForeColor(kGridGrey);
        Line(plot_.left + 1, y, plot_.right - 2, y);
        BlackOnWhite();
      }
      // Percentages are measured from 0 whatever the scale's minimum is, just as DrawCategories
      // places their bars.
      const double value = t / scale_.pixelsPerUnit + (percent ? 0 : scale_.minimum);
      const std::string label = AxisLabel(value, top, 7, percent);
      // Right-aligned, with the label ending two pixels before the tick begins.
      TbxMoveTo(plot_.left - 6 - TbxTextWidth(label), y + 3);
      TbxDrawString(label);
    }
  }

  void DrawLegend() {
    // Centres the rows on the graph's height. At a height of 200 with three series the top is 100
    // - 30 = 70, and the swatches have their bottoms at 86, 106 and 126.
    const int legendTop = rect_.Height() / 2 - (record_.SeriesCount() * kLegendRow) / 2;
    const int swatchLeft = rect_.Width() - scale_.legendWidth + 10;
    for (int s = 1; s <= record_.SeriesCount(); ++s) {
      const int bottom = legendTop + 16 + kLegendRow * (s - 1);
      const Rect cell{bottom - kSwatch, swatchLeft, bottom, swatchLeft + kSwatch};
      // Stored relative to the graph's top left corner, as LegendCellAt expects its point; only
      // the copy for drawing is moved into place.
      record_.legendCells[s - 1] = cell;
      const Rect placed = cell.Moved(rect_.TopLeft());
      if (Marks()) {
        SetSeriesColours(palette_.palette(), s - 1);
        DrawSeriesMarker(placed, s);
        BlackOnWhite();
      } else {
        palette_.Fill(placed, PatternOf(s), s - 1);
      }
      TbxMoveTo(rect_.left + swatchLeft + 12, rect_.top + bottom);
      TbxDrawString(record_.series[s - 1].name.View());
    }
  }

  void DrawMarkedPoint(int series, Point point, std::optional<Point> previous) {
    SetSeriesColours(palette_.palette(), series - 1);
    if (series <= kMaxMarkedSeries) {
      DrawSeriesMarker({point.v - kMarkerRadius, point.h - kMarkerRadius, point.v + kMarkerRadius,
                        point.h + kMarkerRadius},
                       series);
    }
    // The first point of a series has no previous one and so starts no line.
    if (record_.kind == GraphKind::kLines && previous)
      Line(previous->h, previous->v, point.h, point.v);
    BlackOnWhite();
  }

  void DrawXYGraph(const Region& plotClip, const Region& portClip) {
    const XScale x = ComputeXScale(record_, scale_);
    // Leaves the frame, value axis and legend without points. Besides zero and negative numbers,
    // NaN is turned away here, before it can reach the loop or the divisions.
    if (!(x.tickSpacing > 0) || !(x.pixelsPerUnit > 0)) return;
    SetDefaultFont(kXLabelSize);
    TbxPenNormal();
    const double right = scale_.plotWidth / x.pixelsPerUnit + x.minimum;
    for (double t = 0; t < scale_.plotWidth; t += x.tickSpacing) {
      const int h = plot_.left + Whole(t);
      Line(h, plot_.bottom, h, plot_.bottom + kTick);
      if (record_.verticalGrid) {
        TbxRGBForeColor(kGridGrey);
        Line(h, plot_.top, h, plot_.bottom - 1);
        BlackOnWhite();
      }
      const double value = t / x.pixelsPerUnit + x.minimum;
      std::string label;
      switch (record_.labelKind) {
        case LabelKind::kReal: label = AxisLabel(value, right, 8, false); break;
        case LabelKind::kDate:
          label = DateToText(DayNumberToDate(value), DateFormat::kNumericPadded).ToString();
          break;
        default: label = TimeToText(Whole(value), TimeFormat::kHourMinuteSecond).ToString(); break;
      }
      DrawCentred(label, h, plot_.bottom + kLabelBelow);
    }
    // Set only now, because the ticks and labels just drawn lie below the plot.
    TbxSetClip(plotClip);
    // The loop goes through all series at one value before the next value, so each series needs
    // its own last point. Points are joined in the order of the record and are not sorted by x.
    std::vector<std::optional<Point>> previous(record_.SeriesCount());
    for (int i = 0; i < record_.ValueCount(); ++i) {
      const int h = plot_.left + Whole((LabelXValue(record_, i) - x.minimum) * x.pixelsPerUnit);
      for (int s = 1; s <= record_.SeriesCount(); ++s) {
        const Point point{h, plot_.bottom - Offset(record_.Value(s - 1, i))};
        DrawMarkedPoint(s, point, previous[s - 1]);
        previous[s - 1] = point;
      }
    }
    TbxSetClip(portClip);
  }

  void DrawStackedAreas() {
    const int values = record_.ValueCount();
    // Running totals for each value, kept apart by sign so that negative areas stack downward from
    // zero. For 3, 2 and -4 at one value the areas span 0 to 3, 3 to 5 and 0 to -4.
    std::vector<double> positive(values), negative(values);
    for (int s = 1; s <= record_.SeriesCount(); ++s) {
      const auto at = [&](int i) { return plot_.left + i * scale_.categoryWidth; };
      TbxOpenPoly();
      // The outline runs left to right along the new totals, while the bases are still those of
      // the series before.
      for (int i = 0; i < values; ++i) {
        const double value = record_.Value(s - 1, i);
        const double base = value >= 0 ? positive[i] : negative[i];
        const Point point{at(i), plot_.bottom - Offset(base + value)};
        i == 0 ? TbxMoveTo(point) : TbxLineTo(point);
      }
      // Returns right to left along the old bases. Each base is raised only after its point is
      // drawn, which makes it the starting level for the next series.
      for (int i = values - 1; i >= 0; --i) {
        const double value = record_.Value(s - 1, i);
        double& base = value >= 0 ? positive[i] : negative[i];
        TbxLineTo(at(i), plot_.bottom - Offset(base));
        base += value;
      }
      // The base of the first value now includes this series, so this point is the one the outline
      // started from and the polygon closes on itself.
      if (values > 0) {
        TbxLineTo(at(0), plot_.bottom -
                             Offset((record_.Value(s - 1, 0) >= 0 ? positive[0] : negative[0])));
      }
      const Polygon polygon = TbxClosePoly();
      palette_.FillPoly(polygon, PatternOf(s), s - 1);
    }
  }

  void DrawCategories() {
    // The width of a category and of a single bar. Half a bar is left free before the first bar of
    // a category.
    const int g = scale_.categoryWidth, b = scale_.barWidth;
    std::vector<std::optional<Point>> previous(record_.SeriesCount());
    for (int i = 0; i < record_.ValueCount(); ++i) {
      const int left = plot_.left + i * g;
      double total = 0, upward = 0, downward = 0, sum = 0;
      for (int s = 0; s < record_.SeriesCount(); ++s) total += std::max(0.0, record_.Value(s, i));
      for (int s = 1; s <= record_.SeriesCount(); ++s) {
        const double value = record_.Value(s - 1, i);
        switch (record_.kind) {
          case GraphKind::kBars: {
            // With bars 10 wide and a category at 100, the first series covers 105 to 115 and the
            // second 115 to 125.
            const int h = left + (s - 1) * b + b / 2;
            // The bar starts at the height of zero on the scale, not at the plot's bottom, so
            // negative values hang below that line.
            Bar(h, h + b, Whole(-scale_.minimum * scale_.pixelsPerUnit), Offset(value), s);
            break;
          }
          case GraphKind::kPercentBars: {
            // This leaves only the switch, and the loop goes on with the next series. Values that
            // are not positive take no share, in line with the total, which leaves them out.
            if (!(value > 0) || !(total > 0)) break;
            // Both ends come from the running sum, so each bar starts exactly where the last one
            // ended and rounding opens no gap. Values 1 and 3 give 0 to 25 and 25 to 100 percent.
            const int from = Whole(sum * 100 / total * scale_.pixelsPerUnit);
            sum += value;
            const int to = Whole(sum * 100 / total * scale_.pixelsPerUnit);
            Bar(left + b / 2, left + b / 2 + g - b, from, to, s);
            break;
          }
          case GraphKind::kStackedBars: {
            // Positive and negative values stack separately: 5, -3 and 2 give bars from 0 to 5, 0
            // to -3 and 5 to 7.
            double& base = value > 0 ? upward : downward;
            const int from = Offset(base);
            base += value;
            Bar(left + b / 2, left + b / 2 + g - b, from, Offset(base), s);
            break;
          }
          default: {
            // The middle of the category. DrawCategoryLabels repeats this sum, so a change here
            // must be made there too, or the ticks miss their points.
            const Point point{left + (g - b) / 2 + b / 2, plot_.bottom - Offset(value)};
            DrawMarkedPoint(s, point, previous[s - 1]);
            previous[s - 1] = point;
          }
        }
      }
    }
  }

  // Between two heights above the plot's bottom.
  void Bar(int left, int right, int from, int to, int series) {
    // The second height may be above or below the first, as for a negative value, so the rectangle
    // is built from two corners instead of fixed edges.
    const Rect bar = Rect::FromCorners({left, plot_.bottom - from}, {right, plot_.bottom - to});
    palette_.Fill(bar, PatternOf(series), series - 1);
  }

  void DrawCategoryLabels() {
    const int g = scale_.categoryWidth, b = scale_.barWidth;
    for (int i = 0; i < record_.ValueCount(); ++i) {
      // Stacked areas have their points at the left edge of each category and not in its middle.
      const int x = record_.kind == GraphKind::kStackedAreas ? i * g : i * g + (g - b) / 2 + b / 2;
      // Five pixels less than the category keep neighbouring labels apart. A category too narrow
      // for one character still gets its tick.
      DrawCentred(Shortened(record_.labels[i].View(), g - 5), plot_.left + x,
                  plot_.bottom + kLabelBelow);
      Line(plot_.left + x, plot_.bottom, plot_.left + x, plot_.bottom + kTick);
    }
  }

  const GraphRecord& record_;
  Rect rect_;
  const PaletteUse& palette_;
  ValueScale scale_;
  Rect plot_;
};

void DrawPieChart(const GraphRecord& record, const Rect& rect, const PaletteUse& palette) {
  const Region portClip = TbxGetClip();
  TbxSetClip(portClip.Intersection(rect));
  SetDefaultFont();
  const FontInfo font = TbxGetFontInfo();
  const int lineHeight = font.LineHeight();
  const int w = TbxTextWidth(kLabelColumnSample);
  // A pie has one legend cell for each value, where the axis kinds have one for each series.
  record.legendCells.assign(record.ValueCount(), Rect{});

  int widest = 0;
  for (const auto& label : record.labels) widest = std::max(widest, TbxTextWidth(label.View()));
  // The 30 pixels hold the 10 before the swatch, the 12 from there to the text, and 8 to spare at
  // the right.
  const int labelColumn = widest + 30;
  const int avail = rect.Width() - w - labelColumn - w;
  // Leaves 20 pixels above and below for the percentages, and never goes negative in a small
  // rectangle. With a height of 240 and 200 pixels available across, the radius is 100.
  const int r = std::max(0, std::min(rect.Height() - 40, avail)) / 2;
  const int cx = rect.left + w + avail / 2;
  const int cy = rect.top + (rect.Height() - 40) / 2 + 20;
  const Rect pie{cy - r, cx - r, cy + r, cx + r};
  TbxPenNormal();

  const int patternCount = static_cast<int>(palette.palette().patterns.size());
  double total = 0;
  if (!record.series.empty()) {
    for (int i = 0; i < record.ValueCount(); ++i) total += std::max(0.0, record.Value(0, i));
  }
  // Degrees for one unit of value, or 0 when no value is positive.
  const double factor = total > 0 ? 360 / total : 0;
  double sum = 0;
  for (const PieSlice& slice : PieSlices(record)) {
    const int i = slice.value + 1;
    const double value = record.Value(0, slice.value);
    const double before = sum;
    sum += value;
    // With fewer than two patterns there is none to cycle through, and every slice takes the first.
    const int pattern = patternCount >= 2 ? (i % (patternCount - 1)) + 1 : 1;
    SetSeriesColours(palette.palette(), i - 1);
    TbxFillArc(pie, slice.start, slice.arc, SeriesPattern(palette.palette(), pattern));
    BlackOnWhite();
    TbxFrameArc(pie, slice.start, slice.arc);

    // The angle of the slice's middle, clockwise from the top, which is why sine gives the
    // horizontal part. For values 1 and 3 a unit is 90 degrees, so the first label sits at 45, to
    // the upper right. The running sum relies on the slices coming in drawing order.
    const double middle = (before + sum) / 2 * factor * std::numbers::pi / 180;
    const int reach = r + 4;
    const int x = pie.left + r + Whole(Sine(middle) * reach);
    const int y = pie.top + r - Whole(Cosine(middle) * reach);
    const std::string text = FormatNumber(RealToText(value / total * 100).View(),
                                          GetIndexedString(kPercentFormat).View())
                                 .ToString();
    // The text extends away from the pie: below the point in the lower half, above it in the upper
    // half, and to the left of it in the left half.
    const int top = Cosine(middle) < 0 ? y : y - lineHeight;
    const int start = Sine(middle) < 0 ? x - TbxTextWidth(text) : x;
    TbxMoveTo(start, top + font.leading + font.ascent);
    TbxDrawString(text);
  }

  const int legendTop = rect.Height() / 2 - (record.ValueCount() * lineHeight) / 2;
  const int swatchLeft = rect.Width() - labelColumn + 10;
  for (int i = 1; i <= record.ValueCount(); ++i) {
    const int b = legendTop + (i - 1) * lineHeight + font.leading + font.ascent;
    const Rect cell{b - kSwatch, swatchLeft, b, swatchLeft + kSwatch};
    record.legendCells[i - 1] = cell;
    palette.Fill(cell.Moved(rect.TopLeft()), i + 1, i - 1);
    TbxMoveTo(rect.left + swatchLeft + 12, rect.top + b);
    TbxDrawString(record.labels[i - 1].View());
  }
  TbxSetClip(portClip);
}

// The pictures of each series, with their frames and so their aspects.
struct SeriesPicture {
  RawHandle picture;
  double aspect = 0;  // 0: none, or no frame
};

// The picture graph's plot and legend, and the pixels of a unit: the plot's width shared by all
// positive values, and no more than lets the tallest picture of each series fit its height.
struct PictureLayout {
  int plotHeight = 0;
  int plotWidth = 0;
  int legendWidth = 0;
  double perUnit = 0;
  std::vector<SeriesPicture> pictures;
};

PictureLayout LayOutPictureChart(const GraphRecord& record, const Rect& rect) {
  PictureLayout layout{.plotHeight = rect.Height() - kAxisMargin,
                       .legendWidth = WidestSeriesName(record) + 40};
  layout.plotWidth = rect.Width() - layout.legendWidth - 50;
  double total = 0;
  for (int s = 0; s < record.SeriesCount(); ++s) {
    for (int i = 0; i < record.ValueCount(); ++i) total += std::max(0.0, record.Value(s, i));
  }
  // The widths of all pictures together fill the plot. A width of 300 and a total of 30 give 10
  // pixels per unit.
  layout.perUnit = total > 0 ? layout.plotWidth / total : 0;
  for (int s = 1; s <= record.SeriesCount(); ++s) {
    SeriesPicture& each = layout.pictures.emplace_back();
    // Series count from 1 here, so the first one uses the identifier after kFirstSeriesPicture.
    each.picture = TbxGetResource(kPictureType, ResourceId(kFirstSeriesPicture + s));
    const Rect frame = PictureFrame(each.picture.Span());
    if (frame.Width() > 0) each.aspect = double(frame.Height()) / frame.Width();
    double largest = 0;
    for (int i = 0; i < record.ValueCount(); ++i)
      largest = std::max(largest, record.Value(s - 1, i));
    // A picture is its value times its aspect high. With aspect 2, a largest value of 12 and a
    // plot 180 high, the limit is 180 / 24 = 7.5 pixels per unit. Series without a picture frame
    // set no limit.
    if (largest > 0 && each.aspect > 0)
      layout.perUnit = std::min(layout.perUnit, layout.plotHeight / (each.aspect * largest));
  }
  // An extremely small total can make the quotient infinite; 0 then leaves the pictures out.
  if (!std::isfinite(layout.perUnit)) layout.perUnit = 0;
  return layout;
}

// Records no legend cells: PaletteCellOf has no entry for this kind, so LegendCellAt returns 0
// before it would look at them.
void DrawPictureChart(const GraphRecord& record, const Rect& rect) {
  SetDefaultFont();
  const PictureLayout layout = LayOutPictureChart(record, rect);
  const int plotHeight = layout.plotHeight;
  const int plotWidth = layout.plotWidth;
  const int legendWidth = layout.legendWidth;
  const double perUnit = layout.perUnit;
  const std::vector<SeriesPicture>& pictures = layout.pictures;

  const Rect plot{rect.top + kPlotTop, rect.left + 50, rect.top + kPlotTop + plotHeight,
                  rect.left + 50 + plotWidth};
  TbxPenNormal();
  TbxFrameRect(plot);
  const int legendTop = rect.Height() / 2 - (record.SeriesCount() * kLegendRow) / 2;
  const int pictureLeft = rect.Width() - legendWidth + 10;
  for (int s = 1; s <= record.SeriesCount(); ++s) {
    const int bottom = legendTop + kLegendRow * s;
    const Rect cell =
        Rect{bottom - 16, pictureLeft, bottom, pictureLeft + 16}.Moved(rect.TopLeft());
    if (pictures[s - 1].picture) TbxDrawPicture(pictures[s - 1].picture, cell);
    TbxMoveTo(rect.left + pictureLeft + 20, rect.top + bottom - 4);
    TbxDrawString(record.series[s - 1].name.View());
  }
  // Sum of the positive values placed so far, over all series and categories. It times the pixels
  // per unit is the left edge of the next picture.
  double c = 0;
  for (int i = 0; i < record.ValueCount(); ++i) {
    const int x0 = Whole(c * perUnit);
    for (int s = 1; s <= record.SeriesCount(); ++s) {
      const double value = record.Value(s - 1, i);
      if (!(value > 0)) continue;
      const SeriesPicture& each = pictures[s - 1];
      // Built with its bottom left at the origin, hence the negative top, and then moved to the
      // plot's lower left corner. Edges come from the running sum, so neighbours meet: at 7.5
      // pixels per unit, values 4 and 8 cover 0 to 30 and 30 to 90.
      const Rect place{-Whole(value * each.aspect * perUnit), Whole(c * perUnit), 0,
                       Whole((c + value) * perUnit)};
      if (each.picture && perUnit > 0)
        TbxDrawPicture(each.picture, place.Moved(plot.left, plot.bottom));
      // Advances even when no picture was drawn, so the series keeps its room and the layout's
      // total still holds.
      c += value;
    }
    const int width = Whole(c * perUnit) - x0;
    const int centre = x0 + width / 2;
    DrawCentred(Shortened(record.labels[i].View(), width - 5), plot.left + centre,
                plot.bottom + kLabelBelow);
    Line(plot.left + centre, plot.bottom, plot.left + centre, plot.bottom + kTick);
  }
  // Drawn again because pictures may have covered parts of the first frame.
  TbxFrameRect(plot);
}

void DrawChart(const GraphRecord& record, const Rect& rect) {
  const GraphPalette palette = LoadGraphPalette();
  const PaletteUse use(palette);
  // The guards last until the chosen drawing function has returned, so they span every kind of
  // graph.
  const ScopedTextState text;
  const ScopedPen pen;
  const ScopedColours colours;
  switch (record.kind) {
    case GraphKind::kPie: return DrawPieChart(record, rect, use);
    case GraphKind::kPictures: return DrawPictureChart(record, rect);
    default:
      // A kind numbered above kPoints draws nothing.
      if (uint8_t(record.kind) <= uint8_t(GraphKind::kPoints)) DrawAxisChart(record, rect, palette);
  }
}

void DrawAxisChart(const GraphRecord& record, const Rect& rect, const GraphPalette& palette) {
  // The temporary PaletteUse lives until the end of this statement, so the reference inside
  // AxisGraph holds throughout Draw. Splitting the line would leave it dangling.
  AxisGraph(record, rect, PaletteUse(palette)).Draw();
}

}  // namespace zq
