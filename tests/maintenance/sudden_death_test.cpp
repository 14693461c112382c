#include "maintenance/fault_fixture.h"
#include "maintenance/rebuild/rebuild.h"
#include "platform/system/fault_seam.h"
#include "storage/access/data_access.h"
#include "storage/open/open_database.h"
#include "storage/records/record_delete.h"

// A program that dies leaves the files as they were before its next call. So one run, with the
// folder noted before every call that changes it, gives the outcome of every death.

namespace zq {
namespace {

using enum FaultTest::Operation;

enum class Remedy { kRepair, kRebuild };

// The deaths of one operation are dealt out to so many tests.
constexpr int kShares = 3;
using Row = std::tuple<FaultTest::Operation, Remedy, int>;

class SuddenDeath : public FaultTest, public testing::WithParamInterface<Row> {
 protected:
  void DieAtEveryCall(Operation operation, Remedy remedy, int share) {
    OpenSampleFor(operation);
    const Contents before = ReadContents();
    if (operation == kFlush) ChangeRecords();
    const std::vector<Files> deaths = FilesBeforeEachCall(operation);
    const Contents after = ReadContents();
    EXPECT_EQ(before != after, operation == kFlush);

    for (size_t death = 0; death < deaths.size() && !HasFailure(); ++death) {
      if (int(death) % kShares != share) continue;
      SCOPED_TRACE("death " + std::to_string(death) + " of " + std::to_string(deaths.size()));
      Restore(deaths[death]);
      if (remedy == Remedy::kRepair) ExpectNewFilesComplete(before);
      ASSERT_EQ(OpenSurvivor(), kNoErr);
      Apply(remedy);
      ForgetReports();
      ExpectEachRecordAsIn(before, after);
      ExpectIndexesAgree();
      ExpectClean();
    }
  }

  // Records that stay in place, move, go and come, and a file that grows.
  static void ChangeRecords() {
    constexpr int kNotes = 10;
    ASSERT_EQ(ChangeRecord(kOrders, 3, 1, FieldValue::Longint(500)), kNoErr);
    for (const int32_t record : {0, 8}) {
      ASSERT_EQ(ChangeRecord(kCustomers, record, kNotes, FieldValue::Text(std::string(9000, 'x'))),
                kNoErr);
    }
    ASSERT_EQ(DeleteCurrentRecord(kOrders, 5), kNoErr);
    for (int32_t id = 100; id < 104; ++id) {
      ASSERT_NE(AddRecord(id % 2 ? kOrders : kCustomers, {FieldValue::Longint(id)}), kNewRecord);
    }
  }

  std::vector<Files> FilesBeforeEachCall(Operation operation) {
    std::vector<Files> states;
    const auto note = [&] {
      Files files = FilesOnDisk();
      if (states.empty() || states.back() != files) states.push_back(std::move(files));
    };
    const ScopedValue<decltype(gFaultHook)> hook(gFaultHook, [&](SystemCall call, auto) {
      if (call != SystemCall::kAllocate && call != SystemCall::kRead) note();
      return kNoErr;
    });
    EXPECT_TRUE(Perform(operation));
    note();
    return states;
  }

  void Apply(Remedy remedy) {
    if (remedy == Remedy::kRebuild || gRebuildNeeded) {
      questions.WillChoose(folder / "Saved.ZQD");
      ASSERT_EQ(SalvageIntoNewDataFile(), kNoErr);
    } else {
      VerifyDataFile(VerifyMode::kRepair);
    }
  }

  // A record that the operation left alone is there. One that it changed is there once, old or new.
  static void ExpectEachRecordAsIn(const Contents& before, const Contents& after) {
    const Contents found = ReadContents();
    for (size_t table = 0; table < found.size(); ++table) {
      std::vector<Bytes> unchanged, known;
      std::ranges::set_intersection(before[table], after[table], std::back_inserter(unchanged));
      std::ranges::set_union(before[table], after[table], std::back_inserter(known));
      EXPECT_TRUE(std::ranges::includes(found[table], unchanged)) << "table " << table + 1;
      EXPECT_TRUE(std::ranges::includes(known, found[table])) << "table " << table + 1;
    }
    for (const int32_t record : {0, 8}) EXPECT_TRUE(RecordsOf(kCustomers).contains(record));
    EXPECT_TRUE(RecordsOf(kOrders).contains(3));
  }
};

TEST_P(SuddenDeath, LosesNoRecordThatWasFlushed) {
  RunAsProcess([this] {
    DieAtEveryCall(std::get<0>(GetParam()), std::get<1>(GetParam()), std::get<2>(GetParam()));
    LeaveProcess();
  });
}

INSTANTIATE_TEST_SUITE_P(Each, SuddenDeath,
                         testing::Combine(testing::Values(kVerify, kRepair, kRebuild, kCopy,
                                                          kFlush),
                                          testing::Values(Remedy::kRepair, Remedy::kRebuild),
                                          testing::Range(0, kShares)),
                         [](const testing::TestParamInfo<Row>& row) {
                           const bool repairs = std::get<1>(row.param) == Remedy::kRepair;
                           return FaultTest::NameOf(std::get<0>(row.param)) +
                                  (repairs ? "ThenRepair" : "ThenRebuild") +
                                  std::to_string(std::get<2>(row.param));
                         });

}  // namespace
}  // namespace zq
