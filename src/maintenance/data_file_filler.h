#pragma once

#include <functional>

#include "storage/file/block_runs.h"
#include "storage/file/data_file.h"
#include "storage/open/open_data_file.h"

// What the rebuild and the copy share: filling a new data file beside the open one, which is only
// read, and changing over to it once it is whole.

namespace zq {

class DataFileFiller {
 public:
  // The new file's runs are written while the next are gathered.
  explicit DataFileFiller(DataFile& file) : file_(file), writer_(file, RunWriter::Pace::kBehind) {}

  // An empty table for each of the structure's, with the sequence counter that it has in `old`.
  Error AddTables(const DataFile& old);
  // The table's record count must already reach beyond `number`, or equal it; then it is raised.
  // The checksum of the data is computed unless it is given.
  Error AddRecord(int table, int32_t number, uint16_t savedDate, ByteSpan nativeData,
                  std::optional<uint16_t> checksum = std::nullopt);
  Result<AddressEntry> AddIndexPage(ByteSpan stored);
  Error Flush() { return writer_.Flush(); }

 private:
  DataFile& file_;
  RunWriter writer_;
};

// The end of the rebuild and the copy, up to the point from which they finish alone. `writeOut`
// writes the new files and syncs them under their working names, a stage of its own that names
// `name`; a stop before or after it still undoes everything. Past that point the screen says that
// the operation finishes now, before the files get their names. kErrUserCancelled for a stop.
Error WriteOutUnlessStopped(std::string_view name, const std::function<Error()>& writeOut);

// Makes the new file the open one, and builds the indexes that it lacks, for which it may still
// spill into further segments. Nothing is reported: the result is the first failure, for
// ReportIndexBuildFailure(). Before the file is published this is still undone by letting it go.
Error InstallAndIndex(NewDataFile& made);
// A failure to build the indexes is reported once for all of them; where the user adds a segment
// from that alert, the builds that failed are tried again. The file is the open one all the same,
// and a later open builds what is still missing. Afterwards the file spills no more.
Error ReportIndexBuildFailure(Error error);
// Both, for a file that is published already.
Error ChangeOverTo(NewDataFile& made);

// Where the file dialog of a new file starts: in `beside`, unless files cannot be made there; then
// in the user's documents folder, so that the place offered is one that works.
VolumeRef FolderToOffer(VolumeRef beside);

// Beeps and shows the error, unless it is a stop or the user has been told already.
void ReportNewFileError(Error error, std::string_view name);

}  // namespace zq
