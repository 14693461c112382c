/*
 * Paints push buttons, pop-up buttons, check boxes, radio buttons and scroll bars in the current
 * port. PaintControl picks the painter by kind and lets an installed gControlPainters hook replace
 * all but the scroll bar. ScrollBarLayout turns a scroll bar's value, range and page into
 * distances along its longer side, and Span turns such distances back into rectangles, so the
 * geometry is independent of direction.
 */
#include "platform/ui/internal/control_look.h"

#include "platform/graphics/shapes.h"
#include "platform/graphics/text_drawing.h"
#include "platform/ui/control_painters.h"
#include "platform/ui/internal/theme.h"

namespace zq::layer {
namespace {

constexpr int kButtonRadius = 5;
constexpr int kMarkSide = 14;
constexpr int kMarkToLabel = 7;
constexpr int kShortestThumb = 18;
constexpr int kPopUpIndent = 9;
constexpr int kPopUpArrowWidth = 22;

bool IsPressed(const Control& control) { return control.IsActive() && control.hilite != kNoPart; }
Pixel InkOf(const Control& control) {
  return control.IsActive() ? theme::Text() : theme::kDisabledText;
}
Pixel Darker(Pixel colour) { return theme::Blend(colour, kBlackPixel, 36); }

void PaintPopUpTitle(const Control& button) {
  Rect label = button.rect;
  label.left += kPopUpIndent;
  label.right -= kPopUpArrowWidth;
  theme::DrawLabel(button.title, label, InkOf(button));
  // The chevron is centred in the column that was cut from the label's right, less one pixel.
  theme::DrawChevron({label.right + kPopUpArrowWidth / 2 - 1, label.Centre().v}, {0, 1},
                     InkOf(button));
}

void PaintPushButton(const Control& button) {
  // An inactive default button loses its accent and looks like any other inactive one.
  const bool prominent = button.isDefault && button.IsActive();
  Pixel face = prominent ? theme::Accent() : button.IsActive() ? theme::kPaper : theme::Face();
  if (IsPressed(button)) face = Darker(face);
  const Pixel outline = prominent ? face : button.IsActive() ? theme::kOutline : theme::kRule;
  theme::FillRounded(button.rect, kButtonRadius, face, button.hasFocus ? theme::Accent() : outline);
  if (button.hasFocus) {
    const Pixel ring = prominent ? theme::kPaper : theme::Accent();
    // A second fill, further in, draws the focus ring. On an accent face an accent ring would not
    // show, so there it is paper coloured and lies one pixel deeper.
    theme::FillRounded(button.rect.Inset(prominent ? 2 : 1), kButtonRadius - 1, face, ring);
  }
  if (button.opensMenu) return PaintPopUpTitle(button);
  theme::DrawLabel(button.title, button.rect.Inset(2, 0),
                   prominent ? theme::OnAccent() : InkOf(button), theme::Align::kCentre);
}

void PaintChoice(const Control& choice) {
  const bool radio = choice.kind == ControlKind::kRadioButton;
  const bool on = choice.value != 0;
  const Rect mark = Rect::FromSize({choice.rect.left + 1, choice.rect.Centre().v - kMarkSide / 2},
                                   kMarkSide, kMarkSide);
  Pixel face = on ? theme::Accent() : theme::kPaper;
  if (!choice.IsActive()) face = on ? theme::kOutline : theme::Face();
  if (IsPressed(choice)) face = Darker(face);
  const Pixel outline = on ? face : choice.IsActive() ? theme::kStrongOutline : theme::kOutline;
  // Half the side as radius turns the square mark into a circle for a radio button.
  theme::FillRounded(mark, radio ? kMarkSide / 2 : 3, face, outline);
  if (on && radio) theme::FillRounded(mark.Inset(4), kMarkSide, theme::kPaper);
  if (on && !radio) theme::DrawCheckMark(mark.Centre(), theme::kPaper);

  Rect label = choice.rect;
  label.left = mark.right + kMarkToLabel;
  if (choice.hasFocus) {
    // The focus tint is as wide as the title, not the whole control; the intersection below stops
    // a long title from carrying it outside.
    const Rect text{label.top, label.left, label.bottom, label.left + TbxTextWidth(choice.title)};
    theme::FillRounded(text.Inset(-4, 0).Intersection(choice.rect), 4, theme::AccentTint(28),
                       theme::AccentTint(150));
  }
  theme::DrawLabel(choice.title, label, InkOf(choice));
}

void PaintScrollBar(const Control& bar) {
  const ScrollBarLayout layout(bar);
  // Without a range there is nothing to scroll, so the arrows go pale and the thumb is left out
  // even if the bar is active.
  const bool live = bar.IsActive() && bar.maximum > bar.minimum;
  theme::Fill(bar.rect, theme::Face());
  theme::Outline(bar.rect, theme::kOutline);
  for (const int part : {kInUpButton, kInDownButton}) {
    const int sign = part == kInUpButton ? -1 : 1;
    const int start = part == kInUpButton ? 0 : layout.length - layout.arrow;
    const Rect button = layout.Span(start, start + layout.arrow);
    if (bar.hilite == part) theme::Fill(button.Inset(1), theme::kPressed);
    theme::DrawChevron(button.Centre(), layout.upright ? Point{0, sign} : Point{sign, 0},
                       live ? theme::kSecondaryText : theme::kRule);
  }
  if (!live || layout.thumbLength == 0) return;
  const Rect thumb = layout.Span(layout.thumbStart, layout.thumbStart + layout.thumbLength);
  theme::FillRounded(layout.upright ? thumb.Inset(4, 0) : thumb.Inset(0, 4), 4,
                     bar.hilite == kInThumb ? theme::kStrongOutline : theme::kOutline);
}

}  // namespace

// `arrow` is computed from `length`, so `length` must stay declared before it. With length 200,
// arrows of 16, values 0 to 100 and page 20, the track is 168, the thumb 168 * 20 / 120 = 28 and
// the travel 140; value 50 puts the thumb at 16 + 70 = 86.
ScrollBarLayout::ScrollBarLayout(const Control& bar)
    : rect(bar.rect),
      upright(rect.Height() >= rect.Width()),
      length(std::max(rect.Height(), rect.Width())),
      arrow(std::min(kScrollBarWidth, length / 2)) {
  const int track = length - 2 * arrow;
  // Widened first, since the difference of two ints may not fit in an int.
  const int64_t range = int64_t{bar.maximum} - bar.minimum;
  // Leaves thumbLength at 0, which PaintScrollBar reads as no thumb. Past this point the thumb is
  // shorter than the track, so Travel() is at least 1.
  if (range <= 0 || track <= kShortestThumb) return;
  const int share = bar.page > 0 ? int(int64_t{track} * bar.page / (range + bar.page)) : 0;
  thumbLength = std::max(share, kShortestThumb);
  // A value outside the range puts the thumb at the nearer end instead of over an arrow.
  const int64_t position = std::clamp<int64_t>(int64_t{bar.value} - bar.minimum, 0, range);
  thumbStart = arrow + int(position * Travel() / range);
}

Rect ScrollBarLayout::Span(int from, int to) const {
  return upright ? Rect{rect.top + from, rect.left, rect.top + to, rect.right}
                 : Rect{rect.top, rect.left + from, rect.bottom, rect.left + to};
}

void PaintControl(const Control& control) {
  // Comes before the erase and the hook: a scroll bar fills its whole rectangle itself.
  if (control.kind == ControlKind::kScrollBar) return PaintScrollBar(control);
  TbxEraseRect(control.rect);
  if (gControlPainters.paintControl) return gControlPainters.paintControl(control);
  control.kind == ControlKind::kPushButton ? PaintPushButton(control) : PaintChoice(control);
}

}  // namespace zq::layer
