/*
 * Handlers here take a call frame, turn an id or a stored list's name into a ListObject, work on
 * it and answer through the result cell or through variables given as arguments. Lists made for
 * methods are owned by one shared vector, which MakeMethodList fills; disposed ones are swept from
 * it when the next is made, and after a throw-away or an item's deletion. Handlers that need row
 * numbers refresh the rows first. Stored lists are loaded into a made or temporary list and
 * written back under a name of limited length. InstallListRoutines ties the handlers to their
 * numbers and has to run before a method can call them.
 */
#include <algorithm>
#include <memory>
#include <optional>
#include <vector>

#include "forms/lists/choice_lists.h"
#include "forms/lists/list_object.h"
#include "language/dispatch/routine_call.h"
#include "language/values/arrays.h"
#include "language/values/host.h"
#include "language/values/value_array.h"
#include "language/values/variables.h"
#include "routines/array_arguments.h"
#include "routines/install.h"
#include "routines/method_lists.h"
#include "shell/reporting/errors.h"

// The language's routines on hierarchical lists. A list reaches a method as its id in the
// registry, checked at every use; 0 and -1 are never lists. The lists that these routines make
// belong to them, and only those are thrown away by a method.

namespace zq {

namespace {

// The numbers under which the handlers are installed. Rows and SelectItem serve several of them
// and branch on frame.number, so a number changed here changes both the installation and the
// branch.
enum ListRoutine : int {
  kListFromArray = 287,
  kArrayFromList = 288,
  kMakeList = 375,
  kAddItem = 376,
  kThrowAway = 377,
  kItemAtRow = 378,
  kSelectedRow = 379,
  kRowCount = 380,
  kSelectRow = 381,
  kMarkChanged = 382,
  kListFromStored = 383,
  kStoreList = 384,
  kChangeItem = 385,
  kSetItemProperties = 386,
  kSetStyle = 387,
  kSortItems = 391,
  kIsList = 621,
  kDeleteItem = 624,
  kInsertItem = 625,
  kDuplicate = 626,
  kSelectItem = 629,
  kShowItem = 630,
  kItemProperties = 631,
  kStyleOf = 632,
  kParentOf = 633,
};

// Raised for an id that finds no live list, and by ThrowAway also for a live list that was not
// made here.
constexpr Error kErrNotAList{68};
constexpr Error kErrNotAnArrayVariable{61};
constexpr ErrorClassIndex kLoadStoredListClass{62};
constexpr ErrorClassIndex kSaveStoredListClass{77};
// Lookup and saving must cut a name to the same length, or a long name would be saved under one
// name and sought under another.
constexpr size_t kStoredListNameLength = 30;
// What a new stored list holds until its list is written.
constexpr uint8_t kPlaceholderByte = 0;
// Applied when a text enters an item and again when it is handed out, since an item from elsewhere
// may hold a longer one.
constexpr size_t kItemTextLength = 35;
// These two values of ChangeItem's argument 5 can stand beside list ids because neither is ever
// the id of a list.
constexpr int32_t kKeepChildren = -1;
constexpr int32_t kDetachChildren = 0;
constexpr IconRef kNodeIconPlain = 138;
constexpr IconRef kNodeIconWithIcons = 140;
// A list keeps its style as two flags: 1 is iconStyle alone, 2 is neither flag, 3 is both.
// SetStyle and StyleOf translate between the number and the flags and must agree.
enum DisplayStyle : int32_t { kIconsWithoutLines = 1, kTreeLines = 2, kThirdStyle = 3 };

// The lists that the routines made. A list that another disposed of along with it (a sublist that
// was not independent) goes at the next change.
std::vector<std::unique_ptr<ListObject>>& MadeLists() {
  // The vector holds pointers, so a ListObject keeps its address when the vector grows and
  // references to it stay good.
  static std::vector<std::unique_ptr<ListObject>> lists;
  return lists;
}

// Destroys the disposed objects, so a pointer to a disposed list made here must not be used after
// this call.
void ForgetDisposedLists() {
  std::erase_if(MadeLists(), [](const auto& list) { return list->disposed(); });
}

}  // namespace

// The reference returned stays valid until the list is disposed of and a later sweep removes it.
// Sweeping first keeps disposed lists from piling up in a method that makes many.
ListObject& MakeMethodList() {
  ForgetDisposedLists();
  auto& list = MadeLists().emplace_back(std::make_unique<ListObject>());
  InitListObject(*list);
  // Sublists then outlive a list that held them, unless ThrowAway gets its second argument. Set
  // after InitListObject, so that it stands whatever defaults that call gives.
  list->independentSublists = true;
  list->dialogStyle = false;
  return *list;
}

namespace {

ListObject& MakeList() { return MakeMethodList(); }

// Compares addresses, not ids: ownership by the vector is what decides.
bool MadeByRoutines(const ListObject& list) {
  return std::ranges::any_of(MadeLists(), [&](const auto& made) { return made.get() == &list; });
}

// The list of argument i; error 68 when the argument is no live list.
ListObject* ListArgument(RoutineCallFrame& frame, int i = 1) {
  ListObject* list = FindList(GetArgLong(frame, i));
  // Raising the error does not leave the handler: the null list is returned, so callers have to
  // test for it and stop.
  if (!list) RaiseLanguageError(kErrNotAList, frame);
  return list;
}

// The item of a reference argument: 0 is the last top-level item, '*' the selected row's item.
ListItem* ItemArgument(RoutineCallFrame& frame, ListObject& list, int i) {
  // The star is tested first, because it stands in the place of a number and has no reference to
  // look up.
  if (IsStarArgument(frame, i)) return CurrentListItem(list);
  return FindListItemByRef(list, GetArgLong(frame, i));
}

ListItem NewItem(std::string_view text, int32_t reference) {
  ListItem item;
  item.text = Str255(text.substr(0, kItemTextLength));
  // Keeps the low 16 bits only: reference 70000 gives kind 4464 (70000 - 65536), while the
  // reference itself stays whole.
  item.kind = static_cast<uint16_t>(reference);
  item.reference = reference;
  item.editable = true;
  return item;
}

// Gives the item the items of the list of argument i as its children, with the expanded flag of
// the argument after it. A list that holds the item itself is refused: it would hold itself.
void AttachSublistArgument(RoutineCallFrame& frame, ListObject& list, ListItem& item, int i) {
  // Uses FindList rather than ListArgument, so an id that is no list is passed over without an
  // error and the item stays without a new sublist.
  ListObject* sublist = FindList(GetArgLong(frame, i));
  if (!sublist || sublist == &list) return;
  if (AttachSublist(list, item, *sublist)) item.expanded = GetArgBoolean(frame, i + 1);
  MarkListDirty(list);
}

void MakeListRoutine(RoutineCallFrame& frame) { SetResultLong(frame, MakeList().id); }

// Arguments: list, text, reference, then optionally a sublist and its expanded flag.
void AddItem(RoutineCallFrame& frame) {
  ListObject* list = ListArgument(frame);
  if (!list) return;
  ListItem* item = AddListItem(*list, NewItem(GetArgText(frame, 2), GetArgLong(frame, 3)));
  if (item && frame.Count() >= 4) AttachSublistArgument(frame, *list, *item, 4);
}

void ThrowAway(RoutineCallFrame& frame) {
  ListObject* list = ListArgument(frame);
  if (!list) return;
  if (!MadeByRoutines(*list)) return RaiseLanguageError(kErrNotAList, frame);
  // The presence of a second argument counts, not its value: sublists then lose their independence
  // and go along with the list.
  if (frame.Count() >= 2) list->independentSublists = false;
  DisposeListObject(*list);
  // Frees the list just disposed of, and sublists made here that went with it; the pointer is dead
  // from here on.
  ForgetDisposedLists();
}

// The list that the children of an item make, for a method that wants them as one.
ObjectId SublistOfItem(ListObject& list, ListItem& item) {
  if (item.sublist) return item.sublist;
  if (!item.HasChildren()) return 0;
  ListObject& sublist = MakeList();
  sublist.items = item.ownChildren;
  if (!AttachSublist(list, item, sublist)) return 0;
  MarkListDirty(list);
  return sublist.id;
}

void ItemAtRow(RoutineCallFrame& frame) {
  ListObject* list = ListArgument(frame);
  if (!list) return;
  // ItemAt works on the rows, which must match the items before a row number means anything. A row
  // without an item leaves the variables as they were.
  RefreshListRows(*list);
  ListItem* item = list->ItemAt(GetArgLong(frame, 2));
  if (!item) return;
  AssignLongToArgument(frame, 3, item->reference);
  if (frame.Count() >= 4)
    AssignValueToArgument(frame, 4, TypedValue::Text(item->text.View().substr(0, kItemTextLength)));
  // Runs only when the caller asks for it, since it may make a list and attach it to the item.
  if (frame.Count() >= 5) AssignLongToArgument(frame, 5, SublistOfItem(*list, *item));
  if (frame.Count() >= 6) AssignBooleanToArgument(frame, 6, item->expanded);
}

void Rows(RoutineCallFrame& frame) {
  ListObject* list = ListArgument(frame);
  if (!list) return SetResultLong(frame, 0);
  switch (frame.number) {
    // The selected row is a stored number and is answered as it stands; the row count has to be
    // worked out from refreshed rows.
    case kSelectedRow: return SetResultLong(frame, list->selectedRow);
    case kRowCount: RefreshListRows(*list); return SetResultLong(frame, list->RowCount());
    // Serves kSelectRow, the remaining number that Rows is installed under. It sets no result.
    default: RefreshListRows(*list); list->selectedRow = static_cast<int16_t>(GetArgLong(frame, 2));
  }
}

void MarkChanged(RoutineCallFrame& frame) {
  const TypedValue value = GetArgValue(frame, 1);
  // An id that is no list raises no error here, and the variable is assigned again all the same.
  if (ListObject* list = FindList(value.AsLong())) MarkListDirty(*list);
  AssignValueToArgument(frame, 1, value);  // so that what shows the variable draws it again
}

// Arguments: list, item reference, new text, new reference, then optionally a sublist and its
// expanded flag. Without the fifth argument the children stay, just as with -1.
void ChangeItem(RoutineCallFrame& frame) {
  ListObject* list = ListArgument(frame);
  if (!list) return;
  ListItem* item = FindListItemByRef(*list, GetArgLong(frame, 2));
  if (!item) return;
  item->text = Str255(GetArgText(frame, 3).substr(0, kItemTextLength));
  item->reference = GetArgLong(frame, 4);
  if (frame.Count() >= 5) {
    const int32_t sublist = GetArgLong(frame, 5);
    if (sublist == kDetachChildren) {
      // Children can hang on an item as a sublist's id or as its own items; both must go, or the
      // item would still count as having children.
      item->sublist = 0;
      item->ownChildren.clear();
      item->expanded = false;
    } else if (sublist != kKeepChildren) {
      AttachSublistArgument(frame, *list, *item, 5);
    }
  }
  MarkListDirty(*list);
}

void SetItemProperties(RoutineCallFrame& frame) {
  ListObject* list = ListArgument(frame);
  if (!list) return;
  ListItem* item = FindListItemByRef(*list, GetArgLong(frame, 2));
  if (!item) return;
  item->editable = GetArgBoolean(frame, 3);
  // Kept as one unsigned byte, which ItemProperties reads back as signed: -1 is stored as 255 and
  // comes back as -1, while 200 comes back as -56.
  item->style = static_cast<uint8_t>(GetArgLong(frame, 4));
  item->icon = static_cast<IconRef>(GetArgLong(frame, 5));
  MarkListDirty(*list);
}

void SetStyle(RoutineCallFrame& frame) {
  ListObject* list = ListArgument(frame);
  if (!list) return;
  switch (GetArgLong(frame, 2)) {
    case kIconsWithoutLines: list->iconStyle = true, list->displayStyle3 = false; break;
    case kTreeLines: list->iconStyle = list->displayStyle3 = false; break;
    case kThirdStyle: list->iconStyle = list->displayStyle3 = true; break;
    // An unknown style number leaves both flags, so the icon and the height can be set without
    // changing the style.
    default: break;
  }
  int32_t icon = 0;
  // Has to follow the switch, because a missing icon takes the default of the style now in force:
  // style 3 gives 140, style 2 gives 138. An explicit 0 keeps the present icon.
  if (!GetOptionalArgLong(frame, 3, icon)) {
    list->nodeIcon = list->iconStyle ? kNodeIconWithIcons : kNodeIconPlain;
  } else if (icon != 0) {
    list->nodeIcon = static_cast<IconRef>(icon);
  }
  int32_t height = 0;
  if (GetOptionalArgLong(frame, 4, height)) list->minRowHeight = height;
  MarkListDirty(*list);
}

void SortItems(RoutineCallFrame& frame) {
  ListObject* list = ListArgument(frame);
  if (!list) return;
  const OperatorArgument* marker = GetArgOperator(frame, 2);
  // Only the kLess operator sorts downwards; a missing marker or another operator sorts upwards.
  const bool descending = marker && marker->code == OperatorCode::kLess;
  SortList(*list, descending ? ListOrder::kDescending : ListOrder::kAscending);
}

// Asks IsValidList instead of ListArgument, so that a wrong id answers false rather than raising
// error 68.
void IsList(RoutineCallFrame& frame) { SetResultBoolean(frame, IsValidList(GetArgLong(frame, 1))); }

void DeleteItem(RoutineCallFrame& frame) {
  ListObject* list = ListArgument(frame);
  if (!list) return;
  // A star names the selected row's item, so the rows must be current before the argument is
  // resolved.
  RefreshListRows(*list);
  const ListItem* item = ItemArgument(frame, *list, 2);
  if (!item) return;
  // The presence of a third argument, whatever its value, disposes of the sublists too. The item
  // must not be used after this call.
  DeleteListItem(*list, *item, frame.Count() >= 3 ? Sublists::kDispose : Sublists::kKeep);
  MarkListDirty(*list);
  ForgetDisposedLists();
}

// Arguments: list, the item to insert before, text, reference, then optionally a sublist and its
// expanded flag. With 0 as the second, the new item goes before the last top-level item, not after
// it.
void InsertItem(RoutineCallFrame& frame) {
  ListObject* list = ListArgument(frame);
  if (!list) return;
  const ListItem* before = ItemArgument(frame, *list, 2);
  if (!before) return;
  ListItem* item =
      InsertListItemBefore(*list, *before, NewItem(GetArgText(frame, 3), GetArgLong(frame, 4)));
  if (item && frame.Count() >= 5) AttachSublistArgument(frame, *list, *item, 5);
  MarkListDirty(*list);
}

void Duplicate(RoutineCallFrame& frame) {
  ListObject* list = ListArgument(frame);
  if (!list) return SetResultLong(frame, 0);
  // Making the copy may sweep the vector and make it grow, but the source is live and does not
  // move, so its pointer still holds.
  ListObject& copy = MakeList();
  CopyListItems(*list, copy);
  SetResultLong(frame, copy.id);
}

// For kShowItem the selection moves to the item and stays. For kSelectItem the routine answers the
// item's row: it selects the item, reads the row and then selects the former item again.
void SelectItem(RoutineCallFrame& frame) {
  ListObject* list = ListArgument(frame);
  if (!list) return SetResultLong(frame, 0);
  RefreshListRows(*list);
  const ListItem* item = FindListItemByRef(*list, GetArgLong(frame, 2));
  if (!item) return frame.number == kSelectItem ? SetResultLong(frame, 0) : void();
  if (frame.number == kShowItem) {
    (void)SelectListItem(*list, *item, ExpandItem::kYes);
    return;
  }
  // Remembers the item, not its row number, and holds it by ListItemPtr. It is null when nothing
  // was selected or the selected item has no row; the new selection then stays.
  const ListItemPtr remembered = [&]() -> ListItemPtr {
    const ListItem* current = CurrentListItem(*list);
    const int row = current ? FindItemRow(*list, *current) : 0;
    return row ? list->Row(row).item : nullptr;
  }();
  (void)SelectListItem(*list, *item, ExpandItem::kNo);
  // Read before the old selection returns. With row 2 selected and the item at row 5, the
  // selection goes to 5, the result becomes 5, and the selection goes back to 2.
  SetResultLong(frame, list->selectedRow);
  if (remembered) (void)SelectListItem(*list, *remembered, ExpandItem::kNo);
}

void ItemProperties(RoutineCallFrame& frame) {
  ListObject* list = ListArgument(frame);
  if (!list) return;
  const ListItem* item = FindListItemByRef(*list, GetArgLong(frame, 2));
  if (!item) return;
  AssignBooleanToArgument(frame, 3, item->editable);
  if (frame.Count() >= 4) AssignLongToArgument(frame, 4, static_cast<int8_t>(item->style));
  if (frame.Count() >= 5) AssignLongToArgument(frame, 5, item->icon);
}

void StyleOf(RoutineCallFrame& frame) {
  ListObject* list = ListArgument(frame);
  if (!list) return;
  // displayStyle3 is tested first because the third style sets iconStyle as well; the other order
  // would report 3 as 1.
  const int32_t style = list->displayStyle3 ? kThirdStyle
                        : list->iconStyle   ? kIconsWithoutLines
                                            : kTreeLines;
  AssignLongToArgument(frame, 2, style);
  if (frame.Count() >= 3) AssignLongToArgument(frame, 3, list->nodeIcon);
  if (frame.Count() >= 4) AssignLongToArgument(frame, 4, list->minRowHeight);
}

void ParentOf(RoutineCallFrame& frame) {
  ListObject* list = ListArgument(frame);
  if (!list) return SetResultLong(frame, 0);
  RefreshListRows(*list);
  const ListItem* item = FindListItemByRef(*list, GetArgLong(frame, 2));
  const ListItemPlace place = item ? LocateItem(list->items, *item) : ListItemPlace{};
  // An unknown item and one without ancestors both answer 0, and so does a parent whose own
  // reference is 0.
  SetResultLong(frame, place.ancestors.empty() ? 0 : place.ancestors.front()->reference);
}

std::string StoredListName(RoutineCallFrame& frame, int i) {
  return GetArgText(frame, i).substr(0, kStoredListNameLength);
}

// The id of the stored list of the name, cut to the longest a stored list's name may be; nothing
// when no stored list has it.
std::optional<ResourceId> FindStoredList(std::string_view name) {
  const ResourceId id = ChoiceListIdByName(name.substr(0, kStoredListNameLength));
  // The lookup has two ways to say that there is no such list; both become an empty optional here.
  if (id == 0 || id == kUnknownChoiceList) return std::nullopt;
  return id;
}

// The id of the stored list of the name, which is made (holding a placeholder) when there is none.
Result<ResourceId> StoredListId(std::string_view name) {
  if (const std::optional<ResourceId> id = FindStoredList(name)) return *id;
  // Saves the name as given, while the lookup above cuts it, so callers must pass a name already
  // cut to kStoredListNameLength.
  return SaveChoiceList(Bytes{kPlaceholderByte}, name);
}

void StoreUnderName(const ListObject& list, std::string_view name) {
  const Result<ResourceId> id = StoredListId(name);
  // When no id could be had, nothing is written and that error is reported instead, under the same
  // error class.
  const Error error = id ? WriteChoiceList(*id, list) : id.GetError();
  if (error != kNoErr) ReportLanguageError(kSaveStoredListClass, error);
}

void ListFromStored(RoutineCallFrame& frame) {
  const std::string name = StoredListName(frame, 1);
  const std::optional<ResourceId> id = FindStoredList(name);
  // Returns before a list is made, so an unknown name leaves no empty list behind and raises no
  // error.
  if (!id) return SetResultLong(frame, 0);
  ListObject& list = MakeList();
  const Error error = LoadChoiceListIntoList(*id, list, ListSettings::kSkip);
  // The id is handed over even when loading failed; the method then owns a list that it can throw
  // away, and the error is reported after.
  SetResultLong(frame, list.id);
  if (error != kNoErr) ReportLanguageError(kLoadStoredListClass, error);
}

void StoreList(RoutineCallFrame& frame) {
  if (const ListObject* list = ListArgument(frame)) StoreUnderName(*list, StoredListName(frame, 2));
}

// Argument 2 names a list by its reference or a stored list by its name. The text array becomes
// its top level, with the references of the numeric array or else 1, 2, 3 and so on.
void ListFromArray(RoutineCallFrame& frame) {
  // The value stays in a local because textArray points at the array that it holds; the same goes
  // for references below.
  const TypedValue texts = GetArgValue(frame, 1);
  const ValueArray* textArray = texts.AsArray();
  const TypedValue target = GetArgValue(frame, 2);
  const bool stored = target.IsText();
  ListObject temporary;
  ListObject* list = stored ? &temporary : FindList(target.AsLong());
  // Checked before the target is cleared, so a call with a wrong list or without a text array
  // changes nothing.
  if (!list || !textArray) return;
  if (stored) {
    const std::optional<ResourceId> id = FindStoredList(target.AsText());
    // An existing stored list is loaded with its settings, since the whole list is written back:
    // the items are replaced, the settings carry over. After a failed load the temporary list
    // starts afresh.
    if (id && LoadChoiceListIntoList(*id, temporary, ListSettings::kLoad) != kNoErr) {
      InitListObject(temporary);
    }
  }
  const TypedValue references = frame.Count() >= 3 ? GetArgValue(frame, 3) : TypedValue();
  const ValueArray* referenceArray = references.AsArray();
  ClearListItems(*list);
  for (int32_t i = 1; i <= textArray->Count(); ++i) {
    // Elements count from 1. Three texts with a numeric array of 10 and 20 get the references 10,
    // 20 and 3, as an element missing from the numeric array falls back to its position.
    const int32_t reference =
        referenceArray && referenceArray->Contains(i) ? referenceArray->Get(i).AsLong() : i;
    ListItem item = NewItem(textArray->Get(i).AsText(), reference);
    item.enabled = item.optionEnabled = true;
    AddListItem(*list, std::move(item));
  }
  if (stored) StoreUnderName(temporary, target.AsText().substr(0, kStoredListNameLength));
}

// The top-level items' texts and references, into the arrays that the variables hold.
void ArrayFromList(RoutineCallFrame& frame) {
  const TypedValue source = GetArgValue(frame, 1);
  ListObject temporary;
  Error loadError = kNoErr;
  ListObject* list = nullptr;
  if (source.IsText()) {
    if (const std::optional<ResourceId> id = FindStoredList(source.AsText()))
      loadError = LoadChoiceListIntoList(*id, temporary, ListSettings::kSkip);
    // An unknown name leaves the temporary list empty, so the arrays come out empty, as they do
    // for an id that is no list.
    list = &temporary;
  } else {
    list = FindList(source.AsLong());
  }
  const VariableRef* textsVariable = BindVariableArgument(frame, 2);
  const VariableRef* numbersVariable =
      frame.Count() >= 3 ? BindVariableArgument(frame, 3) : nullptr;
  // Both variables are checked before either array is cleared, so a refused call leaves them both
  // whole.
  if (!textsVariable || (frame.Count() >= 3 && !numbersVariable)) return;
  // A host keeps its variables in fixed kinds: other arrays are refused.
  if (gTraceHook &&
      (!HoldsTextArray(GetVariableWithElement(*textsVariable)) ||
       (numbersVariable && !HoldsNumericArray(GetVariableWithElement(*numbersVariable))))) {
    return RaiseLanguageError(kErrNotAnArrayVariable, frame);
  }
  // The arrays are taken out of their variables and emptied, filled in the loop, then stored back;
  // until then the variables do not hold the new elements.
  TypedValue texts = LoadAndClearTextArrayVariable(*textsVariable);
  TypedValue numbers =
      numbersVariable ? LoadAndClearLongArrayVariable(*numbersVariable) : TypedValue();
  if (list) {
    for (const ListItemPtr& item : list->items) {
      AppendTextElement(texts, item->text.View().substr(0, kItemTextLength));
      AppendLongElement(numbers, item->reference);
    }
  }
  StoreTextArrayVariable(*textsVariable, std::move(texts));
  if (numbersVariable) StoreLongArrayVariable(*numbersVariable, std::move(numbers));
  // Reported last, so that the variables already hold whatever could be loaded.
  if (loadError != kNoErr) ReportLanguageError(kLoadStoredListClass, loadError);
}

}  // namespace

// A handler installed under several numbers tells them apart by frame.number, so a further number
// for Rows or SelectItem needs its own branch there.
void InstallListRoutines() {
  InstallRoutine(kListFromArray, ListFromArray);
  InstallRoutine(kArrayFromList, ArrayFromList);
  InstallRoutine(kListFromStored, ListFromStored);
  InstallRoutine(kStoreList, StoreList);
  InstallRoutine(kMakeList, MakeListRoutine);
  InstallRoutine(kAddItem, AddItem);
  InstallRoutine(kThrowAway, ThrowAway);
  InstallRoutine(kItemAtRow, ItemAtRow);
  for (const int number : {kSelectedRow, kRowCount, kSelectRow}) InstallRoutine(number, Rows);
  InstallRoutine(kMarkChanged, MarkChanged);
  InstallRoutine(kChangeItem, ChangeItem);
  InstallRoutine(kSetItemProperties, SetItemProperties);
  InstallRoutine(kSetStyle, SetStyle);
  InstallRoutine(kSortItems, SortItems);
  InstallRoutine(kIsList, IsList);
  InstallRoutine(kDeleteItem, DeleteItem);
  InstallRoutine(kInsertItem, InsertItem);
  InstallRoutine(kDuplicate, Duplicate);
  InstallRoutine(kSelectItem, SelectItem);
  InstallRoutine(kShowItem, SelectItem);
  InstallRoutine(kItemProperties, ItemProperties);
  InstallRoutine(kStyleOf, StyleOf);
  InstallRoutine(kParentOf, ParentOf);
}

}  // namespace zq
