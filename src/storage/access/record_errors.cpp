/*
 * Turns errors on records and indexes into reports that name the table, record, field or index
 * concerned, and carries out the repair that some alerts offer. The reporters build their text
 * from string resources and the structure's names, then pass it on with the code. Accepting an
 * offer leads either to DropDamagedRecord, which frees a record at once, or to
 * MarkIndexForRebuild, which just sets a flag on the index.
 */
#include "storage/access/record_errors.h"

#include "foundation/memory/handles.h"
#include "foundation/resources/indexed_strings.h"
#include "shell/process/scheduler.h"

#include "storage/access/data_access.h"
#include "storage/cache/record_cache.h"
#include "storage/format/record_format.h"
#include "storage/structure/structure.h"

namespace zq {
namespace {

constexpr StringItem kTableLabel{92, 7};
constexpr StringItem kRecordLabel{92, 8};
constexpr StringItem kFieldLabel{92, 9};
constexpr StringItem kIndexLabel{144, 3};
constexpr StringItem kRebuildIndexAction{144, 4};
constexpr StringItem kDeleteRecordAction{144, 5};
constexpr StringItem kCheckFileAction{144, 6};

std::string Text(StringItem item) { return GetIndexedString(item).ToString(); }

std::string RecordLine(int table, int32_t record) {
  const std::string line = Text(kTableLabel) + TableName(table).ToString();
  return record < 0 ? line : line + Text(kRecordLabel) + std::to_string(record);
}

}  // namespace

void ReportRecordError(ErrorClassIndex errorClass, Error code, int table, int32_t record) {
  ReportAndStoreError(errorClass, code, RecordLine(table, record));
}

void ReportRecordAddressError(ErrorClassIndex errorClass, Error code, int table, int32_t record) {
  ReportAndStoreError(errorClass, code, RecordLine(table, record), Text(kCheckFileAction));
}

void ReportErrorWithContext(ErrorClassIndex errorClass, Error code, int table, int32_t record,
                            std::string_view fieldName) {
  ReportAndStoreError(errorClass, code,
                      RecordLine(table, record) + Text(kFieldLabel) + Str31(fieldName).ToString());
}

void ReportDamagedRecord(ErrorClassIndex errorClass, Error code, int table, int32_t record) {
  const ScopedValue layerError(gLayerError, gLayerError);
  // While records are being transferred, a read error is reported without a record number and
  // without an offer, so nothing is deleted on this path.
  if (gRecordTransferActive && errorClass == ErrorClassIndex::kReadRecord) {
    return ReportRecordError(errorClass, code, table, kNoRecord);
  }
  // The deletion is offered only where accepting does delete.
  const bool deletes = gCurrentProcess->inTransaction();
  const std::string action = Text(deletes ? kDeleteRecordAction : kCheckFileAction);
  // The alert comes first in the condition, so it is shown whether or not a deletion is possible.
  // Accepting it outside a transaction changes nothing here.
  if (!ReportAndStoreError(errorClass, code, RecordLine(table, record), action) || !deletes) {
    return;
  }
  if (Error error = DropDamagedRecord(table, record)) {
    ReportRecordError(ErrorClassIndex::kDeleteRecord, error, table, record);
  }
}

void ReportIndexError(ErrorClassIndex errorClass, Error code, bool withAction) {
  const int index = gCurrentProcess->indexBusyWord;
  const bool indexing = Scheduler().indexingProcess != kNoProcess &&
                        Scheduler().indexingProcess == gCurrentProcessNumber;
  if ((ErrorsMayShow() || indexing) &&
      ShowErrorOfClass(errorClass, code, Text(kIndexLabel) + IndexName(index),
                       withAction ? Text(kRebuildIndexAction) : "")) {
    MarkIndexForRebuild(index);
  }
  // Stored even when no alert was shown, so the caller's code is kept in a process whose errors
  // are hidden.
  StoreError(code);
}

std::string IndexName(int index) {
  if (index < 1 || index > IndexCount()) return {};
  const KeyPath& path = DataFileInUse().file->indexes[index].path;
  std::string name = "[" + TableName(path.table).ToString() + "]";
  // Runs once more than there are subfields, because depth 0 is the field itself. With one
  // subfield, depth 0 gives "[Orders]Lines" and depth 1 adds "'Price". A step that cannot be
  // located is left out of the name.
  for (size_t depth = 0; depth <= path.subfields.size(); ++depth) {
    const FieldLocation step =
        LocateField(path.table, path.field, std::span(path.subfields).first(depth));
    if (step) name += (depth > 0 ? "'" : "") + step.Descriptor().name.ToString();
  }
  return name;
}

void MarkIndexForRebuild(int index) {
  if (index >= 1 && index <= IndexCount())
    DataFileInUse().file->indexes[index].markedForRebuild = true;
}

Error DropDamagedRecord(int table, int32_t record) {
  DataFile& file = *DataFileInUse().file;
  const Result<AddressEntry> entry = file.RecordAddress(table, record);
  if (!entry || entry->address < 0) return entry.GetError();

  // The entry may be what is damaged, and lead to something else.
  std::array<uint8_t, RecordHeader::kSize> stored;
  if (file.CanHoldItem(entry->address, stored.size()) &&
      !file.ReadAtRecordAddress(entry->address, stored)) {
    const RecordHeader header = RecordHeader::Decode(stored);
    // The marker is wiped only if the header names this very table and record; otherwise the
    // address may lead into another item, which must stay as it is. A header that cannot be read
    // is passed over too, and the number is still freed.
    const bool own = header.HasKnownMarker() && header.table == table && header.record == record;
    const Bytes noMarker(sizeof header.marker);
    if (Error error = own ? file.WriteAtRecordAddress(entry->address, noMarker) : kNoErr)
      return error;
  }
  // Follows the wiping of the marker, so a failed write leaves the number in use.
  if (Error error = file.LinkFreeRecord(table, record)) return error;
  // Drops the cached image even if it is dirty; otherwise a later flush would write the deleted
  // record back to its old address.
  UncacheRecordShared(record, table);
  MarkTableDirty(table);
  for (DataIndex& index : file.indexes) index.markedForRebuild |= index.path.table == table;
  return kNoErr;
}

}  // namespace zq
