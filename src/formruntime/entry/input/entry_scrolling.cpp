#include "formruntime/entry/input/entry_scrolling.h"

#include <algorithm>
#include <functional>

#include "formruntime/entry/display/entry_clipping.h"
#include "formruntime/entry/display/entry_geometry.h"
#include "formruntime/entry/display/entry_redraw.h"
#include "formruntime/entry/entry_rules.h"
#include "formruntime/entry/input/object_entry.h"
#include "formruntime/entry/input/scroll_groups.h"
#include "formruntime/entry/page/object_lists.h"
#include "formruntime/entry/page/object_scroll_bars.h"
#include "forms/lists/list_scrolling.h"
#include "platform/graphics/port_guards.h"
#include "platform/ui/windows.h"

namespace zq {
namespace {

constexpr int kWindowScrollStep = 16;

// What a scroll bar scrolls, in the units of its value.
struct Scroller {
  int line = 1;
  int page = 1;
  std::function<void(int)> scrollTo;
};

int StepOf(const Scroller& scroller, int part) {
  switch (part) {
    case kInUpButton: return -scroller.line;
    case kInDownButton: return scroller.line;
    case kInPageUp: return -std::max(scroller.page, 1);
    case kInPageDown: return std::max(scroller.page, 1);
    default: return 0;
  }
}

void TrackScrollBar(EntryContext& context, const ControlHit& hit, const Scroller& scroller) {
  EntryState& state = context.state;
  const auto step = [&](Control* bar, int part) {
    TbxSetControlValue(bar, bar->value + StepOf(scroller, part));
    scroller.scrollTo(bar->value);
    UpdateEntryWindow(state);
  };
  TbxClipRect(state.windowRect);
  if (hit.part == kInThumb) {
    TbxTrackControl(hit.control, context.event.where);
    step(hit.control, kInThumb);
  } else {
    TbxTrackControl(hit.control, context.event.where, step);
  }
}

int TextLineHeight(const DataObjectRecord& object) {
  return std::max(MeasureFont(object.style).LineHeight(), 1);
}

void TrackWindowScrollBar(EntryContext& context, const ControlHit& hit) {
  EntryState& state = context.state;
  const bool vertical = hit.control == state.verticalScrollBar;
  if (!vertical && hit.control != state.horizontalScrollBar) return;
  if (state.currentSubform && !EndObjectEntry(state, RowExit::kLeave)) return;
  if (vertical && state.showOptions.listMode()) {
    return TrackScrollBar(context, hit, {1, MeasureList(state).visibleRows, [&](int row) {
                                           ScrollListRows(state, row);
                                         }});
  }
  const Rect& view = state.contentRect;
  TrackScrollBar(context, hit,
                 {kWindowScrollStep, vertical ? view.Height() : view.Width(), [&](int value) {
                    const Point now = state.drawOffset;
                    ScrollEntryWindow(state, vertical ? Point{now.h, value} : Point{value, now.v});
                  }});
}

void TrackSubformScrollBar(EntryContext& context, const ControlHit& hit, SubformArea& area) {
  EntryState& state = context.state;
  if (!EndObjectEntry(state, RowExit::kLeave)) return;
  const int visible = area.RowsRect(area.object->rect).Height() / area.rowHeight;
  TrackScrollBar(context, hit, {1, visible, [&](int row) { ScrollSubformRows(state, area, row); }});
  area.ForgetCurrentRow();
  if (CanEnterField(state, area.object, FocusRoute::kDirect)) state.currentSubform = area.object;
}

void HandleObjectScrollBar(EntryContext& context, const ControlHit& hit, DataObjectRecord& object) {
  EntryState& state = context.state;
  VariableObjectRecord* variable = object.AsVariable();
  if (object.Is(VariableObjectKind::kHierarchicalList)) {
    if (ListObject* list = ResolveObjectList(*variable))
      TrackListScrollBar(*list, context.event, hit.part);
  } else if (object.Is(VariableObjectKind::kScrollableArea)) {
    TrackScrollBar(context, hit, {1, VisibleAreaRows(*variable), [&](int row) {
                                    ScrollAreaGroup(*variable, row);
                                  }});
  } else {
    const int visible = object.rect.Height() / TextLineHeight(object);
    TrackScrollBar(context, hit,
                   {1, visible, [&](int line) { ScrollObjectText(state, object, line); }});
  }
}

}  // namespace

void HandleEntryControlClick(EntryContext& context, const ControlHit& hit) {
  EntryState& state = context.state;
  FormObjectRecord* object = ObjectOfScrollBar(state, hit.control);
  if (!object) {
    TrackWindowScrollBar(context, hit);
  } else if (SubformArea* area = state.AreaOf(object)) {
    TrackSubformScrollBar(context, hit, *area);
  } else {
    HandleObjectScrollBar(context, hit, *object->AsData());
  }
}

void ScrollEntryWindow(EntryState& state, Point position) {
  if (std::exchange(state.drawOffset, position) != position) TbxInvalRect(state.contentRect);
}

void ScrollListRows(EntryState& state, int firstRow) {
  firstRow = std::clamp(firstRow, 0, MeasureList(state).lastFirstRow);
  {
    // The bar lies outside the form's area, to which a key's handling clips.
    const ScopedClip bar(state.windowRect);
    TbxSetControlValue(state.verticalScrollBar, firstRow);
  }
  if (std::exchange(state.listFirstRow, firstRow) == firstRow) return;
  const Rect& content = state.contentRect;
  TbxInvalRect({state.listBandTop, content.left, content.bottom, content.right});
}

bool ScrollListByKey(EntryState& state, char key) {
  const ListLayout list = MeasureList(state);
  const int first = state.listFirstRow;
  switch (key) {
    case kUpArrowKey: ScrollListRows(state, first - 1); return true;
    case kDownArrowKey: ScrollListRows(state, first + 1); return true;
    case kPageUpKey: ScrollListRows(state, first - list.visibleRows); return true;
    case kPageDownKey: ScrollListRows(state, first + list.visibleRows); return true;
    case kHomeKey: ScrollListRows(state, 0); return true;
    case kEndKey: ScrollListRows(state, list.lastFirstRow); return true;
    default: return false;
  }
}

void ScrollSubformRows(EntryState& state, SubformArea& area, int firstRow) {
  firstRow = std::max(0, std::min(firstRow, area.rowCount - 1));
  TbxSetControlValue(area.scrollBar, firstRow);
  if (std::exchange(area.firstRow, firstRow) == firstRow) return;
  TbxInvalRect(area.RowsRect(state.ToWindow(area.object->rect)));
}

void ScrollObjectText(EntryState& state, DataObjectRecord& object, int firstLine) {
  object.textScroll = firstLine * TextLineHeight(object);
  if (TextEdit* edit = &object == state.currentObject ? state.activeTextEdit.get() : nullptr) {
    edit->destRect =
        edit->destRect.MovedTo({edit->destRect.left, edit->viewRect.top - object.textScroll});
  }
  TbxInvalRect(state.ToWindow(object.rect));
}

}  // namespace zq
