#pragma once

#include <optional>
#include <string>
#include <vector>

#include "maintenance/record_reader.h"
#include "maintenance/verify/claim_map.h"
#include "maintenance/verify/damage_list.h"
#include "platform/resources/resource_id.h"

namespace zq {

// Claims every block that the data file's structures say they occupy, once, in a private copy of
// the bitmaps, and checks records and index pages on the way. Each finding goes to the log: the
// item's name and the text of the verify's string list (text::k..., list 8000).
//
// The first walk names the later of two claimants of a block. The second, in reverse order, names
// the earlier. It keeps quiet about most of what the first has said.
//
//   what was found                          text             severity   what a repair then does
//   any structure's block claimed twice     kBlockConflict   structure  none: the file is rebuilt
//   an address directory or page unread,    kUnreadable,     structure  none: the file is rebuilt
//     or outside the file                   kOutsideFile
//   a record's address page unread          kUnreadable      structure  none: the file is rebuilt
//   a record's address outside the file     kOutsideFile     structure  none: the file is rebuilt
//   a record's blocks unread                kUnreadable      structure  none: the file is rebuilt
//   a record's header or marker wrong       kWrongHeader     item       record deleted
//   a sound record's header names another   kMisplaced       item       header given the number
//     record of its table                                                 of its place
//   a record's length implausible, or       kBadLength       item       record deleted
//     running on past its data
//   a record's field table unpacks not      kBadPackedData   item       record deleted
//   a record's checksum differs             kBadChecksum     item       record deleted
//   a record's address past the table's     kPastRecordCount structure  none: the file is rebuilt
//     record count
//   an index page unread or outside         kUnreadable,     structure  none: the file is rebuilt
//                                           kOutsideFile
//   an index page's key length or count     kBadLength,      item       index rebuilt
//     implausible                           kBadKeyCount
//   an index page's blocks claimed twice    kBlockConflict   structure  none: the file is rebuilt
//     (all that its sizes give it, in whole
//     units of 512 bytes)
//
// A structure finding leads to a rebuild of the whole file, whatever the mode. Item findings alone
// let a repair go on (RepairDamagedItems): a deleted record keeps its blocks, and the indexes of
// its table are rebuilt with those marked.
class Verifier {
 public:
  enum class Direction { kForward, kBackward };

  explicit Verifier(DataFile& file) : file_(file), claims_(file), pageReader_(file) {}

  // Before each walk.
  Error LoadBitmaps() {
    const HeldFileLengths held(file_);
    return claims_.Load();
  }
  // Ends early when the user presses Stop.
  void Walk(Direction direction);

  bool FoundDamage() const { return foundDamage_; }
  // Nothing can safely be changed in such a file.
  bool FoundStructuralDamage() const { return foundStructuralDamage_; }
  const DamageList& Damage() const { return damage_; }

 private:
  // A directory and the pages of addresses that it lists.
  struct AddressTableItems {
    AddressTable::Place place;
    int32_t directorySize;
    int32_t pageSize;
    std::string prefix;
    StringItem directoryName;
    StringItem pageName;
  };

  struct RecordSummary {
    BlockAddress address;
    int32_t extent;
    RecordState state;
  };

  class FileOrderWalk;

  bool Forward() const { return direction_ == Direction::kForward; }
  template <class Visit>
  void InOrder(int32_t first, int32_t count, Visit visit) const;

  void ClaimFileDescription();
  void ClaimBitmaps();
  void ClaimRecordAddressTables();
  void ClaimIndexAddressTables();
  void CheckRecords();
  void CheckEntriesPastCounts();
  void CheckIndexes();

  void Claim(BlockAddress address, int32_t length, StringItem name, std::string_view prefix = {});
  void ClaimAddressTable(const AddressTableItems& items);
  bool CheckRecordsInFileOrder(int table);
  std::optional<int32_t> LiveRecordsInNumberOrder(int table);
  // By number when the live records lie in that order, and otherwise in the order of the places.
  bool CheckRecordsInAddressOrder(int table, std::optional<int32_t> liveByNumber);
  // With `claimed`, the record's blocks have been claimed already, and without conflict.
  void CheckRecord(int table, int32_t number, const RecordSummary& record, bool claimed = false);
  void CheckIndexPagesAhead(int index, int32_t count, int32_t& done);
  // With the page's address and sizes when they have been looked up and read already.
  void CheckIndexPage(int index, int32_t page, std::optional<BlockAddress> address = std::nullopt,
                      std::optional<IndexPageSizes> head = std::nullopt);

  enum class Severity { kItem, kStructure };
  void Report(std::string_view item, StringItem finding, Severity severity);

  DataFile& file_;
  ClaimMap claims_;
  RunReader pageReader_;
  Direction direction_ = Direction::kForward;

  bool foundDamage_ = false;
  bool foundStructuralDamage_ = false;
  DamageList damage_;
};

}  // namespace zq
