/*
 * Divides the window of a listed selection into zones and sets an entry up to work in one of them.
 * ListZones computes the zones from the band limits, the first row and the horizontal scroll; the
 * lookups by point and by object search its result, so they agree with the drawing. RunInListZone
 * enters a zone through ScopedListZone, which replaces the scroll offsets and listRect and, for a
 * row, makes its record current through ScopedSelectedRecord. Both scoped classes put back what
 * they replaced.
 */
#include "formruntime/entry/display/list_layout.h"

#include <algorithm>

#include "formruntime/entry/records/current_records.h"
#include "selection/records/selection.h"
#include "storage/records/record_helpers.h"
#include "storage/records/record_load.h"

namespace zq {

ListPart ListPartOf(const EntryState& state, const FormObjectRecord& object) {
  // An object must lie wholly above or below the band to leave the rows. With a band from 40 to
  // 60, one from 30 to 40 is header, while one from 30 to 41 belongs to the row.
  if (object.rect.bottom <= state.listBandTop) return ListPart::kHeader;
  if (object.rect.top >= state.listBandBottom) return ListPart::kFooter;
  return ListPart::kRow;
}

std::vector<ListZone> ListZones(const EntryState& state) {
  const Rect& content = state.contentRect;
  const int left = -state.drawOffset.h;
  const int bandTop = state.listBandTop;
  const int rowHeight = state.listBandBottom - bandTop;
  std::vector<ListZone> zones{{.part = ListPart::kHeader,
                               .rect = {content.top, content.left, bandTop, content.right},
                               .origin = {left, 0}}};
  const int count = SelectionCount(state.tableNumber);
  const int first = state.listFirstRow;
  int rows = 0;
  // The last row may run past the content's bottom, since beginning inside is enough. The band
  // must have a height, as ShowsListRows checks; at 0 the rows would not advance down the window.
  for (; first + rows < count && bandTop + rows * rowHeight < content.bottom; ++rows) {
    const int top = bandTop + rows * rowHeight;
    // The origin moves the form so that its band meets the row: with a band from 40 to 60, the
    // third row shown has origin 40 and its top at 40 + 40 = 80.
    zones.push_back({.part = ListPart::kRow,
                     .position = first + rows,
                     .rect = {top, content.left, top + rowHeight, content.right},
                     .origin = {left, rows * rowHeight}});
  }
  // Under an empty row when there is none, as though the list had one.
  const int shown = std::max(rows, 1);
  const int footerTop = bandTop + shown * rowHeight;
  // Three rows of 20 under a band from 40 to 60 put the footer at 100; its origin of 40 takes the
  // form's 60 there. The maximum keeps the height from going negative when the rows already pass
  // the content's bottom.
  zones.push_back(
      {.part = ListPart::kFooter,
       .rect = {footerTop, content.left, std::max(footerTop, content.bottom), content.right},
       .origin = {left, (shown - 1) * rowHeight}});
  return zones;
}

std::optional<ListZone> ListZoneAt(const EntryState& state, Point point) {
  // Zones can reach beyond the content, so a point outside it is refused before they are searched.
  if (!state.contentRect.Contains(point)) return std::nullopt;
  for (const ListZone& zone : ListZones(state)) {
    if (zone.rect.Contains(point)) return zone;
  }
  return std::nullopt;
}

ListZone ListZoneOf(const EntryState& state, const FormObjectRecord& object) {
  const ListPart part = ListPartOf(state, object);
  const std::vector<ListZone> zones = ListZones(state);
  const auto found =
      std::find_if(zones.begin(), zones.end(), [&](const ListZone& z) { return z.part == part; });
  if (found != zones.end()) return *found;
  // A row's object when no row shows: where the first row would be.
  const Rect& content = state.contentRect;
  // The position stays at -1 here, which keeps ScopedListZone from making a record current and
  // RunInListZone from moving the selection.
  return {.part = part,
          .rect = {state.listBandTop, content.left, state.listBandBottom, content.right},
          .origin = {-state.drawOffset.h, 0}};
}

Rect ShownObjectRect(const EntryState& state, const FormObjectRecord& object,
                     std::optional<Point> near) {
  if (!ShowsListRows(state)) return state.ToWindow(object.rect);
  std::optional<ListZone> zone = near ? ListZoneAt(state, *near) : std::nullopt;
  // A point in another part of the list says nothing about this object: a header object asked for
  // near a row still gets the header's zone.
  if (!zone || zone->part != ListPartOf(state, object)) zone = ListZoneOf(state, object);
  return object.rect.Moved(zone->origin);
}

void RunInListZone(EntryState& state, const ListZone& zone, const std::function<void()>& event) {
  {
    const ScopedListZone shown(state, zone);
    event();
  }
  if (zone.part == ListPart::kRow && zone.position >= 0) {
    // Set after the scope has closed, because its end puts the former position back and would
    // overwrite this one.
    CurrentSelection(state.tableNumber).position = zone.position;
  }
}

ScopedSelectedRecord::ScopedSelectedRecord(int table, int position)
    : table_(table), positionBefore_(std::exchange(CurrentSelection(table).position, position)) {
  const int32_t number = GetSelectedRecord(position, table);
  // A record that is already current is left in place with what has been entered in it. Then
  // aside_ stays empty, and the destructor restores just the position.
  if (!CurrentRecordOf(table) || TableState(table).currentRecordNumber != number) {
    aside_ = SaveCurrentRecordState(table);
    // Others point at the record, so it is the copy that the load frees.
    std::swap(aside_->record, TableState(table).currentRecordBuffer);
    IgnoreError(LoadCurrentRecord(number, table));  // reported; the row stays empty
  }
}

ScopedSelectedRecord::~ScopedSelectedRecord() {
  if (aside_) RestoreCurrentRecordState(table_, *std::move(aside_));
  CurrentSelection(table_).position = positionBefore_;
}

ScopedListZone::ScopedListZone(EntryState& state, const ListZone& zone)
    : state_(state),
      drawOffset_(state.drawOffset),
      placedOffset_(state.placedOffset),
      laidOutOffset_(state.laidOutOffset),
      listRect_(state.listRect) {
  // Nothing has scrolled: the text edit, the controls and the areas stay where they are.
  state.drawOffset = state.placedOffset = state.laidOutOffset = -zone.origin;
  // Cut to the content, because a row at the bottom may hang over its edge.
  state.listRect = zone.rect.Intersection(state.contentRect);
  if (zone.part == ListPart::kRow && zone.position >= 0) {
    record_.emplace(state.tableNumber, zone.position);
  }
}

ScopedListZone::~ScopedListZone() {
  // Released by hand so that the record goes back before the offsets; left to the member's own
  // destruction, it would follow them.
  record_.reset();
  state_.drawOffset = drawOffset_;
  state_.placedOffset = placedOffset_;
  state_.laidOutOffset = laidOutOffset_;
  state_.listRect = listRect_;
}

}  // namespace zq
