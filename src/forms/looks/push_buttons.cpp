// Push buttons: how look 1 draws them, and how all looks choose their drawing and track them.

#include "forms/looks/look4.h"
#include "forms/looks/marks.h"
#include "forms/looks/painters.h"
#include "foundation/drawing/colours.h"
#include "platform/ui/events.h"
#include "platform/ui/windows.h"

namespace zq {
namespace {

// Shared by drawing and inverting, so that the inverted shape matches the button's outline.
constexpr int kCorner = 10;
constexpr int kRingCorner = 14;
constexpr int kRingDistance = 4;
constexpr int kRingWidth = 3;
constexpr int kRedrawMargin = 8;

void DrawPushButtonLook1(const Rect& rect, std::string_view title, const ControlState& state) {
  if (state.isDefault) {
    const ScopedPen ring({.size = {kRingWidth, kRingWidth},
                          .pattern = state.enabled ? kBlackPattern : kGrayPattern});
    // The ring starts 4 pixels outside the button and is 3 thick, which leaves a gap of one pixel.
    TbxFrameRoundRect(rect.Inset(-kRingDistance), kRingCorner, kRingCorner);
  }
  TbxPenNormal();
  TbxEraseRoundRect(rect, kCorner, kCorner);
  TbxFrameRoundRect(rect, kCorner, kCorner);
  DrawTextAt(CentredTextPlace(rect, title), title);
  if (state.enabled) return;
  // Clears the pixels under the pattern's black dots, title included, so it must come last.
  const ScopedPen dimming({.mode = TransferMode::kPatBic, .pattern = kGrayPattern});
  TbxPaintRoundRect(rect.Inset(1), kCorner, kCorner);
}

// The table is indexed by LookStyle and must keep its order.
void DrawButton(const LookParamBlock& block, LookStyle style, const ControlState& state) {
  constexpr decltype(&DrawPushButtonLook1) kDrawers[] = {DrawPushButtonLook1, DrawPushButtonPlain,
                                                         DrawPushButton3D, DrawPushButtonLook4};
  kDrawers[static_cast<int>(style)](block.rect, block.text, state);
}

bool TrackByInverting(const Rect& rect) {
  const auto invert = [&](bool) { TbxInvertRoundRect(rect, kCorner, kCorner); };
  const bool inside = TrackInside(rect, invert);
  // Inverting twice restores the button. A release outside has already undone the last inversion;
  // a release inside leaves one to undo.
  if (inside) invert(false);
  return inside;
}

bool TrackByRedrawing(const LookParamBlock& block, LookStyle style) {
  // While the mouse is down, looks 2 and 3 draw the button as a default one, whatever the block
  // says. The lambda reads this state by reference, so the later change of isDefault shows in the
  // final redraw.
  ControlState state{.focused = block.focused,
                     .isDefault = block.isDefault || style != LookStyle::kGreyRamp};
  const auto show = [&](bool pressed) {
    state.pressed = pressed;
    DrawButton(block, style, state);
  };
  const bool inside = TrackInside(block.rect, show);
  // The button comes up at once, even if what it starts leaves no time for an update.
  state.isDefault = block.isDefault;
  show(false);
  // The margin of 8 also takes in the surroundings of the button for the next update.
  if (style != LookStyle::kGreyRamp) TbxInvalRect(block.rect.Inset(-kRedrawMargin));
  return inside;
}

}  // namespace

// Starts as if the mouse were inside, without testing it. After that `show` runs only on a change,
// which TrackByInverting depends on.
bool TrackInside(const Rect& rect, const std::function<void(bool inside)>& show,
                 const Rect& limit) {
  bool inside = true;
  show(inside);
  while (TbxStillDown()) {
    const Point mouse = TbxGetMouse();
    if (rect.Contains(mouse) != inside) {
      inside = !inside;
      show(inside);
    }
    // Tested after the change is shown, so that leaving the limit still draws the object as left.
    if (!limit.Contains(mouse)) break;
  }
  return inside;
}

void DrawLookPushButton(LookParamBlock& block, LookStyle style) {
  ControlState state = ControlStateOf(block);
  // Look 4 shows a pressed button only while tracking. Look 1 is given the flag too, but its
  // drawer does not read it.
  state.pressed = style != LookStyle::kGreyRamp && block.value == 1;
  DrawButton(block, style, state);
}

std::optional<int16_t> TrackPushButton(LookParamBlock& block, LookStyle style) {
  const bool hit =
      style == LookStyle::kFlat ? TrackByInverting(block.rect) : TrackByRedrawing(block, style);
  // The pieces of look 4 restore the port's colours themselves, so only the other looks need a
  // reset.
  if (style != LookStyle::kGreyRamp) ResetColors();
  return hit ? std::optional<int16_t>(1) : std::nullopt;
}

}  // namespace zq
