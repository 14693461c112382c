#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/graphics/region.h"
#include "platform/ui/events.h"

// The list and outline control of the dialog views. A list item owns one and drives it only
// through this interface; CreateListControl chooses the implementation. The owner hears of what
// happens to the items through one callback.

namespace zq {
struct Window;
}  // namespace zq

namespace zq::views {

// Creation flags.
enum ListFlags : uint32_t {
  kListEditable = 1,
  kListSelectable = 2,
  kListMultipleSelection = 4,
  kListTwoColumns = 8,
  kListDeleteKeys = 16,
  kListTellsDeletion = 32,
  kListIcons = 64,
  kListNoExpanders = 128,
};

// Of an item, in both directions.
enum ListItemFlags : uint32_t {
  kItemSelected = 1,
  kItemExpanded = 2,
  kItemHasChildren = 4,
  kItemNoSecondColumn = 8,
  kItemChildrenMarker = 32,
};

struct ListItemInfo {
  // Given: the item's texts; asked for: filled when wanted.
  std::optional<std::string> text;
  std::optional<std::string> text2;
  uint32_t flags = 0;
  int32_t reference = 0;
  int32_t icon = 0;
  int32_t openIcon = 0;
};

enum class ListMessage : int16_t {
  kCollapsed = 0,
  kWillExpand = 1,
  kWillEditFirst = 2,
  kWillEditSecond = 3,
  kNeedsTexts = 4,
  kEdited = 5,
  kDeleting = 6,
  kDividerMoved = 7,
};

struct ListMessageBlock {
  int32_t item = -1;
  ListItemInfo info;
};

class ListControl;
// True: for kWillEdit, the edit is refused; for kNeedsTexts, the texts were given; for kEdited,
// the item stays as it was.
using ListOwnerCallback =
    std::function<bool(ListControl& control, ListMessage message, ListMessageBlock& block)>;

enum class ListRelation : int16_t {
  kFirstSelected = 0,
  kFirstChild = 1,
  kParent = 2,
  kRoot = 3,
  kNextSibling = 4,
  kPreviousSibling = 5,
  kNextVisible = 6,
  kPreviousVisible = 7,
  kCurrent = 8,
  kNextInEnumeration = 9,
};

enum class ListHitPart : int16_t {
  kNothing = 0,
  kText = 1,
  kExpander = 2,
  kDivider = 3,
  kSecondText = 4,
  kIcon = 5,
};

enum class ListEdit : int16_t { kCut = 0, kCopy = 1, kPaste = 2, kClear = 3, kSelectAll = 4 };

enum class ExpandAction : int16_t { kCollapse = 0, kExpand = 1, kToggle = 2 };

inline constexpr int kNoListItem = -1;

class ListControl {
 public:
  virtual ~ListControl() = default;

  virtual int InsertListItem(int parent, int after, const ListItemInfo& info);
  virtual void SetListControlBounds(Rect rect);
  virtual void DrawList();
  virtual void RevealListItem(int, bool) {}
  virtual int GetListItemCount() const { return 0; }
  // Whether it was a double click.
  virtual bool ClickList(Point point, Modifiers modifiers, bool& dragStarted);
  virtual int GetRelatedListItem(int item, ListRelation relation) const;
  virtual int HitTestList(Point point, ListHitPart& part);
  virtual bool GetListItemInfo(int item, ListItemInfo& info) const;
  virtual void SetListItemInfo(int, const ListItemInfo&) {}
  virtual bool ListKey(char character, Modifiers modifiers);
  virtual void ListIdle() {}
  void DeleteListChildren(int item);
  // -1: every item.
  virtual void DeleteListItem(int) {}
  virtual void AdjustListCursor(Point, Modifiers) {}
  virtual void ActivateList(bool, int) {}
  virtual void ChangeListUpdateNesting(bool end) { updateNesting_ += end ? -1 : 1; }
  virtual bool ListEditCommand(ListEdit) { return false; }
  virtual void ExpandListItem(int, ExpandAction) {}
  virtual bool RebuildHighlightRegion(Point point);
  virtual void MoveListHighlight(Point point);
  virtual void DisposeHighlightRegion();
  virtual int GetListIndent() const { return 0; }
  virtual void SetListIndent(int) {}
  virtual bool GetListItemRegion(int, Region&) const { return false; }
  struct ColumnEdges {
    int textLeft = 0;
    int divider = 0;
    int column2Left = 0;
    int right = 0;
  };
  virtual ColumnEdges GetListColumnEdges() const { return {}; }
  virtual bool InitListControl(Window*) { return true; }

  bool CallListCallback(ListMessage message, ListMessageBlock& block);
  void ToggleListHighlight();

  Window* GetWindow() const { return window_; }
  const Rect& Bounds() const { return bounds_; }
  uint32_t Flags() const { return flags_; }
  bool HasFlag(uint32_t flag) const { return (flags_ & flag) != 0; }
  int32_t Reference() const { return reference_; }
  void SetReference(int32_t reference) { reference_ = reference; }
  int CurrentItem() const { return currentItem_; }

 protected:
  friend std::unique_ptr<ListControl> CreateListControl(int, Rect, uint32_t, Window*,
                                                        ListOwnerCallback, int32_t);

  bool IsUpdating() const { return updateNesting_ > 0; }

  Window* window_ = nullptr;
  int32_t reference_ = 0;
  uint32_t flags_ = 0;
  ListOwnerCallback ownerCallback_;
  Rect bounds_;
  int currentItem_ = kNoListItem;
  std::optional<Region> highlightRegion_;
  Point highlightOrigin_;
  int callbackNesting_ = 0;
  int updateNesting_ = 0;
  bool highlightVisible_ = false;
};

// Kind 0: an outline drawn by the view itself; 1 and 2: a tree, the layer's tree control unless
// the flags ask for two columns or no expanders; 3: an outline in the tree's style. Null for any
// other kind, or when the control cannot be set up in the window.
std::unique_ptr<ListControl> CreateListControl(int kind, Rect rect, uint32_t flags, Window* window,
                                               ListOwnerCallback ownerCallback, int32_t reference);

}  // namespace zq::views
