#pragma once

// Where the parts of a listed selection show in its window. The output form falls into three
// parts by its band limits: the header above the detail band, the detail band, and the footer
// below it. The header shows where the form has it; under it, from `listBandTop` down, a row of the
// detail band for each selected record from `listFirstRow` on, as many as begin in the window; the
// footer under the last row, or under an empty row when nothing is selected. Drawing, clicks and
// tips all go by these zones, so that what a click reaches is what is drawn under it.

#include <functional>
#include <optional>
#include <vector>

#include "formruntime/entry/entry_state.h"
#include "storage/records/table_descriptor.h"

namespace zq {

enum class ListPart : uint8_t { kHeader, kRow, kFooter };

struct ListZone {
  ListPart part = ListPart::kHeader;
  int position = -1;  // of a row's record in the selection
  Rect rect;          // in the window; it may lie partly or wholly outside the content area
  Point origin;       // where the form's top left corner stands for the zone's objects
};

// The entry lists its selection in rows: a listed selection whose form has a detail band.
inline bool ShowsListRows(const EntryState& state) {
  return state.showOptions.listMode() && state.listBandBottom > state.listBandTop;
}

ListPart ListPartOf(const EntryState& state, const FormObjectRecord& object);
// From the top of the window down: the header, the rows, the footer.
std::vector<ListZone> ListZones(const EntryState& state);
// The zone that shows at a point of the content area.
std::optional<ListZone> ListZoneAt(const EntryState& state, Point point);
// Where an object shows: a row's object in the first row.
ListZone ListZoneOf(const EntryState& state, const FormObjectRecord& object);

// Where an object shows in the window: in a listed selection, in the zone at `near` when the object
// lies there, else in its own zone.
Rect ShownObjectRect(const EntryState& state, const FormObjectRecord& object,
                     std::optional<Point> near = std::nullopt);

// Runs an event that works in one zone, such as a click, as ScopedListZone sets it up. One that
// works on a row lands on the row's record, which becomes the selection's current one.
void RunInListZone(EntryState& state, const ListZone& zone, const std::function<void()>& event);

// Makes the record at a place of the table's selection its current one for a scope. The record
// that was current is put aside as it is, so that neither drawing nor a click saves or loses what
// has been entered.
class ScopedSelectedRecord : Pinned {
 public:
  ScopedSelectedRecord(int table, int position);
  ~ScopedSelectedRecord();

 private:
  const int table_;
  const int32_t positionBefore_;
  std::optional<CurrentRecordState> aside_;
};

// For the length of an event that works in one zone, such as a click: the form stands where the
// zone draws it (`drawOffset`), its area is the zone (`listRect`), and a row's record is the
// table's current one.
class [[nodiscard]] ScopedListZone : Pinned {
 public:
  ScopedListZone(EntryState& state, const ListZone& zone);
  ~ScopedListZone();

 private:
  EntryState& state_;
  const Point drawOffset_, placedOffset_, laidOutOffset_;
  const Rect listRect_;
  std::optional<ScopedSelectedRecord> record_;
};

}  // namespace zq
