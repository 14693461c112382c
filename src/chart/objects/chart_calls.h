#pragma once

#include <optional>

#include "chart/objects/chart_messages.h"

// The calls that everything outside the kinds makes of a chart: each packs its message's block
// and sends it to the chart's kind. Those that answer a flag drop the handler's error.

namespace zq {

struct ChartPartAddress {
  int16_t partClass = 0;
  int32_t code = 0;
};

Error LoadChartRecordTail(ChartArea& area, const Bytes* storedTail, ChartRecord& chart);
// Within a family: the new kind first accepts the record's data (message 3); a refusal leaves the
// record as it was. Then the old kind frees its tail and the new one makes its default tail.
Error ChangeChartKind(ChartArea& area, int8_t kind, ChartRecord& chart);
void SetChartFrame(ChartArea& area, const Rect& frame, ChartRecord& chart);
void RecomputeChart(ChartArea& area, ChartRecord& chart);
// The chart takes the data on success; the block keeps it on failure.
Error SetChartData(ChartArea& area, ChartDataBlock& data, ChartRecord& chart);
void LayoutChart(ChartArea& area, ChartRecord& chart);
void SetChartLegendShown(ChartArea& area, bool shown, ChartRecord& chart);
bool IsChartHorizontal(ChartArea& area, ChartRecord& chart);
Error GetChartOptions(ChartArea& area, std::vector<int16_t>& options, ChartRecord& chart);
void SetChartOptions(ChartArea& area, const std::vector<int16_t>& options, ChartRecord& chart);
bool RunChartOptionsDialog(ChartArea& area, int32_t screen, ChartRecord& chart);
bool GetPartPen(ChartArea& area, ChartPartAddress part, PenAttributes& pen, ChartRecord& chart);
bool SetPartPen(ChartArea& area, ChartPartAddress part, int16_t mask, const PenAttributes& pen,
                ChartRecord& chart);
bool GetPartFill(ChartArea& area, ChartPartAddress part, FillAttributes& fill, ChartRecord& chart);
bool SetPartFill(ChartArea& area, ChartPartAddress part, int16_t mask, const FillAttributes& fill,
                 ChartRecord& chart);
bool GetPartText(ChartArea& area, ChartPartAddress part, ExternalTextAttributes& text,
                 ChartRecord& chart);
bool SetPartText(ChartArea& area, ChartPartAddress part, int16_t mask,
                 const ExternalTextAttributes& text, ChartRecord& chart);
Error GetChartPartPicture(ChartArea& area, ChartPartAddress part, std::optional<Bytes>& picture,
                          ChartRecord& chart);
// The part takes the picture on success.
Error SetChartPartPicture(ChartArea& area, uint8_t flag, ChartPartAddress part, Bytes picture,
                          ChartRecord& chart);
ChartPartAddress GetSelectedChartPart(ChartArea& area, ChartRecord& chart);
Error GetChartShadow(ChartArea& area, int16_t& h, int16_t& v, ChartRecord& chart);
Error SetChartShadow(ChartArea& area, int16_t h, int16_t v, ChartRecord& chart);
Error GetChartDataLabels(ChartArea& area, DataLabelBlock& labels, ChartRecord& chart);
Error SetChartDataLabels(ChartArea& area, DataLabelBlock& labels, ChartRecord& chart);
// The chart's own undo of its last part change (a second call redoes it); true when it did.
bool UndoChartPartChange(ChartArea& area, ChartRecord& chart);
void MarkChartChanged(ChartRecord& chart);

}  // namespace zq
