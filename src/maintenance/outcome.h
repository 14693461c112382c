#pragma once

#include <optional>
#include <string>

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
// The first line of a verdict that an alert gave in full.
std::string FirstLineOf(StringItem text);

}  // namespace zq
