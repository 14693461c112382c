#include "maintenance/verify/verify.h"

#include <algorithm>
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

// A repair that would remove at least this share of a table's live records, and more than so many,
// hands over to the rebuild: damage on that scale is more likely in what names the records than in
// the records themselves, and the rebuild keeps every one that is sound.
constexpr int64_t kRemovedShareDenominator = 4;
constexpr int64_t kFewestRemovedForRebuild = 16;

bool RemovesTooMany(DataFile& file, const DamageList& damage) {
  for (int table = 1; table <= file.tables.Count(); ++table) {
    const int64_t removed = damage.RecordsOf(table);
    if (removed > kFewestRemovedForRebuild &&
        removed * kRemovedShareDenominator >= file.LiveRecords(table)) {
      return true;
    }
  }
  return false;
}

void Tell(StringItem message) { ShowAlert(VerdictText(message, IsLogOpen())); }

// Every run leaves a line in the log, a clean one too: the operation, when it ended and what it
// came to, as in "Verify, 10:42: No damage was found. The data file is in good order."
void LogOutcome(std::string_view verdict) {
  if (!gLastOutcome) return;
  LogLine(gLastOutcome->operation + ", " + gLastOutcome->when + ": " + std::string(verdict));
}
void LogOutcome() {
  if (gLastOutcome) LogOutcome(gLastOutcome->verdict);
}

// The verdict that ends an operation, recorded now and told once its thermometer has gone, so that
// no window behind the alert says that the work goes on.
using Verdict = std::optional<StringItem>;

Verdict Concluded(StringItem operation, StringItem verdict) {
  const std::string text = VerdictText(verdict, IsLogOpen());
  RecordOutcome(operation, text.substr(0, text.find('\n')));
  // The log's own line need not say that the findings are in the log.
  std::string logged = GetIndexedString(verdict).ToString();
  logged.resize(std::min(logged.size(), logged.find('\n')));
  if (const size_t mark = logged.find(kLogNoteMark); mark != std::string::npos) {
    logged.erase(mark, logged.compare(mark + 1, 1, " ") == 0 ? 2 : 1);
  }
  while (logged.ends_with(' ')) logged.pop_back();
  LogOutcome(logged);
  return verdict;
}

void Failed(StringItem operation, Error error, bool nothingChanged = true) {
  RecordFailure(operation, error, nothingChanged);
  LogOutcome();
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
    RecordOutcome(text::kRepairTitle, GetIndexedString(text::kRepairCancelled).ToString());
    return LogOutcome();
  }
  // The walk's thermometer went before the alert; the repair has its own.
  const OperationThermometer operation(GetIndexedString(text::kRepairTitle));
  FinishOperationAlone();
  for (DataIndex& index : file.indexes) index.markedForRebuild |= distrustsIndexes;
  Error error = RepairDamagedItems(file, damage);
  if (!error) error = RebuildMarkedIndexes();
  if (!error) error = MarkDataFileClean(file);
  if (error) return Failed(text::kRepairTitle, error, false);
  std::string outcome = CountText(int64_t(damage.records.size()), text::kDamagedRecordRemoved,
                                  text::kDamagedRecordsRemoved);
  if (!damage.misplaced.empty()) {
    outcome += ' ' + CountText(int64_t(damage.misplaced.size()), text::kMisplacedRecordKept,
                               text::kMisplacedRecordsKept);
  }
  RecordOutcome(text::kRepairTitle, outcome);
  LogOutcome();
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

// What follows the walk, once its thermometer has gone.
enum class Sequel { kNone, kRebuild, kRepair };

struct Walked {
  Verdict verdict;  // to tell
  Sequel sequel = Sequel::kNone;
  bool distrustsIndexes = false;
};

Walked VerifyUnderThermometer(DataFile& file, VerifyMode mode, std::optional<Verifier>& verifier) {
  const StringItem title = mode == VerifyMode::kRepair ? text::kRepairTitle : text::kVerifyTitle;
  const OperationThermometer operation(GetIndexedString(title));
  const bool distrustsIndexes = mode == VerifyMode::kRepair && file.IsWritable() &&
                                file.header.state == OperationState::kFlushing;
  // The walk compares what is in memory with what is on disk, so nothing may wait to be written.
  if (const Error error = SettleOpenDatabase()) {
    if (error == kErrUserCancelled) {
      Stopped(title);
    } else {
      Failed(title, error);
    }
    return {};
  }

  verifier.emplace(file);
  Verdict verdict;
  if (!Walk(*verifier, Verifier::Direction::kForward, title, verdict)) return {verdict};
  if (!verifier->FoundDamage()) {
    FinishOperationAlone();
    Error error = distrustsIndexes ? RebuildEveryIndex(file) : kNoErr;
    if (!error) error = MarkDataFileClean(file);
    if (error) {
      Failed(title, error, false);
      return {};
    }
    return {Concluded(title, text::kVerdictClean)};
  }
  if (!Walk(*verifier, Verifier::Direction::kBackward, title, verdict)) return {verdict};

  // What was found stays the last outcome when the rebuild that follows is cancelled.
  if (verifier->FoundStructuralDamage()) {
    return {Concluded(title, text::kVerdictStructureDamaged), Sequel::kRebuild};
  }
  if (mode == VerifyMode::kRepair && RemovesTooMany(file, verifier->Damage())) {
    return {Concluded(title, text::kTooManyToRemove), Sequel::kRebuild};
  }
  if (mode == VerifyMode::kRepair) return {std::nullopt, Sequel::kRepair, distrustsIndexes};
  return {Concluded(title, text::kVerdictDamaged)};
}

}  // namespace

void VerifyDataFile(VerifyMode mode) {
  DataFile& file = *DataFileInUse().file;
  if (mode == VerifyMode::kRepair && !file.IsWritable()) {
    return Tell(text::kRepairTitle, text::kCannotRepairReadOnly);
  }
  std::optional<Verifier> verifier;
  const Walked walked = VerifyUnderThermometer(file, mode, verifier);
  if (walked.verdict) Tell(*walked.verdict);
  switch (walked.sequel) {
    case Sequel::kNone: break;
    case Sequel::kRebuild:
      Tell(text::kRebuildFollows);
      RebuildDataFile();
      break;
    case Sequel::kRepair: Repair(file, verifier->Damage(), walked.distrustsIndexes); break;
  }
}

}  // namespace zq
