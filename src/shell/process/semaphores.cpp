/*
 * Keeps the held semaphores as a list of names with the process number of each holder; a name that
 * is not in the list is free. The running process is the one whose record is current.
 */
#include "shell/process/semaphores.h"

#include "shell/process/process.h"
#include "shell/process/process_hooks.h"

namespace zq {
namespace {

using SemaphoreName = PString<15>;

struct SemaphoreEntry {
  SemaphoreName name;
  int owner;
};
std::vector<SemaphoreEntry> gSemaphores;

bool IsOwn(const SemaphoreEntry& entry) { return entry.owner == gCurrentProcess->processNumber; }

const ProcessHookRegistration kHooks({.ending = [] { std::erase_if(gSemaphores, IsOwn); }});

}  // namespace

int FindSemaphore(std::string_view name) {
  const auto entry = std::ranges::find(gSemaphores, SemaphoreName(name), &SemaphoreEntry::name);
  return entry == gSemaphores.end() ? 0 : entry - gSemaphores.begin() + 1;
}

bool TestAndSetSemaphore(std::string_view name) {
  // Asking again for a semaphore of one's own adds no second entry, so a single ClearSemaphore
  // frees it.
  if (const int position = FindSemaphore(name)) return !IsOwn(gSemaphores[position - 1]);
  gSemaphores.push_back({name, gCurrentProcess->processNumber});
  return false;
}

int ClearSemaphore(std::string_view name) {
  const int position = FindSemaphore(name);
  if (position && IsOwn(gSemaphores[position - 1])) {
    // Later entries move down, so positions found earlier no longer hold.
    gSemaphores.erase(gSemaphores.begin() + position - 1);
  }
  return position;
}

void ClearAllSemaphores() { gSemaphores.clear(); }

}  // namespace zq
