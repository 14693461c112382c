/*
 * Reads, writes and applies the table that ties the font numbers of a stored form to names.
 * Reading looks up each name's number on this machine, and remapping then replaces stored numbers
 * by those, in objects and in the members of groups.
 */
#include "forms/format/font_table.h"

namespace zq {

FontTable ReadFontTable(ByteReader& reader) {
  constexpr size_t kSmallestEntry = 3;
  FontTable table;
  const int count = reader.I16();
  // An entry takes at least a word and a length byte.
  if (!reader.Holds(count, kSmallestEntry)) return table;
  for (int i = 0; i < count; ++i) {
    // Braces fix the order of evaluation, so the number is read before the name.
    FontTableEntry entry{.storedNumber = reader.I16(), .name = reader.PText()};
    if (!reader.Ok()) break;
    reader.AlignEven();
    entry.localNumber = TbxGetFNum(entry.name);
    table.push_back(entry);
  }
  return table;
}

Bytes SerializeFontTable(const FontTable& table) {
  ByteWriter writer(kNativeOrder);
  writer.I16(static_cast<int16_t>(table.size()));
  for (const FontTableEntry& entry : table) {
    writer.I16(entry.storedNumber);
    writer.PText(entry.name);
    writer.AlignEven();
  }
  return writer.Finish();
}

void AddFontToTable(FontTable& table, int16_t font) {
  if (FindFontMapEntry(table, font)) return;
  const std::string_view name = TbxGetFontName(font);
  // A font added here comes from this machine, so both numbers are the same.
  if (!name.empty()) table.push_back({font, name, font});
}

const FontTableEntry* FindFontMapEntry(const FontTable& table, int16_t storedNumber) {
  const auto entry = std::ranges::find(table, storedNumber, &FontTableEntry::storedNumber);
  // The pointer holds only until the table next changes.
  return entry == table.end() ? nullptr : &*entry;
}

void RemapFontNumber(const FontTable& table, int16_t& font) {
  // Remapping twice can go wrong: with 3 to 5 and 5 to 9, a second pass turns 5 into 9.
  if (const FontTableEntry* entry = FindFontMapEntry(table, font)) font = entry->localNumber;
}

ObjectTextStyle* TextStyleOf(FormObjectRecord& object) {
  if (TextRecord* text = object.AsText()) return &text->style;
  if (DataObjectRecord* data = object.AsData()) return &data->style;
  return nullptr;
}

void ForEachObjectFontField(FormObjectSpan objects, const std::function<void(int16_t&)>& visit) {
  for (FormObjectRecord* object : objects) {
    if (ObjectTextStyle* style = TextStyleOf(*object)) visit(style->font);
    if (ObjectGroupRecord* group = object->AsGroup())
      ForEachObjectFontField(ListOf(group->children), visit);
  }
}

void RemapFormFonts(const FontTable& table, FormRecord& form) {
  ForEachObjectFontField(form.AllObjects(), [&](int16_t& font) { RemapFontNumber(table, font); });
}

}  // namespace zq
