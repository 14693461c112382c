#pragma once

#include "maintenance/maintenance_fixture.h"
#include "platform/system/fault_seam.h"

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
  // The calls before which FilesBeforeEachCall notes the folder.
  static bool MayChangeTheFolder(SystemCall call) {
    return call != SystemCall::kAllocate && call != SystemCall::kRead;
  }
  // Performs it, and gives the folder as it was before each call that may have changed it: all
  // that a death of the program at some moment of the operation can leave. The last is the end.
  std::vector<Files> FilesBeforeEachCall(Operation operation);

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
