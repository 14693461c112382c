#pragma once

#include "formruntime/views/dialog_item.h"
#include "platform/ui/controls.h"
#include "platform/ui/look_colours.h"

// Items that wrap a control of the layer, which draws and tracks it: the item keeps the control in
// step with its rectangle, state and value, and reports a completed click to its view. The three
// kinds of button differ only in their control and in what a hit does to the value.

namespace zq::views {

class ButtonItem : public DialogItem {
 public:
  ButtonItem();
  ~ButtonItem() override;

  void DrawContent() override;
  void HandleMouse(Point& point, Modifiers modifiers, bool isMouseUp) override;
  void SetEnabled(bool enabled, bool redraw) override;
  void SetRect(Rect rect, bool redraw) override;
  bool GetRegion(Region&) const override { return false; }
  void SetValue(int value) override;
  int GetValue() const override;
  void SetCommand(int32_t command) override { command_ = command; }
  int32_t GetCommand() const override { return command_; }
  Control* GetControl() const override { return control_; }
  bool Hit(Point point, Modifiers modifiers) override;
  bool Setup(std::string_view title, const ItemStyle* style) override;

  int GetMinimum() const { return TbxGetControlMinimum(control_); }
  int GetMaximum() const { return TbxGetControlMaximum(control_); }

 protected:
  virtual ControlKind ControlProcId() const = 0;
  // The layer draws in the port's text state, on the look's background.
  PortTextState SaveControlDrawState() const;
  static void RestoreControlDrawState(const PortTextState& state) { RestorePortTextState(state); }

  Control* control_ = nullptr;
  ObjectId controlId_ = 0;
  int32_t command_ = 0;
  int lastPart_ = kNoPart;
};

class PushButtonItem : public ButtonItem {
 public:
  PushButtonItem() { kind_ = "push"_cc; }

 protected:
  ControlKind ControlProcId() const override { return ControlKind::kPushButton; }
};

class CheckBoxItem : public ButtonItem {
 public:
  CheckBoxItem() { kind_ = "chck"_cc; }
  bool Hit(Point point, Modifiers modifiers) override;

 protected:
  ControlKind ControlProcId() const override { return ControlKind::kCheckBox; }
};

// Turning off the other buttons of a group is the view's business.
class RadioButtonItem : public ButtonItem {
 public:
  RadioButtonItem() { kind_ = "rdio"_cc; }
  bool Hit(Point point, Modifiers modifiers) override;

 protected:
  ControlKind ControlProcId() const override { return ControlKind::kRadioButton; }
};

}  // namespace zq::views
