/*
 * Names indexes for error messages and carries out the repairs that an alert offers, directly on
 * the open data file. The repairs only mark indexes; the rebuilding happens elsewhere.
 */
#include "storage/access/error_remedies.h"

#include "storage/access/data_access.h"
#include "storage/cache/record_cache.h"
#include "storage/format/record_format.h"
#include "storage/structure/structure.h"

namespace zq {

std::string IndexName(int index) {
  if (index < 1 || index > IndexCount()) return {};
  const KeyPath& path = gDataFile->indexes[index].path;
  std::string name = "[" + TableName(path.table).ToString() + "]";
  // Each pass locates one step deeper, with the first `depth` subfields. A path with field A of
  // table T and subfield B gives "[T]A" at depth 0 and "'B" at depth 1. A step that cannot be
  // located is left out.
  for (size_t depth = 0; depth <= path.subfields.size(); ++depth) {
    const FieldLocation step =
        LocateField(path.table, path.field, std::span(path.subfields).first(depth));
    if (step) name += (depth > 0 ? "'" : "") + step.Descriptor().name.ToString();
  }
  return name;
}

void MarkIndexForRebuild(int index) {
  if (index >= 1 && index <= IndexCount()) gDataFile->indexes[index].markedForRebuild = true;
}

Error DropDamagedRecord(int table, int32_t record) {
  DataFile& file = *gDataFile;
  const Result<AddressEntry> entry = file.RecordAddress(table, record);
  if (!entry || entry->address < 0) return entry.GetError();

  // The entry may be what is damaged, and lead to something else.
  std::array<uint8_t, RecordHeader::kSize> stored;
  if (file.CanHoldItem(entry->address, stored.size()) &&
      !file.ReadAtRecordAddress(entry->address, stored)) {
    const RecordHeader header = RecordHeader::Decode(stored);
    const bool own = header.HasKnownMarker() && header.table == table && header.record == record;
    const Bytes noMarker(sizeof header.marker);
    // The marker is wiped only if the header names this very table and record, so a wrong address
    // cannot destroy another record. A failed write returns before the number is freed.
    if (Error error = own ? file.WriteAtRecordAddress(entry->address, noMarker) : kNoErr)
      return error;
  }
  if (Error error = file.LinkFreeRecord(table, record)) return error;
  UncacheRecordShared(record, table);
  MarkTableDirty(table);
  // Or-ing keeps the marks that other indexes already carry.
  for (DataIndex& index : file.indexes) index.markedForRebuild |= index.path.table == table;
  return kNoErr;
}

}  // namespace zq
