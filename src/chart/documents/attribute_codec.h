#pragma once

#include <algorithm>

#include <optional>

#include "chart/documents/chart_document.h"
#include "chart/objects/draw_object.h"
#include "platform/memory/byte_reader.h"
#include "platform/memory/byte_writer.h"

// The stored forms that the records of documents and blobs share. A long-prefixed block is a
// signed 32-bit length and that many bytes; -1 stands for none.
//
// The attribute records, as documents and blobs hold them: a kind byte, a
// spare byte, the packed colour, then eight pattern bytes of which a kind-1 record uses the first
// two as a 16-bit shade (a number, turned with the rest in a document of the other order); a pen
// adds its 16-bit width. Text attributes are font, size and style, then the packed colour.

namespace zq {

[[nodiscard]] inline Error ReadLongBlock(ByteReader& in, std::optional<Bytes>& block) {
  const int32_t length = in.I32();
  if (!in.Ok()) return kErrChartReadPastEnd;
  if (length == -1) return kNoErr;
  if (length < 0) return kErrChartDocumentDamaged;
  const ByteSpan bytes = in.Take(size_t(length));
  if (!in.Ok()) return kErrChartReadPastEnd;
  block.emplace(bytes.begin(), bytes.end());
  return kNoErr;
}

template <class Attributes>
void ReadPaint(ByteReader& in, Attributes& attributes) {
  attributes.kind = in.U8();
  attributes.spare = in.U8();
  attributes.colour = in.U32();
  if (attributes.kind == 1) {
    const uint16_t shade = in.U16();
    attributes.pattern[0] = uint8_t(shade >> 8);
    attributes.pattern[1] = uint8_t(shade);
    const ByteSpan rest = in.Take(6);
    if (in.Ok()) std::copy(rest.begin(), rest.end(), attributes.pattern.begin() + 2);
  } else {
    const ByteSpan bytes = in.Take(8);
    if (in.Ok()) std::copy(bytes.begin(), bytes.end(), attributes.pattern.begin());
  }
}

template <class Attributes>
void WritePaint(ByteWriter& out, const Attributes& attributes) {
  out.U8(attributes.kind);
  out.U8(attributes.spare);
  out.U32(attributes.colour);
  if (attributes.kind == 1) {
    out.U16(uint16_t(attributes.pattern[0] << 8 | attributes.pattern[1]));
    out.Append(ByteSpan(attributes.pattern).subspan(2));
  } else {
    out.Append(attributes.pattern);
  }
}

inline PenAttributes ReadPen(ByteReader& in) {
  PenAttributes pen;
  ReadPaint(in, pen);
  pen.width = in.I16();
  return pen;
}
inline void WritePen(ByteWriter& out, const PenAttributes& pen) {
  WritePaint(out, pen);
  out.I16(pen.width);
}

inline FillAttributes ReadFill(ByteReader& in) {
  FillAttributes fill;
  ReadPaint(in, fill);
  return fill;
}
inline void WriteFill(ByteWriter& out, const FillAttributes& fill) { WritePaint(out, fill); }

inline TextAttributes ReadTextAttributes(ByteReader& in) {
  TextAttributes text;
  text.font = in.I16();
  text.size = in.I16();
  text.style = in.I16();
  text.colour = in.U32();
  return text;
}
inline void WriteTextAttributes(ByteWriter& out, const TextAttributes& text) {
  out.I16(text.font);
  out.I16(text.size);
  out.I16(text.style);
  out.U32(text.colour);
}

}  // namespace zq
