#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "chart/objects/chart_messages.h"
#include "chart/objects/chart_record.h"
#include "platform/graphics/geometry.h"
#include "platform/system/error.h"

// A chart kind as the module and the engine use it: its tail, drawing and layout, hit tests and
// drags, options, part attributes, shadow, data labels and value tips. The kind registry
// (chart_messages.h) turns each numbered message into one of these calls and back. A feature
// that a kind lacks (`Has...` false) answers none of its messages (55); a message whose block is
// missing changes nothing and answers 0.
//
// Each call that changes what the chart shows lays the chart out again itself.

namespace zq {

struct ChartArea;

class ChartKind {
 public:
  virtual ~ChartKind() = default;

  // The tail: loaded from its stored image (the defaults when there is none), freed before a
  // change of kind, checked when the record already carries this kind (an error refuses the
  // change), copied from a duplicated chart, and given as it is stored.
  virtual Error LoadTail(ChartArea& area, const Bytes* stored, ChartRecord& chart) const = 0;
  virtual void FreeTail(ChartRecord&) const {}
  virtual Error AcceptData(ChartRecord& chart) const = 0;
  virtual void CopyTail(const ChartRecord& source, ChartRecord& chart) const = 0;
  virtual std::optional<Bytes> StoredTail(ChartRecord& chart) const = 0;

  // Drawing and layout. `Recompute` takes the data range, scales and layout afresh; `TakeData`
  // moves the block's data in (too few categories: 27, and the block keeps it).
  virtual void Draw(ChartArea& area, ChartRecord& chart) const = 0;
  virtual void DrawPartOutlines(ChartArea& area, ChartRecord& chart) const = 0;
  virtual void FrameChanged(ChartArea& area, ChartRecord& chart) const = 0;
  virtual void Recompute(ChartArea& area, ChartRecord& chart) const = 0;
  virtual Error TakeData(ChartArea& area, ChartDataBlock& data, ChartRecord& chart) const = 0;
  virtual void Layout(ChartArea& area, ChartRecord& chart) const = 0;
  virtual uint8_t Horizontal(const ChartRecord&) const { return 0; }
  // The record was moved by `delta`: only a kind that keeps places of its own in its tail hears.
  virtual bool KeepsPlaces() const { return false; }
  virtual void Moved(Point, ChartRecord&) const {}

  // The part id under the point (0: none), and the drag of the selected part (true: it moved).
  virtual int32_t HitTest(ChartArea& area, Point point, ChartRecord& chart) const = 0;
  virtual bool DragPart(ChartArea& area, Point point, ChartRecord& chart) const = 0;

  // The option values in the kind's order. A value out of its range keeps the old one, or is
  // put right in `values` (the XY chart).
  virtual std::vector<int16_t> GetOptions(const ChartRecord& chart) const = 0;
  virtual void SetOptions(ChartArea& area, std::vector<int16_t>& values,
                          ChartRecord& chart) const = 0;
  virtual bool HasOptionsDialog() const { return true; }
  // True when the user changed the options.
  virtual bool RunOptionsDialog(ChartArea&, ChartRecord&) const { return false; }

  // Part attributes: a getter answers whether the part has them, a setter the mask of the fields
  // that it changed (0: none, or no such part).
  virtual bool GetPartPen(ChartArea& area, PartPenBlock& block, ChartRecord& chart) const = 0;
  virtual int16_t SetPartPen(ChartArea& area, const PartPenBlock& block,
                             ChartRecord& chart) const = 0;
  virtual bool GetPartFill(ChartArea& area, PartFillBlock& block, ChartRecord& chart) const = 0;
  virtual int16_t SetPartFill(ChartArea& area, const PartFillBlock& block,
                              ChartRecord& chart) const = 0;
  virtual bool GetPartText(ChartArea& area, PartTextBlock& block, ChartRecord& chart) const = 0;
  virtual int16_t SetPartText(ChartArea& area, const PartTextBlock& block,
                              ChartRecord& chart) const = 0;
  virtual bool HasPartPictures() const { return false; }
  virtual void GetPartPicture(ChartArea&, PartPictureBlock&, ChartRecord&) const {}
  virtual void SetPartPicture(ChartArea&, PartPictureBlock&, ChartRecord&) const {}
  // The selected part's class and caller code.
  virtual void GetSelectedPart(ChartArea& area, SelectedPartBlock& block,
                               const ChartRecord& chart) const = 0;
  // The attribute menu's mask for the selected part.
  virtual int32_t MenuState(ChartArea& area, ChartRecord& chart) const = 0;
  virtual bool UndoPartChange(ChartArea& area, ChartRecord& chart) const = 0;

  // The plot's shadow offsets, the data labels and the value tips.
  virtual bool HasShadow(const ChartRecord&) const { return false; }
  virtual Point GetShadow(ChartArea&, ChartRecord&) const { return {}; }
  virtual void SetShadow(ChartArea&, Point, ChartRecord&) const {}
  virtual bool HasDataLabels() const { return false; }
  virtual Error GetDataLabels(ChartArea&, DataLabelBlock&, ChartRecord&) const { return kNoErr; }
  virtual Error SetDataLabels(ChartArea&, const DataLabelBlock&, ChartRecord&) const {
    return kNoErr;
  }
  virtual bool HasValueTips() const { return false; }
  virtual void ValueTip(ChartArea&, ValueTipRequest&, ChartRecord&) const {}
  virtual void GetValueTipSettings(ValueTipSettingsBlock&, const ChartRecord&) const {}
  virtual void SetValueTipSettings(ChartArea&, const ValueTipSettingsBlock&, ChartRecord&) const {}
};

}  // namespace zq
