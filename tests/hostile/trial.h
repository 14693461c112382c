#pragma once

#include "hostile/specimen.h"
#include "support/temp_folder.h"
#include "support/tool_resources.h"

namespace zq::hostile {

// Stored cases hold these numbers: add at the end.
enum class Operation : uint8_t {
  kNone,
  kVerify,
  kRepair,
  kRebuild,
  kCopy,
  kSort,
  kLoadSet,  // the set document, through the language
  kCount
};

// Opens hostile databases and runs the operations on them. Whatever breaks the rules is a test
// failure: a failure that the user is not told of, a change to a file that is not the database's,
// growth out of proportion, a rebuilt file that does not verify, a file left open.
class Trials : Pinned {
 public:
  // An input is a header and then patches (patches.h). The header's bytes: the specimen; a set of
  // Choice bits; four Operations; the table and two fields to sort by.
  static constexpr size_t kHeaderSize = 9;
  enum Choice : uint8_t {
    kLeavesChecksumsWrong = 1,
    kRefusesToReindex = 2,
    kSkipsMissingSegments = 4,
    kAcceptsErrorAlerts = 8,  // which often stands for a remedy
    kLosesDataSibling = 16,
    kRenamesDataFile = 32,
    kTakesMisnumberedSegments = 64,  // a segment's file that says it is another, as it is
  };

  Trials();
  size_t SpecimenCount() const { return specimens_.size(); }
  // The number of operations that were begun.
  int Run(ByteSpan input);

 private:
  const test::ToolResources resources_;
  const test::TempFolder folder_;
  std::vector<Specimen> specimens_;
};

}  // namespace zq::hostile
