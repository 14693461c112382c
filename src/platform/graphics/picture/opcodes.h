#pragma once

#include <cstdint>

namespace zq {

// The opcodes of the picture format. A shape's opcode is its base plus its DrawVerb, and
// kSameShapeFlag more when it uses the last rectangle again.
enum class PictureOp : uint16_t {
  kNothing = 0x00,
  kClip = 0x01,
  kBackPattern = 0x02,
  kFont = 0x03,
  kFace = 0x04,
  kTextMode = 0x05,
  kSpaceExtra = 0x06,
  kPenSize = 0x07,
  kPenMode = 0x08,
  kPenPattern = 0x09,
  kFillPattern = 0x0A,
  kOvalSize = 0x0B,
  kOrigin = 0x0C,
  kTextSize = 0x0D,
  kClassicForeColour = 0x0E,
  kClassicBackColour = 0x0F,
  kTextScale = 0x10,
  kVersion = 0x11,
  kPenFraction = 0x15,
  kCharacterExtra = 0x16,
  kForeColour = 0x1A,
  kBackColour = 0x1B,
  kHighlightMode = 0x1C,
  kHighlightColour = 0x1D,
  kDefaultHighlight = 0x1E,
  kBlendColour = 0x1F,
  kLine = 0x20,
  kLineFrom = 0x21,
  kShortLine = 0x22,
  kShortLineFrom = 0x23,
  kText = 0x28,
  kTextAcross = 0x29,
  kTextDown = 0x2A,
  kTextAcrossAndDown = 0x2B,
  kFontName = 0x2C,
  kLineLayout = 0x2D,
  kGlyphState = 0x2E,
  kRect = 0x30,
  kRoundRect = 0x40,
  kOval = 0x50,
  kArc = 0x60,
  kPolygon = 0x70,
  kRegion = 0x80,
  kBits = 0x90,
  kMaskedBits = 0x91,
  kPackedBits = 0x98,
  kMaskedPackedBits = 0x99,
  kDirectBits = 0x9A,
  kMaskedDirectBits = 0x9B,
  kShortComment = 0xA0,
  kLongComment = 0xA1,
  kEnd = 0xFF,
  kHeader = 0x0C00,
};

inline constexpr uint16_t kSameShapeFlag = 0x08;
inline constexpr uint16_t kMaskedFlag = 0x01;

// What follows kVersion. The first version has one-byte opcodes that are not aligned.
inline constexpr uint8_t kPictureVersion1 = 0x01;
inline constexpr uint16_t kPictureVersion2 = 0x02FF;

// kHeader has this many bytes. Those that begin with the mark give resolution and source frame.
inline constexpr int kHeaderOpSize = 24;
inline constexpr int16_t kHeaderWithFrameMark = -2;

inline constexpr int32_t kScreenResolution = 72 << 16;

}  // namespace zq
