#include <gtest/gtest.h>

#include "chart/objects/attributes.h"

namespace zq {
namespace {

TEST(ColourConversion, BytesSpreadOverComponentsAndComponentsKeepTheirHighByte) {
  EXPECT_EQ(PackedRgbToRgbColor(0xFF800000), (RGBColor{65535, 32896, 0}));
  EXPECT_EQ(RgbColorToPacked({65535, 32896, 0}), 0xFF800000u);
  EXPECT_EQ(RgbColorToPacked({0x12FF, 0x3401, 0x56AA}), 0x12345600u) << "low bytes are dropped";
  for (const PackedColour colour : {0x00000000u, 0xFFFFFF00u, 0x0A0B0C00u})
    EXPECT_EQ(RgbColorToPacked(PackedRgbToRgbColor(colour)), colour);
}

}  // namespace
}  // namespace zq
