#include "maintenance/verify/verify.h"

#include <optional>

#include "maintenance/outcome.h"
#include "maintenance/rebuild/rebuild.h"
#include "maintenance/settle.h"
#include "maintenance/texts.h"
#include "maintenance/verify/verifier.h"
#include "shell/reporting/alerts.h"
#include "shell/reporting/errors.h"
#include "shell/reporting/log.h"
#include "shell/reporting/progress.h"
#include "storage/access/data_access.h"
#include "storage/access/index_requests.h"
#include "storage/open/open_database.h"

namespace zq {
namespace {

namespace text = maintenance_text;

constexpr char kLogNoteMark = '^';

void Tell(StringItem message) { ShowAlert(VerdictText(message, IsLogOpen())); }

// The verdict that ends an operation, recorded now and told once its thermometer has gone, so that
// no window behind the alert says that the work goes on.
using Verdict = std::optional<StringItem>;

Verdict Concluded(StringItem operation, StringItem verdict) {
  const std::string text = VerdictText(verdict, IsLogOpen());
  RecordOutcome(operation, text.substr(0, text.find('\n')));
  return verdict;
}

void Tell(StringItem operation, StringItem verdict) { Tell(*Concluded(operation, verdict)); }

bool Stopped(StringItem operation) {
  LogLine(GetIndexedString(text::kVerifyStopped));
  RecordStop(operation);
  return false;
}

// False, with the verdict to tell in `verdict` or nothing to tell after a stop, when the walk did
// not reach its end. A stop that comes before the walk or after its last step counts as well as one
// in its middle.
bool Walk(Verifier& verifier, Verifier::Direction direction, StringItem operation,
          Verdict& verdict) {
  if (OperationStopRequested()) return Stopped(operation);
  if (const Error error = verifier.LoadBitmaps()) {
    verdict = Concluded(operation, error == kErrMemoryFull ? text::kVerdictNoMemory
                                                           : text::kVerdictBitmapsUnreadable);
    return false;
  }
  verifier.Walk(direction);
  return OperationStopRequested() ? Stopped(operation) : true;
}

// Clears the mark that an interrupted operation leaves in the header. A read-only file keeps it.
Error MarkDataFileClean(DataFile& file) {
  if (!file.segments[1].writable) return kNoErr;
  file.header.state = OperationState::kNone;
  file.header.operationArgument = DataFileHeader::kNoArgument;
  Error error = file.WriteDataFileHeader();
  if (!error) error = file.WriteTableList();
  if (!error) error = file.Sync();
  if (error) ReportNamedError(ErrorClassIndex::kWriteNewFile, error, DataFileInUse().dataFileName);
  return error;
}

// A flush that was cut short may have written a record and not its keys, which no walk would find.
Error RebuildEveryIndex(DataFile& file) {
  for (DataIndex& index : file.indexes) index.markedForRebuild = true;
  if (const Error error = RepairDamagedItems(file, {})) return error;
  return RebuildMarkedIndexes();
}

void Repair(DataFile& file, const DamageList& damage, bool distrustsIndexes) {
  if (!file.IsWritable()) {
    Tell(text::kRepairTitle, text::kVerdictDamaged);
    return ReportNamedError(ErrorClassIndex::kWriteNewFile, kErrFileLocked,
                            DataFileInUse().dataFileName);
  }
  // Escape, as at every question, cancels.
  if (!ConfirmAlert(VerdictText(text::kVerdictRepairing, IsLogOpen()))) {
    return RecordOutcome(text::kRepairTitle, GetIndexedString(text::kRepairCancelled).ToString());
  }
  FinishOperationAlone();
  for (DataIndex& index : file.indexes) index.markedForRebuild |= distrustsIndexes;
  Error error = RepairDamagedItems(file, damage);
  if (!error) error = RebuildMarkedIndexes();
  if (!error) error = MarkDataFileClean(file);
  if (error) return RecordFailure(text::kRepairTitle, error, false);
  RecordOutcome(text::kRepairTitle,
                CountText(int64_t(damage.records.size()), text::kDamagedRecordRemoved,
                          text::kDamagedRecordsRemoved));
}

}  // namespace

std::string VerdictText(StringItem verdict, bool logged) {
  std::string text = GetIndexedString(verdict).ToString();
  if (const size_t mark = text.find(kLogNoteMark); mark != std::string::npos) {
    const StringItem note = logged ? text::kFindingsLogged : text::kFindingsNotLogged;
    text.replace(mark, 1, GetIndexedString(note).ToString());
  }
  return text;
}

namespace {

Verdict VerifyUnderThermometer(DataFile& file, VerifyMode mode) {
  const StringItem title = mode == VerifyMode::kRepair ? text::kRepairTitle : text::kVerifyTitle;
  const OperationThermometer operation(GetIndexedString(title));
  const bool distrustsIndexes = mode == VerifyMode::kRepair && file.IsWritable() &&
                                file.header.state == OperationState::kFlushing;
  // The walk compares what is in memory with what is on disk, so nothing may wait to be written.
  if (const Error error = SettleOpenDatabase()) {
    error == kErrUserCancelled ? RecordStop(title) : RecordFailure(title, error);
    return std::nullopt;
  }

  Verifier verifier(file);
  Verdict verdict;
  if (!Walk(verifier, Verifier::Direction::kForward, title, verdict)) return verdict;
  if (!verifier.FoundDamage()) {
    FinishOperationAlone();
    Error error = distrustsIndexes ? RebuildEveryIndex(file) : kNoErr;
    if (!error) error = MarkDataFileClean(file);
    if (error) {
      RecordFailure(title, error, false);
      return std::nullopt;
    }
    return Concluded(title, text::kVerdictClean);
  }
  if (!Walk(verifier, Verifier::Direction::kBackward, title, verdict)) return verdict;

  if (verifier.FoundStructuralDamage()) {
    Tell(text::kVerdictStructureDamaged);
    Tell(text::kRebuildFollows);
    RebuildDataFile();
  } else if (mode == VerifyMode::kRepair) {
    Repair(file, verifier.Damage(), distrustsIndexes);
  } else {
    return Concluded(title, text::kVerdictDamaged);
  }
  return std::nullopt;
}

}  // namespace

void VerifyDataFile(VerifyMode mode) {
  DataFile& file = *DataFileInUse().file;
  if (mode == VerifyMode::kRepair && !file.IsWritable()) {
    return Tell(text::kRepairTitle, text::kCannotRepairReadOnly);
  }
  if (const Verdict verdict = VerifyUnderThermometer(file, mode)) Tell(*verdict);
}

}  // namespace zq
