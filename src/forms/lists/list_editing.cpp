// The in-place edit of an item's text.

#include "forms/lists/list_drawing.h"
#include "forms/lists/list_interaction.h"
#include "forms/lists/list_scrolling.h"
#include "platform/ui/windows.h"

namespace zq {

// Opens a text edit over the selected row, stores its text in the item, and closes it. Beginning
// an edit ends the previous one, so a list has at most one open. The text goes back to the item
// held in editedItem, not to whichever row is selected by then.
void BeginListItemEdit(ListObject& list) {
  EndListItemEdit(list);
  const ListItem* item = CurrentListItem(list);
  if (!item || !list.scrolling) return;
  ScrollSelectionIntoView(list);
  Rect rect = ListRowRect(list, list.selectedRow);
  rect.left = ListRowTextLeft(list, list.selectedRow);
  rect.right -= 2;

  const ScopedListStyle style(list);
  TbxTextFace(item->style);
  TextEdit* edit = TbxTENew(rect, rect);
  list.editRecord.reset(edit);
  list.editedItem = list.Row(list.selectedRow).item;
  edit->wraps = false;
  edit->lineHeight = list.rowHeight;
  edit->fontAscent = list.fontInfo.ascent + list.fontInfo.leading;
  TbxTESetText(item->text, edit);
  TbxTEActivate(edit);
  // Selects the whole text, so that the first key typed replaces it.
  TbxTESetSelect(0, edit->Length(), edit);
  TbxTEAutoView(true, edit);
  DrawListRow(list, list.selectedRow);
  DrawListEditFrame(list);
}

void StoreListItemEdit(ListObject& list) {
  if (!list.editRecord) return;
  SetListItemText(list, *list.editedItem, list.editRecord->text);
  list.editedRow = list.selectedRow;
}

void EndListItemEdit(ListObject& list) {
  if (!list.editRecord) return;
  // Has to precede the reset below, as it writes through editedItem.
  StoreListItemEdit(list);
  list.marks.Add(ListMark::kUserChanged);
  list.editedItem.reset();
  // Clears the list's edit at once, yet keeps the record alive to the end of the function for its
  // port and rectangle.
  const OwnedTextEdit edit = std::move(list.editRecord);
  if (!IsLivePort(edit->port)) return;
  const ScopedPort port(edit->port);
  TbxInvalRect(edit->viewRect.Inset(-2));
}

}  // namespace zq
