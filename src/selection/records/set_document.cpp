/*
 * Converts a named set to its document bytes and back, and fits a decoded set to the size of the
 * table.
 */
#include "selection/records/set_document.h"

#include <algorithm>

#include "platform/memory/byte_reader.h"
#include "platform/memory/byte_writer.h"

namespace zq {
namespace {

size_t BitBytesFor(int32_t count) { return static_cast<size_t>(count / 8) + 2; }

}  // namespace

Bytes EncodeSetDocument(const SetDocument& document) {
  ByteWriter out(ByteOrder::kBig);
  out.I32(document.currentRecord);
  out.I32(document.bits.Size());
  Bytes bits = document.bits.ToBytes();
  // Pads to the length the format asks for: 10 records take 3 bytes, though 2 would hold them.
  bits.resize(BitBytesFor(document.bits.Size()));
  out.Append(bits);
  return out.Finish();
}

Result<SetDocument> DecodeSetDocument(ByteSpan bytes, int32_t tableRecords) {
  ByteReader in(bytes, ByteOrder::kBig);
  SetDocument document{.currentRecord = in.I32()};
  const int32_t count = in.I32();
  // Measured by the document's own count, so a cut-off document fails even when a small table
  // needs fewer bits.
  if (!in.Ok() || count < 0 || BitBytesFor(count) > in.Remaining()) return kErrEndOfFile;
  const int32_t kept = std::clamp(count, 0, std::max(tableRecords, 0));
  document.bits = RecordBitset::FromBytes(in.Take(BitBytesFor(kept)), kept);
  document.bits.Resize(std::max(tableRecords, 0));
  // Compared with kept: for 100 records read into a table of 200, a current record of 150 becomes
  // -1.
  if (document.currentRecord < 0 || document.currentRecord >= kept) document.currentRecord = -1;
  return document;
}

}  // namespace zq
