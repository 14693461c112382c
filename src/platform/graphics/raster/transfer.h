#pragma once

#include "platform/graphics/port.h"

namespace zq {

// A transfer mode with its colours. Patterns, text and one-bit images are sources of black and
// white pixels; for other pixels the same rules hold bit by bit.
class Transfer {
 public:
  Transfer(TransferMode mode, const PortColours& colours, Depth sourceDepth = Depth::kMono);

  bool Inverts() const { return rule_ == Rule::kXor; }
  bool IgnoresDestination() const { return rule_ == Rule::kCopy; }
  bool IsPlainCopy() const {
    return rule_ == Rule::kCopy && !negation_ && fore_ == kBlackPixel && back_ == kWhitePixel;
  }

  Pixel operator()(Pixel source, Pixel destination) const {
    const Pixel paper = source ^ negation_;
    const Pixel ink = paper ^ kWhitePixel;
    switch (rule_) {
      case Rule::kCopy: return (ink & fore_) | (paper & back_);
      case Rule::kOr: return (ink & fore_) | (paper & destination);
      case Rule::kXor: return ink ^ destination;
      case Rule::kBic: return (ink & back_) | (paper & destination);
      case Rule::kTransparent: return source == back_ ? destination : source;
      case Rule::kInvisible: break;
    }
    return destination;
  }

 private:
  enum class Rule : uint8_t { kCopy, kOr, kXor, kBic, kTransparent, kInvisible };

  Rule rule_ = Rule::kCopy;
  Pixel negation_ = 0;
  Pixel fore_;
  Pixel back_;
};

}  // namespace zq
