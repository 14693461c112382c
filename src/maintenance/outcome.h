#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "foundation/resources/indexed_strings.h"
#include "platform/system/error.h"

// What the last operation came to. The main window shows it until another operation ends; the log
// keeps only the verifier's findings.

namespace zq {

struct OperationOutcome {
  std::string operation;  // as its thermometer names it
  std::string when;       // the time of day at which it ended
  std::string verdict;
};

inline std::optional<OperationOutcome> gLastOutcome;

void RecordOutcome(StringItem operation, std::string verdict);
// The operation was stopped before it changed anything.
void RecordStop(StringItem operation);
// The operation failed, for `error`: the verdict says why, and what to do. When `nothingChanged`
// it also says that the database is as it was.
void RecordFailure(StringItem operation, Error error, bool nothingChanged = true);
// Follows the verdict of an operation that has done its work, when the indexes that it left to
// build could not all be built, for `error`; nothing without an error.
std::string IndexesLeftToBuild(Error error);
// The user cancelled a question of the operation before it began.
void RecordCancel(StringItem operation);

// A count as the thermometer writes it, followed by the text for one or for any other number:
// "1 record was copied into ", "4 500 000 records were copied into ".
std::string CountText(int64_t count, StringItem one, StringItem many);
// Said after a verdict when the data file's path is too long for the structure to remember it.
std::string PathNotRememberedNote();
// A file's name in a verdict: a long one loses its middle, so that its end still tells it apart.
std::string NameInVerdict(std::string_view name);
// Names as a verdict lists them, each as NameInVerdict gives it: "Copy.ZQD, Copy.ZQS and
// Copy2.ZQS".
std::string NamesInVerdict(const std::vector<std::string>& names);
// The files of the open data file, its first segment first; a segment that has no file is left
// out.
std::vector<std::string> DataFileNames();

}  // namespace zq
