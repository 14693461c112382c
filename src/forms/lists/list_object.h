#pragma once

// A hierarchical list: a tree of items, shown as numbered rows. A form shows the list whose id the
// variable of one of its list objects holds.

#include <bitset>
#include <cstdint>
#include <functional>
#include <optional>

#include "platform/graphics/geometry.h"
#include "platform/system/error.h"
#include "platform/system/id_registry.h"
#include "platform/text/pstring.h"
#include "platform/ui/text_edit.h"

namespace zq {

struct Control;
struct FormObjectRecord;

struct ListItem {
  int32_t id = 0;
  uint16_t kind = 0;
  Str255 text;
};

struct ListObject : Pinned {
  const RegisteredId<ListObject> id{this};
  const FormObjectRecord* owner = nullptr;
  Control* scrollBar = nullptr;  // belongs to the window

  int rowCount = 0;
  int firstVisibleRow = 0;  // the rows scrolled off above the top
  int selectedRow = 0;      // from 1; 0 for none
  int rowHeight = 0;

  // In window coordinates. The last two leave out the scroll bar.
  Rect objectRect;
  Rect frameRect;
  Rect contentRect;
  int16_t fontNumber = 0;
  int16_t fontSize = 0;
  int32_t foreColour = 0;
  int32_t backColour = -4;

  bool active = true;
  bool dialogStyle = true;
  bool independentSublists = false;
  bool setUp = false;

  bool editingAllowed = false;
  bool keepEditOpen = false;
  std::optional<std::bitset<256>> charFilter;  // the characters that the edit accepts
  OwnedTextEdit editRecord;                    // the in-place edit of the selected row
  bool userChanged = false;                    // the owner resets these two
  int editedRow = 0;
};

// Null for an id that is no list's.
inline ListObject* FindList(ObjectId id) { return FindById<ListObject>(id); }

// False when the list belongs to another object.
bool ClaimListOwner(ListObject& list, const FormObjectRecord& owner);
void DetachListOwner(ListObject& list);
void ActivateList(ListObject& list);
void DeactivateList(ListObject& list);

// The item of the selected row, or null.
ListItem* CurrentListItem(ListObject& list);
// The first item, depth first, that passes the test; null when none does.
ListItem* FindListItem(ListObject& list, const std::function<bool(const ListItem&)>& test);
void RebuildListRows(ListObject& list);
// True when the rows had to be rebuilt.
bool RefreshListRows(ListObject& list);

// Fit the list to its `objectRect`: as a scrolling list, which makes a scroll bar in the current
// port unless it has one, or as a pop-up list.
void SetupListObject(ListObject& list);
void LayoutListObject(ListObject& list);

void BeginListItemEdit(ListObject& list);
void EndListItemEdit(ListObject& list);

enum class ListSettings : bool { kSkip, kLoad };
Error LoadChoiceListIntoList(int16_t choiceListId, ListObject& list, ListSettings settings);

}  // namespace zq
