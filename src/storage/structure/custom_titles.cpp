/*
 * Keeps one list of title records, shared by all processes and searched by the address of a
 * table's field array, together with the lock for changing it. The lock is just the number of the
 * process that holds it, and the functions on the list do not check it. A process that ends while
 * holding it frees it through the hook below.
 */
#include "storage/structure/custom_titles.h"

#include <algorithm>
#include <list>

#include "shell/process/process_hooks.h"
#include "shell/process/scheduler.h"

namespace zq {
namespace {

// A linked list, so adding or removing one record leaves pointers to the others valid.
std::list<TitleRecord> gTitles;
int16_t gTitlesHolder = kNoProcess;

bool HoldsTitles() { return gTitlesHolder == gCurrentProcess->processNumber; }

const ProcessHookRegistration kHooks({.ending = [] {
  // UnlockTitles frees the lock whoever holds it, hence the test.
  if (HoldsTitles()) UnlockTitles();
}});

auto PlaceOf(const FieldArray& table) {
  return std::ranges::find(gTitles, &table, &TitleRecord::table);
}

}  // namespace

void InitTitleList() {
  ClearTitleList();
  UnlockTitles();
}

void ClearTitleList() { gTitles.clear(); }

bool HasCustomTitles() { return !gTitles.empty(); }

int CountTitleRecords() { return static_cast<int>(gTitles.size()); }

const TitleRecord* TitleRecordAt(int index) {
  if (index < 1 || index > CountTitleRecords()) return nullptr;
  return &*std::next(gTitles.begin(), index - 1);
}

TitleRecord* FindTitleRecord(const FieldArray& table) {
  const auto place = PlaceOf(table);
  return place == gTitles.end() ? nullptr : &*place;
}

TitleRecord& AddTitleRecord(const FieldArray& table) {
  TitleRecord* record = FindTitleRecord(table);
  return record ? *record : gTitles.emplace_back(TitleRecord{&table});
}

// Counts from 0, unlike TitleRecordAt: a result of 2 is the record that TitleRecordAt(3) gives.
int FindTitleIndex(const FieldArray& table) {
  const auto place = PlaceOf(table);
  return place == gTitles.end() ? -1 : int(std::distance(gTitles.begin(), place));
}

int RemoveTitleRecord(const FieldArray& table) {
  const int index = FindTitleIndex(table);
  if (index >= 0) gTitles.erase(PlaceOf(table));
  return index;
}

void MarkTitleInUse(const FieldArray& table) {
  if (TitleRecord* record = FindTitleRecord(table)) record->inUse = true;
}

// New records start unmarked, so one just added goes too unless it is marked first.
void PurgeUnmarkedTitles() {
  gTitles.remove_if([](const TitleRecord& record) { return !record.inUse; });
  for (TitleRecord& record : gTitles) record.inUse = false;
}

bool LockTitles() {
  // Tested again after each wait, since another waiting process may have taken the lock first. A
  // holder passes at once, but calls are not counted: one UnlockTitles frees it.
  while (gTitlesHolder != kNoProcess && !HoldsTitles()) {
    if (gCurrentProcess->abortRequested()) return false;
    SetProcessWaitFlag(&gTitlesHolder);
    YieldProcess();
    SetProcessWaitFlag(nullptr);
  }
  gTitlesHolder = static_cast<int16_t>(gCurrentProcess->processNumber);
  return true;
}

void UnlockTitles() { gTitlesHolder = kNoProcess; }

}  // namespace zq
