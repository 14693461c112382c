#pragma once

#include <vector>

#include "formruntime/views/line_store.h"
#include "formruntime/views/list_control.h"
#include "platform/system/id_registry.h"
#include "platform/text/pstring.h"
#include "platform/ui/text_edit.h"

// The outline that the program draws itself: rows of items with expanders, optional icons, one or
// two text columns, selection, type-select, in-place editing and a vertical scroll bar.
//
// An item's number is the index of its record, and stays valid until the item is deleted; the
// next insertion then takes the lowest free number again. Siblings are linked from their parent's
// first child (the top level from firstTopItem) and an item inserted after -1 becomes the first of
// its siblings. An item is visible, and has a row, when every ancestor is expanded.

namespace zq {
struct Control;
}  // namespace zq

namespace zq::views {

struct ListItemRecord {
  static constexpr int32_t kFree = -2;

  int32_t parent = kFree;
  int32_t textLine = -1;  // -1: the owner gives the text
  int32_t text2Line = -1;
  int32_t nextSibling = -1;
  int32_t firstChild = -1;
  uint32_t state = 0;
  int32_t reference = 0;
  int32_t openIcon = 0;
  int32_t icon = 0;
};

enum ItemState : uint32_t {
  kStateExpanded = 1,
  kStateSelected = 2,
  kStateVisible = 4,
  kStateChildrenMarker = 8,
  kStateNoSecondColumn = 16,
  kStateSecondColumnSelected = 32,
};

class TextLinesView : public ListControl {
 public:
  static constexpr int kFont = 3;
  static constexpr int kTextSize = 10;
  static constexpr int kMinimumRowHeight = 16;
  static constexpr Ticks kTypeSelectPause = 61;
  static constexpr Ticks kDragDelay = 30;
  static constexpr size_t kMostTypeSelect = 15;
  static constexpr size_t kMostRowText = 128;

  explicit TextLinesView(bool treeStyle);
  ~TextLinesView() override;

  int InsertListItem(int parent, int after, const ListItemInfo& info) override;
  void SetListControlBounds(Rect rect) override;
  void DrawList() override;
  void RevealListItem(int item, bool edit) override;
  int GetListItemCount() const override { return static_cast<int>(items_.size()) - freeRecords_; }
  bool ClickList(Point point, Modifiers modifiers, bool& dragStarted) override;
  int GetRelatedListItem(int item, ListRelation relation) const override;
  int HitTestList(Point point, ListHitPart& part) override;
  bool GetListItemInfo(int item, ListItemInfo& info) const override;
  void SetListItemInfo(int item, const ListItemInfo& info) override;
  bool ListKey(char character, Modifiers modifiers) override;
  void ListIdle() override;
  void DeleteListItem(int item) override;
  void AdjustListCursor(Point point, Modifiers modifiers) override;
  void ActivateList(bool active, int) override;
  void ChangeListUpdateNesting(bool end) override;
  bool ListEditCommand(ListEdit command) override;
  void ExpandListItem(int item, ExpandAction action) override;
  int GetListIndent() const override { return indent_; }
  void SetListIndent(int pixels) override { indent_ = pixels; }
  bool GetListItemRegion(int item, Region& region) const override;
  ColumnEdges GetListColumnEdges() const override;
  bool InitListControl(Window* window) override;

  // For the owner and the tests.
  const ListItemRecord* Record(int item) const {
    return IsLiveItem(item) ? &items_[item] : nullptr;
  }
  int VisibleCount() const { return visibleCount_; }
  int RowHeight() const { return rowHeight_; }
  Rect GetListArea() const;
  bool GetItemRowRect(int item, Rect& rect) const;
  bool IsEditing() const { return editor_ != nullptr; }
  int EditedItem() const { return editedItem_; }
  std::string_view EditorText() const;
  int ScrollOffset() const { return scrollOffset_; }
  Control* ScrollBar() const { return scrollBar_; }
  // The text cut to the width, ending in three periods when it had to be cut.
  std::string FitRowText(std::string_view text, int width) const;

 private:
  struct Geometry;
  enum class Hit { kOutside, kInside, kText, kExpander, kScrollBar, kDivider, kSecondText, kIcon };

  bool IsLiveItem(int item) const;
  bool HasChildren(int item) const;
  bool IsTwoColumns() const { return HasFlag(kListTwoColumns); }
  int NextTreeItem(int item) const;
  int NextVisibleItem(int item) const;
  int PreviousVisibleItem(int item) const;
  int FirstSelectedItem(int after) const;
  int ItemDepth(int item) const;
  int TakeFreeRecord();
  bool NotifyListOwner(int item, ListMessage message);
  ListItemInfo FillItemInfo(int item, bool withTexts) const;
  void FetchItemTexts(int item, std::string& text, std::string& text2, int& icon) const;
  void CollapseItem(int item);
  void ExpandItem(int item);
  void VisibleCountChanged(int before);
  void InvalidateListArea();

  void SetListFont();
  Rect GetExpanderRect(Point origin, int item) const;
  Rect TextRect(Point origin, int item, std::string_view text, bool secondColumn) const;
  Rect IconRect(const Rect& textRect) const;
  int FirstVisibleRow(int& bottom) const;
  void DrawRows(const Rect& area);
  void DrawRow(Point origin, int item);
  void RedrawItemRow(int item);
  void DrawExpander(const Rect& rect, bool expanded, bool pressed) const;
  void DrawTreeLines(Point origin, int item, const Rect& expander) const;
  void DrawRowText(const Rect& rect, std::string_view text) const;

  Hit TextLinesViewHitTest(Point point, int& item, Point& rowOrigin) const;
  bool SelectOutlineItem(int item, Modifiers modifiers, bool secondColumn);
  void DeselectAllItems();
  bool TrackExpander(const Rect& expander, bool expanded);
  // Follows the mouse with the divider between the columns, then tells the owner where it is.
  void DragDivider(Point point);
  void TypeSelect(char character);
  int FindTypeSelectItem(std::string_view typed) const;
  bool NavigationKey(char character, Modifiers modifiers);
  void BeginInPlaceEdit(int item);
  void EndInPlaceEdit(bool cancel);
  void EditorKey(char character, std::optional<ListEdit> command);
  void StoreEditedText(int item, std::string_view text, bool secondColumn);

  void AdjustScrollBar(bool invalidate);
  void ScrollListBy(int rows);
  void ScrollItemIntoView(int item);
  int PageRows() const;
  void TrackScrollBar(Point point);

  StableLineStore lines_{10, 256, 0};
  std::vector<ListItemRecord> items_;
  int freeRecords_ = 0;  // so that a list without holes never looks for one
  Control* scrollBar_ = nullptr;
  Rect dividerRect_;
  PString<kMostTypeSelect> typeSelectText_;
  Ticks typeSelectTime_ = 0;
  std::unique_ptr<TextEdit, TextEditDisposer> editor_;
  int editedItem_ = -1;
  int visibleCount_ = 0;
  int firstTopItem_ = -1;
  int lastClickItem_ = -1;  // -2: a click on empty space
  Ticks lastClickTime_ = 0;
  int scrollOffset_ = 0;
  int rowHeight_ = kMinimumRowHeight;
  int rowGap_ = 0;
  int descent_ = 0;
  int indent_;
  bool treeStyle_;
  bool editingSecondColumn_ = false;
  const RegisteredId<TextLinesView> id_{this};
};

}  // namespace zq::views
