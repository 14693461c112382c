#include "platform/graphics/raster/transfer.h"

namespace zq {
namespace {

constexpr int kRuleBits = 3;
constexpr int kNegateBit = 4;
constexpr int kDitherBit = 64;  // means nothing with direct colour
// Modes from 16 to 31 are meant for a printer alone; the blending modes above them simply copy.
constexpr int kFirstInvisibleMode = 16;
constexpr int kFirstBlendingMode = 32;

}  // namespace

Transfer::Transfer(TransferMode mode, const PortColours& colours, Depth sourceDepth)
    : fore_(colours.fore.ToPixel()), back_(colours.back.ToPixel()) {
  const int number = static_cast<uint16_t>(mode) & ~kDitherBit;
  if (number == static_cast<int>(TransferMode::kTransparent)) {
    rule_ = sourceDepth == Depth::kMono ? Rule::kOr : Rule::kTransparent;
  } else if (number < kFirstInvisibleMode) {
    rule_ = static_cast<Rule>(number & kRuleBits);
    negation_ = number & kNegateBit ? kWhitePixel : 0;
  } else if (number < kFirstBlendingMode) {
    rule_ = Rule::kInvisible;
  }
}

}  // namespace zq
