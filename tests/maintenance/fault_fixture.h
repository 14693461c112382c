#pragma once

#include "maintenance/maintenance_fixture.h"

namespace zq {

// For tests that run an operation over and over from the same files, with something going wrong.
class FaultTest : public MaintenanceTest {
 public:
  enum class Operation { kVerify, kRepair, kRebuild, kCopy, kSort, kFlush };
  static std::string NameOf(Operation operation);

 protected:
  using Files = std::map<std::string, Bytes>;
  // Each table's records, whatever their numbers, in the order of their bytes.
  using Contents = std::vector<std::vector<Bytes>>;

  // Opens a small stamped database in two segments, with something for the operation to do.
  void OpenSampleFor(Operation operation);
  // Runs it on the open database, and says whether it ended as a success does.
  bool Perform(Operation operation);

  // Closes the database, whatever comes of that, and makes the folder hold just these files.
  void Restore(const Files& files);
  void ForgetReports();

  static Contents ReadContents();
  static void ExpectIndexesAgree();
  // Opens the sample with the old data file, or with the rebuilt one once the old is set aside.
  Error OpenSurvivor();
  // Whatever bears the name of a copy or of a rebuilt file is whole.
  void ExpectNewFilesComplete(const Contents& expected);
  // No working file is left, every new file is whole, and the database that opens holds them all.
  void ExpectNothingLost(const Contents& expected);
};

}  // namespace zq
