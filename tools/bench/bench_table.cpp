/*
 * Builds the benchmark's table from a fixed seed and later judges whether an operation left it
 * whole, in order or correctly queried. The checks walk the records through AllRows in the order
 * the table reader yields them, not through a selection, and a walk ends at the first record that
 * fails. HoldsEveryRecord also tries the indexes on a sample of the records. QueryLines and
 * CountQueryRows state the same query in two forms, so they must change together.
 */
#include "bench/bench_table.h"

#include <cstdio>
#include <limits>
#include <numeric>
#include <random>

#include "maintenance/table_reader.h"
#include "sample_database/sample_database.h"
#include "selection/index/index.h"
#include "storage/access/data_access.h"

namespace zq::bench {
namespace {

constexpr size_t kNameLength = 12;
// One record in this many is looked up through the indexes.
constexpr int32_t kProbeInterval = 997;

constexpr double kLeastAmount = 50000;

struct Row {
  int32_t number;
  int32_t id;
  std::string name;
  double amount;
};

// False at a record that is not sound, or that the visitor refuses.
bool AllRows(const std::function<bool(const Row&)>& visit) {
  TableReader reader(*DataFileInUse().file, kTable, TableReader::Wanted::kData);
  while (const StoredRecord* record = reader.Next()) {
    if (record->state != RecordState::kSound) return false;
    // Data that cannot be had becomes an empty span, and a field not found in it ends the walk
    // below.
    const ByteSpan data = reader.NativeData().ValueOr({});
    const auto id = FindPackedField(data, kIdField);
    const auto name = FindPackedField(data, kNameField);
    const auto amount = FindPackedField(data, kAmountField);
    if (!id || !name || !amount) return false;
    // The id is read as four raw bytes in native order, whereas the amount is stored as text and
    // has to be decoded.
    const Row row{reader.Number(), ByteReader(id->bytes, kNativeOrder).I32(),
                  std::string(AsText(name->bytes)),
                  DecodeFieldValue(FieldType::kReal, AsText(amount->bytes)).real};
    if (!visit(row)) return false;
  }
  return true;
}

// FindRecordByIndexKey is not told which index to search, so the field's index is locked first and
// stays locked during the lookup. Comparing record numbers works only for unique keys: ids are
// unique, and 26^12 possible names make a repeat very unlikely.
bool IndexFinds(int field, const FieldValue& key, int32_t record) {
  const ScopedIndexLock lock((*TableFields(kTable))[field].indexNumber);
  return lock && FindRecordByIndexKey(key) == record;
}

}  // namespace

Error MakeBenchDatabase(const std::filesystem::path& structure, int32_t recordCount) {
  // The constant seed repeats the same rows on every run of a build. Adding or reordering a draw
  // changes all the values after it.
  std::mt19937 random(1);
  std::vector<int32_t> ids(recordCount);
  std::iota(ids.begin(), ids.end(), 0);
  std::shuffle(ids.begin(), ids.end(), random);

  const auto fill = [&](int32_t record, SampleRow row) {
    std::string name(kNameLength, ' ');
    for (char& letter : name) letter = static_cast<char>('a' + random() % 26);
    // Whole cents from 0 to 99999.99, so about half the rows lie above kLeastAmount.
    const double amount = static_cast<double>(random() % 10'000'000) / 100;
    // Braces evaluate from left to right, which fixes the order of the three draws. Days stop at
    // 28 so that every month has them.
    const DateRecord day{int16_t(1 + random() % 28), int16_t(1 + random() % 12),
                         int16_t(1990 + random() % 30)};
    row.Set(kIdField, FieldValue::Longint(ids[record]));
    row.Set(kNameField, FieldValue::Alpha(name));
    row.Set(kAmountField, FieldValue::Real(amount));
    row.Set(4, FieldValue::Date(day));
    std::printf("%d,%s,%.2f,%d\n", ids[record], name.c_str(), amount, day.OrderKey());
  };
  FieldDescriptor name = SampleField("Name", FieldType::kAlpha, kFieldIndexed);
  name.alphaLength = kNameLength;
  // A field's number is its place here, counted from 1, so this order must agree with the field
  // constants and with the 4 that fill sets.
  const std::vector<FieldDescriptor> fields = {
      SampleField("Id", FieldType::kLongint, kFieldIndexed), name,
      SampleField("Amount", FieldType::kReal), SampleField("Day", FieldType::kDate)};
  return MakeSampleDatabase(structure, {{"Items", fields, recordCount, fill}});
}

bool HoldsEveryRecord(int32_t recordCount) {
  std::vector<bool> seen(recordCount);
  // The range test comes before seen is indexed. Since no id may repeat, recordCount rows that all
  // pass must cover every id from 0 to recordCount - 1.
  return TableRecordCount(kTable) == recordCount && AllRows([&](const Row& row) {
           if (row.id < 0 || row.id >= recordCount || seen[row.id]) return false;
           seen[row.id] = true;
           return row.number % kProbeInterval != 0 ||
                  (IndexFinds(kIdField, FieldValue::Longint(row.id), row.number) &&
                   IndexFinds(kNameField, FieldValue::Alpha(row.name), row.number));
         });
}

bool IsInOrderOfName() {
  std::string previous;
  // exchange stores the new name and returns the one before it, so each row is compared with its
  // predecessor. Equal neighbours pass.
  return AllRows([&](const Row& row) { return std::exchange(previous, row.name) <= row.name; });
}

bool IsInOrderOfSortFormula() {
  // Minus infinity lets the first row pass whatever its key, which may be negative.
  double previous = -std::numeric_limits<double>::infinity();
  return AllRows([&](const Row& row) {
    // Must stay the same expression as kSortFormula: an amount of 10.50 with id 4 gives 27.5.
    const double key = row.amount * 3 - row.id;
    return std::exchange(previous, key) <= key;
  });
}

std::vector<CriteriaLine> QueryLines(int32_t recordCount, bool amountFirst) {
  std::vector<CriteriaLine> lines = {
      {.field = kIdField,
       .comparator = Comparator::kLess,
       .value = FieldValue::Longint(recordCount / 2)},
      {.conjunction = Conjunction::kAnd,
       .field = kNameField,
       .comparator = Comparator::kGreaterOrEqual,
       .value = FieldValue::Alpha("m")},
      {.conjunction = Conjunction::kAnd,
       .field = kAmountField,
       .comparator = Comparator::kGreater,
       .value = FieldValue::Real(kLeastAmount)},
  };
  // The swap moves whole lines, conjunctions included, so the first line would carry kAnd and the
  // last kNone; the next two lines put that right.
  if (amountFirst) std::swap(lines.front(), lines.back());
  lines.front().conjunction = Conjunction::kNone;
  lines.back().conjunction = Conjunction::kAnd;
  return lines;
}

int32_t CountQueryRows(int32_t recordCount) {
  int32_t count = 0;
  const bool read = AllRows([&](const Row& row) {
    // The halving drops a remainder, as in QueryLines: of 7 records, ids 0 to 2 qualify.
    count += row.id < recordCount / 2 && row.name >= "m" && row.amount > kLeastAmount;
    return true;
  });
  // A broken walk gives -1, which no real count can be, rather than a partial count.
  return read ? count : -1;
}

}  // namespace zq::bench
