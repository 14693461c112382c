/*
 * Changes the one OpenDatabaseState through small transitions that assert their preconditions,
 * update the fields and then run CheckInvariants, so a debug build stops at the transition that
 * made a forbidden state. Readers get const views of the same object. Replaced method tables, file
 * references and data files leave through return values, and the caller then owns them. A full
 * close takes out the data file and drops the structure tables before CloseStructure, which
 * asserts both.
 */
#include "storage/access/database_in_use.h"

#include <algorithm>
#include <cassert>

namespace zq {

OpenDatabaseState& DatabaseInUse() {
  // Built on the first call, so the state can be used whatever the order in which the globals of
  // other files are initialized.
  static OpenDatabaseState state;
  return state;
}

const OpenStructureState& StructureInUse() { return DatabaseInUse().Structure(); }
const OpenDataFileState& DataFileInUse() { return DatabaseInUse().OpenFile(); }
const IndexQueueState& IndexQueue() { return DatabaseInUse().Queue(); }
const FlushState& FlushInUse() { return DatabaseInUse().Flushing(); }
bool DatabaseIsOpen() { return DatabaseInUse().IsOpen(); }

void OpenDatabaseState::CheckInvariants() const {
#ifndef NDEBUG
  const OpenStructureState& s = structure_;
  const bool structureOpen = s.structureResFile != kNoResourceFile;
  const bool fileOpen = dataFile_.file != nullptr;
  switch (phase_) {
    case DatabasePhase::kClosed:
      assert(!structureOpen && !fileOpen && !opened_ && "a closed database holds nothing");
      // CloseStructure resets the queue and the flush before it checks, because this case demands
      // it. The handle tables are not tested, since UseStructureTables and UseMethodTable may also
      // run while closed.
      assert(queue_.indexRequests.empty() && !flush_.cacheDirty && !flush_.lastError &&
             "a closed database has no work left");
      break;
    case DatabasePhase::kStructureOpen:
      assert(structureOpen && !fileOpen && !opened_ && "a structure alone is not a database");
      // InstallDataFile(null) does not reset this flag, so NoteCacheClean has to come before it.
      assert(!flush_.cacheDirty && "nothing waits without a data file");
      break;
    case DatabasePhase::kDataFileOpen:
    case DatabasePhase::kRebuildNeeded:
      assert(structureOpen && fileOpen && "a data file is open with its structure");
      assert(dataFile_.rebuildNeeded == (phase_ == DatabasePhase::kRebuildNeeded) &&
             "the phase follows the file");
      break;
  }
  assert((structureOpen || s.menuBars.empty()) && "menu bars come from an open structure");
  assert((!s.absentDatabaseResFile || s.databaseResFile == kNoResFile) &&
         "a sibling is absent only while none is open");
  assert((!s.fieldLinksHeld || fileOpen) && "links are held for a data file that is open");
  // For the same reason EndIndexBuild comes before the data file is taken out: the install leaves
  // `building` as it is.
  assert((!queue_.building || fileOpen) && "an index is built in an open data file");
  assert((!dataFile_.rebuildNeeded || fileOpen) && "only an open file needs a rebuild");
#endif
}

void OpenDatabaseState::OpenStructure(StructureFileRefs files) {
  assert(phase_ == DatabasePhase::kClosed && "one structure at a time");
  assert(files.structure != kNoResourceFile);
  // Fields that the initializer leaves out go back to their defaults, the tables among them. A
  // method table lent while closed is therefore taken back through UseMethodTable before this
  // call.
  structure_ = OpenStructureState{.structureName = files.name,
                                  .structureVolume = files.volume,
                                  .structureResFile = files.structure,
                                  .databaseResFile = files.sibling,
                                  .absentDatabaseResFile = std::move(files.absentSibling)};
  phase_ = DatabasePhase::kStructureOpen;
  CheckInvariants();
}

void OpenDatabaseState::UseStructureTables(RawHandle helpList, RawHandle choiceList) {
  structure_.helpListTable = helpList;
  structure_.choiceListTable = choiceList;
  CheckInvariants();
}

RawHandle OpenDatabaseState::UseMethodTable(RawHandle methods) {
  const RawHandle replaced = std::exchange(structure_.methodTable, methods);
  CheckInvariants();
  return replaced;
}

void OpenDatabaseState::UseMenuBars(std::vector<MenuBarEntry> bars) {
  // Catches a call on a closed database even when the list is empty, which CheckInvariants alone
  // would let pass.
  assert(phase_ != DatabasePhase::kClosed);
  structure_.menuBars = std::move(bars);
  CheckInvariants();
}

void OpenDatabaseState::UseStructureTimeout(int32_t ticks) {
  assert(phase_ != DatabasePhase::kClosed);
  structure_.structureTimeout = ticks;
  CheckInvariants();
}

void OpenDatabaseState::UseCreatedSibling(ResFileRef sibling) {
  assert(structure_.absentDatabaseResFile && sibling != kNoResFile);
  // Both fields change before the check, because an open sibling and a recorded absent one may not
  // stand together.
  structure_.databaseResFile = sibling;
  structure_.absentDatabaseResFile.reset();
  CheckInvariants();
}

RawHandle OpenDatabaseState::DropStructureTables() {
  // Only this handle is given back; the help and choice list handles are just forgotten. The phase
  // stays as it is, but CloseStructure and SwitchStructure can run only after this.
  const RawHandle methods = std::exchange(structure_.methodTable, nullptr);
  structure_.choiceListTable = structure_.helpListTable = nullptr;
  structure_.menuBars.clear();
  CheckInvariants();
  return methods;
}

namespace {

// Copies the references out, so it has to run before structure_ is overwritten.
StructureFileRefs FilesOf(const OpenStructureState& open) {
  return {.name = open.structureName,
          .volume = open.structureVolume,
          .structure = open.structureResFile,
          .sibling = open.databaseResFile,
          .absentSibling = open.absentDatabaseResFile};
}

}  // namespace

StructureFileRefs OpenDatabaseState::CloseStructure() {
  // Closing twice is allowed: from kClosed the result holds the remembered name and volume, with
  // kNoResourceFile and kNoResFile for the files, so the caller must expect references that name
  // nothing to close.
  assert((phase_ == DatabasePhase::kClosed || phase_ == DatabasePhase::kStructureOpen) &&
         "the data file closes first");
  assert(!structure_.methodTable && structure_.menuBars.empty() && "the tables are dropped first");
  const StructureFileRefs closed = FilesOf(structure_);
  structure_ = OpenStructureState{.structureName = closed.name, .structureVolume = closed.volume};
  phase_ = DatabasePhase::kClosed;
  opened_ = false;
  // Drops the pause and the cancel flag along with the requests.
  queue_ = {};
  // Only these two fields of the flush state are reset; lastTick, due and mayEnd keep their values
  // across a close.
  flush_.cacheDirty = false;
  flush_.lastError = kNoErr;
  CheckInvariants();
  return closed;
}

StructureFileRefs OpenDatabaseState::SwitchStructure(StructureFileRefs files) {
  assert(phase_ != DatabasePhase::kClosed && files.structure != kNoResourceFile);
  assert(!structure_.methodTable && structure_.menuBars.empty() && "the tables are dropped first");
  const StructureFileRefs closed = FilesOf(structure_);
  // The data file stays open through the switch, so whether its links are held must survive the
  // new structure state. Everything else not named below, such as the timeout, returns to its
  // default and has to be set again.
  const bool held = structure_.fieldLinksHeld;
  structure_ = OpenStructureState{.structureName = files.name,
                                  .structureVolume = files.volume,
                                  .structureResFile = files.structure,
                                  .databaseResFile = files.sibling,
                                  .absentDatabaseResFile = std::move(files.absentSibling),
                                  .fieldLinksHeld = held};
  CheckInvariants();
  return closed;
}

void OpenDatabaseState::NameDataFileTried(const Str255& name) {
  // Changes the name alone. A successful install overwrites it with the name in the file's own
  // segment 1.
  dataFile_.dataFileName = name;
  CheckInvariants();
}

std::unique_ptr<DataFile> OpenDatabaseState::InstallDataFile(std::unique_ptr<DataFile> file,
                                                             FieldLinks links) {
  assert((phase_ != DatabasePhase::kClosed || !file) && "a data file is opened with its structure");
  assert((file || links == FieldLinks::kStored) && "links are held for a file");
  // Deletions name an index by its number in the outgoing file; kept, they would delete whatever
  // index has that number in the next one.
  queue_.indexRequests.clear();
  // After the swap `file` holds the previous data file, which the return hands to the caller, and
  // dataFile_.file the new one, which the lines below examine.
  std::swap(dataFile_.file, file);
  dataFile_.rebuildNeeded = dataFile_.file && !dataFile_.file->trusted;
  if (dataFile_.file) {
    // Without a new file the last name and volume stay as they were.
    dataFile_.dataFileName = dataFile_.file->segments[1].name;
    dataFile_.dataFileVolume = dataFile_.file->segments[1].volume;
    phase_ = dataFile_.rebuildNeeded ? DatabasePhase::kRebuildNeeded : DatabasePhase::kDataFileOpen;
  } else {
    // Installing null while closed leaves the phase alone; kStructureOpen without a structure file
    // would break the invariants.
    if (phase_ != DatabasePhase::kClosed) phase_ = DatabasePhase::kStructureOpen;
    // Cleared only when no file is left. Replacing one file by another keeps the mark, so an open
    // database stays open through the swap.
    opened_ = false;
  }
  structure_.fieldLinksHeld = links == FieldLinks::kHeld;
  CheckInvariants();
  return file;
}

void OpenDatabaseState::StoreFieldLinks() {
  structure_.fieldLinksHeld = false;
  CheckInvariants();
}

void OpenDatabaseState::MarkOpened(bool opened) {
  assert((!opened || dataFile_.file) && "a database is open with its data file");
  opened_ = opened;
  CheckInvariants();
}

void OpenDatabaseState::QueueIndexRequest(IndexRequest request) {
  // Equality covers kind, index and path. A request being served has become kTaken and no longer
  // matches, so the same build can be queued again while its first one runs: the queue then holds
  // a taken entry and a new kBuild entry for one path.
  if (std::ranges::count(queue_.indexRequests, request) == 0) {
    queue_.indexRequests.push_back(std::move(request));
  }
  CheckInvariants();
}

void OpenDatabaseState::WithdrawIndexRequest(const IndexRequest& request) {
  // A request already taken differs in kind and stays; a running build is stopped through
  // CancelIndexBuild instead.
  std::erase(queue_.indexRequests, request);
  CheckInvariants();
}

IndexRequest OpenDatabaseState::TakeFirstIndexRequest() {
  assert(!queue_.indexRequests.empty());
  // Copied before the mark, so the caller sees the real kind. The entry stays at the front, which
  // keeps the queue from looking empty while the work is under way. DropTakenIndexRequests has to
  // run before the next take, or the same entry comes back as kTaken.
  const IndexRequest first = queue_.indexRequests.front();
  queue_.indexRequests.front().kind = IndexRequest::Kind::kTaken;
  CheckInvariants();
  return first;
}

void OpenDatabaseState::DropTakenIndexRequests() {
  // Looks for the mark instead of popping the front: if the queue was cleared and filled again
  // during the work, the front is a request that nobody has served.
  std::erase_if(queue_.indexRequests, [](const IndexRequest& queued) {
    return queued.kind == IndexRequest::Kind::kTaken;
  });
  CheckInvariants();
}

void OpenDatabaseState::ClearIndexRequests() {
  queue_.indexRequests.clear();
  CheckInvariants();
}

bool OpenDatabaseState::PauseIndexing(bool paused) {
  // The previous value lets a caller restore a pause that was already in force.
  const bool was = std::exchange(queue_.paused, paused);
  CheckInvariants();
  return was;
}

void OpenDatabaseState::BeginIndexBuild(const KeyPath& path) {
  queue_.building = path;
  // A cancel that arrived for an earlier build, or after it ended, must not stop this one.
  queue_.cancelBuilding = false;
  CheckInvariants();
}

void OpenDatabaseState::EndIndexBuild() {
  queue_.building.reset();
  CheckInvariants();
}

void OpenDatabaseState::CancelIndexBuild(bool cancel) {
  queue_.cancelBuilding = cancel;
  CheckInvariants();
}

void OpenDatabaseState::NoteCacheChanged(bool changed) {
  // False means that this operation changed nothing; it does not make a dirty cache clean, which
  // only NoteCacheClean and CloseStructure do.
  if (!changed) return;
  assert(dataFile_.file && "a change is made to an open data file");
  flush_.cacheDirty = true;
  CheckInvariants();
}

void OpenDatabaseState::NoteCacheClean() {
  flush_.cacheDirty = false;
  CheckInvariants();
}

void OpenDatabaseState::NoteFlushResult(Error error) {
  // Each result replaces the last, so a later success passed as kNoErr clears an earlier failure.
  flush_.lastError = error;
  CheckInvariants();
}

void OpenDatabaseState::NoteFlushTime(Ticks when) {
  flush_.lastTick = when;
  CheckInvariants();
}

void OpenDatabaseState::MakeFlushDue(bool due) {
  flush_.due = due;
  CheckInvariants();
}

void OpenDatabaseState::LetFlushProcessEnd(bool mayEnd) {
  flush_.mayEnd = mayEnd;
  CheckInvariants();
}

}  // namespace zq
