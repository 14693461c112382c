/*
 * Routes the calls made on a 2D chart to the functions in the kind's table, and supplies the
 * shared answer where an optional entry is null. Entries called without a null test must be filled
 * in by every kind. Part attributes bypass the table: a caller's class and code become a part
 * class and index, which shared routines then read or write. After a successful change the pen and
 * fill setters only flag the record, while text, shadow and data labels lay the chart out again.
 * The free functions at the end are helpers for the kinds themselves.
 */
#include "chartengine/kinds2d/chart_kind_2d.h"

#include "chartengine/drawing/label_drawing.h"
#include "chartengine/kind_routines.h"
#include "chartengine/parts/chart_parts.h"

namespace zq {
namespace {

// The part that a request names: the selected one, or its class and caller code.
template <class Block>
bool AddressedPart(ChartArea& area, const Block& block, const ChartRecord& chart,
                   int16_t& partClass, int16_t& index) {
  // Without `useSelected` the translation of the caller's code may fail, and the outputs then must
  // not be used. With it, the block's own class and code are not read and the answer is always
  // true.
  if (!block.useSelected)
    return PartCodeToPart(area, block.partClass, block.code, partClass, index);
  partClass = PartClassOf(chart.selectedPart);
  index = PartIndexOf(chart.selectedPart);
  return true;
}

}  // namespace

Error Chart2DKind::LoadTail(ChartArea& area, const Bytes* stored, ChartRecord& chart) const {
  return kind_.loadTail(area, stored, chart);
}

// Optional: a kind such as the circular chart leaves the entry null, and nothing is done here.
void Chart2DKind::FreeTail(ChartRecord& chart) const {
  if (kind_.freeTail) kind_.freeTail(chart);
}

Error Chart2DKind::AcceptData(ChartRecord& chart) const { return kind_.acceptData(chart); }

void Chart2DKind::CopyTail(const ChartRecord& source, ChartRecord& chart) const {
  kind_.copyTail(source, chart);
}

std::optional<Bytes> Chart2DKind::StoredTail(ChartRecord& chart) const {
  return kind_.storedTail(chart);
}

void Chart2DKind::Draw(ChartArea& area, ChartRecord& chart) const { kind_.draw(area, chart); }

void Chart2DKind::DrawPartOutlines(ChartArea& area, ChartRecord& chart) const {
  kind_.drawPartOutlines(area, chart);
}

void Chart2DKind::Recompute(ChartArea& area, ChartRecord& chart) const {
  kind_.recompute(area, chart);
}

Error Chart2DKind::TakeData(ChartArea& area, ChartDataBlock& data, ChartRecord& chart) const {
  return kind_.takeData(area, data, chart);
}

void Chart2DKind::Layout(ChartArea& area, ChartRecord& chart) const { kind_.layout(area, chart); }

uint8_t Chart2DKind::Horizontal(const ChartRecord& chart) const {
  return kind_.horizontal ? kind_.horizontal(chart) : 0;
}

void Chart2DKind::Moved(Point delta, ChartRecord& chart) const {
  if (kind_.moved) kind_.moved(delta, chart);
}

int32_t Chart2DKind::HitTest(ChartArea& area, Point point, ChartRecord& chart) const {
  return kind_.hitTest(area, point, chart);
}

// A kind's own drag replaces the common one entirely; when it answers false, the common one is not
// tried after it.
bool Chart2DKind::DragPart(ChartArea& area, Point point, ChartRecord& chart) const {
  if (kind_.dragPart) return kind_.dragPart(area, point, chart);
  return CommonChartKind::DragPart(area, point, chart);
}

std::vector<int16_t> Chart2DKind::GetOptions(const ChartRecord& chart) const {
  return kind_.getOptions(chart);
}

void Chart2DKind::SetOptions(ChartArea& area, std::vector<int16_t>& values,
                             ChartRecord& chart) const {
  kind_.setOptions(area, values, chart);
}

bool Chart2DKind::RunOptionsDialog(ChartArea& area, ChartRecord& chart) const {
  return kind_.optionsDialog && kind_.optionsDialog(area, chart);
}

// Getters always translate the caller's code and do not look at `useSelected`. The order of the &&
// matters: class and index hold a real part only once the translation has succeeded.
bool Chart2DKind::GetPartPen(ChartArea& area, PartPenBlock& block, ChartRecord& chart) const {
  int16_t partClass = 0, index = 0;
  return PartCodeToPart(area, block.partClass, block.code, partClass, index) &&
         GetPartPenAttributes(area, partClass, index, block.attributes, chart);
}

int16_t Chart2DKind::SetPartPen(ChartArea& area, const PartPenBlock& block,
                                ChartRecord& chart) const {
  int16_t partClass = 0, index = 0;
  // A part that cannot be found reads as "nothing changed", so the record stays unflagged.
  if (!AddressedPart(area, block, chart, partClass, index)) return 0;
  const int16_t changed =
      SetPartPenAttributes(area, partClass, index, block.mask, block.attributes, chart);
  // A pen change only flags the record; unlike a text change it starts no new layout.
  if (changed) chart.changed = 1;
  return changed;
}

bool Chart2DKind::GetPartFill(ChartArea& area, PartFillBlock& block, ChartRecord& chart) const {
  int16_t partClass = 0, index = 0;
  return PartCodeToPart(area, block.partClass, block.code, partClass, index) &&
         GetPartFillAttributes(area, partClass, index, block.attributes, chart);
}

int16_t Chart2DKind::SetPartFill(ChartArea& area, const PartFillBlock& block,
                                 ChartRecord& chart) const {
  int16_t partClass = 0, index = 0;
  if (!AddressedPart(area, block, chart, partClass, index)) return 0;
  const int16_t changed =
      SetPartFillAttributes(area, partClass, index, block.mask, block.attributes, chart);
  if (changed) chart.changed = 1;
  return changed;
}

bool Chart2DKind::GetPartText(ChartArea& area, PartTextBlock& block, ChartRecord& chart) const {
  int16_t partClass = 0, index = 0;
  return PartCodeToPart(area, block.partClass, block.code, partClass, index) &&
         GetPartTextAttributes(area, partClass, index, block.attributes, chart);
}

int16_t Chart2DKind::SetPartText(ChartArea& area, const PartTextBlock& block,
                                 ChartRecord& chart) const {
  int16_t partClass = 0, index = 0;
  if (!AddressedPart(area, block, chart, partClass, index)) return 0;
  const int16_t changed =
      SetPartTextAttributes(area, partClass, index, block.mask, block.attributes, chart);
  // New text attributes can alter the size of labels, so their places are worked out again.
  // `changed` is not set here; the circular chart's layout, for one, sets it itself.
  if (changed) kind_.layOutAtSize(area, chart);
  return changed;
}

void Chart2DKind::GetSelectedPart(ChartArea& area, SelectedPartBlock& block,
                                  const ChartRecord& chart) const {
  PartToPartCode(area, chart.selectedPart, block.partClass, block.code);
}

void Chart2DKind::GetPartPicture(ChartArea& area, PartPictureBlock& block,
                                 ChartRecord& chart) const {
  if (kind_.getPartPicture) kind_.getPartPicture(area, block, chart);
}

void Chart2DKind::SetPartPicture(ChartArea& area, PartPictureBlock& block,
                                 ChartRecord& chart) const {
  if (kind_.setPartPicture) kind_.setPartPicture(area, block, chart);
}

// A kind's own menu function takes over completely, and `menuBitsCleared` is then not asked.
// Otherwise its bits are taken out of the shared mask: a shared 0x20008 with 0x20000 cleared
// leaves 0x8.
int32_t Chart2DKind::MenuState(ChartArea& area, ChartRecord& chart) const {
  if (kind_.menuState) return kind_.menuState(area, chart);
  const int32_t cleared = kind_.menuBitsCleared ? kind_.menuBitsCleared(chart) : 0;
  return PartMenuMask2D(area, chart) & ~cleared;
}

void Chart2DKind::LayOutAtSize(ChartArea& area, ChartRecord& chart) const {
  kind_.layOutAtSize(area, chart);
}

bool Chart2DKind::UndoPartAttributes(ChartArea& area, ChartRecord& chart) const {
  return UndoPartAttributeChange(area, chart);
}

// A null entry means yes, the opposite of the other optional yes-or-no entries, where null means
// no or the common answer.
bool Chart2DKind::HasShadow(const ChartRecord& chart) const {
  return !kind_.hasShadow || kind_.hasShadow(chart);
}

Point Chart2DKind::GetShadow(ChartArea& area, ChartRecord& chart) const {
  Point shadow;
  GetPlotShadow(area, shadow, chart);
  return shadow;
}

void Chart2DKind::SetShadow(ChartArea& area, Point shadow, ChartRecord& chart) const {
  SetPlotShadow(area, shadow, chart);
  // Runs after the shadow is stored, so that the layout works with the new value.
  kind_.layOutAtSize(area, chart);
}

Error Chart2DKind::GetDataLabels(ChartArea& area, DataLabelBlock& block, ChartRecord& chart) const {
  if (kind_.getDataLabels) return kind_.getDataLabels(area, block, chart);
  return GetDataLabelSettings(area, block, chart);
}

Error Chart2DKind::SetDataLabels(ChartArea& area, const DataLabelBlock& block,
                                 ChartRecord& chart) const {
  const Error error = kind_.setDataLabels ? kind_.setDataLabels(area, block, chart)
                                          : SetDataLabelSettings(area, block, chart);
  // A refused block leaves the layout as it was; only accepted settings move the chart's parts.
  if (error == kNoErr) kind_.layOutAtSize(area, chart);
  return error;
}

void Chart2DKind::ValueTip(ChartArea& area, ValueTipRequest& request, ChartRecord& chart) const {
  if (kind_.valueTip) kind_.valueTip(area, request, chart);
}

// Whatever other part the record held is discarded, along with references into it. Code that holds
// a const record calls std::get directly and would throw on another part, so this must have run on
// the record before.
Chart2DPart& TwoDPart(ChartRecord& chart) {
  if (!chart.Is2D()) chart.part = Chart2DPart();
  return std::get<Chart2DPart>(chart.part);
}

// The answer has three states, so callers must test for a value before its truth: an optional
// holding false still converts to true.
std::optional<bool> ClickedStackingBox(HostDialogRef dialog, const HostDialogStep& step) {
  if (step.finished || !HostItemNameEquals(step.hit.View(), "vStack")) return std::nullopt;
  const bool stacked = HostGetDialogItemValue(dialog, "vStack") != 0;
  if (!stacked) HostSetDialogItemValue(dialog, "vProp", 0);
  return stacked;
}

Rect WithLegend(ChartArea& area, const Rect& bounds, ChartRecord& chart) {
  if (!chart.legend.shown) return bounds;
  // The order matters: the legend is measured without being drawn, then placed against the plot,
  // and only then is its rectangle read. The plot must already have its final place.
  DrawLegend(area, false, chart);
  PlaceLegend(area, chart.plot, chart);
  Rect legend;
  InsetRectByPen(area, GetLegendScreenRect(area, chart), legend, chart.legend.frame);
  return bounds.Union(legend);
}

}  // namespace zq
