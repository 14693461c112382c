/*
 * Draws a bevelled button and runs its press from mouse down to command. HandleMouse starts
 * tracking on the press, TrackMouse redraws the face as the pointer crosses the item's edge, and
 * the release calls Hit if the pointer was last inside. Hit flips the toggle and passes the
 * command to the parent view, so a parent must be set before mouse events arrive. Whether there is
 * a caption decides much of the behaviour: without one the button always springs back and has no
 * value.
 */
#include "formruntime/views/pixel_item.h"

#include "formruntime/views/dialog_view.h"
#include "formruntime/views/view_look.h"
#include "forms/drawing/wrapped_text.h"
#include "platform/graphics/port_guards.h"
#include "platform/graphics/shapes.h"
#include "platform/graphics/text_drawing.h"
#include "platform/resources/resources.h"
#include "platform/ui/cursors.h"
#include "platform/ui/windows.h"
#include "shell/appearance/picture_holder.h"
#include "shell/settings/font_settings.h"
#include "shell/windows/help_tips.h"

namespace zq::views {

PixelItem::PixelItem(int16_t pictureNumber, int32_t command, int16_t tipList, int16_t tipIndex)
    : pictureNumber_(pictureNumber), command_(command), tipList_(tipList), tipIndex_(tipIndex) {
  kind_ = kKind;
  wantsCursor_ = true;
  // Picture number 0 means a bare face: picture_ stays null and DrawButtonPicture draws nothing.
  if (pictureNumber != 0) picture_ = std::make_unique<PictureHolder>(pictureNumber);
}

PixelItem::~PixelItem() = default;

void PixelItem::SetPicture(int16_t number) {
  pictureNumber_ = number;
  picture_ = std::make_unique<PictureHolder>(number);
}

// The face is square; a caption runs on to the right of it.
Rect PixelItem::FitButtonRect(Rect rect) const {
  int height = 0;
  int width = 0;
  GetButtonSize(height, width);
  // Without a caption the width is forced too: a rectangle at left 10, top 5 becomes 10 to 32 by 5
  // to 27. With one, the given right edge is kept as room for the text.
  if (!caption_) rect.right = rect.left + width;
  rect.bottom = rect.top + height;
  return rect;
}

Rect PixelItem::FaceRect() const {
  return {rect_.top, rect_.left, rect_.top + kButtonSide, rect_.left + kButtonSide};
}

bool PixelItem::Setup(std::string_view title, const ItemStyle*) {
  if (!title.empty()) caption_ = Str255(title);
  // The caption has to be set first, because FitButtonRect keeps the width only when there is one.
  rect_ = FitButtonRect(rect_);
  return true;
}

void PixelItem::SetRect(Rect rect, bool redraw) {
  DialogItem::SetRect(FitButtonRect(rect), redraw);
}

void PixelItem::DrawOutline(const Rect& r) const {
  TbxRGBForeColor(kBlackRGB);
  TbxMoveTo(r.left + 1, r.top);
  // The four lines stop one pixel short of each corner, which rounds the outline. On a 22-pixel
  // face this one covers columns 1 to 20 and leaves 0 and 21 bare.
  TbxLine(r.Width() - 3, 0);
  TbxMoveTo(r.left + 1, r.bottom - 1);
  TbxLine(r.Width() - 3, 0);
  TbxMoveTo(r.left, r.top + 1);
  TbxLine(0, r.Height() - 3);
  TbxMoveTo(r.right - 1, r.top + 1);
  TbxLine(0, r.Height() - 3);
}

void PixelItem::DrawButtonPicture(const Rect& rect) const {
  if (picture_) picture_->DrawPictureInRect(rect, {.centred = true});
}

// Light from the top left: raised faces catch it in white, pressed ones sit in shadow.
void PixelItem::DrawTopLeftEdge(const Rect& r, const RGBColor& colour) const {
  TbxRGBForeColor(colour);
  TbxMoveTo(r.left + 1, r.top + 1);
  TbxLine(r.Width() - 3, 0);
  TbxMoveTo(r.left + 1, r.top + 1);
  TbxLine(0, r.Height() - 3);
}

// The outline and picture go on last, over the bevel, in the default colours.
void PixelItem::FinishFace(const Rect& r) const {
  DrawOutline(r);
  TbxRGBForeColor(kBlackRGB);
  TbxRGBBackColor(kWhiteRGB);
  DrawButtonPicture(r.Inset(3));
}

void PixelItem::DrawNormal() {
  const ScopedColours colours;
  TbxPenNormal();
  const Rect r = FaceRect();
  TbxRGBBackColor(kLightGreyRGB);
  TbxEraseRect(r.Inset(2));
  DrawTopLeftEdge(r, kWhiteRGB);
  TbxRGBForeColor(kDarkGreyRGB);
  TbxMoveTo(r.right - 2, r.top + 2);
  // The shadow on the right covers rows 2 to 20 of a 22-pixel face; the bottom one below stops at
  // column 19, since this line has already drawn the shared corner.
  TbxLine(0, r.Height() - 4);
  TbxMoveTo(r.left + 2, r.bottom - 2);
  TbxLine(r.Width() - 5, 0);
  FinishFace(r);
}

void PixelItem::DrawPressed() {
  const ScopedColours colours;
  TbxPenNormal();
  const Rect r = FaceRect();
  TbxRGBBackColor(kLightGreyRGB);
  TbxEraseRect(r.Inset(1));
  DrawTopLeftEdge(r, kDarkGreyRGB);
  FinishFace(r);
}

void PixelItem::DrawContent() {
  const ScopedDrawingState saved;
  TbxPenNormal();
  if (caption_) {
    // The caption area lies outside the face, so the whole item is erased first or old text would
    // show through.
    TbxRGBBackColor(ViewBackgroundColour());
    TbxEraseRect(rect_);
  }
  if (!enabled_) {
    DrawDisabled();
  } else if (caption_ && toggled_) {
    DrawPressed();
  } else {
    DrawNormal();
  }
  if (!caption_) return;
  Rect area = rect_;
  area.left += kButtonSide + kCaptionGap;
  TbxTextFont(ProgramFonts().defaultFont);
  TbxTextSize(ProgramFonts().defaultTextSize);
  TbxTextFace(0);
  TbxTextMode(TransferMode::kSrcOr);
  TbxRGBForeColor(kBlackRGB);
  const int lineHeight = TbxGetFontInfo().LineHeight();
  // Centres one line of text: with a height of 22 and a line height of 12 the text starts 5 pixels
  // down.
  area.top += (area.Height() - lineHeight) / 2;
  area.bottom = area.top + lineHeight;
  DrawWrappedText(caption_->View(), area, Justification::kLeft);
}

void PixelItem::HandleMouse(Point& point, Modifiers modifiers, bool isMouseUp) {
  TbxPenNormal();
  if (!isMouseUp) {
    // Differs from both inside and outside, so the first TrackMouse always draws, and a release
    // that comes before any tracking still counts as a hit.
    pressed_ = Pressed::kJustPressed;
    parent_->SetTracking(true);
    return;
  }
  if (pressed_ != Pressed::kOutside) {
    // Drawn before Hit flips toggled_, so it shows the state about to begin: a toggle that is off
    // is drawn pressed, one that is on is drawn normal.
    caption_ && !toggled_ ? DrawPressed() : DrawNormal();
    Hit(point, modifiers);
  }
  pressed_ = Pressed::kOutside;
  parent_->SetTracking(false);
  parent_->ClearTrackedItem();
}

void PixelItem::TrackMouse(Point& point) {
  const Pressed now = rect_.Contains(point) ? Pressed::kInside : Pressed::kOutside;
  if (now == pressed_) return;
  // A toggle that is on already looks pressed and is not redrawn, but pressed_ is still updated so
  // that a release outside does nothing.
  if (!caption_ || !toggled_) now == Pressed::kInside ? DrawPressed() : DrawNormal();
  pressed_ = now;
}

void PixelItem::AdjustCursor(Point, Modifiers) {
  TbxSetCursor(kArrowCursor);
  // An index of 0 or below, such as the default -1, means the button has no tip.
  if (tipIndex_ <= 0 || !MouseRested()) return;
  const Str255 tip = TbxGetIndString(tipList_, tipIndex_);
  if (tip.empty() || !GetWindow()) return;
  const ScopedPort port(GetWindow());
  ShowTip(tip.View(), rect_);
}

bool PixelItem::Hit(Point, Modifiers) {
  // Flips without a caption as well, which is harmless because drawing and GetValue look at the
  // toggle only when there is one.
  toggled_ = !toggled_;
  parent_->HandleItemAction(command_, GetValue(), *this);
  return true;
}

void PixelItem::Press(Point point, Modifiers modifiers) {
  DialogItem::Press(point, modifiers);
  Invalidate();
}

void PixelItem::SetValue(int value) {
  // Changes the state without redrawing; the caller has to ask for that.
  if (caption_) toggled_ = value != 0;
}

int PixelItem::GetValue() const {
  // -1 tells the view that the button has no on or off state.
  if (!caption_) return -1;
  return toggled_ ? 1 : 0;
}

}  // namespace zq::views
