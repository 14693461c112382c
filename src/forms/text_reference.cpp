#include "forms/text_reference.h"

#include "foundation/text/value_text.h"
#include "language/opened_resources.h"
#include "language/values/variables.h"
#include "platform/resources/resources.h"

namespace zq {
namespace {

constexpr size_t kLongestReference = 40;

struct ReferenceParts {
  std::string_view list;
  std::string_view item;
};

std::optional<ReferenceParts> SplitReference(std::string_view text) {
  const size_t comma = text.find(',');
  if (!text.starts_with(':') || comma == std::string_view::npos) return std::nullopt;
  return ReferenceParts{text.substr(1, comma - 1), text.substr(comma + 1)};
}

std::optional<std::string_view> InterprocessNameIn(std::string_view part) {
  for (const std::string_view prefix : {std::string_view("\xD7"), {"<>"}, gRunTimePrefix.View()}) {
    if (!prefix.empty() && part.starts_with(prefix)) return part.substr(prefix.size());
  }
  return std::nullopt;
}

}  // namespace

std::string ResolveStringListReference(std::string_view text) {
  const auto parts = SplitReference(text.substr(0, kLongestReference));
  const int16_t list = parts ? TextPartNumber(parts->list) : 0;
  const int16_t item = parts ? TextPartNumber(parts->item) : 0;
  if (list == 0 || item == 0) return std::string(text);
  const ScopedResFile keepCurrentFile;
  UseOpenedResourceFile();
  return TbxGetIndString(list, item).ToString();
}

int16_t TextPartNumber(std::string_view part) {
  const auto name = InterprocessNameIn(part);
  if (!name) return static_cast<int16_t>(TextToLong(part));
  const TypedValue value = FindVariable(*name);
  return static_cast<int16_t>(value.IsNumber() ? value.AsLong() : 0);
}

std::optional<NumberPair> ParseNumberPair(std::string_view text) {
  const auto parts = SplitReference(text);
  if (!parts || parts->item.empty()) return std::nullopt;
  return NumberPair{TextToLong(parts->list), TextToLong(parts->item)};
}

int16_t ParseTrailingNumber(std::string_view text) {
  uint16_t number = 0;
  for (const char digit : text.substr(text.find_last_not_of("0123456789") + 1))
    number = static_cast<uint16_t>(number * 10 + (digit - '0'));
  return static_cast<int16_t>(number);
}

}  // namespace zq
