#pragma once

#include <functional>

#include "forms/format/form_record.h"

// Font numbers differ from machine to machine, so a stored form names the fonts that it uses.

namespace zq {

struct FontTableEntry {
  int16_t storedNumber = 0;
  PString<59> name;
  int16_t localNumber = 0;
};

using FontTable = std::vector<FontTableEntry>;

// Also looks the names up. The reader fails on a table that is cut short.
FontTable ReadFontTable(ByteReader& reader);
Bytes SerializeFontTable(const FontTable& table);

// Nothing for a font that is there already or has no name.
void AddFontToTable(FontTable& table, int16_t font);
const FontTableEntry* FindFontMapEntry(const FontTable& table, int16_t storedNumber);
// A number that the table lacks stays.
void RemapFontNumber(const FontTable& table, int16_t& font);

// Null for the types of object that have no text.
ObjectTextStyle* TextStyleOf(FormObjectRecord& object);
// Enters groups.
void ForEachObjectFontField(FormObjectSpan objects, const std::function<void(int16_t&)>& visit);
void RemapFormFonts(const FontTable& table, FormRecord& form);

}  // namespace zq
