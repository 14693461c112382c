#include <gtest/gtest.h>

#include <random>

#include "foundation/compression/compressed_blob.h"
#include "hostile/patches.h"
#include "hostile/trial.h"
#include "hostile/value_codecs.h"
#include "selection/search/search_request.h"
#include "language/values/blob_variable_stream.h"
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
      {"a segment that no answer opens",
       "25 00 00000000 000000  0e fe 2e00 05 feffffff  05 09 0000 00 16000000"},
  };
  Trials trials;
  for (const auto& [what, input] : kCases) {
    SCOPED_TRACE(what);
    trials.Run(test::Hex(input));
  }
}

// The stored values that methods read from BLOBs, damaged in many ways, as the fuzzer feeds them.
TEST(HostileValues, DamagedCompressedBlobsAndVariableStreamsFailCleanly) {
  std::mt19937 random(19);
  Bytes plain;
  for (int i = 0; i < 3000; ++i) {
    const std::string word = "word" + std::to_string(random() % 50) + " ";
    plain.insert(plain.end(), word.begin(), word.end());
    if (i % 7 == 0) plain.push_back(static_cast<uint8_t>(random()));
  }
  std::vector<Bytes> sound;
  for (const CompressionMethod method : {CompressionMethod::kLZSS, CompressionMethod::kLZ3a}) {
    Bytes blob = plain;
    ASSERT_GT(CompressBlob(method, blob), 0);
    sound.push_back(std::move(blob));
  }
  const Result<Bytes> variable = WriteBlobVariable(TypedValue::Text("a text kept in a BLOB"));
  ASSERT_TRUE(variable);
  sound.push_back(*variable);
  sound.push_back(EncodeCriteriaFile(std::vector<CriteriaLine>{
      {.field = 2, .comparator = Comparator::kEqual, .value = FieldValue::Alpha("A@")},
      {.conjunction = Conjunction::kOr, .field = 3, .subfields = {1},
       .value = FieldValue::Real(2.5)}}));
  // A variable document with a string and a longint; a real as the channel brings it.
  sound.push_back({0x18, 0x00, 0x00, 0x03, 0x01, 'a', 0, 0, 0x09, 0, 0, 0, 0, 7, 0x05, 0});
  sound.push_back({0x02, 0x3F, 0xFF, 0x80, 0, 0, 0, 0, 0, 0, 0});
  for (const Bytes& original : sound) {
    for (int trial = 0; trial < 150; ++trial) {
      Bytes damaged = original;
      const size_t at = random() % damaged.size();
      switch (trial % 3) {
        case 0: damaged[at] ^= static_cast<uint8_t>(1 + random() % 255); break;
        case 1: damaged.resize(at); break;
        default: damaged.insert(damaged.begin() + static_cast<ptrdiff_t>(at), static_cast<uint8_t>(random())); break;
      }
      TryValueCodecs(damaged);
    }
  }
}

}  // namespace
}  // namespace zq::hostile
