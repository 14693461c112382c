#pragma once

#include <cstddef>
#include <type_traits>

// How the floors above take part in the life of processes. Both kinds of registration are
// constants at namespace scope, in the source file that implements what they concern:
//
//   const PerProcessGlobal kSegmentIsPerProcess(gCurrentSegment);
//   const ProcessHookRegistration kHooks({.ending = ReleaseTables});

namespace zq {

// Each hook runs with the process's record current, and must not yield.
struct ProcessHooks {
  void (*created)() = nullptr;  // before the body starts
  void (*ending)() = nullptr;   // in ProcessCleanup, before the states are destroyed
  void (*switchedOut)() = nullptr;
  void (*switchedIn)() = nullptr;
};

struct ProcessHookRegistration {
  explicit ProcessHookRegistration(const ProcessHooks& hooks);
};

// Gives each process its own value of a global: the scheduler swaps it at every switch.
class PerProcessGlobal {
 public:
  enum Start { kInherited, kZeroed };  // what a new process finds in it

  template <class T>
  explicit PerProcessGlobal(T& global, Start start = kInherited) {
    static_assert(std::is_trivially_copyable_v<T>, "it is swapped as plain bytes");
    Register(&global, sizeof(T), start);
  }

 private:
  static void Register(void* address, size_t size, Start start);
};

}  // namespace zq
