#pragma once

namespace zq {

struct RecordEntryOptions {
  bool writeAllowed = true;
  bool onePass = false;  // the caller saves the record
  bool hasScrollBars = true;
};

// Lets the user enter the table's current record in its input form. False when they cancel.
bool RunRecordEntry(int table, const RecordEntryOptions& options);

}  // namespace zq
