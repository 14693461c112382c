/*
 * Gives the rest of the chart code plain calls for the numbered messages that a chart's kind
 * answers. Send or Ask hands each message to DispatchChartMessage, which picks the handler by
 * chart.kind, so the record must carry the right kind before a call is made. Where a call builds a
 * block, that block lives only until the message returns, and getters bring its contents back to
 * the caller. Send keeps the error and drops the result, while Ask does the reverse.
 */
#include "chart/objects/chart_calls.h"

#include "platform/system/error.h"

namespace zq {
namespace {

Error Send(ChartArea& area, int16_t message, const ChartMessageArgument& argument,
           ChartRecord& chart) {
  int32_t result = 0;
  return DispatchChartMessage(area, message, argument, result, chart);
}

// The message's result as a flag; its error is dropped.
bool Ask(ChartArea& area, int16_t message, const ChartMessageArgument& argument,
         ChartRecord& chart) {
  // A refused message leaves 0 here, so a kind that does not answer the message reads as a plain
  // false.
  int32_t result = 0;
  IgnoreError(DispatchChartMessage(area, message, argument, result, chart));
  return result != 0;
}

// Getters pass mask 0, setters the bits of the fields to change. The attributes are copied in, so
// the caller's record changes only when a getter copies the block back.
template <class Attributes>
PartAttributeBlock<Attributes> BlockFor(ChartPartAddress part, int16_t mask,
                                        const Attributes& attributes) {
  return {.mask = mask, .attributes = attributes, .partClass = part.partClass, .code = part.code};
}

}  // namespace

// The tail must be in place before the recompute, which runs on the finished record. When loading
// fails the recompute is skipped and the error goes back.
Error LoadChartRecordTail(ChartArea& area, const Bytes* storedTail, ChartRecord& chart) {
  if (const Error error = Send(area, kChartSizeRecord, storedTail, chart)) return error;
  RecomputeChart(area, chart);
  return kNoErr;
}

Error ChangeChartKind(ChartArea& area, int8_t kind, ChartRecord& chart) {
  // Choosing the present kind again keeps the tail and the selected part.
  if (chart.kind == kind) return kNoErr;
  const int8_t old = chart.kind;
  // The dispatcher finds the handler by this field, so the new kind is set just for the question
  // and the old one is put back whatever the answer.
  chart.kind = kind;
  const Error refused = Send(area, kChartAcceptData, {}, chart);
  chart.kind = old;
  if (refused) return refused;
  // The tail is freed while the record still carries the old kind; otherwise the new kind's
  // handler would be asked to free a tail that it did not make.
  IgnoreError(Send(area, kChartFreeTail, {}, chart));
  chart.tail.reset();
  chart.kind = kind;
  // Part ids come from the kind's own hit test, so a selection made under the old kind is not
  // carried over.
  chart.selectedPart = 0;
  // No stored image is passed, so the new kind makes its defaults. An error from this step returns
  // with the new kind already set.
  return Send(area, kChartSizeRecord, {}, chart);
}

void SetChartFrame(ChartArea& area, const Rect& frame, ChartRecord& chart) {
  // The frame is stored first because the message carries no rectangle: the relayout that follows
  // it works from the record.
  chart.frame = frame;
  IgnoreError(Send(area, kChartFrameChanged, {}, chart));
}

void RecomputeChart(ChartArea& area, ChartRecord& chart) {
  IgnoreError(Send(area, kChartRecompute, {}, chart));
}

Error SetChartData(ChartArea& area, ChartDataBlock& data, ChartRecord& chart) {
  return Send(area, kChartTakeData, &data, chart);
}

void LayoutChart(ChartArea& area, ChartRecord& chart) {
  IgnoreError(Send(area, kChartLayout, {}, chart));
}

void SetChartLegendShown(ChartArea& area, bool shown, ChartRecord& chart) {
  chart.legend.shown = shown ? 1 : 0;
  LayoutChart(area, chart);
}

bool IsChartHorizontal(ChartArea& area, ChartRecord& chart) {
  return Ask(area, kChartIsHorizontal, {}, chart);
}

Error GetChartOptions(ChartArea& area, std::vector<int16_t>& options, ChartRecord& chart) {
  ChartOptionsBlock block;
  const Error error = Send(area, kChartGetOptions, &block, chart);
  // The vector is replaced even on an error, so a refused message does not leave the old options
  // in it.
  options = std::move(block.values);
  return error;
}

void SetChartOptions(ChartArea& area, const std::vector<int16_t>& options, ChartRecord& chart) {
  // The kind works on a copy, so values that it puts right do not reach the caller.
  ChartOptionsBlock block{options};
  IgnoreError(Send(area, kChartSetOptions, &block, chart));
}

bool RunChartOptionsDialog(ChartArea& area, int32_t screen, ChartRecord& chart) {
  return Ask(area, kChartRunOptionsDialog, screen, chart);
}

bool GetPartPen(ChartArea& area, ChartPartAddress part, PenAttributes& pen, ChartRecord& chart) {
  // The block starts from the caller's pen, and the pen is written only after a yes; a part
  // without a pen leaves it untouched.
  PartPenBlock block = BlockFor(part, 0, pen);
  if (!Ask(area, kChartGetPartPen, &block, chart)) return false;
  pen = block.attributes;
  return true;
}

bool SetPartPen(ChartArea& area, ChartPartAddress part, int16_t mask, const PenAttributes& pen,
                ChartRecord& chart) {
  // The mask uses the part bits, so 12 asks for colour (4) and width (8). If the kind changes just
  // the colour it answers 4, which is reported as true.
  PartPenBlock block = BlockFor(part, mask, pen);
  return Ask(area, kChartSetPartPen, &block, chart);
}

bool GetPartFill(ChartArea& area, ChartPartAddress part, FillAttributes& fill, ChartRecord& chart) {
  PartFillBlock block = BlockFor(part, 0, fill);
  if (!Ask(area, kChartGetPartFill, &block, chart)) return false;
  fill = block.attributes;
  return true;
}

bool SetPartFill(ChartArea& area, ChartPartAddress part, int16_t mask, const FillAttributes& fill,
                 ChartRecord& chart) {
  PartFillBlock block = BlockFor(part, mask, fill);
  return Ask(area, kChartSetPartFill, &block, chart);
}

bool GetPartText(ChartArea& area, ChartPartAddress part, ExternalTextAttributes& text,
                 ChartRecord& chart) {
  PartTextBlock block = BlockFor(part, 0, text);
  if (!Ask(area, kChartGetPartText, &block, chart)) return false;
  text = block.attributes;
  return true;
}

bool SetPartText(ChartArea& area, ChartPartAddress part, int16_t mask,
                 const ExternalTextAttributes& text, ChartRecord& chart) {
  PartTextBlock block = BlockFor(part, mask, text);
  return Ask(area, kChartSetPartText, &block, chart);
}

Error GetChartPartPicture(ChartArea& area, ChartPartAddress part, std::optional<Bytes>& picture,
                          ChartRecord& chart) {
  PartPictureBlock block{.partClass = part.partClass, .code = part.code};
  const Error error = Send(area, kChartGetPartPicture, &block, chart);
  picture = std::move(block.picture);
  return error;
}

Error SetChartPartPicture(ChartArea& area, uint8_t flag, ChartPartAddress part, Bytes picture,
                          ChartRecord& chart) {
  PartPictureBlock block{
      .picture = std::move(picture), .flag = flag, .partClass = part.partClass, .code = part.code};
  return Send(area, kChartSetPartPicture, &block, chart);
}

ChartPartAddress GetSelectedChartPart(ChartArea& area, ChartRecord& chart) {
  SelectedPartBlock block;
  // With the error dropped, a kind that does not answer yields the block's initial class and code.
  IgnoreError(Send(area, kChartGetSelectedPart, &block, chart));
  return {block.partClass, block.code};
}

Error GetChartShadow(ChartArea& area, int16_t& h, int16_t& v, ChartRecord& chart) {
  // Seeding the block with the caller's offsets means that a chart without a shadow answers 55 and
  // leaves h and v as they were.
  ShadowBlock block{h, v};
  const Error error = Send(area, kChartGetShadow, &block, chart);
  h = block.h;
  v = block.v;
  return error;
}

Error SetChartShadow(ChartArea& area, int16_t h, int16_t v, ChartRecord& chart) {
  ShadowBlock block{h, v};
  return Send(area, kChartSetShadow, &block, chart);
}

Error GetChartDataLabels(ChartArea& area, DataLabelBlock& labels, ChartRecord& chart) {
  // The caller's own block is sent, so what the kind writes is there on return with no copying
  // back.
  return Send(area, kChartGetDataLabels, &labels, chart);
}

Error SetChartDataLabels(ChartArea& area, DataLabelBlock& labels, ChartRecord& chart) {
  return Send(area, kChartSetDataLabels, &labels, chart);
}

bool UndoChartPartChange(ChartArea& area, ChartRecord& chart) {
  return Ask(area, kChartUndoPartChange, {}, chart);
}

void MarkChartChanged(ChartRecord& chart) { chart.changed = 1; }

}  // namespace zq
