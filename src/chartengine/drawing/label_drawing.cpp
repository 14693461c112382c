/*
 * Measures and draws the texts of a chart: axis labels, data labels, axis titles and the legend.
 * The drawing routines work out a size from the arrangement, then a corner, and draw when asked,
 * so that measuring and drawing follow the same path. Widths are summed from a shared cache of
 * character widths for the current port's font, so the font must be set before a text is measured.
 * Turned text is rendered upright into a 1-bit bitmap, rotated and copied to the port, with the
 * plain text added between picture comments while a picture is recorded. The legend has to be
 * measured before it is drawn, as drawing uses the rectangle that measuring stores.
 */
#include "chartengine/drawing/label_drawing.h"

#include <algorithm>
#include <array>
#include <bitset>

#include "chart/objects/object_drawing.h"
#include "chart/text/chart_value_text.h"
#include "chart/view/coordinates.h"
#include "chartengine/drawing/chart_drawing.h"
#include "platform/graphics/copy_bits.h"
#include "platform/graphics/picture.h"
#include "platform/graphics/port_guards.h"
#include "platform/graphics/shapes.h"
#include "platform/graphics/text_drawing.h"
#include "platform/printing/print_record.h"

namespace zq {
namespace {

constexpr int kDataLabelWrapAllowance = 994;  // added to a bar's width before its label wraps
// Kept above and below an upright bar (positions 1 and 2); labels of horizontal bars touch the
// bar's end.
constexpr int kDataLabelGap = 3;
constexpr int kLegendSwatchGap = 8;
constexpr int kLegendLineGap = 6;
constexpr int kLegendItemGap = 14;
// Taken off the width allowed before a label is wrapped, so lines break at 54 when 60 is allowed.
constexpr int kWrapInset = 6;
// Caps the memory of one bitmap: 8192 by 8192 bits are 1024 bytes a row, 8 MB in all.
constexpr int kLargestTextBitmapSide = 8192;
// The longest text that a Str255 holds; legend entries are cut at the same length.
constexpr size_t kTitleLimit = 255;

// The character widths of the few fonts that a chart uses, a table a font, filled as characters
// are met. The oldest table goes when a new font would make too many.
class GlyphWidths {
 public:
  int Width(std::string_view text) {
    const TextState& state = TbxGetPort()->text;
    // Text with extra space set is measured whole and never reaches the tables, so the widths kept
    // there are those without it.
    if (state.spaceExtra != 0) return TbxTextWidth(text);
    Table& table = TableFor(state);
    int width = 0;
    for (const char character : text) {
      // A plain char may be negative: 0xE9 would index as -23 instead of 233.
      const uint8_t code = uint8_t(character);
      if (!table.known[code]) {
        table.widths[code] = int16_t(TbxCharWidth(character));
        table.known[code] = true;
      }
      width += table.widths[code];
    }
    return width;
  }

 private:
  static constexpr size_t kMostFonts = 16;
  struct Table {
    FontSpec font;
    std::array<int16_t, 256> widths{};
    std::bitset<256> known;
  };

  // The reference holds until the next call, which may erase or add a table and so move the
  // others.
  Table& TableFor(const FontSpec& font) {
    for (Table& table : tables_)
      if (table.font == font) return table;
    // The oldest is the one added first; finding a table again does not move it back in the order.
    if (tables_.size() >= kMostFonts) tables_.erase(tables_.begin());
    tables_.push_back({font});
    return tables_.back();
  }

  std::vector<Table> tables_;
};

int LetterWidth(char letter) { return LabelTextWidth({&letter, 1}); }

int RoundedFixed(Fixed value) { return FixRound(value); }

// Keeps the half pixel: 5 pixels give 2.5, which is 163840 in 16.16.
Fixed HalfOf(int pixels) { return IntToFixed(pixels) / 2; }
// The middle of `pixels` from `start`, held to 16.16 whatever a stored rectangle says.
Fixed CentreOf(int start, int pixels) {
  // Worked out in 64 bits, since start times 65536 overflows 32 bits from 32768 up. Start 10 and 5
  // pixels give 12.5.
  return Saturated(int64_t(start) * kFixedOne + int64_t(pixels) * kFixedOne / 2);
}

// A value that cannot be formatted gives an empty text, just as a missing value does, and the
// callers then draw no label.
std::string TextOf(const LabelBlock& block, const HostFieldValue& value) {
  if (value.type == HostFieldType::kNone) return {};
  return FormatChartValue(block.format, value).value_or(std::string());
}

// Moves the caller's pointer on by two bytes and takes the low 16 bits of the value: 270 is
// written as 01 0E.
void PutBigEndian16(uint8_t*& out, int32_t value) {
  *out++ = uint8_t(value >> 8);
  *out++ = uint8_t(value);
}
void PutBigEndian32(uint8_t*& out, int32_t value) {
  PutBigEndian16(out, value >> 16);
  PutBigEndian16(out, value);
}

// A view of the bitmap's own memory: the bitmap must outlive it, and its bits must not be resized
// meanwhile.
BitMap BitsOf(TextBitmap& bitmap) {
  return {bitmap.bits.data(), bitmap.rowBytes, {0, 0, bitmap.height, bitmap.width}, Depth::kMono};
}

}  // namespace

// The cache is one static object shared by all callers, and it follows whatever font the current
// port has at the time of the call.
int LabelTextWidth(std::string_view text) {
  static GlyphWidths widths;
  return widths.Width(text);
}

TextBlockSize MeasureTextBlock(ChartArea&, int width, std::string_view text) {
  const FontInfo info = TbxGetFontInfo();
  TextBlockSize size;
  // The width is held to at least 1, because a narrow rectangle less its inset can come out at
  // zero or below.
  const std::vector<std::string_view> lines = WrapTextLines(text, std::max(1, width));
  for (const std::string_view line : lines) size.widest = std::max(size.widest, LabelTextWidth(line));
  // The added half space leaves some room beside the widest line: a line of 40 with a space of 4
  // measures 42.
  size.widest += LetterWidth(' ') / 2;
  size.height = int(lines.size()) * info.LineHeight();
  return size;
}

// Wraps afresh at the rectangle's width and takes no lines from MeasureTextBlock. Nothing clips
// here, so a rectangle lower than its lines lets the text run on below it.
void DrawTextInRect(ChartArea&, std::string_view text, const Rect& rect, int justification) {
  const FontInfo info = TbxGetFontInfo();
  int baseline = rect.top + info.ascent;
  for (const std::string_view line : WrapTextLines(text, std::max(1, rect.Width()))) {
    const int width = LabelTextWidth(line);
    int left = rect.left;
    // A line of 40 in a rectangle of 100 starts 30 in. A justification other than 1 and -1 stays
    // at the left edge.
    if (justification == 1) left = rect.left + (rect.Width() - width) / 2;
    if (justification == -1) left = rect.right - width;
    TbxMoveTo(left, baseline);
    TbxDrawText(line);
    baseline += info.LineHeight();
  }
}

// The caller sets the font and passes metrics that match it, since the widths come from the port
// and the heights from `metrics`. The rectangle is the same whether or not `draw` is set, so a
// layout can measure first and draw later.
Rect DrawLabelText(ChartArea& area, bool draw, const LabelBlock& block, const Rect& reference,
                   int maximumWidth, Fixed h, Fixed v, LabelMetrics metrics,
                   const HostFieldValue& value) {
  const std::string text = TextOf(block, value);
  if (text.empty()) return {};
  const uint8_t arrangement = block.arrangement;
  int width = 0, height = 0;
  bool wrapped = false;
  switch (arrangement) {
    // The column is as wide as an M whatever the letters are; five characters at a line height of
    // 12 are 60 high.
    case kLabelsStacked:
      width = LetterWidth('M');
      height = int(text.size()) * metrics.lineHeight;
      break;
    // A quarter turn swaps the sides: the line height becomes the width and the text's length the
    // height.
    case kLabelsReadDown:
    case kLabelsReadUp:
      width = metrics.lineHeight;
      height = LabelTextWidth(text);
      break;
    default:
      width = LabelTextWidth(text);
      height = metrics.lineHeight;
      // Wrapping starts when the single line is too wide; a wrapped label is never reported wider
      // than `maximumWidth`.
      if (arrangement == kLabelsWrapped && width > maximumWidth) {
        const TextBlockSize size = MeasureTextBlock(area, maximumWidth - kWrapInset, text);
        width = std::min(size.widest, maximumWidth);
        height = size.height;
        wrapped = true;
      }
      break;
  }
  const bool flat = arrangement == kLabelsHorizontal || arrangement == kLabelsStaggered ||
                    arrangement == kLabelsWrapped;
  int left;
  // A given centre wins, and is rounded once after the half width is taken off. Without one, flat
  // text stands at the right edge of the reference for placement 1 and at the left edge otherwise,
  // while stacked and turned text is centred on the reference's width.
  if (h != kNoLabelPosition)
    left = RoundedFixed(Saturated(int64_t(h) - HalfOf(width)));
  else if (flat)
    left = block.placement == 1 ? reference.right - width : reference.left;
  else
    left = reference.left + reference.Width() / 2 - width / 2;
  const int top =
      v != kNoLabelPosition ? RoundedFixed(Saturated(int64_t(v) - HalfOf(height))) : reference.top;
  const Rect out{top, left, top + height, left + width};
  if (draw) {
    // A kLabelsWrapped text that fitted on one line is not `wrapped` and is drawn as plain flat
    // text below.
    if (wrapped) {
      DrawTextInRect(area, text, out, 1);
    } else if (flat) {
      TbxMoveTo(left, top + metrics.ascent);
      TbxDrawText(text);
    } else if (arrangement == kLabelsStacked) {
      DrawStackedLetters(area, top, CentreOf(left, width), metrics, text);
    } else {
      // `height` is passed as the text width, because the length of a turned text runs down the
      // page.
      DrawRotatedText(area,
                      arrangement == kLabelsReadDown ? TextTurn::kClockwise
                                                     : TextTurn::kCounterClockwise,
                      CentreOf(left, width), CentreOf(top, height), metrics,
                      height, text);
    }
  }
  return out;
}

// Sizes the label for its orientation, places it by the position setting against the bar or point,
// then fills and draws it. The font must already be set in the port, as in DrawLabelText.
Rect DrawBarDataLabel(ChartArea& area, bool flipped, bool horizontalBars, bool draw,
                      std::string_view text, LabelMetrics metrics, const FillAttributes* fill,
                      const Rect& pointRect, const ChartRecord& chart) {
  if (text.empty()) return {};
  // A record without a 2D part takes default settings and an axis position of 0.
  const Chart2DPart* part = Part2D(chart);
  const DataLabelSettings settings = part ? part->dataLabels : DataLabelSettings{};
  const uint8_t orientation = settings.orientation;
  int width = 0, height = 0;
  switch (orientation) {
    case 0: {
      // A bar 30 wide lets its label run to 1024 before it wraps, so an ordinary label keeps to
      // one line even over a thin bar.
      const TextBlockSize size =
          MeasureTextBlock(area, pointRect.Width() + kDataLabelWrapAllowance, text);
      width = size.widest;
      height = size.height;
      break;
    }
    case 1:
      width = LetterWidth('M');
      height = int(text.size()) * metrics.lineHeight;
      break;
    default:
      width = metrics.lineHeight;
      height = LabelTextWidth(text);
      break;
  }
  int position = settings.position;
  if (flipped) {
    // On a flipped bar the ends change places: 1 with 2 and 3 with 5. Other positions stay, and a
    // value outside 0 to 10 is left alone and ends in the default cases below.
    static constexpr std::array<int, 11> kFlipped{0, 2, 1, 5, 4, 3, 6, 7, 8, 9, 10};
    if (position >= 0 && position < int(kFlipped.size())) position = kFlipped[size_t(position)];
  }
  int left = 0, top = 0, justification = 1;
  // Position 6 centres the label on this axis line instead of on the bar.
  const int axis = part ? part->axes[0].position : 0;
  if (horizontalBars) {
    top = pointRect.top + (pointRect.Height() - height) / 2;
    // 1 and 2 stand outside the right and left ends, 3 and 5 inside those ends; the rest are
    // centred in the bar.
    switch (position) {
      case 1: left = pointRect.right; break;
      case 2: left = pointRect.left - width; break;
      case 3: left = pointRect.right - width; break;
      case 5: left = pointRect.left; break;
      case 6: left = axis - width / 2; break;
      default: left = pointRect.left + (pointRect.Width() - width) / 2; break;
    }
  } else {
    // 1 and 2 stand outside the top and bottom, 3 and 5 inside them. With the bar's top at 100 and
    // a label 12 high, position 1 gives 100 - 12 - 3 = 85. Position 10 touches the bottom without
    // the gap.
    switch (position) {
      case 1: top = pointRect.top - height - kDataLabelGap; break;
      case 2: top = pointRect.bottom + kDataLabelGap; break;
      case 3: top = pointRect.top; break;
      case 5: top = pointRect.bottom - height; break;
      case 6: top = axis - height / 2; break;
      case 10: top = pointRect.bottom; break;
      default: top = pointRect.top + (pointRect.Height() - height) / 2; break;
    }
    // 8 and 9 stand left and right of the point, at its middle height from the default case above.
    // The lines are justified towards the point.
    if (position == 8) {
      left = pointRect.left - width;
      justification = -1;
    } else if (position == 9) {
      left = pointRect.right;
      justification = 0;
    } else {
      left = pointRect.left + (pointRect.Width() - width) / 2;
    }
  }
  const Rect out{top, left, top + height, left + width};
  if (draw) {
    if (fill) {
      // The fill may change the foreground colour, so it is noted first and put back for the text
      // that follows.
      const RGBColor foreground = TbxGetForeColor();
      const ScopedPen pen;
      FillWithAttributes(area, out, *fill);
      TbxRGBForeColor(foreground);
    }
    switch (orientation) {
      case 0: DrawTextInRect(area, text, out, justification); break;
      case 1: DrawStackedLetters(area, top, CentreOf(left, width), metrics, text); break;
      default:
        DrawRotatedText(area, orientation == 2 ? TextTurn::kClockwise : TextTurn::kCounterClockwise,
                        CentreOf(left, width), CentreOf(top, height),
                        metrics, height, text);
        break;
    }
  }
  return out;
}

// Sets the title's font itself and restores the port's font and colours on return, so the caller
// need not prepare either.
Rect DrawAxisTitle(ChartArea& area, bool horizontal, bool draw, int index,
                   const ChartRecord& chart) {
  const Chart2DPart* part = Part2D(chart);
  if (!part || index < 0 || index > 1) return {};
  const TitleBlock& title = part->titles[size_t(index)];
  if (title.label.placement == 0 || !title.title || title.title->empty()) return {};
  const ScopedTextState font;
  const ScopedColours colours;
  ApplyTextAttributes(area, title.label.text);
  const FontInfo info = TbxGetFontInfo();
  // The line height leaves out the font's leading, as a title is a single line.
  const LabelMetrics metrics{info.ascent, info.ascent + info.descent};
  const Bytes& bytes = *title.title;
  // Cut to 255 bytes before it goes into the Str255.
  HostFieldValue value{HostFieldType::kAlpha,
                       Str255(std::string_view(reinterpret_cast<const char*>(bytes.data()),
                                               std::min(bytes.size(), kTitleLimit)))};
  // The title of the axis that lies across the page is centred on its rectangle's width.
  const bool acrossThePage = (index == 0) != horizontal;
  const Rect& rect = title.label.rect;
  // Changed in a copy because the record is const; with the format cleared, the title is not
  // formatted like the axis's values.
  LabelBlock block = title.label;
  block.format = {};
  // Index 0 lies across the page for upright charts and index 1 for horizontal ones. The other
  // title is centred on its rectangle's height instead.
  if (acrossThePage) {
    return DrawLabelText(area, draw, block, rect, kNoWidthLimit,
                         CentreOf(rect.left, rect.Width()), kNoLabelPosition, metrics,
                         value);
  }
  return DrawLabelText(area, draw, block, rect, kNoWidthLimit, kNoLabelPosition,
                       CentreOf(rect.top, rect.Height()), metrics, value);
}

int DrawStackedLetters(ChartArea&, int top, Fixed centreH, LabelMetrics metrics,
                       std::string_view text) {
  int baseline = top + metrics.ascent;
  for (const char letter : text) {
    // Letters are centred one by one, so narrow and wide ones share an axis: a letter 7 wide about
    // 50 starts from 46.5, then rounded.
    TbxMoveTo(RoundedFixed(Saturated(int64_t(centreH) - HalfOf(LetterWidth(letter)))), baseline);
    TbxDrawChar(letter);
    baseline += metrics.lineHeight;
  }
  return int(text.size()) * metrics.lineHeight;
}

// Writes ten bytes and leaves the last two zero. The angle is counted clockwise, hence 270 for a
// counter-clockwise turn, and goes in twice: as a 16-bit integer and as 16.16. A clockwise turn
// gives 01 00 00 5A 00 01 00 5A 00 00 00 00.
void BeginTextRotationComment(TextTurn turn) {
  const int16_t angle = turn == TextTurn::kClockwise ? 90 : 270;
  std::array<uint8_t, 12> data{};
  uint8_t* out = data.data();
  *out++ = 1;
  *out++ = 0;
  PutBigEndian16(out, angle);
  PutBigEndian16(out, 1);
  PutBigEndian32(out, IntToFixed(angle));
  TbxPicComment(kCommentRotatedTextBegin, data);
}

// The vertical offset comes first; both run from the text's starting point to the centre of
// rotation.
void EmitTextCenterComment(Fixed offsetV, Fixed offsetH) {
  std::array<uint8_t, 8> data{};
  uint8_t* out = data.data();
  PutBigEndian32(out, offsetV);
  PutBigEndian32(out, offsetH);
  TbxPicComment(kCommentRotationCentre, data);
}

int GetPrinterResolution(const ChartArea& area) {
  constexpr int kNothingKnown = 360;
  if (!area.printRecord) return kNothingKnown;
  const Result<PrintRecord> record = DecodePrintRecord(*area.printRecord, kNativeOrder);
  if (!record) return kNothingKnown;
  // The finer direction counts: 600 by 300 gives 600. Zero, negative and values over 2400 count as
  // unknown.
  const int best = std::max(record->info.verticalResolution, record->info.horizontalResolution);
  return best > 0 && best <= 2400 ? best : kNothingKnown;
}

// A print-only area asks the printer, a picture recorded to a file takes 360, and the rest is
// rendered at screen resolution.
int TextResolution(const ChartArea& area) {
  if (area.displayMode == AreaDisplayMode::kPrintOnly) return GetPrinterResolution(area);
  if (area.chartDrawing.recordingPicture && area.chartDrawing.writeFileRef != 0) return 360;
  return kScreenTextResolution;
}

TextBitmap NewTextBitmap(int width, int height) {
  TextBitmap bitmap;
  bitmap.width = std::clamp(width, 0, kLargestTextBitmapSide);
  bitmap.height = std::clamp(height, 0, kLargestTextBitmapSide);
  // Rows are padded to four bytes: a width of 33 takes 8 bytes. A side of zero leaves `bits`
  // empty, which the rendering and drawing code tests for.
  bitmap.rowBytes = (bitmap.width + 31) / 32 * 4;
  bitmap.bits.assign(size_t(bitmap.rowBytes) * size_t(bitmap.height), 0);
  return bitmap;
}

// The caller keeps row and column inside the bitmap, as nothing is checked here. Column 10 is mask
// 0x20 of the row's second byte.
bool BitIsSet(const TextBitmap& bitmap, int row, int column) {
  return bitmap.bits[size_t(row) * size_t(bitmap.rowBytes) + size_t(column >> 3)] &
         (0x80 >> (column & 7));
}

void SetBitmapBit(TextBitmap& bitmap, int row, int column) {
  bitmap.bits[size_t(row) * size_t(bitmap.rowBytes) + size_t(column >> 3)] |=
      uint8_t(0x80 >> (column & 7));
}

TextBitmap RenderTextBitmap(std::string_view text, int width, int height, int ascent) {
  TextBitmap bitmap = NewTextBitmap(width, height);
  if (bitmap.bits.empty()) return bitmap;
  // Copied before the ports are switched, since the new port has a text state of its own.
  const TextState font = TbxGetPort()->text;
  Port port(BitsOf(bitmap));
  const ScopedPort current(&port);
  port.text = font;
  // Sets the letters' bits whatever transfer mode the caller's port was in.
  port.text.mode = TransferMode::kSrcOr;
  TbxMoveTo(0, ascent);
  TbxDrawText(text);
  return bitmap;
}

TextBitmap RenderTextBitmapScaled(std::string_view text, int width, int height, int ascent,
                                  int resolution) {
  const ScopedTextState font;
  // Set on the current port because RenderTextBitmap takes its font from there; `font` puts the
  // old size back. Size 12 at 360 becomes 45.
  TbxTextSize(std::max(1, TbxGetPort()->text.size * resolution / kScreenTextResolution));
  const Rect scaled = ScaleRectForResolution({0, 0, height, width}, resolution);
  return RenderTextBitmap(text, scaled.Width(), scaled.Height(),
                          ascent * resolution / kScreenTextResolution);
}

// Each edge is scaled by itself and truncated: 100 at 360 gives 375.
Rect ScaleRectForResolution(const Rect& rect, int resolution) {
  const auto scale = [resolution](int x) { return x * resolution / kScreenTextResolution; };
  return {scale(rect.top), scale(rect.left), scale(rect.bottom), scale(rect.right)};
}

// For 3 rows of 5 columns the result has 5 rows of 3, and the top left pixel lands in row 0,
// column 2.
TextBitmap RotateBitmapClockwise(const TextBitmap& source) {
  TextBitmap turned = NewTextBitmap(source.height, source.width);
  for (int r = 0; r < source.height; ++r)
    for (int c = 0; c < source.width; ++c)
      if (BitIsSet(source, r, c)) SetBitmapBit(turned, c, source.height - 1 - r);
  return turned;
}

// The top left pixel of 3 rows by 5 columns lands in row 4, column 0.
TextBitmap RotateBitmapCounterClockwise(const TextBitmap& source) {
  TextBitmap turned = NewTextBitmap(source.height, source.width);
  for (int r = 0; r < source.height; ++r)
    for (int c = 0; c < source.width; ++c)
      if (BitIsSet(source, r, c)) SetBitmapBit(turned, source.width - 1 - c, r);
  return turned;
}

TextBitmap RotateTextBitmap(const TextBitmap& source, TextTurn turn) {
  return turn == TextTurn::kClockwise ? RotateBitmapClockwise(source)
                                      : RotateBitmapCounterClockwise(source);
}

// While a picture is recorded the order matters: the begin comment, the bitmap, the centre
// comment, the plain text, the end comment. The plain text is thus enclosed by the pair.
int DrawRotatedText(ChartArea& area, TextTurn turn, Fixed centreH, Fixed centreV,
                    LabelMetrics metrics, int textWidth, std::string_view text) {
  if (text.empty() || textWidth <= 0 || metrics.lineHeight <= 0) return 0;
  const bool recording = area.chartDrawing.recordingPicture;
  if (recording) BeginTextRotationComment(turn);
  const int resolution = TextResolution(area);
  TextBitmap upright =
      resolution == kScreenTextResolution
          ? RenderTextBitmap(text, textWidth, metrics.lineHeight, metrics.ascent)
          : RenderTextBitmapScaled(text, textWidth, metrics.lineHeight, metrics.ascent, resolution);
  TextBitmap turned = RotateTextBitmap(upright, turn);
  const Point centre{RoundedFixed(centreH), RoundedFixed(centreV)};
  // The place is in screen units even when the bitmap was rendered finer; TbxCopyBits then scales
  // it down into this rectangle.
  const Rect placed = Rect::FromSize({centre.h - metrics.lineHeight / 2, centre.v - textWidth / 2},
                                     metrics.lineHeight, textWidth);
  if (!turned.bits.empty()) {
    Port* port = TbxGetPort();
    TbxCopyBits(BitsOf(turned), port->portBits, {0, 0, turned.height, turned.width}, placed,
                TransferMode::kSrcOr);
  }
  if (recording) {
    // For printers that turn text themselves: the plain text at the same place, clipped to it.
    const ScopedClip clip(Region(placed).Intersection(TbxGetClip()));
    // Where the unturned text would start if it had the same centre. With width 60, line height
    // 16, ascent 12 and centre (100, 200) this is (70, 204), and the offsets sent are -4 down and
    // 30 across.
    const Point origin{centre.h - textWidth / 2, centre.v - metrics.lineHeight / 2 + metrics.ascent};
    EmitTextCenterComment(IntToFixed(centre.v - origin.v), IntToFixed(centre.h - origin.h));
    TbxMoveTo(origin);
    TbxDrawText(text);
    TbxPicComment(kCommentRotatedTextEnd);
  }
  return textWidth;
}

// Measuring and drawing walk the entries with the same steps. A change to a gap or step must
// therefore serve both, or the frame no longer fits its contents.
void DrawLegend(ChartArea& area, bool draw, ChartRecord& chart,
                const LegendSwatchRoutine& drawSwatch) {
  LegendBlock& legend = chart.legend;
  const ScopedTextState font;
  const SavedPenAndColour saved = SavePenAndColor(area);
  // The stored rectangle is relative to the plot's corner and is turned back into that form at the
  // end of a measuring run.
  Rect rect = legend.rect.Moved(chart.plot.TopLeft());
  if (draw) {
    FillWithAttributes(area, rect, legend.background);
    FrameWithPen(area, rect, legend.frame);
  } else {
    rect = {rect.top, rect.left, rect.top, rect.left};
  }
  ApplyTextAttributes(area, legend.text);
  const FontInfo info = TbxGetFontInfo();
  // The swatch is a square as high as the font's ascent, so its bottom edge serves as the baseline
  // of the text.
  const int swatch = info.ascent;
  Point cursor{rect.left + legend.horizontalMargin, rect.top + legend.verticalMargin};
  const bool vertical = legend.vertical != 0;
  int widest = 0, total = 0;
  const int count = int(legend.entries.size());
  const PenAttributes swatchPen;
  for (int k = 0; k < count; ++k) {
    // Reversal changes the order on the page alone; the swatch routine still gets the entry's own
    // index. Of three entries, 2 comes first.
    const size_t index = size_t(legend.reversed ? count - 1 - k : k);
    const LegendEntry& entry = legend.entries[index];
    const std::string_view text =
        entry.text ? std::string_view(reinterpret_cast<const char*>(entry.text->data()),
                                      std::min(entry.text->size(), kTitleLimit))
                   : std::string_view();
    const int textWidth = text.empty() ? 0 : LabelTextWidth(text);
    const int itemWidth = textWidth + swatch + kLegendSwatchGap;
    if (draw) {
      Point swatchAt = cursor;
      // With the text on the left, a vertical legend lines its swatches up at the right margin,
      // while a horizontal one puts each swatch after its own text.
      if (legend.textLeft) {
        swatchAt.h = vertical ? rect.right - legend.horizontalMargin - swatch
                              : cursor.h + textWidth + kLegendSwatchGap;
      }
      const Rect square = Rect::FromSize(swatchAt, swatch, swatch);
      if (drawSwatch) {
        drawSwatch(index, square);
      } else {
        FillWithAttributes(area, square, entry.fill);
        FrameWithPenLimited(area, square, swatchPen);
      }
      // Set again for each entry, as drawing the swatch may have left another colour.
      SetChartForeColour(area, legend.text.colour);
      const int textLeft = legend.textLeft ? square.left - textWidth - kLegendSwatchGap
                                           : square.right + kLegendSwatchGap;
      TbxMoveTo(textLeft, square.bottom);
      TbxDrawText(text);
    }
    if (vertical) {
      widest = std::max(widest, itemWidth);
      // No gap follows the last entry: three entries with an ascent of 10 take 16 + 16 + 10 = 42.
      const int step = k + 1 < count ? swatch + kLegendLineGap : swatch;
      cursor.v += step;
      total += step;
    } else {
      const int step = k + 1 < count ? itemWidth + kLegendItemGap : itemWidth;
      cursor.h += step;
      widest += step;
      total = swatch;
    }
  }
  if (!draw) {
    // The margins count on both sides: a total of 42 with a vertical margin of 5 gives a height of
    // 52.
    const Rect measured{rect.top, rect.left, rect.top + 2 * legend.verticalMargin + total,
                        rect.left + 2 * legend.horizontalMargin + widest};
    legend.rect = measured.Moved(-chart.plot.TopLeft());
  }
  RestorePenAndColor(area, saved);
}

}  // namespace zq
