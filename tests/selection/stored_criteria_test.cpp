/*
 * Converts field value entries from stored big-endian bytes to native order and back, and compares
 * whole entries both ways. Each row pairs the two forms of one entry.
 */
#include "selection/search/stored_criteria.h"

#include "support/engine/database_fixture.h"
#include "support/hex.h"

namespace zq {
namespace {

using StoredCriteriaTest = DatabaseTest;

PROCESS_TEST(StoredCriteriaTest, ValuesAreConvertedOnlyForFieldsThatExist) {
  OpenSample(1);
  // The last row differs from the fourth only in 0009 for 0000, and its value stays 01020304 in
  // both forms.
  const std::pair<const char*, const char*> cases[] = {
      {"0001 0000 0000 0100 3fff 8000000000000000", "0100 0000 0000 0100 000000000000f03f"},
      {"0002 0002 0000 0400 0005 0003 07ce", "0200 0200 0000 0400 0500 0300 ce07"},
      {"0001 0000 0000 0800 fffe", "0100 0000 0000 0800 feff"},
      {"0001 0000 0000 0900 01020304", "0100 0000 0000 0900 04030201"},
      {"0001 0000 0000 0b00 00000102", "0100 0000 0000 0b00 02010000"},
      {"0001 0009 0000 0900 01020304", "0100 0900 0000 0900 01020304"}};
  for (const auto& [storedHex, nativeHex] : cases) {
    Bytes stored = test::Hex(storedHex);
    Bytes native = test::Hex(nativeHex);
    // The full size brings the bytes beyond those spelt out into the comparison.
    stored.resize(kFieldValueEntrySize);
    native.resize(kFieldValueEntrySize);

    Bytes entry = stored;
    SwapFieldValueEntries(entry, 1, FlipDirection::kToNative);
    EXPECT_EQ(entry, native) << storedHex;
    SwapFieldValueEntries(entry, 1, FlipDirection::kToBigEndian);
    EXPECT_EQ(entry, stored) << storedHex;
  }
}

}  // namespace
}  // namespace zq
