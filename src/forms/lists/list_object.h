#pragma once

// A hierarchical list: a tree of items, shown as numbered rows. A form shows the list whose id the
// variable of one of its list objects holds; for numbered dialogs see dialog_lists.h.
//
// A list is ready for use once it is constructed, and its destructor frees its own items.

#include <bitset>
#include <optional>

#include "forms/lists/list_item.h"
#include "platform/graphics/font.h"
#include "platform/system/enum_set.h"
#include "platform/ui/text_edit.h"
#include "shell/settings/font_settings.h"

namespace zq {

struct Control;
struct FormObjectRecord;
struct Window;

inline constexpr int kMaxListRows = 32767;

// Rows count from 1, and 0 is none.
struct ListRow {
  ListItemPtr item;
  int level = 0;
  int parentRow = 0;
  int previousRow = 0;  // of the previous sibling, or of the parent
  int nextSiblingRow = 0;
  int firstChildRow = 0;
  bool showNodeIcon = false;  // it or one of its siblings has children
};

// The life of a list, and the function that moves it on:
//   any      -> made      InitListObject makes it as new
//   made     -> set up    SetupListObject (scrolling) or LayoutListObject (a pop-up) lays it out
//   set up   -> made      its dialog window goes (RemoveWindowListEntry): it is laid out again
//                         when it is next shown
//   made or set up -> disposed  DisposeListObject, which has emptied it; FindList no longer
//                         gives it, and only InitListObject makes it a list again
enum class ListPhase : uint8_t { kMade, kSetUp, kDisposed };

// Beside its phase a list carries marks, which its calls and its owner set and clear.
enum class ListMark : uint8_t {
  kDirty,          // the rows are to be built again
  kCentreOnSetup,  // the next setup scrolls the selected row to the middle
  kKeepEditOpen,   // building the rows or selecting an item leaves the edit open
  kUserChanged,    // the user changed the selection or a text; the owner clears it before each
                   // click or key that it passes on
};

// What a list is after InitListObject.
struct ListState {
  bool setUp() const { return phase == ListPhase::kSetUp; }
  bool disposed() const { return phase == ListPhase::kDisposed; }
  bool dirty() const { return marks.Has(ListMark::kDirty); }
  bool centreOnSetup() const { return marks.Has(ListMark::kCentreOnSetup); }
  bool keepEditOpen() const { return marks.Has(ListMark::kKeepEditOpen); }
  bool userChanged() const { return marks.Has(ListMark::kUserChanged); }
  // Moves the list to the phase, whose invariants it asserts.
  void EnterPhase(ListPhase next);

  ListPhase phase = ListPhase::kMade;
  EnumSet<ListMark> marks{ListMark::kDirty};

  ListItemChain items;
  size_t textLimit = 31;
  bool independentSublists = false;  // clearing this list does not dispose of them

  // The rows, as they were last built.
  std::vector<ListRow> rows;
  bool hierarchical = false;
  uint32_t changeCount = 0;
  uint32_t rebuildCount = 0;
  std::vector<std::pair<ObjectId, uint32_t>> sublistsSeen;  // with their change counts

  int selectedRow = 0;
  int firstVisibleRow = 0;  // the rows scrolled off above the top
  std::optional<uint32_t> scrollKey;

  // Settings. SetupListObject or LayoutListObject puts changes into effect.
  Rect objectRect;  // in window coordinates
  int16_t fontNumber = ProgramFonts().defaultFont;
  int16_t fontSize = ProgramFonts().defaultTextSize;
  int32_t foreColour = 0;  // colour numbers of the looks
  int32_t backColour = -4;
  int minRowHeight = 0;
  IconRef nodeIcon = 0;    // collapsed; the next two are expanded and leaf
  bool iconStyle = false;  // node icons without tree lines
  bool displayStyle3 = false;
  // Black on white, no type-ahead, and a double click presses the default button.
  bool dialogStyle = true;
  bool active = true;

  // The layout.
  bool scrolling = true;  // else a pop-up list, whose items all count as expanded
  Rect frameRect;         // these two leave out the scroll bar
  Rect contentRect;
  FontInfo fontInfo;
  int rowHeight = 0;
  int visibleRows = 0;  // a partly visible one included
  int nodeIconWidth = 0;
  int nodeIconHeight = 0;
  Control* scrollBar = nullptr;  // belongs to the window

  const FormObjectRecord* owner = nullptr;

  // In a numbered dialog.
  Window* dialog = nullptr;
  int itemNumber = 0;
  int defaultButtonItem = 1;
  int expandButtonItem = 2;
  int optionButtonItem = 3;

  bool editingAllowed = false;
  std::optional<std::bitset<256>> charFilter;  // the characters that the edit accepts
  OwnedTextEdit editRecord;                    // the in-place edit of the selected row
  ListItemPtr editedItem;
  std::optional<Ticks> lastClickTime;
  int editedRow = 0;  // the owner resets it, with the mark kUserChanged
};

struct ListObject : ListState, Pinned {
  // These four see the rows as they were last built.
  int RowCount() const { return int(rows.size()); }
  bool HasRow(int row) const { return row >= 1 && row <= RowCount(); }
  const ListRow& Row(int row) const { return rows[row - 1]; }
  ListItem* ItemAt(int row) const { return HasRow(row) ? Row(row).item.get() : nullptr; }

  const RegisteredId<ListObject> id{this};
};

// Null for an id that is no list's, or that of a list that has been disposed of.
ListObject* FindList(ObjectId id);
inline bool IsValidList(ObjectId id) { return FindList(id) != nullptr; }

// Makes a list as new. With `centreOnSetup` it first appears with its selected row in the middle.
void InitListObject(ListObject& list, bool centreOnSetup = false);
// Both dispose of the sublists too, unless they are independent. The first also retires the id.
void DisposeListObject(ListObject& list);
void ClearListItems(ListObject& list);

// False when the list belongs to another object.
bool ClaimListOwner(ListObject& list, const FormObjectRecord& owner);
inline void DetachListOwner(ListObject& list) { list.owner = nullptr; }
void ActivateList(ListObject& list);
void DeactivateList(ListObject& list);

// Changing the tree. Texts are cut to the list's limit. Whoever changes items by hand marks the
// list dirty.
void MarkListDirty(ListObject& list);
ListItemPtr NewListItem(ListObject& list, ListItem item);
// At the end of the top level or of the parent's children. These two give null, and add nothing,
// for an item whose sublist holds the place where it would go.
ListItem* AddListItem(ListObject& list, ListItem item, ListItem* parent = nullptr);
ListItem* InsertListItemBefore(ListObject& list, const ListItem& existing, ListItem item);
void SetListItemText(ListObject& list, ListItem& item, std::string_view text);
// Makes the items of another list an item's children. False when that list holds the item.
bool AttachSublist(ListObject& list, ListItem& item, ListObject& sublist);

enum class Sublists : bool { kKeep, kDispose };
void DeleteListItem(ListObject& list, const ListItem& item, Sublists sublists = Sublists::kKeep);
// These two also build the rows again.
void RemoveListItem(ListObject& list, const ListItem& item);
void RemoveSelectedListItem(ListObject& list);

// The selection stays with its item.
void SortList(ListObject& list, ListOrder order = ListOrder::kAscending);
void CopyListItems(const ListObject& source, ListObject& destination);

// Each gives null when there is no such item.
ListItem* FindListItem(ListObject& list, const ListItemTest& test);
ListItem* FindListItemByRef(ListObject& list, int32_t reference);  // 0: the last top-level item
ListItem* FindListItemById(ListObject& list, int32_t id, uint16_t kind = kAnyListItemKind);
// Nothing here calls this: no list here is searched by the kind of its items.
ListItem* FindListItemByKind(ListObject& list, uint16_t kind);
ListItem* LastTopLevelItem(ListObject& list);

void RebuildListRows(ListObject& list);
// True when the rows had to be rebuilt. The routines below do this first.
bool RefreshListRows(ListObject& list);

ListItem* CurrentListItem(ListObject& list);
// Of the row after the selected one; on the last row, that row's.
ListItem* NextListItem(ListObject& list);
int FindItemRow(ListObject& list, const ListItem& item);

// Each expands the item's ancestors and scrolls to it, and is false when it is not in the list. A
// call with the same scroll key as the one before does not scroll. None of them draws.
enum class ExpandItem : bool { kNo, kYes };
bool SelectListItem(ListObject& list, const ListItem& item, ExpandItem expand = ExpandItem::kNo,
                    std::optional<uint32_t> scrollKey = {});
bool SelectListItemByText(ListObject& list, std::string_view text,
                          ExpandItem expand = ExpandItem::kNo);
// Of several items with that id and kind, `hint` is preferred.
bool SelectListItemById(ListObject& list, int32_t id, uint16_t kind, const ListItem* hint = nullptr,
                        ExpandItem expand = ExpandItem::kNo);

// Fit the list to its `objectRect`: as a scrolling list, which makes a scroll bar in the current
// port unless it has one, or as a pop-up list.
void SetupListObject(ListObject& list);
void LayoutListObject(ListObject& list);

// The in-place edit of the selected row, in the current port. Ending it stores its text.
void BeginListItemEdit(ListObject& list);
void EndListItemEdit(ListObject& list);
inline bool IsListEditActive(const ListObject& list) { return list.editRecord != nullptr; }

}  // namespace zq
