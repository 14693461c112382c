#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "chart/chart_area.h"
#include "chart/objects/chart_kind.h"
#include "chart/objects/chart_messages.h"
#include "chart/objects/chart_record.h"
#include "chartengine/kinds3d/faces_3d.h"
#include "chartengine/kinds3d/parts_3d.h"

// The six 3D kinds share one body: the frame, the layout, the parts and
// their attributes, hit tests, marks, value tips and the series tables are
// common; a kind gives its tail and options, its faces, its minimum data and
// how its face codes name its faces.

namespace zq {

// A kind's data routine: mode 0 draws, 1 marks the faces of `index`, 2 hit-tests the point and
// sets `index` to the entry found (0 for none) and `hit` to what was found.
using KindDataRoutine3D = void (*)(ChartArea& area, int16_t mode, Point point, int32_t& index,
                                   FaceHit* hit, ChartRecord& chart);
// A kind's data hit routine: the part id of the data under the point, 0 for none.
using KindDataHitRoutine3D = int32_t (*)(ChartArea& area, Point point, ChartRecord& chart);

struct Kind3D {
  int8_t kind = 0;
  int16_t facesPerSeries = 1;
  // Face codes 0 to 5: the face (0 to 2) that each names, -1 for none.
  std::array<int8_t, 6> faceOfCode{};
  std::array<int16_t, 3> faceCodes{};  // of faces 0 to 2, for message 26
  bool changesEveryFaceOnZero = false;
  bool surfaceEntries = false;  // face 1 is the band's end, face 2 the one front skirt
  int32_t minimumCategories = 1, minimumSeries = 1;
  bool checksMinimumOnDefaults = false;
  uint8_t categoriesOnTicks = 0, seriesOnTicks = 0;
  bool linksMenuItem = true;  // the menu mask keeps the Links item
  size_t tailSize = 0;
  std::vector<size_t> tailWords;  // offsets of the tail's 16-bit fields
  Bytes (*defaultTail)() = nullptr;
  KindDataRoutine3D data = nullptr;
  KindDataHitRoutine3D dataHit = nullptr;
  std::vector<int16_t> (*options)(const ChartRecord& chart) = nullptr;
  void (*setOptions)(std::span<const int16_t> values, ChartRecord& chart) = nullptr;
  bool (*optionsDialog)(ChartArea& area, ChartRecord& chart) = nullptr;
};

// The kind that answers for a 3D kind's table: the common body over it. The table outlives the
// kind.
std::unique_ptr<ChartKind> MakeChart3DKind(const Kind3D& kind);

// The entries that a caller's class-8 part names: the series number and face
// code turned into entries by the kind's face rule; every face of the series
// when changing with face code 0 on a kind with three faces. Empty when it
// names none.
std::vector<int32_t> FaceEntries3D(const Kind3D& kind, const Part3DAddress& part, bool changing,
                                   const ChartRecord& chart);

// The data routines' walk over a kind's faces, by the mode.
void WalkFaces3D(const Faces3D& faces, ChartArea& area, int16_t mode, Point point, int32_t& index,
                 FaceHit* hit, ChartRecord& chart);
// The data hit routine around a kind's data routine: its hit test with a normal black pen.
int32_t HitTestData3D(KindDataRoutine3D data, ChartArea& area, Point point, ChartRecord& chart);
int32_t HitTestChart3D(const Kind3D& kind, ChartArea& area, Point point, ChartRecord& chart);
bool HitTestGrids3D(ChartArea& area, int16_t& partClass, int16_t& index, Point point,
                    ChartRecord& chart);
bool HitTestWalls3D(ChartArea& area, int16_t& wall, Point point, const ChartRecord& chart);
void DrawPartSelectionMarks3D(ChartArea& area, ChartRecord& chart);
void MarkWall3D(ChartArea& area, int16_t wall, const ChartRecord& chart);

// A part's attributes; false (or 0) when the part has none. Changes keep one
// level of undo.
bool GetPartPenAttributes3D(int16_t partClass, int32_t index, PenAttributes& out,
                            const ChartRecord& chart);
bool GetPartFillAttributes3D(int16_t partClass, int32_t index, FillAttributes& out,
                             const ChartRecord& chart);
bool GetPartTextAttributes3D(int16_t partClass, int32_t index, ExternalTextAttributes& out,
                             const ChartRecord& chart);
int16_t SetPartPenAttributes3D(int16_t partClass, int32_t index, int16_t mask,
                               const PenAttributes& source, ChartRecord& chart);
int16_t SetPartFillAttributes3D(int16_t partClass, int32_t index, int16_t mask,
                                const FillAttributes& source, ChartRecord& chart);
int16_t SetPartTextAttributes3D(int16_t partClass, int32_t index, int16_t mask,
                                const ExternalTextAttributes& source, ChartRecord& chart);
bool UndoPartAttributeChange3D(ChartRecord& chart);

// The tip of the value under the request's point: its category, series and
// mark, and the text that the tip settings ask for, cut at 255 characters.
void BuildValueTipText3D(const Kind3D& kind, ChartArea& area, ValueTipRequest& request,
                         ChartRecord& chart);

// The kinds' messages, each by its kind's table; the registry sends kinds 100 to 105 here.
ChartKindMessages HandleColumn3DChartMessage;
ChartKindMessages HandleLine3DChartMessage;
ChartKindMessages HandleArea3DChartMessage;
ChartKindMessages HandleSurfaceChartMessage;
ChartKindMessages HandleTriangleChartMessage;
ChartKindMessages HandleSpikeChartMessage;

// Each kind's data routine and data hit routine, which its table names, and its options dialog
// (true when the user changed the options, which are then stored and the chart laid out).
void DrawColumn3DData(ChartArea& area, int16_t mode, Point point, int32_t& index, FaceHit* hit,
                      ChartRecord& chart);
int32_t HitTestColumn3DData(ChartArea& area, Point point, ChartRecord& chart);
bool RunColumn3DOptionsDialog(ChartArea& area, ChartRecord& chart);
void DrawLine3DData(ChartArea& area, int16_t mode, Point point, int32_t& index, FaceHit* hit,
                    ChartRecord& chart);
int32_t HitTestLine3DData(ChartArea& area, Point point, ChartRecord& chart);
bool RunLine3DOptionsDialog(ChartArea& area, ChartRecord& chart);
void DrawArea3DData(ChartArea& area, int16_t mode, Point point, int32_t& index, FaceHit* hit,
                    ChartRecord& chart);
int32_t HitTestArea3DData(ChartArea& area, Point point, ChartRecord& chart);
bool RunArea3DOptionsDialog(ChartArea& area, ChartRecord& chart);
void DrawSurfaceData(ChartArea& area, int16_t mode, Point point, int32_t& index, FaceHit* hit,
                     ChartRecord& chart);
int32_t HitTestSurfaceData(ChartArea& area, Point point, ChartRecord& chart);
bool RunSurfaceOptionsDialog(ChartArea& area, ChartRecord& chart);
void DrawTriangleData(ChartArea& area, int16_t mode, Point point, int32_t& index, FaceHit* hit,
                      ChartRecord& chart);
int32_t HitTestTriangleData(ChartArea& area, Point point, ChartRecord& chart);
bool RunTriangleOptionsDialog(ChartArea& area, ChartRecord& chart);
void DrawSpikeData(ChartArea& area, int16_t mode, Point point, int32_t& index, FaceHit* hit,
                   ChartRecord& chart);
int32_t HitTestSpikeData(ChartArea& area, Point point, ChartRecord& chart);
bool RunSpikeOptionsDialog(ChartArea& area, ChartRecord& chart);
// A surface's caller code as a part: the series number and face code turned
// into its entry.
// Nothing here calls this: all 3D kinds decode part codes by `PartCodeToPart3D`.
Part3DAddress PartCodeToPartSurface(int16_t partClass, int32_t code, const ChartRecord& chart);

// Stored surfaces from before the third face: the two tables grow to three
// faces, face 2 a copy of face 0.
void ConvertSurfaceTables(ChartRecord& chart);

}  // namespace zq
