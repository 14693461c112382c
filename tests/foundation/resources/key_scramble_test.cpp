#include "foundation/resources/key_scramble.h"

#include <gmock/gmock.h>

#include "support/hex.h"

namespace zq {
namespace {

using test::Hex;

// Each byte is XORed with the key's character at its place, the key repeated; the scrambled form
// is what the stored resources hold, so it is checked against bytes worked out by hand.
TEST(KeyScramble, RepeatsTheKeyAndUndoesItselfAndAnEmptyKeyChangesNothing) {
  const struct {
    std::string_view key;
    std::string_view plain;
    std::string_view scrambled;
  } cases[] = {
      {"ab", "'ABC'", "2020 22"},
      {"\xFF", "00 01 FF", "FF FE 00"},
      {"", "'ABC'", "'ABC'"},
      {"key", "", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.key);
    const Bytes plain = Hex(c.plain);
    const Bytes copy = XorWithKeyStringCopy(plain, ScrambleKey(c.key));
    EXPECT_EQ(copy, Hex(c.scrambled));
    EXPECT_EQ(plain, Hex(c.plain));  // the copy's source stays as it was

    Bytes inPlace = copy;
    XorWithKeyString(inPlace, ScrambleKey(c.key));
    EXPECT_EQ(inPlace, plain);
  }
}

}  // namespace
}  // namespace zq
