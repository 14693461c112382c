#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "chart/objects/chart_messages.h"
#include "chart/objects/chart_record.h"
#include "chartengine/parts/chart_parts.h"

// The parts of a 3D chart and the series tables of its faces.
//
// A part id holds the class in its high word and the index in its low word. The data's faces are
// numbered face-major in the series tables: face f (from 0) of series s (from 0) is entry
// f x n + s + 1, with n series. Callers name parts by a class and a code: for the data the code
// is series number x 100 + face code, where face codes name faces whatever the kind (1 front,
// 3 right side, 4 top, ...).

namespace zq {

struct ChartArea;

enum Part3DClass : int16_t {
  kPart3DNone = 0,
  kPart3DWall = 1,  // 1 back, 2 left, 3 floor
  kPart3DLegend = 2,
  kPart3DLabels = 4,  // 0 category, 1 value, 2 series
  kPart3DTitle = 5,
  kPart3DMajorGrid = 6,
  kPart3DMinorGrid = 7,  // only the value axis's is drawn
  kPart3DFace = 8,       // an entry of the series tables
};
enum Axis3D : int16_t { kAxis3DCategory = 0, kAxis3DValue = 1, kAxis3DSeries = 2 };

// The index of a 3D part: face entries run past 32767 with three faces a series.
constexpr int32_t Part3DIndexOf(int32_t part) { return int32_t(uint16_t(part)); }

// A caller's part, decoded: a face code of 0 on a class-8 part means the kind's first face when
// reading and, on the kinds with three faces, every face of the series when changing.
struct Part3DAddress {
  int16_t partClass = kPart3DNone;
  int32_t index = 0;
  int16_t faceCode = 0;
  constexpr bool operator==(const Part3DAddress&) const = default;
};

// The caller's class and code as a part; class 0 when they name none. Axis codes exchange 1 and
// 2 (the caller numbers the series axis 1 and the value axis 2). A class-8 index is the series
// number (1 to 32767) until the kind turns it into an entry by the face code.
Part3DAddress PartCodeToPart3D(int16_t partClass, int32_t code);
// The caller's code of a part: face entries as series x 100 + the face code of their block.
int32_t PartToPartCode3D(int32_t part, std::span<const int16_t> faceCodes, int32_t seriesCount);

// The series tables hold k entries a series; rebuilt when the series count changed. New fills
// come from the palette (series s of every face gets entry s while there are no more series
// than entries), and the old fills and pens are kept at their faces. Both tables are built
// before either replaces its old one. The legend then follows the series names and fills.
void SyncSeriesTables3D(std::span<const FillAttributes> palette, int16_t facesPerSeries,
                        ChartRecord& chart);

// The record takes the new data when it holds at least the minimum categories (else 27) and
// series (else 29); the caller keeps it then. On success the three arrays are exchanged with the
// record's old ones, the series tables follow and the data range is recomputed.
Error ReplaceChartData3D(ChartArea& area, std::span<const FillAttributes> palette,
                         int32_t minimumCategories, int32_t minimumSeries, int16_t facesPerSeries,
                         std::vector<ChartSeries>& series, ChartDataArray& categories,
                         ChartDataArray& names, ChartRecord& chart);

// The numbers of categories and series that the record really holds.
int32_t CategoryCount3D(const ChartRecord& chart);
int32_t SeriesCount3D(const ChartRecord& chart);

}  // namespace zq
