/*
 * Turns a string of 9-byte patches into damaged copies of a specimen's files. Each patch picks a
 * region by landmark, and an edit changes the bytes at an offset in it, on top of what earlier
 * patches did. Regions and copied bytes come from the untouched specimen, so they stay the same
 * however much the copies change. Checksums are mended last, once the data are final.
 */
#include "hostile/patches.h"

#include "foundation/memory/byte_blocks.h"
#include "platform/memory/byte_reader.h"
#include "platform/memory/byte_writer.h"
#include "storage/format/record_format.h"

namespace zq::hostile {
namespace {

const Region& Pick(const Specimen& specimen, uint8_t landmark, uint8_t which) {
  const auto* regions = &specimen.At(Landmark(landmark % int(Landmark::kCount)));
  // Falls back to the whole file if the specimen has no such landmark; that list must not be
  // empty, or the modulo below divides by zero.
  if (regions->empty()) regions = &specimen.At(Landmark::kWholeFile);
  return (*regions)[which % regions->size()];
}

void ApplyPatch(const Specimen& specimen, ByteReader& patch, std::vector<SpecimenFile>& files) {
  // Read in a statement of its own, as two reads in one argument list would have no fixed order.
  const uint8_t landmark = patch.U8();
  const Region& region = Pick(specimen, landmark, patch.U8());
  // In a region too large for 16 bits the offset counts in larger steps.
  const size_t offset = region.offset + patch.U16() * (1 + region.size / 0x10000) % region.size;
  const auto edit = Edit(patch.U8() % int(Edit::kCount));
  const uint32_t value = patch.U32();
  const Region& other = Pick(specimen, uint8_t(value), uint8_t(value >> 8));

  Bytes& content = files[region.file].content;
  // An earlier patch may have cut the file short of this region.
  if (offset >= content.size()) return;
  ByteReader old(ByteSpan(content).subspan(offset), region.order);
  ByteWriter out(region.order);
  switch (edit) {
    case Edit::kSetByte: out.U8(uint8_t(value)); break;
    case Edit::kSetWord: out.U16(uint16_t(value)); break;
    case Edit::kSetLong: out.U32(value); break;
    // The low byte counts as signed: a value of 0xFF subtracts 1, and a word of 0 wraps to 0xFFFF.
    case Edit::kAddToWord: out.U16(uint16_t(old.U16() + int8_t(value))); break;
    case Edit::kAddToLong: out.U32(old.U32() + int16_t(value)); break;
    case Edit::kPointAt: out.I32(other.address); break;
    case Edit::kCopyFrom:
      out.Append(ByteSpan(specimen.files[other.file].content).subspan(other.offset, other.size));
      break;
    case Edit::kFill: out.Append(Bytes(1 + uint8_t(value >> 8), uint8_t(value))); break;
    case Edit::kRepeat: {
      // A value of 0x0203 takes 4 * (1 + 3) = 16 bytes and writes them 2 + 2 = 4 times.
      const ByteSpan pattern = old.Take(4 * (1 + value % 16));
      for (int times = 2 + (value >> 8) % 4095; times > 0; --times) out.Append(pattern);
      break;
    }
    // Reached for kTruncate; the modulo above rules out kCount.
    default: return content.resize(offset);
  }
  // An edit overwrites and doesn't lengthen the file: a long set 2 bytes before the end stores
  // just its first 2 bytes.
  const size_t count = std::min(out.View().size(), content.size() - offset);
  std::ranges::copy(out.View().first(count), content.begin() + offset);
}

void MendChecksum(MutableByteSpan record, ByteSpan soundRecord) {
  RecordHeader header = RecordHeader::Decode(record);
  const ByteSpan rest = record.subspan(RecordHeader::kSize);
  // A checksum that differs from the sound one was itself patched, and that damage is kept. A
  // length outside the record's remaining bytes leaves no data to sum.
  if (!header.HasKnownMarker() || header.checksum != RecordHeader::Decode(soundRecord).checksum ||
      header.length < 0 || header.length > std::ssize(rest)) {
    return;
  }
  const ByteSpan data = rest.first(header.length);
  if (header.ChecksumMatches(data)) return;
  header.checksum = XorFoldChecksum(data);
  if (!header.ChecksumMatches(data)) header.checksum = SwapBytes(header.checksum);
  std::ranges::copy(header.Encode(), record.begin());
}

}  // namespace

std::vector<SpecimenFile> ApplyPatches(const Specimen& specimen, ByteSpan patches,
                                       bool mendsChecksums) {
  std::vector<SpecimenFile> files = specimen.files;
  // A tail shorter than a patch is ignored: 20 bytes make 2 patches.
  for (ByteReader in(patches, kNativeOrder); in.Remaining() >= kPatchSize;) {
    ApplyPatch(specimen, in, files);
  }
  if (!mendsChecksums) return files;
  for (const Region& header : specimen.At(Landmark::kRecordHeader)) {
    const MutableByteSpan content = files[header.file].content;
    if (header.offset + header.size > std::ssize(content)) continue;
    MendChecksum(content.subspan(header.offset),
                 ByteSpan(specimen.files[header.file].content).subspan(header.offset));
  }
  return files;
}

Bytes RandomPatch(std::mt19937& random) {
  const auto any = [&] { return uint32_t(random()); };
  const uint32_t power = 1U << any() % 32;
  // Small counts, 0 to -3 as wrapped unsigned numbers, powers of two and their predecessors, and
  // numbers just below INT32_MAX. Braced lists are evaluated left to right, so a seed gives the
  // same patch each time.
  const uint32_t values[] = {any(), any() % 32, 0 - any() % 4,
                             power, power - 1,  INT32_MAX - any() % 600};
  const uint32_t offsets[] = {any(), any() % 256 * 2, any() % 24 * 2, any() % 8 * 4};
  ByteWriter out(kNativeOrder);
  // Resources are many, and unlike one another.
  out.U8(any() % 8 == 0 ? uint8_t(Landmark::kResource) : any() % int(Landmark::kCount));
  out.U8(uint8_t(any()));
  out.U16(uint16_t(offsets[any() % std::size(offsets)]));
  out.U8(any() % int(Edit::kCount));
  // The writes follow the order in which ApplyPatch reads: 1 + 1 + 2 + 1 + 4 = 9 bytes.
  out.U32(values[any() % std::size(values)]);
  return out.Finish();
}

}  // namespace zq::hostile
