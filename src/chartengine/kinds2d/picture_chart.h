#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "chart/chart_area.h"
#include "chart/objects/chart_messages.h"
#include "chart/objects/chart_record.h"
#include "chartengine/kinds2d/bar_charts.h"
#include "chartengine/kinds2d/column_chart.h"

// The picture chart (kind 3): a column chart whose bars show their series' picture, once,
// stretched or repeated, aligned inside the bar. Everything but the bars' drawing, the legend's
// swatches, the options and the tail is the column chart's.

namespace zq {

enum PictureAlignment : uint8_t { kAlignStart = 0, kAlignCentre = 1, kAlignEnd = 2 };
enum PictureFit : uint8_t { kFitOnce = 0, kFitStretched = 1, kFitRepeated = 2 };

// The tail, as stored (in the machine's order): the bar settings, the picture settings, the
// series' pictures.
struct PictureChartTail {
  BarSettings bars;
  uint8_t horizontalAlignment = kAlignCentre;
  uint8_t verticalAlignment = kAlignEnd;
  uint8_t horizontalFit = kFitOnce;
  uint8_t verticalFit = kFitStretched;
  std::vector<std::optional<Bytes>> pictures;  // one a series; none: no picture
  bool operator==(const PictureChartTail&) const = default;
};
inline constexpr size_t kPictureTailHeaderSize = 18;
inline constexpr int16_t kFirstSeriesPicture = 14700;
inline constexpr int16_t kSeriesPictureCount = 50;

// Reads within the stored bytes: a count or a size that runs past them ends the pictures there.
// A tail from the other byte order has its words and sizes, and each picture's header, turned.
PictureChartTail ReadPictureChartTail(const std::optional<Bytes>& tail, ByteOrder order);
Bytes WritePictureChartTail(const PictureChartTail& tail);

// The picture chart's messages, by its table; the registry sends kind 3 here.
ChartKindMessages HandlePictureChartMessage;

// Series k takes 'PICT' 14700 + k (from 14700 again after 14749); a missing one takes 14700 and
// the numbering goes on from 14701.
Error LoadDefaultSeriesPictures(size_t series, std::vector<std::optional<Bytes>>& pictures);
Error InitPictureChartTail(ChartArea& area, ChartRecord& chart);

std::vector<int16_t> GetPictureChartOptions(const ChartRecord& chart);
void SetPictureChartOptions(ChartArea& area, const std::vector<int16_t>& options,
                            ChartRecord& chart);
bool DoPictureChartOptionsDialog(ChartArea& area, ChartRecord& chart);
int32_t GetPictureChartMenuMask(const ChartRecord& chart);

// The copies of the picture that fill the bar, by the tail's alignment and fit.
std::vector<Rect> PictureCopies(const Rect& bar, const Rect& pictureFrame,
                                const PictureChartTail& tail);
void DrawPictureChart(ChartArea& area, ChartRecord& chart);

}  // namespace zq
