#pragma once

#include <cstdint>

#include "chart/chart_area.h"
#include "chart/objects/chart_messages.h"
#include "chart/objects/chart_record.h"

// What the kinds' handlers share in answering messages: new data (13), the settings a record
// must keep after a change of kind (3), and the value-tip (36, 37) and data-label (32, 33)
// settings.

namespace zq {

// Takes the block's data into the record, the old data going back in the block; 27 (and
// nothing taken) when the block has fewer categories than the kind needs.
Error ReplaceChartData(ChartArea& area, int32_t minimumCategories, ChartDataBlock& data,
                       ChartRecord& chart);

// The data-label position and content that the kind allows (2D records).
void SetChartKindDefaults(ChartRecord& chart);
// The value-tip bytes that the record's kind allows.
void CheckValueTipSettings(ChartRecord& chart);

void GetValueTipSettings(const ValueTipBlock& tips, ValueTipSettingsBlock& out);
// Copies the bytes, checks them for the kind, parses the two formats and takes the procedure
// name (at most 15 characters).
void SetValueTipSettings(ChartArea& area, ChartRecord& chart, const ValueTipSettingsBlock& in,
                         ValueTipBlock& tips);

// Position 0..10, content 1..5 (the record keeps it from 0), orientation 0..3; a field outside
// its range is left as it was.
// The format's text is given when the block asks for it (up to 255 characters).
Error GetDataLabelSettings(ChartArea& area, DataLabelBlock& block, const ChartRecord& chart);
Error SetDataLabelSettings(ChartArea& area, const DataLabelBlock& block, ChartRecord& chart);

}  // namespace zq
