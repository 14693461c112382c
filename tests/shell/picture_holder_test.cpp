/*
 * Icons written to a scratch resource file are loaded through a shared cache, then held, purged,
 * drawn and hit-tested. A purge drops an icon that only the cache still refers to, while a
 * PictureHolder keeps its icon loaded for as long as it lives.
 */
#include "shell/appearance/picture_holder.h"

#include <gmock/gmock.h>

#include "platform/resources/resources.h"
#include "support/screenshot.h"

namespace zq {
namespace {

constexpr Pixel kRed = 0xFF0000;

// Icons 1 and 2 are 4 by 2 and red, and opaque but for their top left corner.
class IconCache : public testing::Test {
 protected:
  IconCache() {
    EXPECT_EQ(TbxCreateResFile("icons"), kNoErr);
    TbxOpenResFile("icons");
    ColourIcon icon{{{0, 0, 2, 4}, Depth::kColour}, {{0, 0, 2, 4}, Depth::kMono}};
    icon.image.Recolour([](Pixel) { return kRed; });
    ForEachPoint(icon.Bounds(), [&](Point point) {
      if (point != Point{}) icon.mask.Bits().SetPixel(point, kBlackPixel);
    });
    for (const ResourceId id : {1, 2}) {
      EXPECT_EQ(TbxAddResource(TbxNewHandleFrom(EncodeColourIcon(icon)), "cicn"_cc, id), kNoErr);
    }
  }
  ~IconCache() override {
    IgnoreError(TbxCloseAllResFiles());
    IgnoreError(TbxFSDelete("icons", VolumeRef::kDefault));
  }

  // As a member it is set up before the constructor's body and undone after the destructor's, so
  // the file is both created and deleted on the temporary volume.
  ScopedDefaultVolume scratch{VolumeRef::kTemporary};
};

TEST_F(IconCache, APurgeTakesOnlyWhatNobodyHolds) {
  // Weak pointers watch the icons without holding them; a shared one would itself keep the purge
  // from taking its icon.
  const std::weak_ptr<const ColourIcon> used = AcquireCachedResource(1);
  const std::weak_ptr<const ColourIcon> forGood = AcquireCachedResource(2);
  // GetCachedIcon gives a bare pointer that no count can track, so its icon has to survive every
  // purge.
  EXPECT_EQ(GetCachedIcon(2), forGood.lock().get());
  {
    const PictureHolder holder(1);
    PurgeUnusedCachedResources();
    EXPECT_FALSE(used.expired());
    // Still in use, so still the one loaded: asking again loads no second copy.
    EXPECT_EQ(AcquireCachedResource(1), used.lock());
  }
  PurgeUnusedCachedResources();
  EXPECT_TRUE(used.expired() && !forGood.expired());
  EXPECT_TRUE(AcquireCachedResource(1));
}

TEST_F(IconCache, AHolderDrawsAndHitsItsIcon) {
  const TestCanvas canvas(10, 6);
  const PictureHolder holder(1), missing(3);
  missing.DrawPictureInRect(canvas.portRect);
  EXPECT_EQ(missing.GetPictureSize(), Point());
  holder.DrawPictureInRect(canvas.portRect, {.centred = true});
  // Centred, the icon starts (10 - 4) / 2 = 3 from the left and (6 - 2) / 2 = 2 from the top.
  EXPECT_EQ(InkBounds(canvas.portBits), Rect(2, 3, 4, 7));
  EXPECT_EQ(CountPixels(canvas.portBits, canvas.portRect, kRed), 7);
  EXPECT_TRUE(holder.PointInPicture({4, 2}, {3, 2}));
  EXPECT_FALSE(holder.PointInPicture({3, 2}, {3, 2}) || holder.PointInPicture({7, 2}, {3, 2}));

  holder.CopyPictureBits({0, 0, 4, 8}, PictureHolder::Plane::kMask);
  // The mask is doubled both ways, so its 7 set pixels become 7 * 4 = 28.
  EXPECT_EQ(CountPixels(canvas.portBits, canvas.portRect, kBlackPixel), 28);
}

}  // namespace
}  // namespace zq
