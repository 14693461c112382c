#pragma once

#include "formruntime/views/list_item_base.h"
#include "platform/ui/list_box.h"

// A list item that wraps a list box of the layer, one column of cells with a scroll bar, drawn by
// the definition procedure of its id.

namespace zq::views {

class ListBoxItem : public ListItemBase {
 public:
  static constexpr FourCC kKind = "LstI"_cc;
  static constexpr FourCC kRegisteredKind = "LstM"_cc;

  ListBoxItem() { kind_ = kKind; }
  ~ListBoxItem() override;

  ListBox* GetList() const { return list_; }
  bool CreateList(int16_t definitionId, ListCellProc draw);

  bool Setup(std::string_view title, const ItemStyle* style) override;
  void DrawContent() override;
  void SetRect(Rect rect, bool redraw) override;
  void HandleMouse(Point& point, Modifiers modifiers, bool isMouseUp) override;
  bool GetNativeRegion(Region& region) const override;
  bool Hit(Point, Modifiers) override { return true; }
  void Activate(bool active) override;
  void FocusChanged(bool) override {}

 private:
  Rect ListView() const;

  ListBox* list_ = nullptr;
  std::optional<int16_t> definitionId_;
};

}  // namespace zq::views
