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

}  // namespace
}  // namespace zq::hostile
