/*
 * Converts the drawing, font, option and default data chunks between bytes and structs. The
 * drawing, font and option readers also accept shorter chunks, while the writers put out the full
 * present form, so each pair must keep the same field order. Multi-byte values follow the order
 * set in the reader or writer passed in.
 */
#include "forms/format/object_chunks.h"
#include "forms/format/stored_fields.h"

namespace zq {
namespace {

constexpr size_t kDrawChunkSize = 32;  // an earlier one is shorter, and has colour numbers

// One particular stored value is translated to the white used for objects; other values keep their
// bits and only become signed.
int32_t ReadDrawColour(ByteReader& reader) {
  constexpr uint32_t kEarlierWhite = 0xFFFF00FF;
  const uint32_t colour = reader.U32();
  return colour == kEarlierWhite ? kWhiteObjectColour : static_cast<int32_t>(colour);
}

}  // namespace

DrawAttributes ReadDrawChunk(ByteReader& reader) {
  // Has to be taken before the first read, since every read lowers what remains.
  const bool hasColourNumbers = reader.Remaining() < kDrawChunkSize;
  DrawAttributes draw;
  draw.pen.fillPattern = ReadPattern(reader);
  draw.pen.penPattern = ReadPattern(reader);
  draw.pen.width = reader.I16();
  draw.pen.height = reader.I16();
  if (hasColourNumbers) {
    ReadColourNumbers(reader, draw.foreColor, draw.backColor);
  } else {
    draw.foreColor = ReadDrawColour(reader);
    draw.backColor = ReadDrawColour(reader);
  }
  draw.pen.filled = reader.Flag();
  draw.pen.framed = reader.Flag();
  draw.pen.thickLineComment = reader.Flag();
  return draw;
}

void WriteDrawChunk(ByteWriter& writer, const DrawAttributes& draw) {
  writer.Append(draw.pen.fillPattern);
  writer.Append(draw.pen.penPattern);
  writer.I16(draw.pen.width);
  writer.I16(draw.pen.height);
  writer.I32(draw.foreColor);
  writer.I32(draw.backColor);
  writer.Flag(draw.pen.filled);
  writer.Flag(draw.pen.framed);
  writer.Flag(draw.pen.thickLineComment);
  // The fields come to 31 bytes with 8-byte patterns. Unpadded, the chunk would be below 32 and
  // ReadDrawChunk would take its colours for colour numbers.
  writer.PadTo(kDrawChunkSize);
}

FontAttributes ReadFontChunk(ByteReader& reader) {
  FontAttributes font;
  font.style.font = reader.I16();
  font.style.size = reader.I16();
  font.style.justification = ObjectJustification(reader.I16());
  // Stored in 16 bits, of which only the low byte is kept: 0x0101 becomes 1.
  font.style.face = static_cast<uint8_t>(reader.I16());
  // A chunk may end before either of the last two values, which then keep their defaults.
  if (!reader.AtEnd()) font.styleId = reader.I16();
  if (!reader.AtEnd()) font.lineHeight = reader.I16();
  return font;
}

void WriteFontChunk(ByteWriter& writer, const FontAttributes& font) {
  writer.I16(font.style.font);
  writer.I16(font.style.size);
  writer.I16(static_cast<int16_t>(font.style.justification));
  writer.I16(font.style.face);
  writer.I16(font.styleId);
  writer.I16(font.lineHeight);
}

// The chunk may end after the event mask, after the six sizes, after the flags or after either
// name. What was not stored keeps its default.
FormOptions ReadOptionsChunk(ByteReader& reader) {
  FormOptions options;
  options.orderByPosition = reader.Flag();
  options.eventMask = reader.U32();
  if (reader.AtEnd()) return options;
  for (int16_t* size : {&options.minWidth, &options.maxWidth, &options.minHeight,
                        &options.maxHeight, &options.width, &options.height}) {
    *size = reader.I16();
  }
  if (reader.AtEnd()) return options;
  options.resizable = reader.Flag();
  options.fixedWidth = reader.Flag();
  options.fixedHeight = reader.Flag();
  // A name that is too long is taken for the end of what the writer meant to store.
  if (reader.AtEnd() || ByteReader(reader).U8() > Str31::kCapacity) return options;
  options.sizeObjectName = reader.PText();
  if (!reader.AtEnd()) options.title = reader.PText();
  if (!reader.AtEnd()) options.lookNumber = LookNumberFromStored(reader.U32());
  return options;
}

void WriteOptionsChunk(ByteWriter& writer, const FormOptions& options) {
  writer.Flag(options.orderByPosition);
  writer.U32(options.eventMask);
  for (const int16_t size : {options.minWidth, options.maxWidth, options.minHeight,
                             options.maxHeight, options.width, options.height}) {
    writer.I16(size);
  }
  writer.Flag(options.resizable);
  writer.Flag(options.fixedWidth);
  writer.Flag(options.fixedHeight);
  writer.PText(options.sizeObjectName);
  writer.PText(options.title);
  writer.U32(LookNumberToStored(options.lookNumber));
}

// The data is copied unchanged but for one case: after the item texts tag comes a 16-bit count,
// which is turned to native order. Bytes 05 00 become 00 05. The size test makes sure both bytes
// of the count are there.
Bytes ReadDefaultDataChunk(ByteReader& reader) {
  const ByteSpan stored = reader.Take(reader.Remaining());
  Bytes data(stored.begin(), stored.end());
  const size_t countAt = kItemTextsTag.size();
  if (reader.Order() != kNativeOrder && AsText(data).starts_with(kItemTextsTag) &&
      data.size() >= countAt + sizeof(int16_t)) {
    std::swap(data[countAt], data[countAt + 1]);
  }
  return data;
}

}  // namespace zq
