#pragma once

#include <string_view>

#include "platform/graphics/bitmap.h"
#include "platform/graphics/shapes.h"
#include "platform/memory/bytes.h"

namespace zq {

enum class DrawVerb : uint8_t { kFrame, kPaint, kErase, kInvert, kFill };

// Text is drawn at numerator / denominator of its size, on each axis.
struct TextScale {
  Point numerator{1, 1};
  Point denominator{1, 1};

  constexpr bool operator==(const TextScale&) const = default;
};

// The standard primitives: each adds itself to what the current port is recording, then paints.
void TbxStdText(std::string_view text, const TextScale& scale);
void TbxStdLine(Point to);
void TbxStdRect(DrawVerb verb, const Rect& rect);
void TbxStdRRect(DrawVerb verb, const Rect& rect, Point oval);
void TbxStdOval(DrawVerb verb, const Rect& rect);
void TbxStdArc(DrawVerb verb, const Rect& rect, int startAngle, int arcAngle);
void TbxStdPoly(DrawVerb verb, const Polygon& polygon);
void TbxStdRgn(DrawVerb verb, const Region& region);
void TbxStdBits(const BitMap& source, const Rect& sourceRect, const Rect& destinationRect,
                TransferMode mode, const Region* mask);
void TbxStdComment(int16_t kind, ByteSpan data);

// All drawing in a port passes through these ten. To replace some, override them and install the
// object with ScopedDrawProcs.
class DrawProcs {
 public:
  virtual ~DrawProcs() = default;

  virtual void TextProc(std::string_view text, const TextScale& scale) { TbxStdText(text, scale); }
  virtual void LineProc(Point to) { TbxStdLine(to); }
  virtual void RectProc(DrawVerb verb, const Rect& rect) { TbxStdRect(verb, rect); }
  virtual void RoundRectProc(DrawVerb verb, const Rect& rect, Point oval) {
    TbxStdRRect(verb, rect, oval);
  }
  virtual void OvalProc(DrawVerb verb, const Rect& rect) { TbxStdOval(verb, rect); }
  virtual void ArcProc(DrawVerb verb, const Rect& rect, int startAngle, int arcAngle) {
    TbxStdArc(verb, rect, startAngle, arcAngle);
  }
  virtual void PolyProc(DrawVerb verb, const Polygon& polygon) { TbxStdPoly(verb, polygon); }
  virtual void RegionProc(DrawVerb verb, const Region& region) { TbxStdRgn(verb, region); }
  virtual void BitsProc(const BitMap& source, const Rect& sourceRect, const Rect& destinationRect,
                        TransferMode mode, const Region* mask) {
    TbxStdBits(source, sourceRect, destinationRect, mode, mask);
  }
  virtual void CommentProc(int16_t kind, ByteSpan data) { TbxStdComment(kind, data); }
};

// The current port's own, or the standard ones.
DrawProcs& CurrentDrawProcs();

}  // namespace zq
