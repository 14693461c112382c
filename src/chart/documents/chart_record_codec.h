#pragma once

#include "chart/objects/chart_record.h"
#include "platform/memory/byte_reader.h"
#include "platform/memory/byte_writer.h"
#include "platform/system/error.h"

// The chart data that follows a chart object's record in documents and blobs: the is-2D byte,
// the common header, the legend, the series tables and arrays, the 2D or 3D part and the kind's
// tail. Version 7 documents carry 16 more bytes a legend entry.

namespace zq {

[[nodiscard]] Error ReadChartData(ByteReader& in, int32_t version, ChartRecord& chart);
[[nodiscard]] Error WriteChartData(ByteWriter& out, const ChartRecord& chart);

}  // namespace zq
