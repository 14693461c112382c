// Check boxes, radio buttons and two-choice switches in all looks.

#include "forms/looks/look4.h"
#include "forms/looks/marks.h"
#include "forms/looks/painters.h"
#include "platform/ui/events.h"
#include "platform/ui/windows.h"

namespace zq {
namespace {

constexpr int kFlatMarkIndent = 4;
constexpr int kFlatLabelIndent = 20;
constexpr int kMixedValue = 2;

// Each is followed by the icon for on; then come the two for disabled and the two for pressed.
constexpr int16_t kFirstRadioIconLook4 = 880;
constexpr int16_t kFirstCheckIconLook4 = 886;
constexpr int kDisabledIcons = 2;
constexpr int kPressedIcons = 4;

// Relies on the order of the LookStyle values.
bool HasFlatMarks(LookStyle style) { return style < LookStyle::kOnFace; }

bool IsMixed(MarkKind kind, const ControlState& state) {
  // Without threeState, a value of 2 is simply on.
  return kind == MarkKind::kCheckBox && state.threeState && state.value == kMixedValue;
}

Rect FlatMarkRect(const Rect& rect) {
  const int left = rect.left + kFlatMarkIndent;
  return Rect::FromSize({left, rect.top + rect.Height() / 2 - kMarkSize / 2}, kMarkSize, kMarkSize);
}

void FrameMark(const Rect& mark, MarkKind kind) {
  (kind == MarkKind::kCheckBox ? TbxFrameRect : TbxFrameOval)(mark);
}

void DrawFlatMark(const Rect& mark, MarkKind kind, const ControlState& state) {
  const auto [t, l, b, r] = mark;
  // Must be tested first, because the mixed value is also not 0.
  if (IsMixed(kind, state)) {
    TbxFillRect(mark, kGrayPattern);
  } else if (state.value != 0 && kind == MarkKind::kCheckBox) {
    DrawPolyline({{l, t}, {r - 1, b - 1}});
    DrawPolyline({{l, b - 1}, {r - 1, t}});
  } else if (state.value != 0) {
    TbxFillOval(mark.Inset(3), kBlackPattern);
  }
  // The frame comes last, since the grey fill covers the mark's edge as well.
  FrameMark(mark, kind);
}

void DrawCheckOrRadioLook1(const Rect& rect, std::string_view title, MarkKind kind,
                           const ControlState& state) {
  const FontInfo font = TbxGetFontInfo();
  const int width = TbxTextWidth(title);
  const int start = rect.left + kFlatLabelIndent;
  const int baseline = CentredBaseline(rect);
  TbxPenNormal();
  TbxEraseRect(rect);
  DrawTextAt({start, baseline + font.leading}, title);
  if (!state.enabled) {
    // The dimming runs over the whole rect after the text but before the mark, so only the label
    // is thinned out and the mark keeps its full strokes.
    const ScopedPen dimming({.mode = TransferMode::kPatBic, .pattern = kGrayPattern});
    TbxPaintRect(rect);
  }
  DrawFlatMark(FlatMarkRect(rect), kind, state);
  const Rect label = Rect::FromSize({start, baseline - font.ascent}, width, font.LineHeight());
  if (state.focused) DrawFocusFrame(label.Inset(-1));
}

Rect SecondButtonRect(Rect rect, const SwitchLabels& labels) {
  // Only the left edge moves, so the first button's rect still contains the second's.
  rect.left += SwitchButtonDistance(labels.first);
  return rect;
}

void DrawSwitchLook1(const Rect& rect, const SwitchLabels& labels, const ControlState& state) {
  const auto drawButton = [&](const Rect& place, std::string_view label, bool isOn) {
    DrawCheckOrRadioLook1(
        place, label, MarkKind::kRadioButton,
        {.value = isOn, .enabled = state.enabled, .focused = state.focused && isOn});
  };
  // The first button must be drawn first: it erases its whole rect, which includes the second
  // button. A value other than 0 means that the first is on, and 0 that the second is.
  drawButton(rect, labels.first, state.value != 0);
  drawButton(SecondButtonRect(rect, labels), labels.second, state.value == 0);
}

int16_t ValueAfterHit(const LookParamBlock& block) {
  if (MarkKindOf(block) == MarkKind::kRadioButton) return 1;
  if (!block.threeState) return block.value == 0;
  // Goes from 0 to 1 to 2 and back to 0. Values out of range are brought in first: 5 counts as 2
  // and gives 0, and -1 counts as 0 and gives 1.
  return int16_t((std::clamp<int>(block.value, 0, kMixedValue) + 1) % (kMixedValue + 1));
}

bool TrackFlatMark(const Rect& rect, MarkKind kind) {
  const ScopedPen pen(PenState{});
  const Rect ring = FlatMarkRect(rect).Inset(1);
  // The first call draws the ring in the normal mode and leaves the pen in exclusive-or, so each
  // later call flips the ring. That is why the argument is ignored: the calls have to alternate
  // between inside and outside.
  return TrackInside(rect, [&](bool) {
    FrameMark(ring, kind);
    TbxPenMode(TransferMode::kPatXor);
  });
}

// Look 3 shows the value that a hit would give, and look 4 the one that there is.
bool TrackIconMark(const LookParamBlock& block, LookStyle style) {
  return TrackInside(block.rect, [&](bool inside) {
    ControlState state{.value = block.value, .pressed = inside, .threeState = block.threeState};
    if (style == LookStyle::kGreyRamp) return DrawMarkLook4(block.rect, MarkKindOf(block), state);
    if (inside) state.value = ValueAfterHit(block);
    DrawStateIcon(block.rect, MarkKindOf(block), state);
  });
}

}  // namespace

void DrawMarkLook4(const Rect& rect, MarkKind kind, const ControlState& state) {
  const int first = kind == MarkKind::kCheckBox ? kFirstCheckIconLook4 : kFirstRadioIconLook4;
  const bool isMixed = state.enabled && IsMixed(kind, state);
  // Disabled goes before pressed. A mixed box that is enabled borrows the icon for pressed and
  // off.
  const int group = !state.enabled ? kDisabledIcons : state.pressed || isMixed ? kPressedIcons : 0;
  // A disabled box that is on gives 886 + 2 + 1 = 889, and an enabled mixed one 886 + 4 + 0 = 890.
  DrawMarkIcon(rect, int16_t(first + group + (state.value != 0 && !isMixed)));
}

void DrawLookCheckOrRadio(LookParamBlock& block, LookStyle style) {
  const MarkKind kind = MarkKindOf(block);
  const ControlState state = ControlStateOf(block);
  if (HasFlatMarks(style)) return DrawCheckOrRadioLook1(block.rect, block.text, kind, state);
  if (style == LookStyle::kOnFace) return DrawCheckOrRadio(block.rect, block.text, kind, state);
  // Mark and label are drawn apart, and tracking redraws the mark alone.
  DrawMarkLook4(block.rect, kind, state);
  DrawMarkLabel(block.rect, block.text, state, Dimming::kGrey);
}

void DrawLookSwitch(LookParamBlock& block, LookStyle style) {
  const std::optional<SwitchLabels> labels = SplitSwitchLabels(block.text);
  const ControlState state = ControlStateOf(block);
  if (!labels) {
    // Text that does not split into two labels makes this a check box. The kind is changed in the
    // caller's block and stays so.
    block.kind = LookKind::kCheckBox;
    DrawLookCheckOrRadio(block, style);
  } else if (style == LookStyle::kFlat) {
    DrawSwitchLook1(block.rect, *labels, state);
  } else if (style == LookStyle::kGreyRamp) {
    DrawSwitchButtons(block.rect, *labels, state, DrawMarkLook4, Dimming::kGrey);
  } else {
    DrawIconControl3D(block.rect, labels->first, labels->second, state);
  }
}

std::optional<int16_t> TrackCheckOrRadio(LookParamBlock& block, LookStyle style) {
  const bool hit = HasFlatMarks(style) ? TrackFlatMark(block.rect, MarkKindOf(block))
                                       : TrackIconMark(block, style);
  // Done after a miss too, because tracking has drawn over the mark. The new value is only
  // returned, and block.value is left for the caller to set.
  TbxInvalRect(block.rect);
  TbxPenNormal();
  return hit ? std::optional<int16_t>(ValueAfterHit(block)) : std::nullopt;
}

std::optional<int16_t> TrackSwitch(LookParamBlock& block, LookStyle style) {
  const std::optional<SwitchLabels> labels = SplitSwitchLabels(block.text);
  if (!labels) {
    block.kind = LookKind::kCheckBox;
    return TrackCheckOrRadio(block, style);
  }
  const Rect second = SecondButtonRect(block.rect, *labels);
  // Read once, so the button under the mouse at the start is the one tracked to the end.
  const bool onSecond = second.Contains(TbxGetMouse());
  LookParamBlock button = block;
  button.kind = LookKind::kRadioButton;
  button.rect = onSecond ? second : block.rect;
  // The first button is on for a value other than 0, the second for 0. With value 1 and the mouse
  // on the second, true != true makes that button off.
  button.value = (block.value != 0) != onSecond;
  // Look 2 draws its switches with the marks of look 3.
  const bool hit =
      TrackCheckOrRadio(button, style == LookStyle::kOnWhite ? LookStyle::kOnFace : style)
          .has_value();
  // The tracking has invalidated only the button it followed, but a hit changes the other one as
  // well.
  TbxInvalRect(block.rect);
  // A hit on the first button gives 1 and on the second 0, even if that button was already on.
  return hit ? std::optional<int16_t>(!onSecond) : std::nullopt;
}

}  // namespace zq
