#pragma once

#include <filesystem>

#include "storage/access/data_access.h"
#include "storage/access/database_in_use.h"
#include "storage/file/data_file.h"

// Finding, opening and creating the data file of the open structure, with the user's help.

namespace zq {

// Makes the file DataFileInUse().file. One whose structures cannot be trusted opens too, with
// DataFileInUse().rebuildNeeded. Sets `reindex` when all its indexes are to be built again.
Error OpenDataFile(const FileSpec& file, bool& reindex);
// When the default name has failed: the file handed over, the remembered one, or the user's choice.
Error LocateDataFile(bool& reindex);
// Adds the tables that the data file lacks, and links its indexes to their fields.
Error ExtendDataFileTables();
// Builds every index again, and then notes in the file that they are up to date.
Error ReindexDataFile();

// kErrOpenRefused, after an alert, when the data file's 'WEDD' stamp is not the structure's.
Error CheckDataFilePairing(const FileSpec& dataFile);
// Gives a data file's sibling the open structure's stamp, if that has one.
Error StampDataFile(const FileSpec& dataFile);
// Notes the open structure's path in the sibling of DataFileInUse().dataFileName.
void UpdateDataFilePathResource();
// The data file last opened with the structure. Without a file the note is removed.
Error RememberDataFilePath(const std::optional<FileSpec>& dataFile);

// The structure's name with the data file's extension; for a rebuild, with "_2" before it.
Str255 DefaultDataFileName(std::string_view structureName, bool forRebuild = false);
// The name that a rebuild offers in `folder`: the default one unless a file has it, as the open
// data file does after an earlier rebuild; then "_3", "_4"... in place of "_2".
Str255 FreeRebuildDataFileName(std::string_view structureName, VolumeRef folder);

// A data file that is being made. Its files have working names until Publish(), so nothing half
// made ever bears the chosen name, and a file that is to be replaced stays whole meanwhile. Unless
// Publish() succeeds, the files are deleted when this goes.
//
// When every segment is full, the file spills into a new one beside the first, named as the
// segments dialog names them, for as long as this lives: after Publish() too, while its indexes
// are built. A segment takes the limit of the same segment of the file that this one copies or
// replaces, past its last one that of the last, unless the user gave it one.
class NewDataFile : Pinned {
 public:
  NewDataFile(std::unique_ptr<DataFile> file, std::vector<FileSpec> names,
              std::vector<int32_t> limits = {});
  ~NewDataFile();

  // May be swapped with DataFileInUse().file for a while, as long as it is swapped back. Empty once
  // the file is installed.
  std::unique_ptr<DataFile> file;

  // Writes what has changed and syncs, under the working names: the last step that the caller can
  // still undo by letting this go.
  Error WriteOut();
  // Makes the file the open one. Before Publish() the file that was open is kept aside, unwritten,
  // and is the open one again if Publish() fails or never comes: so what is built on the open file,
  // such as its indexes, can be in it before it bears its name. After Publish() it is closed.
  void Install();
  // Gives the files the chosen names and stamps the sibling, after WriteOut() if it has not run
  // since the file was last changed.
  Error Publish();
  // The files bear their chosen names, even if Publish() failed after that.
  bool IsPublished() const;
  const FileSpec& Name() const;

 private:
  struct Files;
  std::shared_ptr<Files> files_;  // shared with the file's spill, which outlives this harmlessly
  DataFile* made_;                // the file, whether it is in `file` or installed
  std::unique_ptr<DataFile> setAside_;  // the file that was open until Install()
  bool writtenOut_ = false;
};

// Asks for the name (or the segments) of a new data file to take what `original` holds, and lays
// it out in native order without tables. A file of the open database is refused, and so is a plan
// whose segments could not hold the original's bytes, with the reason. kErrOpenCancelled when the
// user gives up; other failures have been reported.
Result<std::unique_ptr<NewDataFile>> CreateNewDataFile(std::string_view defaultName,
                                                       const DataFile& original);

// Makes a file the open one, in place of any other, which is given back unwritten (and closes
// unless it is kept). Drops the cache and each process's current records, and sets
// DataFileInUse().rebuildNeeded by whether the file can be trusted.
std::unique_ptr<DataFile> InstallDataFile(std::unique_ptr<DataFile> file,
                                          FieldLinks links = FieldLinks::kStored);

// Lets the user add segments to the open data file, and records them. True when any was added.
bool AddSegmentsToDataFile();

// Whether the name leads to the structure file, a sibling or a segment of the open database.
bool IsFileOfOpenDatabase(const FileSpec& file);
// The same, with the path that the name leads to already found.
bool IsFileOfOpenDatabase(const FileSpec& file, const std::filesystem::path& path);

}  // namespace zq
