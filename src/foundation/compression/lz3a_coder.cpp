#include "foundation/compression/lz3a_coder.h"

#include <array>
#include <cstring>
#include <string_view>

namespace zq {

namespace {

constexpr std::string_view kStartString = "123456789012345678";
constexpr size_t kStart = kStartString.size();  // where the text begins in the work buffer
constexpr size_t kFlagBytes = 4;
constexpr uint8_t kFlagCoded = 0;
constexpr uint8_t kFlagCopied = 1;
constexpr int kWays = 8;
constexpr int kShortest = 3;
constexpr int kLongest = 18;
// While this much input is left, 16 items can be coded without looking at the end.
constexpr size_t kGroupReach = 16 * kLongest;
constexpr uint32_t kFreshControl = 0xFFFF0000;
constexpr uint32_t kItemBit = 1u << 16;

uint32_t LineOf(const uint8_t* p) {
  const uint32_t x = (uint32_t{p[0]} << 8) ^ (uint32_t{p[1]} << 4) ^ p[2];
  return ((40543u * x) >> 4) & 511;
}

// Positions in a work buffer that holds the start string and then the text; 0 is the string.
struct SlotTable {
  std::array<uint32_t, 512 * kWays> slots{};
  uint32_t cycle = 0;

  void Enter(uint32_t line, uint32_t position) {
    slots[line * kWays + cycle] = position;
    cycle = (cycle + 1) % kWays;
  }
};

constexpr int kNoLine = -1;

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
    const uint8_t* here = &text_[p];
    const uint32_t line = LineOf(here);
    int best = 0;
    int bestWay = 0;
    for (int way = 0; way < kWays && best < kLongest; ++way) {
      const uint8_t* q = &text_[table_.slots[line * kWays + way]];
      if (q[best] != here[best]) continue;
      int length = 0;
      while (length < kLongest && q[length] == here[length]) ++length;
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

  Bytes work(kStart + destination.size());
  std::memcpy(work.data(), kStartString.data(), kStart);
  const size_t limit = work.size();
  SlotTable table;
  const size_t end = payload.size();
  size_t in = kFlagBytes;
  size_t o = kStart;
  int literals = 0;  // since the last entry, 0 to 2
  while (in < end) {
    if (in + 2 > end) return kFailed;
    uint32_t control = payload[in] | (uint32_t{payload[in + 1]} << 8);
    in += 2;
    for (int item = 0; item < 16 && in < end; ++item, control >>= 1) {
      if ((control & 1) == 0) {
        if (o >= limit) return kFailed;
        work[o++] = payload[in++];
        if (++literals == 3) {
          table.Enter(LineOf(&work[o - 3]), static_cast<uint32_t>(o - 3));
          literals = 2;
        }
        continue;
      }
      if (in + 2 > end) return kFailed;
      const uint32_t slot = ((payload[in] & 0xF0u) << 4) | payload[in + 1];
      const size_t length = (payload[in] & 0x0Fu) + kShortest;
      in += 2;
      if (o + length > limit) return kFailed;
      const size_t start = o;
      size_t from = table.slots[slot];  // always before o
      for (size_t i = 0; i < length; ++i) work[o++] = work[from++];
      if (literals > 0) {
        const size_t back = start - static_cast<size_t>(literals);
        table.Enter(LineOf(&work[back]), static_cast<uint32_t>(back));
        if (literals == 2) table.Enter(LineOf(&work[start - 1]), static_cast<uint32_t>(start - 1));
        literals = 0;
      }
      table.Enter(slot / kWays, static_cast<uint32_t>(start));
    }
  }
  const size_t made = o - kStart;
  if (made > 0) std::memcpy(destination.data(), work.data() + kStart, made);
  return static_cast<int32_t>(made);
}

}  // namespace zq
