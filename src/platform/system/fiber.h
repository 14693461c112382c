#pragma once

#include <cstddef>
#include <functional>
#include <memory>

#include "platform/system/scoped.h"

namespace zq {

// A function that runs on a stack of its own, with a guard page below it, and can be left and
// resumed. Destroying one that has not finished does not unwind its stack.
class Fiber : Pinned {
 public:
  // Null when there is no memory for the stack.
  static std::unique_ptr<Fiber> Create(std::function<void()> body, size_t stackSize);
  ~Fiber();

  // From the thread's own stack: runs the fiber until it suspends itself or its body returns.
  void Resume();
  // From the fiber.
  void Suspend();

  bool Finished() const { return finished_; }
  const char* StackLimit() const { return stack_; }  // its lowest address

 private:
  struct Contexts;

  Fiber(std::function<void()> body, char* stack, size_t stackSize);
  static void Start();

  std::function<void()> body_;
  char* stack_;
  size_t stackSize_;
  std::unique_ptr<Contexts> contexts_;
  bool finished_ = false;
};

}  // namespace zq
