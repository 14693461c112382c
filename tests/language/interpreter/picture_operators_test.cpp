#include "language/interpreter/operators.h"

#include <gtest/gtest.h>

#include "platform/graphics/colour.h"
#include "platform/graphics/gworld.h"
#include "platform/graphics/picture.h"
#include "platform/graphics/picture_trailer.h"
#include "platform/graphics/port_guards.h"
#include "platform/graphics/shapes.h"
#include "shell/reporting/errors.h"
#include "support/scoped_fault.h"

namespace zq {
namespace {

using V = TypedValue;
using enum OperatorCode;

// A picture value of a filled rectangle, with its trailer.
V Picture(int width, int height, Point place = {}) {
  const Rect frame = Rect::FromSize({}, width, height);
  const std::unique_ptr<GWorld> world = TbxNewGWorld(frame);
  const ScopedPort port(world.get());
  PicHandle handle = TbxOpenPicture(frame);
  TbxPaintRect(frame);
  TbxClosePicture();
  Bytes bytes(handle.Span().begin(), handle.Span().end());
  TbxKillPicture(handle);
  AppendPictureTrailer(bytes, {.place = place});
  return V::Picture(std::move(bytes));
}

Rect FrameOf(const V& picture) { return PictureFrame(picture.AsBytes()); }

// The pixel of the picture drawn in its own frame; the pixel's low 24 bits are its colour.
Pixel PixelOf(const V& picture, Point point) {
  const Rect frame = FrameOf(picture);
  const std::unique_ptr<GWorld> world = TbxNewGWorld(frame);
  const ScopedPort port(world.get());
  TbxDrawPicture(picture.AsBytes(), frame);
  return world->portBits.GetPixel(point) & kWhitePixel;
}

TEST(PictureOperators, MoveScaleAndJoinPictures) {
  V result;
  // The left picture at the origin, the right one beside it or below it at the edge; the left
  // one's trailer goes with the result.
  const V wide = Picture(100, 50, {7, 9});
  const V tall = Picture(40, 80);
  ASSERT_EQ(EvaluateOperator(wide, tall, kPlus, result), kNoErr);
  EXPECT_EQ(FrameOf(result).Width(), 140);
  EXPECT_EQ(FrameOf(result).Height(), 80);
  EXPECT_EQ(ReadHandleTrailer(result.AsBytes()).place, Point(7, 9));
  const std::pair<Point, Pixel> across[] = {
      {{50, 40}, kBlackPixel}, {{120, 70}, kBlackPixel}, {{50, 70}, kWhitePixel}};
  for (const auto& [point, pixel] : across) {
    EXPECT_EQ(PixelOf(result, point), pixel) << point.h << "," << point.v;
  }
  ASSERT_EQ(EvaluateOperator(wide, tall, kDivide, result), kNoErr);
  EXPECT_EQ(FrameOf(result).Width(), 100);
  EXPECT_EQ(FrameOf(result).Height(), 130);
  EXPECT_EQ(ReadHandleTrailer(result.AsBytes()).place, Point(7, 9));
  const std::pair<Point, Pixel> down[] = {
      {{70, 40}, kBlackPixel}, {{20, 120}, kBlackPixel}, {{70, 120}, kWhitePixel}};
  for (const auto& [point, pixel] : down) {
    EXPECT_EQ(PixelOf(result, point), pixel) << point.h << "," << point.v;
  }

  const V picture = Picture(100, 50, {3, 4});
  ASSERT_EQ(EvaluateOperator(picture, V::Real(10), kPlus, result), kNoErr);
  EXPECT_EQ(ReadHandleTrailer(result.AsBytes()).place, Point(13, 4));
  ASSERT_EQ(EvaluateOperator(V::Real(10), picture, kPlus, result), kNoErr);
  EXPECT_EQ(ReadHandleTrailer(result.AsBytes()).place, Point(13, 4));
  ASSERT_EQ(EvaluateOperator(picture, V::Real(10), kDivide, result), kNoErr);
  EXPECT_EQ(ReadHandleTrailer(result.AsBytes()).place, Point(3, 14));
  ASSERT_EQ(EvaluateOperator(picture, V::Real(2), kTimes, result), kNoErr);
  EXPECT_EQ(FrameOf(result), Rect::FromSize({}, 200, 100));
  ASSERT_EQ(EvaluateOperator(picture, V::Real(0.5), kScaleWidth, result), kNoErr);
  EXPECT_EQ(FrameOf(result), Rect::FromSize({}, 50, 50));
  ASSERT_EQ(EvaluateOperator(picture, V::Real(3), kScaleHeight, result), kNoErr);
  EXPECT_EQ(FrameOf(result), Rect::FromSize({}, 100, 150));
  ASSERT_EQ(EvaluateOperator(picture, V::Real(2), kMinus, result), kNoErr);
  EXPECT_EQ(ReadHandleTrailer(result.AsBytes()).place, Point(1, 4));
  ASSERT_EQ(EvaluateOperator(picture, V::Real(0), kTimes, result), kNoErr);
  EXPECT_TRUE(result.AsBytes().empty());

  // Too short to be a picture counts as an empty one; an empty one joins as the other.
  ASSERT_EQ(EvaluateOperator(V::Picture({1, 2, 3}), picture, kPlus, result), kNoErr);
  EXPECT_TRUE(result == picture);
  ASSERT_EQ(EvaluateOperator(V::Picture({1, 2, 3}), V::Real(5), kPlus, result), kNoErr);
  EXPECT_TRUE(result.AsBytes().empty());
  EXPECT_EQ(EvaluateOperator(picture, picture, kPower, result), kErrDateOperator);
  EXPECT_EQ(EvaluateOperator(picture, V::Real(2), kPower, result), kNoErr);
}

// The right picture stands at its trailer's place, 20 right and 10 down, and the left one is laid
// over it: the union of their pixels, or with & the pixels that only one of them has.
TEST(PictureOperators, SuperimposePicturesAtTheirPlaces) {
  const V left = Picture(100, 50);
  const V right = Picture(40, 80, {20, 10});
  V result;
  ASSERT_EQ(EvaluateOperator(left, right, kOr, result), kNoErr);
  EXPECT_EQ(FrameOf(result), Rect::FromSize({}, 100, 90));
  const std::pair<Point, Pixel> united[] = {{{90, 40}, kBlackPixel},
                                            {{30, 85}, kBlackPixel},
                                            {{30, 20}, kBlackPixel},
                                            {{90, 80}, kWhitePixel},
                                            {{5, 70}, kWhitePixel}};
  for (const auto& [point, pixel] : united) {
    EXPECT_EQ(PixelOf(result, point), pixel) << point.h << "," << point.v;
  }
  ASSERT_EQ(EvaluateOperator(left, right, kAnd, result), kNoErr);
  EXPECT_EQ(PixelOf(result, {30, 20}), kWhitePixel);
  EXPECT_EQ(PixelOf(result, {90, 40}), kBlackPixel);
  EXPECT_EQ(PixelOf(result, {30, 85}), kBlackPixel);
}

// With no memory for the picture that an operator records, the error is told and the result is
// the empty picture, for each operator that records one. (Run from a method, the method's own
// loading would meet the full memory first.)
TEST(PictureOperators, APictureThatCannotBeRecordedGivesTheEmptyOne) {
  const V left = Picture(100, 50);
  const V right = Picture(40, 80, {20, 10});
  const std::pair<V, OperatorCode> cases[] = {
      {right, kPlus}, {right, kDivide}, {right, kOr}, {V::Real(2), kTimes}};
  for (const auto& [other, code] : cases) {
    SCOPED_TRACE(static_cast<int>(code));
    gLanguageError = kNoErr;
    V result = V::Real(1);
    {
      const test::ScopedFault full(
          {.calls = {SystemCall::kAllocate}, .error = kErrMemoryFull, .times = test::kForever});
      EXPECT_EQ(EvaluateOperator(left, other, code, result), kNoErr);
      EXPECT_TRUE(full.Fired());
    }
    EXPECT_TRUE(result == V::Picture({}));
    EXPECT_EQ(gLanguageError, kErrMemoryFull);
  }
  gLanguageError = kNoErr;
}

}  // namespace
}  // namespace zq
