/*
 * Reads and writes one chart record as a fixed sequence of sections: header, legend, series fills
 * and pens, series, categories, series names, the 2D or 3D part, and the tail. ReadChartData and
 * WriteChartData pass their work to ChartReader and ChartWriter, which go through one shared byte
 * stream field by field. Nothing in the stream names a section, so the order and width of the
 * fields are the format itself, and a change on one side needs its match on the other. Reading
 * checks sizes, counts and kinds as it goes and stops at the first error; array elements are
 * turned into the machine's order in memory and back into the stream's order on writing.
 */
#include "chart/documents/chart_record_codec.h"

#include <algorithm>

#include "chart/documents/attribute_codec.h"
#include "chart/documents/chart_document.h"
#include "foundation/numbers/extended_real.h"
#include "platform/graphics/geometry_codec.h"

namespace zq {
namespace {

// The 100 bytes beyond the older header are four interval bytes, four value tip bytes, two inline
// formats of 38 (2 + 4 + 32) and the 16-byte procedure name. A field added to ReadHeader or
// WriteHeader changes this sum.
constexpr int16_t kStoredHeaderSize = 226;  // the kind byte through the value tips
constexpr int16_t kOlderHeaderSize = 126;   // without the label intervals and the value tips
// Six flag bytes, a rectangle of 8, a pen of 16, a fill of 14, text attributes of 10, three 16-bit
// measures and a 4-byte slot: 6 + 8 + 16 + 14 + 10 + 6 + 4 = 64.
constexpr int16_t kStoredLegendSize = 64;
constexpr int32_t kFormatsWithTexts = 2;  // a format version from which value formats are stored
constexpr size_t kValueFormatTextField = 32;
constexpr size_t kProcedureNameField = 16;
constexpr size_t kVersion7LegendExtra = 16;
constexpr int32_t kOldestWithoutLegendExtra = 8;

// The stored size of an element of each kind; 0 for kinds that charts do not hold.
int16_t StoredElementSize(int16_t kind, int16_t given) {
  switch (kind) {
    // Alpha is the one kind whose width the document chooses, so the given size is handed back
    // when it lies in 1 to 256. A given 20 yields 20; 0 or 300 yields 0, which ReadArray takes as
    // damage.
    case kValueAlpha: return given >= 1 && given <= 256 ? given : 0;
    case kValueReal: return 10;
    case kValueText: return 6;
    case kValueDate: return 6;
    case kValueBoolean: return 1;
    case kValueInteger: return 2;
    case kValueLongint:
    case kValueTime: return 4;
    default: return 0;
  }
}

// How many fills and pens a chart of the kind keeps at least: the circular and XY kinds take
// their series two by two and keep one for each pair (or more, when XY series share x values);
// the pie keeps one for each slice, that is for each category, whatever its series.
size_t StyledParts(const ChartRecord& chart) {
  const size_t series = chart.series.size();
  // A pie with one series and 12 categories needs 12 fills and 12 pens.
  if (chart.kind == kChartPie) return size_t(std::max(0, chart.categories.count));
  // The division rounds down: six XY series need three styles, and seven need three as well.
  return chart.kind == kChartCircular || chart.kind == kChartXY ? series / 2 : series;
}

// Reads one chart from the current place of the shared reader. The nested sections move that same
// reader on, so each method must consume exactly the bytes of its section or the ones after it are
// read from the wrong place.
class ChartReader {
 public:
  ChartReader(ByteReader& in, int32_t version) : in_(in), version_(version) {}

  // Fills the record in stream order. Lists are appended to without being cleared, so the record
  // must come in fresh, and after an error it holds whatever was read up to that point.
  Error Read(ChartRecord& chart) {
    const bool is2D = in_.U8() != 0;
    const int16_t headerSize = in_.I16();
    if (!in_.Ok()) return kErrChartReadPastEnd;
    if (headerSize < 1 || headerSize > kStoredHeaderSize) return kErrChartDocumentDamaged;
    // The header is copied into a zeroed buffer of full size, so ReadHeader can read every field
    // whatever length was stored. With a stored length of 126, bytes 126 to 225 are zero, and the
    // intervals and value tips start out as zero or empty.
    Bytes header(size_t(kStoredHeaderSize), 0);
    const ByteSpan stored = in_.Take(size_t(headerSize));
    if (!in_.Ok()) return kErrChartReadPastEnd;
    std::copy(stored.begin(), stored.end(), header.begin());
    ReadHeader(header, chart);
    // The padding would leave both intervals at 0 for an older header; 1 stands for every category
    // and every series.
    if (headerSize == kOlderHeaderSize) chart.categoryInterval = chart.seriesInterval = 1;
    // The leading byte chooses which part is read below, so it has to agree with the chart's kind;
    // otherwise a 2D kind could end up holding a 3D part.
    if ((is2D && !IsTwoDimensionalKind(chart.kind)) ||
        (!is2D && !IsThreeDimensionalKind(chart.kind)))
      return kErrChartDocumentDamaged;
    // Earlier format versions get the default value tips, whatever the header's bytes gave.
    if (chart.formatVersion < kFormatsWithTexts) chart.tips = ValueTipBlock();
    if (const Error error = ReadLegend(chart.legend)) return error;
    if (const Error error = ReadTable(chart.seriesFills, 14, ReadFill)) return error;
    if (const Error error = ReadTable(chart.seriesPens, 16, ReadPen)) return error;
    if (const Error error = ReadSeries(chart.series)) return error;
    if (const Error error = ReadArray(chart.categories)) return error;
    if (const Error error = ReadArray(chart.seriesNames)) return error;
    // This check has to wait until the categories are read, since a pie takes its number of styles
    // from them.
    const size_t styled = StyledParts(chart);
    if (chart.seriesFills.size() < styled || chart.seriesPens.size() < styled)
      return kErrChartDocumentDamaged;
    // A series may have more values than there are categories but not fewer, so an index below the
    // category count is also within each series' count.
    for (const ChartSeries& series : chart.series)
      if (series.values.count < chart.categories.count) return kErrChartDocumentDamaged;
    if (is2D) {
      // The part is replaced by a new one before reading, so the tables inside it start empty.
      chart.part = Chart2DPart();
      if (const Error error = Read2D(std::get<Chart2DPart>(chart.part))) return error;
    } else {
      chart.part = Chart3DPart();
      if (const Error error = Read3D(std::get<Chart3DPart>(chart.part))) return error;
    }
    if (const Error error = ReadBlock(chart.tail)) return error;
    // The tail is kept as plain bytes without conversion, so the order it was read in is kept
    // beside it.
    chart.tailOrder = in_.Order();
    return in_.Ok() ? kNoErr : kErrChartReadPastEnd;
  }

 private:
  // Works on the padded copy with a reader of its own, in the same byte order as the stream. The
  // copy is always 226 bytes long, so the fields fit and no end check is needed here.
  void ReadHeader(ByteSpan bytes, ChartRecord& chart) {
    ByteReader in(bytes, in_.Order());
    chart.kind = in.I8();
    chart.changed = in.U8();
    in.Skip(1);  // the is-2D byte, read before
    chart.placement = in.U8();
    chart.selectedPart = in.I32();
    chart.frame = ReadRect(in);
    chart.bounds = ReadRect(in);
    chart.plot = ReadRect(in);
    chart.mergeCategories = in.U8();
    chart.mergedSeriesNames = in.U8();
    chart.scaleKind = in.U8();
    chart.threeFieldSource = in.U8();
    chart.table = in.I16();
    chart.categoryField = in.I16();
    chart.seriesField = in.I16();
    chart.valueField = in.I16();
    for (uint8_t& flag : chart.automatic) flag = in.U8();
    chart.dataMinimum = ReadExtended(in);
    chart.dataMaximum = ReadExtended(in);
    chart.axisMinimum = ReadExtended(in);
    chart.axisMaximum = ReadExtended(in);
    chart.minorStepUnit = in.I16();
    chart.minorStep = ReadExtended(in);
    chart.majorStepUnit = in.I16();
    chart.majorStep = ReadExtended(in);
    chart.pixelsPerUnit = ReadExtended(in);
    chart.formatVersion = in.I32();
    chart.categoryInterval = in.U8();
    chart.seriesInterval = in.U8();
    chart.autoCategoryInterval = in.U8();
    chart.autoSeriesInterval = in.U8();
    ValueTipBlock& tips = chart.tips;
    tips.contents = in.U8();
    tips.inToolStrip = in.U8();
    tips.trigger = in.U8();
    tips.display = in.U8();
    tips.valueFormat = ReadInlineFormat(in);
    tips.xFormat = ReadInlineFormat(in);
    tips.procedureName = in.PTextField(kProcedureNameField);
  }

  // A format of the value tips keeps its text in the record: the two format bytes and a slot,
  // then (after the second format's slot) the text in 32 bytes.
  static ValueFormat ReadInlineFormat(ByteReader& in) {
    // Takes the reader as a parameter because it runs on the header's copy, not on the stream. An
    // empty text leaves the format without one, so absent and empty texts are the same here,
    // unlike the texts that ReadText reads.
    ValueFormat format;
    format.dateFormat = in.U8();
    format.timeFormat = in.U8();
    in.Skip(4);
    const std::string_view text = in.PTextField(kValueFormatTextField);
    if (!text.empty()) format.text = std::string(text);
    return format;
  }

  Error ReadBlock(std::optional<Bytes>& block) { return ReadLongBlock(in_, block); }

  // Goes through a block so that an absent text and an empty one stay apart: no block leaves the
  // text unset, while a block of no bytes makes it an empty string.
  Error ReadText(std::optional<std::string>& text) {
    std::optional<Bytes> block;
    if (const Error error = ReadBlock(block)) return error;
    if (block) text.emplace(block->begin(), block->end());
    return kNoErr;
  }

  Error ReadLegend(LegendBlock& legend) {
    const int16_t length = in_.I16();
    if (!in_.Ok()) return kErrChartReadPastEnd;
    if (length < 0 || length > kStoredLegendSize) return kErrChartDocumentDamaged;
    // Padded with zeros like the header, so a shorter legend record, even one of length 0, gives
    // zero for the fields it lacks. Only the fixed part comes from this copy; the entries follow
    // in the stream itself.
    Bytes stored(size_t(kStoredLegendSize), 0);
    const ByteSpan bytes = in_.Take(size_t(length));
    if (!in_.Ok()) return kErrChartReadPastEnd;
    std::copy(bytes.begin(), bytes.end(), stored.begin());
    ByteReader in(stored, in_.Order());
    legend.shown = in.U8();
    legend.vertical = in.U8();
    legend.reversed = in.U8();
    legend.textLeft = in.U8();
    legend.horizontalPlace = in.U8();
    legend.verticalPlace = in.U8();
    legend.rect = ReadRect(in);
    legend.frame = ReadPen(in);
    legend.background = ReadFill(in);
    legend.text = ReadTextAttributes(in);
    legend.horizontalMargin = in.I16();
    legend.verticalMargin = in.I16();
    legend.swatchSize = in.I16();
    const int16_t count = in_.I16();
    if (!in_.Ok()) return kErrChartReadPastEnd;
    if (count < 0) return kErrChartDocumentDamaged;
    // An entry takes at least 19 bytes: a fill of 14, the flag, and the 4-byte length of its text.
    // Testing this first keeps a false count from growing the list; the longer entries of version
    // 7 are caught by the end checks that follow.
    if (!in_.Holds(count, 14 + 1 + 4)) return kErrChartReadPastEnd;
    for (int16_t i = 0; i < count; ++i) {
      LegendEntry entry;
      entry.fill = ReadFill(in_);
      // Only documents before version 8 have these bytes, and they lie between the fill and the
      // flag, so the skip has to stay at this place.
      if (version_ < kOldestWithoutLegendExtra) in_.Skip(kVersion7LegendExtra);
      entry.fixedText = in_.U8();
      if (const Error error = ReadBlock(entry.text)) return error;
      legend.entries.push_back(std::move(entry));
    }
    return in_.Ok() ? kNoErr : kErrChartReadPastEnd;
  }

  template <class T, class ReadOne>
  Error ReadTable(std::vector<T>& table, size_t entrySize, ReadOne readOne) {
    // A 16-bit count, then the entries one after another. The entry size must be the number of
    // bytes that readOne consumes, because the check on the remaining bytes is the only one made
    // for the whole table.
    const int16_t count = in_.I16();
    if (!in_.Ok()) return kErrChartReadPastEnd;
    if (count < 0) return kErrChartDocumentDamaged;
    if (!in_.Holds(count, entrySize)) return kErrChartReadPastEnd;
    for (int16_t i = 0; i < count; ++i) table.push_back(readOne(in_));
    return kNoErr;
  }

  Error ReadSeries(std::vector<ChartSeries>& list) {
    const int16_t count = in_.I16();
    if (!in_.Ok()) return kErrChartReadPastEnd;
    if (count < 0) return kErrChartDocumentDamaged;
    // The least a series can take is 14 bytes: the field number (2), the formula's length (4) and
    // the head of the values array (2 + 2 + 4).
    if (!in_.Holds(count, 2 + 4 + 8)) return kErrChartReadPastEnd;
    for (int16_t i = 0; i < count; ++i) {
      ChartSeries series;
      series.sourceField = in_.I16();
      if (const Error error = ReadBlock(series.formula)) return error;
      if (const Error error = ReadArray(series.values)) return error;
      list.push_back(std::move(series));
    }
    return kNoErr;
  }

  Error ReadArray(ChartDataArray& array) {
    // The head is a kind, an element size and a count, 8 bytes together; what follows depends on
    // the kind. A count of 0 is accepted and gives an empty array.
    array.kind = in_.I16();
    const int16_t size = in_.I16();
    array.count = in_.I32();
    if (!in_.Ok()) return kErrChartReadPastEnd;
    const int16_t stored = StoredElementSize(array.kind, size);
    // For kinds of fixed width the stored size must match exactly: a longint array that claims 2
    // bytes per element is refused, since 4 would be read for each.
    if (stored == 0 || size != stored || array.count < 0) return kErrChartDocumentDamaged;
    if (array.kind == kValueText) {
      array.elementSize = size;
      // The element size of 6 says nothing about the stream here: each text is a block with its
      // own length, so 4 bytes per element is the least that must remain.
      if (!in_.Holds(array.count, 4)) return kErrChartReadPastEnd;
      for (int32_t i = 0; i < array.count; ++i)
        if (const Error error = ReadBlock(array.texts.emplace_back())) return error;
      return kNoErr;
    }
    if (!in_.Holds(array.count, size_t(stored))) return kErrChartReadPastEnd;
    if (array.kind == kValueReal) {
      // Reals take 10 bytes in the document but are held as doubles, so the element size in memory
      // differs from the one just read. WriteArray puts the 10 back.
      array.elementSize = sizeof(double);
      for (int32_t i = 0; i < array.count; ++i) array.reals.push_back(ReadExtended(in_));
      return kNoErr;
    }
    array.elementSize = size;
    // The other kinds go into one run of bytes in the machine's order, so the swapping must follow
    // the width of the numbers inside an element, not the width of the element.
    ByteWriter native(kNativeOrder);
    for (int32_t i = 0; i < array.count; ++i) {
      switch (array.kind) {
        case kValueDate:
          // A date is three 16-bit numbers, each put in order by itself; treating the 6 bytes as
          // one value would also exchange the parts.
          for (int part = 0; part < 3; ++part) native.I16(in_.I16());
          break;
        case kValueInteger: native.I16(in_.I16()); break;
        case kValueLongint:
        case kValueTime: native.I32(in_.I32()); break;
        // Alpha and boolean elements are single bytes without an order, so they are copied as they
        // are.
        default: native.Append(in_.Take(size_t(size)));
      }
    }
    array.raw = native.Finish();
    return in_.Ok() ? kNoErr : kErrChartReadPastEnd;
  }

  void ReadFormat(ValueFormat& format) {
    format.dateFormat = in_.U8();
    format.timeFormat = in_.U8();
    // The text does not follow directly. The caller reads it after its own remaining fixed fields,
    // so this method leaves format.text alone.
    in_.Skip(4);  // the slot of the format's text
  }

  AxisBlock ReadAxis() {
    // Takes 30 bytes: two tick bytes, a pen of 16, the position, a rectangle of 8 and two flags.
    // It returns no error; the callers test the reader once all axes and grids are read.
    AxisBlock axis;
    axis.minorTicks = in_.U8();
    axis.majorTicks = in_.U8();
    axis.pen = ReadPen(in_);
    axis.position = in_.I16();
    axis.hitRect = ReadRect(in_);
    axis.reversed = in_.U8();
    axis.crossingFixed = in_.U8();
    return axis;
  }

  GridRecord ReadGrid() {
    GridRecord grid;
    grid.shown = in_.U8();
    grid.spare = in_.U8();
    grid.pen = ReadPen(in_);
    return grid;
  }

  // 26 bytes, then the text of the labels' format.
  Error ReadLabel(LabelBlock& label) {
    // The text's length comes right after the rectangle, so a fixed part cut short is reported
    // before that length is read.
    label.placement = in_.U8();
    label.arrangement = in_.U8();
    label.text = ReadTextAttributes(in_);
    ReadFormat(label.format);
    label.rect = ReadRect(in_);
    if (!in_.Ok()) return kErrChartReadPastEnd;
    return ReadText(label.format.text);
  }

  Error ReadTitle(TitleBlock& title) {
    // A title is a complete label, including its format text, followed by the block of the title
    // itself.
    if (const Error error = ReadLabel(title.label)) return error;
    return ReadBlock(title.title);
  }

  template <size_t N>
  Error ReadLabelsAndTitles(std::array<LabelBlock, N>& labels, std::array<TitleBlock, N>& titles) {
    // All labels come before the first title, not in pairs.
    for (LabelBlock& label : labels)
      if (const Error error = ReadLabel(label)) return error;
    for (TitleBlock& title : titles)
      if (const Error error = ReadTitle(title)) return error;
    return kNoErr;
  }

  Error Read2D(Chart2DPart& part) {
    // The fixed fields, the two counted tables, the data label settings with their text, and then
    // axes, grids, labels and titles. The tables and the text vary in length, so nothing after
    // them has a fixed offset.
    part.categoriesOnTicks = in_.U8();
    part.shadowH = in_.I16();
    part.shadowV = in_.I16();
    part.plotFrame = ReadPen(in_);
    part.plotBackground = ReadFill(in_);
    part.crossingValue = ReadExtended(in_);
    part.crossingCategory = in_.I16();
    if (!in_.Ok()) return kErrChartReadPastEnd;
    if (const Error error = ReadTable(part.labelFills, 14, ReadFill)) return error;
    if (const Error error = ReadTable(part.labelTexts, 10, ReadTextAttributes)) return error;
    DataLabelSettings& labels = part.dataLabels;
    labels.position = in_.U8();
    labels.content = in_.U8();
    labels.orientation = in_.U8();
    labels.spare = in_.U8();
    ReadFormat(labels.format);
    if (!in_.Ok()) return kErrChartReadPastEnd;
    if (const Error error = ReadText(labels.format.text)) return error;
    for (AxisBlock& axis : part.axes) axis = ReadAxis();
    for (GridRecord& grid : part.grids) grid = ReadGrid();
    if (!in_.Ok()) return kErrChartReadPastEnd;
    return ReadLabelsAndTitles(part.labels, part.titles);
  }

  Error Read3D(Chart3DPart& part) {
    // Everything up to the labels has a fixed size and no counts, so one test of the reader after
    // the grids covers all of it.
    part.viewAngle = in_.I32();
    part.elevation = in_.I32();
    part.laidOutSeries = in_.I16();
    part.categoriesOnTicks = in_.U8();
    part.seriesOnTicks = in_.U8();
    for (WallRecord& wall : part.walls) {
      wall.pen = ReadPen(in_);
      wall.fill = ReadFill(in_);
    }
    for (int32_t& value : part.projection) value = in_.I32();
    for (AxisBlock& axis : part.axes) axis = ReadAxis();
    for (GridRecord& grid : part.grids) grid = ReadGrid();
    if (!in_.Ok()) return kErrChartReadPastEnd;
    return ReadLabelsAndTitles(part.labels, part.titles);
  }

  // Borrowed, not owned: the caller's reader is moved on and must outlive this object.
  ByteReader& in_;
  // Matters only for the legend's entries; the other sections have one layout for all versions
  // that are read.
  int32_t version_;
};

// Mirrors ChartReader section by section and always writes the newest layout: the full header and
// legend, and entries without the extra bytes of version 7.
class ChartWriter {
 public:
  explicit ChartWriter(ByteWriter& out) : out_(out) {}

  // An error can come after the header, the legend or more has been written, so the caller has to
  // discard the output when this fails.
  Error Write(const ChartRecord& chart) {
    // The 2D byte is written twice, here and again as the third byte of the header. Reading
    // decides by this one and skips the other.
    out_.U8(chart.Is2D());
    out_.I16(kStoredHeaderSize);
    WriteHeader(chart);
    WriteLegend(chart.legend);
    // Counts are stored in 16 signed bits: 32767 entries fit, while 32768 would turn negative and
    // be refused on reading.
    if (!Counted(chart.seriesFills.size()) || !Counted(chart.seriesPens.size()) ||
        !Counted(chart.series.size()))
      return kErrChartDocumentDamaged;
    out_.I16(int16_t(chart.seriesFills.size()));
    for (const FillAttributes& fill : chart.seriesFills) WriteFill(out_, fill);
    out_.I16(int16_t(chart.seriesPens.size()));
    for (const PenAttributes& pen : chart.seriesPens) WritePen(out_, pen);
    out_.I16(int16_t(chart.series.size()));
    for (const ChartSeries& series : chart.series) {
      out_.I16(series.sourceField);
      Block(series.formula);
      WriteArray(series.values);
    }
    WriteArray(chart.categories);
    WriteArray(chart.seriesNames);
    if (const auto* part = std::get_if<Chart2DPart>(&chart.part)) {
      // Tested here because Write2D returns no error and narrows both counts without looking.
      if (!Counted(part->labelFills.size()) || !Counted(part->labelTexts.size()))
        return kErrChartDocumentDamaged;
      Write2D(*part);
    } else {
      Write3D(std::get<Chart3DPart>(chart.part));
    }
    Block(chart.tail);
    return kNoErr;
  }

 private:
  static bool Counted(size_t count) { return count <= size_t(INT16_MAX); }

  void WriteHeader(const ChartRecord& chart) {
    out_.I8(chart.kind);
    out_.U8(chart.changed);
    out_.U8(chart.Is2D());
    out_.U8(chart.placement);
    out_.I32(chart.selectedPart);
    for (const Rect& rect : {chart.frame, chart.bounds, chart.plot}) WriteRect(out_, rect);
    out_.U8(chart.mergeCategories);
    out_.U8(chart.mergedSeriesNames);
    out_.U8(chart.scaleKind);
    out_.U8(chart.threeFieldSource);
    for (const int16_t value :
         {chart.table, chart.categoryField, chart.seriesField, chart.valueField})
      out_.I16(value);
    for (const uint8_t flag : chart.automatic) out_.U8(flag);
    for (const double value :
         {chart.dataMinimum, chart.dataMaximum, chart.axisMinimum, chart.axisMaximum})
      WriteExtended(out_, value);
    out_.I16(chart.minorStepUnit);
    WriteExtended(out_, chart.minorStep);
    out_.I16(chart.majorStepUnit);
    WriteExtended(out_, chart.majorStep);
    WriteExtended(out_, chart.pixelsPerUnit);
    // The record's own format version is written, not a current one. With a value below 2, the
    // value tips written after it are replaced by defaults on the next reading.
    out_.I32(chart.formatVersion);
    for (const uint8_t value : {chart.categoryInterval, chart.seriesInterval,
                                chart.autoCategoryInterval, chart.autoSeriesInterval})
      out_.U8(value);
    const ValueTipBlock& tips = chart.tips;
    for (const uint8_t value : {tips.contents, tips.inToolStrip, tips.trigger, tips.display})
      out_.U8(value);
    InlineFormat(tips.valueFormat);
    InlineFormat(tips.xFormat);
    out_.PTextField(tips.procedureName.View(), kProcedureNameField);
  }

  void InlineFormat(const ValueFormat& format) {
    out_.U8(format.dateFormat);
    out_.U8(format.timeFormat);
    // Four zero bytes hold the place of the slot that ReadInlineFormat skips.
    out_.U32(0);
    // The text is cut to 31 characters to fit its field of 32 bytes, so one of 40 loses its last
    // nine. An absent text is written as an empty one.
    out_.PTextField(format.text ? std::string_view(*format.text).substr(0, 31) : std::string_view(),
                    kValueFormatTextField);
  }

  void Block(const std::optional<Bytes>& block) {
    if (!block) {
      // A length of -1 marks an absent block, while an empty one has length 0; a formula or title
      // that is not there thus stays distinct from an empty one.
      out_.I32(-1);
      return;
    }
    out_.I32(int32_t(block->size()));
    out_.Append(*block);
  }
  void Text(const std::optional<std::string>& text) {
    if (!text) {
      out_.I32(-1);
      return;
    }
    out_.I32(int32_t(text->size()));
    out_.Text(*text);
  }

  void WriteLegend(const LegendBlock& legend) {
    out_.I16(kStoredLegendSize);
    for (const uint8_t value : {legend.shown, legend.vertical, legend.reversed, legend.textLeft,
                                legend.horizontalPlace, legend.verticalPlace})
      out_.U8(value);
    WriteRect(out_, legend.rect);
    WritePen(out_, legend.frame);
    WriteFill(out_, legend.background);
    WriteTextAttributes(out_, legend.text);
    for (const int16_t value : {legend.horizontalMargin, legend.verticalMargin, legend.swatchSize})
      out_.I16(value);
    // These four bytes bring the fixed part from 60 to the 64 announced above; the entry count
    // must start right after them.
    out_.U32(0);  // the entry list's slot
    // Entries beyond 32767 are left out without an error, unlike the fills, pens and series. The
    // loop below has the same limit, so the count and the entries written agree.
    out_.I16(int16_t(std::min(legend.entries.size(), size_t(INT16_MAX))));
    for (size_t i = 0; i < legend.entries.size() && i < size_t(INT16_MAX); ++i) {
      WriteFill(out_, legend.entries[i].fill);
      out_.U8(legend.entries[i].fixedText);
      Block(legend.entries[i].text);
    }
  }

  void WriteArray(const ChartDataArray& array) {
    out_.I16(array.kind);
    if (array.kind == kValueReal) {
      // The width in the document, not array.elementSize, which is the size of a double after
      // reading.
      out_.I16(10);
      out_.I32(int32_t(array.reals.size()));
      for (const double value : array.reals) WriteExtended(out_, value);
      return;
    }
    out_.I16(array.elementSize);
    if (array.kind == kValueText) {
      out_.I32(int32_t(array.texts.size()));
      for (const auto& text : array.texts) Block(text);
      return;
    }
    // At least 1, so that an element size of 0 does not lead to a division by zero.
    const size_t size = size_t(std::max<int16_t>(array.elementSize, 1));
    // The count comes from the bytes held, not from array.count, so it always matches what is
    // written: 24 bytes of dates at 6 each give 4. Bytes that do not fill a whole element are
    // dropped.
    const int32_t count = int32_t(array.raw.size() / size);
    out_.I32(count);
    ByteReader native(array.raw, kNativeOrder);
    for (int32_t i = 0; i < count; ++i) {
      switch (array.kind) {
        // Takes the numbers apart by the same widths as ReadArray, from the machine's order into
        // the stream's; a new kind of number needs a case in both.
        case kValueDate:
          for (int part = 0; part < 3; ++part) out_.I16(native.I16());
          break;
        case kValueInteger: out_.I16(native.I16()); break;
        case kValueLongint:
        case kValueTime: out_.I32(native.I32()); break;
        default: out_.Append(native.Take(size));
      }
    }
  }

  void Format(const ValueFormat& format) {
    out_.U8(format.dateFormat);
    out_.U8(format.timeFormat);
    // Only the empty slot is written; the caller must write the text where the reader looks for
    // it, after the label's rectangle or directly after the data labels' format.
    out_.U32(0);
  }
  void Axis(const AxisBlock& axis) {
    out_.U8(axis.minorTicks);
    out_.U8(axis.majorTicks);
    WritePen(out_, axis.pen);
    out_.I16(axis.position);
    WriteRect(out_, axis.hitRect);
    out_.U8(axis.reversed);
    out_.U8(axis.crossingFixed);
  }
  void Grid(const GridRecord& grid) {
    out_.U8(grid.shown);
    out_.U8(grid.spare);
    WritePen(out_, grid.pen);
  }
  void Label(const LabelBlock& label) {
    out_.U8(label.placement);
    out_.U8(label.arrangement);
    WriteTextAttributes(out_, label.text);
    Format(label.format);
    WriteRect(out_, label.rect);
    Text(label.format.text);
  }
  template <size_t N>
  void LabelsAndTitles(const std::array<LabelBlock, N>& labels,
                       const std::array<TitleBlock, N>& titles) {
    for (const LabelBlock& label : labels) Label(label);
    for (const TitleBlock& title : titles) {
      Label(title.label);
      Block(title.title);
    }
  }

  void Write2D(const Chart2DPart& part) {
    // Must keep to the order of Read2D. The two table sizes are narrowed to 16 bits here, so Write
    // has to have tested them before.
    out_.U8(part.categoriesOnTicks);
    out_.I16(part.shadowH);
    out_.I16(part.shadowV);
    WritePen(out_, part.plotFrame);
    WriteFill(out_, part.plotBackground);
    WriteExtended(out_, part.crossingValue);
    out_.I16(part.crossingCategory);
    out_.I16(int16_t(part.labelFills.size()));
    for (const FillAttributes& fill : part.labelFills) WriteFill(out_, fill);
    out_.I16(int16_t(part.labelTexts.size()));
    for (const TextAttributes& text : part.labelTexts) WriteTextAttributes(out_, text);
    const DataLabelSettings& labels = part.dataLabels;
    for (const uint8_t value : {labels.position, labels.content, labels.orientation, labels.spare})
      out_.U8(value);
    Format(labels.format);
    Text(labels.format.text);
    for (const AxisBlock& axis : part.axes) Axis(axis);
    for (const GridRecord& grid : part.grids) Grid(grid);
    LabelsAndTitles(part.labels, part.titles);
  }

  void Write3D(const Chart3DPart& part) {
    out_.I32(part.viewAngle);
    out_.I32(part.elevation);
    out_.I16(part.laidOutSeries);
    out_.U8(part.categoriesOnTicks);
    out_.U8(part.seriesOnTicks);
    for (const WallRecord& wall : part.walls) {
      WritePen(out_, wall.pen);
      WriteFill(out_, wall.fill);
    }
    for (const int32_t value : part.projection) out_.I32(value);
    for (const AxisBlock& axis : part.axes) Axis(axis);
    for (const GridRecord& grid : part.grids) Grid(grid);
    LabelsAndTitles(part.labels, part.titles);
  }

  // Borrowed from the caller; the byte order of the output is the one this writer was made with.
  ByteWriter& out_;
};

}  // namespace

// The reader is left just behind the chart when this succeeds. The version is that of the whole
// document, not the chart's own format version, which is stored in its header.
Error ReadChartData(ByteReader& in, int32_t version, ChartRecord& chart) {
  return ChartReader(in, version).Read(chart);
}

// On an error the output may already hold part of the chart.
Error WriteChartData(ByteWriter& out, const ChartRecord& chart) {
  return ChartWriter(out).Write(chart);
}

}  // namespace zq
