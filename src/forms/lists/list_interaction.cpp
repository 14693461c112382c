/*
 * Turns clicks and keys into changes of selection, expansion, scroll position and edited text.
 * Both handlers refresh the rows first, because row numbers hold only for the current layout. A
 * click is then offered to the scroll bar, the open edit and the rows in turn; a key goes to
 * navigation, the open edit or type-ahead. Arrow keys and type-ahead select through MoveSelection,
 * which may scroll, while a click selects through ClickRow. The type-ahead text is global, so it
 * is shared between lists.
 */
#include "forms/lists/list_interaction.h"

#include <cstdlib>

#include "forms/lists/dialog_lists.h"
#include "forms/lists/list_drawing.h"
#include "forms/lists/list_scrolling.h"
#include "foundation/text/text_compare.h"
#include "platform/graphics/text_drawing.h"
#include "platform/ui/controls.h"
#include "platform/ui/sound.h"

namespace zq {
namespace {

constexpr Ticks kTypeAheadPause = 45;

// A key that the program posted: its character is in `where`, and it counts as a command key.
constexpr uint32_t kSyntheticKeyMessage = 0xFFFFFFFF;

bool IsSynthetic(const EventRecord& event) { return event.message == kSyntheticKeyMessage; }

char KeyOf(const EventRecord& event) {
  return IsSynthetic(event) ? char(event.where.h) : event.Character();
}

bool IsInEdit(const ListObject& list, Point point) {
  return list.editRecord && list.editRecord->viewRect.Inset(-2).Contains(point);
}

// The style in which the edit draws, for a scope.
struct ScopedEditStyle : ScopedListStyle {
  explicit ScopedEditStyle(const ListObject& list) : ScopedListStyle(list) {
    // Keeps text that is wider than the row from being drawn over the list's frame.
    TbxSetClip(TbxGetClip().Intersection(list.contentRect));
  }
};

void ClickInEdit(ListObject& list, const EventRecord& event) {
  const ScopedEditStyle style(list);
  TbxTEClick(event.where, event.Has(kShiftKey), list.editRecord.get());
}

void TypeInEdit(ListObject& list, char key, Modifiers modifiers) {
  ScrollSelectionIntoView(list);
  // Only characters that add text face the filter; arrows, backspace and delete get past it. The
  // cast makes codes above 0x7F count as text, even where char is signed.
  const bool types = uint8_t(key) >= ' ' && key != kDeleteKey;
  if (types && list.charFilter && !list.charFilter->test(uint8_t(key))) return TbxSysBeep();
  const ScopedEditStyle style(list);
  TbxTEKey(key, list.editRecord.get(), modifiers);
}

void EndEditAndRedraw(ListObject& list) {
  if (!list.editRecord) return;
  EndListItemEdit(list);
  RedrawListRows(list);
}

// The selected row must exist, as its item is read without a check.
bool MayEditSelection(const ListObject& list) {
  return list.editingAllowed && list.ItemAt(list.selectedRow)->editable;
}

// Scrolls by a row to a neighbour of the visible rows, and to the middle for any other.
void MoveSelection(ListObject& list, int row) {
  EndEditAndRedraw(list);
  // The selection changes before either row is drawn, since DrawListRow highlights whichever row
  // is selected at that moment. The former row thus comes out plain.
  const int former = std::exchange(list.selectedRow, row);
  DrawListRow(list, former);
  DrawListRow(list, row);
  // With firstVisibleRow at 4 and 6 full rows, rows 5 to 10 are in view: row 4 scrolls up by one,
  // row 11 down by one, and a row farther off is centred.
  if (row == list.firstVisibleRow) {
    ScrollListUpOneRow(list);
  } else if (row == list.firstVisibleRow + FullListRows(list) + 1) {
    ScrollListDownOneRow(list);
  } else if (CentreSelectedListRow(list)) {
    RedrawListRows(list);
  }
  UpdateListDialogButtons(list);
}

void RevealSelection(ListObject& list) {
  if (IsListRowInView(list, list.selectedRow)) return;
  // One less than the selection, which makes the selected row the top one.
  SetFirstVisibleRow(list, list.selectedRow - 1);
  RedrawListRows(list);
}

void DoubleClickSelection(ListObject& list, int* itemHit) {
  const ListItem& item = *list.ItemAt(list.selectedRow);
  // Only a plain, enabled item of a dialog-style list stands for the default button. On other
  // items a double click opens or closes the children.
  if (!list.dialogStyle || item.style != kFacePlain || !item.enabled) {
    ToggleSelectedItemExpansion(list);
  } else if (itemHit) {
    *itemHit = list.defaultButtonItem;
  }
}

// Does not scroll, so that the second click of a pair finds the same row.
void ClickRow(ListObject& list, int row, const EventRecord& event) {
  DrawListRow(list, std::exchange(list.selectedRow, row));
  DrawListRow(list, row);
  if (event.Has(kCommandKey)) {
    if (!list.dialogStyle && MayEditSelection(list)) BeginListItemEdit(list);
    // Tested anew because the line above may just have opened the edit; the same click then also
    // places the insertion point.
    if (IsInEdit(list, event.where)) ClickInEdit(list, event);
  } else if (list.ItemAt(row)->HasChildren() &&
             (event.where.h - list.contentRect.left) / kListIndent == list.Row(row).level) {
    // The click fell in the indent column of the row's own level. At level 2 that is 20 to 29
    // pixels from the left of the content.
    ToggleSelectedItemExpansion(list);
  }
  UpdateListDialogButtons(list);
}

// False only for a left or right arrow on an item without children. Otherwise the key counts as
// taken, even when there is no selection or no row to move to.
bool Navigate(ListObject& list, char key, const EventRecord& event) {
  const bool sideways = key == kLeftArrowKey || key == kRightArrowKey;
  // In an open edit these keys move the insertion point instead of the tree, and the list is left
  // without the mark of a user's change.
  if (sideways && list.editRecord) {
    TypeInEdit(list, key, event.modifiers);
    list.marks.Remove(ListMark::kUserChanged);
    return true;
  }
  list.marks.Add(ListMark::kUserChanged);
  if (!list.HasRow(list.selectedRow)) return true;
  RevealSelection(list);
  if (sideways) {
    if (!list.ItemAt(list.selectedRow)->HasChildren()) return false;
    ToggleSelectedItemExpansion(list);
  } else if (key != kReturnKey) {
    const int row = list.selectedRow + (key == kUpArrowKey ? -1 : 1);
    if (list.HasRow(row)) MoveSelection(list, row);
  } else if (list.editRecord) {
    // Return closes an open edit without further conditions, but opening one takes the command key
    // or a posted key, and an item that may be edited.
    EndEditAndRedraw(list);
  } else if ((event.Has(kCommandKey) || IsSynthetic(event)) && MayEditSelection(list)) {
    BeginListItemEdit(list);
  }
  return true;
}

int FirstRowOfTypeAheadScope(const ListObject& list) {
  if (!list.HasRow(list.selectedRow)) return list.rows.empty() ? 0 : 1;
  const ListRow& selected = list.Row(list.selectedRow);
  // A parent's children start on the row right after it, so parentRow + 1 is the first sibling. At
  // the top level parentRow is 0, which gives row 1.
  return selected.firstChildRow ? selected.firstChildRow : selected.parentRow + 1;
}

}  // namespace

bool HandleListClick(ListObject& list, const EventRecord& event, int* itemHit) {
  if (!list.active) return false;
  const ScopedClip clip(TbxGetPort()->portRect);
  RefreshListRows(list);
  if (const int part = TbxTestControl(list.scrollBar, event.where)) {
    if (itemHit) *itemHit += kListScrollBarHit;
    TrackListScrollBar(list, event, part);
    return false;
  }
  if (!list.frameRect.Contains(event.where)) return false;
  if (IsInEdit(list, event.where)) {
    ClickInEdit(list, event);
    return false;
  }
  EndEditAndRedraw(list);

  // Pinning moves a click on the frame to the nearest point of the content, so the border acts as
  // part of the row beside it.
  const int row = ListRowAt(list, list.contentRect.Pin(event.where).v);
  if (!list.HasRow(row)) return false;
  // The row must still be the selected one. A list without an earlier click time cannot see a
  // double click.
  const bool doubleClick = row == list.selectedRow && list.lastClickTime &&
                           std::abs(event.when - *list.lastClickTime) < TbxGetDblTime();
  list.lastClickTime = event.when;
  list.marks.Add(ListMark::kUserChanged);
  doubleClick ? DoubleClickSelection(list, itemHit) : ClickRow(list, row, event);
  return doubleClick;
}

void ToggleSelectedItemExpansion(ListObject& list) {
  if (ListItem* item = CurrentListItem(list)) {
    RevealSelection(list);
    if (item->HasChildren()) {
      // Expanding opens one level, whereas collapsing closes the whole subtree, so a later
      // expansion shows the direct children alone.
      item->expanded ? CollapseItemTree(*item) : void(item->expanded = true);
      // Must come before the redraw, which refreshes the rows and thereby picks up the new set.
      MarkListDirty(list);
      RedrawListRows(list);
    }
  }
  UpdateListDialogButtons(list);
}

bool HandleListKey(ListObject& list, const EventRecord& event) {
  const ScopedClip clip(TbxGetPort()->portRect);
  RefreshListRows(list);
  const char key = KeyOf(event);
  // The range test covers the four arrows, whose codes are consecutive.
  if (key == kReturnKey || (key >= kLeftArrowKey && key <= kDownArrowKey)) {
    return Navigate(list, key, event);
  }
  if (list.editRecord) {
    TypeInEdit(list, key, event.modifiers);
    return false;
  }
  // A dialog-style list has no type-ahead and leaves other keys to its caller.
  if (list.dialogStyle) return false;
  list.marks.Add(ListMark::kUserChanged);
  if (key == kBackspaceKey || key == kDeleteKey || key == kTabKey) return false;
  AddTypeAheadKey(key, event.when);
  TypeAheadSelect(list);
  return true;
}

void AddTypeAheadKey(char key, Ticks when) {
  // Keys at ticks 100 and 130 build one string; another at 200 comes 70 ticks after the last, more
  // than 45, and starts afresh.
  if (std::abs(when - gListTypeAheadTime) > kTypeAheadPause) gListTypeAheadText.clear();
  gListTypeAheadTime = when;
  gListTypeAheadText += key;
}

// Scans all the siblings, so they need not be sorted. Typing "M" among "Pear", "Fig" and "Nut"
// finds "Nut". Of equal texts the upper row wins, and 0 means that every text comes before the
// typed one.
int FindTypeAheadRow(const ListObject& list) {
  int best = 0;
  for (int row = FirstRowOfTypeAheadScope(list); row != 0; row = list.Row(row).nextSiblingRow) {
    const Str255& text = list.ItemAt(row)->text;
    if (CompareTextWildcard(text, gListTypeAheadText) == TextOrder::kBefore) continue;
    if (!best || CompareTextWildcard(text, list.ItemAt(best)->text) == TextOrder::kBefore) {
      best = row;
    }
  }
  return best;
}

void TypeAheadSelect(ListObject& list) {
  if (const int row = FindTypeAheadRow(list)) MoveSelection(list, row);
}

// Up, down, Return, Enter, or a press inside the list but outside the edit ends it. A press
// outside the list's frame leaves it open.
bool CheckListEditEnd(ListObject& list, const EventRecord& event) {
  if (!list.editRecord) return false;
  const char key = event.IsKey() ? KeyOf(event) : 0;
  const bool ends = key == kUpArrowKey || key == kDownArrowKey || key == kReturnKey ||
                    key == kEnterKey ||
                    (event.what == kMouseDown && list.frameRect.Contains(event.where) &&
                     !IsInEdit(list, event.where));
  if (ends) EndListItemEdit(list);
  return ends;
}

std::optional<CutListText> FindCutListText(ListObject& list, Point point) {
  RefreshListRows(list);
  const int row = ListRowAt(list, point.v);
  if (!list.contentRect.Contains(point) || !list.HasRow(row)) return std::nullopt;
  const ListItem& item = *list.ItemAt(row);
  Rect cell = ListRowRect(list, row);
  cell.left = ListRowTextLeft(list, row);
  // Measured in the item's own style, since a bold text may be cut where a plain one fits. The
  // cell runs from the start of the text to the row's right edge.
  if (MeasureTextWidth({list.fontNumber, list.fontSize, item.style}, item.text) <= cell.Width()) {
    return std::nullopt;
  }
  return CutListText{item.text, cell};
}

}  // namespace zq
