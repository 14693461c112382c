/*
 * Reads and writes the block of entry rules, and drops a record that says nothing. The two layouts
 * differ only in how the default value is stored and in the padding after the filter, so one field
 * order serves both and must stay the same in the reader and the writer.
 */
#include "forms/format/display_record.h"

#include "foundation/numbers/extended_real.h"

namespace zq {
namespace {

constexpr size_t kDefaultValueFieldSize = 32;

bool HoldsNumber(const EntryLimit& limit) {
  return limit.kind == EntryLimit::kReal || limit.kind == EntryLimit::kTime;
}

// A kind, a spare byte and ten bytes of value.
EntryLimit ReadLimit(ByteReader& reader) {
  EntryLimit limit{.kind = reader.U8()};
  reader.Skip(1);
  // A reader of its own over the ten bytes, so the outer one moves past all of them whatever the
  // kind: a date uses six, a kind without a limit none.
  ByteReader value(reader.Take(kExtendedSize), reader.Order());
  if (HoldsNumber(limit)) limit.number = ReadExtended(value);
  if (limit.kind == EntryLimit::kDate) {
    limit.day = value.I16();
    limit.month = value.I16();
    limit.year = value.I16();
  }
  return limit;
}

void WriteLimit(ByteWriter& writer, const EntryLimit& limit) {
  writer.U8(limit.kind);
  writer.Zeros(1);
  // Taken before the value is written, so the padding fills what the kind leaves over, four bytes
  // after a date.
  const size_t end = writer.Position() + kExtendedSize;
  if (HoldsNumber(limit)) WriteExtended(writer, limit.number);
  if (limit.kind == EntryLimit::kDate) {
    for (const int16_t part : {limit.day, limit.month, limit.year}) writer.I16(part);
  }
  writer.PadTo(end);
}

}  // namespace

void DisposeDisplayFormatRecord(std::optional<DisplayFormatRecord>& record, bool ofVariable) {
  if (!record) return;
  DisplayFormatRecord blank;
  // An enterable field is the normal case and needs no record, while a variable that is enterable
  // must keep its record to say so.
  blank.enterable = !ofVariable;
  blank.spareBytes = {record->spareBytes[0], 0, record->spareBytes[2]};
  if (*record == blank) record.reset();
}

DisplayFormatRecord ReadDisplayRecord(ByteReader& reader, DisplayRecordLayout layout) {
  const bool flat = layout == DisplayRecordLayout::kFlat;
  DisplayFormatRecord record;
  record.choiceListId = reader.I16();
  record.hasChoiceList = reader.Flag();
  record.spareBytes[0] = reader.U8();
  record.allowedListId = reader.I16();
  record.spareBytes[1] = reader.U8();
  record.hasScrollBar = reader.Flag();
  record.refusedListId = reader.I16();
  // Each limit takes 12 bytes: the maximum stands at bytes 10 to 21, the minimum at 22 to 33, and
  // the enterable flag follows at 34.
  record.maximum = ReadLimit(reader);
  record.minimum = ReadLimit(reader);
  record.enterable = reader.Flag();
  record.spareBytes[2] = reader.U8();
  // For "abc" the flat layout takes up the whole 32-byte field, the chunk only the length byte and
  // three characters.
  record.defaultValue = flat ? reader.PTextField(kDefaultValueFieldSize) : reader.PText();
  record.entryFilter = reader.PText();
  if (flat) reader.AlignEven();
  return record;
}

void WriteDisplayRecord(ByteWriter& writer, const DisplayFormatRecord& record,
                        DisplayRecordLayout layout) {
  const bool flat = layout == DisplayRecordLayout::kFlat;
  writer.I16(record.choiceListId);
  writer.Flag(record.hasChoiceList);
  writer.U8(record.spareBytes[0]);
  writer.I16(record.allowedListId);
  writer.U8(record.spareBytes[1]);
  writer.Flag(record.hasScrollBar);
  writer.I16(record.refusedListId);
  WriteLimit(writer, record.maximum);
  WriteLimit(writer, record.minimum);
  writer.Flag(record.enterable);
  writer.U8(record.spareBytes[2]);
  if (flat) {
    writer.PTextField(record.defaultValue, kDefaultValueFieldSize);
  } else {
    writer.PText(record.defaultValue);
  }
  writer.PText(record.entryFilter);
  if (flat) writer.AlignEven();
}

}  // namespace zq
