#pragma once

#include <cstdint>
#include <vector>

// The lists that the language builds from the routine table at start-up, and keeps in the
// program's resource file when it may write there: the routines by name ('TR2#' 8, which is
// gCommandIndex), the routines of each theme ('TR2#' 4), the themes by name ('TR2#' 5) and, under
// the double-byte script, the symbols by text and by code ('TR2#' 10 and 11). A stored list that
// does not fit the routine table is built again.

namespace zq {

inline constexpr int kMostRoutinesInATheme = 50;

// Theme t (from 1) is gThemeRoutines[t - 1]: its routines in the order of their numbers.
inline std::vector<std::vector<uint16_t>> gThemeRoutines;
// The themes that have routines and a name that does not begin with "@", by name.
inline std::vector<uint16_t> gThemeIndex;
// The items of the symbol list by their texts, and by the codes of their first characters.
inline std::vector<uint16_t> gSymbolIndex;
inline std::vector<uint16_t> gSymbolCodeIndex;

void LoadRoutineLists();

}  // namespace zq
