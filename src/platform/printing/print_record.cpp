/*
 * Turns a PrintRecord into its 120 stored bytes and back. EncodePrintRecord and DecodePrintRecord
 * walk the same sections in the same sequence, so a field added, dropped or moved in one must
 * change in the other. The outer writer or reader carries the file's byte order, while the style
 * and the job go through a second, big-endian one. No state outlives a call.
 */
#include "platform/printing/print_record.h"

#include "platform/graphics/geometry_codec.h"

namespace zq {
namespace {

// Serves both the `info` and `printed` sections, 14 bytes each: three words and a rectangle.
// Vertical resolution comes before horizontal, as in ReadInfo.
void WriteInfo(ByteWriter& writer, const PrinterInfo& info) {
  writer.I16(info.device);
  writer.I16(info.verticalResolution);
  writer.I16(info.horizontalResolution);
  WriteRect(writer, info.page);
}

PrinterInfo ReadInfo(ByteReader& reader) {
  PrinterInfo info;
  info.device = reader.I16();
  info.verticalResolution = reader.I16();
  info.horizontalResolution = reader.I16();
  info.page = ReadRect(reader);
  return info;
}

// Bytes that are kept as they are, whatever the order of the file.
template <size_t N>
void WriteKept(ByteWriter& writer, const std::array<uint8_t, N>& bytes) {
  writer.Append(bytes);
}
template <size_t N>
void ReadKept(ByteReader& reader, std::array<uint8_t, N>& bytes) {
  const ByteSpan taken = reader.Take(N);
  // A span of any other length leaves the array with what it held before.
  if (taken.size() == N) std::copy(taken.begin(), taken.end(), bytes.begin());
}

// The job is taken as it is stored: its words are big-endian whatever the order of the file.
void WriteJob(ByteWriter& writer, const PrintJob& job) {
  // With a little-endian file, version 3 is stored as 03 00, yet one copy here is still 00 01.
  ByteWriter big(ByteOrder::kBig);
  big.I16(job.firstPage);
  big.I16(job.lastPage);
  big.I16(job.copies);
  big.U8(static_cast<uint8_t>(job.spoolKind));
  big.U8(job.fromUser);
  big.U32(0);  // the idle procedure lives only in memory
  big.U32(job.fileName);
  big.I16(job.fileVolume);
  big.U8(job.fileVersion);
  big.U8(job.jobExtra);
  writer.Append(big.Finish());
}

PrintJob ReadJob(ByteReader& reader) {
  // 20 bytes: three words, two bytes, two longs, a word and two bytes. The count must match what
  // WriteJob appends, or `kept` would be read from the wrong place.
  ByteReader big(reader.Take(20), ByteOrder::kBig);
  PrintJob job;
  job.firstPage = big.I16();
  job.lastPage = big.I16();
  job.copies = big.I16();
  // Any nonzero byte reads as kSpooled, so a stored 2 is written back as 1.
  job.spoolKind = big.U8() == 0 ? SpoolKind::kDraft : SpoolKind::kSpooled;
  job.fromUser = big.U8();
  // Passes over the idle procedure's slot; `idleProc` stays empty in a decoded job.
  big.Skip(4);
  job.fileName = big.U32();
  job.fileVolume = big.I16();
  job.fileVersion = big.U8();
  job.jobExtra = big.U8();
  return job;
}

}  // namespace

Bytes EncodePrintRecord(const PrintRecord& record, ByteOrder order) {
  ByteWriter writer(order);
  writer.I16(record.version);
  WriteInfo(writer, record.info);
  WriteRect(writer, record.paper);
  // The style's words are not swapped: they are written big-endian whatever the order.
  ByteWriter style(ByteOrder::kBig);
  style.I16(record.style.device);
  style.I16(record.style.pageHeight);
  style.I16(record.style.pageWidth);
  style.U8(record.style.port);
  style.U8(record.style.feed);
  writer.Append(style.Finish());
  WriteInfo(writer, record.printed);
  writer.I16(record.bands.rowBytes);
  writer.I16(record.bands.bandHeight);
  writer.I16(record.bands.bandWidth);
  writer.I16(record.bands.deviceBytes);
  WriteKept(writer, record.bands.kept);
  WriteJob(writer, record.job);
  WriteKept(writer, record.kept);
  return writer.Finish();
}

Result<PrintRecord> DecodePrintRecord(ByteSpan bytes, ByteOrder order) {
  // Checked before any read, so the fixed offsets below hold: 62 + 20 + 38 = 120.
  if (bytes.size() != kPrintRecordSize) return kErrBadParameter;
  ByteReader reader(bytes, order);
  PrintRecord record;
  record.version = reader.I16();
  record.info = ReadInfo(reader);
  record.paper = ReadRect(reader);
  // Taking 8 bytes also moves the outer reader to offset 32, where `printed` starts.
  ByteReader style(reader.Take(8), ByteOrder::kBig);
  record.style.device = style.I16();
  record.style.pageHeight = style.I16();
  record.style.pageWidth = style.I16();
  record.style.port = style.U8();
  record.style.feed = style.U8();
  record.printed = ReadInfo(reader);
  record.bands.rowBytes = reader.I16();
  record.bands.bandHeight = reader.I16();
  record.bands.bandWidth = reader.I16();
  record.bands.deviceBytes = reader.I16();
  ReadKept(reader, record.bands.kept);
  record.job = ReadJob(reader);
  ReadKept(reader, record.kept);
  if (!reader.Ok()) return kErrBadParameter;
  return record;
}

}  // namespace zq
