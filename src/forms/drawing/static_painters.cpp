/*
 * Draws the parts of a form that hold no entered data: texts, pictures, subform outlines, group
 * frames and group boxes. Each routine moves the stored rectangle into the window, sets the font
 * or colours it needs, draws the content and adds the look's frame where there is one.
 * DrawGroupBoxObject prepares the port for DrawGroupBoxFrame, which measures and draws with
 * whatever font is current.
 */
#include "forms/drawing/static_painters.h"

#include "forms/controls/scrollable_area.h"
#include "forms/drawing/form_offset.h"
#include "forms/drawing/look_frames.h"
#include "forms/drawing/pixel_effects.h"
#include "forms/drawing/wrapped_text.h"
#include "forms/library/picture_library.h"
#include "forms/object_fields.h"
#include "foundation/drawing/colours.h"
#include "foundation/settings/cust_settings.h"
#include "platform/graphics/graphics.h"
#include "platform/ui/look_colours.h"
#include "shell/appearance/appearance.h"
#include "shell/offscreen.h"
#include "shell/settings/font_settings.h"

namespace zq {
namespace {

constexpr int kCaptionIndent = 7;
constexpr int kCaptionGap = 2;

// The first four bytes of the pattern decide whether it counts as solid. If so, the area is filled
// with foreColor and the port is left with backColor as its foreground, so this has to run after
// the object's colours are applied and before the text is drawn.
void PaintTextBackground(const TextRecord& text, const Rect& rect) {
  const bool solid =
      std::equal(text.backPattern.begin(), text.backPattern.begin() + 4, kBlackPattern.begin());
  // Text on a solid pattern would not show, so there the two colours change places.
  if (solid) SetColorsFromLongs(text.backColor, text.foreColor, &text);
  TbxFillRect(rect, solid ? kWhitePattern : text.backPattern);
}

void DrawMissingPicture(const Rect& rect) {
  constexpr int kCrossArm = 4;
  TbxPenNormal();
  TbxPenPat(kGrayPattern);
  DrawPolyline({{rect.left - kCrossArm, rect.top}, {rect.left + kCrossArm, rect.top}});
  DrawPolyline({{rect.left, rect.top - kCrossArm}, {rect.left, rect.top + kCrossArm}});
  TbxFrameRect(rect);
}

// A picture larger than the rectangle hangs over evenly on both sides: 140 pixels in 0 to 100
// start at -20. The shift rounds down below zero too, so the picture moves pixel by pixel with a
// scrolled form; a division would round -1 and 1 both to 0.
Rect CentredAtOwnSize(ByteSpan picture, const Rect& rect) {
  const Rect frame = PictureFrame(picture);
  return frame.MovedTo({(rect.left + rect.right - frame.Width()) >> 1,
                        (rect.top + rect.bottom - frame.Height()) >> 1});
}

Str255 SubformTitle(const SubformRecord& subform, const FieldArray* fields) {
  // A negative reference is a table number with its sign changed, so -3 means table 3. Otherwise
  // it names a field, and an unknown one gets the name of an empty ObjectField.
  if (subform.subtableRef < 0) return BracketedTableName(-subform.subtableRef);
  return FindFieldInArray(fields, subform.subtableRef).value_or(ObjectField()).name;
}

// Where the frame's top line is left open.
struct CaptionGap {
  int left;
  int right;
};

// In an area from 7 to 93, a caption 30 wide gives 63 to 93 at the right and 35 to 65 in the
// centre. One that is too wide takes the whole area, as does a justification value that the switch
// does not know.
CaptionGap PlaceCaption(const Rect& area, int width, ObjectJustification justification) {
  if (width > area.Width()) return {area.left, area.right};
  switch (justification) {
    case ObjectJustification::kDefault:
    case ObjectJustification::kLeft: return {area.left, area.left + width};
    case ObjectJustification::kRight: return {area.right - width, area.right};
    case ObjectJustification::kCentre: {
      const int left = area.left + (area.Width() - width) / 2;
      return {left, left + width};
    }
  }
  return {area.left, area.right};
}

}  // namespace

void DrawTextObject(const TextRecord& text) {
  const Rect rect = ToWindowRect(text.rect);
  ApplyObjectColors(text);
  TbxSetFont(text.style);
  TbxTextMode(TransferMode::kSrcOr);
  if (text.opaque) PaintTextBackground(text, rect);
  DrawWrappedText(text.text, rect, TextJustificationMode(text.style.justification));
  DrawObjectFrame(text, rect, static_cast<uint8_t>(VariableObjectKind::kDisplayOnly));
  RestorePenAndColours();
}

void DrawFormPictureObject(const PictureRecord& object) {
  const Rect rect = ToWindowRect(object.rect);
  const ScopedClipWithin clip(rect);
  ResetColors();
  if (!gCust.keepsPictureBackground && !object.transparent) TbxFillRect(rect, kWhitePattern);
  std::optional<ScopedOffscreenDrawing> offscreen;
  // An offscreen world starts erased, which would hide what a transparent picture is to let
  // through.
  if (object.displayMode == PictureObjectMode::kOffscreen && !object.transparent)
    offscreen.emplace(rect);

  const ByteSpan picture = ResolveLibraryPicture(object);
  const bool centred = object.displayMode == PictureObjectMode::kCentred;
  if (picture.empty()) {
    DrawMissingPicture(rect);
  } else {
    DrawPictureWithProcs(picture, centred ? CentredAtOwnSize(picture, rect) : rect,
                         object.transparent);
  }
  // Ended by hand, so that the pen and colours are restored after the offscreen drawing is over
  // and not within it.
  offscreen.reset();
  RestorePenAndColours();
}

void DrawSubformObject(const SubformRecord& subform, const FieldArray* fields, bool drawName) {
  Rect rect = ToWindowRect(subform.rect);
  RestorePenAndColours();
  TbxTextMode(TransferMode::kSrcOr);
  if (drawName) {
    const ScopedClipWithin clip(rect);
    TbxFillRect(rect, kWhitePattern);
    TbxSetFont({ProgramFonts().defaultFont, ProgramFonts().defaultTextSize});
    const FontInfo font = TbxGetFontInfo();
    TbxMoveTo(rect.left + 2, rect.top + font.ascent + font.leading);
    TbxDrawText(SubformTitle(subform, fields));
    TbxFrameRect(rect);
  }
  if (subform.lookFrameKind == 0) return;
  // The frame takes in the scroll bar beside the subform, so it is drawn after the clip to the
  // subform's own rectangle has ended.
  rect.right += kObjectScrollBarWidth;
  LookParamBlock block = PrepareLookBlock(subform, LookKind::kObjectFrame, rect);
  block.subKind = static_cast<uint8_t>(VariableObjectKind::kScrollableArea);
  block.foreground = kLookTextColour;
  block.background = kLookBackColour;
  LookOrCurrent(LookProcOf(subform)).Draw(block);
  RestorePenAndColours();
}

void DrawGroupFrame(const ObjectGroupRecord& group) {
  if (group.hidden) return;
  DrawObjectFrame(group, ToWindowRect(group.rect), kLookNoSubKind);
  RestorePenAndColours();
}

void DrawGroupBoxObject(const TextRecord& box) {
  TbxPenNormal();
  ApplyObjectColors(box);
  TbxSetFont(box.style);
  DrawGroupBoxFrame(ToWindowRect(box.rect), box.text, box.style.justification, LookProcOf(box));
  ResetColors();
}

void DrawGroupBoxFrame(const Rect& rect, std::string_view caption,
                       ObjectJustification justification, const Look* look) {
  const FontInfo font = TbxGetFontInfo();
  const int y = rect.top + font.LineHeight() / 2;
  // With no caption both ends of the gap are the same point, which closes the top line. In a box
  // from 0 to 100, a left caption 30 wide gives 7 to 37, widened below to 5 to 39.
  CaptionGap gap{rect.left + kCaptionIndent, rect.left + kCaptionIndent};
  if (!caption.empty()) {
    const Rect area = rect.Inset(kCaptionIndent, 0);
    gap = PlaceCaption(area, TbxTextWidth(caption), justification);
    const ScopedClipWithin clip(area);
    // The caption is drawn in the colour the caller has set, so this must come before the line
    // colours are chosen.
    TbxTextMode(TransferMode::kSrcOr);
    TbxMoveTo(gap.left, rect.top + font.ascent + font.leading);
    TbxDrawText(caption);
    gap = {gap.left - kCaptionGap, gap.right + kCaptionGap};
  }

  // The top line runs through the middle of the caption's line. Taking 2 off the right and bottom
  // leaves room for the second line, which lies one pixel further out there and still inside the
  // rectangle.
  const auto [top, left, bottom, right] = Rect{y, rect.left, rect.bottom - 2, rect.right - 2};
  SetForeColorForLook(kLookTextColour, look);
  DrawPolyline({{gap.left, top},
                {left, top},
                {left, bottom},
                {right, bottom},
                {right, top},
                {gap.right, top}});
  const bool onWhite = LookNumberOfProc(look) <= 2;
  SetForeColorForLook(onWhite ? kLookShadowColour : kLookHighlightColour, look);
  // On the left and top the second line runs inside the first, on the right and bottom outside it,
  // so the pair looks like a groove.
  DrawPolyline({{gap.left, top + 1}, {left + 1, top + 1}, {left + 1, bottom - 1}});
  DrawPolyline({{gap.right, top + 1}, {right - 1, top + 1}});
  DrawPolyline({{left, bottom + 1}, {right + 1, bottom + 1}, {right + 1, top}});
}

void DrawGroupBoxCaptionOld(const Rect& rect, std::string_view caption) {
  const FontInfo font = TbxGetFontInfo();
  const auto [top, left, bottom, right] =
      Rect{rect.top + font.LineHeight() / 2, rect.left, rect.bottom - 1, rect.right - 1};
  TbxRGBForeColor(LookColours().highlightText);
  // The caption starts at left + 4 with 2 pixels free on either side: if it is 30 wide, the top
  // line stops at left + 2 and goes on from left + 36.
  DrawPolyline({{left + 2, top},
                {left, top},
                {left, bottom},
                {right, bottom},
                {right, top},
                {left + TbxTextWidth(caption) + 6, top}});
  TbxRGBForeColor(LookColours().buttonText);
  TbxMoveTo(left + 4, rect.top + font.ascent + font.leading);
  TbxDrawText(caption);
  TbxRGBForeColor(kBlackRGB);
}

bool PointInFirstLine(Point point, const TextRecord& text) {
  Rect line = ToWindowRect(text.rect);
  // The height comes from the font alone, so in an object lower than one line the area reaches
  // below its rectangle. Across, the full width counts, even beside a short text.
  line.bottom = line.top + MeasureFont(text.style).LineHeight();
  return line.Contains(point);
}

}  // namespace zq
