/*
 * Applies a long run of random saves, deletions, transactions, flushes and reopenings both to the
 * engine and to a plain map, and requires the two to agree. TakeStep chooses an action and changes
 * the map along with the database; Compare reads the records back and checks them and their
 * indexes against the map. At the end the file is reopened and its raw blocks are searched for
 * record headers as well.
 */
#include <random>

#include "selection/index/index.h"
#include "storage/access/data_access.h"
#include "storage/access/transactions.h"
#include "storage/cache/flush.h"
#include "storage/records/record_delete.h"
#include "storage/records/record_helpers.h"
#include "storage/records/record_load.h"
#include "storage/records/record_save.h"
#include "support/engine/database_fixture.h"

namespace zq {
namespace {

using enum FieldType;

struct Row {
  std::string text;
  // Kept in the order of the subrecords, since comparing two rows compares their tags by position.
  std::vector<int32_t> tags;

  bool operator==(const Row&) const = default;
};

// Rows are known by their unique key, since a transaction renumbers the records that it adds.
class EngineModel : public DatabaseTest {
 protected:
  void RunAgainstModel(const SampleOptions& options) {
    OpenSample({{.name = "Rows",
                 .fields = {SampleField("Key", kLongint, kFieldIndexed | kFieldUnique),
                            SampleField("Text", kText),
                            SampleSubtable("Tags", {SampleField("Tag", kLongint, kFieldIndexed)})},
                 .recordCount = 30,
                 .fill =
                     [this](int32_t, SampleRow row) {
                       row.Set(1, FieldValue::Longint(nextKey_));
                       rows_[nextKey_++] = {};
                     }}},
               options);
    // Once something has failed the map and the database may differ, so further steps would only
    // report the same fault again.
    for (int step = 0; step < 1200 && !HasFailure(); ++step) {
      gCacheBudget = 6000;
      // Moves the table's preferred segment about between transactions; with three segments the
      // draw is 0 to 3.
      if (!InTransaction())
        DataFileInUse().file->tables[1].preferredSegment = Below(options.segmentCount + 1);
      TakeStep();
    }
    // A transaction still open must be settled first, so that the map holds what the reopened file
    // should.
    if (InTransaction()) EndTransaction();
    Reopen();
    Compare();
    CompareWithTheRawFile();
    EXPECT_TRUE(user.errors.empty());
  }

 private:
  int Below(size_t limit) { return static_cast<int>(random_() % limit); }
  static int32_t NumberOf(int32_t key) {
    return FindRecordByIndexedValue(FieldValue::Longint(key), 1, 1);
  }

  void TakeStep() {
    // Below 30 adds, below 65 changes and below 88 deletes. The rest depends on the transaction:
    // 90 ends an open one or else starts one, while 93 ends an open one or else flushes.
    const int choice = Below(100);
    // Keys start at 1, so 0 can mean that there is no row to pick; Below must not be called with a
    // limit of 0.
    const int32_t key = rows_.empty() ? 0 : std::next(rows_.begin(), Below(rows_.size()))->first;
    if (choice < 30 || key == 0) {
      Save(kNewRecord, nextKey_++);
    } else if (choice < 65) {
      Save(NumberOf(key), key);
    } else if (choice < 88) {
      ASSERT_EQ(DeleteCurrentRecord(1, NumberOf(key)), kNoErr);
      rows_.erase(key);
    } else if (choice < 95 && InTransaction()) {
      EndTransaction();
    } else if (choice < 92) {
      StartTransaction();
      beforeTransaction_ = rows_;
    } else if (choice < 98) {
      ASSERT_EQ(FlushCache(), kNoErr);
    } else {
      if (!InTransaction()) Reopen();
      Compare();
    }
  }

  void EndTransaction() {
    if (Below(2) == 0) {
      ASSERT_EQ(ValidateTransaction(), kNoErr);
    } else {
      CancelTransaction();
      // The rows go back but nextKey_ does not, so a key used in a cancelled transaction is never
      // given out again.
      rows_ = beforeTransaction_;
    }
  }

  void Save(int32_t number, int32_t key) {
    // For an existing row, kNoRecord would mean that the index has lost its key.
    ASSERT_NE(number, kNoRecord);
    ASSERT_EQ(LoadCurrentRecord(number, 1), kNoErr);
    RecordBuffer& record = *TableState(1).currentRecordBuffer;
    Row& row = rows_[key];
    SampleRow values(*TableFields(1), record);
    values.Set(1, FieldValue::Longint(key));
    // About one text in eight may be as long as 3999 characters and the others stay under 200, so
    // records grow and shrink a good deal between saves.
    row.text.assign(Below(Below(8) == 0 ? 4000 : 200), char('a' + Below(26)));
    values.Set(2, FieldValue::Text(row.text));
    if (Below(2) == 0) {
      // Tags run from 0 to 4, which is what the five sets in Compare rely on.
      values.AddSubrecord(3).Set(1, FieldValue::Longint(row.tags.emplace_back(Below(5))));
    } else if (!row.tags.empty()) {
      RemoveSubrecord(*TableFields(1), record, 3, 0);
      row.tags.erase(row.tags.begin());
    }
    ASSERT_EQ(SaveRecord(1), kNoErr);
  }

  void Compare() {
    const FieldArray& fields = *TableFields(1);
    std::map<int32_t, Row> found;
    std::array<RecordSet, 5> tagged;
    const RecordSet all = RecordSet::AllOf(1);
    for (int32_t number = all.Next(0); number >= 0; number = all.Next(number + 1)) {
      const RecordPtr record = LoadRecord(number, 1).record;
      const auto key = int32_t(GetFieldValue(&fields, record.get(), 1).number);
      EXPECT_EQ(NumberOf(key), number);
      found[key].text = GetFieldValue(&fields, record.get(), 2).bytes;
      for (const RecordPtr& tag : GetSubtableHandle(record.get(), 3)) {
        found[key].tags.push_back(int32_t(GetFieldValue(nullptr, tag.get(), 1).number));
        // A record with the same tag twice enters the set once, so the sets count records and not
        // subrecords.
        tagged.at(found[key].tags.back()).Add(number);
      }
    }
    EXPECT_TRUE(found == rows_);
    if (InTransaction()) return;
    EXPECT_EQ(RecountTableRecords(1), std::ssize(rows_));
    const ScopedIndexLock lock((*fields.Subtable(3))[1].indexNumber);
    for (int tag = 0; tag < 5; ++tag) {
      RecordSet indexed = RecordSet::NoneOf(1);
      const auto bounds = IndexRangeBounds::Exactly(FieldValue::Longint(tag));
      ASSERT_EQ(SearchIndexRange(bounds, 1, indexed), kNoErr);
      // Equal counts and an empty difference together prove the sets equal. With {4, 7} against
      // {4, 9} the counts agree, but the subtraction leaves 7.
      EXPECT_EQ(indexed.Count(), tagged[tag].Count());
      indexed.Subtract(tagged[tag]);
      EXPECT_EQ(indexed.Count(), 0);
    }
  }

  // What a rebuild would find: every live record once, on blocks marked used, and nothing else.
  void CompareWithTheRawFile() {
    size_t headers = 0;
    for (Segment& segment : DataFileInUse().file->segments) {
      Bytes bytes(segment.size);
      ASSERT_EQ(segment.ReadAt(0, bytes), kNoErr);
      // Records begin on block boundaries, so looking at the start of each block finds every
      // header; blocks that hold something else are skipped.
      for (int32_t offset = kFirstDataOffset; offset < segment.size; offset += segment.blockSize) {
        const RecordHeader header = RecordHeader::Decode(ByteSpan(bytes).subspan(offset));
        if (!header.HasKnownMarker() || header.table != 1) continue;
        const AddressEntry place{MakeBlockAddress(segment.number, offset), header.length + 14};
        // A record has one address, so a stale copy left elsewhere in the file fails here and also
        // makes the final count too high.
        EXPECT_EQ(GetRecordAddress(header.record, 1), place);
        EXPECT_FALSE(*segment.IsFree(offset + place.length - 1, 1));
        ++headers;
      }
    }
    EXPECT_EQ(headers, rows_.size());
  }

  // The seed is fixed so that a failing run can be repeated.
  std::mt19937 random_{7};
  std::map<int32_t, Row> rows_;
  std::map<int32_t, Row> beforeTransaction_;
  int32_t nextKey_ = 1;
};

PROCESS_TEST(EngineModel, AgreesInOneNativeSegment) { RunAgainstModel({}); }

PROCESS_TEST(EngineModel, AgreesInThreeBigEndianSegments) {
  RunAgainstModel({.order = ByteOrder::kBig, .segmentCount = 3});
}

}  // namespace
}  // namespace zq
