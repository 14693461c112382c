#pragma once

#include <cstdint>
#include <filesystem>
#include <string_view>
#include <vector>

#include "platform/system/error.h"
#include "selection/search/criteria.h"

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

// The query of ./bench: an id below half the record count, a name from "m" on, an amount above
// 50000. Its lines, in the order given (the first on the amount when `amountFirst`), and the count
// of the records that meet it, found by reading every one.
std::vector<CriteriaLine> QueryLines(int32_t recordCount, bool amountFirst);
int32_t CountQueryRows(int32_t recordCount);

}  // namespace zq::bench
