#pragma once

#include <array>
#include <vector>

#include "platform/memory/byte_reader.h"
#include "platform/memory/byte_writer.h"
#include "platform/system/error.h"
#include "platform/system/four_cc.h"
#include "platform/text/pstring.h"

namespace zq {

inline constexpr FourCC kStyleListType = "Styl"_cc;
inline constexpr FourCC kDialogStyleListType = "Stl#"_cc;

inline constexpr int16_t kNoStyle = -1;

struct StyleFontSpec {
  Str63 fontName;
  int16_t font = 0;
  uint8_t size = 0;
  uint8_t face = 0;
  // A negative length byte in place of a name is itself the font number.
  int8_t reservedFont = 0;
};

struct StyleListEntry {
  // A style holds a font for each of three platforms. This program draws with the last.
  StyleFontSpec& OwnFont() { return fonts.back(); }
  const StyleFontSpec& OwnFont() const { return fonts.back(); }

  Str31 name;
  int16_t id = 0;
  std::array<StyleFontSpec, 3> fonts;
};

using StyleList = std::vector<StyleListEntry>;

StyleListEntry ReadStyleListEntry(ByteReader& reader);
void WriteStyleListEntry(ByteWriter& writer, const StyleListEntry& entry);

// Of a list that is cut short, the entries that are whole.
StyleList ReadStyleList(ByteSpan resource);
Bytes WriteStyleList(const StyleList& list);

}  // namespace zq
