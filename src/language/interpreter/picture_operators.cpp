// The operators on pictures: a number moves a picture (its trailer's place) or scales it; two
// pictures are laid side by side, one above the other, or over one another. New pictures are
// recorded in a scratch world of their own, so no window's port is touched.

#include <cmath>
#include <limits>

#include "foundation/numbers/real_math.h"
#include "language/interpreter/operators.h"
#include "platform/graphics/copy_bits.h"
#include "platform/graphics/gworld.h"
#include "platform/graphics/picture.h"
#include "platform/graphics/picture_trailer.h"
#include "platform/graphics/port_guards.h"
#include "shell/reporting/errors.h"

namespace zq {
namespace {

using Op = OperatorCode;

// Failures are reported under this class while the operators themselves still return kNoErr, so a
// caller sees only an empty picture.
constexpr ErrorClassIndex kPictureClass{54};
constexpr Error kErrMemoryFull{-108};

// A picture needs its header and its trailer; anything shorter counts as empty.
bool IsEmptyPicture(ByteSpan picture) {
  return picture.size() < kPictureHeaderSize + kPictureTrailerSize;
}

// Holds a coordinate to the 16 bits of a picture's geometry: 40000 becomes 32767. The argument is
// 64 bits wide so that callers can add or convert first without overflow.
int ClampCoordinate(int64_t value) {
  return static_cast<int>(std::clamp<int64_t>(value, std::numeric_limits<int16_t>::min(),
                                              std::numeric_limits<int16_t>::max()));
}

// A picture of no bytes, which IsEmptyPicture accepts. After a failure, a following operator with
// another picture therefore just gives that other picture.
TypedValue EmptyPicture() { return TypedValue::Picture({}); }

// Draws into a new picture of the frame; nothing when it cannot be made.
template <class Draw>
std::optional<Bytes> Record(const Rect& frame, Draw draw) {
  // The world is declared before the port guard below, so the guard is destroyed first, while the
  // world it refers to still exists.
  const std::unique_ptr<GWorld> world = TbxNewGWorld(frame);
  if (!world) {
    ReportLanguageError(kPictureClass, kErrMemoryFull);
    return std::nullopt;
  }
  const ScopedPort inWorld(world.get());
  PicHandle handle = TbxOpenPicture(frame);
  if (!handle) {
    ReportLanguageError(kPictureClass, kErrMemoryFull);
    return std::nullopt;
  }
  // What is drawn between the open and close calls is recorded, so the callback must draw into the
  // current port, which is this world.
  draw(*world);
  TbxClosePicture();
  const ByteSpan bytes = handle.Span();
  std::optional<Bytes> recorded;
  // The bytes are copied before the handle is killed, because the span only views the handle's
  // memory. A recording shorter than a header counts as a failure and leaves the optional empty.
  if (bytes.size() >= kPictureHeaderSize) recorded = Bytes(bytes.begin(), bytes.end());
  TbxKillPicture(handle);
  if (!recorded) ReportLanguageError(kPictureClass, kErrMemoryFull);
  return recorded;
}

// Record gives a picture without a trailer, so every newly recorded one passes through here before
// it becomes a value. A missing picture turns into the empty one; Record has already reported the
// error.
TypedValue WithTrailer(std::optional<Bytes> picture, const PictureTrailer& trailer) {
  if (!picture) return EmptyPicture();
  AppendPictureTrailer(*picture, trailer);
  return TypedValue::Picture(std::move(*picture));
}

Rect FrameAtOrigin(ByteSpan picture) {
  const Rect frame = PictureFrame(picture);
  return frame.MovedTo({});
}

// Only the trailer of the copy changes, not the drawing. The sum is made in 64 bits and then
// clamped: a place of 32760 moved by 10 stops at 32767.
TypedValue Moved(ByteSpan picture, Point by) {
  Bytes copy(picture.begin(), picture.end());
  PictureTrailer trailer = ReadHandleTrailer(picture);
  trailer.place = {ClampCoordinate(int64_t{trailer.place.h} + by.h),
                   ClampCoordinate(int64_t{trailer.place.v} + by.v)};
  SetPictureTrailer(copy, trailer);
  return TypedValue::Picture(std::move(copy));
}

// Redraws the picture into a frame of the new size and keeps its trailer, place included. A frame
// of 100 by 50 with factors 2 and 1 becomes 200 by 50. A zero or negative factor gives a side of
// no size, and so an empty picture.
TypedValue Scaled(ByteSpan picture, double width, double height) {
  const Rect frame = FrameAtOrigin(picture);
  const int w = ClampCoordinate(RealWholeToLong(frame.Width() * width));
  const int h = ClampCoordinate(RealWholeToLong(frame.Height() * height));
  if (w <= 0 || h <= 0) return EmptyPicture();
  const Rect scaled = Rect::FromSize({}, w, h);
  return WithTrailer(Record(scaled, [&](GWorld&) { TbxDrawPicture(picture, scaled); }),
                     ReadHandleTrailer(picture));
}

// Both pictures in one frame, the right one after the left one across or down.
TypedValue Joined(ByteSpan left, ByteSpan right, bool across) {
  // Both frames start at the origin, so the places in the trailers have no effect on the layout.
  // Across, a left picture of 100 by 50 and a right one of 30 by 80 give a frame 130 wide and 80
  // high; down, they give 100 by 130. The result keeps the left trailer.
  const Rect a = FrameAtOrigin(left);
  Rect b = FrameAtOrigin(right);
  b = across ? b.Moved(a.Width(), 0) : b.Moved(0, a.Height());
  const Rect frame{0, 0, ClampCoordinate(std::max(a.bottom, b.bottom)),
                   ClampCoordinate(std::max(a.right, b.right))};
  return WithTrailer(Record(frame,
                            [&](GWorld&) {
                              TbxDrawPicture(left, a);
                              TbxDrawPicture(right, b);
                            }),
                     ReadHandleTrailer(left));
}

// Each picture at the place of its trailer; the left one's pixels are laid over the right one's.
TypedValue Superimposed(ByteSpan left, ByteSpan right, TransferMode mode) {
  const PictureTrailer leftTrailer = ReadHandleTrailer(left);
  const PictureTrailer rightTrailer = ReadHandleTrailer(right);
  const Rect a = PictureFrame(left).MovedTo(leftTrailer.place);
  const Rect b = PictureFrame(right).MovedTo(rightTrailer.place);
  const Rect frame{0, 0, std::max(a.bottom, b.bottom), std::max(a.right, b.right)};
  // This world has the bounds of the left picture at its place, so both worlds share one
  // coordinate system and the copy below can use the same rectangle for source and destination.
  const std::unique_ptr<GWorld> top = TbxNewGWorld(a);
  const std::unique_ptr<GWorld> bottom = TbxNewGWorld(frame);
  if (!top || !bottom) {
    ReportLanguageError(kPictureClass, kErrMemoryFull);
    return EmptyPicture();
  }
  {
    const ScopedPort inTop(top.get());
    TbxDrawPicture(left, a);
  }
  {
    const ScopedPort inBottom(bottom.get());
    TbxDrawPicture(right, b);
    // The mode combines finished pixels, so each picture has to be drawn completely in its own
    // world before this step.
    TbxCopyBits(top->portBits, bottom->portBits, a, a, mode);
  }
  return WithTrailer(Record(frame,
                            [&](GWorld& world) {
                              // The combined pixels are copied into the recording as one image, so
                              // the result no longer holds the drawing steps of the two operands.
                              TbxCopyBits(bottom->portBits, world.portBits, frame, frame);
                            }),
                     {.place = {}, .mode = rightTrailer.mode});
}

}  // namespace

Error PictureNumberOperator(const TypedValue& picture, double number, OperatorCode code,
                            TypedValue& result) {
  // The result is overwritten before the operand is read, so the two must not be the same object.
  result = EmptyPicture();
  const ByteSpan bytes = picture.AsBytes();
  if (IsEmptyPicture(bytes)) return kNoErr;
  // Moves use the number as a clamped whole, while the scaling cases below take it unrounded, so
  // that a factor such as 0.5 keeps its fraction.
  const int by = ClampCoordinate(RealWholeToLong(number));
  switch (code) {
    case Op::kPlus: result = Moved(bytes, {by, 0}); break;
    case Op::kMinus: result = Moved(bytes, {-by, 0}); break;
    case Op::kDivide: result = Moved(bytes, {0, by}); break;
    case Op::kTimes: result = Scaled(bytes, number, number); break;
    case Op::kScaleWidth: result = Scaled(bytes, number, 1); break;
    case Op::kScaleHeight: result = Scaled(bytes, 1, number); break;
    // Unlike PictureOperator, an operator with no meaning here is no error: the result stays the
    // empty picture.
    default: break;
  }
  return kNoErr;
}

Error PictureOperator(const TypedValue& left, const TypedValue& right, OperatorCode code,
                      TypedValue& result) {
  result = EmptyPicture();
  const ByteSpan a = left.AsBytes();
  const ByteSpan b = right.AsBytes();
  // The operator is checked before the operands, so an unsupported one is an error even when a
  // picture is empty.
  switch (code) {
    case Op::kPlus:
    case Op::kDivide:
    case Op::kAnd:
    case Op::kOr: break;
    default: return kErrDateOperator;
  }
  if (IsEmptyPicture(a) || IsEmptyPicture(b)) {
    // An empty operand leaves the other one unchanged, trailer included. When both are empty, the
    // right one is the result.
    result = IsEmptyPicture(a) ? right : left;
    return kNoErr;
  }
  switch (code) {
    case Op::kPlus: result = Joined(a, b, true); break;
    case Op::kDivide: result = Joined(a, b, false); break;
    case Op::kAnd: result = Superimposed(a, b, TransferMode::kSrcXor); break;
    // Only kOr can arrive here, since the first switch has turned away all operators but these
    // four.
    default: result = Superimposed(a, b, TransferMode::kSrcOr); break;
  }
  return kNoErr;
}

}  // namespace zq
