#pragma once

#include <memory>

#include "formruntime/views/dialog_item.h"
#include "platform/ui/text_edit.h"

// An editable text field around one text-edit record of the layer. Its height is a whole number
// of lines; it shows the caret only while it is the view's active text item, moves the caret
// itself on the arrow keys, leaves Tab, Return, Enter and Escape to the view, and takes dropped
// text.

namespace zq::views {

class EditTextItem : public DialogItem {
 public:
  static constexpr FourCC kKind = "Edit"_cc;

  EditTextItem();

  void DrawContent() override;
  void AdjustCursor(Point, Modifiers) override;
  bool HitTest(Point point) const override;
  bool Idle() override;
  void HandleMouse(Point& point, Modifiers modifiers, bool isMouseUp) override;
  FourCC AcceptedDragFlavour(Point, DialogItem&, const Rect&, DragTracker&) override {
    return kTextFlavour;
  }
  int32_t ReceiveDrop(DialogItem& source, Point point, ByteSpan data, FourCC flavour) override;
  bool HandleKey(char key, Modifiers modifiers) override;
  bool CanTakeFocus() const override { return true; }
  bool Cut() override;
  bool Copy() override;
  bool Paste() override;
  bool Clear() override;
  bool SelectAll() override;
  bool HandleCommand(EditCommand command) override;
  void SetEnabled(bool enabled, bool redraw) override;
  void SetRect(Rect rect, bool redraw) override;
  void SetText(std::string_view text) override;
  void FocusChanged(bool focused) override;
  bool Setup(std::string_view title, const ItemStyle* style) override;

  void SetActive(bool active);
  bool IsActive() const { return active_; }
  TextEdit* GetTextEdit() const { return textEdit_.get(); }
  std::string_view Text() const;

 private:
  bool active_ = false;
  std::unique_ptr<TextEdit, TextEditDisposer> textEdit_;
  bool editable_ = true;
};

}  // namespace zq::views
