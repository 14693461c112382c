/*
 * Derives the byte tables for sorting and matching from TbxCompareText and the system's upper-case
 * tables.
 */
#include "foundation/text/collation_tables.h"

#include <algorithm>
#include <numeric>

namespace zq {
namespace {

bool SortsBefore(char a, char b) { return TbxCompareText({&a, 1}, {&b, 1}) < 0; }

}  // namespace

ByteTable BuildOrderTable() {
  ByteTable sorted;
  std::iota(sorted.begin(), sorted.end(), 0);
  // Byte 0 stays out of the sort and so has rank 0. Bytes that compare equal keep their numerical
  // order, and still get different ranks.
  std::stable_sort(sorted.begin() + 1, sorted.end(), SortsBefore);
  ByteTable ranks;
  // Inverts the sorted list: if byte 65 stands at place 40, ranks[65] is 40.
  for (size_t rank = 0; rank < sorted.size(); ++rank) ranks[sorted[rank]] = uint8_t(rank);
  return ranks;
}

// An accented letter that sorts outside the alphabet stays a letter of its own.
ByteTable BuildPlainMatchTable() {
  ByteTable classes = UpperCaseTable(Diacritics::kStrip);
  for (size_t code = 0; code < classes.size(); ++code) {
    const bool isLetter = classes[code] >= 'A' && classes[code] <= 'Z';
    if (isLetter && (SortsBefore(char(code), 'A') || SortsBefore('z', char(code)))) {
      classes[code] = UpperCaseTable(Diacritics::kKeep)[code];
    }
  }
  return classes;
}

ByteTable BuildAccentedMatchTable() { return UpperCaseTable(Diacritics::kKeep); }

}  // namespace zq
