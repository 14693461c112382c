#pragma once

// The language can give tables and fields titles that the editors show in place of their names, and
// with them restrict and reorder the fields that are listed. It does so under the lock: it marks
// the records to keep, adds others and purges the rest. Readers take no lock.

#include <optional>
#include <vector>

#include "platform/text/pstring.h"

namespace zq {

struct FieldArray;

struct FieldTitle {
  Str31 title;
  int field = 0;
};

struct TitleRecord {
  const FieldArray* table = nullptr;
  Str31 title = {};  // empty: the table's name
  // In the order in which they are listed. Without them the fields are shown as they are.
  std::optional<std::vector<FieldTitle>> fields = {};
  bool inUse = false;
};

// Also frees the lock.
void InitTitleList();
// The records name field arrays by address, so they must go when the database is closed.
void ClearTitleList();
bool HasCustomTitles();

// A record stays at its address until it is removed.
TitleRecord* FindTitleRecord(const FieldArray& table);
// The existing record, or a new one that changes nothing.
TitleRecord& AddTitleRecord(const FieldArray& table);
// The record at that place in the list, from 1; null outside the list.
const TitleRecord* TitleRecordAt(int index);
int CountTitleRecords();
// Both give the record's place in the list, from 0, or -1 when there is none.
int FindTitleIndex(const FieldArray& table);
int RemoveTitleRecord(const FieldArray& table);

void MarkTitleInUse(const FieldArray& table);
// Takes the mark off those that stay.
void PurgeUnmarkedTitles();

// Waits while another process holds the lock. False, without the lock, when the running process is
// asked to abort meanwhile. A process that ends gives it up.
[[nodiscard]] bool LockTitles();
void UnlockTitles();

}  // namespace zq
