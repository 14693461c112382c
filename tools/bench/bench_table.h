#pragma once

#include <cstdint>
#include <filesystem>
#include <string_view>

#include "platform/system/error.h"

// The benchmark's one table: an id in shuffled order, a random name of 12 letters, a real and a
// date, with indexes on the first two.

namespace zq::bench {

inline constexpr int kTable = 1;
inline constexpr int kIdField = 1;
inline constexpr int kNameField = 2;
inline constexpr int kAmountField = 3;

// The formula of the sort by formula, and the same expression in SQL.
inline constexpr std::string_view kSortFormula = "[Items]Amount*3-[Items]Id";

// Makes the database, and prints the same rows on the standard output, separated by commas.
Error MakeBenchDatabase(const std::filesystem::path& structure, int32_t recordCount);

// Whether the open database has each id exactly once, in sound records that both indexes find.
bool HoldsEveryRecord(int32_t recordCount);
bool IsInOrderOfName();
bool IsInOrderOfSortFormula();

}  // namespace zq::bench
