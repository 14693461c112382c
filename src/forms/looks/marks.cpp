/*
 * Places and draws the labels, icons and switch buttons that go with the marks of check boxes and
 * radio buttons. Painters reduce a LookParamBlock to a ControlState and a MarkKind, then pass
 * these on with the rectangle. Text of either form, single line or wrapped, goes through
 * DrawDimmable, which decides how many copies are drawn and in which colours. Widths and baselines
 * come from the port's current font, so that must be set before measuring or drawing.
 */
#include "forms/looks/marks.h"

#include "forms/controls/boolean_choice.h"
#include "forms/drawing/wrapped_text.h"
#include "forms/looks/grey_ramp.h"
#include "forms/looks/strokes.h"
#include "shell/appearance/icon_drawing.h"

namespace zq {
namespace {

constexpr int kLabelIndent = 16;
constexpr int kSwitchLabelIndent = 20;
constexpr int kSwitchGap = 20;

// Calls `draw` with the offset of each copy of a text, in that copy's colour.
template <class Draw>
void DrawDimmable(bool enabled, Dimming dimming, Draw draw) {
  const ScopedColours colours;
  // The light copy goes first, one pixel down and right, so that the grey copy at the true place
  // lies over it and leaves only a bright rim.
  if (!enabled && dimming == Dimming::kEngraved) {
    TbxRGBForeColor(LookColours().buttonHighlight);
    draw(Point{1, 1});
  }
  if (!enabled)
    TbxRGBForeColor(dimming == Dimming::kEngraved ? LookColours().greyText
                                                  : RampGrey(Grey::kDisabled));
  draw(Point{});
}

}  // namespace

// The pressed state is not taken from the block; callers that need it, such as DrawLookPushButton,
// set it afterwards.
ControlState ControlStateOf(const LookParamBlock& block) {
  return {.value = block.value,
          .enabled = block.enabled,
          .focused = block.focused,
          .isDefault = block.isDefault,
          .threeState = block.threeState};
}

MarkKind MarkKindOf(const LookParamBlock& block) {
  return block.kind == LookKind::kRadioButton ? MarkKind::kRadioButton : MarkKind::kCheckBox;
}

// For a rectangle 20 high the icon starts 10 - 6 = 4 pixels below the top.
void DrawMarkIcon(const Rect& rect, int16_t iconId) {
  PlotColourIcon(rect.Moved(0, rect.Height() / 2 - kMarkSize / 2), GetCachedIcon(iconId));
}

void DrawControlTitle(Point place, std::string_view title, bool enabled, Dimming dimming) {
  DrawDimmable(enabled, dimming, [&](Point offset) { DrawTextAt(place + offset, title); });
}

void DrawMarkLabel(const Rect& rect, std::string_view title, const ControlState& state,
                   Dimming dimming) {
  const int start = rect.left + kLabelIndent;
  const int room = rect.right - start;
  const int width = TbxTextWidth(title);
  Rect label;
  // A title holding a carriage return is wrapped even if it would fit. With a rectangle 100 wide
  // the room is 84 pixels, after the 16 for the mark.
  if (width <= room && title.find('\r') == std::string_view::npos) {
    const FontInfo font = TbxGetFontInfo();
    const int baseline = CentredBaseline(rect);
    label = Rect::FromSize({start, baseline - font.ascent}, width, font.LineHeight());
    DrawControlTitle({start, baseline}, title, state.enabled, dimming);
  } else {
    const WrappedTextSize size = MeasureWrappedText(title, room);
    // Capping the height keeps the label from starting above the rectangle: text that is too tall
    // begins at its top edge.
    const int height = std::min(size.height, rect.Height());
    label = Rect::FromSize({start, rect.top + rect.Height() / 2 - height / 2},
                           std::min(size.widest, room), height);
    // The full width, so that the lines break where they did when they were measured.
    const Rect lines{label.top, start, label.bottom, rect.right};
    TbxTextMode(TransferMode::kSrcOr);
    DrawDimmable(state.enabled, dimming, [&](Point offset) {
      DrawWrappedText(title, lines.Moved(offset), Justification::kDefault);
    });
  }
  if (state.focused) DrawFocusFrame(label.Inset(-1));
}

// Splits at the first separator only, so "A;B;C" gives "A" and "B;C".
std::optional<SwitchLabels> SplitSwitchLabels(std::string_view text) {
  const std::string labels(BooleanLabels(text));
  const size_t separator = labels.find(kLabelSeparator);
  if (separator == std::string::npos) return std::nullopt;
  return SwitchLabels{labels.substr(0, separator), labels.substr(separator + 1)};
}

// A first label 30 pixels wide puts the second button 20 + 30 + 20 = 70 pixels along.
int SwitchButtonDistance(std::string_view firstLabel) {
  return kSwitchLabelIndent + TbxTextWidth(firstLabel) + kSwitchGap;
}

void DrawSwitchButtons(const Rect& rect, const SwitchLabels& labels, const ControlState& state,
                       MarkDrawer drawMark, Dimming dimming) {
  const FontInfo font = TbxGetFontInfo();
  const int baseline = CentredBaseline(rect);
  const auto drawButton = [&](int offset, std::string_view label, bool isOn) {
    drawMark(rect.Moved(offset, 0), MarkKind::kRadioButton,
             {.value = isOn, .enabled = state.enabled});
    const int start = rect.left + offset + kSwitchLabelIndent;
    DrawControlTitle({start, baseline + font.leading}, label, state.enabled, dimming);
    const Rect line =
        Rect::FromSize({start, baseline - font.ascent}, TbxTextWidth(label), font.LineHeight());
    if (state.focused && isOn) DrawFocusFrame(line.Inset(-1));
  };
  // Exactly one button is on: the first for a value other than 0, the second for 0. The focus
  // frame goes round the label of that one.
  drawButton(0, labels.first, state.value != 0);
  drawButton(SwitchButtonDistance(labels.first), labels.second, state.value == 0);
}

}  // namespace zq
