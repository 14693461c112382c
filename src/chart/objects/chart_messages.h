#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "chart/objects/chart_record.h"
#include "platform/graphics/geometry.h"
#include "platform/system/error.h"

// Everything outside a kind talks to a chart through numbered messages to its kind. The chart
// engine registers the kinds; a kind without an entry answers no message (55).

namespace zq {

struct ChartArea;

enum ChartMessage : int16_t {
  kChartSizeRecord = 1,  // load the tail: a stored tail image, or none for the default
  kChartFreeTail = 2,
  kChartAcceptData = 3,  // the record already carries the new kind; an error refuses it
  kChartCopyTail = 4,    // from the source chart
  kChartDraw = 5,        // the argument is 1 while the drawing is recorded into a picture
  kChartMoved = 6,       // the argument is the Point (dh, dv)
  kChartDrawPartOutlines = 7,
  kChartGetOptions = 8,  // ChartOptionsBlock*, filled
  kChartSetOptions = 9,  // ChartOptionsBlock*
  kChartRunOptionsDialog = 10,
  kChartFrameChanged = 11,
  kChartRecompute = 12,
  kChartTakeData = 13,  // ChartDataBlock*, taken on success; 27 for too few categories
  kChartLayout = 14,
  kChartIsHorizontal = 15,
  kChartHitTest = 16,  // the argument is the Point, the result the part id
  kChartGetPartPen = 17,
  kChartSetPartPen = 18,
  kChartGetPartFill = 19,
  kChartSetPartFill = 20,
  kChartGetPartText = 21,
  kChartSetPartText = 22,
  kChartGetPartPicture = 23,
  kChartSetPartPicture = 24,
  kChartDragPart = 25,  // the argument is the Point, the result whether something moved
  kChartGetSelectedPart = 26,
  kChartGetRawTail = 27,  // RawTailBlock*, filled
  kChartMenuState = 28,
  kChartUndoPartChange = 29,
  kChartGetShadow = 30,
  kChartSetShadow = 31,
  kChartGetDataLabels = 32,
  kChartSetDataLabels = 33,
  kChartValueTip = 35,
  kChartGetValueTipSettings = 36,
  kChartSetValueTipSettings = 37,
};
inline constexpr Error kErrKindAnswersNot{55};
inline constexpr Error kErrTooFewCategories{27};
inline constexpr Error kErrTooFewSeries{29};
inline constexpr Error kErrDataUnusable{66};  // not numbers or dates, or dates where numbers

// Messages 17 to 22. A getter fills `attributes`; a setter applies the fields of `mask` to the
// selected part when `useSelected`, else to the part of the class and caller code.
template <class Attributes>
struct PartAttributeBlock {
  int16_t mask = 0;
  Attributes attributes;
  bool useSelected = false;
  int16_t partClass = 0;
  int32_t code = 0;
};
using PartPenBlock = PartAttributeBlock<PenAttributes>;
using PartFillBlock = PartAttributeBlock<FillAttributes>;
using PartTextBlock = PartAttributeBlock<ExternalTextAttributes>;

// Messages 23 and 24.
struct PartPictureBlock {
  std::optional<Bytes> picture;
  uint8_t flag = 0;
  int16_t partClass = 0;
  int32_t code = 0;
};
// Message 26, filled.
struct SelectedPartBlock {
  int16_t partClass = 0;
  int32_t code = 0;
};
// Message 27, filled with the tail as stored.
struct RawTailBlock {
  std::optional<Bytes> tail;
};
// Messages 8 and 9: the kind's option values in its own order.
struct ChartOptionsBlock {
  std::vector<int16_t> values;
};
// Message 13: the new data, moved into the record when the kind takes it.
struct ChartDataBlock {
  std::vector<ChartSeries> series;
  ChartDataArray categories;
  ChartDataArray seriesNames;
};
// Messages 30 and 31.
struct ShadowBlock {
  int16_t h = 0;
  int16_t v = 0;
};
// Messages 32 and 33: position 0..10, content 1..5, orientation 0..3, the format's text.
struct DataLabelBlock {
  int16_t position = 0;
  int16_t content = 0;
  int16_t orientation = 0;
  std::optional<std::string> format;  // none: not asked for, or not changed
};
// Message 35. The caller clears category, series, mark and text; the kind writes them (0: no
// value there; an empty mark: the caller uses the square 5 pixels round the point).
struct ValueTipRequest {
  Point point;
  int16_t category = 0;
  int16_t series = 0;
  Rect mark;
  int32_t callerData = 0;
  std::string text;  // at most 255 characters
};
// Messages 36 and 37.
struct ValueTipSettingsBlock {
  uint8_t contents = 0;
  uint8_t inToolStrip = 0;
  uint8_t trigger = 0;
  uint8_t display = 0;
  std::string valueFormat;
  std::string xFormat;
  std::string procedureName;
};

using ChartMessageArgument =
    std::variant<std::monostate, int32_t, Point, const ChartRecord*, const Bytes*, PartPenBlock*,
                 PartFillBlock*, PartTextBlock*, PartPictureBlock*, SelectedPartBlock*,
                 RawTailBlock*, ChartOptionsBlock*, ChartDataBlock*, ShadowBlock*, DataLabelBlock*,
                 ValueTipRequest*, ValueTipSettingsBlock*>;
// A kind's message handler: the kind's error, or 55 for a message that the kind does not answer.
// Each kind declares its handler by this type.
using ChartKindMessages = Error(ChartArea& area, int16_t message,
                                const ChartMessageArgument& argument, int32_t& result,
                                ChartRecord& chart);
using ChartKindHandler = ChartKindMessages*;

// The block of a message, or null when the argument is of another kind.
template <class Block>
Block* MessageBlock(const ChartMessageArgument& argument) {
  const auto* block = std::get_if<Block*>(&argument);
  return block ? *block : nullptr;
}

// The kind registry. A kind number answers through its kind's message handler, which holds the
// kind's message table (chart_kind.h); a null handler takes the kind's away.
void RegisterChartKind(int8_t kind, ChartKindHandler handler);
// The kind's error, or 55 for a kind without one; the result starts at 0. Sets the area's
// logarithmic-scale mode from the record first.
Error DispatchChartMessage(ChartArea& area, int16_t message, const ChartMessageArgument& argument,
                           int32_t& result, ChartRecord& chart);

// When the chart's value tips name a host procedure, calls it with the area's reference, the
// object's id and the part's category and series; a lookup or a call that fails changes nothing.
void CallChartHostProcedure(const ChartArea& area, const ChartRecord& chart, int32_t objectId,
                            int16_t category, int16_t series);

}  // namespace zq
