#pragma once

// How the language writes the name of a field: [Table]Subtable.Field

#include <string_view>

namespace zq {

inline constexpr std::string_view kTableOpenBracket = "[";
inline constexpr std::string_view kTableCloseBracket = "]";
inline constexpr std::string_view kSubfieldSeparator = ".";

}  // namespace zq
