#include "foundation/compression/lz3a_coder.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <memory>
#include <string_view>
#include <type_traits>
#include <utility>

#if defined(__x86_64__)
#include <immintrin.h>
#elif defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace zq {

namespace {

constexpr std::string_view kStartString = "123456789012345678";
constexpr size_t kStart = kStartString.size();  // where the text begins in the work buffer
constexpr size_t kFlagBytes = 4;
constexpr uint8_t kFlagCoded = 0;
constexpr uint8_t kFlagCopied = 1;
constexpr int kLines = 512;
constexpr int kWays = 8;
constexpr int kShortest = 3;
constexpr int kLongest = 18;
constexpr int kGroupItems = 16;
// While this much input is left, 16 items can be coded without looking at the end.
constexpr size_t kGroupReach = kGroupItems * kLongest;
// The most that a group of items takes from a coded stream: two bytes each.
constexpr size_t kGroupPayload = kGroupItems * 2;
// A copy moves two chunks of 16 bytes, which covers the longest, wherever its source lies at least
// a chunk behind; what it writes past its length is written again by the items that follow.
constexpr size_t kChunk = 16;
constexpr size_t kWideCopy = 2 * kChunk;
// How far the coder may write past the text's size before it sees that coding does not pay: a
// group of 16 copies and the next control word.
constexpr size_t kMostBeyondSize = 40;
constexpr uint32_t kGroupBits = 0xFFFF;  // of a control word

constexpr uint32_t kLineFactor = 40543;

constexpr int kWayBits = 3;
static_assert(kWays == 1 << kWayBits);

// The first slot of the line of the three bytes at p, the line's number times the ways: the line
// is bits 4 to 12 of the product.
size_t FirstSlotOf(const uint8_t* p) {
  const uint32_t x = (uint32_t{p[0]} << 8) ^ (uint32_t{p[1]} << 4) ^ p[2];
  return ((kLineFactor * x) >> (4 - kWayBits)) & ((kLines - 1) << kWayBits);
}

#if !defined(__SSE2__)
uint16_t Load16(const uint8_t* p) {
  uint16_t value;
  std::memcpy(&value, p, sizeof value);
  return value;
}
#endif

uint64_t Load64(const uint8_t* p) {
  uint64_t value;
  std::memcpy(&value, p, sizeof value);
  return value;
}

constexpr int kWord = 8;

// How many of the bytes at q and p agree, given that their first words do, at most the longest
// copy: with one comparison of the 16 bytes past the word where there is one, without a branch.
[[gnu::always_inline]] inline unsigned LengthPastWord(const uint8_t* q, const uint8_t* p) {
#if defined(__SSE2__)
  // Bit i: byte kWord + i agrees; past the longest copy, none counts.
  const auto agreeing = static_cast<unsigned>(_mm_movemask_epi8(
      _mm_cmpeq_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(q + kWord)),
                     _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + kWord)))));
  return kWord +
         static_cast<unsigned>(std::countr_one(agreeing & ((1u << (kLongest - kWord)) - 1)));
#else
  const uint64_t differ = Load64(q + kWord) ^ Load64(p + kWord);
  if (differ != 0) return kWord + std::countr_zero(differ) / kWord;
  const uint32_t rest = Load16(q + 2 * kWord) ^ Load16(p + 2 * kWord);
  return rest != 0 ? 2 * kWord + std::countr_zero(rest) / kWord : kLongest;
#endif
}

// The coder's table keeps beside each slot's place in the work text (0, the start string, until an
// entry) the word that begins there, its head. The heads of a line, set against the word being
// coded, tell for every way how far it agrees, up to a word, without reading the text. One more
// line takes the entries of the literals that do not wait, so that whether one waits is a number
// added to the cycle rather than a branch.
constexpr size_t kSlots = kLines * kWays;
constexpr size_t kNoLine = kSlots;  // for a line's first slot
constexpr int kNoLineShift = 12;
struct SearchTable {
  alignas(64) std::array<uint64_t, kSlots + kWays> heads;  // a line to a cache line
  std::array<uint32_t, kSlots + kWays> places;
};

// The coder reads a word at each place that it enters and past the last item that it searches for,
// and the first slots of 16 places at once: the text is followed by these zeros.
constexpr size_t kTextPadding = 2 * kChunk + 2;
constexpr uint64_t kEachByte = 0x0101010101010101;
// For each way of the line a byte, way 0 lowest: its bit k is set when the k-th byte of the way's
// head agrees with that of `word`.
[[gnu::always_inline]] inline uint64_t AgreeingBytes(const uint64_t* heads, uint64_t word) {
#if defined(__SSE2__)
  const __m128i key = _mm_set1_epi64x(static_cast<long long>(word));
  const auto pair = [&](int at) {
    const __m128i two = _mm_load_si128(reinterpret_cast<const __m128i*>(heads + at));
    return uint64_t{static_cast<uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(two, key)))};
  };
  return pair(0) | (pair(2) << 16) | (pair(4) << 32) | (pair(6) << 48);
#else
  uint64_t bits = 0;
  for (int way = 0; way < kWays; ++way) {
    const uint64_t differ = heads[way] ^ word;
    for (int k = 0; k < kWord; ++k)
      bits |= uint64_t{((differ >> (kWord * k)) & 0xFF) == 0} << (kWord * way + k);
  }
  return bits;
#endif
}

#if defined(__x86_64__)
// The same bytes, four ways at a time. Only the wide coder below calls it, into which it is
// inlined; it runs only where the processor has the instructions.
[[gnu::target("avx2")]] inline uint64_t AgreeingBytesWide(const uint64_t* heads, uint64_t word) {
  // Written out, not as a lambda, which would not have the instructions.
  const __m256i key = _mm256_set1_epi64x(static_cast<long long>(word));
  const __m256i low = _mm256_load_si256(reinterpret_cast<const __m256i*>(heads));
  const __m256i high = _mm256_load_si256(reinterpret_cast<const __m256i*>(heads + kWays / 2));
  const auto lowBits = static_cast<uint32_t>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(low, key)));
  const auto highBits = static_cast<uint32_t>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(high, key)));
  return lowBits | (uint64_t{highBits} << 32);
}
#endif

#if defined(__x86_64__)
// Whether any way of the line agrees with `word` on the shortest copy: the first three bytes of
// each head and of the word compared whole, four heads a step. The answer comes a few steps sooner
// than from the bytes of AgreeingBytesWide, and the processor's guess of a literal or a copy is
// checked that much sooner. Written out, not as a lambda, which would not have the instructions.
[[gnu::target("avx2")]] inline bool SomeWayAgreesOnShortestWide(const uint64_t* heads,
                                                                uint64_t word) {
  const __m256i shortest = _mm256_set1_epi64x((int64_t{1} << (kShortest * kWord)) - 1);
  const __m256i key = _mm256_and_si256(_mm256_set1_epi64x(static_cast<long long>(word)), shortest);
  const __m256i low = _mm256_load_si256(reinterpret_cast<const __m256i*>(heads));
  const __m256i high = _mm256_load_si256(reinterpret_cast<const __m256i*>(heads + kWays / 2));
  const __m256i some = _mm256_or_si256(_mm256_cmpeq_epi64(_mm256_and_si256(low, shortest), key),
                                       _mm256_cmpeq_epi64(_mm256_and_si256(high, shortest), key));
  return !_mm256_testz_si256(some, some);
}
#endif

struct Match {
  int length = 0;  // 0 when no way agrees on the shortest copy
  unsigned way = 0;
};

// The longest match among the ways that agree on a whole word, those whose byte of `full` has its
// top bit set, the first among equals. Each gives its length and then the count of the ways after
// it, so that the greatest is the longest and the first, without a branch on which one is.
[[gnu::always_inline]] inline Match LongestPastWord(const SearchTable& table, size_t first,
                                                    const uint8_t* text, const uint8_t* here,
                                                    uint64_t full) {
  unsigned best = 0;
  for (uint64_t ways = full; ways != 0; ways &= ways - 1) {
    const auto way = static_cast<unsigned>(std::countr_zero(ways)) / kWord;
    const unsigned length = LengthPastWord(text + table.places[first + way], here);
    best = std::max(best, (length << kWayBits) | (kWays - 1 - way));
  }
  return {static_cast<int>(best >> kWayBits), kWays - 1 - (best & (kWays - 1))};
}

#if defined(__x86_64__)
// The ways past the word, measured all at once: each way's bits of the bytes past its word that
// agree make a field of 16 bits, four ways to a word, way 0 lowest.
constexpr int kFieldBits = 16;
constexpr int kFieldsPerWord = 4;
constexpr uint64_t kEachField = 0x0001000100010001;
constexpr uint64_t kPastWordBits = ((1u << (kLongest - kWord)) - 1) * kEachField;
// The bits of a field that a length past the word can take, 0 to kLongest - kWord.
constexpr uint64_t kFieldLengths = (1u << (kLongest - kWord + 1)) - 1;

// The fields of the two ways from `slot`, in one comparison of 32 bytes. Written out, not as a
// lambda, which would not have the instructions.
[[gnu::target("avx2")]] inline uint64_t PastWordFields(const SearchTable& table, size_t slot,
                                                       const uint8_t* text, __m256i pastHere) {
  const __m128i first =
      _mm_loadu_si128(reinterpret_cast<const __m128i*>(text + table.places[slot] + kWord));
  const __m128i second =
      _mm_loadu_si128(reinterpret_cast<const __m128i*>(text + table.places[slot + 1] + kWord));
  const __m256i both = _mm256_inserti128_si256(_mm256_castsi128_si256(first), second, 1);
  return static_cast<uint32_t>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(both, pastHere)));
}

// A factor whose bit w, for `count` bits w, moves a bit up by `from` + w * `step`.
constexpr uint64_t MovingFactor(int count, int from, int step) {
  uint64_t factor = 0;
  for (int w = 0; w < count; ++w) factor |= uint64_t{1} << (from + w * step);
  return factor;
}

// Bits moved by a product whose terms all fall on different bits, so that none carries: bit w of
// four ways to the lowest bit of field w, the lowest bit of field w to bit w of the top field, and
// the top bit of byte w to bit w of the top byte. The processor's deposit and extract of bits
// would do each in one instruction, but some processors that have them take dozens of cycles over
// each, where a product takes a few everywhere.
constexpr int kTopField = (kFieldsPerWord - 1) * kFieldBits;
constexpr int kTopByte = (kWays - 1) * kWord;
constexpr uint64_t kWaysToFields = MovingFactor(kFieldsPerWord, 0, kFieldBits - 1);
constexpr uint64_t kFieldsToWays = MovingFactor(
    kFieldsPerWord, kTopField - (kFieldsPerWord - 1) * (kFieldBits - 1), kFieldBits - 1);
constexpr uint64_t kByteTopsToWays =
    MovingFactor(kWays, kTopByte - (kWays - 1) * (kWord - 1), kWord - 1);
static_assert(kWaysToFields == 0x0000200040008001 && kFieldsToWays == 0x0001000200040008 &&
              kByteTopsToWays == 0x0102040810204080);

// The lowest bit of each field of `fields` as a bit of four ways, way 0 lowest.
inline uint64_t WaysOfFields(uint64_t fields) {
  return ((fields & kEachField) * kFieldsToWays) >> kTopField;
}

// Four ways' fields become the bit of each one's length past the word: a field plus one, less its
// own bits. The fields of the ways not set in `ways` (bit 0 for the first) are cleared.
inline uint64_t PastWordEnds(uint64_t fields, uint64_t ways) {
  const uint64_t agree = fields & kPastWordBits;
  return (agree + kEachField) & ~agree & (((ways * kWaysToFields) & kEachField) * kFieldLengths);
}

// What LongestPastWord finds, without a branch on how many ways agree on a whole word or on which
// is the longest: the highest bit of all the ways' fields is the longest length, and the first
// way whose field has it is the first among equals. Only the wide coder calls it.
[[gnu::target("avx2,bmi,bmi2,lzcnt")]] inline Match LongestPastWordWide(const SearchTable& table,
                                                                        size_t first,
                                                                        const uint8_t* text,
                                                                        const uint8_t* here,
                                                                        uint64_t full) {
  const __m256i pastHere =
      _mm256_broadcastsi128_si256(_mm_loadu_si128(reinterpret_cast<const __m128i*>(here + kWord)));
  // Bit w: way w agrees on a whole word.
  const uint64_t whole = (((full >> (kWord - 1)) & kEachByte) * kByteTopsToWays) >> kTopByte;
  constexpr uint64_t kFirstHalf = (1u << kFieldsPerWord) - 1;
  const uint64_t low =
      PastWordEnds(PastWordFields(table, first, text, pastHere) |
                       (PastWordFields(table, first + 2, text, pastHere) << (2 * kFieldBits)),
                   whole & kFirstHalf);
  const uint64_t high =
      PastWordEnds(PastWordFields(table, first + 4, text, pastHere) |
                       (PastWordFields(table, first + 6, text, pastHere) << (2 * kFieldBits)),
                   whole >> kFieldsPerWord);
  uint64_t all = low | high;
  all |= all >> (2 * kFieldBits);
  all |= all >> kFieldBits;
  const int past = std::bit_width(all & ((uint64_t{1} << kFieldBits) - 1)) - 1;
  const uint64_t longest =
      WaysOfFields(low >> past) | (WaysOfFields(high >> past) << kFieldsPerWord);
  return {kWord + past, static_cast<unsigned>(std::countr_zero(longest))};
}
#endif

// The longest match among the ways of a line, the first way among equals, the line's heads
// compared 32 bytes at a time when kWide. The bytes of `agree` add without a carry from one way to
// the next as long as none of them is full.
template <bool kWide>
[[gnu::always_inline]] inline Match LongestMatch(const SearchTable& table, size_t first,
                                                 const uint8_t* text, const uint8_t* here) {
  uint64_t agree;
#if defined(__x86_64__)
  if constexpr (kWide) {
    if (!SomeWayAgreesOnShortestWide(&table.heads[first], Load64(here))) return {};
    agree = AgreeingBytesWide(&table.heads[first], Load64(here));
  } else {
    agree = AgreeingBytes(&table.heads[first], Load64(here));
  }
#else
  agree = AgreeingBytes(&table.heads[first], Load64(here));
#endif
  // A way's byte carries into its bit kShortest when its first kShortest bits are all set. The
  // wide search has asked already.
  constexpr uint64_t kShortestBits = ((1u << kShortest) - 1) * kEachByte;
  if (!kWide && (((agree & kShortestBits) + kEachByte) & (kEachByte << kShortest)) == 0) return {};
  constexpr uint64_t kLowBits = 0x7F * kEachByte;
  const uint64_t full = ((agree & kLowBits) + kEachByte) & agree & ~kLowBits;
  Match best;
  if (full == 0) {
    // Each way's byte becomes the bit of its length; the highest of all is the longest match.
    const uint64_t ends = (agree + kEachByte) & ~agree;
    uint64_t all = ends | (ends >> 32);
    all |= all >> 16;
    all |= all >> 8;
    best.length = std::bit_width(static_cast<unsigned>(all & 0xFF)) - 1;
    best.way = static_cast<unsigned>(std::countr_zero((ends >> best.length) & kEachByte)) / kWord;
    return best;
  }
#if defined(__x86_64__)
  if constexpr (kWide) return LongestPastWordWide(table, first, text, here, full);
#endif
  return LongestPastWord(table, first, text, here, full);
}

// The first slot of the line of each of the `count` places from `at`, into `slots`; in steps of 16,
// each reading 18 bytes, so that both the places and the slots run past `count` to the next step.
void FindFirstSlots(const uint8_t* at, size_t count, uint16_t* slots) {
  size_t i = 0;
#if defined(__SSE2__)
  // The line is bits 4 to 12 of the product, which its low 16 bits hold.
  const __m128i factor = _mm_set1_epi16(static_cast<int16_t>(kLineFactor));
  const __m128i lineBits = _mm_set1_epi16((kLines - 1) << kWayBits);
  const __m128i zero = _mm_setzero_si128();
  for (; i < count; i += kChunk) {
    const auto bytes = [&](size_t k) {
      return _mm_loadu_si128(reinterpret_cast<const __m128i*>(at + i + k));
    };
    const __m128i b0 = bytes(0), b1 = bytes(1), b2 = bytes(2);
    // b0 << 8 and b2 share no bits: each word of b2 and b0 interleaved is their xor.
    const auto half = [&](auto interleave) {
      const __m128i x = _mm_xor_si128(interleave(b2, b0), _mm_slli_epi16(interleave(b1, zero), 4));
      return _mm_and_si128(_mm_srli_epi16(_mm_mullo_epi16(x, factor), 4 - kWayBits), lineBits);
    };
    _mm_storeu_si128(reinterpret_cast<__m128i*>(slots + i),
                     half([](__m128i a, __m128i b) { return _mm_unpacklo_epi8(a, b); }));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(slots + i + kChunk / 2),
                     half([](__m128i a, __m128i b) { return _mm_unpackhi_epi8(a, b); }));
  }
#endif
  for (; i < count; ++i) slots[i] = static_cast<uint16_t>(FirstSlotOf(at + i));
}

// Codes the text that follows the start string in `text` (size bytes, then the padding) into out,
// which has room for size + kMostBeyondSize bytes, given the first slot of the line of each place
// of the text from the start string's: the coded length, or 0 when the coded form would pass the
// size of the text. Places are offsets in `text`; the state lives in locals, which the bytes
// written cannot be taken to change, and the items of a group are coded without looking at the end.
template <bool kWide>
[[gnu::always_inline]] inline size_t LZ3aEncode(const uint8_t* text, size_t size,
                                                const uint16_t* firstSlots, uint8_t* out,
                                                SearchTable& table) {
  table.places.fill(0);
  table.heads.fill(Load64(text));
  size_t cycle = 0;
  const auto enterAt = [&](size_t slot, size_t at) {
    table.places[slot] = static_cast<uint32_t>(at);
    table.heads[slot] = Load64(text + at);
  };
  const auto enter = [&](size_t firstSlot, size_t at) {
    enterAt(firstSlot + cycle, at);
    cycle = (cycle + 1) % kWays;
  };
  // An entry into kNoLine is not made: it goes to the spare line and leaves the cycle, so that
  // whether a line waits is a number added rather than a branch.
  static_assert(kNoLine >> kNoLineShift == 1 && (kSlots - 1) >> kNoLineShift == 0);
  const auto enterWaiting = [&](size_t firstSlot, size_t at) {
    enterAt(firstSlot + cycle, at);
    cycle = (cycle + 1 - (firstSlot >> kNoLineShift)) % kWays;
  };
  size_t pending1 = kNoLine;  // the lines of the last two literals, whose entries wait
  size_t pending2 = kNoLine;
  uint32_t copies = 0;  // the group's control word: a bit for each copy so far
  uint8_t* controlAt = out + kFlagBytes;
  uint8_t* o = controlAt + 2;
  size_t p = kStart;
  const auto codeItem = [&](uint32_t bit) __attribute__((always_inline)) {
    const size_t first = firstSlots[p];
    const Match match = LongestMatch<kWide>(table, first, text, text + p);
    if (match.length == 0) {
      *o++ = text[p];
      enterWaiting(pending2, p - 2);
      pending2 = pending1;
      pending1 = first;
      p += 1;
      return;
    }
    const size_t slot = first + match.way;
    *o++ =
        static_cast<uint8_t>(((slot >> 4) & 0xF0) | static_cast<size_t>(match.length - kShortest));
    *o++ = static_cast<uint8_t>(slot);
    // The lines of the literals before the copy, if they wait. A second waits only behind a
    // first, so when none does both entries can go to the spare line: the wide coder makes them
    // so rather than branch on it, which pays there and not in the narrow one.
    if (kWide || pending1 != kNoLine) {
      enterWaiting(pending2, p - 2);
      enterWaiting(pending1, p - 1);
      pending1 = pending2 = kNoLine;
    }
    enter(first, p);
    p += match.length;
    copies |= bit;
  };
  const auto storeControl = [&] {
    controlAt[0] = static_cast<uint8_t>(copies);
    controlAt[1] = static_cast<uint8_t>(copies >> 8);
  };
  const size_t end = kStart + size;
  const uint8_t* const limit = out + size;
  size_t items = 0;  // of the group, when they are coded one by one near the end
  while (true) {
    if (o > limit) return 0;
    if (items == 0 && end - p >= kGroupReach) {
      for (uint32_t bit = 1; bit & kGroupBits; bit <<= 1) codeItem(bit);
    } else if (p == end) {
      break;
    } else {
      if (end - p >= kLongest) {
        codeItem(1u << items);
      } else {
        *o++ = text[p++];  // a tail literal: nothing after it is looked up
      }
      if (++items < kGroupItems) continue;
    }
    storeControl();
    controlAt = o;
    o += 2;
    copies = 0;
    items = 0;
  }
  if (items == 0) return static_cast<size_t>(controlAt - out);
  copies |= kGroupBits & ~((1u << items) - 1);  // the bits past the last item are 1
  storeControl();
  return static_cast<size_t>(o - out);
}

// The coder, made once for each search; the wide one only where the processor runs it.
using Encoder = size_t (*)(const uint8_t* text, size_t size, const uint16_t* firstSlots,
                           uint8_t* out, SearchTable& table);
size_t LZ3aEncodeNarrow(const uint8_t* text, size_t size, const uint16_t* firstSlots, uint8_t* out,
                        SearchTable& table) {
  return LZ3aEncode<false>(text, size, firstSlots, out, table);
}
#if defined(__x86_64__)
// Flattened, so that the wide measure past the word is inlined too: the template that calls it does
// not have the instructions, so it is not inlined into that on its own.
[[gnu::target("avx2,bmi,bmi2,lzcnt"), gnu::flatten]] size_t LZ3aEncodeWide(
    const uint8_t* text, size_t size, const uint16_t* firstSlots, uint8_t* out,
    SearchTable& table) {
  return LZ3aEncode<true>(text, size, firstSlots, out, table);
}
#endif

Encoder EncoderOf(LZ3aSearch search) {
#if defined(__x86_64__)
  if (search == LZ3aSearch::kWide && WidestLZ3aSearch() == LZ3aSearch::kWide) return LZ3aEncodeWide;
#endif
  return LZ3aEncodeNarrow;
}

// The start string, then room for the wide copy of the longest item from its first byte.
constexpr std::array<uint8_t, kWideCopy> kPaddedStart = [] {
  std::array<uint8_t, kWideCopy> padded{};
  for (size_t i = 0; i < kStart; ++i) padded[i] = static_cast<uint8_t>(kStartString[i]);
  return padded;
}();

// Decodes straight into the destination. A group of 16 items is decoded without a check when the
// payload holds all of them and the destination has room for the longest of each and a wide
// copy beyond; the items near either end are checked one by one. The state is held in locals:
// the bytes written could otherwise be taken to change it, and it would be read again after each.
int32_t DecodeItems(ByteSpan payload, MutableByteSpan destination) {
  constexpr int32_t kFailed = -1;
  // Each slot holds the place itself: the start string's first byte or a place already written.
  const auto slots = std::make_unique_for_overwrite<std::array<const uint8_t*, kSlots>>();
  slots->fill(kPaddedStart.data());
  size_t cycle = 0;
  ptrdiff_t literals = 0;  // since the last entry, 0 to 2
  const uint8_t* in = payload.data() + kFlagBytes;
  const uint8_t* const inEnd = payload.data() + payload.size();
  uint8_t* const first = destination.data();
  uint8_t* out = first;
  uint8_t* const outEnd = first + destination.size();

  const auto enter = [&](size_t firstSlot, const uint8_t* at) {
    (*slots)[firstSlot + cycle] = at;
    cycle = (cycle + 1) % kWays;
  };
  // Each literal is entered when the two bytes after it are known, or at the next copy.
  const auto literal = [&]() __attribute__((always_inline)) {
    *out++ = *in++;
    if (literals == 2) {
      enter(FirstSlotOf(out - 3), out - 3);
    } else {
      ++literals;
    }
  };
  // Checked (std::true_type): false when the item is cut short or its bytes would pass the
  // destination. Each form is made on its own, for its own loop.
  const auto copy = [&](auto checked) __attribute__((always_inline)) {
    if (checked && inEnd - in < 2) return false;
    const uint32_t slot = ((in[0] & 0xF0u) << 4) | in[1];
    const size_t length = (in[0] & 0x0Fu) + kShortest;
    in += 2;
    if (checked && size_t(outEnd - out) < length) return false;
    const uint8_t* from = (*slots)[slot];
    uint8_t* start = out;
    // The start string lies elsewhere: as addresses, it is far from the destination either way.
    if (!checked &&
        reinterpret_cast<uintptr_t>(start) - reinterpret_cast<uintptr_t>(from) >= kChunk) {
      std::memcpy(start, from, kChunk);
      std::memcpy(start + kChunk, from + kChunk, kChunk);
    } else {
      for (size_t i = 0; i < length; ++i) start[i] = from[i];  // in order: the source may overlap
    }
    out += length;
    if (literals > 0) {
      enter(FirstSlotOf(start - literals), start - literals);
      if (literals == 2) enter(FirstSlotOf(start - 1), start - 1);
      literals = 0;
    }
    enter(slot & ~(kWays - 1u), start);
    return true;
  };

  while (in < inEnd) {
    if (inEnd - in < 2) return kFailed;
    uint32_t control = in[0] | (uint32_t{in[1]} << 8);
    in += 2;
    if (size_t(inEnd - in) >= kGroupPayload && size_t(outEnd - out) >= kGroupReach + kWideCopy) {
      // The group's items one after the other, each with its own bit of the control word.
      const auto item = [&](uint32_t bit) __attribute__((always_inline)) {
        if (control & bit) {
          copy(std::false_type());
        } else {
          literal();
        }
      };
      [&]<size_t... kItem>(std::index_sequence<kItem...>) { (item(1u << kItem), ...); }
      (std::make_index_sequence<kGroupItems>());
      continue;
    }
    for (int item = 0; item < kGroupItems && in < inEnd; ++item, control >>= 1) {
      if (control & 1) {
        if (!copy(std::true_type())) return kFailed;
      } else {
        if (out == outEnd) return kFailed;
        literal();
      }
    }
  }
  return static_cast<int32_t>(out - first);
}

}  // namespace

LZ3aSearch WidestLZ3aSearch() {
#if defined(__x86_64__)
  // What the wide coder is made for.
  static const bool wide = __builtin_cpu_supports("avx2") && __builtin_cpu_supports("bmi") &&
                           __builtin_cpu_supports("bmi2") && __builtin_cpu_supports("lzcnt");
  if (wide) return LZ3aSearch::kWide;
#endif
  return LZ3aSearch::kNarrow;
}

Bytes CompressLZ3a(ByteSpan source, LZ3aSearch search) {
  const size_t size = source.size();
  // The start string, the text and the padding, so that a slot's place is one offset; the first
  // slot of each place; and room for the coded form.
  const size_t textSize = kStart + size + kTextPadding;
  const size_t outSize = size + kMostBeyondSize;
  const auto work = std::make_unique_for_overwrite<uint8_t[]>(textSize + outSize);
  uint8_t* const text = work.get();
  uint8_t* const out = text + textSize;
  std::memcpy(text, kStartString.data(), kStart);
  if (size > 0) std::memcpy(text + kStart, source.data(), size);
  std::memset(text + kStart + size, 0, kTextPadding);
  std::memset(out, kFlagCoded, kFlagBytes);
  const auto firstSlots = std::make_unique_for_overwrite<uint16_t[]>(kStart + size + kChunk);
  FindFirstSlots(text + kStart, size, firstSlots.get() + kStart);
  const auto table = std::make_unique_for_overwrite<SearchTable>();
  const size_t coded = EncoderOf(search)(text, size, firstSlots.get(), out, *table);
  if (coded == 0) {
    Bytes copied(kFlagBytes, 0);
    copied[0] = kFlagCopied;
    copied.insert(copied.end(), source.begin(), source.end());
    return copied;
  }
  return Bytes(out, out + coded);
}

int32_t ExpandLZ3a(ByteSpan payload, MutableByteSpan destination) {
  constexpr int32_t kFailed = -1;
  if (payload.size() < kFlagBytes) return kFailed;
  if (payload[0] == kFlagCopied) {
    const size_t length = payload.size() - kFlagBytes;
    if (length > destination.size()) return kFailed;
    if (length > 0) std::memcpy(destination.data(), payload.data() + kFlagBytes, length);
    return static_cast<int32_t>(length);
  }
  if (payload[0] != kFlagCoded) return kFailed;
  return DecodeItems(payload, destination);
}

}  // namespace zq
