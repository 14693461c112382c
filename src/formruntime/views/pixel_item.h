#pragma once

#include <memory>
#include <optional>

#include "formruntime/views/dialog_item.h"
#include "platform/graphics/colour.h"
#include "platform/text/pstring.h"

// A tool-bar button that the program draws: a bevelled 22 by 22 face with a picture, and an
// optional caption to its right that makes it a toggle. It looks pressed while the mouse is held
// inside it, reports its command to the view on release, and shows a tip when the pointer rests
// on it.

namespace zq {
class PictureHolder;
}  // namespace zq

namespace zq::views {

class PixelItem : public DialogItem {
 public:
  static constexpr FourCC kKind = "Pixb"_cc;
  static constexpr int kButtonSide = 22;
  static constexpr int kCaptionGap = 5;

  PixelItem() : PixelItem(0, 0, -1, -1) {}
  PixelItem(int16_t pictureNumber, int32_t command, int16_t tipList, int16_t tipIndex);
  ~PixelItem() override;

  bool Setup(std::string_view title, const ItemStyle* style) override;
  void SetRect(Rect rect, bool redraw) override;
  void DrawContent() override;
  void HandleMouse(Point& point, Modifiers modifiers, bool isMouseUp) override;
  void TrackMouse(Point& point) override;
  void AdjustCursor(Point point, Modifiers modifiers) override;
  bool Hit(Point point, Modifiers modifiers) override;
  void Press(Point point, Modifiers modifiers) override;
  void SetValue(int value) override;
  int GetValue() const override;
  void SetCommand(int32_t command) override { command_ = command; }
  int32_t GetCommand() const override { return command_; }
  void SetPicture(int16_t number);

 protected:
  virtual void DrawNormal();
  virtual void DrawPressed();
  virtual void DrawDisabled() { DrawNormal(); }
  // The face's height and width.
  virtual void GetButtonSize(int& height, int& width) const { height = width = kButtonSide; }

 private:
  enum class Pressed : uint8_t { kOutside = 0, kInside = 1, kJustPressed = 2 };

  Rect FitButtonRect(Rect rect) const;
  Rect FaceRect() const;
  void DrawOutline(const Rect& face) const;
  void DrawButtonPicture(const Rect& rect) const;
  void DrawTopLeftEdge(const Rect& face, const RGBColor& colour) const;
  void FinishFace(const Rect& face) const;

  int16_t pictureNumber_;
  int32_t command_;
  int16_t tipList_;
  int16_t tipIndex_;
  Pressed pressed_ = Pressed::kOutside;
  bool toggled_ = false;
  std::optional<Str255> caption_;
  std::unique_ptr<PictureHolder> picture_;
};

}  // namespace zq::views
