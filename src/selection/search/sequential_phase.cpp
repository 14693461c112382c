#include <deque>

#include "foundation/resources/indexed_strings.h"
#include "foundation/text/text_compare.h"
#include "selection/progress_meter.h"
#include "selection/search/images_ahead.h"
#include "selection/search/record_scanner.h"
#include "selection/search/relations.h"
#include "selection/search/search.h"
#include "storage/access/data_access.h"
#include "storage/access/transactions.h"
#include "storage/cache/record_cache.h"
#include "storage/records/record_load.h"
#include "storage/records/record_save.h"
#include "storage/records/table_descriptor.h"
#include "storage/structure/structure.h"
#include "storage/users/users.h"

namespace zq {
namespace {

constexpr StringItem kSearchingTitle{25, 5};

// Nothing: the line has no say, because its field is of a type that is not compared.
using Verdict = std::optional<bool>;

bool Join(bool sofar, Conjunction conjunction, Verdict verdict) {
  if (!verdict) return sofar;
  switch (conjunction) {
    case Conjunction::kNone:
    case Conjunction::kAnd: return sofar && *verdict;
    case Conjunction::kOr: return sofar || *verdict;
    case Conjunction::kExcept: return sofar && !*verdict;
    default: return sofar;
  }
}

Verdict EvaluateLineOnSubrecords(const CriteriaLine& line, const FieldArray& fields,
                                 const RecordBuffer* record, int field,
                                 std::span<const int16_t> subfields) {
  if (subfields.empty()) return CompareCriterionValue(line, GetFieldValue(&fields, record, field));
  return std::ranges::any_of(GetSubtableHandle(record, field), [&](const RecordPtr& subrecord) {
    return EvaluateLineOnSubrecords(line, *fields.Subtable(field), subrecord.get(), subfields[0],
                                    subfields.subspan(1)) == true;
  });
}

// On the table's current record; without one, on empty values.
Verdict EvaluateCriteriaLine(const CriteriaLine& line, int table) {
  return EvaluateLineOnSubrecords(line, *TableFields(table),
                                  TableState(table).currentRecordBuffer.get(), line.field,
                                  line.subfields);
}

// How the records that a line looks at are reached from a record of the searched table.
struct LineAccess {
  std::vector<Relation> toOne = {};
  std::optional<Relation> toMany = {};
};

// A table that no relation connects is looked at in its current record.
LineAccess GetFieldSearchMode(const CriteriaLine& line, int table) {
  if (line.table == 0) return {};
  const auto toOne = FindRelationPath(table, line.table);
  const auto back = FindRelationPath(line.table, table);
  if (back && back->size() == 1 && !(toOne && toOne->size() == 1)) return {.toMany = back->front()};
  return {.toOne = toOne.value_or(std::vector<Relation>())};
}

class SequentialSearch {
 public:
  SequentialSearch(int table, std::span<const CriteriaLine> lines)
      : table_(table),
        lines_(lines),
        decidesOnImages_(std::ranges::all_of(lines,
                                             [](const CriteriaLine& line) {
                                               return line.table == 0 && line.subfields.empty() &&
                                                      IsIndexableType(line.value.type);
                                             })) {
    for (const CriteriaLine& line : lines) {
      access_.push_back(GetFieldSearchMode(line, table));
      patterns_.push_back(RankedPattern(line));
      if (patterns_.back()) ranksText_ = true;
    }
    judgesOnAnyThread_ = decidesOnImages_;
    for (size_t i = 0; i < lines.size(); ++i) {
      if (!ComparesAsStored(lines[i]) && !patterns_[i]) judgesOnAnyThread_ = false;
    }
  }

  // Whether a packed record can tell every line, its field allowing.
  bool DecidesOnImages() const { return decidesOnImages_; }
  // Whether EvaluateCriteriaAhead may run on any thread at once with the others: it then keeps no
  // value and reads no setting.
  bool JudgesOnAnyThread() const { return judgesOnAnyThread_; }
  // Whether the settings that compare texts are still those that the search began under, which
  // EvaluateCriteriaAhead compares its text lines by. A verdict of it counts only while they are.
  bool RanksHold() const {
    return !ranksText_ || std::ranges::all_of(patterns_, [](const auto& pattern) {
      return !pattern || pattern->Unchanged();
    });
  }

  // Nothing when a line needs more than the fixed fields of the packed record. The value of each
  // line is read into a place of its own, which keeps its room from one record to the next.
  Verdict EvaluateCriteriaOnImage(ByteSpan image) const { return Judge(image, false); }
  // The same on any thread, for a search that JudgesOnAnyThread, as long as RanksHold.
  Verdict EvaluateCriteriaAhead(ByteSpan image) const { return Judge(image, true); }

  Result<bool> EvaluateSearchOnRecord(int32_t record) const {
    if (Error error = LoadCurrentRecord(record, table_)) return error;
    if (TableState(table_).noStoredRecord) return false;
    bool result = true;
    for (size_t i = 0; i < lines_.size(); ++i) {
      const Result<Verdict> verdict = EvaluateLine(lines_[i], access_[i]);
      if (!verdict) return verdict.GetError();
      result = Join(result, lines_[i].conjunction, *verdict);
    }
    return result;
  }

 private:
  Result<Verdict> EvaluateLine(const CriteriaLine& line, const LineAccess& access) const {
    if (access.toMany) return EvaluateLineOnRelatedRecords(line, *access.toMany);
    if (Error error = LoadRelatedRecords(access.toOne)) return error;
    return EvaluateCriteriaLine(line, line.table ? line.table : table_);
  }

  static Result<Verdict> EvaluateLineOnRelatedRecords(const CriteriaLine& line, Relation relation) {
    const Result<RecordSet> related = FindRelatedManyRecords(relation);
    if (!related) return related.GetError();
    for (int32_t record = related->Next(0); record >= 0; record = related->Next(record + 1)) {
      if (Error error = LoadCurrentRecord(record, line.table)) return error;
      if (TableState(line.table).noStoredRecord) continue;
      if (EvaluateCriteriaLine(line, line.table) == true) return Verdict(true);
    }
    return Verdict(false);
  }

  // A text line of the searched table is compared with its value's ranks, worked out once, where
  // the collation tables decide and the value holds no wildcard.
  static std::optional<TextPattern> RankedPattern(const CriteriaLine& line) {
    if (line.value.type != FieldType::kAlpha || line.comparator == Comparator::kContains ||
        line.comparator == Comparator::kDoesNotContain) {
      return std::nullopt;
    }
    TextPattern pattern(std::string_view(line.value.bytes).substr(0, kMaxAlphaLength));
    if (!pattern.Ranked()) return std::nullopt;
    return pattern;
  }

  // `ahead` compares the text lines by their ranks without looking at the settings, which the
  // taker of the verdict does (RanksHold); on the search's thread they are looked at each time.
  Verdict Judge(ByteSpan image, bool ahead) const {
    if (!decidesOnImages_) return std::nullopt;
    const ImageFields fields(image);
    bool result = true;
    for (size_t i = 0; i < lines_.size(); ++i) {
      const CriteriaLine& line = lines_[i];
      const auto bytes = fields.Read(line.field, line.value.type);
      if (!bytes) return std::nullopt;
      const std::optional<TextPattern>& pattern = patterns_[i];
      result = Join(result, line.conjunction,
                    pattern && (ahead || pattern->Unchanged())
                        ? CompareCriterionRanked(line, *bytes, *pattern)
                        : CompareCriterionStored(line, *bytes, values_[i]));
    }
    return result;
  }

  // A line that compares a whole number, or orders a real, as it is stored: the equality of
  // reals reads the epsilon, which a method may set, and the other types are decoded into a value.
  static bool ComparesAsStored(const CriteriaLine& line) {
    using enum FieldType;
    if (line.comparator == Comparator::kContains ||
        line.comparator == Comparator::kDoesNotContain) {
      return false;
    }
    switch (line.value.type) {
      case kBoolean:
      case kInteger:
      case kLongint:
      case kTime: return true;
      case kReal:
        return line.comparator != Comparator::kEqual && line.comparator != Comparator::kNotEqual;
      default: return false;
    }
  }

  int table_;
  std::span<const CriteriaLine> lines_;
  bool decidesOnImages_;
  bool judgesOnAnyThread_ = false;
  std::vector<LineAccess> access_;
  std::vector<std::optional<TextPattern>> patterns_;  // by line, of the text lines that rank
  bool ranksText_ = false;
  mutable std::vector<FieldValue> values_ = std::vector<FieldValue>(lines_.size());
};

// The verdicts on the candidates that the scan's second pass is to load, read ahead a batch at a
// time, each batch in the order of the file, on the workers of `ImagesAhead`. A verdict is kept
// only for a record that a load would take whole and sound from the file, and only for as long as
// no record of the database changes after its batch was handed out: any other record is loaded and
// judged as before, in the scan's own order, so that what is found, in what order, and what fails
// stay as they were. The batches follow one another through the candidates from the first record
// asked for; more of them are read ahead with each batch taken.
class VerdictsAhead {
 public:
  VerdictsAhead(const SequentialSearch& search, int table, const RecordSet& candidates)
      : search_(search),
        table_(table),
        candidates_(candidates),
        used_(search.DecidesOnImages() && !InTransaction()) {
    if (!used_) return;
    images_.emplace(
        *DataFileInUse().file, table,
        [&search](ByteSpan image) {
          const Verdict verdict = search.JudgesOnAnyThread() ? search.EvaluateCriteriaAhead(image)
                                                             : search.EvaluateCriteriaOnImage(image);
          return verdict ? int8_t{*verdict} : ImagesAhead::kUndecided;
        },
        search.JudgesOnAnyThread());
  }

  // For the records of the second pass, which come in ascending order.
  Verdict Of(int32_t record) {
    // A load to be skipped falls to the next record loaded, as it did.
    if (!used_ || gSkipNextRecordLoad || InTransaction()) return std::nullopt;
    if (!started_) {
      started_ = true;
      nextFirst_ = record;
    }
    while (current_.records.empty() || record > current_.records.back()) {
      if (!TakeBatch()) return std::nullopt;
    }
    if (gRecordChangeCount != current_.changeCount || !search_.RanksHold()) return std::nullopt;
    while (next_ < current_.records.size() && current_.records[next_] < record) ++next_;
    if (next_ == current_.records.size() || current_.records[next_] != record) return std::nullopt;
    const int8_t verdict = current_.verdicts[next_++];
    return verdict == ImagesAhead::kUndecided ? Verdict() : Verdict(verdict != 0);
  }

 private:
  static constexpr size_t kBatchSize = 4096;

  // The candidates of a batch handed out, in ascending order, and their verdicts once taken.
  struct Pending {
    std::vector<int32_t> records;
    std::vector<int8_t> verdicts;
    uint64_t changeCount = 0;  // when the batch was handed out
  };

  // The oldest batch handed out becomes the current one, judged; then more are handed out.
  bool TakeBatch() {
    if (waiting_.empty() && !HandOutBatch()) return false;
    std::swap(current_, waiting_.front());
    spares_.push_back(std::move(waiting_.front()));
    waiting_.pop_front();
    next_ = 0;
    current_.verdicts.swap(images_->TakeBatch()->verdicts);
    // Without workers a batch is read as it is taken, as the scan comes to it.
    if (images_->ReadsAhead()) depth_ = std::min(depth_ + 1, ImagesAhead::kBatches - 1);
    while (std::ssize(waiting_) < depth_ && HandOutBatch()) {
    }
    return true;
  }

  // The next candidates, a batch of them, with the places of those to be read.
  bool HandOutBatch() {
    if (nextFirst_ < 0) return false;
    ImagesAhead::Batch* batch = images_->NewBatch();
    if (!batch) return false;
    Pending pending = TakeSpare();
    pending.changeCount = gRecordChangeCount;
    places_.clear();
    // The records rise, so each page of the address table is looked up once.
    int32_t pageNumber = -1;
    std::span<const AddressEntry> page;
    int32_t record = nextFirst_;
    for (record = candidates_.Next(record); record >= 0 && pending.records.size() < kBatchSize;
         record = candidates_.Next(record + 1)) {
      if (record / kRecordsPerAddressPage != pageNumber) {
        pageNumber = record / kRecordsPerAddressPage;
        page = DataFileInUse().file->RecordAddressPage(table_, pageNumber).ValueOr({});
      }
      const size_t slot = record % kRecordsPerAddressPage;
      const uint32_t row = static_cast<uint32_t>(pending.records.size());
      pending.records.push_back(record);
      if (slot < page.size() && page[slot].address > 0) {
        places_.push_back(PlaceItem(page[slot].address, static_cast<int32_t>(row)));
      }
    }
    nextFirst_ = record;
    PlaceBatch(pending.records, *batch);
    images_->HandOut(*batch, pending.records.size());
    waiting_.push_back(std::move(pending));
    return true;
  }

  // The places of the batch's records that the file holds as the cache does, in the order of the
  // file. A cached image may not have reached the file yet; its record is loaded from the cache.
  void PlaceBatch(const std::vector<int32_t>& records, ImagesAhead::Batch& batch) {
    if (records.empty()) return;
    const std::vector<int32_t> cached =
        CachedRecordsBetween(table_, records.front(), records.back());
    const auto byPlace = [](const SortItem& a, const SortItem& b) { return a.key < b.key; };
    if (!std::ranges::is_sorted(places_, byPlace)) RadixSort(places_, scratch_, nullptr);
    for (const SortItem& place : places_) {
      const int32_t record = records[place.row];
      if (!cached.empty() && std::ranges::binary_search(cached, record)) continue;
      batch.places.push_back({AddressOfPlace(place), record, static_cast<uint32_t>(place.row)});
    }
  }

  Pending TakeSpare() {
    Pending spare;
    if (!spares_.empty()) {
      spare = std::move(spares_.back());
      spares_.pop_back();
    }
    spare.records.clear();
    return spare;
  }

  const SequentialSearch& search_;
  int table_;
  const RecordSet& candidates_;
  bool used_;
  std::optional<ImagesAhead> images_;
  bool started_ = false;
  int32_t nextFirst_ = -1;  // of the next batch; -1 once every candidate is in one
  Pending current_;
  size_t next_ = 0;              // in the current batch
  std::deque<Pending> waiting_;  // handed out, oldest first
  std::vector<Pending> spares_;
  int depth_ = 0;  // of the batches to keep handed out
  std::vector<SortItem> places_;
  std::vector<SortItem> scratch_;
};

}  // namespace

Error SearchSequentially(int table, std::span<const CriteriaLine> lines,
                         const RecordSet& candidates, int32_t limit, std::vector<int32_t>& found) {
  if (!UserInGroup(gTableAccess.tables[table].readGroup)) return kErrAccessRefused;
  const SequentialSearch search(table, lines);
  const ScopedValue busy(TableState(table).tableBusy, true);
  const ScopeExit unload([table] { UnloadCurrentRecord(table); });
  ProgressMeter meter(GetIndexedString(kSearchingTitle), candidates.Count());

  TwoPassScan scan(table, candidates);
  VerdictsAhead ahead(search, table, candidates);
  Error error = kNoErr;
  while (const std::optional<ScannedRecord> next = scan.ScanNextRecord()) {
    // Only the first pass hands out images, those of the cache.
    const Verdict decided =
        next->image.empty() ? ahead.Of(next->record) : search.EvaluateCriteriaOnImage(next->image);
    const Result<bool> matches = decided ? *decided : search.EvaluateSearchOnRecord(next->record);
    if (matches.ValueOr(false)) found.push_back(next->record);
    KeepFirstError(error, matches.GetError());
    if (error && !gCurrentProcess->errorMethodInstalled) break;
    if (limit > 0 && std::ssize(found) == limit) break;
    if (!meter.Step()) return kErrUserCancelled;
  }
  return error;
}

}  // namespace zq
