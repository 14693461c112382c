// Backgrounds, lines, frames and boxes in looks 1 to 3.

#include "forms/looks/frames.h"

#include "forms/drawing/shape_painters.h"
#include "forms/looks/strokes.h"
#include "foundation/drawing/colours.h"

namespace zq {
namespace {

using enum LookVariation;

constexpr int kRoundCorner = 10;

// One colour left at its look default is enough; a block counts as custom only when both have been
// set.
bool HasOwnColours(const LookParamBlock& block) {
  return block.foreground == kLookTextColour || block.background == kLookBackColour;
}

// Works from the current foreground, so a second call in a row would move the colour further
// towards the background.
void SetForeColorToMidtone() { SetForeColorBetween(TbxGetForeColor(), TbxGetBackColor()); }

// The colours of a 3D frame's upper left and lower right sides.
std::pair<RGBColor, RGBColor> SideColours(LookVariation variation) {
  // Every variation other than raised gets the sunken pair, so callers test with Is3D first where
  // that matters.
  if (variation == kRaised) return {LookColours().buttonHighlight, LookColours().buttonShadow};
  return {LookColours().buttonShadow, LookColours().buttonHighlight};
}

void DrawTwinLine(const LookParamBlock& block, LookStyle style) {
  // The mask ignores bits outside the white pixel value. Plain black on white is then treated like
  // the default colours.
  const bool isBlackOnWhite =
      block.foreground == 0 && (block.background & kWhitePixel) == kWhitePixel;
  const bool ownColours = style == LookStyle::kOnFace && (HasOwnColours(block) || isBlackOnWhite);
  const auto [near, far] = SideColours(block.variation);
  const Point from = block.rect.TopLeft();
  const Point to = block.rect.BottomRight();
  // A horizontal line gets its twin one pixel below and a vertical one a pixel to the right. A
  // slanted line gives {0, 0}, so the second stroke lands on the first and covers it.
  const Point twin{from.h == to.h, from.v == to.v};
  TbxPenNormal();
  Stroke(ownColours ? far : TbxGetForeColor(), {from + twin, to + twin});
  // Has to come after the first stroke, which may need the unmixed foreground; the second one
  // reads the midtone back.
  SetForeColorToMidtone();
  Stroke(ownColours ? near : TbxGetForeColor(), {from, to});
}

void DrawDoubleLine(Rect line, LookStyle style) {
  const bool isVertical = line.left == line.right;
  // The direction in which the end is pulled back. The pen hangs below and to the right of its
  // point, so a pen 2 wide would otherwise run past the end of the line.
  const Point along{!isVertical, isVertical || line.top != line.bottom};
  const auto stroke = [&](RGBColor colour, int width) {
    TbxPenSize(width, width);
    Stroke(colour, {line.TopLeft(), line.BottomRight() - Point{along.h * width, along.v * width}});
    // Moves on by the thickness just drawn, so the bands touch: on the face they start at 0, 1, 3
    // and 4 and make five pixels. The line is a copy, so the block's rectangle stays put.
    line = isVertical ? line.Moved(width, 0) : line.Moved(0, width);
  };
  TbxPenNormal();
  if (style == LookStyle::kOnFace) {
    stroke(LookColours().highlightText, 1);
    stroke(LookColours().buttonHighlight, 2);
    stroke(LookColours().buttonShadow, 1);
    stroke(LookColours().buttonText, 1);
  } else {
    stroke(TbxGetForeColor(), 1);
    stroke(TbxGetForeColor(), 1);
  }
}

// Returns the inner rectangle.
Rect DrawDoubleFrame(const Rect& rect, LookStyle style) {
  TbxPenNormal();
  // Two thin frames at insets 0 and 2 leave the ring at 1 untouched, and the contents begin at 3.
  if (style != LookStyle::kOnFace) {
    TbxFrameRect(rect);
    TbxFrameRect(rect.Inset(2));
    return rect.Inset(3);
  }
  // Four rings in all: the face colour fills insets 1 and 2, and the edges at 0 and 3 have their
  // light and dark sides swapped, which makes a ridge. The contents begin at 4.
  FrameIn(LookColours().buttonFace, rect.Inset(1));
  FrameIn(LookColours().buttonFace, rect.Inset(2));
  StrokeEdges(rect, LookColours().buttonHighlight, LookColours().buttonShadow);
  StrokeEdges(rect.Inset(3), LookColours().buttonShadow, LookColours().buttonHighlight);
  return rect.Inset(4);
}

// Returns the inner rectangle.
Rect Draw3DFrame(const Rect& rect, LookVariation variation, LookStyle style) {
  TbxPenNormal();
  if (style == LookStyle::kOnFace) {
    const auto [topLeft, bottomRight] = SideColours(variation);
    StrokeEdges(rect, topLeft, bottomRight);
    return rect.Inset(1);
  }
  const auto [t, l, b, r] = rect;
  // The frame gives up one row and one column to the extra line drawn beside it. The result is
  // measured from this smaller frame, so it does not sit centred in the rectangle: a sunken 20 by
  // 40 at the origin returns {1, 1, 18, 38}.
  const Rect frame = variation == kSunken ? Rect{t, l, b - 1, r - 1} : Rect{t + 1, l + 1, b, r};
  FrameIn(LookColours().buttonText, frame);
  if (variation == kSunken) {
    DrawPolyline({{r - 1, t + 1}, {r - 1, b - 1}, {l + 1, b - 1}});
  } else {
    DrawPolyline({{r - 1, t}, {l, t}, {l, b - 2}});
  }
  return frame.Inset(1);
}

void DrawShadowedObjectFrame(const Rect& frame, LookVariation variation, LookStyle style) {
  const auto [t, l, b, r] = frame;
  TbxFrameRect(frame);
  // The outline is already drawn, so only the line outside it is softened.
  if (style == LookStyle::kOnWhite) SetForeColorToMidtone();
  if (variation == kSunken) {
    DrawPolyline({{l - 1, b + 1}, {l - 1, t - 1}, {r - 1, t - 1}});
  } else {
    DrawPolyline({{l + 1, b}, {r, b}, {r, t + 1}});
  }
}

// Takes the frame one pixel outside the object and draws mostly further out. Fields get a dark
// line next to the edges, and so does a sunken scrollable area; a raised one falls through to the
// last case with the other kinds.
void Draw3DObjectFrame(const Rect& frame, LookVariation variation, VariableObjectKind subKind) {
  const auto [t, l, b, r] = frame;
  if (variation == kSunken &&
      (IsFieldSubKind(subKind) || subKind == VariableObjectKind::kScrollableArea)) {
    Stroke(LookColours().buttonText, {{l, b - 2}, {l, t}, {r - 2, t}});
    StrokeEdges(frame.Inset(-1), LookColours().buttonShadow, LookColours().buttonHighlight);
  } else if (variation == kSunken) {
    // One pixel more at the bottom and right than an even inset, which leaves a free row and
    // column between the frame and those two edges. The raised case below leaves them at the top
    // and left instead.
    StrokeEdges({t - 1, l - 1, b + 2, r + 2}, LookColours().buttonShadow,
                LookColours().buttonHighlight);
  } else if (IsFieldSubKind(subKind)) {
    Stroke(LookColours().buttonText, {{r - 1, t}, {r - 1, b - 1}, {l, b - 1}});
    StrokeEdges(frame.Inset(-1), LookColours().buttonHighlight, LookColours().buttonShadow);
  } else {
    Stroke(LookColours().buttonShadow, {{r, t - 1}, {r, b}, {l - 1, b}});
    Stroke(LookColours().buttonHighlight, {{r, t - 2}, {l - 2, t - 2}, {l - 2, b}});
  }
}

}  // namespace

void DrawPlainLine(const LookParamBlock& block) {
  if (block.variation == kDotted) TbxPenPat(kGrayPattern);
  // The line is as thick as the pen the caller left set, so the pen must not be reset before this
  // point.
  const Point pen = TbxGetPenState().size;
  DrawLineBetweenCorners(block.rect, pen.h, pen.v);
}

void Draw3DOval(const LookParamBlock& block, RGBColor light, RGBColor dark) {
  // Toolbox angles start at the top and run clockwise, so half a turn from -135 goes from the
  // lower left over the top left to the upper right, and the one from 45 covers the rest.
  constexpr int kUpperLeftHalf = -135;
  constexpr int kLowerRightHalf = 45;
  TbxPenNormal();
  for (const int start : {kUpperLeftHalf, kLowerRightHalf}) {
    const bool isLit = (start == kUpperLeftHalf) == (block.variation == kRaised);
    if (block.foreground == kLookTextColour) {
      TbxRGBForeColor(isLit ? light : dark);
    } else {
      // With a custom foreground the two sides use the block's own pair: the white pattern lays
      // down the background colour and the black one the foreground.
      TbxPenPat(isLit ? kWhitePattern : kBlackPattern);
    }
    TbxFrameArc(block.rect, start, 180);
  }
}

void DrawRidgedOval(const Rect& rect, RGBColor outer, RGBColor middle, RGBColor inner) {
  // The order makes the rings. The middle colour first covers insets 1 and 2, the outer one then
  // covers 0 and 1, so one ring of the middle colour is left at 2, and the inner colour takes 3.
  TbxPenSize(2, 2);
  TbxRGBForeColor(middle);
  TbxFrameOval(rect.Inset(1));
  TbxRGBForeColor(outer);
  TbxFrameOval(rect);
  TbxPenSize(1, 1);
  TbxRGBForeColor(inner);
  TbxFrameOval(rect.Inset(3));
}

void DrawLookBackground(LookParamBlock& block, LookStyle style) {
  // Must come first, or it would undo the background colour that the erase needs.
  RestorePenAndColours();
  if (style == LookStyle::kOnFace) TbxRGBBackColor(LookColours().buttonFace);
  TbxEraseRect(block.rect);
}

void DrawLookLine(LookParamBlock& block, LookStyle style) {
  if (block.variation == kPlain || block.variation == kDotted) DrawPlainLine(block);
  if (Is3D(block.variation)) DrawTwinLine(block, style);
  if (block.variation == kDouble) DrawDoubleLine(block.rect, style);
}

// Shrinks block.rect to the space inside the frame it drew. When the frame is left to the caller,
// the rectangle is unchanged.
LookDrawn DrawLookRectFrame(LookParamBlock& block, LookStyle style) {
  if (Is3D(block.variation)) {
    block.rect = Draw3DFrame(block.rect, block.variation, style);
  } else if (block.variation == kDouble) {
    block.rect = DrawDoubleFrame(block.rect, style);
  } else {
    return LookDrawn::kLeftToCaller;
  }
  return LookDrawn::kDrawn;
}

void DrawLookGroupBox(LookParamBlock& block, LookStyle) {
  const auto [t, l, b, r] = block.rect;
  const FontInfo font = TbxGetFontInfo();
  const int y = t + font.LineHeight() / 2;
  // The title starts at l + 4, so this ends the gap two pixels after it: with l = 10 and a title
  // 50 wide, the text ends at 64 and the top edge resumes at 66.
  const int titleEnd = l + TbxTextWidth(block.text) + 6;
  if (HasOwnColours(block)) TbxRGBForeColor(LookColours().buttonShadow);
  DrawPolyline(
      {{l + 2, y}, {l, y}, {l, b - 1}, {r - 1, b - 1}, {r - 1, y}, {std::min(titleEnd, r - 1), y}});
  if (HasOwnColours(block)) TbxRGBForeColor(LookColours().buttonText);
  DrawTextAt({l + 4, t + font.leading + font.ascent}, block.text);
}

void DrawLookObjectFrame(LookParamBlock& block, LookStyle style) {
  const Rect frame = block.rect.Inset(-1);
  TbxPenNormal();
  if (block.variation == kDotted) TbxPenPat(kGrayPattern);
  if (block.variation == kPlain || block.variation == kDotted) {
    TbxFrameRect(frame);
  } else if (block.variation == kDouble) {
    // This starts four pixels outside the object. On the face the frame is four thick and touches
    // the object, which therefore gives up a pixel all round; in the other styles it is three
    // thick and one pixel stays free.
    DrawDoubleFrame(frame.Inset(-3), style);
    if (style == LookStyle::kOnFace) block.rect = block.rect.Inset(1);
  } else if (Is3D(block.variation) && style == LookStyle::kOnFace) {
    Draw3DObjectFrame(frame, block.variation, SubKindOf(block));
  } else if (Is3D(block.variation)) {
    DrawShadowedObjectFrame(frame, block.variation, style);
  }
  ResetColors();
}

LookDrawn DrawLookOvalFrame(LookParamBlock& block, LookStyle style) {
  if (Is3D(block.variation)) {
    Draw3DOval(block, LookColours().buttonHighlight, LookColours().buttonShadow);
  } else if (block.variation != kDouble) {
    return LookDrawn::kLeftToCaller;
  } else if (style == LookStyle::kOnFace) {
    DrawRidgedOval(block.rect, LookColours().buttonHighlight, LookColours().buttonHighlight,
                   LookColours().buttonShadow);
  } else {
    TbxFrameOval(block.rect);
    TbxFrameOval(block.rect.Inset(2));
  }
  return LookDrawn::kDrawn;
}

LookDrawn DrawLookRoundRectFrame(LookParamBlock& block, LookStyle style) {
  if (block.variation != kDouble) return LookDrawn::kLeftToCaller;
  const auto frame = [&](RGBColor colour, int inset, int width) {
    TbxRGBForeColor(colour);
    TbxPenSize(width, width);
    TbxFrameRoundRect(block.rect.Inset(inset), kRoundCorner, kRoundCorner);
  };
  TbxPenNormal();
  // Depends on the order of the enumerators: kOnFace and those after it get the coloured rings.
  if (style < LookStyle::kOnFace) {
    frame(TbxGetForeColor(), 0, 1);
    frame(TbxGetForeColor(), 2, 1);
  } else {
    frame(LookColours().buttonHighlight, 0, 1);
    // Two pixels wide, filling insets 1 and 2 between the highlight at 0 and the shadow at 3.
    frame(LookColours().buttonFace, 1, 2);
    frame(LookColours().buttonShadow, 3, 1);
  }
  return LookDrawn::kDrawn;
}

void DrawLookPopupBox(LookParamBlock& block, LookStyle) {
  const auto [t, l, b, r] = block.rect;
  const Rect box{t, l, b - 2, r - 2};
  TbxPenNormal();
  // The shadow is a full black box one pixel down and right. The erase then covers all but a strip
  // at the right and bottom, so the order matters.
  TbxFillRect(box.Moved(1, 1), kBlackPattern);
  TbxEraseRect(box);
  TbxFrameRect(box);
  const Rect inside = box.Inset(1);
  // Keeps a long text off the frame, which is already drawn.
  const ScopedClipWithin clip(inside);
  const FontInfo font = TbxGetFontInfo();
  DrawTextAt({inside.left + 2, inside.top + font.leading + font.ascent}, block.text);
  if (block.focused) DrawFocusFrame(inside.Inset(1));
}

}  // namespace zq
