#pragma once

#include "platform/memory/bytes.h"

namespace zq::hostile {

// Reads the bytes as what the chart module takes from files and fields: chart data in a text
// table, the stored tails of the 2D and 3D kinds (sized, laid out, drawn and hit), a chart
// document or blob patched by the input (the first byte picks which: shapes and a group; a text,
// a picture and a bitmap, upright and turned; or a chart of one kind; then three bytes a patch:
// where, in two bytes, and the new byte), the same patches on a 3D chart whose heights and view
// angles stand at the ends of their ranges, and a picture file. None may crash, hang or read
// outside the bytes; a read that fails leaves the area as it was, and one that succeeds gives
// objects that are drawn, hit, written and read back whole.
void TryChartFiles(ByteSpan input);

}  // namespace zq::hostile
