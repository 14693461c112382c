#include <gtest/gtest.h>

#include "hostile/patches.h"
#include "hostile/trial.h"
#include "support/hex.h"

namespace zq::hostile {
namespace {

// Verify, repair, sort and rebuild; or repair, copy, sort and verify.
Bytes Header(size_t specimen, bool copies) {
  Bytes header = test::Hex(copies ? "00 04 02040501 0002ff" : "00 00 01020503 0002ff");
  header[0] = uint8_t(specimen);
  return header;
}

TEST(HostileDatabases, RandomDamageEndsInAVerdictOrAnAlert) {
  constexpr int kTrials = 48;
  Trials trials;
  std::mt19937 random(1);
  int operations = 0;
  for (int trial = 0; trial < kTrials; ++trial) {
    Bytes input = Header(trial / 2 % trials.SpecimenCount(), trial % 2);
    for (int patches = 0; patches < 3; ++patches) {
      std::ranges::copy(RandomPatch(random), std::back_inserter(input));
    }
    SCOPED_TRACE(testing::PrintToString(input));
    operations += trials.Run(input);
  }
  EXPECT_GT(operations, kTrials) << "the damage keeps most databases from opening";
}

TEST(HostileDatabases, ThoseThatOnceBrokeTheToolNoLongerDo) {
  struct Case {
    const char* what;
    const char* input;
  };
  constexpr Case kCases[] = {
      {"a memory setting of 2 GB", "04 00 01000000 0002ff  04 14 0000 02 0000007f"},
      {"a set document whose count is negative", "00 00 06000000 0002ff  0f 00 0400 02 000000ff"},
      {"a set document cut short", "00 00 06000000 0002ff  0f 01 0000 08 00000000"},
      {"a structure that claims 128 MB, all of it in use",
       "04 00 01000000 0002ff  01 02 0400 02 00000008  02 02 0000 09 00fe0100"
       "02 03 0000 07 ff030000  02 03 0000 09 007e0000  03 1b 0200 00 41000000"},
  };
  Trials trials;
  for (const auto& [what, input] : kCases) {
    SCOPED_TRACE(what);
    trials.Run(test::Hex(input));
  }
}

}  // namespace
}  // namespace zq::hostile
