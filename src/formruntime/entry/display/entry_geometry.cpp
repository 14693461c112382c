/*
 * Works out the rectangles of an entry's window, its scroll bars and the objects that follow its
 * edges, and keeps the scroll ranges in step. A change of size runs through RecomputeEntryArea,
 * which measures the window, moves the resizable objects by the growth since the stored size, then
 * places the bars and sets their ranges. Scrolling takes another path: drawOffset holds the wanted
 * position, while placedOffset and laidOutOffset remember the position to which the text edit and
 * object scroll bars, and the areas and hierarchical lists, were last brought. The two functions
 * for this compare against those values, so a second call without a new scroll does nothing.
 */
#include "formruntime/entry/display/entry_geometry.h"

#include <algorithm>

#include "formruntime/entry/display/entry_clipping.h"
#include "formruntime/entry/input/scroll_groups.h"
#include "formruntime/entry/methods/area_objects.h"
#include "formruntime/entry/page/object_lists.h"
#include "formruntime/entry/page/object_scroll_bars.h"
#include "forms/lists/tab_control.h"
#include "forms/object_queries.h"
#include "foundation/dialogs/dialog_items.h"
#include "platform/ui/controls.h"
#include "platform/ui/windows.h"
#include "selection/records/selection.h"
#include "shell/process/process.h"

namespace zq {
namespace {

using Kind = VariableObjectKind;

// A scroll bar shares its outer edge with the window's frame.
constexpr int kScrollBarStrip = kScrollBarWidth - 1;
// Where the bars of a window without any are kept; they still hold the scroll range.
constexpr Rect kParkedScrollBar{-1010, -1100, -1000, -1000};

Rect VerticalBarRect(const EntryState& state) {
  if (!state.showOptions.hasScrollBars) return kParkedScrollBar;
  const Rect& content = state.contentRect;
  // The bar overlaps the content's border by one pixel at both ends. As the content stops
  // kScrollBarWidth - 1 short of the window, the bar's right edge falls at windowRect.right + 1.
  return {content.top - 1, content.right, content.bottom + 1, content.right + kScrollBarWidth};
}

Rect HorizontalBarRect(const EntryState& state) {
  if (!state.showOptions.hasScrollBars) return kParkedScrollBar;
  const Rect& content = state.contentRect;
  return {content.bottom, content.left - 1, content.bottom + kScrollBarWidth, content.right + 1};
}

// A move flag shifts both edges of a direction, a stretch flag just the far one, and both together
// still add the growth once. With left 10, right 50 and a growth of 20, moving gives 30 to 70 and
// stretching gives 10 to 70.
Rect FollowEdges(Rect rect, uint8_t flags, Point growth) {
  if (flags & kResizeMoveH) rect.left += growth.h;
  if (flags & (kResizeMoveH | kResizeStretchH)) rect.right += growth.h;
  if (flags & kResizeMoveV) rect.top += growth.v;
  if (flags & (kResizeMoveV | kResizeStretchV)) rect.bottom += growth.v;
  return rect;
}

void ChangeEditRects(TextEdit* edit, uint8_t flags, Point growth) {
  if (!edit) return;
  edit->destRect = FollowEdges(edit->destRect, flags, growth);
  edit->viewRect = FollowEdges(edit->viewRect, flags, growth);
  // Line breaks depend on the width of destRect, so they are worked out again after it changes.
  TbxTECalText(edit);
}

void RelayoutObject(EntryState& state, VariableObjectRecord& object) {
  switch (object.subKind) {
    case Kind::kScrollableArea: UpdateAreaScrollBarOfObject(state.pageObjects, object); break;
    case Kind::kChartArea:
    case Kind::kPluginArea: SendAreaEvent(state, object, AreaEvent::kMoved); break;
    case Kind::kTabControl: UpdateArrayListObject(object); break;
    case Kind::kHierarchicalList:
    case Kind::kHierarchicalPopup: BindObjectList(state, object); break;
    default: break;
  }
}

}  // namespace

void MeasureEntryWindow(EntryState& state) {
  state.windowRect = state.window->portRect;
  const int strip = state.showOptions.hasScrollBars ? kScrollBarStrip : 0;
  // The content starts at 0, 0 even when the port's rectangle begins at negative coordinates, as
  // it does for a band above the form.
  state.contentRect = {0, 0, state.windowRect.bottom - strip, state.windowRect.right - strip};
  // Between events a listed selection's area is all of the content; an event that works in one
  // of its zones narrows it to that zone (ScopedListZone).
  state.listRect = state.contentRect;
}

ListLayout MeasureList(const EntryState& state) {
  ListLayout list{.rowHeight = state.listBandBottom - state.listBandTop};
  // Without a detail band there is nothing to divide by; the defaults stand for one visible row
  // and no scrolling.
  if (list.rowHeight <= 0) return {};
  const int room = state.contentRect.bottom - state.listBandTop;
  list.visibleRows = std::max(room / list.rowHeight, 1);
  const int64_t count = SelectionCount(state.tableNumber);
  const int64_t footer = std::max(GetObjectListHeight(state.pageObjects) - state.listBandBottom, 0);
  // Counted in 64 bits, since a large selection times the row height can exceed an int. With a
  // band from 40 to 60, content down to 200, 20 records and a footer of 30, room is 160 and hidden
  // is 400 + 30 - 160 = 270.
  const int64_t hidden = count * list.rowHeight + footer - room;
  if (hidden > 0) {
    // Rounded up to whole rows: 270 hidden pixels at 20 a row give 14, and the 6 rows left plus
    // the footer take 150 of the 160. The cap at count matters when the footer alone is taller
    // than the room.
    list.lastFirstRow = int(std::min((hidden + list.rowHeight - 1) / list.rowHeight, count));
  }
  return list;
}

// The window must have been measured before this, because the bars' rectangles come from
// contentRect and the clip for their ranges from windowRect.
void CreateWindowScrollBars(EntryState& state) {
  const auto make = [&](const Rect& rect) {
    return TbxNewControl(state.window,
                         {.rect = rect, .maximum = 0, .kind = ControlKind::kScrollBar});
  };
  state.verticalScrollBar = make(VerticalBarRect(state));
  state.horizontalScrollBar = make(HorizontalBarRect(state));
  SetWindowScrollRanges(state);
}

void SetWindowScrollRanges(EntryState& state) {
  const ScopedClipWithin clip(state.windowRect);
  const auto set = [](Control* bar, int position, int hidden) {
    // The maximum is kept at or above the position, so a view scrolled beyond the form's end keeps
    // its value and can still be scrolled back.
    TbxSetControlMaximum(bar, std::max({0, position, hidden}));
    TbxSetControlValue(bar, position);
  };
  if (state.showOptions.listMode()) {
    // A window that has grown may show rows from further up.
    const int lastFirstRow = MeasureList(state).lastFirstRow;
    state.listFirstRow = std::clamp(state.listFirstRow, 0, lastFirstRow);
    set(state.verticalScrollBar, state.listFirstRow, lastFirstRow);
  } else {
    set(state.verticalScrollBar, state.drawOffset.v,
        GetObjectListHeight(state.pageObjects) - state.contentRect.bottom);
  }
  set(state.horizontalScrollBar, state.drawOffset.h,
      GetObjectListWidth(state.pageObjects) - state.contentRect.right);
}

void RecomputeEntryArea(EntryState& state) {
  // With an empty clip, placing the controls and objects below does not draw step by step.
  const ScopedClip nothing(Rect{});
  MeasureEntryWindow(state);
  const Rect& window = state.windowRect;
  // The strip is taken off here whether or not the window has scroll bars, unlike in contentRect.
  gCurrentProcess->entryArea = {window.top, window.left, window.bottom - kScrollBarStrip,
                                window.right - kScrollBarStrip};

  const Point growth = window.BottomRight() - state.storedWindowRect.BottomRight();
  // Stored even when the objects do not follow the window, so the next growth counts from this
  // size. From a stored bottom of 300 to a new one of 320, growth.v is 20, and a repeated call
  // then finds 0.
  state.storedWindowRect = window;
  if (state.startFacts.hasResizeOption && growth != Point{}) {
    // Pages that are not showing get their new rectangles too, since this growth will not be
    // offered again when they are turned to. Page 0 counts as showing together with the current
    // page.
    for (int page = 0; page <= state.formRecord->LastPage(); ++page) {
      const bool shown = page == 0 || page == state.currentPage;
      MoveResizableObjects(state.formRecord->OwnObjects(page), growth, shown ? &state : nullptr);
    }
    InvalidateEntryWindow(state);
  }
  PlaceControlInRect(state.verticalScrollBar, VerticalBarRect(state));
  PlaceControlInRect(state.horizontalScrollBar, HorizontalBarRect(state));
  SetWindowScrollRanges(state);
}

void MoveResizableObjects(FormObjectSpan objects, Point growth, EntryState* shownIn) {
  for (FormObjectRecord* object : objects) {
    const Rect before = object->rect;
    object->rect = FollowEdges(before, object->resizeFlags, growth);
    // Past this point come the things that exist on the screen, so objects of hidden pages and
    // objects that did not change are done.
    if (!shownIn || object->rect == before) continue;

    EntryState& state = *shownIn;
    TextEdit* edit = state.activeTextEdit.get();
    if (object == state.currentObject) ChangeEditRects(edit, object->resizeFlags, growth);
    if (object == state.currentSubform) {
      // An edit inside a subform follows the subform's top left corner. A subform that merely
      // stretches gives a shift of zero, and the edit stays.
      ChangeEditRects(edit, kResizeMoveH | kResizeMoveV, object->rect.TopLeft() - before.TopLeft());
    }
    PlaceObjectScrollBar(state, *object);
    if (VariableObjectRecord* variable = object->AsVariable()) RelayoutObject(state, *variable);
  }
}

void MoveEntryCompanions(EntryState& state) {
  // The exchange stores the new position and yields the old one, so scrolling down from 0 to 30
  // gives a shift of -30 and the edit moves up.
  const Point shift = std::exchange(state.placedOffset, state.drawOffset) - state.drawOffset;
  if (shift == Point{}) return;
  ChangeEditRects(state.activeTextEdit.get(), kResizeMoveH | kResizeMoveV, shift);
  for (const FormObjectRecord* object : state.pageObjects) PlaceObjectScrollBar(state, *object);
}

void RelayoutListsAfterScroll(EntryState& state) {
  // The new position is recorded before the layout starts, and equal positions end the call here.
  if (std::exchange(state.laidOutOffset, state.drawOffset) == state.drawOffset) return;
  for (FormObjectRecord* object : state.pageObjects) {
    if (IsAreaObject(object) || object->Is(Kind::kHierarchicalList, Kind::kHierarchicalPopup)) {
      RelayoutObject(state, *object->AsVariable());
    }
  }
}

}  // namespace zq
