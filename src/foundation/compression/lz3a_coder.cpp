#include "foundation/compression/lz3a_coder.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <string_view>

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
struct SlotTable {
  std::array<uint32_t, kLines * kWays> slots{};
  uint32_t cycle = 0;

  void Enter(uint32_t line, uint32_t position) {
    slots[line * kWays + cycle] = position;
    cycle = (cycle + 1) % kWays;
  }
};

constexpr int kNoLine = -1;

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
    // The longest match, the first way among equals; one shorter than the shortest copy counts as
    // none. A slot can only do better than the best so far if it agrees on the byte after it.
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
      if (pending2_ != kNoLine) table_.Enter(pending2_, position - 2);
      pending2_ = pending1_;
      pending1_ = static_cast<int>(line);
      p += 1;
      EndItem(false, o);
      return;
    }
    const uint32_t slot = line * kWays + bestWay;
    out_[o++] = static_cast<uint8_t>(((slot >> 4) & 0xF0) | (best - kShortest));
    out_[o++] = static_cast<uint8_t>(slot);
    if (pending1_ != kNoLine) {
      if (pending2_ != kNoLine) table_.Enter(pending2_, position - 2);
      table_.Enter(pending1_, position - 1);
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
  uint32_t control_ = kFreshControl;
  int pending1_ = kNoLine;
  int pending2_ = kNoLine;
};

// The start string, then room for the wide copy of the longest item from its first byte.
constexpr std::array<uint8_t, kWideCopy> kPaddedStart = [] {
  std::array<uint8_t, kWideCopy> padded{};
  for (size_t i = 0; i < kStart; ++i) padded[i] = static_cast<uint8_t>(kStartString[i]);
  return padded;
}();

// Decodes straight into the destination. A group of 16 items is decoded without a check when the
// payload holds all of them and the destination has room for the longest of each and a wide
// copy beyond; the items near either end are checked one by one.
class Lz3aDecoder {
 public:
  Lz3aDecoder(ByteSpan payload, MutableByteSpan destination)
      : in_(payload.data() + kFlagBytes),
        inEnd_(payload.data() + payload.size()),
        first_(destination.data()),
        out_(destination.data()),
        outEnd_(destination.data() + destination.size()) {}

  // The bytes made, or -1 for a stream that reads past its end or writes past the destination.
  int32_t Run() {
    while (in_ < inEnd_) {
      if (inEnd_ - in_ < 2) return kFailed;
      uint32_t control = in_[0] | (uint32_t{in_[1]} << 8);
      in_ += 2;
      if (size_t(inEnd_ - in_) >= kGroupPayload &&
          size_t(outEnd_ - out_) >= kGroupReach + kWideCopy) {
        for (int item = 0; item < kGroupItems; ++item, control >>= 1) {
          if (control & 1) {
            Copy<false>();
          } else {
            Literal();
          }
        }
        continue;
      }
      for (int item = 0; item < kGroupItems && in_ < inEnd_; ++item, control >>= 1) {
        if (control & 1) {
          if (!Copy<true>()) return kFailed;
        } else {
          if (out_ == outEnd_) return kFailed;
          Literal();
        }
      }
    }
    return static_cast<int32_t>(out_ - first_);
  }

 private:
  static constexpr int32_t kFailed = -1;

  uint32_t PositionOf(const uint8_t* at) const {
    return static_cast<uint32_t>(at - first_ + kStart);
  }
  void Enter(const uint8_t* at) { table_.Enter(LineOf(at), PositionOf(at)); }

  // Each literal is entered when the two bytes after it are known, or at the next copy.
  void Literal() {
    *out_++ = *in_++;
    if (literals_ == 2) {
      Enter(out_ - 3);
    } else {
      ++literals_;
    }
  }

  // Checked: false when the item is cut short or its bytes would pass the destination.
  template <bool kChecked>
  bool Copy() {
    if (kChecked && inEnd_ - in_ < 2) return false;
    const uint32_t slot = ((in_[0] & 0xF0u) << 4) | in_[1];
    const size_t length = (in_[0] & 0x0Fu) + kShortest;
    in_ += 2;
    if (kChecked && size_t(outEnd_ - out_) < length) return false;
    // Every slot holds the start string's first byte or a place already written.
    const uint32_t position = table_.slots[slot];
    const bool fromStart = position < kStart;
    const uint8_t* from = fromStart ? kPaddedStart.data() + position : first_ + (position - kStart);
    uint8_t* start = out_;
    if (!kChecked && (fromStart || start - from >= ptrdiff_t(kChunk))) {
      std::memcpy(start, from, kChunk);
      std::memcpy(start + kChunk, from + kChunk, kChunk);
    } else {
      for (size_t i = 0; i < length; ++i) start[i] = from[i];  // in order: the source may overlap
    }
    out_ += length;
    if (literals_ > 0) {
      Enter(start - literals_);
      if (literals_ == 2) Enter(start - 1);
      literals_ = 0;
    }
    table_.Enter(slot / kWays, PositionOf(start));
    return true;
  }

  const uint8_t* in_;
  const uint8_t* inEnd_;
  uint8_t* first_;
  uint8_t* out_;
  uint8_t* outEnd_;
  SlotTable table_;
  int literals_ = 0;  // since the last entry, 0 to 2
};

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
  return Lz3aDecoder(payload, destination).Run();
}

}  // namespace zq
