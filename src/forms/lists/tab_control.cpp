/*
 * Lays out, draws and tracks the tabs of a control bound to an array or, failing that, to a list.
 * The tabs are read afresh into a TabRow whenever they are needed, and TabRow does the measuring
 * and hit-testing. What lasts between calls is the object's TabControlLayout: flags, row height,
 * first visible tab and cut tab. Layout must come before drawing, which runs it itself while
 * kTabsLaidOut is not set. Drawing records the cut tab, and click tracking relies on that record.
 */
#include "forms/lists/tab_control.h"

#include <algorithm>

#include "forms/bound_variable.h"
#include "forms/drawing/form_offset.h"
#include "forms/drawing/look_frames.h"
#include "forms/format/form_object_record.h"
#include "forms/lists/bound_array.h"
#include "forms/lists/list_object.h"
#include "forms/lists/tab_row.h"
#include "platform/graphics/port_guards.h"
#include "platform/ui/windows.h"
#include "shell/windows/help_tips.h"

namespace zq {
namespace {

constexpr Ticks kArrowRepeatTicks = 20;
constexpr int kRowMargin = 2;

ListObject* BoundList(const VariableObjectRecord& object) {
  return FindList(ValueAsLong(FindBoundVariable(object).value));
}

// Gives the port the object's font for a scope.
struct ScopedTabFont : ScopedTextState {
  explicit ScopedTabFont(const VariableObjectRecord& object) { TbxSetFont(object.style); }
};

// `current` is as the variable has it, and may be no tab's number.
TabRow ReadTabs(const VariableObjectRecord& object) {
  // DrawTabRow starts at `first` and indexes tabs[number - 1], so a stored 0 must become 1 here.
  const TabControlLayout& layout = object.tabs;
  TabRow row{.first = std::max(layout.firstVisibleTab, 1),
             .height = layout.rowHeight,
             .overflows = (layout.flags & kTabsOverflow) != 0,
             .iconsOnly = (layout.flags & kTabsIconsOnly) != 0,
             .look = LookProcOf(object)};
  if (const std::optional<ValueArray> array = GetBoundArray(object)) {
    const std::optional<ValueArray> enabled = FindTabEnableArray(object);
    for (int element = 1; element <= LastChoosableElement(*array); ++element) {
      // Array tabs get no icon, so a row of them that is too wide scrolls and never shrinks to
      // icons.
      row.tabs.push_back({.text = GetArrayElementText(object, *array, element).value_or(""),
                          .enabled = !enabled || IsBoolArrayElementSet(*enabled, element)});
    }
    row.current = array->current;
  } else if (ListObject* list = BoundList(object)) {
    RefreshListRows(*list);
    for (const ListRow& each : list->rows) {
      row.tabs.push_back({each.item->text.ToString(), each.item->icon, each.item->enabled});
    }
    row.current = list->selectedRow;
  }
  // With neither array nor list the row has no tabs and `current` stays 1.
  return row;
}

// An array is changed in a copy that is then handed back. A list is changed in place, and the
// variable is set again to the value it already holds.
void ChooseTab(const VariableObjectRecord& object, int number) {
  if (std::optional<ValueArray> array = GetBoundArray(object)) {
    array->current = int16_t(number);
    SetBoundArray(object, *array);
  } else if (ListObject* list = BoundList(object)) {
    list->selectedRow = number;
    SetBoundVariable(object, FindBoundVariable(object).value);
  }
}

Rect RowRect(const VariableObjectRecord& object) {
  Rect rect = ToWindowRect(object.rect);
  rect.bottom = rect.top + object.tabs.rowHeight;
  return rect;
}

bool IsInTabRow(const VariableObjectRecord& object, Point point) {
  const Rect row = RowRect(object);
  // Leaves out the top two pixel lines, which only the raised current tab fills: with the row's
  // top at 100, a click at 101 misses and one at 102 counts.
  return row.Contains(point) && point.v > row.top + 1;
}

// With the panel's top edge, which opens under the current tab.
Rect RowRectWithEdge(const VariableObjectRecord& object) {
  Rect rect = RowRect(object);
  rect.bottom += 2;
  // The arrows are drawn one pixel to the right of the control's rect.
  rect.right += 1;
  return rect;
}

void TrackArrow(VariableObjectRecord& object, Rect arrows, Point mouse) {
  // The half pressed first fixes the direction, and `arrows` shrinks to that half, so sliding onto
  // the other arrow pauses the scrolling and does not reverse it.
  const bool backward = mouse.h < arrows.Centre().h;
  (backward ? arrows.right : arrows.left) = arrows.Centre().h;
  // DrawTabControl paints the whole panel, so the clip keeps each step off what lies below the
  // row.
  const ScopedClip clip(RowRectWithEdge(object));
  TabControlLayout& layout = object.tabs;
  Ticks nextStep = 0;
  while (true) {
    // Worked out anew in each round, because the drawing below updates cutTab.
    const bool canStep = backward ? layout.firstVisibleTab > 1 : layout.cutTab != 0;
    if (canStep && arrows.Contains(mouse) && TbxTickCount() >= nextStep) {
      layout.firstVisibleTab += backward ? -1 : 1;
      DrawLookFrame(RowRectWithEdge(object), LookProcOf(object));
      DrawTabControl(object, ToWindowRect(object.rect));
      nextStep = TbxTickCount() + kArrowRepeatTicks;
    }
    // Tested after the step, so that even a brief click scrolls by one tab.
    if (!TbxStillDown()) return;
    mouse = TbxGetMouse();
  }
}

}  // namespace

void UpdateArrayListObject(VariableObjectRecord& object) {
  TabControlLayout& layout = object.tabs;
  if (!(layout.flags & kTabsLaidOut) || (layout.flags & kTabsIconsOnly)) layout.firstVisibleTab = 1;
  // Must precede ReadTabs, which copies the icons-only flag into the row: an old one would make
  // the full width below come out as that of the icons.
  layout.flags = kTabsLaidOut;

  const ScopedTabFont font(object);
  const TabRow row = ReadTabs(object);
  int lineHeight = TbxGetFontInfo().LineHeight();
  int iconsWidth = 0;
  bool allHaveIcons = true;
  for (const Tab& tab : row.tabs) {
    lineHeight = std::max(lineHeight, GetIconRefSize(tab.icon).v);
    iconsWidth += tab.Width(true);
    allHaveIcons &= tab.icon != 0;
  }
  layout.rowHeight = lineHeight + kTabRowPadding;

  const int room = object.rect.Width() - kRowMargin;
  // With a width of 200 the room is 198. Five tabs that need 230 in full but have 16-pixel icons
  // take 5 * 26 = 130 as icons, so only icons show. If one of them had no icon, the row would
  // scroll.
  if (row.Width(1, row.Count()) > room) {
    layout.flags |= allHaveIcons && iconsWidth <= room ? kTabsIconsOnly : kTabsOverflow;
  }
  if (!(layout.flags & kTabsOverflow)) {
    layout.firstVisibleTab = 1;
    return;
  }
  // The row scrolls no further than it must to show the current tab.
  const int current = std::max(std::min(row.current, row.Count()), 1);
  // A current tab to the left of the first one pulls the row back to itself. Otherwise tabs drop
  // off the left until the current one fits or is first. With 80-pixel tabs, room for 200 and tab
  // 4 current, the excess goes 120, 40, -40 and tab 3 becomes first.
  int first = std::min(row.first, current);
  int excess = row.Width(first, current) - (object.rect.Width() - kTabArrowsRoom);
  for (; excess > 0 && first < current; ++first) excess -= row.Width(first, first);
  layout.firstVisibleTab = first;
}

void DrawTabControl(VariableObjectRecord& object, const Rect& rect) {
  if (!(object.tabs.flags & kTabsLaidOut)) {
    // Read before the layout, which overwrites the flags. The first tab is set after it, since the
    // layout may have scrolled to the current tab.
    const bool rewind = object.tabs.flags == kTabsRewind;
    UpdateArrayListObject(object);
    if (rewind) object.tabs.firstVisibleTab = 1;
  }
  const ScopedTabFont font(object);
  TabRow row = ReadTabs(object);
  // Only the drawing falls back to tab 1. Tracking compares with the variable's own number, so
  // with the variable at 0 a click on tab 1 still chooses it.
  if (row.current < 1 || row.current > row.Count()) row.current = 1;
  object.tabs.cutTab = DrawTabRow(row, rect);
}

void DrawTabControlPreview(const Rect& rect, std::string_view title, std::span<const Str255> texts,
                           const Look* look) {
  TabRow row{.height = TbxGetFontInfo().LineHeight() + kTabRowPadding, .look = look};
  for (const Str255& text : texts) row.tabs.push_back({text.ToString()});
  if (texts.empty()) row.tabs.push_back({std::string(title)});
  row.overflows = row.Width(1, row.Count()) > rect.Width();
  DrawTabRow(row, rect);
}

bool TrackTabControlClick(VariableObjectRecord& object, const EventRecord& event) {
  if (!IsInTabRow(object, event.where)) return false;
  TabControlLayout& layout = object.tabs;
  const Rect rect = ToWindowRect(object.rect);
  const Rect arrows = TabArrowsRect(rect, layout.rowHeight);
  // While nothing can scroll, a click in this corner goes on to the tabs.
  if ((layout.cutTab != 0 || layout.firstVisibleTab > 1) && arrows.Contains(event.where)) {
    TrackArrow(object, arrows, event.where);
    return false;
  }

  const ScopedTabFont font(object);
  const TabRow row = ReadTabs(object);
  const int hit = row.TabAt(event.where.h - rect.left);
  // TabAt knows nothing of the cut and would also find tabs beyond it, which are not drawn.
  const bool hidden = layout.cutTab != 0 && hit > layout.cutTab;
  // The test for 0 has to come before the index hit - 1.
  if (hit == 0 || hidden || hit == row.current || !row.tabs[hit - 1].enabled) return false;
  ChooseTab(object, hit);
  // Choosing the cut tab scrolls by one to show more of it, unless it is already the leftmost and
  // would itself scroll away.
  if (hit == layout.cutTab && hit > row.first) ++layout.firstVisibleTab;
  TbxInvalRect(RowRectWithEdge(object));
  return true;
}

void ShowTabTip(Point point, const VariableObjectRecord& object) {
  if (!(object.tabs.flags & kTabsIconsOnly) || !IsInTabRow(object, point) || !MouseRested()) return;
  // No font is set, because with icons only the widths do not depend on the text.
  const TabRow row = ReadTabs(object);
  Rect anchor = RowRect(object);
  const int hit = row.TabAt(point.h - anchor.left);
  if (hit == 0) return;
  anchor.left += row.Width(row.first, hit - 1);
  anchor.right = anchor.left + row.Width(hit, hit);
  ShowTip(row.tabs[hit - 1].text, anchor);
}

}  // namespace zq
