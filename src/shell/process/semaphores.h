#pragma once

#include <string_view>

// Named semaphores. Names are cut to 15 characters and compared byte for byte. They are neither
// counted nor waited for here, and a process's semaphores go when it ends.

namespace zq {

// True when another process holds it; otherwise the running process holds it from now on.
bool TestAndSetSemaphore(std::string_view name);
// The position in the list, from 1; 0 when nobody holds it.
int FindSemaphore(std::string_view name);
// Releases it if the running process holds it. Answers as FindSemaphore did before.
int ClearSemaphore(std::string_view name);
void ClearAllSemaphores();

}  // namespace zq
