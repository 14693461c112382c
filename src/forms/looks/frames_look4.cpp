// Backgrounds, lines and frames in look 4.

#include "forms/drawing/pixel_effects.h"
#include "forms/looks/frames.h"
#include "forms/looks/look4.h"

namespace zq {
namespace {

using enum LookVariation;

// The strokes of a line are written for a horizontal one; a vertical one swaps the axes.
void DrawStraightLine(const Rect& line, LookVariation variation) {
  const bool isVertical = line.left == line.right;
  const int end = isVertical ? line.Height() : line.Width();
  // Maps a distance along the line and one across it to a point, so that the strokes below serve
  // both directions.
  const auto at = [&](int along, int across) {
    return line.TopLeft() + (isVertical ? Point{across, along} : Point{along, across});
  };
  if (variation == kDouble) {
    Stroke(RampGrey(Grey::kLightEdge), {at(0, 1), at(0, 0), at(end - 1, 0)});
    Stroke(RampGrey(Grey::kDarkEdge), {at(1, 2), at(end, 2), at(end, 1)});
  } else {
    Stroke(RampGrey(variation == kRaised ? Grey::kLightEdge : Grey::kDarkEdge),
           {at(0, 0), at(end - 1, 0)});
    Stroke(RampGrey(variation == kRaised ? Grey::kDarkEdge : Grey::kLightEdge),
           {at(1, 1), at(end, 1)});
  }
}

// A 3D frame round an object without an outline leaves room for the object's own shadow.
Rect FrameRoundBareObject(const Rect& rect, LookVariation variation) {
  const auto [t, l, b, r] = rect.Inset(-2);
  // The room is at the top and left for a raised frame and at the bottom and right for a sunken
  // one: {10, 10, 50, 50} gives {7, 7, 52, 52} or {8, 8, 53, 53}.
  return variation == kRaised ? Rect{t - 1, l - 1, b, r} : Rect{t, l, b + 1, r + 1};
}

// Draws the outline of the objects that have one, and returns where the 3D frame goes.
Rect OutlineObject(const LookParamBlock& block) {
  const VariableObjectKind subKind = SubKindOf(block);
  Rect outline = block.rect.Inset(-1);
  if (subKind == VariableObjectKind::kScrollableArea) {
    --outline.right;
  } else if (subKind == VariableObjectKind::kHierarchicalList) {
    outline = block.rect;
  } else if (subKind == VariableObjectKind::kDisplayOnly && block.variation == kSunken) {
    TbxRGBForeColor(RampGrey(Grey::kDeepShade));
  } else if (!IsFieldSubKind(subKind)) {
    return FrameRoundBareObject(block.rect, block.variation);
  }
  TbxFrameRect(outline);
  return outline.Inset(-1);
}

}  // namespace

// Goes clockwise and returns to its first point, so the outline is closed. With a cut of 2, a
// rectangle 40 wide and 20 high at the origin has its top from 2 to 37 and its right side from 2
// to 17. The cut should be less than half the shorter side, or the straight pieces turn back on
// themselves.
void FrameCutCorners(const Rect& rect, int cut) {
  const auto [t, l, b, r] = rect;
  DrawPolyline({{l + cut, t},
                {r - 1 - cut, t},
                {r - 1, t + cut},
                {r - 1, b - 1 - cut},
                {r - 1 - cut, b - 1},
                {l + cut, b - 1},
                {l, b - 1 - cut},
                {l, t + cut},
                {l + cut, t}});
}

void DrawLookFrameVariation(const Rect& rect, LookVariation variation) {
  constexpr LookVariation kAlsoPlain{6};
  const ScopedPen pen;
  const ScopedColours colours;
  const auto [t, l, b, r] = rect;
  if (variation == kDotted) TbxPenPat(kGrayPattern);
  if (variation == kPlain || variation == kDotted || variation == kAlsoPlain) {
    TbxFrameRect(rect);
  } else if (Is3D(variation)) {
    // This stroke and the next both stop short of the top right and bottom left corners, and those
    // two pixels keep what was there.
    Stroke(RampGrey(variation == kRaised ? Grey::kLightEdge : Grey::kShade),
           {{l, b - 2}, {l, t}, {r - 2, t}});
    Stroke(RampGrey(variation == kRaised ? Grey::kShade : Grey::kLightEdge),
           {{l + 1, b - 1}, {r - 1, b - 1}, {r - 1, t + 1}});
  } else if (variation == kDouble) {
    FrameIn(RampGrey(Grey::kDarkEdge), rect);
    // The double frame grows outward: the ring at -1 is left as it was and the next two are drawn,
    // so the caller needs three free pixels round the rectangle.
    FrameIn(RampGrey(Grey::kHighlight), rect.Inset(-2));
    FrameIn(RampGrey(Grey::kLightEdge), rect.Inset(-3));
  }
}

// Paints four nested rings inward from the rectangle, which is why DrawRectFrameLook4 moves its
// contents in by 4. The shades swap sides from the outside in, so the frame rises and then falls.
void DrawDoubleFrameLook4(const Rect& rect, int32_t colour) {
  const ScopedPen pen(PenState{});
  const ScopedColours colours;
  const auto shade = [=](int entry) { return ShadeOfColourNumber(entry, colour); };
  StrokeEdges(rect, shade(0), shade(7));
  StrokeEdges(rect.Inset(1), shade(1), shade(5));
  StrokeEdges(rect.Inset(2), shade(5), shade(2));
  StrokeEdges(rect.Inset(3), shade(7), shade(0));
}

void FrameLook4(const LookParamBlock& block, bool outlined) {
  const ScopedColours colours;
  if (outlined) {
    FrameIn(BoxOutlineGrey(block.enabled), block.rect.Inset(-1));
    // A plain outlined box is finished with its outline; other variations go round it, one pixel
    // further out.
    if (block.variation != kPlain) DrawLookFrameVariation(block.rect.Inset(-2), block.variation);
  } else if (Is3D(block.variation)) {
    DrawLookFrameVariation(FrameRoundBareObject(block.rect, block.variation), block.variation);
  } else {
    DrawLookFrameVariation(block.rect.Inset(-1), block.variation);
  }
}

void GrayOutLook4(const Rect& rect) {
  // Look 4 has its own face grey, put in place of the shared one only for the length of this call.
  const ScopedValue face(LookColours().buttonFace, RampGrey(Grey::kFace));
  GrayOutRect(rect);
}

void DrawBackgroundLook4(LookParamBlock& block, LookStyle) {
  TbxRGBBackColor(RampGrey(Grey::kFace));
  TbxEraseRect(block.rect);
}

void DrawLineLook4(LookParamBlock& block, LookStyle) {
  if (block.variation == kPlain || block.variation == kDotted) return DrawPlainLine(block);
  // Any other variation draws nothing.
  if (!Is3D(block.variation) && block.variation != kDouble) return;
  const auto [t, l, b, r] = block.rect;
  if (l == r || t == b) {
    DrawStraightLine(block.rect, block.variation);
  } else if (block.variation == kDouble) {
    Stroke(RampGrey(Grey::kDarkEdge), {{l + 2, t + 1}, {r, b}});
    Stroke(RampGrey(Grey::kLightEdge), {{l + 4, t}, {r + 4, b}});
  } else {
    // A slanted 3D line is a single stroke in the current colour and pen.
    DrawPolyline({{l, t}, {r, b}});
  }
}

// Moves block.rect in by the thickness drawn, 1 for a 3D frame and 4 for a double one. In the last
// case the rectangle stays as it was.
void DrawRectFrameLook4(LookParamBlock& block, LookStyle) {
  if (Is3D(block.variation)) {
    DrawLookFrameVariation(block.rect, block.variation);
    block.rect = block.rect.Inset(1);
  } else if (block.variation == kDouble) {
    DrawDoubleFrameLook4(block.rect, block.foreground);
    block.rect = block.rect.Inset(4);
  } else {
    TbxFrameRect(block.rect);
  }
}

void DrawGroupBoxLook4(LookParamBlock& block, LookStyle) {
  constexpr int kTitleIndent = 7;
  // Taken before the frame is stroked, because the strokes change the foreground.
  const RGBColor titleColour = block.enabled ? TbxGetForeColor() : RampGrey(Grey::kDisabled);
  TbxPenNormal();
  DrawLookFrameVariation(block.rect, block.variation);
  const auto [t, l, b, r] = block.rect;
  const int baseline = t + TbxGetFontInfo().ascent;
  const int y = baseline - 2;
  // With l = 10 and a title 50 wide, the left piece stops at 17, the text runs from 20 to 70 and
  // the top edge resumes at 74.
  const int gapEnd = l + 2 * kTitleIndent + TbxTextWidth(block.text);

  Stroke(RampGrey(block.enabled ? Grey::kDarkEdge : Grey::kDimShade),
         {{r - 2, y}, {r - 2, b - 2}, {l, b - 2}, {l, y}, {l + kTitleIndent, y}});
  // Left out when the title comes close to the right side, since the stroke would run backwards or
  // be a mere stub. It takes no colour of its own, so it belongs directly after the Stroke whose
  // colour it continues.
  if (r - 3 > gapEnd + 3) DrawPolyline({{gapEnd, y}, {r - 2, y}});
  Stroke(RampGrey(block.enabled ? Grey::kLightEdge : Grey::kFace),
         {{l + 1, b - 3}, {l + 1, y + 1}, {l + kTitleIndent, y + 1}});
  if (r > gapEnd) DrawPolyline({{gapEnd, y + 1}, {r - 3, y + 1}});
  DrawPolyline({{r - 1, y}, {r - 1, b - 1}, {l, b - 1}});

  TbxRGBForeColor(titleColour);
  DrawTextAt({l + kTitleIndent + 3, baseline}, block.text);
}

void DrawObjectFrameLook4(LookParamBlock& block, LookStyle) {
  // Relies on the order of the enumerators; a variation outside the range leaves both the drawing
  // and block.rect untouched.
  if (block.variation < kPlain || block.variation > kDouble) return;
  TbxPenNormal();
  TbxRGBForeColor(RampGrey(Grey::kOutline));
  // The block keeps the enlarged rectangle, so after this call it describes the frame and no
  // longer the object.
  block.rect = Is3D(block.variation) ? OutlineObject(block) : block.rect.Inset(-1);
  DrawLookFrameVariation(block.rect, block.variation);
}

LookDrawn DrawOvalFrameLook4(LookParamBlock& block, LookStyle) {
  if (block.variation == kPlain || block.variation == kDotted) {
    TbxFrameOval(block.rect);
  } else if (Is3D(block.variation)) {
    Draw3DOval(block, RampGrey(Grey::kLightEdge), RampGrey(Grey::kPressedFace));
  } else if (block.variation == kDouble) {
    DrawRidgedOval(block.rect, RampGrey(Grey::kLightEdge), RampGrey(Grey::kFace),
                   RampGrey(Grey::kOutline));
    // The ridge takes four pixels and one more is left free inside it. The other variations do not
    // change the rectangle.
    block.rect = block.rect.Inset(5);
  } else {
    return LookDrawn::kLeftToCaller;
  }
  return LookDrawn::kDrawn;
}

}  // namespace zq
