#pragma once

#include <memory>

#include "formruntime/views/list_control.h"
#include "formruntime/views/list_item_base.h"

// A list item that owns a list control: an outline, or the layer's tree. It may show a header
// line with two column titles, passes keys, idle time, edit commands and clicks to the control,
// starts drags of its rows (as the item's reference, or as its text) and reports a double click
// to its view.

namespace zq::views {

// The message of a double click on the selected item: value1 is the item.
inline constexpr int32_t kListDoubleClickMessage = 2;
// A dragged row as the owner's 32-bit reference of the item.
inline constexpr FourCC kListItemFlavour = "fldI"_cc;

class TreeListItem : public ListItemBase {
 public:
  static constexpr FourCC kKind = "LsTV"_cc;
  static constexpr int kHeaderHeight = 16;
  static constexpr int kSmallestSide = 20;
  static constexpr size_t kMostDraggedText = 80;

  TreeListItem() : TreeListItem({}, 2, kListSelectable, false) {}
  TreeListItem(ListOwnerCallback ownerCallback, int listKind, uint32_t listFlags, bool hasHeader);
  ~TreeListItem() override;

  ListControl* GetListControl() const { return control_.get(); }

  bool Setup(std::string_view title, const ItemStyle* style) override;
  void DrawContent() override;
  void DrawFrame() override;
  bool CanDraw() const override;
  void HandleMouse(Point& point, Modifiers modifiers, bool isMouseUp) override;
  bool HandleKey(char key, Modifiers modifiers) override;
  void AdjustCursor(Point point, Modifiers modifiers) override;
  bool Idle() override;
  void Activate(bool active) override;
  void FocusChanged(bool focused) override;
  void SetRect(Rect rect, bool redraw) override;
  bool HandleCommand(EditCommand command) override;
  bool DoubleClick(Point point, Modifiers modifiers) override;
  void DragEnter(Point point, DragTracker& tracker) override;
  void DrawDragFeedback(Point point, DragTracker& tracker, int extra) override;
  void DragLeave(Point point, DragTracker& tracker) override;
  bool GetDragData(FourCC flavour, Bytes& data) override;

  virtual void GetHeaderTitles(std::string& first, std::string& second) const;
  void GetHeaderAndListRects(Rect& header, Rect& list) const;

 private:
  std::unique_ptr<ListControl> control_;
  ListOwnerCallback ownerCallback_;
  int listKind_;
  uint32_t listFlags_;
  bool hasHeader_;
};

}  // namespace zq::views
