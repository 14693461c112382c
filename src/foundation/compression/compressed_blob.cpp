#include "foundation/compression/compressed_blob.h"

#include <array>
#include <bit>
#include <cstring>
#include <string_view>

#if defined(__x86_64__)
#include <immintrin.h>
#elif defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "foundation/compression/lz3a_coder.h"
#include "foundation/compression/lzss_coder.h"
#include "platform/memory/byte_reader.h"
#include "platform/memory/byte_writer.h"

namespace zq {

namespace {

constexpr std::string_view kBlobTag = "KoXe";
constexpr std::string_view kLZSSTag = "LZSS";
constexpr std::string_view kLZ3aTag = "LZ3a";
constexpr uint32_t kStoredBlock = 0;
// Room made ahead for the expanded value, at most this many bytes for each stored one: a size that
// claims more is only believed as the blocks deliver it.
constexpr size_t kMostReservedPerStoredByte = 64;
constexpr uint32_t kCodedBlock = 1;
// What the payload checksum of a stored block holds; it is never read.
constexpr uint32_t kUnusedChecksum = 0;

using Compressor = Bytes (*)(ByteSpan source);
using Expander = int32_t (*)(ByteSpan payload, MutableByteSpan destination);

struct Coder {
  std::string_view tag;
  Compressor compress;
  Expander expand;
};

constexpr Coder kLZSSCoder{kLZSSTag, CompressLZSS, ExpandLZSS};
constexpr Coder kLZ3aCoder{kLZ3aTag, [](ByteSpan source) { return CompressLZ3a(source); },
                           ExpandLZ3a};

const Coder* CoderOfTag(std::string_view tag) {
  if (tag == kLZSSTag) return &kLZSSCoder;
  if (tag == kLZ3aTag) return &kLZ3aCoder;
  return nullptr;
}

void CompressBlobBlock(ByteWriter& out, ByteSpan plain, const Coder& coder) {
  const uint32_t plainSum = ComputeBlobChecksum(0, plain);
  const Bytes coded = coder.compress(plain);
  const bool pays = coded.size() + kCompressedBlockHeaderSize <= plain.size();
  const ByteSpan payload = pays ? ByteSpan(coded) : plain;
  out.U32(static_cast<uint32_t>(payload.size()));
  out.U32(plainSum);
  out.U32(pays ? ComputeBlobChecksum(0, payload) : kUnusedChecksum);
  out.U32(pays ? kCodedBlock : kStoredBlock);
  out.Append(payload);
}

// Appends the plain bytes of the next block, of `length`, to out; 0 or a negative code.
int32_t ExpandBlobBlock(ByteReader& in, const Coder& coder, size_t length, Bytes& out) {
  const uint32_t payloadLength = in.U32();
  const uint32_t plainSum = in.U32();
  const uint32_t payloadSum = in.U32();
  const uint32_t coded = in.U32();
  const ByteSpan payload = in.Take(payloadLength);
  if (!in.Ok() || (coded != kCodedBlock && coded != kStoredBlock)) return kBlobPayloadDamaged;
  const size_t at = out.size();
  if (coded == kStoredBlock) {
    if (payload.size() != length || ComputeBlobChecksum(0, payload) != plainSum)
      return kBlobPayloadDamaged;
    out.insert(out.end(), payload.begin(), payload.end());
    return 0;
  }
  if (ComputeBlobChecksum(0, payload) != payloadSum) return kBlobPayloadDamaged;
  out.resize(at + length);
  const MutableByteSpan plain(out.data() + at, length);
  const int32_t made = coder.expand(payload, plain);
  if (made < 0 || static_cast<size_t>(made) != length || ComputeBlobChecksum(0, plain) != plainSum)
    return kBlobExpansionFailed;
  return 0;
}

constexpr int kChains = 8;
constexpr size_t kStep = 4 * kChains;  // the bytes of one step of every chain

#if defined(__x86_64__)
// Byte k of each word turned by `bytes` bytes is byte (k + bytes) mod 4 of the word, in both halves
// of the register.
constexpr std::array<uint8_t, kStep> TurnOrder(size_t bytes) {
  constexpr size_t kWord = sizeof(uint32_t);
  constexpr size_t kHalf = kStep / 2;  // a shuffle picks bytes within its half
  std::array<uint8_t, kStep> order{};
  for (size_t k = 0; k < order.size(); ++k)
    order[k] = static_cast<uint8_t>((k % kHalf) / kWord * kWord + (k + bytes) % kWord);
  return order;
}
alignas(kStep) constexpr std::array<uint8_t, kStep> kTurnBy8 = TurnOrder(1);
alignas(kStep) constexpr std::array<uint8_t, kStep> kTurnBy16 = TurnOrder(2);
alignas(kStep) constexpr std::array<uint8_t, kStep> kTurnBy24 = TurnOrder(3);

// The chains' steps four at a time, in one register of the eight chains. Four turns by 8 bring a
// word back to where it was, so four steps xor each chain with their words turned by 24, 16 and 8
// and the last one as it is; a turn by a whole byte is a shuffle of each word's bytes. Only where
// the processor has the instructions; written out, not with lambdas, which would not have them.
[[gnu::target("avx2")]] void ChainStepsWide(const uint8_t* p, size_t steps,
                                            std::array<uint32_t, kChains>& chains) {
  const __m256i by8 = _mm256_load_si256(reinterpret_cast<const __m256i*>(kTurnBy8.data()));
  const __m256i by16 = _mm256_load_si256(reinterpret_cast<const __m256i*>(kTurnBy16.data()));
  const __m256i by24 = _mm256_load_si256(reinterpret_cast<const __m256i*>(kTurnBy24.data()));
  __m256i x = _mm256_setzero_si256();
  constexpr size_t kFour = 4;
  size_t step = 0;
  for (; step + kFour <= steps; step += kFour, p += kFour * kStep) {
    const auto* words = reinterpret_cast<const __m256i*>(p);
    const __m256i first =
        _mm256_xor_si256(_mm256_shuffle_epi8(_mm256_loadu_si256(words), by24),
                         _mm256_shuffle_epi8(_mm256_loadu_si256(words + 1), by16));
    const __m256i last = _mm256_xor_si256(_mm256_shuffle_epi8(_mm256_loadu_si256(words + 2), by8),
                                          _mm256_loadu_si256(words + 3));
    x = _mm256_xor_si256(x, _mm256_xor_si256(first, last));
  }
  for (; step < steps; ++step, p += kStep)
    x = _mm256_xor_si256(_mm256_shuffle_epi8(x, by8),
                         _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p)));
  _mm256_storeu_si256(reinterpret_cast<__m256i*>(chains.data()), x);
}

bool HasWideChecksum() {
  static const bool wide = __builtin_cpu_supports("avx2");
  return wide;
}
#endif

// The chains' steps one at a time.
void ChainStepsNarrow(const uint8_t* p, size_t steps, std::array<uint32_t, kChains>& chains) {
#if defined(__SSE2__)
  const auto turnBack = [](__m128i x) {
    return _mm_or_si128(_mm_srli_epi32(x, 8), _mm_slli_epi32(x, 24));
  };
  __m128i low = _mm_setzero_si128();
  __m128i high = _mm_setzero_si128();
  for (size_t step = 0; step < steps; ++step, p += kStep) {
    low = _mm_xor_si128(turnBack(low), _mm_loadu_si128(reinterpret_cast<const __m128i*>(p)));
    high = _mm_xor_si128(turnBack(high), _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16)));
  }
  _mm_storeu_si128(reinterpret_cast<__m128i*>(chains.data()), low);
  _mm_storeu_si128(reinterpret_cast<__m128i*>(chains.data() + 4), high);
#else
  chains.fill(0);
  for (size_t step = 0; step < steps; ++step, p += kStep)
    for (int chain = 0; chain < kChains; ++chain)
      chains[chain] =
          std::rotr(chains[chain], 8) ^ LoadInteger<uint32_t>(p + 4 * chain, kNativeOrder);
#endif
}

}  // namespace

// Each of the n words ends rotated by the count of words from it to the end, itself included, and
// start by n, all xored. So eight chains, each of every eighth word and turned by 8 a step, then
// turned by what is left of their words' turns, give the sum without waiting on one chain. A turn
// by 8 of a word is a turn back by 8 of its bytes reversed, so the chains take the words in the
// machine's order and are reversed once at the end.
uint32_t ComputeBlobChecksum(uint32_t start, ByteSpan bytes, ChecksumWidth width) {
  const uint8_t* p = bytes.data();
  const size_t words = bytes.size() / 4;
  const size_t steps = words / kChains;
  std::array<uint32_t, kChains> chains{};
#if defined(__x86_64__)
  if (width == ChecksumWidth::kWide && HasWideChecksum()) {
    ChainStepsWide(p, steps, chains);
  } else {
    ChainStepsNarrow(p, steps, chains);
  }
#else
  (void)width;
  ChainStepsNarrow(p, steps, chains);
#endif
  p += kStep * steps;
  uint32_t x = std::rotl(start, static_cast<int>((kChains * steps) % 32));
  for (int chain = 0; chain < kChains; ++chain)
    x ^= std::rotl(SwapBytes(chains[chain]), kChains - chain);
  for (size_t i = kChains * steps; i < words; ++i, p += 4)
    x = std::rotl(x ^ LoadInteger<uint32_t>(p, ByteOrder::kBig), 1);
  for (const uint8_t* end = bytes.data() + bytes.size(); p < end; ++p) x = std::rotl(x ^ *p, 1);
  return x;
}

// The packed form is written over the plain bytes already packed, as long as each block's header
// and payload end before the next block to read, so that a large BLOB is packed without a second
// buffer of its size; from the first block that would pass that point, the rest is built apart.
int32_t CompressBlob(CompressionMethod method, Bytes& blob) {
  const Coder& coder = method == CompressionMethod::kLZ3a ? kLZ3aCoder : kLZSSCoder;
  if (blob.size() < kSmallestCompressible) return kBlobTooSmall;
  if (AsText(ByteSpan(blob).first(kBlobTag.size())) == kBlobTag) return kBlobAlreadyCompressed;
  ByteWriter apart(ByteOrder::kBig);
  size_t kept = 0;  // the packed bytes written over the blob
  for (size_t at = 0; at < blob.size(); at += kCompressedBlockSize) {
    const ByteSpan plain =
        ByteSpan(blob).subspan(at, std::min(kCompressedBlockSize, blob.size() - at));
    ByteWriter packed(ByteOrder::kBig);
    packed.Reserve(kCompressedHeaderSize + kCompressedBlockHeaderSize + plain.size());
    if (at == 0) {
      packed.Text(kBlobTag);
      packed.Text(coder.tag);
      packed.U32(static_cast<uint32_t>(blob.size()));
    }
    CompressBlobBlock(packed, plain, coder);
    if (apart.Position() == 0 && kept + packed.Position() <= at + plain.size()) {
      std::memcpy(blob.data() + kept, packed.View().data(), packed.Position());
      kept += packed.Position();
      continue;
    }
    if (apart.Position() == 0) {
      // At most every block left stored, behind its header.
      const size_t blocks = (blob.size() - at + kCompressedBlockSize - 1) / kCompressedBlockSize;
      apart.Reserve(kept + kCompressedHeaderSize + blocks * kCompressedBlockHeaderSize +
                    blob.size() - at);
      apart.Append(ByteSpan(blob).first(kept));
    }
    apart.Append(packed.View());
  }
  if (apart.Position() > 0) {
    blob = apart.Finish();
  } else {
    blob.resize(kept);
    ReleaseRoomPastBytes(blob);
  }
  return static_cast<int32_t>(blob.size());
}

int32_t ExpandBlob(Bytes& blob) {
  if (blob.size() < kCompressedHeaderSize + kCompressedBlockHeaderSize) return kBlobNotCompressed;
  ByteReader in(blob, ByteOrder::kBig);
  if (in.Text(kBlobTag.size()) != kBlobTag) return kBlobNotCompressed;
  const Coder* coder = CoderOfTag(in.Text(4));
  if (coder == nullptr) return kBlobUnknownMethod;
  const uint32_t full = in.U32();
  // Each block takes at least its header, so a size that claims more blocks than there is room
  // for is damage, found before anything is made.
  const uint64_t blocks = (uint64_t{full} + kCompressedBlockSize - 1) / kCompressedBlockSize;
  if (!in.Holds(static_cast<int64_t>(blocks), kCompressedBlockHeaderSize))
    return kBlobPayloadDamaged;
  Bytes plain;
  ReserveBytes(plain, std::min<size_t>(full, kMostReservedPerStoredByte * blob.size()));
  for (size_t done = 0; done < full; done += kCompressedBlockSize) {
    const int32_t code =
        ExpandBlobBlock(in, *coder, std::min<size_t>(kCompressedBlockSize, full - done), plain);
    if (code != 0) return code;
  }
  blob = std::move(plain);
  return static_cast<int32_t>(full);
}

BlobCompressionInfo ReadBlobCompressionInfo(ByteSpan blob) {
  BlobCompressionInfo info;
  info.currentSize = info.expandedSize = static_cast<uint32_t>(blob.size());
  if (blob.size() <= kCompressedHeaderSize + kCompressedBlockHeaderSize) return info;
  ByteReader in(blob, ByteOrder::kBig);
  if (in.Text(kBlobTag.size()) != kBlobTag) return info;
  const std::string_view method = in.Text(4);
  info.method = method == kLZSSTag   ? CompressionMethod::kLZSS
                : method == kLZ3aTag ? CompressionMethod::kLZ3a
                                     : CompressionMethod::kNone;
  info.expandedSize = in.U32();
  return info;
}

}  // namespace zq
