#include "foundation/compression/lz3a_coder.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <string_view>
#include <type_traits>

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
constexpr uint32_t kFreshControl = 0xFFFF0000;
constexpr uint32_t kItemBit = 1u << 16;

uint32_t LineOf(const uint8_t* p) {
  const uint32_t x = (uint32_t{p[0]} << 8) ^ (uint32_t{p[1]} << 4) ^ p[2];
  return ((40543u * x) >> 4) & (kLines - 1);
}

// Positions in a work buffer that holds the start string and then the text; 0 is the string.
// The loops' counters are of other types than the slots, so that storing a slot is not taken to
// change them.
struct SlotTable {
  std::array<uint32_t, kLines * kWays> slots{};
  size_t cycle = 0;

  void Enter(uint32_t line, uint32_t position) {
    slots[line * kWays + cycle] = position;
    cycle = (cycle + 1) % kWays;
  }
};

constexpr int64_t kNoLine = -1;

uint64_t Load64(const uint8_t* p) {
  uint64_t value;
  std::memcpy(&value, p, sizeof value);
  return value;
}

uint16_t Load16(const uint8_t* p) {
  uint16_t value;
  std::memcpy(&value, p, sizeof value);
  return value;
}

// How many of the bytes at q and p agree from the first, at most the longest copy: a word at a
// time.
int MatchLength(const uint8_t* q, const uint8_t* p) {
  constexpr int kWord = 8;
  for (int at = 0; at < 2 * kWord; at += kWord) {
    const uint64_t differ = Load64(q + at) ^ Load64(p + at);
    if (differ != 0) return at + std::countr_zero(differ) / kWord;
  }
  const uint32_t differ = Load16(q + 2 * kWord) ^ Load16(p + 2 * kWord);
  return differ != 0 ? 2 * kWord + std::countr_zero(differ) / kWord : kLongest;
}

class Lz3aEncoder {
 public:
  explicit Lz3aEncoder(ByteSpan source) : size_(source.size()) {
    text_.resize(kStart + size_);
    std::memcpy(text_.data(), kStartString.data(), kStart);
    if (size_ > 0) std::memcpy(text_.data() + kStart, source.data(), size_);
    out_.resize(size_ + 40);
  }

  Bytes Run(ByteSpan source) {
    size_t o = kFlagBytes;  // the four flag bytes are zero
    controlAt_ = o;
    o += 2;
    const size_t end = kStart + size_;
    size_t p = kStart;
    while (true) {
      if (o > size_) return Unchanged(source);
      if (p + kGroupReach <= end) {
        for (int i = 0; i < 16; ++i) CodeItem(p, o);
      } else if (p + kLongest <= end) {
        CodeItem(p, o);
      } else if (p == end) {
        break;
      } else {
        out_[o++] = text_[p++];  // a tail literal: nothing after it is looked up
        EndItem(false, o);
      }
    }
    if (o == controlAt_ + 2) {
      o = controlAt_;
    } else {
      while (control_ >> 16) control_ >>= 1;
      StoreControl();
    }
    out_.resize(o);
    return std::move(out_);
  }

 private:
  static Bytes Unchanged(ByteSpan source) {
    Bytes out(kFlagBytes);
    out[0] = kFlagCopied;
    out.insert(out.end(), source.begin(), source.end());
    return out;
  }

  void CodeItem(size_t& p, size_t& o) {
    const uint8_t* here = text_.data() + p;
    const uint32_t line = LineOf(here);
    const uint32_t* ways = &table_.slots[line * kWays];
    // The longest match, the first way among equals. A slot can only do better than the best so
    // far if it agrees on the byte after it.
    int best = 0;
    int bestWay = 0;
    for (int way = 0; way < kWays && best < kLongest; ++way) {
      const uint8_t* q = text_.data() + ways[way];
      if (q[best] != here[best]) continue;
      const int length = MatchLength(q, here);
      if (length > best) {
        best = length;
        bestWay = way;
      }
    }
    const auto position = static_cast<uint32_t>(p);
    if (best < kShortest) {
      out_[o++] = here[0];
      if (pending2_ != kNoLine) table_.Enter(static_cast<uint32_t>(pending2_), position - 2);
      pending2_ = pending1_;
      pending1_ = line;
      p += 1;
      EndItem(false, o);
      return;
    }
    const uint32_t slot = line * kWays + bestWay;
    out_[o++] = static_cast<uint8_t>(((slot >> 4) & 0xF0) | (best - kShortest));
    out_[o++] = static_cast<uint8_t>(slot);
    if (pending1_ != kNoLine) {
      if (pending2_ != kNoLine) table_.Enter(static_cast<uint32_t>(pending2_), position - 2);
      table_.Enter(static_cast<uint32_t>(pending1_), position - 1);
      pending1_ = pending2_ = kNoLine;
    }
    table_.Enter(line, position);
    p += best;
    EndItem(true, o);
  }

  void EndItem(bool copy, size_t& o) {
    if (!copy) control_ &= ~kItemBit;
    control_ >>= 1;
    if (control_ >> 16) return;
    StoreControl();
    controlAt_ = o;
    o += 2;
    control_ = kFreshControl;
  }

  void StoreControl() {
    out_[controlAt_] = static_cast<uint8_t>(control_);
    out_[controlAt_ + 1] = static_cast<uint8_t>(control_ >> 8);
  }

  size_t size_;
  Bytes text_;
  Bytes out_;
  SlotTable table_;
  size_t controlAt_ = 0;
  uint64_t control_ = kFreshControl;
  int64_t pending1_ = kNoLine;
  int64_t pending2_ = kNoLine;
};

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
  std::array<uint32_t, kLines * kWays> slots{};
  size_t cycle = 0;
  ptrdiff_t literals = 0;  // since the last entry, 0 to 2
  const uint8_t* in = payload.data() + kFlagBytes;
  const uint8_t* const inEnd = payload.data() + payload.size();
  uint8_t* const first = destination.data();
  uint8_t* out = first;
  uint8_t* const outEnd = first + destination.size();

  const auto enter = [&](uint32_t line, const uint8_t* at) {
    slots[line * kWays + cycle] = static_cast<uint32_t>(at - first + kStart);
    cycle = (cycle + 1) % kWays;
  };
  // Each literal is entered when the two bytes after it are known, or at the next copy.
  const auto literal = [&] {
    *out++ = *in++;
    if (literals == 2) {
      enter(LineOf(out - 3), out - 3);
    } else {
      ++literals;
    }
  };
  // Checked (std::true_type): false when the item is cut short or its bytes would pass the
  // destination. Each form is made on its own, for its own loop.
  const auto copy = [&](auto checked) {
    if (checked && inEnd - in < 2) return false;
    const uint32_t slot = ((in[0] & 0xF0u) << 4) | in[1];
    const size_t length = (in[0] & 0x0Fu) + kShortest;
    in += 2;
    if (checked && size_t(outEnd - out) < length) return false;
    // Every slot holds the start string's first byte or a place already written.
    const uint32_t position = slots[slot];
    const bool fromStart = position < kStart;
    const uint8_t* from = fromStart ? kPaddedStart.data() + position : first + (position - kStart);
    uint8_t* start = out;
    if (!checked && (fromStart || start - from >= ptrdiff_t(kChunk))) {
      std::memcpy(start, from, kChunk);
      std::memcpy(start + kChunk, from + kChunk, kChunk);
    } else {
      for (size_t i = 0; i < length; ++i) start[i] = from[i];  // in order: the source may overlap
    }
    out += length;
    if (literals > 0) {
      enter(LineOf(start - literals), start - literals);
      if (literals == 2) enter(LineOf(start - 1), start - 1);
      literals = 0;
    }
    enter(slot / kWays, start);
    return true;
  };

  while (in < inEnd) {
    if (inEnd - in < 2) return kFailed;
    uint32_t control = in[0] | (uint32_t{in[1]} << 8);
    in += 2;
    if (size_t(inEnd - in) >= kGroupPayload && size_t(outEnd - out) >= kGroupReach + kWideCopy) {
      for (int item = 0; item < kGroupItems; ++item, control >>= 1) {
        if (control & 1) {
          copy(std::false_type());
        } else {
          literal();
        }
      }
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

Bytes CompressLZ3a(ByteSpan source) {
  Lz3aEncoder encoder(source);
  return encoder.Run(source);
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
