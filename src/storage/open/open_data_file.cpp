#include "storage/open/open_data_file.h"

#include "foundation/files/volumes.h"
#include "foundation/text/number_format.h"
#include "platform/files/paths.h"
#include "shell/reporting/alerts.h"
#include "shell/reporting/errors.h"
#include "shell/reporting/progress.h"
#include "storage/access/data_access.h"
#include "storage/access/database_in_use.h"
#include "storage/access/index_requests.h"
#include "storage/cache/flush.h"
#include "storage/file/data_file_setup.h"
#include "storage/file/old_format.h"
#include "storage/file/renumbering.h"
#include "storage/open/data_file_notes.h"
#include "storage/open/open_database.h"
#include "storage/open/segment_plan.h"
#include "storage/open/storage_questions.h"
#include "storage/records/table_descriptor.h"
#include "storage/storage_texts.h"
#include "storage/structure/structure.h"
#include "storage/structure/structure_files.h"
#include "storage/users/users.h"

// The header leads to the segment table, that to the other segments, and those hold the table list
// and the index list. Where this chain breaks, the file still opens: as bare segments, to be read
// by a rebuild. Nothing is written to it unless the user has agreed to a conversion or has found a
// segment that had moved.

namespace zq {
namespace {

constexpr uint16_t kOlderFormat = 0;
constexpr uint16_t kSmallestBlockShift = 6;

Error Refuse(StringItem text) {
  ShowAlert(GetIndexedString(text));
  return kErrOpenRefused;
}

Error ReportAndRefuse(Error error, std::string_view name) {
  ReportNamedError(ErrorClassIndex::kOpenFile, error, name);
  return kErrOpenRefused;
}

class DataFileOpener {
 public:
  Error Run(const FileSpec& where) {
    if (Error error = OpenSegmentFile(file_->segments.Add(), where)) return error;
    if (Error error = CheckDataFilePairing(where)) return error;
    if (Error error = FindSegments()) return error;
    if (!skipped_.empty() && !ConfirmSkippedSegments()) return kErrOpenRefused;
    if (sound_) sound_ = !ReadTableList(*file_) && !ReadIndexList(*file_);
    if (!sound_) {
      DistrustDataFile(*file_, gTableAccess.tables.Count());
      return kNoErr;
    }
    if (Error error = CheckCollation()) return error;
    if (file_->header.format == kOlderFormat) {
      if (Error error = Convert()) return error;
    }
    FinishCutShortSorts();
    return segmentMoved_ && file_->segments[1].writable ? file_->WriteSegmentTable() : kNoErr;
  }

  std::unique_ptr<DataFile> TakeFile() { return std::move(file_); }
  bool Reindexes() const { return reindexes_; }

 private:
  Error FindSegments() {
    if (ReadDataFileHeader(*file_)) return AskForSegments();
    const DataFileHeader& header = file_->header;
    if (header.format > DataFileHeader::kCurrentVersion || header.segmentCount > kMaxSegments) {
      ShowAlert(GetIndexedString(kUnknownDataFileText).ToString() +
                file_->segments[1].name.ToString() +
                GetIndexedString(kUnknownDataFileAdviceText).ToString());
      return kErrOpenRefused;
    }
    if (header.format == kOlderFormat && !Questions().AskConvertDatabase()) return kErrOpenRefused;
    reindexes_ = header.indexVersion != DataFileHeader::kCurrentVersion;
    if (Error error = ReadSegmentTable(*file_)) {
      if (error == kErrBadBlockSize) {
        ReportNamedError(ErrorClassIndex::kOpenFile, error, file_->segments[1].name);
      }
      return AskForSegments();
    }
    for (int number = 2; number <= file_->segments.Count(); ++number) {
      if (Error error = OpenFurtherSegment(file_->segments[number])) return error;
    }
    return kNoErr;
  }

  Error OpenFurtherSegment(Segment& segment) {
    const Result<FileSpec> stored = TbxPathToFileSpec(TextToPath(segment.path));
    const Error storedError = stored ? OpenSegmentFile(segment, *stored) : stored.GetError();
    if (!storedError) return kNoErr;
    if (storedError == kErrAlreadyOpenForWriting && !file_->OwnsFile(*stored)) {
      return ReportAndRefuse(storedError, stored->name);
    }
    // A file that is there and says it is another segment is offered for what it is; one too short
    // to say anything holds no record either, and is as good as missing.
    std::optional<FileSpec> misnumbered;
    if (storedError == kErrWrongSegment && SaysItIsAnother(segment, *stored)) {
      misnumbered = *stored;
    } else {
      ShowAlert(GetIndexedString(kMissingSegmentText).ToString() + segment.path.ToString());
    }
    // Until the user finds the file, takes one as it is, skips the segment or gives up.
    for (;;) {
      if (misnumbered) {
        switch (Questions().OfferMisnumberedSegment(MisnumberedMessage(segment, *misnumbered))) {
          case MisnumberedSegmentAnswer::kUseIt: {
            const Error error =
                OpenSegmentFile(segment, *misnumbered, SegmentNumbering::kTakenAsItIs);
            if (error) return ReportAndRefuse(error, misnumbered->name);
            // Its records are saved by the rebuild, which trusts no number but those in records.
            sound_ = false;
            return kNoErr;
          }
          case MisnumberedSegmentAnswer::kFindAnother: break;
          default: return kErrOpenRefused;
        }
        misnumbered.reset();
      }
      const FileAnswer answer = Questions().FindSegment(segment.name);
      if (answer.extraButton) {
        segment.name = segment.path = {};
        skipped_.push_back(segment.number);
        sound_ = false;
        return kNoErr;
      }
      if (!answer.file) return kErrOpenRefused;
      const Error error = OpenSegmentFile(segment, *answer.file);
      if (!error) break;
      if (error == kErrWrongSegment && SaysItIsAnother(segment, *answer.file)) {
        misnumbered = *answer.file;
      } else {
        ReportNamedError(ErrorClassIndex::kOpenFile, error, answer.file->name);
      }
    }
    segmentMoved_ = true;
    return kNoErr;
  }

  static std::optional<uint16_t> NumberOf(const Segment& segment, const FileSpec& file) {
    const Result<std::optional<uint16_t>> number = ReadSegmentNumber(file, segment.order);
    return number ? *number : std::nullopt;
  }
  static bool SaysItIsAnother(const Segment& segment, const FileSpec& file) {
    return NumberOf(segment, file).has_value();
  }

  // What the file's header says, and what taking it all the same means.
  static std::string MisnumberedMessage(const Segment& segment, const FileSpec& file) {
    const std::string wanted = std::to_string(segment.number);
    return GetIndexedString(kMisnumberedFileText).ToString() +
           MakeFullPathName(file.name, file.volume).ToString() +
           GetIndexedString(kMisnumberedSaysText).ToString() +
           std::to_string(NumberOf(segment, file).value_or(0)) +
           GetIndexedString(kMisnumberedNotText).ToString() + wanted +
           GetIndexedString(kMisnumberedOfferText).ToString() + wanted +
           GetIndexedString(kMisnumberedMeansText).ToString();
  }

  // What the address tables in the segments at hand say of the records in those that were skipped.
  // Nothing when they cannot be read whole.
  std::optional<int64_t> RecordsInSkippedSegments() {
    if (ReadTableList(*file_)) return std::nullopt;
    int64_t records = 0;
    for (int table = 1; table <= file_->tables.Count(); ++table) {
      const int32_t count = file_->tables[table].recordCount;
      for (int32_t page = 0; page * int64_t{kRecordsPerAddressPage} < count; ++page) {
        const Result<std::span<const AddressEntry>> entries = file_->RecordAddressPage(table, page);
        if (!entries) return std::nullopt;
        records += std::ranges::count_if(*entries, [&](const AddressEntry& entry) {
          return entry.address > 0 && std::ranges::count(skipped_, SegmentOf(entry.address)) > 0;
        });
      }
    }
    return records;
  }

  // Going on without a segment leads to a rebuild that leaves its records behind.
  bool ConfirmSkippedSegments() {
    const std::optional<int64_t> records = RecordsInSkippedSegments();
    std::string message = GetIndexedString(kSkippedSegmentText).ToString();
    if (records) {
      // The count is of the records whose last version is in those segments: the rebuild still
      // saves an earlier one that it finds in another.
      message += GetIndexedString(kSkippedRecordsText).ToString() + FormatCount(*records) +
                 GetIndexedString(kSkippedRecordsEndText).ToString() +
                 GetIndexedString(kSkippedEarlierVersionsText).ToString();
    } else {
      message += GetIndexedString(kSkippedRecordsUncountedText).ToString();
    }
    return Questions().ConfirmSkippingSegments(
        message + GetIndexedString(kSkippedAdviceText).ToString(), records);
  }

  // The smallest block size finds the records whatever the size really is.
  Error AskForSegments() {
    sound_ = false;
    Segment& first = file_->segments[1];
    first.blockShift = kSmallestBlockShift;
    first.blockSize = 1 << kSmallestBlockShift;
    ShowAlert(GetIndexedString(kDescribeSegmentsText).ToString() + first.name.ToString() +
              GetIndexedString(kDescribeSegmentsEndText).ToString());
    SegmentPlan plan(SegmentPlan::Mode::kDescribe, StructureInUse().structureName, file_.get());
    if (!Questions().SegmentsDialog(plan)) return kErrOpenRefused;
    for (const SegmentPlan::Entry& entry : plan.Entries()) {
      if (entry.inUse) continue;
      Segment segment;  // as yet without a number, which the file may have lost as well
      if (Error error = OpenSegmentFile(segment, entry.file)) {
        return ReportAndRefuse(error, entry.file.name);
      }
      segment.number = file_->segments.Count() + 1;
      file_->segments.Add(std::move(segment));
    }
    return kNoErr;
  }

  Error CheckCollation() {
    uint16_t& identity = file_->tableList.collationIdentity;
    if (identity == CurrentCollationIdentity()) return kNoErr;
    if (file_->indexes.Count() > 0) {
      const bool agreed =
          Questions().AskReindex(gAllAccess || gCurrentUserId == kAdministratorUser);
      if (!Questions().IsOptionKeyDown()) {
        reindexes_ = true;
        return agreed ? kNoErr : kErrOpenRefused;
      }
    }
    identity = CurrentCollationIdentity();
    const bool mayWrite = file_->segments[1].writable && file_->header.format != kOlderFormat;
    return mayWrite ? file_->WriteTableList() : kNoErr;
  }

  Error Convert() {
    if (!std::ranges::all_of(file_->segments, &Segment::writable))
      return Refuse(kCannotConvertText);
    std::optional<ScopedThermometer> thermometer;
    return ConvertDataFile(*file_, [&](int table, int index, int32_t done, int32_t total) {
      // A table's stage counts its records, as every other stage of a table does; an index's, its
      // pages.
      const int32_t units = table ? file_->tables[table].recordCount : total;
      if (done == 0) {
        Str255 title = GetIndexedString(table ? kConvertingTableText : kConvertingIndexText);
        title += table ? TableName(table) : Str31(std::to_string(index));
        thermometer.emplace(title, ThermometerKind::kForeground,
                            GetIndexedString(table ? kRecordsUnitText : kPagesUnitText), units);
      }
      UpdateThermometerInUnits(done, total, units);
    });
  }

  // A file that cannot be written to keeps the mark, and the verify judges its records as they are.
  void FinishCutShortSorts() {
    if (!file_->IsWritable()) return;
    if (Error error = FinishRenumberings(*file_)) {
      ReportNamedError(ErrorClassIndex::kOpenFile, error, file_->segments[1].name);
    }
  }

  std::unique_ptr<DataFile> file_ = std::make_unique<DataFile>();
  bool sound_ = true;
  bool segmentMoved_ = false;
  std::vector<int> skipped_;  // the numbers of the segments that the user chose to go on without
  bool reindexes_ = false;
};

}  // namespace

Error OpenDataFile(const FileSpec& file, bool& reindex) {
  DatabaseInUse().NameDataFileTried(file.name);
  DataFileOpener opener;
  if (Error error = opener.Run(file)) return error;
  InstallDataFile(opener.TakeFile());
  reindex = opener.Reindexes() && !DataFileInUse().rebuildNeeded;
  UpdateDataFilePathResource();
  return kNoErr;
}

Error LocateDataFile(bool& reindex) {
  if (gHandedOverDataFile) return OpenDataFile(*gHandedOverDataFile, reindex);
  // The default name was tried first, unless the option key is down.
  Str255 lookedFor = Questions().IsOptionKeyDown() ? Str255() : DataFileInUse().dataFileName;
  const std::optional<FileSpec> remembered = RememberedDataFile();
  if (remembered && !Questions().IsOptionKeyDown()) {
    const Error error = OpenDataFile(*remembered, reindex);
    if (error == kNoErr || error == kErrOpenRefused) return error;
    lookedFor = remembered->name;
  }
  const std::optional<FileSpec> chosen = Questions().ChooseDataFile(lookedFor);
  if (!chosen) return kErrOpenCancelled;
  if (Error error = OpenDataFile(*chosen, reindex)) return error;
  IgnoreError(RememberDataFilePath(chosen));  // at worst the user is asked again
  return kNoErr;
}

std::unique_ptr<DataFile> InstallDataFile(std::unique_ptr<DataFile> file, FieldLinks links) {
  gRoomOffer = {.mayAdd = UserInStructureGroup, .add = [] {
                  if (AddSegmentsToDataFile()) MakeFlushDue();
                }};
  ReleaseTablesOfAllProcesses();
  DiscardCache();
  return DatabaseInUse().InstallDataFile(std::move(file), links);
}

Error ExtendDataFileTables() {
  const bool grows = DataFileInUse().file->tables.Count() < TableCount();
  while (DataFileInUse().file->tables.Count() < TableCount()) {
    if (Error error = DataFileInUse().file->AddDataTableDescriptor()) return error;
  }
  LinkIndexesToFields();
  if (!grows) return kNoErr;
  if (Error error = DataFileInUse().file->WriteChanges()) return error;
  return DataFileInUse().file->Sync();
}

Error ReindexDataFile() {
  for (DataIndex& index : DataFileInUse().file->indexes) index.markedForRebuild = true;
  if (Error error = RebuildMarkedIndexes()) return error;
  DataFileInUse().file->tableList.collationIdentity = CurrentCollationIdentity();
  DataFileInUse().file->header.indexVersion = DataFileHeader::kCurrentVersion;
  Error error = DataFileInUse().file->WriteTableList();
  if (!error) error = DataFileInUse().file->WriteDataFileHeader();
  if (!error) error = DataFileInUse().file->Sync();
  if (error) ReportNamedError(ErrorClassIndex::kOpenFile, error, DataFileInUse().dataFileName);
  return error;
}

}  // namespace zq
