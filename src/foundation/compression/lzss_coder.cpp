/*
 * Compresses bytes into Huffman-coded blocks of literals and matches within the last 8192 bytes,
 * and expands them again. The encoder finds matches through hash chains, queues items while
 * counting their symbols, and for each block builds codes from the counts, writes the code lengths
 * and then the items. The decoder reads the parts in the same order and rebuilds the same
 * canonical codes from the lengths alone, so a change to one half needs its mirror in the other.
 * The stream does not carry the output size: decoding stops when the destination is full.
 */
#include "foundation/compression/lzss_coder.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>

namespace zq {

namespace {

constexpr size_t kWindow = 8192;  // 13-bit distances
constexpr size_t kShortest = 3;
constexpr size_t kLongest = 256;
constexpr int kItemSymbols = 510;  // the bytes, then length + 253
// One symbol for each bit length of distance - 1, from 0 (distance 1) to 13 (distances 4097 to
// 8192).
constexpr int kDistanceSymbols = 14;
// Symbols 0 to 2 stand for zero lengths and their runs; 3 to 18 are the code lengths 1 to 16.
constexpr int kLengthSymbols = 19;
constexpr int kItemCountBits = 9;
constexpr int kDistanceCountBits = 4;
constexpr int kLengthCountBits = 5;
// In the list of the lengths code, two bits after this index skip zeros at indexes 3 to 5.
constexpr int kLengthsSkipIndex = 3;
constexpr int kNoSkipIndex = -1;
constexpr int kLongestCode = 16;
constexpr int kFirstMatchSymbol = 256;
constexpr int kMatchSymbolBias = 253;  // symbol = length + bias
// Items are collected in a buffer of this size (a flag byte for 8 items, 1 byte a literal, 3 a
// match) and a block is sent when a new group of 8 finds no more than the reserve left.
constexpr size_t kItemBufferSize = 16384;
// A full group takes up to 1 + 8 * 3 = 25 bytes, so it starts only when 25 are left. Eight
// literals take 9 bytes, which limits a block to 1818 groups or 14544 items, within its 16-bit
// count.
constexpr size_t kItemBufferReserve = 24;
// How many earlier positions of the same hash a search looks at.
constexpr int kSearchDepth = 64;
constexpr int kHashBits = 15;

int BitLength(uint32_t value) { return value == 0 ? 0 : std::bit_width(value); }

class BitWriter {
 public:
  // Appends the low count bits of value, most significant first. Higher bits of value are masked
  // off, and callers rely on that. Bits already sent stay in the upper part of buffer_, where the
  // cast to a byte drops them.
  void Put(int count, uint32_t value) {
    buffer_ = (buffer_ << count) | (value & ((uint64_t{1} << count) - 1));
    bits_ += count;
    while (bits_ >= 8) {
      bits_ -= 8;
      out_.push_back(static_cast<uint8_t>(buffer_ >> bits_));
    }
  }
  // Pads the last byte with zero bits and gives the output away, so a writer serves for one
  // stream.
  Bytes Finish() {
    if (bits_ > 0) Put(8 - bits_, 0);
    return std::move(out_);
  }

 private:
  Bytes out_;
  uint64_t buffer_ = 0;
  int bits_ = 0;
};

// A code of n symbols: a length (0 for an absent symbol) and a canonical code for each.
struct Code {
  std::vector<uint8_t> lengths;
  std::vector<uint16_t> codes;
  explicit Code(int n) : lengths(static_cast<size_t>(n)), codes(static_cast<size_t>(n)) {}
};

// Gives codes of one length consecutive values in symbol order, starting after the shorter codes.
// Lengths 2, 1, 2 give start[1] = 0 and start[2] = (0 + 1) << 1 = 2, hence the codes 10, 0 and 11.
// Decoder::Build repeats this numbering, so both must agree.
void AssignCanonicalCodes(Code& code) {
  std::array<uint32_t, kLongestCode + 2> start{};
  std::array<uint32_t, kLongestCode + 1> count{};
  for (const uint8_t length : code.lengths) ++count[length];
  for (int length = 1; length <= kLongestCode; ++length)
    start[length + 1] = (start[length] + count[length]) << 1;
  for (size_t s = 0; s < code.lengths.size(); ++s)
    if (code.lengths[s] != 0) code.codes[s] = static_cast<uint16_t>(start[code.lengths[s]]++);
}

// Builds the code of the frequencies (n of them; the array has room for the 2n - 1 nodes) and
// returns its root: a leaf when fewer than two symbols occur (then every length is 0), else an
// internal node, numbered from n, whose frequency is the total. Depths beyond 16 are folded back
// so that the code stays complete; the least frequent symbols get the longest codes.
class TreeBuilder {
 public:
  TreeBuilder(int n, std::vector<uint32_t>& frequencies)
      : n_(n), frequencies_(frequencies), heap_(static_cast<size_t>(n) + 1),
        left_(2 * static_cast<size_t>(n)), right_(2 * static_cast<size_t>(n)) {}

  // Writes the sums of the inner nodes into the caller's frequencies from index n on. The caller
  // can then read the total at the returned root.
  int Build(Code& code) {
    std::ranges::fill(code.lengths, 0);
    // With no symbol at all the result is leaf 0, which the caller can still write as a single
    // symbol.
    heap_[1] = 0;
    for (int i = 0; i < n_; ++i)
      if (frequencies_[i] != 0) heap_[++heapSize_] = i;
    if (heapSize_ < 2) {
      code.codes[heap_[1]] = 0;
      return heap_[1];
    }
    for (int i = heapSize_ / 2; i >= 1; --i) DownHeap(i);
    int next = n_;
    int node = 0;
    do {
      const int least = TakeLeast();
      // The second least node stays at the top of the heap and is overwritten there by the new
      // parent, so one sift does the work of a removal and an insertion.
      const int second = heap_[1];
      if (second < n_) taken_.push_back(second);
      node = next++;
      frequencies_[node] = frequencies_[least] + frequencies_[second];
      heap_[1] = node;
      DownHeap(1);
      left_[node] = least;
      right_[node] = second;
    } while (heapSize_ > 1);
    AssignLengths(node, code);
    AssignCanonicalCodes(code);
    return node;
  }

 private:
  int TakeLeast() {
    const int least = heap_[1];
    if (least < n_) taken_.push_back(least);
    heap_[1] = heap_[heapSize_--];
    DownHeap(1);
    return least;
  }

  // Sifts the node at i down a heap that starts at index 1, least frequency on top. The handling
  // of ties affects which lengths come out, so changing it can change the compressed bytes, though
  // they still decode.
  void DownHeap(int i) {
    const int k = heap_[i];
    int j;
    while ((j = 2 * i) <= heapSize_) {
      if (j < heapSize_ && frequencies_[heap_[j]] > frequencies_[heap_[j + 1]]) ++j;
      if (frequencies_[k] <= frequencies_[heap_[j]]) break;
      heap_[i] = heap_[j];
      i = j;
    }
    heap_[i] = k;
  }

  void CountDepths(int node, int depth) {
    if (node < n_) {
      // Leaves deeper than 16 are counted as 16, which makes the code oversubscribed until
      // AssignLengths repairs it.
      ++depthCount_[std::min(depth, kLongestCode)];
      return;
    }
    CountDepths(left_[node], depth + 1);
    CountDepths(right_[node], depth + 1);
  }

  void AssignLengths(int root, Code& code) {
    CountDepths(root, 0);
    // The space the codes take, in units of one 16-bit code; a complete code takes exactly 65536.
    uint32_t total = 0;
    for (int length = 1; length <= kLongestCode; ++length)
      total += depthCount_[length] << (kLongestCode - length);
    // Each pass drops one 16-bit code and splits a shorter one into two that are one bit longer.
    // The number of leaves stays the same and the total falls by 1. For leaves at depths 1 to 16
    // and two at 17, folding gives 65537; one pass turns the leaf at 15 and three at 16 into four
    // at 16, which makes 65536.
    for (; total != (1u << kLongestCode); --total) {
      --depthCount_[kLongestCode];
      for (int length = kLongestCode - 1; length > 0; --length) {
        if (depthCount_[length] == 0) continue;
        --depthCount_[length];
        depthCount_[length + 1] += 2;
        break;
      }
    }
    size_t next = 0;
    // taken_ runs from the least to the most frequent leaf, so handing out the longest lengths
    // first keeps the frequent symbols short.
    for (int length = kLongestCode; length > 0; --length)
      for (uint32_t k = 0; k < depthCount_[length]; ++k)
        code.lengths[taken_[next++]] = static_cast<uint8_t>(length);
  }

  int n_;
  std::vector<uint32_t>& frequencies_;
  std::vector<int> heap_;
  int heapSize_ = 0;
  std::vector<int> left_, right_;
  std::vector<int> taken_;  // the leaves in the order they left the heap
  std::array<uint32_t, kLongestCode + 1> depthCount_{};
};

struct Item {
  uint16_t symbol;
  uint16_t distance;  // distance - 1, for a match
};

class LzssEncoder {
 public:
  explicit LzssEncoder(ByteSpan source)
      : source_(source), head_(size_t{1} << kHashBits, -1), previous_(source.size()) {}

  // Lazy matching: a match is held back until the next position has been searched, and gives way
  // to a literal if that one is longer. Each position must join the chains just once; a second
  // search at the same place would find the position itself at distance 0.
  Bytes Run() {
    const size_t n = source_.size();
    size_t i = 0;
    Match current = FindAndInsert(0);
    while (i < n) {
      // No later match can beat one of 256 bytes or one that reaches the end, so the next position
      // is not searched and OutputMatch has to insert it.
      if (current.length >= kShortest && current.length == std::min(kLongest, n - i)) {
        i = OutputMatch(i, current);
        current = i < n ? FindAndInsert(i) : Match{};
        continue;
      }
      const Match next = i + 1 < n ? FindAndInsert(i + 1) : Match{};
      // On a tie the earlier match wins. The search at i + 1 has put that position in the chains
      // already, hence the 1 passed on.
      if (current.length >= kShortest && next.length <= current.length) {
        i = OutputMatch(i, current, 1);
        current = i < n ? FindAndInsert(i) : Match{};
      } else {
        Output(source_[i], 0);
        ++i;
        // The result for the next position is kept, since searching it again would insert it
        // twice.
        current = next;
      }
    }
    if (!items_.empty()) SendBlock();
    return bits_.Finish();
  }

 private:
  struct Match {
    size_t length = 0;
    size_t distance = 0;
  };

  // Reads three bytes, so callers make sure that i + 3 does not pass the end of the source.
  uint32_t HashAt(size_t i) const {
    const uint32_t v = source_[i] | (uint32_t{source_[i + 1]} << 8) | (uint32_t{source_[i + 2]} << 16);
    return (v * 2654435761u) >> (32 - kHashBits);
  }

  size_t MatchLength(size_t earlier, size_t here, size_t limit) const {
    size_t length = 0;
    const uint8_t* a = source_.data() + earlier;
    const uint8_t* b = source_.data() + here;
    while (length + 8 <= limit) {
      uint64_t x, y;
      std::memcpy(&x, a + length, 8);
      std::memcpy(&y, b + length, 8);
      // On a little-endian processor the trailing zero bits of x ^ y cover the bytes that agree:
      // 19 of them mean 2 equal bytes.
      if (x != y) return length + static_cast<size_t>(std::countr_zero(x ^ y) / 8);
      length += 8;
    }
    while (length < limit && a[length] == b[length]) ++length;
    return length;
  }

  void Insert(size_t i) {
    if (i + kShortest > source_.size()) return;
    const uint32_t h = HashAt(i);
    // The chain links each position to the previous one with the same hash, so positions fall
    // along it and a search may stop at the first one outside the window.
    previous_[i] = head_[h];
    head_[h] = static_cast<int32_t>(i);
  }

  // The longest match of the bytes at i with earlier ones in the window, nearest first among
  // equals, cut to the input; then i joins the chains.
  Match FindAndInsert(size_t i) {
    Match best;
    const size_t limit = std::min(kLongest, source_.size() - i);
    if (limit < kShortest) return best;
    const uint32_t h = HashAt(i);
    int depth = 0;
    for (int32_t c = head_[h]; c >= 0 && i - static_cast<size_t>(c) <= kWindow && depth < kSearchDepth;
         c = previous_[static_cast<size_t>(c)], ++depth) {
      const auto earlier = static_cast<size_t>(c);
      // A longer match must also agree at the byte just after the best length so far, so this test
      // skips most of the useless comparisons.
      if (source_[earlier + best.length] != source_[i + best.length]) continue;
      const size_t length = MatchLength(earlier, i, limit);
      if (length > best.length) {
        best = {length, i - earlier};
        // Besides saving time, stopping here keeps the test above from reading source_[i + limit],
        // which may lie past the end.
        if (length == limit) break;
      }
    }
    // A hash collision may leave a best length of 1 or 2; Run checks for kShortest before it uses
    // a match.
    previous_[i] = head_[h];
    head_[h] = static_cast<int32_t>(i);
    return best;
  }

  // Sends the match at i, whose first `inserted` following positions are already in the chains,
  // and returns the position after it.
  size_t OutputMatch(size_t i, const Match& match, size_t inserted = 0) {
    Output(static_cast<int>(match.length + kMatchSymbolBias), match.distance - 1);
    // For a match of 5 at 100 with one position inserted, this adds 102 to 104 and the next search
    // starts at 105.
    for (size_t j = i + 1 + inserted; j < i + match.length; ++j) Insert(j);
    return i + match.length;
  }

  // Queues one item and counts its symbols. No such byte buffer exists: bufferUsed_ only tallies
  // what the items would take in it, to decide where blocks end.
  void Output(int symbol, size_t distance) {
    if (groupFill_ == 0) {
      // The check comes before the item is queued and counted, so the new item belongs wholly to
      // the next block.
      if (kItemBufferSize - bufferUsed_ <= kItemBufferReserve) SendBlock();
      ++bufferUsed_;
    }
    groupFill_ = (groupFill_ + 1) % 8;
    items_.push_back({static_cast<uint16_t>(symbol), static_cast<uint16_t>(distance)});
    ++itemFrequencies_[symbol];
    if (symbol >= kFirstMatchSymbol) {
      bufferUsed_ += 3;
      ++distanceFrequencies_[BitLength(static_cast<uint32_t>(distance))];
    } else {
      bufferUsed_ += 1;
    }
  }

  void PutCode(const Code& code, int symbol) { bits_.Put(code.lengths[symbol], code.codes[symbol]); }

  // Writes the item count, the code for the lengths, the item lengths, the distance code and then
  // the items, the order in which LzssDecoder reads them.
  void SendBlock() {
    Code items(kItemSymbols);
    const int root = TreeBuilder(kItemSymbols, itemFrequencies_).Build(items);
    // The root's frequency is the number of items, whether the root is an inner node or the only
    // symbol.
    bits_.Put(16, itemFrequencies_[root]);
    if (root >= kItemSymbols) {
      Code lengths(kLengthSymbols);
      std::vector<uint32_t> lengthFrequencies = CountLengthSymbols(items);
      const int lengthsRoot = TreeBuilder(kLengthSymbols, lengthFrequencies).Build(lengths);
      if (lengthsRoot >= kLengthSymbols) {
        WriteLengthList(lengths.lengths, kLengthCountBits, kLengthsSkipIndex);
      } else {
        bits_.Put(kLengthCountBits, 0);
        // All the item lengths sent use the same symbol. In a block of just the bytes 0 and 1 both
        // lengths are 1, so the lone symbol 3 is named here and the list itself then takes no
        // bits.
        bits_.Put(kLengthCountBits, static_cast<uint32_t>(lengthsRoot));
      }
      WriteItemLengths(items, lengths);
    } else {
      // With one distinct item, a count of 0 followed by the symbol replaces each list. The
      // lengths code goes unused, but its two fields must be there for the decoder.
      bits_.Put(kLengthCountBits, 0);
      bits_.Put(kLengthCountBits, 0);
      bits_.Put(kItemCountBits, 0);
      bits_.Put(kItemCountBits, static_cast<uint32_t>(root));
    }
    Code distances(kDistanceSymbols);
    const int distancesRoot = TreeBuilder(kDistanceSymbols, distanceFrequencies_).Build(distances);
    if (distancesRoot >= kDistanceSymbols) {
      WriteLengthList(distances.lengths, kDistanceCountBits, kNoSkipIndex);
    } else {
      bits_.Put(kDistanceCountBits, 0);
      // A block without matches has root 0 and writes 0 twice.
      bits_.Put(kDistanceCountBits, static_cast<uint32_t>(distancesRoot));
    }
    for (const Item& item : items_) {
      PutCode(items, item.symbol);
      if (item.symbol < kFirstMatchSymbol) continue;
      const int c = BitLength(item.distance);
      PutCode(distances, c);
      // The top bit is implied by c, and Put masks it off. Distance 11 is held as 10, binary 1010,
      // so c is 4 and the bits 010 follow; the decoder forms 8 + 2 + 1 = 11.
      if (c > 1) bits_.Put(c - 1, item.distance);
    }
    items_.clear();
    bufferUsed_ = 0;
    // The counts must start at 0 for the next block, and the slots of the inner nodes are cleared
    // with them.
    std::ranges::fill(itemFrequencies_, 0);
    std::ranges::fill(distanceFrequencies_, 0);
  }

  // The item lengths that are sent: up to the last one that is not 0.
  static int SentCount(const std::vector<uint8_t>& lengths) {
    int n = static_cast<int>(lengths.size());
    while (n > 0 && lengths[static_cast<size_t>(n - 1)] == 0) --n;
    return n;
  }

  // Calls zeros(run) for each run of zero lengths and length(L) for each other length.
  template <typename Zeros, typename Length>
  static void WalkItemLengths(const Code& items, Zeros zeros, Length length) {
    // The last length sent is not 0, so a run of zeros always ends before n. Counting and writing
    // both use this walk, which keeps the symbols written the same as those counted.
    const int n = SentCount(items.lengths);
    for (int i = 0; i < n;) {
      const int k = items.lengths[static_cast<size_t>(i++)];
      if (k != 0) {
        length(k);
        continue;
      }
      int run = 1;
      while (i < n && items.lengths[static_cast<size_t>(i)] == 0) ++i, ++run;
      zeros(run);
    }
  }

  static std::vector<uint32_t> CountLengthSymbols(const Code& items) {
    // Twice the alphabet, to leave TreeBuilder room for the inner nodes.
    std::vector<uint32_t> frequencies(2 * kLengthSymbols);
    WalkItemLengths(
        items,
        [&](int run) {
          if (run <= 2) {
            frequencies[0] += static_cast<uint32_t>(run);
          } else if (run <= 18) {
            ++frequencies[1];
          } else if (run == 19) {
            // Symbol 1 reaches 18 zeros at most and symbol 2 starts at 20, so 19 is sent as 1 +
            // 18. These cases must match those of WriteItemLengths, or a symbol could be written
            // that has no code.
            ++frequencies[0];
            ++frequencies[1];
          } else {
            ++frequencies[2];
          }
        },
        [&](int k) { ++frequencies[static_cast<size_t>(k + 2)]; });
    return frequencies;
  }

  void WriteItemLengths(const Code& items, const Code& lengths) {
    bits_.Put(kItemCountBits, static_cast<uint32_t>(SentCount(items.lengths)));
    WalkItemLengths(
        items,
        [&](int run) {
          if (run <= 2) {
            for (int k = 0; k < run; ++k) PutCode(lengths, 0);
          } else if (run <= 18) {
            PutCode(lengths, 1);
            bits_.Put(4, static_cast<uint32_t>(run - 3));
          } else if (run == 19) {
            PutCode(lengths, 0);
            PutCode(lengths, 1);
            bits_.Put(4, 15);
          } else {
            PutCode(lengths, 2);
            // Runs stay below 510, so run - 20 fits the 9 bits.
            bits_.Put(kItemCountBits, static_cast<uint32_t>(run - 20));
          }
        },
        [&](int k) { PutCode(lengths, k + 2); });
  }

  // A length L up to 6 is 3 bits; a longer one is L - 4 one bits and a zero.
  void WriteLengthList(const std::vector<uint8_t>& lengths, int countBits, int skipIndex) {
    const int n = SentCount(lengths);
    bits_.Put(countBits, static_cast<uint32_t>(n));
    for (int i = 0; i < n;) {
      const int k = lengths[static_cast<size_t>(i++)];
      if (k <= 6) {
        bits_.Put(3, static_cast<uint32_t>(k));
      } else {
        // A length of 9 becomes the six bits 111110: the reader takes 111 as 7, adds one for each
        // of the next two ones and stops at the zero.
        bits_.Put(k - 3, (1u << (k - 3)) - 2);
      }
      if (i == skipIndex) {
        while (i < 6 && lengths[static_cast<size_t>(i)] == 0) ++i;
        // Up to three zero lengths are skipped and their number sent. This may carry i past n,
        // which ends the loop; when n is below 3, i never gets here and the two bits are absent on
        // both sides.
        bits_.Put(2, static_cast<uint32_t>(i - 3));
      }
    }
  }

  ByteSpan source_;
  std::vector<int32_t> head_;
  std::vector<int32_t> previous_;
  BitWriter bits_;
  std::vector<Item> items_;
  size_t bufferUsed_ = 0;
  int groupFill_ = 0;
  std::vector<uint32_t> itemFrequencies_ = std::vector<uint32_t>(2 * kItemSymbols);
  std::vector<uint32_t> distanceFrequencies_ = std::vector<uint32_t>(2 * kDistanceSymbols);
};

// Reads bits most significant first; past the end of the payload it reads zeros.
class BitReader {
 public:
  explicit BitReader(ByteSpan bytes) : bytes_(bytes) { Refill(); }

  uint32_t Peek16() const { return static_cast<uint32_t>(buffer_ >> 48); }
  // Refilling below 32 bits means that a Peek16 or a Get of up to 32 bits always finds enough in
  // the buffer.
  void Consume(int count) {
    buffer_ <<= count;
    bits_ -= count;
    if (bits_ < 32) Refill();
  }
  uint32_t Get(int count) {
    // A shift by 64 would be undefined, so a request for no bits returns early.
    if (count == 0) return 0;
    const auto value = static_cast<uint32_t>(buffer_ >> (64 - count));
    Consume(count);
    return value;
  }

 private:
  void Refill() {
    if (position_ + 8 <= bytes_.size()) {
      // Whole bytes of the next eight, at once.
      const uint64_t next = LoadInteger<uint64_t>(bytes_.data() + position_, ByteOrder::kBig);
      // Fills the buffer to between 56 and 63 bits. With 20 bits held, (63 - 20) / 8 = 5 bytes are
      // taken, which makes 60, and the mask then clears the lowest 4 bits.
      const int taken = (63 - bits_) / 8;
      buffer_ |= next >> bits_;
      buffer_ &= ~uint64_t{0} << (64 - bits_ - 8 * taken);
      position_ += static_cast<size_t>(taken);
      bits_ += 8 * taken;
      return;
    }
    while (bits_ <= 56) {
      const uint64_t byte = position_ < bytes_.size() ? bytes_[position_] : 0;
      ++position_;
      buffer_ |= byte << (56 - bits_);
      bits_ += 8;
    }
  }

  ByteSpan bytes_;
  size_t position_ = 0;
  uint64_t buffer_ = 0;
  int bits_ = 0;
};

// Decodes one canonical code: the first 12 bits through a table, longer codes by length.
class Decoder {
 public:
  static constexpr int kNoSymbol = -1;

  // Every symbol is `symbol`, and reading one takes no bits.
  bool SetSingle(int symbol, int alphabet) {
    single_ = symbol;
    return symbol < alphabet;
  }

  // False for a code that is not complete.
  bool Build(const std::vector<uint8_t>& lengths, int tableBits) {
    // Decoders are reused from block to block, so an earlier single symbol must be forgotten here.
    single_ = kNoSymbol;
    tableBits_ = tableBits;
    count_.fill(0);
    for (const uint8_t length : lengths) ++count_[length];
    count_[0] = 0;
    uint32_t total = 0;
    for (int length = 1; length <= kLongestCode; ++length)
      total += count_[length] << (kLongestCode - length);
    // Completeness ensures that any 16 bits begin with some code, so Read finds a symbol.
    if (total != (1u << kLongestCode)) return false;
    std::array<uint32_t, kLongestCode + 2> next{};
    uint32_t index = 0;
    for (int length = 1; length <= kLongestCode; ++length) {
      first_[length] = length == 1 ? 0 : (first_[length - 1] + count_[length - 1]) << 1;
      // Where the symbols of this length begin in sorted_, which is ordered by length and then by
      // symbol.
      offset_[length] = index;
      next[length] = index;
      index += count_[length];
    }
    sorted_.assign(index, 0);
    table_.assign(size_t{1} << tableBits, 0);
    std::array<uint32_t, kLongestCode + 1> code{};
    for (int length = 1; length <= kLongestCode; ++length) code[length] = first_[length];
    for (size_t s = 0; s < lengths.size(); ++s) {
      const int length = lengths[s];
      if (length == 0) continue;
      sorted_[next[length]++] = static_cast<uint16_t>(s);
      const uint32_t c = code[length]++;
      if (length > tableBits) continue;
      // A short code owns each table entry that begins with it. With 8 table bits, the 3-bit code
      // 101 fills entries 160 to 191.
      const uint32_t from = c << (tableBits - length);
      const uint32_t span = 1u << (tableBits - length);
      for (uint32_t e = from; e < from + span; ++e)
        table_[e] = static_cast<uint32_t>((s << 5) | static_cast<size_t>(length));
    }
    return true;
  }

  int Read(BitReader& bits) const {
    if (single_ != kNoSymbol) return single_;
    const uint32_t peek = bits.Peek16();
    const uint32_t entry = table_[peek >> (kLongestCode - tableBits_)];
    if (entry != 0) {
      bits.Consume(static_cast<int>(entry & 31));
      return static_cast<int>(entry >> 5);
    }
    for (int length = tableBits_ + 1; length <= kLongestCode; ++length) {
      const uint32_t v = peek >> (kLongestCode - length);
      // The subtraction is unsigned: a v below first_ wraps to a huge number and fails the test,
      // so one comparison checks both ends of the range.
      if (v - first_[length] < count_[length]) {
        bits.Consume(length);
        return sorted_[offset_[length] + v - first_[length]];
      }
    }
    return kNoSymbol;  // a complete code never comes here
  }

 private:
  int single_ = kNoSymbol;
  int tableBits_ = 0;
  std::array<uint32_t, kLongestCode + 1> count_{};
  std::array<uint32_t, kLongestCode + 1> first_{};
  std::array<uint32_t, kLongestCode + 1> offset_{};
  std::vector<uint16_t> sorted_;
  std::vector<uint32_t> table_;  // symbol << 5 | length, 0 for a longer code
};

class LzssDecoder {
 public:
  explicit LzssDecoder(ByteSpan payload) : bits_(payload) {}

  bool Run(MutableByteSpan out) {
    size_t o = 0;
    uint32_t itemsLeft = 0;
    while (o < out.size()) {
      if (itemsLeft == 0) {
        itemsLeft = bits_.Get(16);
        // A count of 0 is refused before it could wrap at the decrement. Zeros read past the end
        // of the payload also fail here when a new block is due.
        if (itemsLeft == 0 || !ReadCodes()) return false;
      }
      --itemsLeft;
      const int symbol = items_.Read(bits_);
      if (symbol < 0) return false;
      if (symbol < kFirstMatchSymbol) {
        out[o++] = static_cast<uint8_t>(symbol);
        continue;
      }
      const size_t length = static_cast<size_t>(symbol - kMatchSymbolBias);
      const int c = distances_.Read(bits_);
      if (c < 0) return false;
      const size_t distance = (c == 0 ? 0 : (1u << (c - 1)) + bits_.Get(c - 1)) + 1;
      // The copy must start within the output made so far and end within the destination. As o
      // never exceeds out.size(), the subtraction cannot wrap.
      if (distance > o || length > out.size() - o) return false;
      uint8_t* to = out.data() + o;
      const uint8_t* from = to - distance;
      o += length;
      if (distance >= 8 && o + 8 <= out.size()) {
        // Eight bytes at a time read only what is written already; the last may run up to 7
        // bytes past the copy, which later output overwrites.
        for (size_t k = 0; k < length; k += 8) std::memcpy(to + k, from + k, 8);
      } else {
        // Byte order matters for overlapping copies: at distance 1 each byte written is the source
        // of the next, which repeats the last byte.
        for (size_t k = 0; k < length; ++k) to[k] = from[k];
      }
    }
    return true;
  }

 private:
  bool ReadCodes() {
    Decoder lengths;
    // The operands run from left to right, and the order is that of the stream; the item lengths
    // can only be read with the code decoded just before them.
    return ReadLengthList(lengths, kLengthSymbols, kLengthCountBits, kLengthsSkipIndex) &&
           ReadItemLengths(lengths) &&
           ReadLengthList(distances_, kDistanceSymbols, kDistanceCountBits, kNoSkipIndex);
  }

  bool ReadLengthList(Decoder& decoder, int alphabet, int countBits, int skipIndex) {
    const auto n = static_cast<int>(bits_.Get(countBits));
    if (n == 0) return decoder.SetSingle(static_cast<int>(bits_.Get(countBits)), alphabet);
    if (n > alphabet) return false;
    std::vector<uint8_t> lengths(static_cast<size_t>(alphabet));
    for (int i = 0; i < n;) {
      int length = static_cast<int>(bits_.Get(3));
      if (length == 7) {
        // The bound on the length also ends a long row of one bits.
        while (bits_.Get(1) == 1)
          if (++length > kLongestCode) return false;
      }
      lengths[static_cast<size_t>(i++)] = static_cast<uint8_t>(length);
      if (i == skipIndex) {
        i += static_cast<int>(bits_.Get(2));  // zeros, which may reach beyond n
        if (i > alphabet) return false;
      }
    }
    return decoder.Build(lengths, 8);
  }

  bool ReadItemLengths(const Decoder& lengthsCode) {
    const auto n = static_cast<int>(bits_.Get(kItemCountBits));
    if (n == 0) return items_.SetSingle(static_cast<int>(bits_.Get(kItemCountBits)), kItemSymbols);
    if (n > kItemSymbols) return false;
    std::vector<uint8_t> lengths(kItemSymbols);
    for (int i = 0; i < n;) {
      const int symbol = lengthsCode.Read(bits_);
      if (symbol < 0) return false;
      if (symbol > 2) {
        // Symbols go up to 18, so the length is at most 16 and fits the arrays in Decoder.
        lengths[static_cast<size_t>(i++)] = static_cast<uint8_t>(symbol - 2);
        continue;
      }
      const int run = symbol == 0 ? 1
                      : symbol == 1 ? static_cast<int>(bits_.Get(4)) + 3
                                    : static_cast<int>(bits_.Get(kItemCountBits)) + 20;
      if (run > n - i) return false;
      i += run;  // the lengths are already 0
    }
    return items_.Build(lengths, 12);
  }

  BitReader bits_;
  Decoder items_;
  Decoder distances_;
};

}  // namespace

// An empty source gives an empty result, as no block is sent.
Bytes CompressLZSS(ByteSpan source) { return LzssEncoder(source).Run(); }

// The code lengths that the encoder would choose for these frequencies, at most 16 each; with
// fewer than two symbols in use they are all 0.
std::vector<uint8_t> LzssCodeLengths(std::span<const uint32_t> frequencies) {
  const int n = static_cast<int>(frequencies.size());
  // The builder keeps the frequencies of the inner nodes after those of the leaves.
  std::vector<uint32_t> nodes(frequencies.begin(), frequencies.end());
  nodes.resize(2 * frequencies.size());
  Code code(n);
  TreeBuilder(n, nodes).Build(code);
  return code.lengths;
}

// The destination size tells how many bytes the stream has to make; an empty one succeeds with 0.
// After -1 the destination may be partly written.
int32_t ExpandLZSS(ByteSpan payload, MutableByteSpan destination) {
  if (!LzssDecoder(payload).Run(destination)) return -1;
  return static_cast<int32_t>(destination.size());
}

}  // namespace zq
