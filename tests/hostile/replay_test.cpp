#include <gtest/gtest.h>

#include <random>

#include "foundation/compression/compressed_blob.h"
#include "hostile/accounting_files.h"
#include "hostile/chart_files.h"
#include "hostile/patches.h"
#include "hostile/targets.h"
#include "hostile/trial.h"
#include "hostile/value_codecs.h"
#include "language/values/blob_variable_stream.h"
#include "selection/search/search_request.h"
#include "support/hex.h"
#include "support/temp_folder.h"
#include "support/tool_resources.h"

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
      // Old-layout order 2: its date 9 bytes on, inside the item and the amount.
      {"a big-endian record whose date moved over two other values, copied",
       "01 00 04010000 0002ff  11 0b 1200 03 09000000"},
      {"the same, rebuilt", "01 00 03010000 0002ff  11 0b 1200 03 09000000"},
      {"a second segment that says it is another, taken as it is",
       "07 40 04000000 000000  05 09 0000 00 16000000"},
      // The open adds to the file past its end, leaving zeros where the record's last bytes were.
      {"a data file that ends inside a record, copied",
       "01 04 0234fe04 0030ff  0d 96 d6 00 08fdffffff"},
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
      {.conjunction = Conjunction::kOr,
       .field = 3,
       .subfields = {1},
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
        default:
          damaged.insert(damaged.begin() + static_cast<ptrdiff_t>(at),
                         static_cast<uint8_t>(random()));
          break;
      }
      TryValueCodecs(damaged);
    }
  }
}

// Chart documents and blobs, patched and cut as the fuzzer's inputs do it: each read fails
// cleanly and leaves the area as it was, or takes what it read.
TEST(HostileValues, DamagedChartDocumentsAndBlobsFailCleanly) {
  std::mt19937 random(25);
  for (int trial = 0; trial < 800; ++trial) {
    Bytes input{static_cast<uint8_t>(trial)};
    for (int patch = 0; patch < 1 + trial % 6; ++patch)
      for (int byte = 0; byte < 3; ++byte) input.push_back(static_cast<uint8_t>(random()));
    TryChartFiles(input);
  }
}

TEST(HostileValues, ChartFilesThatOnceBrokeTheModuleNoLongerDo) {
  struct Case {
    const char* what;
    const char* input;
  };
  constexpr Case kCases[] = {
      {"an XY chart whose date axis holds -1e300",
       "02cc000000007565730c70020000000000000bc1bdac0074ffff7f0dea0cf7fa0000ffff0845a80008002000"
       "0000931000011200000004e60c000300010000054f50e8083afeff7f0876540106000000000500911308fdff"
       "ffff0279ed1405ffffff1f06b3581e095f21245d048b0c0002ff1f0000"},
      {"a long bitmap, turned, whose turned image would take 50 s and gigabytes",
       "476985f4d18e6a269aa2d1b655673157"},
  };
  for (const auto& [what, input] : kCases) {
    SCOPED_TRACE(what);
    TryChartFiles(test::Hex(input));
  }
}

// Accounting exchange files with counts, links and lengths damaged at random, and a few by hand.
TEST(HostileAccountingFiles, DamagedSetsAreRefusedOrWalkedToTheirEnd) {
  std::mt19937 random(23);
  int opened = 0;
  constexpr int kTrials = 120;
  for (int trial = 0; trial < kTrials; ++trial) {
    Bytes input;
    for (int patch = 0; patch < 1 + trial % 4; ++patch) {
      const uint8_t file = uint8_t(random() % 6 | (trial % 9 == 0 ? 0x80 : 0));
      // Mostly the first bytes of each file, where its counts and first records lie.
      const uint16_t offset = uint16_t(random() % (trial % 2 ? 400 : 4000));
      input.insert(input.end(), {file, uint8_t(offset), uint8_t(offset >> 8), uint8_t(random())});
    }
    SCOPED_TRACE(testing::PrintToString(input));
    opened += TryAccountingFiles(input);
  }
  EXPECT_GT(opened, kTrials / 2) << "the damage keeps most sets from opening";
  constexpr const char* kCases[] = {
      "02 00 00 00",               // the first account's number 0: a free slot
      "03 98 00 00  03 99 00 00",  // the client is its own next auxiliary
      "01 44 00 00  01 45 00 00",  // an entry whose account chain loops back
      "00 01 00 7f",               // 32512 accounts claimed
      "85 10 00 00",               // the address file cut short
      "02 04 00 05",               // a first auxiliary past the end of its file
  };
  for (const char* input : kCases) {
    SCOPED_TRACE(input);
    (void)TryAccountingFiles(test::Hex(input));
  }
}

// Each fuzz target over its seed corpus, so that what the fuzzer checks holds in every build.
class HostileSeeds : public testing::TestWithParam<std::string_view> {};

TEST_P(HostileSeeds, KeepWhatTheirTargetChecks) {
  const FuzzTarget* target = FindFuzzTarget(GetParam());
  ASSERT_NE(target, nullptr);
  std::optional<test::ToolResources> resources;
  if (target->needsResources) resources.emplace();
  std::vector<std::filesystem::path> seeds;
  for (const auto& entry : std::filesystem::directory_iterator(
           std::filesystem::path(ZQ_HOSTILE_SEEDS) / target->name)) {
    seeds.push_back(entry.path());
  }
  std::ranges::sort(seeds);
  EXPECT_FALSE(seeds.empty());
  for (const std::filesystem::path& seed : seeds) {
    SCOPED_TRACE(seed.filename().string());
    target->run(test::ReadWholeFile(seed));
  }
}

INSTANTIATE_TEST_SUITE_P(EachTarget, HostileSeeds, testing::ValuesIn([] {
                           std::vector<std::string_view> names;
                           for (const FuzzTarget& target : FuzzTargets())
                             names.push_back(target.name);
                           return names;
                         }()),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace
}  // namespace zq::hostile
