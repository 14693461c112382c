/*
 * Converts a list of styles between its stored bytes and StyleListEntry records, with the fields
 * in the same order both ways. A list is a count, a mark word and the entries, each a name, an id
 * and three font specs. One reader or writer is passed down through the calls, so their order is
 * the stored layout.
 */
#include "forms/format/style_list.h"

namespace zq {
namespace {

constexpr size_t kStyleNameFieldSize = 32;
constexpr size_t kFontNameFieldSize = 64;
constexpr int16_t kStoredListMark = 1;

StyleFontSpec ReadFontSpec(ByteReader& reader) {
  StyleFontSpec spec;
  // Peeks at the length byte through a copy of the reader, so the name field still starts there.
  // Lengths from 0 up become 0; a byte of 0xFD stays as -3.
  spec.reservedFont = std::min<int8_t>(ByteReader(reader).I8(), 0);
  spec.fontName = reader.PTextField(kFontNameFieldSize);
  if (spec.reservedFont) spec.fontName.clear();
  spec.font = reader.I16();
  spec.size = reader.U8();
  spec.face = reader.U8();
  return spec;
}

void WriteFontSpec(ByteWriter& writer, const StyleFontSpec& spec) {
  const size_t start = writer.Position();
  writer.PTextField(spec.fontName, kFontNameFieldSize);
  // The whole field is written first to keep its size; then only its length byte is replaced.
  if (spec.reservedFont) writer.Patch<int8_t>(start, spec.reservedFont);
  writer.I16(spec.font);
  writer.U8(spec.size);
  writer.U8(spec.face);
}

}  // namespace

StyleListEntry ReadStyleListEntry(ByteReader& reader) {
  StyleListEntry entry;
  entry.name = reader.PTextField(kStyleNameFieldSize);
  entry.id = reader.I16();
  for (StyleFontSpec& spec : entry.fonts) spec = ReadFontSpec(reader);
  return entry;
}

void WriteStyleListEntry(ByteWriter& writer, const StyleListEntry& entry) {
  writer.PTextField(entry.name, kStyleNameFieldSize);
  writer.I16(entry.id);
  for (const StyleFontSpec& spec : entry.fonts) WriteFontSpec(writer, spec);
}

StyleList ReadStyleList(ByteSpan resource) {
  ByteReader reader(resource, kNativeOrder);
  int count = reader.I16();
  reader.Skip(sizeof kStoredListMark);
  StyleList list;
  for (; count > 0; --count) {
    const StyleListEntry entry = ReadStyleListEntry(reader);
    if (!reader.Ok()) break;
    list.push_back(entry);
  }
  return list;
}

Bytes WriteStyleList(const StyleList& list) {
  ByteWriter writer(kNativeOrder);
  writer.I16(static_cast<int16_t>(list.size()));
  writer.I16(kStoredListMark);
  for (const StyleListEntry& entry : list) WriteStyleListEntry(writer, entry);
  return writer.Finish();
}

}  // namespace zq
