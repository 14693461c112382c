/*
 * Ties hierarchical lists to the form objects that show them, starting from the list id in an
 * object's variable. ResolveObjectList is the centre: it compares that id with the list attached
 * so far, lets go of the old one and claims the new one, and the selecting and layout code goes
 * through it. A list has one owner at a time, and the object remembers it by id rather than by
 * pointer. Lists made from choice lists belong to the entry state and are freed with it, after the
 * objects have been detached.
 */
#include "formruntime/entry/page/object_lists.h"

#include "formruntime/entry/display/entry_clipping.h"
#include "formruntime/entry/entry_process.h"
#include "formruntime/entry/page/object_scroll_bars.h"
#include "forms/bound_variable.h"
#include "forms/lists/choice_lists.h"
#include "platform/graphics/port_guards.h"
#include "platform/ui/controls.h"
#include "platform/ui/windows.h"

namespace zq {
namespace {

// The scroll bar stays with the object, for the next list that it shows.
void ReleaseList(VariableObjectRecord& object) {
  // The id is cleared first, so the object is detached whatever follows. The list may be gone by
  // now, or have passed to another object, and its edit and scroll bar must then be left alone.
  ListObject* list = FindList(std::exchange(object.attachedList, 0));
  if (!list || list->owner != &object) return;
  EndListItemEdit(*list);
  DetachListOwner(*list);
  list->scrollBar = nullptr;
}

std::optional<std::bitset<256>> AllowedCharacters(const VariableObjectRecord& object) {
  const std::optional<EntryFormatTable> format = BuildEntryFormat(object.displayRecord);
  if (!format || object.displayRecord->entryFilter.empty()) return std::nullopt;
  // The first position of the format that is not a literal decides for the whole item text; later
  // positions are not looked at.
  for (const EntryFormatEntry& entry : format->entries) {
    if (!entry.literal) return entry.allowed;
  }
  return std::nullopt;
}

}  // namespace

ListObject* ResolveObjectList(VariableObjectRecord& object) {
  ListObject* list = FindList(ValueAsLong(FindBoundVariable(object).value));
  // Runs before the claim, so an object whose variable has changed loses its old list even when
  // the new one belongs to another object.
  if (!list || list->id != object.attachedList) ReleaseList(object);
  if (!list || !ClaimListOwner(*list, object)) return nullptr;
  object.attachedList = list->id;
  return list;
}

VariableObjectRecord* FormListObject(EntryState& state) {
  // Asking whether an object shows a list also claims that list for it, so the search is not a
  // mere query.
  const auto showsList = [](FormObjectRecord* object) {
    VariableObjectRecord* variable = object ? object->AsVariable() : nullptr;
    return variable && ResolveObjectList(*variable) ? variable : nullptr;
  };
  if (VariableObjectRecord* focused = showsList(state.currentObject)) return focused;
  for (FormObjectRecord* object : state.pageObjects) {
    if (VariableObjectRecord* variable = showsList(object)) return variable;
  }
  return nullptr;
}

void SelectListCellOnRequest(EntryState& state) {
  // Taking the request out first means that it is tried once, even when no list is found for it.
  const auto cell = std::exchange(state.pending.listCell, std::nullopt);
  if (!cell) return;
  VariableObjectRecord* object = cell->object ? cell->object : FormListObject(state);
  ListObject* list = object ? ResolveObjectList(*object) : nullptr;
  if (!list) return;
  RefreshListRows(*list);
  // Rows count from 0 in the request and from 1 in the list. With 4 rows, row 1 becomes 2, and row
  // 9 becomes min(10, 4), the last. The rows are refreshed beforehand so that the count is up to
  // date.
  ListItem* item = list->ItemAt(std::min(cell->row + 1, list->RowCount()));
  if (!item || !SelectListItem(*list, *item)) return;
  if (!state.window || EntryProcess().noWindows) return;
  const ScopedEntryWindow window(state);
  TbxInvalRect(list->frameRect);
}

void BindObjectList(const EntryState& state, VariableObjectRecord& object) {
  ListObject* list = ResolveObjectList(object);
  if (!list) return TbxSetControlMaximum(object.scrollBar, 0);
  list->objectRect = state.ToWindow(object.rect);
  list->fontNumber = object.style.font;
  list->fontSize = object.style.size;
  list->foreColour = object.foreColor;
  list->backColour = object.backColor;
  list->editingAllowed = object.displayRecord && object.displayRecord->enterable;
  // A popup is finished here: it gets no scroll bar and no character filter.
  if (object.Is(VariableObjectKind::kHierarchicalPopup)) return LayoutListObject(*list);

  // Made once and then kept by the object, so another list shown later takes over the same
  // control.
  if (!object.scrollBar) object.scrollBar = NewObjectScrollBar(state, object, 0, 0);
  list->scrollBar = object.scrollBar;
  list->charFilter = AllowedCharacters(object);
  // Holds the mark during the setup only, so that laying out the list anew does not close an item
  // being edited.
  const ScopedMember keep(list->marks, ListMark::kKeepEditOpen);
  SetupListObject(*list);
}

void EndListEditOfObject(const FormObjectRecord* object) {
  const VariableObjectRecord* variable = object ? object->AsVariable() : nullptr;
  if (ListObject* list = variable ? FindList(variable->attachedList) : nullptr)
    EndListItemEdit(*list);
}

void DetachPageLists(FormObjectSpan objects) {
  for (FormObjectRecord* object : objects) {
    if (VariableObjectRecord* variable = object->AsVariable()) ReleaseList(*variable);
  }
}

void FillListFromChoiceList(EntryState& state, VariableObjectRecord& object) {
  const int16_t choiceList =
      object.displayRecord ? object.displayRecord->choiceListId : kNoChoiceList;
  if (choiceList == 0 || choiceList == kNoChoiceList) return;
  TypedValue value = FindBoundVariable(object).value;
  // In a dialog, a variable that already has a value keeps it; elsewhere the new list's id
  // replaces it.
  if (state.IsDialog() && !value.IsUndefined()) return;

  // The object's earlier list is freed before its successor is made, so repeated filling does not
  // pile up lists. The lists are held by pointer, so the reference taken below stays good when the
  // vector grows.
  std::erase_if(state.ownLists, [&](const auto& list) { return list->id == object.ownList; });
  ListObject& list = *state.ownLists.emplace_back(std::make_unique<ListObject>());
  list.dialogStyle = false;
  object.ownList = list.id;
  // A choice list that cannot be read leaves the object with an empty list.
  IgnoreError(LoadChoiceListIntoList(choiceList, list, ListSettings::kLoad));
  StoreLongInValue(list.id, value);
  SetBoundVariable(object, std::move(value));
  // The object still has the id of the earlier list attached here; binding notices the difference
  // and switches to the new one.
  if (object.attachedList != 0) BindObjectList(state, object);
}

void DisposeFormListObjects(EntryState& state) {
  // With an empty clip, ending edits and detaching lists draws nothing. Detaching must come before
  // ownLists is cleared, because it looks the lists up and works on them.
  const ScopedClip nothing(Rect{});
  if (state.formRecord) DetachPageLists(state.formRecord->AllObjects());
  state.listEditActive = false;
  state.ownLists.clear();
}

}  // namespace zq
