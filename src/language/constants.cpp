/*
 * Fills the table of the language's named constants from list resources, through a hook that the
 * registration ties to the reading of a database's settings. The loader empties the table, then
 * walks the counted strings of each resource and splits each at its first colon into a name and a
 * rest. A string without a colon is passed over.
 */
#include "language/constants.h"

#include "foundation/text/value_text.h"
#include "platform/memory/byte_reader.h"
#include "platform/resources/resources.h"
#include "storage/open/open_database.h"

namespace zq {
namespace {

constexpr FourCC kConstantListType = "ZQK#"_cc;

// Undefined for a letter that names no type.
TypedValue ParseConstant(std::string_view text) {
  const size_t colon = text.find(':');
  const std::string_view type = colon == text.npos ? "" : text.substr(colon + 1, 1);
  Str255 value = text.substr(0, colon);
  switch (type.empty() ? 'l' : type[0] | ('a' - 'A')) {
    case 'i':
    case 'l': return TypedValue::Longint(TextToLong(value));
    case 'r':
      // The resource writes a period, which gives way to the separator in use before the text is
      // read as a number.
      if (char* point = std::ranges::find(value, '.'); point != value.end()) {
        *point = gDecimalSeparator;
      }
      return TypedValue::Real(TextToReal(value));
    case 's': return TypedValue::String(Str80(value), Str80(value).size() + 1);
    case 't': return TypedValue::Text(value);
    default: return {};
  }
}

void LoadConstantList(RawHandle list) {
  const uint32_t id = static_cast<uint16_t>(TbxGetResInfo(list).id);
  ByteReader in(list.Span(), kNativeOrder);
  const int count = in.U16();
  for (int item = 1; item <= count && in.Ok(); ++item) {
    const std::string_view text = in.PText();
    const size_t colon = text.find(':');
    if (colon == text.npos) continue;
    if (VariableEntry* constant = gConstants.FindOrCreate(text.substr(0, colon))) {
      constant->value = ParseConstant(text.substr(colon + 1));
      // Resource 128 with item 3 gives 0x00800003; the count is 16 bits wide, so the item never
      // reaches the high half.
      constant->changeMask = id << 16 | item;
    }
  }
}

const DatabaseHookRegistration kHooks({.settingsRead = LoadConstantResources});

}  // namespace

VariableTable gConstants;

void LoadConstantResources() {
  gConstants.Clear();
  for (int index = 1, count = TbxCountResources(kConstantListType); index <= count; ++index) {
    if (const RawHandle list = TbxGetIndResource(kConstantListType, index)) LoadConstantList(list);
  }
}

}  // namespace zq
