#include "chartengine/kinds2d/part_messages_2d.h"

#include "chartengine/parts/chart_parts.h"

namespace zq {
namespace {

// The part that a block names: the selected one, or the one of its class and caller code.
template <class Block>
bool BlockPart(const ChartArea& area, const Block& block, const ChartRecord& chart,
               int16_t& partClass, int16_t& index) {
  if (block.useSelected) {
    partClass = PartClassOf(chart.selectedPart);
    index = PartIndexOf(chart.selectedPart);
    return partClass != kPartNone;
  }
  return PartCodeToPart(area, block.partClass, block.code, partClass, index);
}

template <class Block, class Get, class Set>
void AnswerAttributes(ChartArea& area, bool changing, Block* block, int32_t& result,
                      ChartRecord& chart, Get get, Set set) {
  int16_t partClass = 0, index = 0;
  if (!block || !BlockPart(area, *block, chart, partClass, index)) return;
  if (!changing) {
    result = get(partClass, index, block->attributes) ? 1 : 0;
    return;
  }
  result = set(partClass, index, block->mask, block->attributes);
  if (result) chart.changed = 1;
}

}  // namespace

bool AnswerPartMessage2D(ChartArea& area, int16_t message, const ChartMessageArgument& argument,
                         int32_t& result, ChartRecord& chart, int32_t clearedMenuBits,
                         bool& relayout) {
  relayout = false;
  switch (message) {
    case kChartGetPartPen:
    case kChartSetPartPen:
      AnswerAttributes(
          area, message == kChartSetPartPen, MessageBlock<PartPenBlock>(argument), result, chart,
          [&](int16_t c, int16_t i, PenAttributes& out) {
            return GetPartPenAttributes(area, c, i, out, chart);
          },
          [&](int16_t c, int16_t i, int16_t mask, const PenAttributes& in) {
            return SetPartPenAttributes(area, c, i, mask, in, chart);
          });
      return true;
    case kChartGetPartFill:
    case kChartSetPartFill:
      AnswerAttributes(
          area, message == kChartSetPartFill, MessageBlock<PartFillBlock>(argument), result, chart,
          [&](int16_t c, int16_t i, FillAttributes& out) {
            return GetPartFillAttributes(area, c, i, out, chart);
          },
          [&](int16_t c, int16_t i, int16_t mask, const FillAttributes& in) {
            return SetPartFillAttributes(area, c, i, mask, in, chart);
          });
      return true;
    case kChartGetPartText:
    case kChartSetPartText:
      AnswerAttributes(
          area, message == kChartSetPartText, MessageBlock<PartTextBlock>(argument), result, chart,
          [&](int16_t c, int16_t i, ExternalTextAttributes& out) {
            return GetPartTextAttributes(area, c, i, out, chart);
          },
          [&](int16_t c, int16_t i, int16_t mask, const ExternalTextAttributes& in) {
            return SetPartTextAttributes(area, c, i, mask, in, chart);
          });
      relayout = message == kChartSetPartText && result != 0;
      return true;
    case kChartGetSelectedPart:
      if (SelectedPartBlock* block = MessageBlock<SelectedPartBlock>(argument))
        PartToPartCode(area, chart.selectedPart, block->partClass, block->code);
      return true;
    case kChartMenuState: result = PartMenuMask2D(area, chart) & ~clearedMenuBits; return true;
    case kChartUndoPartChange: {
      const PartChangeKind undone = chart.partUndo.kind;
      result = UndoPartAttributeChange(area, chart) ? 1 : 0;
      if (result) {
        chart.changed = 1;
        relayout = undone == PartChangeKind::kText || undone == PartChangeKind::kLegendMove;
      }
      return true;
    }
    default: return false;
  }
}

}  // namespace zq
