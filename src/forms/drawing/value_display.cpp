/*
 * Turns a typed value and its display format into text or a placed picture and draws it in a
 * rectangle. DrawValueText formats through FormatDisplayValue and leaves line breaking to the
 * wrapped text functions. DrawPictureValue gets its target from PictureTargetRect, except for
 * placed pictures, whose trailer gives both position and transfer mode. Both clip to the
 * rectangle, since scrolled text and centred pictures can reach beyond it.
 */
#include "forms/drawing/value_display.h"

#include "forms/drawing/clipping.h"
#include "forms/drawing/wrapped_text.h"
#include "foundation/text/number_format.h"
#include "foundation/text/truncate_text.h"
#include "foundation/text/value_text.h"
#include "platform/graphics/copy_bits.h"
#include "platform/graphics/graphics.h"
#include "platform/graphics/gworld.h"
#include "platform/graphics/picture.h"

namespace zq {
namespace {

// Compared as unsigned, because a plain char may be signed and bytes from 0x80 up would then pass
// as control characters.
bool StartsWithCode(std::string_view format) {
  return !format.empty() && static_cast<uint8_t>(format[0]) < ' ';
}

// Never enlarges. A 400 by 100 frame in a 200 by 200 rectangle compares 80000 with 20000, so the
// width decides and the result is 200 by 50. The caller must rule out an empty frame, as its sides
// are divisors here.
Rect ShrunkToFit(const Rect& frame, const Rect& rect) {
  int64_t width = frame.Width();
  int64_t height = frame.Height();
  if (width > rect.Width() || height > rect.Height()) {
    if (width * rect.Height() > height * rect.Width()) {
      height = height * rect.Width() / width;
      width = rect.Width();
    } else {
      width = width * rect.Height() / height;
      height = rect.Height();
    }
  }
  return Rect::FromSize(rect.TopLeft(), static_cast<int>(width), static_cast<int>(height));
}

void DrawPlacedPicture(ByteSpan picture, const Rect& rect) {
  const auto [place, mode] = ReadHandleTrailer(picture);
  const Rect target = PictureFrame(picture).MovedTo(rect.TopLeft() + place);
  if (mode == TransferMode::kSrcCopy || mode == TransferMode::kNotSrcCopy) {
    TbxEraseRect(target);
    TbxDrawPicture(picture, target);
    if (mode == TransferMode::kNotSrcCopy) TbxInvertRect(rect);
    return;
  }
  // Other modes must combine the finished picture with what is on the screen, so it is drawn
  // offscreen first. If no offscreen world can be had, nothing is drawn.
  const std::unique_ptr<GWorld> world = TbxNewGWorld(rect);
  if (!world) return;
  {
    // Ends before the copy, so that TbxGetPort below gives the destination again.
    const ScopedPort inWorld(world.get());
    TbxDrawPicture(picture, target);
  }
  TbxCopyBits(world->portBits, TbxGetPort()->portBits, rect, rect,
              mode == TransferMode::kSrcOr ? TransferMode::kSrcXor : mode);
}

}  // namespace

// A first byte of 3 gives 3, "####" gives 4 and an empty format 0.
int DisplayFormatCode(std::string_view format) {
  return StartsWithCode(format) ? format[0] : static_cast<int>(format.size());
}

std::string FormatDisplayValue(const TypedValue& value, std::string_view format) {
  constexpr int kTimeFormats = 8;
  if (value.IsText()) {
    if (format.empty()) return std::string(value.AsText());
    // Only masked text is cut to the capacity of a Str80; without a format the text comes back in
    // full.
    return FillTextMask(TruncateText(value.AsText(), Str80::kCapacity), format).ToString();
  }
  switch (value.Kind()) {
    case ValueKind::kReal: return FormatReal(value.AsReal(), format).ToString();
    case ValueKind::kInteger:
    case ValueKind::kLongint:
      return FormatNumber(std::to_string(value.AsLong()), format).ToString();
    case ValueKind::kInt64: return FormatNumber({}, format).ToString();
    case ValueKind::kDate:
      return DateToText(value.AsDate(), DateFormat(DisplayFormatCode(format))).ToString();
    case ValueKind::kTime:
      // Codes wrap around, so 9 shows the same format as 1.
      return TimeToText(value.AsLong(), TimeFormat(DisplayFormatCode(format) % kTimeFormats))
          .ToString();
    default: return {};
  }
}

void DrawValueText(const DataObjectRecord& object, const TypedValue& value, const Rect& rect) {
  TbxFillRect(rect, kWhitePattern);
  TbxSetFont(object.style);
  TbxTextMode(TransferMode::kSrcOr);
  const ScopedClipWhenAllowed clip(rect);
  Rect scrolled = rect;
  // The scroll position counts the lines of a text edit, which stand closer than those drawn here.
  const int firstLine = object.textScroll / std::max(TbxGetFontInfo().LineHeight(), 1);
  // With a line height of 12 a scroll of 36 is 3 lines, and at 13 each the top moves up by 39. The
  // bottom stays, so drawing still ends at the object's lower edge.
  scrolled.top -= firstLine * MeasureWrappedText({}, 0).lineHeight;
  std::string text = FormatDisplayValue(value, object.text);
  // One mark for each byte, put in before the text is measured and wrapped.
  if (object.style.font == kConcealingFont) text.assign(text.size(), '\xA5');
  DrawWrappedText(text, scrolled,
                  ValueJustificationMode(object.style.justification, value.IsNumber()));
}

PictureDisplay PictureDisplayOf(std::string_view format) {
  const int code = DisplayFormatCode(format);
  // Only a control character wraps: code 19 means 3, while a format of 19 ordinary characters
  // stays 19 and is scaled.
  return PictureDisplay(StartsWithCode(format) ? code % 16 : code);
}

Rect PictureTargetRect(const Rect& frame, const Rect& rect, PictureDisplay display) {
  if (frame.IsEmpty() || rect.IsEmpty()) return {};
  switch (display) {
    case PictureDisplay::kCentred:
      // A frame larger than `rect` overhangs it on both sides; at left 10 and width 100, a frame
      // 300 wide starts at -90.
      return frame.MovedTo({rect.left + rect.Width() / 2 - frame.Width() / 2,
                            rect.top + rect.Height() / 2 - frame.Height() / 2});
    case PictureDisplay::kTopLeft: return frame.MovedTo(rect.TopLeft());
    case PictureDisplay::kProportional: return ShrunkToFit(frame, rect);
    case PictureDisplay::kProportionalCentred: return ShrunkToFit(frame, rect).CentredIn(rect);
    default: return rect;
  }
}

void DrawPictureValue(ByteSpan picture, const Rect& rect, PictureDisplay display) {
  const ScopedClipWithin clip(rect);
  if (display == PictureDisplay::kPlaced) {
    if (!picture.empty()) DrawPlacedPicture(picture, rect);
    return;
  }
  TbxFillRect(rect, kWhitePattern);
  const Rect target = PictureTargetRect(PictureFrame(picture), rect, display);
  if (!target.IsEmpty()) TbxDrawPicture(picture, target);
}

}  // namespace zq
