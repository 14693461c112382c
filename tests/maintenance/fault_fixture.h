#pragma once

#include "maintenance/maintenance_fixture.h"
#include "platform/system/fault_seam.h"

namespace zq {

// For tests that run an operation over and over from the same files, with something going wrong.
class FaultTest : public MaintenanceTest {
 public:
  // The maintenance operations, then the engine's writes: an opening that builds missing indexes,
  // one that builds them all again, records changed and flushed, deleted and flushed, and a
  // transaction validated and flushed.
  enum class Operation {
    kVerify,
    kRepair,
    kRebuild,
    kCopy,
    kSort,
    kFlush,
    kOpening,
    kReindexing,
    kSave,
    kDeletion,
    kTransaction,
  };
  static std::string NameOf(Operation operation);
  // Whether the operation changes records, rather than only moving or copying them.
  static bool ChangesRecords(Operation operation);

  // What a stop of the program at some moment of an operation can leave on the disk.
  enum class Stop {
    kDeath,      // the program dies before a call that may change the folder
    kTornWrite,  // it dies during a write, of which only the first sectors reached the disk
    kPowerCut,   // the machine stops: each file holds what it held at its last sync, and a file
                 // that was never synced is empty; the names that the folder holds stay
  };
  static std::string NameOf(Stop stop);

 protected:
  using Files = std::map<std::string, Bytes>;
  // Each table's records, whatever their numbers, in the order of their bytes.
  using Contents = std::vector<std::vector<Bytes>>;

  static constexpr int kNotes = 10;

  // Opens a small stamped database in two segments, with something for the operation to do.
  void OpenSampleFor(Operation operation);
  // What comes before the operation and is none of it: an opening needs the database closed, and
  // the reindexing one a data file whose index version the tool no longer reads.
  void GetReadyFor(Operation operation);
  // Runs it on the open database, or opens it and waits for the indexes that the opening builds,
  // and says whether it ended as a success does.
  bool Perform(Operation operation);
  // Changes of records of both tables, outside a transaction or inside one: records that stay in
  // place, move, go and come, and a file that grows. A failure fails the test.
  static void ChangeRecords();
  // The calls before which FilesBeforeEachCall notes the folder.
  static bool MayChangeTheFolder(SystemCall call) {
    return call != SystemCall::kAllocate && call != SystemCall::kRead;
  }
  // Performs it, and gives the folder as it was before each call that may have changed it: all
  // that a death of the program at some moment of the operation can leave. The last is the end.
  std::vector<Files> FilesBeforeEachCall(Operation operation);

  // Performs it, and gives each distinct state that a stop of that kind can leave, in order. For
  // deaths, the last is the end.
  std::vector<Files> FilesAtEachStop(Operation operation, Stop stop);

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
  // Repairs the open database, or rebuilds it when it cannot be repaired, as the tool advises.
  void RepairAsAdvised();
  // A record that the operation left alone is there. One that it changed is there once, old or new.
  static void ExpectEachRecordAsIn(const Contents& before, const Contents& after);
};

}  // namespace zq
