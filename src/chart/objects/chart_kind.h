#pragma once

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <vector>

#include "chart/objects/chart_messages.h"
#include "chart/objects/chart_record.h"
#include "platform/graphics/geometry.h"
#include "platform/system/error.h"

// A chart kind as the module and the engine use it: its tail, drawing and layout, hit tests and
// drags, options, part attributes, shadow, data labels and value tips. Each kind's message handler
// holds its message table (KindMessageTable, below), which turns each numbered message that the
// kind answers into one of these calls and back; a message outside it gives 55. A message whose
// block is missing changes nothing and answers 0.
//
// A call that changes what the chart shows lays out what it changed at the plot's present size;
// fitting the chart to its frame afterwards is the handler's, by its table's relayout set.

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
  virtual void Recompute(ChartArea& area, ChartRecord& chart) const = 0;
  virtual Error TakeData(ChartArea& area, ChartDataBlock& data, ChartRecord& chart) const = 0;
  virtual void Layout(ChartArea& area, ChartRecord& chart) const = 0;
  virtual uint8_t Horizontal(const ChartRecord&) const { return 0; }
  // The record was moved by `delta`: a kind that keeps places of its own in its tail moves them.
  virtual void Moved(Point, ChartRecord&) const {}

  // The part id under the point (0: none), and the drag of the selected part (true: it moved).
  virtual int32_t HitTest(ChartArea& area, Point point, ChartRecord& chart) const = 0;
  virtual bool DragPart(ChartArea& area, Point point, ChartRecord& chart) const = 0;

  // The option values in the kind's order. A value out of its range keeps the old one, or is
  // put right in `values` (the XY chart).
  virtual std::vector<int16_t> GetOptions(const ChartRecord& chart) const = 0;
  virtual void SetOptions(ChartArea& area, std::vector<int16_t>& values,
                          ChartRecord& chart) const = 0;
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
  virtual void GetPartPicture(ChartArea&, PartPictureBlock&, ChartRecord&) const {}
  virtual void SetPartPicture(ChartArea&, PartPictureBlock&, ChartRecord&) const {}
  // The selected part's class and caller code.
  virtual void GetSelectedPart(ChartArea& area, SelectedPartBlock& block,
                               const ChartRecord& chart) const = 0;
  // The attribute menu's mask for the selected part.
  virtual int32_t MenuState(ChartArea& area, ChartRecord& chart) const = 0;
  virtual bool UndoPartChange(ChartArea& area, ChartRecord& chart) const = 0;

  // The plot's shadow offsets (where the table answers them, a record of the kind may still have
  // none: 55), the data labels and the value tips.
  virtual bool HasShadow(const ChartRecord&) const { return true; }
  virtual Point GetShadow(ChartArea&, ChartRecord&) const { return {}; }
  virtual void SetShadow(ChartArea&, Point, ChartRecord&) const {}
  virtual Error GetDataLabels(ChartArea&, DataLabelBlock&, ChartRecord&) const { return kNoErr; }
  virtual Error SetDataLabels(ChartArea&, const DataLabelBlock&, ChartRecord&) const {
    return kNoErr;
  }
  virtual void ValueTip(ChartArea&, ValueTipRequest&, ChartRecord&) const {}
  virtual void GetValueTipSettings(ValueTipSettingsBlock&, const ChartRecord&) const {}
  virtual void SetValueTipSettings(ChartArea&, const ValueTipSettingsBlock&, ChartRecord&) const {}
};

// A set of message numbers.
class MessageSet {
 public:
  constexpr MessageSet() = default;
  constexpr MessageSet(std::initializer_list<int16_t> messages) {
    for (const int16_t message : messages) bits_ |= Bit(message);
  }
  // The messages from `first` to `last`.
  static constexpr MessageSet Run(int16_t first, int16_t last) {
    MessageSet set;
    for (int16_t message = first; message <= last; ++message) set.bits_ |= Bit(message);
    return set;
  }
  constexpr MessageSet operator|(MessageSet other) const { return FromBits(bits_ | other.bits_); }
  constexpr MessageSet Less(MessageSet other) const { return FromBits(bits_ & ~other.bits_); }
  constexpr bool Has(int16_t message) const { return (bits_ & Bit(message)) != 0; }

 private:
  static constexpr uint64_t Bit(int16_t message) {
    return message > 0 && message < 64 ? uint64_t(1) << message : 0;
  }
  static constexpr MessageSet FromBits(uint64_t bits) {
    MessageSet set;
    set.bits_ = bits;
    return set;
  }
  uint64_t bits_ = 0;
};

// Every message that a kind may answer; no kind answers 34.
inline constexpr int16_t kChartMessageNoKindAnswers = 34;
inline constexpr MessageSet kEveryKindMessage =
    MessageSet::Run(kChartSizeRecord, kChartSetValueTipSettings).Less({kChartMessageNoKindAnswers});
// The messages that the kinds follow by their relayout, where they answer them: new options, a
// new frame, a recompute, a layout, a new shadow and new data labels always; the options dialog
// when the user confirmed it, a part's text (and, for the kinds that name it, a part's pen) when
// it changed and an undo when it asks for it (an undone text or legend move); new data when the
// kind took it.
inline constexpr MessageSet kKindRelayoutMessages{
    kChartSetOptions, kChartRunOptionsDialog, kChartFrameChanged, kChartRecompute,
    kChartTakeData,   kChartLayout,           kChartSetPartText,  kChartUndoPartChange,
    kChartSetShadow,  kChartSetDataLabels};

// The kind's relayout: the chart fitted to its frame once; the table runs it until nothing moves.
using KindRelayout = void (*)(ChartArea& area, ChartRecord& chart);

// A kind's message table: the messages that it answers by its typed calls (any other gives 55),
// and those of them after which its relayout follows.
struct KindMessageTable {
  MessageSet answered;
  MessageSet laidOutAgain = kKindRelayoutMessages;

  // Answers one message for the kind: 55 outside the table, else the kind's typed call, then
  // the kind's relayout where the table and the message's outcome ask for it.
  Error Answer(const ChartKind& kind, KindRelayout relayout, ChartArea& area, int16_t message,
               const ChartMessageArgument& argument, int32_t& result, ChartRecord& chart) const;
};

}  // namespace zq
