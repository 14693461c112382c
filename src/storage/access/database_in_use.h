#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "storage/access/data_access.h"
#include "storage/access/index_requests.h"
#include "storage/cache/flush.h"
#include "storage/structure/structure_files.h"

// The open database: which structure and data file are open, in which phase, the queue of index
// work on them and the state of the flush. One owner holds it all; everyone else reads it through
// StructureInUse(), DataFileInUse(), IndexQueue(), FlushInUse() and DatabaseIsOpen(), and only the
// transitions below change it. The open DataFile's own contents (its tables, bitmaps and writes)
// are the storage engine's to change through the file's methods: the owner guards which file is
// open, not what is in it.
//
//              OpenStructure               InstallDataFile(file)
//   kClosed  ----------------> kStructureOpen ----------------------> kDataFileOpen   (trusted)
//      ^                          |   ^                           \--> kRebuildNeeded  (not)
//      |     CloseStructure       |   |   InstallDataFile(null)         |
//      +--------------------------+   +---------------------------------+
//
// MarkOpened(true) says that the opening is done (DatabaseIsOpen), from either of the last two.
//
// A data file is installed in place of another without passing through kStructureOpen (the
// rebuild's new file, and the old one back when it is dropped), and the copy switches structure
// files while its data file stays (SwitchStructure). Every transition checks the invariants in the
// debug build.

namespace zq {

enum class DatabasePhase : uint8_t {
  kClosed,         // no structure file, no data file
  kStructureOpen,  // the structure files are open, no data file is
  kDataFileOpen,   // and a data file whose structures can be trusted
  kRebuildNeeded,  // and a data file whose structures cannot be trusted: it is only read
};

// Whether the fields' links to the indexes of an installed file are stored in the structure.
enum class FieldLinks : uint8_t {
  kStored,  // the file is the database's
  kHeld,    // it is not yet: the structure keeps the links that it stores
};

// The files of a structure that has just been opened.
struct StructureFileRefs {
  Str255 name;
  VolumeRef volume = VolumeRef::kDefault;
  FileRef structure = kNoResourceFile;
  ResFileRef sibling = kNoResFile;
  std::optional<FileSpec> absentSibling;  // where the sibling belongs when it is missing
};

// Invariants, checked after every transition:
//   kClosed        no structure file, no loaded tables or bars, no data file, not opened, an
//                  empty index queue, nothing dirty and no flush failure
//   kStructureOpen a structure file; no data file, not opened, nothing dirty
//   kDataFileOpen, kRebuildNeeded  a structure file and a data file, rebuildNeeded exactly in the
//                  second
//   always         the bars are empty without a structure file, and a closing drops the tables
//                  first; the sibling is absent only while databaseResFile is kNoResFile; the
//                  links are held only while a data file is open; nothing is being built without
//                  a data file
class OpenDatabaseState : Pinned {
 public:
  OpenDatabaseState() = default;

  DatabasePhase Phase() const { return phase_; }
  // The opening has finished, and the database serves its users.
  bool IsOpen() const { return opened_; }
  const OpenStructureState& Structure() const { return structure_; }
  const OpenDataFileState& OpenFile() const { return dataFile_; }
  const IndexQueueState& Queue() const { return queue_; }
  const FlushState& Flushing() const { return flush_; }

  // Opening the structure: kClosed to kStructureOpen.
  void OpenStructure(StructureFileRefs files);
  // What the opening loads from the structure files, and may load again. The tables may also be
  // lent while no structure is open: method text is tokenized against a method table.
  void UseStructureTables(RawHandle helpList, RawHandle choiceList);
  // Gives back the table that it replaces, for the caller to dispose of.
  [[nodiscard]] RawHandle UseMethodTable(RawHandle methods);
  void UseMenuBars(std::vector<MenuBarEntry> bars);
  void UseStructureTimeout(int32_t ticks);
  // The missing sibling has been created, and is open.
  void UseCreatedSibling(ResFileRef sibling);
  // Lets go of what was loaded from the structure; the files stay open. Gives back the method
  // table, for the caller to dispose of.
  [[nodiscard]] RawHandle DropStructureTables();
  // kStructureOpen to kClosed: gives back the files, for the caller to close. The name and the
  // volume stay, for the reports.
  [[nodiscard]] StructureFileRefs CloseStructure();
  // Another structure's files in place of the open ones, whose tables have been dropped, while
  // the data file stays open. Gives back the files that were open.
  [[nodiscard]] StructureFileRefs SwitchStructure(StructureFileRefs files);

  // Names the data file that an opening tries, for its reports.
  void NameDataFileTried(const Str255& name);
  // Makes `file` the open one (null for none), from kStructureOpen or in place of another, and
  // gives back the one that was open. Empties the index queue.
  [[nodiscard]] std::unique_ptr<DataFile> InstallDataFile(std::unique_ptr<DataFile> file,
                                                          FieldLinks links);
  // The installed file has become the database's: the structure may store its links.
  void StoreFieldLinks();
  // The opening is done (DatabaseIsOpen()), or the closing begins.
  void MarkOpened(bool opened);

  // The index queue.
  void QueueIndexRequest(IndexRequest request);  // once
  void WithdrawIndexRequest(const IndexRequest& request);
  // Marks the first request taken, and gives it.
  IndexRequest TakeFirstIndexRequest();
  void DropTakenIndexRequests();
  void ClearIndexRequests();
  // Gives the value that it replaces.
  bool PauseIndexing(bool paused);
  void BeginIndexBuild(const KeyPath& path);
  void EndIndexBuild();
  void CancelIndexBuild(bool cancel = true);

  // The flush.
  void NoteCacheChanged(bool changed = true);
  // The cache has been written, or dropped: nothing waits.
  void NoteCacheClean();
  void NoteFlushResult(Error error);
  // The flush process: when it last flushed, whether it is to flush at once, and to end.
  void NoteFlushTime(Ticks when);
  void MakeFlushDue(bool due);
  void LetFlushProcessEnd(bool mayEnd);

 private:
  void CheckInvariants() const;

  DatabasePhase phase_ = DatabasePhase::kClosed;
  bool opened_ = false;
  OpenStructureState structure_;
  OpenDataFileState dataFile_;
  IndexQueueState queue_;
  FlushState flush_;
};

// The one owner.
OpenDatabaseState& DatabaseInUse();

}  // namespace zq
