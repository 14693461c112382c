/*
 * Carries a numbered message to the handler registered for the chart's kind and, for handlers that
 * use a KindMessageTable, turns the number into one typed ChartKind call. DispatchChartMessage
 * clears the result and looks the handler up; the handler's table then checks that the kind
 * answers the message, indexes one of three arrays of small functions and, if the outcome asks for
 * it, refits the chart to its frame. The registry of handlers is shared state, so a kind must be
 * registered before its charts get messages. The last function calls a host procedure named in the
 * chart's tip settings.
 */
#include "chart/objects/chart_messages.h"

#include <iterator>
#include <map>
#include <span>
#include <type_traits>

#include "chart/chart_area.h"
#include "chart/host/host_services.h"
#include "chart/objects/chart_kind.h"

namespace zq {
namespace {

// The map is built on the first call, so a kind registered during static initialisation finds it
// ready whatever the order in which source files are initialised.
std::map<int8_t, ChartKindHandler>& Kinds() {
  static std::map<int8_t, ChartKindHandler> kinds;
  return kinds;
}

// One message to a typed kind: what it was sent with, and where its result goes.
struct KindCall {
  // These are references to the sender's objects, so a KindCall must not outlive the message it
  // was made for.
  const ChartKind& kind;
  ChartArea& area;
  const ChartMessageArgument& argument;
  int32_t& result;
  ChartRecord& chart;
};
using Answer = Error (*)(const KindCall& call);

// The answer to the message's block; 0 and nothing done when the block is missing.
template <class Block, class Answering>
Error WithBlock(const KindCall& call, Answering answer) {
  // The return type of the answer decides the error: a call that returns nothing counts as kNoErr,
  // and one that returns an Error has it passed on, as new data and data labels do.
  Block* block = MessageBlock<Block>(call.argument);
  if (!block) return kNoErr;
  if constexpr (std::is_void_v<decltype(answer(*block))>) {
    answer(*block);
    return kNoErr;
  } else {
    return answer(*block);
  }
}

// The same for a message that carries a point.
template <class Answering>
Error WithPoint(const KindCall& call, Answering answer) {
  // Without a point the result stays at the 0 set by the dispatcher, which a hit test reports as
  // no part.
  const Point* point = std::get_if<Point>(&call.argument);
  if (point) answer(*point);
  return kNoErr;
}

// Messages 17 to 22: a part's pen, fill or text, got or set.
template <class Block, bool (ChartKind::*Get)(ChartArea&, Block&, ChartRecord&) const>
Error GetAttributes(const KindCall& c) {
  // The getter's bool becomes 1 or 0 in the result.
  return WithBlock<Block>(c, [&](Block& b) { c.result = (c.kind.*Get)(c.area, b, c.chart); });
}
// The setter's mask of changed fields becomes the result, so 0 means that nothing changed;
// AsksForRelayout relies on this. Taking the member as a template argument makes each instance a
// plain function that fits the tables.
template <class Block, int16_t (ChartKind::*Set)(ChartArea&, const Block&, ChartRecord&) const>
Error SetAttributes(const KindCall& c) {
  return WithBlock<Block>(c, [&](Block& b) { c.result = (c.kind.*Set)(c.area, b, c.chart); });
}

// The tail, drawing and layout (messages 1 to 16).
constexpr Answer kTailAndLayout[] = {
    [](const KindCall& c) -> Error {
      // A missing block is passed on as null instead of ending the call, because a chart without a
      // stored tail must still get its defaults.
      return c.kind.LoadTail(c.area, MessageBlock<const Bytes>(c.argument), c.chart);
    },
    [](const KindCall& c) -> Error {
      c.kind.FreeTail(c.chart);
      return kNoErr;
    },
    [](const KindCall& c) -> Error { return c.kind.AcceptData(c.chart); },
    [](const KindCall& c) -> Error {
      const auto* source = std::get_if<const ChartRecord*>(&c.argument);
      // Both an argument of another type and a null source leave the chart's tail alone.
      if (source && *source) c.kind.CopyTail(**source, c.chart);
      return kNoErr;
    },
    [](const KindCall& c) -> Error {
      c.kind.Draw(c.area, c.chart);
      return kNoErr;
    },
    [](const KindCall& c) -> Error {
      return WithPoint(c, [&](Point delta) { c.kind.Moved(delta, c.chart); });
    },
    [](const KindCall& c) -> Error {
      c.kind.DrawPartOutlines(c.area, c.chart);
      return kNoErr;
    },
    [](const KindCall& c) -> Error {
      return WithBlock<ChartOptionsBlock>(
          c, [&](ChartOptionsBlock& b) { b.values = c.kind.GetOptions(c.chart); });
    },
    [](const KindCall& c) -> Error {
      // The values go in by reference, so a kind that corrects one shows the correction in the
      // sender's block.
      return WithBlock<ChartOptionsBlock>(
          c, [&](ChartOptionsBlock& b) { c.kind.SetOptions(c.area, b.values, c.chart); });
    },
    [](const KindCall& c) -> Error {
      c.result = c.kind.RunOptionsDialog(c.area, c.chart);
      return kNoErr;
    },
    // A new frame: nothing but the kind's relayout, which its handler runs.
    [](const KindCall&) -> Error { return kNoErr; },
    [](const KindCall& c) -> Error {
      c.kind.Recompute(c.area, c.chart);
      return kNoErr;
    },
    [](const KindCall& c) -> Error {
      // The kind's error is returned, so a refusal such as 27 reaches the sender and also holds
      // back the relayout.
      return WithBlock<ChartDataBlock>(
          c, [&](ChartDataBlock& b) { return c.kind.TakeData(c.area, b, c.chart); });
    },
    [](const KindCall& c) -> Error {
      c.kind.Layout(c.area, c.chart);
      return kNoErr;
    },
    [](const KindCall& c) -> Error {
      c.result = c.kind.Horizontal(c.chart);
      return kNoErr;
    },
    [](const KindCall& c) -> Error {
      return WithPoint(c, [&](Point p) { c.result = c.kind.HitTest(c.area, p, c.chart); });
    },
};

// The parts and their attributes (messages 17 to 29).
constexpr Answer kParts[] = {
    GetAttributes<PartPenBlock, &ChartKind::GetPartPen>,
    SetAttributes<PartPenBlock, &ChartKind::SetPartPen>,
    GetAttributes<PartFillBlock, &ChartKind::GetPartFill>,
    SetAttributes<PartFillBlock, &ChartKind::SetPartFill>,
    GetAttributes<PartTextBlock, &ChartKind::GetPartText>,
    SetAttributes<PartTextBlock, &ChartKind::SetPartText>,
    [](const KindCall& c) -> Error {
      return WithBlock<PartPictureBlock>(
          c, [&](PartPictureBlock& b) { c.kind.GetPartPicture(c.area, b, c.chart); });
    },
    [](const KindCall& c) -> Error {
      return WithBlock<PartPictureBlock>(
          c, [&](PartPictureBlock& b) { c.kind.SetPartPicture(c.area, b, c.chart); });
    },
    [](const KindCall& c) -> Error {
      return WithPoint(c, [&](Point p) { c.result = c.kind.DragPart(c.area, p, c.chart); });
    },
    [](const KindCall& c) -> Error {
      return WithBlock<SelectedPartBlock>(
          c, [&](SelectedPartBlock& b) { c.kind.GetSelectedPart(c.area, b, c.chart); });
    },
    [](const KindCall& c) -> Error {
      // The optional is assigned as it comes, so a kind with nothing to store leaves the block's
      // tail empty.
      return WithBlock<RawTailBlock>(c,
                                     [&](RawTailBlock& b) { b.tail = c.kind.StoredTail(c.chart); });
    },
    [](const KindCall& c) -> Error {
      c.result = c.kind.MenuState(c.area, c.chart);
      return kNoErr;
    },
    [](const KindCall& c) -> Error {
      c.result = c.kind.UndoPartChange(c.area, c.chart);
      return kNoErr;
    },
};

// The shadow, the data labels and the value tips (messages 30 to 37).
constexpr Answer kSettings[] = {
    [](const KindCall& c) -> Error {
      // Tested before the block, so a record without a shadow answers 55 even when no block was
      // sent. For the setter the same answer also prevents a relayout.
      if (!c.kind.HasShadow(c.chart)) return kErrKindAnswersNot;
      return WithBlock<ShadowBlock>(c, [&](ShadowBlock& b) {
        const Point shadow = c.kind.GetShadow(c.area, c.chart);
        b.h = int16_t(shadow.h);
        b.v = int16_t(shadow.v);
      });
    },
    [](const KindCall& c) -> Error {
      if (!c.kind.HasShadow(c.chart)) return kErrKindAnswersNot;
      return WithBlock<ShadowBlock>(c, [&](ShadowBlock& b) {
        c.kind.SetShadow(c.area, {b.h, b.v}, c.chart);
      });
    },
    [](const KindCall& c) -> Error {
      return WithBlock<DataLabelBlock>(
          c, [&](DataLabelBlock& b) { return c.kind.GetDataLabels(c.area, b, c.chart); });
    },
    [](const KindCall& c) -> Error {
      return WithBlock<DataLabelBlock>(
          c, [&](DataLabelBlock& b) { return c.kind.SetDataLabels(c.area, b, c.chart); });
    },
    [](const KindCall&) -> Error { return kErrKindAnswersNot; },
    [](const KindCall& c) -> Error {
      return WithBlock<ValueTipRequest>(
          c, [&](ValueTipRequest& b) { c.kind.ValueTip(c.area, b, c.chart); });
    },
    [](const KindCall& c) -> Error {
      return WithBlock<ValueTipSettingsBlock>(
          c, [&](ValueTipSettingsBlock& b) { c.kind.GetValueTipSettings(b, c.chart); });
    },
    [](const KindCall& c) -> Error {
      return WithBlock<ValueTipSettingsBlock>(
          c, [&](ValueTipSettingsBlock& b) { c.kind.SetValueTipSettings(c.area, b, c.chart); });
    },
};

// Each table holds one entry a message, in the order of their numbers.
static_assert(std::size(kTailAndLayout) == kChartHitTest - kChartSizeRecord + 1);
// The assertions check the number of entries, not their order: two swapped entries would still
// compile and send messages to the wrong calls.
static_assert(std::size(kParts) == kChartUndoPartChange - kChartGetPartPen + 1);
// Message 34 has an entry that refuses it, which keeps the later ones in step: 35 - 30 = 5 is the
// value tip's place.
static_assert(std::size(kSettings) == kChartSetValueTipSettings - kChartGetShadow + 1);

// Whether the message's outcome asks for the kind's relayout, where its table names the message.
bool AsksForRelayout(int16_t message, Error error, int32_t result, PartChangeKind undone) {
  // The kind did nothing, so there is nothing to fit.
  if (error == kErrKindAnswersNot) return false;
  switch (message) {
    case kChartRunOptionsDialog:
    case kChartSetPartPen:
    // A cancelled dialog or a setter that changed no field gives 0 and leaves the layout alone.
    // The pen case matters only to kinds whose table adds that message, since the default set
    // leaves it out.
    case kChartSetPartText: return result != 0;
    case kChartTakeData: return error == kNoErr;
    case kChartUndoPartChange:
      // Undoing a colour, for instance, moves nothing; a text or legend move can alter the
      // margins.
      return result != 0 &&
             (undone == PartChangeKind::kText || undone == PartChangeKind::kLegendMove);
    default: return true;
  }
}

// A layout measures its margins from the layout before (a title, a legend or labels measured for
// the first time or turned), so one fitting may leave the chart short of its frame: the fitting
// runs until nothing moves, so that a chart is drawn and saved where opening it again puts it.
void FitUntilSettled(KindRelayout relayout, ChartArea& area, ChartRecord& chart) {
  // The limit ends the loop for a layout that keeps moving back and forth. A chart that already
  // fits takes one pass; one that moves in the first pass and holds in the second takes two.
  constexpr int kMostPasses = 4;
  for (int pass = 0; pass < kMostPasses; ++pass) {
    // Both rectangles are copied before the pass, since either may move while the other stays.
    const Rect plot = chart.plot, bounds = chart.bounds;
    relayout(area, chart);
    if (chart.plot == plot && chart.bounds == bounds) return;
  }
}

// The one place where a numbered message becomes a call of the kind.
Error AnswerChartMessage(const KindCall& call, int16_t message) {
  // The offset from the first message is the index: message 20 in the parts table is 20 - 17 = 3,
  // the setter of a part's fill.
  const auto answer = [&](std::span<const Answer> table, int16_t first) -> Error {
    return table[size_t(message - first)](call);
  };
  if (message >= kChartSizeRecord && message <= kChartHitTest)
    return answer(kTailAndLayout, kChartSizeRecord);
  if (message >= kChartGetPartPen && message <= kChartUndoPartChange)
    return answer(kParts, kChartGetPartPen);
  if (message >= kChartGetShadow && message <= kChartSetValueTipSettings)
    return answer(kSettings, kChartGetShadow);
  return kErrKindAnswersNot;
}

}  // namespace

Error KindMessageTable::Answer(const ChartKind& kind, KindRelayout relayout, ChartArea& area,
                               int16_t message, const ChartMessageArgument& argument,
                               int32_t& result, ChartRecord& chart) const {
  // A number outside 1 to 63 is never in a MessageSet, so it is refused here before any table is
  // indexed.
  if (!answered.Has(message)) return kErrKindAnswersNot;
  // Read before the call, because an undo may rewrite this record so that a second call can redo
  // the change.
  const PartChangeKind undone = chart.partUndo.kind;
  const Error error = AnswerChartMessage({kind, area, argument, result, chart}, message);
  // The relayout has no error of its own, so the sender gets the one from the kind's call.
  if (laidOutAgain.Has(message) && AsksForRelayout(message, error, result, undone))
    FitUntilSettled(relayout, area, chart);
  return error;
}

// A later registration replaces the earlier one for the same kind, and an empty handler removes
// it, so the map never holds an empty one.
void RegisterChartKind(int8_t kind, ChartKindHandler handler) {
  if (handler)
    Kinds()[kind] = handler;
  else
    Kinds().erase(kind);
}

Error DispatchChartMessage(ChartArea& area, int16_t message, const ChartMessageArgument& argument,
                           int32_t& result, ChartRecord& chart) {
  // Cleared before anything can fail, so a refused message or one without its block answers 0 and
  // not the caller's old value.
  result = 0;
  // The area holds one flag for all its charts. It is set again for each message, so it describes
  // the chart addressed last.
  area.chartDrawing.logarithmicScale = chart.scaleKind == 1;
  // A lookup with find adds no entry for an unknown kind; the sender gets 55, the same as for a
  // message that a known kind does not answer.
  const auto found = Kinds().find(chart.kind);
  if (found == Kinds().end()) return kErrKindAnswersNot;
  return found->second(area, message, argument, result, chart);
}

}  // namespace zq

namespace zq {

void CallChartHostProcedure(const ChartArea& area, const ChartRecord& chart, int32_t objectId,
                            int16_t category, int16_t series) {
  // An empty name means that the chart has no procedure to call.
  if (chart.tips.procedureName.empty()) return;
  const int32_t procedure = HostFindProcedure(chart.tips.procedureName.View());
  // Numbers below 1 are taken as not found, and the call is quietly left out.
  if (procedure < 1) return;
  // The procedure receives four long integers in this order, with the 16-bit category and series
  // widened.
  const int32_t arguments[] = {int32_t(ObjectId(area.id)), objectId, category, series};
  IgnoreError(HostCallProcedure(procedure, arguments));
}

}  // namespace zq
