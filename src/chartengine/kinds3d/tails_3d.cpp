/*
 * Converts the kinds' tails between stored bytes and structs. The readers take either byte order
 * and fill a short tail with zeros, the writers put the same fields out in the machine's order,
 * and AdoptStoredTail brings a stored tail to the kind's size and the machine's order without
 * decoding it. Each reader and its writer must list the fields in the same sequence.
 */
#include "chartengine/kinds3d/tails_3d.h"

#include <algorithm>

#include "platform/memory/byte_reader.h"
#include "platform/memory/byte_writer.h"

namespace zq {
namespace {

// The tail's bytes over zeros of the kind's size, so that a short or missing tail reads whole.
Bytes Padded(const std::optional<Bytes>& tail, size_t size) {
  Bytes bytes(size, 0);
  if (tail) std::copy_n(tail->begin(), std::min(size, tail->size()), bytes.begin());
  return bytes;
}

}  // namespace

// A missing tail and an empty one differ: the first gives the struct's defaults, such as a gap of
// 75, the second reads as zeros. The other readers do the same.
Column3DTail ReadColumn3DTail(const std::optional<Bytes>& tail, ByteOrder order) {
  if (!tail) return {};
  const Bytes bytes = Padded(tail, Column3DTail::kSize);
  ByteReader in(bytes, order);
  Column3DTail out;
  out.categoryGap = in.U8();
  out.seriesGap = in.U8();
  out.categoryValue = in.I16();
  out.seriesValue = in.I16();
  out.topsOnly = in.U8();
  out.spare = in.U8();
  return out;
}

Ribbon3DTail ReadRibbon3DTail(const std::optional<Bytes>& tail, ByteOrder order) {
  if (!tail) return {};
  const Bytes bytes = Padded(tail, Ribbon3DTail::kSize);
  ByteReader in(bytes, order);
  Ribbon3DTail out;
  out.spare = in.U8();
  out.seriesGap = in.U8();
  out.seriesValue = in.I16();
  return out;
}

SurfaceTail ReadSurfaceTail(const std::optional<Bytes>& tail, ByteOrder order) {
  if (!tail) return {};
  (void)order;  // bytes alone
  const Bytes bytes = Padded(tail, SurfaceTail::kSize);
  // Here an empty tail clears topsOnly, while a missing one leaves it at 1.
  return {bytes[0], bytes[1]};
}

TriangleTail ReadTriangleTail(const std::optional<Bytes>& tail, ByteOrder order) {
  if (!tail) return {};
  const Bytes bytes = Padded(tail, TriangleTail::kSize);
  ByteReader in(bytes, order);
  TriangleTail out;
  out.flipped = in.U8();
  out.plotAtMinimum = in.U8();
  out.spare = in.U8();
  out.seriesGap = in.U8();
  out.seriesValue = in.I16();
  return out;
}

SpikeTail ReadSpikeTail(const std::optional<Bytes>& tail, ByteOrder order) {
  if (!tail) return {};
  const Bytes bytes = Padded(tail, SpikeTail::kSize);
  ByteReader in(bytes, order);
  return {in.I16()};
}

// The field widths add up to kSize: four single bytes and two words make 8.
Bytes WriteTail(const Column3DTail& tail) {
  ByteWriter out(kNativeOrder);
  out.U8(tail.categoryGap);
  out.U8(tail.seriesGap);
  out.I16(tail.categoryValue);
  out.I16(tail.seriesValue);
  out.U8(tail.topsOnly);
  out.U8(tail.spare);
  return out.Finish();
}

Bytes WriteTail(const Ribbon3DTail& tail) {
  ByteWriter out(kNativeOrder);
  out.U8(tail.spare);
  out.U8(tail.seriesGap);
  out.I16(tail.seriesValue);
  return out.Finish();
}

Bytes WriteTail(const SurfaceTail& tail) { return Bytes{tail.spare, tail.topsOnly}; }

Bytes WriteTail(const TriangleTail& tail) {
  ByteWriter out(kNativeOrder);
  out.U8(tail.flipped);
  out.U8(tail.plotAtMinimum);
  out.U8(tail.spare);
  out.U8(tail.seriesGap);
  out.I16(tail.seriesValue);
  return out.Finish();
}

Bytes WriteTail(const SpikeTail& tail) {
  ByteWriter out(kNativeOrder);
  out.I16(tail.shape);
  return out.Finish();
}

Bytes AdoptStoredTail(const Bytes& stored, size_t size, const std::vector<size_t>& wordOffsets,
                      bool otherOrder) {
  // Padding comes first, so a word cut in half is swapped together with a zero byte. For size 8
  // and offsets 2 and 4, bytes 2 and 3 change places, as do 4 and 5.
  Bytes bytes = Padded(stored, size);
  if (otherOrder)
    for (const size_t at : wordOffsets)
      if (at + 1 < bytes.size()) std::swap(bytes[at], bytes[at + 1]);
  return bytes;
}

}  // namespace zq
