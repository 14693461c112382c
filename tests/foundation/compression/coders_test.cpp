#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cstdio>
#include <fstream>
#include <random>
#include <set>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "foundation/compression/compressed_blob.h"
#include "foundation/compression/lz3a_coder.h"
#include "foundation/compression/lzss_coder.h"
#include "support/temp_folder.h"

namespace zq {
namespace {

Bytes Text(std::string_view text) { return {text.begin(), text.end()}; }

Bytes Repeated(std::string_view piece, size_t size) {
  Bytes out;
  while (out.size() < size) out.insert(out.end(), piece.begin(), piece.end());
  out.resize(size);
  return out;
}

Bytes Random(size_t size, unsigned seed = 7) {
  std::mt19937 random(seed);
  Bytes out(size);
  for (uint8_t& byte : out) byte = static_cast<uint8_t>(random());
  return out;
}

// Words, numbers and runs with binary stretches between them, as a record's BLOB might hold.
Bytes Mixed(size_t size) {
  std::mt19937 random(11);
  static constexpr std::string_view kWords[] = {"invoice ", "customer ", "total ", "paid\r",
                                                "Dupont ",  "1999 ",     "order ", "the "};
  Bytes out;
  while (out.size() < size) {
    const unsigned kind = random() % 10;
    if (kind < 6) {
      const std::string_view word = kWords[random() % 8];
      out.insert(out.end(), word.begin(), word.end());
    } else if (kind < 8) {
      for (int i = random() % 40; i > 0; --i) out.push_back(static_cast<uint8_t>(random()));
    } else {
      // One draw after the other: as two arguments their order would be the compiler's.
      const auto byte = static_cast<uint8_t>(random() % 4);
      out.insert(out.end(), random() % 300, byte);
    }
  }
  out.resize(size);
  return out;
}

constexpr CompressionMethod kMethods[] = {CompressionMethod::kLZSS, CompressionMethod::kLZ3a};

std::string MethodName(CompressionMethod method) {
  return method == CompressionMethod::kLZSS ? "LZSS" : "LZ3a";
}

TEST(CompressedBlob, RoundTripsAndShrinksWhatRepeats) {
  struct Case {
    const char* name;
    Bytes plain;
    bool shrinks;
  };
  const Case cases[] = {
      {"text", Repeated("The quick brown fox jumps over the lazy dog.\r", 5000), true},
      {"run", Bytes(70000, 'z'), true},
      {"mixed 100 KB", Mixed(100 * 1024), true},
      {"smallest", Repeated("ab", 255), false},
      {"two whole blocks", Mixed(64000), true},
      {"start string", Repeated("123456789012345678", 400), true},
  };
  for (const CompressionMethod method : kMethods) {
    for (const Case& test : cases) {
      SCOPED_TRACE(MethodName(method) + " " + test.name);
      Bytes blob = test.plain;
      const int32_t size = CompressBlob(method, blob);
      ASSERT_EQ(size, static_cast<int32_t>(blob.size()));
      if (test.shrinks) {
        EXPECT_LT(blob.size(), test.plain.size() / 2);
      }
      const BlobCompressionInfo info = ReadBlobCompressionInfo(blob);
      EXPECT_EQ(info.method, method);
      EXPECT_EQ(info.expandedSize, test.plain.size());
      EXPECT_EQ(ExpandBlob(blob), static_cast<int32_t>(test.plain.size()));
      EXPECT_EQ(blob, test.plain);
    }
  }
}

TEST(CompressedBlob, StoresWhatDoesNotCompress) {
  for (const CompressionMethod method : kMethods) {
    SCOPED_TRACE(MethodName(method));
    const Bytes plain = Random(64000);
    Bytes blob = plain;
    EXPECT_EQ(CompressBlob(method, blob), 64044);  // two stored blocks, no empty third
    EXPECT_EQ(ExpandBlob(blob), 64000);
    EXPECT_EQ(blob, plain);
  }
}

TEST(CompressedBlob, RefusesWhatItCannotTake) {
  Bytes small(254, 'a');
  EXPECT_EQ(CompressBlob(CompressionMethod::kLZSS, small), kBlobTooSmall);
  EXPECT_EQ(small.size(), 254u);

  Bytes plain(100, 'a');
  EXPECT_EQ(ExpandBlob(plain), kBlobNotCompressed);
  // Shorter than the two headers, whatever it begins with: an empty value claims 0 bytes.
  for (const size_t size : {12, 27}) {
    Bytes header = Text("KoXeLZSS");
    header.resize(size, 0);
    EXPECT_EQ(ExpandBlob(header), kBlobNotCompressed) << size;
    EXPECT_EQ(header.size(), size);
  }
  const BlobCompressionInfo info = ReadBlobCompressionInfo(plain);
  EXPECT_EQ(info.method, CompressionMethod::kNone);
  EXPECT_EQ(info.currentSize, 100u);
  EXPECT_EQ(info.expandedSize, 100u);

  Bytes blob = Mixed(5000);
  ASSERT_GT(CompressBlob(CompressionMethod::kLZ3a, blob), 0);
  const Bytes compressed = blob;
  EXPECT_EQ(CompressBlob(CompressionMethod::kLZSS, blob), kBlobAlreadyCompressed);
  blob[7] = 'b';  // "LZ3b"
  EXPECT_EQ(ExpandBlob(blob), kBlobUnknownMethod);
  EXPECT_EQ(ReadBlobCompressionInfo(blob).method, CompressionMethod::kNone);
}

// Block payload of the first block starts after the two headers.
constexpr size_t kFirstPayload = kCompressedHeaderSize + kCompressedBlockHeaderSize;

void StoreBig32(Bytes& bytes, size_t at, uint32_t value) {
  StoreInteger<uint32_t>(bytes.data() + at, value, ByteOrder::kBig);
}

TEST(CompressedBlob, DamageFailsAndLeavesTheBlobAsItWas) {
  for (const CompressionMethod method : kMethods) {
    SCOPED_TRACE(MethodName(method));
    Bytes blob = Mixed(33000);
    ASSERT_GT(CompressBlob(method, blob), 0);
    const Bytes compressed = blob;

    blob[kFirstPayload + 20] ^= 0x10;
    const Bytes flipped = blob;
    EXPECT_EQ(ExpandBlob(blob), kBlobPayloadDamaged);
    EXPECT_EQ(blob, flipped);

    // The payload's checksum mended to match: the coder or the plain checksum finds it.
    const size_t length =
        LoadInteger<uint32_t>(blob.data() + kCompressedHeaderSize, ByteOrder::kBig);
    StoreBig32(blob, kCompressedHeaderSize + 8,
               ComputeBlobChecksum(0, ByteSpan(blob).subspan(kFirstPayload, length)));
    const Bytes mended = blob;
    EXPECT_EQ(ExpandBlob(blob), kBlobExpansionFailed);
    EXPECT_EQ(blob, mended);

    // An uncompressed size that claims more blocks than the BLOB holds.
    blob = compressed;
    StoreBig32(blob, 8, 0x7FFFFFFF);
    EXPECT_EQ(ExpandBlob(blob), kBlobPayloadDamaged);

    for (size_t size = 0; size < compressed.size(); ++size) {
      Bytes cut(compressed.begin(), compressed.begin() + static_cast<ptrdiff_t>(size));
      const Bytes before = cut;
      ASSERT_LT(ExpandBlob(cut), 0) << size;
      ASSERT_EQ(cut, before);
    }
  }
}

TEST(CompressedBlob, ReadsAStoredBlockWrittenByHand) {
  // The checksum of "abc": rotl(rotl(rotl('a', 1) ^ 'b', 1) ^ 'c', 1) = 0x246.
  Bytes blob = Text("KoXeLZ3a");
  for (const uint32_t field : {3u, 3u, 0x246u, 0u, 0u}) {
    blob.resize(blob.size() + 4);
    StoreBig32(blob, blob.size() - 4, field);
  }
  for (const char c : std::string_view("abc")) blob.push_back(static_cast<uint8_t>(c));
  EXPECT_EQ(ExpandBlob(blob), 3);
  EXPECT_EQ(blob, Text("abc"));
}

TEST(CompressedBlob, ChecksumReadsBigEndianWordsThenBytes) {
  EXPECT_EQ(ComputeBlobChecksum(5, {}), 5u);
  EXPECT_EQ(ComputeBlobChecksum(0, Text("abc")), 0x246u);
  EXPECT_EQ(ComputeBlobChecksum(0, Bytes{0, 0, 0, 1, 3}), 2u);
  EXPECT_EQ(ComputeBlobChecksum(0, Bytes{0x80, 0, 0, 0}), 1u);
  // Longer ranges are summed several words at a time, and by the wide sum four steps of 32 bytes
  // at a time: the same as one word after another.
  const Bytes bytes = Random(600);
  for (size_t length = 0; length <= bytes.size(); ++length) {
    uint32_t x = 0x9E3779B9;
    for (size_t i = 0; i + 4 <= length; i += 4)
      x = std::rotl(x ^ LoadInteger<uint32_t>(&bytes[i], ByteOrder::kBig), 1);
    for (size_t i = length / 4 * 4; i < length; ++i) x = std::rotl(x ^ bytes[i], 1);
    for (const ChecksumWidth width : {ChecksumWidth::kNarrow, ChecksumWidth::kWide})
      EXPECT_EQ(ComputeBlobChecksum(0x9E3779B9, ByteSpan(bytes).first(length), width), x) << length;
  }
}

TEST(LZ3a, DecodesAStreamWrittenByHand) {
  // A copy of 18 from slot 0, which starts on the start string, then the literal 'X'; the unused
  // control bits are 1.
  const Bytes stream{0, 0, 0, 0, 0xFD, 0xFF, 0x0F, 0x00, 'X'};
  Bytes out(64);
  ASSERT_EQ(ExpandLZ3a(stream, out), 19);
  EXPECT_EQ(std::string(out.begin(), out.begin() + 19), "123456789012345678X");
}

TEST(LZ3a, CodesFromTheStartStringAndCopiesWhatDoesNotPay) {
  const Bytes start = Repeated("123456789012345678", 360);
  const Bytes coded = CompressLZ3a(start);
  ASSERT_GE(coded.size(), 8u);
  EXPECT_EQ(coded[0], 0);
  EXPECT_EQ(coded[4] & 1, 1);        // the first item is a copy
  EXPECT_EQ(coded[6] & 0x0F, 0x0F);  // of 18 bytes
  EXPECT_EQ(coded[7] & 7, 0);        // from the first way of its line

  for (const Bytes& plain : {Text("short text"), Random(5000)}) {
    const Bytes copied = CompressLZ3a(plain);
    ASSERT_EQ(copied.size(), plain.size() + 4);
    EXPECT_EQ(copied[0], 1);
    EXPECT_TRUE(std::equal(plain.begin(), plain.end(), copied.begin() + 4));
  }
}

// The coded bytes of inputs that reach each path of the coder and the expander: copies whose
// source overlaps them (a period below 16 bytes) or lies just a chunk behind (16, 17), groups that
// end at the last whole group or just past it, inputs too short to code, and mixed data. The
// sizes and sums are of the coded streams as the tool has always written them, by either search.
TEST(LZ3a, WritesTheSameStreamsAndReadsThemBack) {
  const std::string_view kLetters = "abcdefghijklmnopqrstuvwxyzabcdefghijklmn";
  struct Case {
    size_t size;
    size_t period;  // 0: mixed data
    size_t codedSize;
    uint32_t codedSum;
  };
  static constexpr Case kCases[] = {
      {0, 1, 4, 0x02000000},         {2, 1, 6, 0x08000146},         {19, 3, 23, 0x53E3900D},
      {288, 1, 58, 0x0CB30FC6},      {288, 16, 58, 0x79111CFB},     {288, 17, 58, 0x0BD7469B},
      {307, 3, 61, 0x8369303B},      {307, 40, 81, 0x7577097E},     {1000, 16, 152, 0xCAA647C4},
      {1000, 17, 152, 0x9F452111},   {32000, 1, 3796, 0x83A6365F},  {32000, 3, 3796, 0x12304718},
      {32000, 17, 3814, 0x90CFFDE0}, {32000, 40, 3818, 0x7C1B2728}, {100, 0, 59, 0x9930874A},
      {5000, 0, 1429, 0xDFFFA8E8},   {32000, 0, 7758, 0x4F99BF3B},  {18, 0, 22, 0x43514822},
      {306, 0, 75, 0x2AE32521},      {31999, 0, 7757, 0xA78CDF9C},  {4096, 7, 498, 0x5DA04C69},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(testing::Message() << c.size << " bytes, period " << c.period);
    const Bytes plain =
        c.period == 0 ? Mixed(c.size) : Repeated(kLetters.substr(0, c.period), c.size);
    const Bytes coded = CompressLZ3a(plain, LZ3aSearch::kNarrow);
    EXPECT_EQ(coded.size(), c.codedSize);
    EXPECT_EQ(ComputeBlobChecksum(0, coded), c.codedSum);
    EXPECT_EQ(CompressLZ3a(plain, LZ3aSearch::kWide), coded);
    // Into exactly its size, where the last items are checked one by one, and into more room.
    for (const size_t room : {plain.size(), plain.size() + 400}) {
      Bytes out(room);
      ASSERT_EQ(ExpandLZ3a(coded, out), int32_t(plain.size()));
      EXPECT_TRUE(std::equal(plain.begin(), plain.end(), out.begin()));
    }
    if (plain.size() < 2) continue;
    Bytes tooSmall(plain.size() - 1);
    EXPECT_LT(ExpandLZ3a(coded, tooSmall), 0);
  }
}

// Text between stretches of records (a counter, a small number and a random word each, stored
// little-endian), as a BLOB of a document's lines and a table's rows might hold.
Bytes TextAndRecords(size_t size) {
  std::mt19937 random(3);
  const Bytes text = Mixed(4000);
  Bytes out;
  while (out.size() < size) {
    const size_t from = random() % 3000;
    out.insert(out.end(), text.begin() + from, text.begin() + from + random() % 1000);
    for (int i = random() % 64; i > 0; --i) {
      for (const uint32_t field :
           {uint32_t(out.size()), uint32_t(random() % 100), uint32_t(random())})
        for (int b = 0; b < 32; b += 8) out.push_back(static_cast<uint8_t>(field >> b));
    }
  }
  out.resize(size);
  return out;
}

uint64_t Fingerprint(ByteSpan bytes) {
  uint64_t hash = 0xCBF29CE484222325;
  for (const uint8_t byte : bytes) hash = (hash ^ byte) * 0x100000001B3;
  return hash;
}

// A first block that pays by a few hundred bytes, then blocks that do not, each of which makes the
// packed form 16 bytes longer than the plain one: after some thirty of them the packed form can no
// longer be written over the plain bytes already packed.
Bytes PaysLittleThenNot() {
  Bytes out = Random(27500, 5);
  out.resize(kCompressedBlockSize);
  const Bytes rest = Random(40 * kCompressedBlockSize, 9);
  out.insert(out.end(), rest.begin(), rest.end());
  return out;
}

// Whole BLOBs of several blocks, a last block a byte short of the block size or a byte past it,
// and stored blocks: the sizes and fingerprints are of the BLOBs as the tool has always written
// them.
TEST(LZ3a, WritesTheSameBlobsAsAlways) {
  struct Case {
    const char* name;
    Bytes plain;
    size_t size;
    uint64_t fingerprint;
  };
  const Case cases[] = {
      {"text and records", TextAndRecords(1 << 20), 482049, 0xCDB29F747D94F60C},
      {"random", Random(100000), 100076, 0x1058738EB9778F21},
      {"smallest", Mixed(255), 98, 0x03E8E8791213CF20},
      {"a block but one byte", TextAndRecords(31999), 17217, 0xF33021A7A069204E},
      {"a block and one byte", TextAndRecords(32001), 17235, 0x5C63F2B9E2939086},
      {"two blocks", Mixed(64000), 14771, 0x119EF77BBDCF61C4},
      {"a block that pays little, then blocks that do not", PaysLittleThenNot(), 1312152,
       0xEE98AA0943718A40},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    Bytes blob = test.plain;
    ASSERT_EQ(CompressBlob(CompressionMethod::kLZ3a, blob), int32_t(test.size));
    EXPECT_EQ(Fingerprint(blob), test.fingerprint);
    ASSERT_EQ(ExpandBlob(blob), int32_t(test.plain.size()));
    EXPECT_EQ(blob, test.plain);
  }
}

TEST(LZ3a, RefusesStreamsThatOverrun) {
  Bytes out(10);
  const Bytes tooLong{0, 0, 0, 0, 0xFF, 0xFF, 0x0F, 0x00};  // 18 bytes into 10
  EXPECT_LT(ExpandLZ3a(tooLong, out), 0);
  const Bytes cutCopy{0, 0, 0, 0, 0xFF, 0xFF, 0x0F};
  EXPECT_LT(ExpandLZ3a(cutCopy, out), 0);
  const Bytes badFlag{2, 0, 0, 0, 0xFF};
  EXPECT_LT(ExpandLZ3a(badFlag, out), 0);
}

TEST(LZSS, AOneSymbolBlockSpendsNoBitsOnItsItems) {
  // 16 bits count 2; 5 + 5 + 9 bits 0 and 9 bits 'A': the one-symbol item code; 4 + 4 bits 0: no
  // distances; the items take no bits, and zeros complete the byte.
  const Bytes stream{0x00, 0x02, 0x00, 0x00, 0x04, 0x10, 0x00};
  EXPECT_EQ(CompressLZSS(Text("AA")), stream);
  Bytes out(2);
  ASSERT_EQ(ExpandLZSS(stream, out), 2);
  EXPECT_EQ(out, Text("AA"));
}

TEST(LZSS, ALengthsCodeOfOneSymbolSpendsNoBitsOnTheLengths) {
  // 16 bits count 2; 5 + 5 bits 0 and 3: the lengths code's one symbol (length 1); 9 bits 2: two
  // item lengths, which take no bits; 4 + 4 bits 0: no distances; the items 0 and 1 in a bit each.
  const Bytes plain{0, 1};
  const Bytes stream{0x00, 0x02, 0x00, 0xC0, 0x40, 0x08};
  EXPECT_EQ(CompressLZSS(plain), stream);
  Bytes out(2);
  ASSERT_EQ(ExpandLZSS(stream, out), 2);
  EXPECT_EQ(out, plain);
}

TEST(LZSS, RefusesUnsoundStreams) {
  Bytes out(100);
  // A count of 0 items.
  EXPECT_LT(ExpandLZSS(Bytes{0, 0, 0, 0}, out), 0);
  // The one-symbol form naming symbol 511, beyond the 510 of the alphabet.
  EXPECT_LT(ExpandLZSS(Bytes{0x00, 0x02, 0x00, 0x00, 0x1F, 0xF0, 0x00}, out), 0);
  // Lengths of the lengths code that do not form a complete code: count 1, length 1.
  EXPECT_LT(ExpandLZSS(Bytes{0x00, 0x02, 0x09, 0x00, 0x00, 0x00}, out), 0);
  // A match before the start: every truncation and bit flip of a real stream fails or gives
  // other bytes, never reads or writes outside.
  const Bytes plain = Mixed(20000);
  const Bytes coded = CompressLZSS(plain);
  Bytes made(plain.size());
  for (size_t size = 0; size < coded.size(); size += 7) {
    const Bytes cut(coded.begin(), coded.begin() + static_cast<ptrdiff_t>(size));
    if (ExpandLZSS(cut, made) >= 0) {
      EXPECT_NE(made, plain) << size;
    }
  }
  for (size_t bit = 0; bit < 8 * 200; bit += 3) {
    Bytes flipped = coded;
    flipped[bit / 8] ^= static_cast<uint8_t>(1 << (bit % 8));
    (void)ExpandLZSS(flipped, made);
  }
}

// Fields of the given widths, most significant bit first, zeros completing the last byte.
Bytes Bits(const std::vector<std::pair<int, uint32_t>>& fields) {
  Bytes out;
  int used = 8;
  for (const auto& [width, value] : fields)
    for (int bit = width - 1; bit >= 0; --bit) {
      if (used == 8) out.push_back(0), used = 0;
      out.back() |= static_cast<uint8_t>(((value >> bit) & 1) << (7 - used++));
    }
  return out;
}

TEST(LZSS, RefusesARunOfZeroLengthsPastTheItemCount) {
  // Two items; the lengths code has symbols 1 (a run of 3 to 18 zeros) and 3 (length 1), a bit
  // each: its list counts 4 entries, 0 1 0, two bits skipping none, 1. The item list counts
  // `count` entries: the bytes 0 and 1 of length 1, then, if `run`, a run of 3 zeros. No
  // distances; the items 0 and 1 in a bit each.
  const auto stream = [](uint32_t count, bool run) {
    std::vector<std::pair<int, uint32_t>> fields{
        {16, 2}, {5, 4}, {3, 0}, {3, 1}, {3, 0}, {2, 0}, {3, 1}, {9, count}, {1, 1}, {1, 1}};
    if (run) fields.insert(fields.end(), {{1, 0}, {4, 0}});
    fields.insert(fields.end(), {{4, 0}, {4, 0}, {1, 0}, {1, 1}});
    return Bits(fields);
  };
  // A run that ends exactly at the count is sound; one that passes it is damage.
  for (const auto& [count, run, sound] :
       {std::tuple{2u, false, true}, {5u, true, true}, {4u, true, false}, {3u, true, false}}) {
    Bytes out(2);
    if (sound) {
      ASSERT_EQ(ExpandLZSS(stream(count, run), out), 2) << count;
      EXPECT_EQ(out, (Bytes{0, 1})) << count;
    } else {
      EXPECT_LT(ExpandLZSS(stream(count, run), out), 0) << count;
    }
  }
}

// The code is a Huffman code whatever order the symbols come in: the commonest symbol, here the
// first, gets the shortest code, and a symbol that does not occur gets none.
TEST(LZSS, GivesTheCommonestSymbolsTheShortestCodes) {
  const struct {
    std::vector<uint32_t> frequencies;
    std::vector<uint8_t> lengths;
  } cases[] = {
      {{5, 1, 1, 2}, {1, 3, 3, 2}},
      {{9, 0, 4, 3, 1, 1}, {1, 0, 2, 3, 4, 4}},
      {{1, 1, 6, 2}, {3, 3, 1, 2}},
  };
  for (const auto& test : cases) {
    EXPECT_EQ(LzssCodeLengths(test.frequencies), test.lengths)
        << testing::PrintToString(test.frequencies);
  }
}

TEST(LZSS, FoldsCodesDeeperThan16BitsIntoACompleteCode) {
  // Frequencies in the ratio of the Fibonacci numbers make the Huffman tree a chain: n symbols
  // reach depth n - 1. Depths up to 16 stay; deeper ones count as 16, and each unit by which the
  // code then overflows moves a leaf from the longest length below 16 that has one down a level.
  // The lengths go to the symbols from the least frequent up.
  constexpr uint8_t kFolded = 16;
  const struct {
    const char* name;
    std::vector<uint8_t> lengths;  // from the least frequent symbol up
  } cases[] = {
      {"17 symbols, 16 deep: nothing to fold",
       {16, 16, 15, 14, 13, 12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1}},
      {"18 symbols, 17 deep: one unit over",
       {16, 16, 16, 16, 14, 13, 12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1}},
      {"20 symbols, 19 deep: three units over",
       {16, 16, 16, 16, 16, 16, 15, 13, 12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1}},
  };
  constexpr int kItemSymbols = 510;
  for (const auto& test : cases) {
    SCOPED_TRACE(test.name);
    // The symbols sit apart in the item alphabet, each after one that does not occur.
    std::vector<uint32_t> frequencies(kItemSymbols);
    uint32_t a = 1, b = 1;
    for (size_t i = 0; i < test.lengths.size(); ++i) {
      frequencies[2 * i + 1] = a;
      a = std::exchange(b, a + b);
    }
    const std::vector<uint8_t> lengths = LzssCodeLengths(frequencies);
    ASSERT_EQ(lengths.size(), frequencies.size());
    uint32_t kraft = 0;
    for (size_t s = 0; s < lengths.size(); ++s) {
      if (frequencies[s] == 0) {
        EXPECT_EQ(lengths[s], 0) << s;
        continue;
      }
      EXPECT_GE(lengths[s], 1) << s;
      EXPECT_LE(lengths[s], kFolded) << s;
      kraft += uint32_t{1} << (kFolded - lengths[s]);
    }
    EXPECT_EQ(kraft, uint32_t{1} << kFolded);  // complete: every bit string starts one code
    for (size_t i = 0; i < test.lengths.size(); ++i)
      EXPECT_EQ(lengths[2 * i + 1], test.lengths[i]) << i;
  }
}

// Runs of bytes whose item block has a Huffman tree deeper than 16. Each byte always runs for the
// same length, 3 for the commonest class of bytes and one more for each rarer class, and no two
// runs of a byte are followed by the same byte: once a byte has been seen, each run of it is one
// match of exactly its length, and the 18 lengths occur in the ratio of the Fibonacci numbers
// (a little above it where a tie would let the tree's heap break the chain). A first block of
// literals that never repeat three bytes, then the first run of every byte, fills the item
// buffer exactly, so that the second block holds those matches alone. Some 34600 bytes: more
// than a BLOB block, so that the coder is given them by itself.
Bytes RunsInFibonacciRatio() {
  constexpr uint32_t kRuns[] = {1634, 1010, 624, 385, 239, 147, 91, 56, 35,
                                21,   14,   8,   5,   3,   2,   1,  1,  1};
  constexpr uint32_t kRunsAByte = 24;
  constexpr uint32_t kEarly = ~0u / 8;
  constexpr size_t kShortestRun = 3;
  constexpr size_t kBuffer = 16384, kReserve = 24;  // the coder's item buffer
  std::vector<size_t> runLength(256);               // 0: a byte that does not run
  std::vector<std::pair<uint32_t, uint8_t>> runs;   // the second block's: a place, a byte
  std::mt19937 random(5);
  int next = 1;
  for (size_t c = 0; c < std::size(kRuns); ++c) {
    const uint32_t bytes = std::max(1u, kRuns[c] / kRunsAByte);
    for (uint32_t b = 0; b < bytes; ++b, ++next) {
      runLength[static_cast<size_t>(next)] = kShortestRun + c;
      // A rare byte runs again early, while its first run is still in the window.
      const uint32_t places = bytes == 1 ? kEarly : ~0u;
      for (uint32_t r = b; r < kRuns[c]; r += bytes)
        runs.emplace_back(random() % places, static_cast<uint8_t>(next));
    }
  }
  const int runBytes = next;
  // The first run of a byte is a literal, then a match of the rest at distance 1 (literals when
  // the rest is shorter than 3): its items' room in the buffer.
  std::vector<size_t> firstItems;
  for (int b = 1; b < runBytes; ++b) {
    firstItems.push_back(1);
    const size_t rest = runLength[static_cast<size_t>(b)] - 1;
    if (rest >= kShortestRun) {
      firstItems.push_back(3);
    } else {
      firstItems.insert(firstItems.end(), rest, 1);
    }
  }
  // A group of 8 items has a flag byte; the block goes when a group finds the reserve left.
  auto endsTheBlock = [&](size_t literals) {
    const size_t items = literals + firstItems.size();
    if (items % 8 != 0) return false;
    auto used = [&](size_t count) {
      size_t bytes = count / 8 + std::min(count, literals);
      for (size_t i = literals; i < count; ++i) bytes += firstItems[i - literals];
      return bytes;
    };
    return kBuffer - used(items) <= kReserve && kBuffer - used(items - 8) > kReserve;
  };
  size_t literals = 0;
  while (!endsTheBlock(literals)) ++literals;

  Bytes out;
  std::set<uint32_t> seen;  // three bytes of the literals; two bytes where runs meet
  while (out.size() < literals) {
    const auto byte = static_cast<uint8_t>(random());
    const size_t n = out.size();
    if (n > 0 && byte == out[n - 1]) continue;
    if (n >= 2 &&
        !seen.insert(uint32_t{out[n - 2]} << 16 | uint32_t{out[n - 1]} << 8 | byte).second)
      continue;
    out.push_back(byte);
  }
  seen.clear();
  auto run = [&](uint8_t byte) {
    if (!out.empty()) seen.insert(uint32_t{out.back()} << 8 | byte);
    out.insert(out.end(), runLength[byte], byte);
  };
  for (int b = 1; b < runBytes; ++b) run(static_cast<uint8_t>(b));
  std::ranges::sort(runs);
  while (!runs.empty()) {
    // The first run left that neither repeats the byte before nor a meeting of two bytes.
    auto fit = std::ranges::find_if(runs, [&](const auto& place) {
      return place.second != out.back() && !seen.contains(uint32_t{out.back()} << 8 | place.second);
    });
    if (fit == runs.end()) break;
    run(fit->second);
    runs.erase(fit);
  }
  return out;
}

uint16_t Crc16(ByteSpan bytes) {
  uint16_t crc = 0;
  for (const uint8_t byte : bytes) {
    crc ^= byte;
    for (int i = 0; i < 8; ++i)
      crc = static_cast<uint16_t>(crc & 1 ? (crc >> 1) ^ 0xA001 : crc >> 1);
  }
  return crc;
}

// An archive of one member of method lh5, level-0 header, as archivers write it.
Bytes WrapAsArchive(ByteSpan coded, ByteSpan plain) {
  const std::string_view name = "blob.bin";
  Bytes header;
  auto little32 = [&](uint32_t value) {
    for (int i = 0; i < 4; ++i) header.push_back(static_cast<uint8_t>(value >> (8 * i)));
  };
  const std::string_view method = "-lh5-";
  header.insert(header.end(), method.begin(), method.end());
  little32(static_cast<uint32_t>(coded.size()));
  little32(static_cast<uint32_t>(plain.size()));
  little32(0x00210000);    // 1 January 1980
  header.push_back(0x20);  // attribute
  header.push_back(0);     // level
  header.push_back(static_cast<uint8_t>(name.size()));
  header.insert(header.end(), name.begin(), name.end());
  const uint16_t crc = Crc16(plain);
  header.push_back(static_cast<uint8_t>(crc));
  header.push_back(static_cast<uint8_t>(crc >> 8));
  uint8_t sum = 0;
  for (const uint8_t byte : header) sum = static_cast<uint8_t>(sum + byte);
  Bytes archive{static_cast<uint8_t>(header.size()), sum};
  archive.insert(archive.end(), header.begin(), header.end());
  archive.insert(archive.end(), coded.begin(), coded.end());
  archive.push_back(0);
  return archive;
}

TEST(LZSS, AnArchiverUnpacksWhatItWrites) {
  const test::TempFolder folder;
  const struct {
    const char* name;
    Bytes plain;
  } cases[] = {
      {"zeros", Bytes(300, 0)},
      {"two symbols", Bytes{0, 1, 1, 0}},
      {"text", Repeated("Le renard brun saute par-dessus le chien paresseux. ", 32000)},
      {"mixed", Mixed(32000)},
      {"random", Random(9000)},
      {"long", Mixed(200000)},  // several blocks of items and a window that slides
      {"deep code", RunsInFibonacciRatio()},  // codes deeper than 16 bits, folded
  };
  for (const auto& test : cases) {
    SCOPED_TRACE(test.name);
    const Bytes coded = CompressLZSS(test.plain);
    Bytes back(test.plain.size());
    ASSERT_EQ(ExpandLZSS(coded, back), static_cast<int32_t>(back.size()));
    EXPECT_EQ(back, test.plain);

    const std::string path = (folder.Path() / (std::string(test.name) + ".lzh")).string();
    const Bytes archive = WrapAsArchive(coded, test.plain);
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(archive.data()),
               static_cast<std::streamsize>(archive.size()));
    FILE* pipe = popen(("lhasa pq '" + path + "'").c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    Bytes unpacked;
    for (int c; (c = std::fgetc(pipe)) != EOF;) unpacked.push_back(static_cast<uint8_t>(c));
    EXPECT_EQ(pclose(pipe), 0);
    EXPECT_EQ(unpacked, test.plain);
  }
}

}  // namespace
}  // namespace zq
