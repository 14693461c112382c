#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/graphics/geometry.h"
#include "platform/ui/events.h"
#include "platform/ui/text_edit.h"

// A tree of labelled items in a window, drawn and tracked like the list box: each row shows its
// item's label behind dotted lines to its parent, with a box that opens or closes the item when
// it has children (or says it will have). One item at a time is selected. The keys move the
// selection (up, down, Home, End), close an item or go to its parent (left), open it or go to its
// first child (right); with editable labels Return edits the selected label, and a second click on
// it does too. What happens is told to the owner through one function.
//
// Items are numbered from 0 in the order of their making; a number is never given twice.

namespace zq {

inline constexpr int kNoTreeItem = -1;

enum class TreeNotice : uint8_t {
  kExpanding,  // about to open or close: true keeps it as it is
  kExpanded,   // opened or closed
  kBeginEdit,  // true refuses the edit
  kEndEdit,    // `text` holds the new label
  kDeleting,   // children before their parent
  kBeginDrag,
  kDoubleClick,
  kNeedsText,  // of an item without a label of its own: the owner fills `text`; false: none
};

struct TreeNotification {
  TreeNotice notice;
  int item = kNoTreeItem;
  bool expanding = false;  // of kExpanding and kExpanded
  std::string* text = nullptr;
};

using TreeNotify = std::function<bool(const TreeNotification&)>;

struct TreeItemSpec {
  std::optional<std::string> label;  // none: asked of the owner when it is drawn
  bool expanded = false;
  bool hasChildrenButton = false;
  int32_t data = 0;
};

enum class TreePart : uint8_t { kNothing = 0, kLabel = 1, kButton = 2, kIcon = 5 };

class TreeView {
 public:
  static constexpr int kRowHeight = 16;
  static constexpr int kDefaultIndent = 19;

  TreeView(Window* window, const Rect& bounds, bool editableLabels, TreeNotify notify);
  ~TreeView();

  // After -1: at the end of the parent's children.
  int InsertItem(int parent, int after, const TreeItemSpec& spec);
  // Every item for -1.
  void DeleteItem(int item);
  bool IsItem(int item) const;
  int Count() const;

  std::string Label(int item) const;
  void SetLabel(int item, std::string_view label);
  int32_t Data(int item) const;
  void SetData(int item, int32_t data);
  bool IsExpanded(int item) const;
  int ChildCount(int item) const;

  int Parent(int item) const;
  int FirstChild(int item) const;  // of -1: the first root item
  int NextSibling(int item) const;
  int PreviousSibling(int item) const;
  int NextVisible(int item) const;  // of -1: the first row
  int PreviousVisible(int item) const;
  int Selected() const { return selected_; }
  void Select(int item);
  // 0 collapse, 1 expand, 2 toggle; the owner is asked first and told after.
  void Expand(int item, int action);
  void EnsureVisible(int item);

  int HitTest(Point point, TreePart& part) const;
  // Whether the label of the item lies in the rectangle that it gives.
  bool LabelRect(int item, Rect& rect) const;
  // The box that opens and closes a shown item with children.
  std::optional<Rect> ButtonRectOf(int item) const;
  // Follows the mouse until it is released, or until a drag begins.
  void Click(Point point, Modifiers modifiers);
  // Whether the key was taken.
  bool Key(char character, Modifiers modifiers);
  void Idle();
  bool IsEditing() const { return editor_ != nullptr; }
  int EditedItem() const { return editing_; }
  TextEdit* Editor() const { return editor_.get(); }
  void BeginEdit(int item);
  void EndEdit(bool cancel);

  void Draw();
  const Rect& Bounds() const { return bounds_; }
  void SetBounds(const Rect& bounds);
  int Indent() const { return indent_; }
  void SetIndent(int pixels) { indent_ = std::max(pixels, 8); }
  void SetDrawing(bool on) { drawing_ = on; }

 private:
  struct Item {
    bool live = false;
    int parent = kNoTreeItem;
    int firstChild = kNoTreeItem;
    int nextSibling = kNoTreeItem;
    std::optional<std::string> label;
    bool expanded = false;
    bool hasChildrenButton = false;
    int32_t data = 0;
  };

  bool Notify(TreeNotice notice, int item, bool expanding = false, std::string* text = nullptr);
  bool IsShown(int item) const;
  int Depth(int item) const;
  int RowOf(int item) const;
  int ItemAtRow(int row) const;
  Rect RowRect(int row) const;
  Rect ButtonRect(int item, const Rect& row) const;
  bool HasButton(int item) const;
  void DrawRow(int item, const Rect& row);
  void Invalidate() const;

  Window* window_;
  Rect bounds_;
  bool editableLabels_;
  TreeNotify notify_;
  std::vector<Item> items_;
  int firstRoot_ = kNoTreeItem;
  int selected_ = kNoTreeItem;
  int topRow_ = 0;
  int indent_ = kDefaultIndent;
  bool drawing_ = true;
  int editing_ = kNoTreeItem;
  std::unique_ptr<TextEdit, TextEditDisposer> editor_;
  int lastClickItem_ = kNoTreeItem;
  Ticks lastClickTime_ = 0;
};

}  // namespace zq
