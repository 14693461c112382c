#include "foundation/files/volumes.h"
#include "platform/files/paths.h"
#include "platform/files/short_names.h"
#include "shell/reporting/alerts.h"
#include "shell/reporting/errors.h"
#include "storage/access/data_access.h"
#include "storage/access/database_in_use.h"
#include "storage/access/index_requests.h"
#include "storage/cache/flush.h"
#include "storage/file/data_file_setup.h"
#include "storage/open/open_data_file.h"
#include "storage/open/open_database.h"
#include "storage/open/segment_plan.h"
#include "storage/open/storage_questions.h"
#include "storage/storage_texts.h"
#include "storage/structure/structure.h"
#include "storage/structure/structure_files.h"

// Making data files and segments where the user wants them.

namespace zq {
namespace {

constexpr int kMaxWorkingNames = 100;
constexpr int kMostRebuildNames = 100;  // "_2" to "_100"
constexpr int32_t kKilobyte = 1 << 10;
constexpr int64_t kMegabyte = 1 << 20;
// Kept free at the end of a spilling file's first segment for its segment table, which moves as it
// grows: its 63 moves on the way to 64 entries take some 700 KB.
constexpr int32_t kSegmentTableReserve = 1 << 20;
// What a segment holds besides its items.
constexpr int32_t kSegmentOverhead = kFirstDataOffset + kBitmapPageSize;
// How far the first segment may pass its limit: by the segment table, which must stay there.
constexpr int32_t kLimitTolerance = 32 << 10;

Error ReportCreateError(Error error, std::string_view name) {
  ReportNamedError(ErrorClassIndex::kCreateDataFile, error, name);
  return error;
}

// What a new data file is to take after the file that it copies or replaces.
struct Layout {
  int64_t bytes = 0;            // of items, about
  std::vector<int32_t> limits;  // of its segments, 0 for none
};

// A limit that the segment does not keep to, as a damaged segment table may give, counts as none.
Layout LayoutOf(const DataFile& original) {
  Layout layout;
  for (const Segment& segment : original.segments) {
    layout.bytes += std::max(segment.size - kSegmentOverhead, 0);
    const bool kept = int64_t{segment.maximumSize} + kLimitTolerance >= segment.size;
    layout.limits.push_back(kept ? segment.maximumSize : 0);
  }
  return layout;
}

// The least limit that leaves a segment room for the largest item that a file puts in it, a page
// of record addresses. A segment of a lower limit takes nothing but small records, and a file made
// of them reaches its 64 segments before it holds much.
constexpr int32_t kLeastUsefulLimit =
    (kSegmentOverhead + kRecordAddressPageSize + kKilobyte - 1) / kKilobyte * kKilobyte;

// The limit of segment `number`, and past the last one that of the last; one that would leave the
// segment of little use is raised.
int32_t LimitFor(std::span<const int32_t> limits, int number) {
  if (limits.empty()) return 0;
  const int32_t limit = limits[std::min<size_t>(number, limits.size()) - 1];
  return limit == 0 ? 0 : std::max(limit, kLeastUsefulLimit);
}

int64_t RoomIn(int32_t limit) {
  return std::max<int64_t>(int64_t{limit == 0 ? kMaxSegmentSize : limit} - kSegmentOverhead, 0);
}

FileSpec SpilledSegmentName(const FileSpec& first, int number) {
  return {DefaultSegmentName(first.name, number), first.volume};
}

// What keeps a file from being spilled into, if anything.
enum class SpillBar { kNone, kPathTooLong, kFileOfOpenDatabase, kSegmentOfItsOwn };

// Neither a file of the open database nor one of `names`, and with a path that a segment table
// can hold.
SpillBar WhatBarsSpillingInto(const FileSpec& file, std::span<const FileSpec> names) {
  const Str255 path = MakeFullPathName(file.name, file.volume);
  if (path.empty()) return SpillBar::kPathTooLong;
  if (IsFileOfOpenDatabase(file)) return SpillBar::kFileOfOpenDatabase;
  const bool own = std::ranges::any_of(names, [&](const FileSpec& name) {
    return MakeFullPathName(name.name, name.volume) == path;
  });
  return own ? SpillBar::kSegmentOfItsOwn : SpillBar::kNone;
}

bool CanBeSpilledInto(const FileSpec& file, std::span<const FileSpec> names) {
  return WhatBarsSpillingInto(file, names) == SpillBar::kNone;
}

// The file of the open database that has this name, as the user knows it.
std::string NameHolder(const FileSpec& file) {
  const Str255 path = MakeFullPathName(file.name, file.volume);
  if (const DataFile* open = DataFileInUse().file.get()) {
    for (const Segment& segment : open->segments) {
      if (segment.IsOpen() && MakeFullPathName(segment.name, segment.volume) == path) {
        return GetIndexedString(kTakenBySegmentText).ToString() + std::to_string(segment.number) +
               GetIndexedString(kOfOpenDataFileText).ToString();
      }
    }
  }
  return GetIndexedString(kTakenByOpenDatabaseText).ToString();
}

// A name that is taken is no matter of size or path, and is told as what it is.
void TellNameTaken(const FileSpec& next, SpillBar bar) {
  ShowAlert(GetIndexedString(kNextSegmentNameText).ToString() + next.name.ToString() +
            (bar == SpillBar::kFileOfOpenDatabase
                 ? NameHolder(next)
                 : GetIndexedString(kTakenByNewSegmentText).ToString()) +
            GetIndexedString(kNameTakenAdviceText).ToString());
}

// Whether the planned segments, and those that the file can spill into, hold about as much as the
// original; tells the user why not.
bool HoldsTheOriginal(const SegmentPlan& plan, const Layout& layout) {
  std::vector<FileSpec> names;
  int64_t room = 0;
  for (const SegmentPlan::Entry& entry : plan.Entries()) {
    names.push_back(entry.file);
    room += RoomIn(entry.maximumSize);
  }
  std::string reason;
  for (int number = plan.Entries().Count() + 1; room < layout.bytes; ++number) {
    const FileSpec next = SpilledSegmentName(names.front(), number);
    const SpillBar bar =
        number > kMaxSegments ? SpillBar::kNone : WhatBarsSpillingInto(next, names);
    if (number > kMaxSegments) {
      reason = GetIndexedString(kTooManySegmentsText).ToString();
    } else if (bar == SpillBar::kPathTooLong) {
      reason = GetIndexedString(kNoFurtherSegmentText).ToString() + next.name.ToString() + '.';
    } else if (bar != SpillBar::kNone) {
      TellNameTaken(next, bar);
      return false;
    }
    if (!reason.empty()) {
      ShowAlert(GetIndexedString(kSegmentsTooSmallText).ToString() +
                std::to_string(DivideRoundingUp(layout.bytes, kMegabyte)) +
                GetIndexedString(kSegmentsTooSmallEndText).ToString() + reason +
                GetIndexedString(kAddSegmentsAdviceText).ToString());
      return false;
    }
    names.push_back(next);
    room += RoomIn(LimitFor(layout.limits, number));
  }
  return true;
}

// Nothing when the user gives up.
std::optional<SegmentPlan> CreateDataFile(std::string_view defaultName, const Layout& layout) {
  for (;;) {
    const FileAnswer answer = Questions().ChooseNewDataFile(defaultName);
    if (!answer.file && !answer.extraButton) return std::nullopt;
    SegmentPlan plan(SegmentPlan::Mode::kCreate, defaultName);
    // The file named in the file dialog comes first, with the original's first limit; in the
    // segments dialog it may be removed or changed.
    if (answer.file && plan.Add(*answer.file)) {
      plan.SetMaximum(1, LimitFor(layout.limits, 1) >> 10);
    }
    const bool settled =
        answer.extraButton ? Questions().SegmentsDialog(plan) : plan.Entries().Count() > 0;
    if (settled && plan.Entries().Count() > 0 && HoldsTheOriginal(plan, layout)) return plan;
  }
}

// Beside the file that it is to become; one left by a run that died is not touched.
FileSpec WorkingNameFor(const FileSpec& file) {
  FileSpec working = file;
  for (int attempt = 1; attempt <= kMaxWorkingNames; ++attempt) {
    working.name = file.name.ToString() + ".part" + (attempt > 1 ? std::to_string(attempt) : "");
    if (!TbxGetFInfo(working.name, working.volume)) break;
  }
  return working;
}

Error AddSegment(DataFile& file, const SegmentPlan::Entry& entry) {
  // The user has agreed to replace a file of this name, and the plan has none of the database's.
  const Error deleted = TbxFSDelete(entry.file.name, entry.file.volume);
  if (deleted && deleted != kErrFileNotFound) return deleted;
  Result<Segment> segment = CreateSegment(entry.file, file.segments.Count() + 1, file.order);
  if (!segment) return segment.GetError();
  segment->maximumSize = entry.maximumSize;
  const Error error = AppendSegment(file, *std::move(segment));
  if (error) IgnoreError(TbxFSDelete(entry.file.name, entry.file.volume));
  return error;
}

}  // namespace

struct NewDataFile::Files {
  std::vector<FileSpec> names;
  std::vector<FileSpec> workingNames;
  std::vector<int32_t> limits;
  bool published = false;

  // Appends the file's next segment. Until the file is published it has a working name like the
  // others; afterwards it takes its name at once, and the segment table is written.
  Error Spill(DataFile& file) {
    const int number = file.segments.Count() + 1;
    const FileSpec name = SpilledSegmentName(names.front(), number);
    if (!CanBeSpilledInto(name, names)) return kErrDiskFull;
    FileSpec working = WorkingNameFor(name);
    Result<Segment> segment = CreateSegment(working, number, file.order);
    if (!segment) return segment.GetError();
    segment->maximumSize = LimitFor(limits, number);
    if (published) {
      if (Error error = TbxReplaceFile(working.name, working.volume, name.name)) {
        IgnoreError(segment->DeleteFile());
        return error;
      }
      working = name;
      segment->name = name.name;
      segment->path = MakeFullPathName(name.name, name.volume);
    }
    if (Error error = AppendSegment(file, *std::move(segment))) {
      IgnoreError(TbxFSDelete(working.name, working.volume));
      return error;
    }
    names.push_back(name);
    workingNames.push_back(working);
    if (!published) return kNoErr;
    if (Error error = file.Sync()) return error;
    return file.WriteSegmentTable();
  }
};

Str255 DefaultDataFileName(std::string_view structureName, bool forRebuild) {
  return StripShortExtension(structureName).ToString() + (forRebuild ? "_2.ZQD" : ".ZQD");
}

Str255 FreeRebuildDataFileName(std::string_view structureName, VolumeRef folder) {
  const std::string base = StripShortExtension(structureName).ToString() + '_';
  for (int number = 2; number <= kMostRebuildNames; ++number) {
    const FileSpec file{base + std::to_string(number) + ".ZQD", folder};
    if (!TbxGetFInfo(file.name, file.volume) && !IsFileOfOpenDatabase(file)) return file.name;
  }
  return DefaultDataFileName(structureName, true);
}

NewDataFile::NewDataFile(std::unique_ptr<DataFile> made, std::vector<FileSpec> names,
                         std::vector<int32_t> limits)
    : file(std::move(made)), files_(std::make_shared<Files>()), made_(file.get()) {
  files_->names = std::move(names);
  files_->limits = std::move(limits);
  for (const Segment& segment : file->segments) {
    files_->workingNames.push_back({segment.name, segment.volume});
  }
  file->segments[1].reserve = kSegmentTableReserve;
  file->spill = [files = std::weak_ptr(files_)](DataFile& spilling) {
    const std::shared_ptr<Files> held = files.lock();
    return held ? held->Spill(spilling) : kErrDiskFull;
  };
}

NewDataFile::~NewDataFile() {
  if (setAside_) {
    // What was built on the new file goes with it: the structure's fields are linked to the old
    // file's indexes again, as the opening of a file that can be trusted links them, and what the
    // structure file stores of the links was never changed.
    file = InstallDataFile(std::move(setAside_));
    if (DataFileInUse().file && !DataFileInUse().rebuildNeeded) LinkIndexesToFields();
  }
  if (files_->published) return;
  file.reset();
  for (const FileSpec& working : files_->workingNames) {
    IgnoreError(TbxFSDelete(working.name, working.volume));
  }
}

const FileSpec& NewDataFile::Name() const { return files_->names.front(); }

bool NewDataFile::IsPublished() const { return files_->published; }

// The segment table names the files as they will be called, which they are not yet.
Error NewDataFile::WriteOut() {
  const std::vector<FileSpec>& names = files_->names;
  for (size_t place = 0; place < names.size(); ++place) {
    Segment& segment = made_->segments[static_cast<int>(place) + 1];
    segment.name = names[place].name;
    segment.path = MakeFullPathName(segment.name, segment.volume);
    segment.entryChanged = true;
  }
  // An installed file's changes may still wait in the cache.
  if (Error error = file ? kNoErr : FlushCache()) return error;
  if (Error error = made_->WriteChanges()) return error;
  if (Error error = made_->WriteDataFileStateWord(OperationState::kNone)) return error;
  if (Error error = made_->Sync()) return error;
  writtenOut_ = true;
  return kNoErr;
}

void NewDataFile::Install() {
  // What is built on the open file from now on is to be written out before the file is named, and
  // the fields' links to its indexes are stored only then.
  std::unique_ptr<DataFile> previous =
      InstallDataFile(std::move(file), files_->published ? FieldLinks::kStored : FieldLinks::kHeld);
  if (files_->published) return;
  setAside_ = std::move(previous);
  writtenOut_ = false;
}

Error NewDataFile::Publish() {
  if (Error error = writtenOut_ ? kNoErr : WriteOut()) return error;
  const std::vector<FileSpec>& names = files_->names;
  // The first segment goes last: without it the others are no data file.
  for (size_t place = names.size(); place-- > 0;) {
    FileSpec& working = files_->workingNames[place];
    if (working.name == names[place].name) continue;
    if (Error error = TbxReplaceFile(working.name, working.volume, names[place].name)) return error;
    working.name = names[place].name;
  }
  // From here on the file may be the only one of its name, and is not to be deleted.
  files_->published = true;
  for (const FileSpec& name : names) {
    if (Error error = TbxFlushVol(name.volume)) return error;
  }
  if (Error error = StampDataFile(Name())) return error;
  if (!setAside_) return kNoErr;
  setAside_.reset();
  DatabaseInUse().StoreFieldLinks();
  // The links are worked out at each open, so a structure that cannot be written can do without.
  IgnoreError(WriteAllFieldArrays());
  return kNoErr;
}

Result<std::unique_ptr<NewDataFile>> CreateNewDataFile(std::string_view defaultName,
                                                       const DataFile& original) {
  const Layout layout = LayoutOf(original);
  const std::optional<SegmentPlan> plan = CreateDataFile(defaultName, layout);
  if (!plan) return kErrOpenCancelled;
  std::vector<FileSpec> names;
  std::vector<FileSpec> workingNames;
  for (const SegmentPlan::Entry& entry : plan->Entries()) {
    names.push_back(entry.file);
    workingNames.push_back(WorkingNameFor(entry.file));
  }
  Result<std::unique_ptr<DataFile>> file = CreateDataFileAt(workingNames);
  if (!file) return ReportCreateError(file.GetError(), names.front().name);
  for (Segment& segment : (*file)->segments) {
    segment.maximumSize = plan->Entries()[segment.number].maximumSize;
  }
  return std::make_unique<NewDataFile>(*std::move(file), std::move(names), layout.limits);
}

bool AddSegmentsToDataFile() {
  if (!DataFileInUse().file || DataFileInUse().rebuildNeeded) return false;
  DataFile& file = *DataFileInUse().file;
  const int oldCount = file.segments.Count();
  SegmentPlan plan(SegmentPlan::Mode::kCreate, StructureInUse().structureName, &file);
  if (!Questions().SegmentsDialog(plan)) return false;
  for (int number = 1; number <= plan.Entries().Count(); ++number) {
    const SegmentPlan::Entry& entry = plan.Entries()[number];
    if (entry.inUse) {
      file.segments[number].maximumSize = entry.maximumSize;
    } else if (Error error = AddSegment(file, entry)) {
      IgnoreError(ReportCreateError(error, entry.file.name));
      break;
    }
  }
  Error error = file.Sync();
  if (!error) error = file.WriteSegmentTable();
  DatabaseInUse().NoteCacheChanged();
  if (!error) return file.segments.Count() > oldCount;

  if (error == kErrDiskFull) {
    ShowAlert(GetIndexedString(kNoRoomForSegmentText));
  } else {
    IgnoreError(ReportCreateError(error, DataFileInUse().dataFileName));
  }
  while (file.segments.Count() > file.header.segmentCount) {
    IgnoreError(file.segments[file.segments.Count()].DeleteFile());
    file.segments.Remove(file.segments.Count());
  }
  return false;
}

namespace {

// The data file's sibling is open only now and then.
bool IsSiblingOfOpenDataFile(const FileSpec& file) {
  const Str255 sibling = MakeFullPathName(SetShortExtension(DataFileInUse().dataFileName, "ZQR"),
                                          DataFileInUse().dataFileVolume);
  return DataFileInUse().file && !sibling.empty() &&
         sibling == MakeFullPathName(file.name, file.volume);
}

}  // namespace

bool IsFileOfOpenDatabase(const FileSpec& file) {
  return TbxIsFileOpen(file.name, file.volume) || IsSiblingOfOpenDataFile(file);
}

bool IsFileOfOpenDatabase(const FileSpec& file, const std::filesystem::path& path) {
  return IsFileOpenAt(path) || IsSiblingOfOpenDataFile(file);
}

}  // namespace zq
