#pragma once

#include "storage/file/data_file.h"

// The open data file as processes use it. These are DataFile's operations with the engine's
// rules for transactions and its reports: a failure is shown, returned and left in gLayerError.

namespace zq {

// The open data file, read through DataFileInUse(); its owner is the open database
// (storage/access/database_in_use.h), whose InstallDataFile alone puts a file in or takes it out,
// and sets the rest with it; an opening names the file that it tries, for its reports.
//   file           null while no data file is open
//   rebuildNeeded  the file's structures cannot be trusted: its segments can be read, and nothing
//                  is written to it. Never set while no file is open.
//   dataFileName, dataFileVolume  of the file's first segment; kept after it closes, for the
//                  reports
struct OpenDataFileState {
  std::unique_ptr<DataFile> file;
  bool rebuildNeeded = false;
  Str255 dataFileName;
  VolumeRef dataFileVolume = VolumeRef::kDefault;
};
const OpenDataFileState& DataFileInUse();

// A database has been opened whole, and is not closing.
bool DatabaseIsOpen();

// kNoAddress when there is no room. Inside a transaction nothing is allocated or freed, unless
// `segment` is kFirstSegmentRegardless.
BlockAddress AllocateDataBlocks(int32_t size, int segment = kAnySegment);
Error FreeDataBlocks(BlockAddress address, int32_t length);
bool BlocksAreFree(BlockAddress address, int32_t length);

// The address is kAddressLookupFailed after a failure, and kNoAddress for a new record of the
// running transaction. Setting does nothing inside a transaction; one past the end appends.
AddressEntry GetRecordAddress(int32_t record, int table);
Error SetRecordAddress(int32_t record, int table, BlockAddress address, int32_t length);
AddressEntry GetIndexPageAddress(int32_t page, int index);
Error SetIndexPageAddress(int32_t page, int index, BlockAddress address, int32_t length);

// The new index's number, or kNoIndex.
int AddIndexToDataFile(FieldType keyType, const KeyPath& path);
// Frees the pages, the tables and the slot of an index.
Error DeleteIndexStorage(int index);

inline int IndexCount() {
  const DataFile* file = DataFileInUse().file.get();
  return file ? file->indexes.Count() : 0;
}
// Deleted records included.
inline int32_t TableRecordCount(int table) {
  const DataFile* file = DataFileInUse().file.get();
  return file && file->tables.Has(table) ? file->tables[table].recordCount : 0;
}
// The head of the table's free-record chain.
// Nothing here calls this: a whole table is selected through RecordSet::AllOf.
inline int32_t GetTableListEntryLong(int table) {
  return DataFileInUse().file->tables[table].firstFreeRecord;
}

// After a change to a table's entry, or an index's descriptor: the next flush writes it.
void MarkTableDirty(int table);
void MarkIndexDirty(int index);
// Writes the table list at once.
Error WriteTableList();

// Counts a change of the data in the table list's stamp.
void BumpDataFileStamp();
// Makes all that has been written to the database's files reach the disk.
Error FlushDatabaseVolumes();

}  // namespace zq
