/*
 * Checks the off-screen bitmaps by their stored bytes: row sizes, ink bounds, turning, drawing,
 * copying and rendering an object at full size. The fixture supplies its own globals and area in
 * place of a started module and owns the bitmaps that the tests make. A test gets one from Make,
 * or an empty slot from Kept for a function to fill, sets or reads pixels directly, and leaves the
 * freeing to the fixture's destructor.
 */
#include "chart/view/offscreen_bitmaps.h"

#include <gtest/gtest.h>

#include <deque>
#include <set>
#include <utility>

#include "chart/chart_area.h"
#include "chart/module/chart_globals.h"
#include "chart/objects/draw_object.h"
#include "chart/view/coordinates.h"
#include "platform/graphics/port.h"
#include "platform/graphics/port_guards.h"
#include "platform/graphics/shapes.h"
#include "support/scoped_fault.h"

namespace zq {
namespace {

class OffscreenBitmaps : public testing::Test {
 protected:
  OffscreenBitmaps() { gChart = &globals; }
  ~OffscreenBitmaps() override {
    // The bitmaps are freed while gChart is still set and the area still exists; members are
    // destroyed only after this body has run.
    for (OffscreenBitmap& bitmap : made) DisposeOffscreenBitmap(area, bitmap);
    gChart = nullptr;
  }

  // A bitmap that the test frees at its end.
  OffscreenBitmap& Make(int16_t depth, const Rect& rect) {
    OffscreenBitmap& bitmap = made.emplace_back();
    EXPECT_EQ(NewOffscreenBitmap(area, true, depth, rect, bitmap), kNoErr);
    return bitmap;
  }
  // Takes over a bitmap by value. Kept({}) gives an empty one that a function under test fills and
  // the destructor then frees.
  OffscreenBitmap& Kept(OffscreenBitmap bitmap) { return made.emplace_back(bitmap); }
  // The set pixels of a one-bit bitmap, as (h, v) from its first pixel.
  static std::set<std::pair<int, int>> SetPixels(const OffscreenBitmap& bitmap) {
    std::set<std::pair<int, int>> pixels;
    const uint8_t* bytes = bitmap.memory.Data();
    for (int v = 0; v < bitmap.bounds.Height(); ++v)
      for (int h = 0; h < bitmap.bounds.Width(); ++h)
        if (bytes[v * bitmap.rowBytes + h / 8] & (0x80 >> (h % 8))) pixels.insert({h, v});
    return pixels;
  }
  static void Set(OffscreenBitmap& bitmap, int h, int v) {
    bitmap.memory.Data()[v * bitmap.rowBytes + h / 8] |= uint8_t(0x80 >> (h % 8));
  }

  ChartModuleGlobals globals;
  ChartArea area;
  // A deque, because adding at its end leaves references to earlier elements valid. The tests hold
  // several such references at once, which a growing vector would break.
  std::deque<OffscreenBitmap> made;
};

TEST_F(OffscreenBitmaps, RowsAreWholeWordsAndTooWideOnesAreRefused) {
  int16_t rowBytes = 0;
  int32_t size = 0;
  // The rectangle is 100 wide and 10 high. At 1 bit a row needs 12.5 bytes, so 13, rounded up to
  // the even 14, and 10 rows take 140; at 8 bits the 100 bytes are already even.
  ASSERT_TRUE(ComputeBitmapSize(rowBytes, size, 1, Rect{0, 0, 10, 100}));
  EXPECT_EQ(rowBytes, 14);
  EXPECT_EQ(size, 140);
  ASSERT_TRUE(ComputeBitmapSize(rowBytes, size, 8, Rect{0, 0, 10, 100}));
  EXPECT_EQ(rowBytes, 100);
  rowBytes = 7;
  // A row of 2048 pixels at 32 bits would take 8192 bytes, which is refused. The 7 stored
  // beforehand shows that a refusal leaves the output alone.
  EXPECT_FALSE(ComputeBitmapSize(rowBytes, size, 32, Rect{0, 0, 1, 2048}));
  EXPECT_EQ(rowBytes, 7) << "nothing stored";
  OffscreenBitmap bitmap;
  EXPECT_EQ(NewOffscreenBitmap(area, true, 32, Rect{0, 0, 1, 2048}, bitmap), kErrBitmapTooWide);
  EXPECT_FALSE(bitmap.memory);
  {
    // Each allocation fails for as long as this object lives; the inner block ends the fault
    // before anything else runs.
    const test::ScopedFault full(
        {.calls = {SystemCall::kAllocate}, .error = kErrMemoryFull, .times = test::kForever});
    EXPECT_EQ(NewOffscreenBitmap(area, true, 1, Rect{0, 0, 10, 100}, bitmap), kErrMemoryFull);
  }
  EXPECT_FALSE(bitmap.memory) << "short of memory, no bitmap";
}

TEST_F(OffscreenBitmaps, InkBoundsFindTheSetPixels) {
  OffscreenBitmap& bitmap = Make(1, Rect{10, 20, 30, 60});
  const Rect empty = GetOffscreenInkBounds(area, bitmap);
  EXPECT_EQ(empty.top, empty.bottom) << "an empty image";
  Set(bitmap, 3, 5);
  Set(bitmap, 17, 9);
  Set(bitmap, 9, 12);
  // The set pixels span h 3 to 17 and v 5 to 12. The bitmap starts at top 10 and left 20, and the
  // far edges lie one past the last pixel: 10 + 5, 20 + 3, 10 + 12 + 1, 20 + 17 + 1.
  EXPECT_EQ(GetOffscreenInkBounds(area, bitmap), (Rect{15, 23, 23, 38}));
  Rect rect{0, 0, 20, 40};  // the bitmap's size, placed elsewhere
  TrimRectToInk(rect, OffscreenToBitMap(area, bitmap));
  EXPECT_EQ(rect, (Rect{5, 3, 13, 18}));
}

TEST_F(OffscreenBitmaps, AQuarterTurnSwapsTheSidesAndPutsEachPixelInItsTurnedPlace) {
  // 4 wide and 2 high: the top row's first and last pixels, and the bottom row's second.
  OffscreenBitmap& bitmap = Make(1, Rect{0, 0, 2, 4});
  Set(bitmap, 0, 0);
  Set(bitmap, 3, 0);
  Set(bitmap, 1, 1);
  OffscreenBitmap& turned = Kept({});
  // The angle is in degrees as a 16.16 fixed-point number, hence the shift by 16.
  ASSERT_EQ(RotateOffscreen(area, 90 << 16, bitmap.bounds, bitmap.bounds, bitmap, turned), kNoErr);
  EXPECT_EQ(turned.bounds.Width(), 2);
  EXPECT_EQ(turned.bounds.Height(), 4);
  // A counter-clockwise quarter turn takes (h, v) of a w-wide image to (v, w - 1 - h).
  EXPECT_EQ(SetPixels(turned), (std::set<std::pair<int, int>>{{0, 3}, {0, 0}, {1, 2}}));

  // Half a turn twice gives the image back.
  OffscreenBitmap& half = Kept({});
  OffscreenBitmap& whole = Kept({});
  ASSERT_EQ(RotateOffscreen(area, 180 << 16, bitmap.bounds, bitmap.bounds, bitmap, half), kNoErr);
  ASSERT_EQ(RotateOffscreen(area, 180 << 16, half.bounds, half.bounds, half, whole), kNoErr);
  EXPECT_EQ(SetPixels(whole), SetPixels(bitmap));
}

TEST_F(OffscreenBitmaps, DrawingReachesOnlyTheDepthsThatTheLayerDraws) {
  OffscreenBitmap& mono = Make(1, Rect{0, 0, 8, 16});
  OffscreenBitmap& colour = Make(32, Rect{0, 0, 4, 4});
  OffscreenBitmap& eight = Make(8, Rect{0, 0, 4, 4});
  const auto paint = [](ChartArea&) { TbxPaintRect(Rect{2, 4, 6, 8}); };
  DrawIntoOffscreen(area, mono, paint);
  EXPECT_EQ(GetOffscreenInkBounds(area, mono), (Rect{2, 4, 6, 8}));
  DrawIntoOffscreen(area, colour, [](ChartArea&) { TbxPaintRect(Rect{0, 0, 4, 4}); });
  // Starts as a value other than the expected one. The mask below leaves the pixel's top byte out
  // of the comparison.
  uint32_t pixel = 1;
  std::memcpy(&pixel, colour.memory.Data(), 4);
  EXPECT_EQ(pixel & 0xFFFFFF, kBlackPixel);
  DrawIntoOffscreen(area, eight, paint);
  // Each byte is still 0: the bitmap started cleared, and drawing at 8 bits changed nothing.
  EXPECT_EQ(std::count(eight.memory.Data(), eight.memory.Data() + eight.size, 0), eight.size);

  // Equal rectangles copy the rows as they are, at any depth.
  OffscreenBitmap& copy = Make(8, Rect{0, 0, 4, 4});
  // Gives neighbouring bytes different values, so a shifted or partial copy would show.
  for (int32_t i = 0; i < eight.size; ++i) eight.memory.Data()[i] = uint8_t(i * 7);
  CopyOffscreen(area, eight, copy, eight.bounds, copy.bounds, TransferMode::kSrcCopy, nullptr);
  EXPECT_TRUE(
      std::equal(eight.memory.Data(), eight.memory.Data() + eight.size, copy.memory.Data()));
  EXPECT_FALSE(eight.memory.IsLocked()) << "both are unlocked after the copy";
  EXPECT_FALSE(copy.memory.IsLocked());
}

TEST_F(OffscreenBitmaps, AnObjectIsDrawnAtFullSizeWhateverTheZoom) {
  // A framed rectangle of 30 by 20 pixels, far from the document's corner.
  constexpr int32_t kPixel = kDocUnitsPerPixel;
  auto object = NewShapeObjectRecord({-100 * kPixel, 200 * kPixel, -120 * kPixel, 230 * kPixel}, 0);
  std::get<RectangleData>(object->data).pen = PenAttributes{};
  // At three times the size the object would measure 90 by 60, so the 30 by 20 below shows that
  // the zoom was not applied. The last check makes sure that the area has its own zoom afterwards.
  SetAreaZoom(area, kFixedOne * 3);
  OffscreenBitmap& bitmap = Kept({});
  ASSERT_TRUE(RenderObjectAt100(area, *object, 1, bitmap));
  EXPECT_EQ(bitmap.bounds.Width(), 30);
  EXPECT_EQ(bitmap.bounds.Height(), 20);
  EXPECT_EQ(GetOffscreenInkBounds(area, bitmap), bitmap.bounds) << "the frame reaches each edge";
  EXPECT_EQ(area.settings.zoom, kFixedOne * 3);
}

}  // namespace
}  // namespace zq
