#include "foundation/files/volumes.h"
#include "platform/files/short_names.h"
#include "shell/reporting/alerts.h"
#include "shell/reporting/errors.h"
#include "storage/access/data_access.h"
#include "storage/cache/flush.h"
#include "storage/file/data_file_setup.h"
#include "storage/open/open_data_file.h"
#include "storage/open/open_database.h"
#include "storage/open/segment_plan.h"
#include "storage/open/storage_questions.h"
#include "storage/storage_texts.h"

// Making data files and segments where the user wants them.

namespace zq {
namespace {

constexpr int kMaxWorkingNames = 100;

Error ReportCreateError(Error error, std::string_view name) {
  ReportNamedError(ErrorClassIndex::kCreateDataFile, error, name);
  return error;
}

// Nothing when the user gives up.
std::optional<SegmentPlan> CreateDataFile(std::string_view defaultName) {
  for (;;) {
    const FileAnswer answer = Questions().ChooseNewDataFile(defaultName);
    if (!answer.file && !answer.extraButton) return std::nullopt;
    SegmentPlan plan(SegmentPlan::Mode::kCreate, defaultName);
    const bool settled =
        answer.extraButton ? Questions().SegmentsDialog(plan) : plan.Add(*answer.file);
    if (settled && plan.Entries().Count() > 0) return plan;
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

Str255 DefaultDataFileName(std::string_view structureName, bool forRebuild) {
  return StripShortExtension(structureName).ToString() + (forRebuild ? "_2.ZQD" : ".ZQD");
}

NewDataFile::NewDataFile(std::unique_ptr<DataFile> made, std::vector<FileSpec> names)
    : file(std::move(made)), names_(std::move(names)) {
  for (const Segment& segment : file->segments)
    workingNames_.push_back({segment.name, segment.volume});
}

NewDataFile::~NewDataFile() {
  if (published_) return;
  file.reset();
  for (const FileSpec& working : workingNames_) {
    IgnoreError(TbxFSDelete(working.name, working.volume));
  }
}

// The segment table names the files as they will be called, which they are not yet.
Error NewDataFile::WriteOut() {
  for (size_t place = 0; place < names_.size(); ++place) {
    Segment& segment = file->segments[static_cast<int>(place) + 1];
    segment.name = names_[place].name;
    segment.path = MakeFullPathName(segment.name, segment.volume);
    segment.entryChanged = true;
  }
  if (Error error = file->WriteChanges()) return error;
  if (Error error = file->WriteDataFileStateWord(OperationState::kNone)) return error;
  if (Error error = file->Sync()) return error;
  writtenOut_ = true;
  return kNoErr;
}

Error NewDataFile::Publish() {
  if (Error error = writtenOut_ ? kNoErr : WriteOut()) return error;
  // The first segment goes last: without it the others are no data file.
  for (size_t place = names_.size(); place-- > 0;) {
    FileSpec& working = workingNames_[place];
    if (working.name == names_[place].name) continue;
    if (Error error = TbxReplaceFile(working.name, working.volume, names_[place].name))
      return error;
    working.name = names_[place].name;
  }
  // From here on the file may be the only one of its name, and is not to be deleted.
  published_ = true;
  for (const FileSpec& name : names_) {
    if (Error error = TbxFlushVol(name.volume)) return error;
  }
  return StampDataFile(Name());
}

Result<std::unique_ptr<NewDataFile>> CreateNewDataFile(std::string_view defaultName) {
  const std::optional<SegmentPlan> plan = CreateDataFile(defaultName);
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
  return std::make_unique<NewDataFile>(*std::move(file), std::move(names));
}

bool AddSegmentsToDataFile() {
  if (!gDataFile || gRebuildNeeded) return false;
  DataFile& file = *gDataFile;
  const int oldCount = file.segments.Count();
  SegmentPlan plan(SegmentPlan::Mode::kCreate, gStructureName, &file);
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
  gCacheDirty = true;
  if (!error) return file.segments.Count() > oldCount;

  if (error == kErrDiskFull) {
    ShowAlert(GetIndexedString(kNoRoomForSegmentText));
  } else {
    IgnoreError(ReportCreateError(error, gDataFileName));
  }
  while (file.segments.Count() > file.header.segmentCount) {
    IgnoreError(file.segments[file.segments.Count()].DeleteFile());
    file.segments.Remove(file.segments.Count());
  }
  return false;
}

bool IsFileOfOpenDatabase(const FileSpec& file) {
  if (TbxIsFileOpen(file.name, file.volume)) return true;
  // The data file's sibling is open only now and then.
  const Str255 sibling = MakeFullPathName(SetShortExtension(gDataFileName, "ZQR"), gDataFileVolume);
  return gDataFile && !sibling.empty() && sibling == MakeFullPathName(file.name, file.volume);
}

}  // namespace zq
