/*
 * Turns a stored style record into an ItemStyle. Decoding starts from the program's present
 * default font and size, then reads the fields strictly in stored order, since each read moves the
 * reader on. Loading passes the resource bytes to the same decoder in native order.
 */
#include "formruntime/views/item_style.h"

#include "platform/memory/byte_reader.h"
#include "platform/memory/byte_writer.h"
#include "platform/resources/resources.h"
#include "shell/settings/font_settings.h"

namespace zq::views {
namespace {

constexpr FourCC kItemStyleType = "Item"_cc;
constexpr int16_t kDefaultMark = -1;

}  // namespace

ItemStyle DefaultItemStyle() {
  return {.font = ProgramFonts().defaultFont, .textSize = ProgramFonts().defaultTextSize};
}

std::optional<ItemStyle> DecodeItemStyle(ByteSpan bytes, ByteOrder order) {
  ByteReader reader(bytes, order);
  if (!reader.Holds(1, kItemStyleSize)) return std::nullopt;
  ItemStyle style = DefaultItemStyle();
  // The mark keeps the default already in place, but its two bytes are still consumed.
  if (const int16_t font = reader.I16(); font != kDefaultMark) style.font = font;
  if (const int16_t size = reader.I16(); size != kDefaultMark) style.textSize = size;
  style.face = reader.U8();
  reader.Skip(1);
  style.longA = reader.I16();
  style.wordA = reader.I16();
  // Derived rather than stored: a wordA of 3 gives true, 0 or -1 gives false.
  style.wordAPositive = style.wordA > 0;
  style.justification = reader.I16();
  style.longB = reader.I16();
  style.longC = reader.I16();
  style.wordB = reader.I16();
  style.wordC = reader.I16();
  style.userWord = reader.I16();
  return style;
}

std::optional<ItemStyle> LoadItemStyle() {
  const RawHandle stored = TbxGetNamedResource(kItemStyleType, "");
  return stored ? DecodeItemStyle(stored.Span(), kNativeOrder) : std::nullopt;
}

}  // namespace zq::views
