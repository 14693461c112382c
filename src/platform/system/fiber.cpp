/*
 * Runs a function on a mapped stack of its own by saving and restoring user contexts. Each fiber
 * keeps two sides, its own and that of the thread that resumed it; Resume switches from thread to
 * fiber, Suspend the other way. The first Resume enters Start, which finds its fiber through
 * gResumedFiber, runs the body and leaves for good.
 */
#include "platform/system/fiber.h"

#include <sys/mman.h>
#include <ucontext.h>

#include "platform/system/sanitizers.h"

#ifdef ZQ_ADDRESS_SANITIZER
#include <sanitizer/asan_interface.h>
#include <sanitizer/lsan_interface.h>
#endif

namespace zq {
namespace {

constexpr size_t kGuardSize = 64 * 1024;

Fiber* gResumedFiber = nullptr;

struct Side {
  ucontext_t context;
  // The sanitizer has to be told of every change of stack.
  const void* stack = nullptr;
  size_t stackSize = 0;
  void* fakeStack = nullptr;
};

void NoteArrival([[maybe_unused]] Side& here, [[maybe_unused]] Side& from) {
#ifdef ZQ_ADDRESS_SANITIZER
  // Also stores the bounds of the stack just left. That is how the thread's side gets its bounds,
  // which the switch back to it needs.
  __sanitizer_finish_switch_fiber(here.fakeStack, &from.stack, &from.stackSize);
#endif
}

// Not swapcontext, which the sanitizer replaces by a version that wipes its marks on the stack.
void Switch(Side& from, Side& to, [[maybe_unused]] bool forGood = false) {
  // getcontext returns twice: once now, and again when the other side restores this context. The
  // flag tells the two apart, and is volatile so that it is read from the stack and not from a
  // restored register.
  volatile bool resumed = false;
  getcontext(&from.context);
  if (resumed) return NoteArrival(from, to);
  resumed = true;
#ifdef ZQ_ADDRESS_SANITIZER
  // A null first argument tells the sanitizer that the stack being left will not be used again.
  __sanitizer_start_switch_fiber(forGood ? nullptr : &from.fakeStack, to.stack, to.stackSize);
#endif
  setcontext(&to.context);
}

}  // namespace

struct Fiber::Contexts {
  Side fiber;
  Side thread;
};

std::unique_ptr<Fiber> Fiber::Create(std::function<void()> body, size_t stackSize) {
  // Goes up to the next multiple of 64 KiB, adding a whole one to an exact multiple: 100000 and
  // 65536 both become 131072.
  stackSize = (stackSize / kGuardSize + 1) * kGuardSize;
  void* block = mmap(nullptr, kGuardSize + stackSize, PROT_READ | PROT_WRITE,
                     MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE | MAP_STACK, -1, 0);
  if (block == MAP_FAILED) return nullptr;
  // The stack grows down toward the block's low end, so an overflow faults here instead of writing
  // over other memory.
  if (mprotect(block, kGuardSize, PROT_NONE) != 0) {
    munmap(block, kGuardSize + stackSize);
    return nullptr;
  }
  char* stack = static_cast<char*>(block) + kGuardSize;
  return std::unique_ptr<Fiber>(new Fiber(std::move(body), stack, stackSize));
}

Fiber::Fiber(std::function<void()> body, char* stack, size_t stackSize)
    : body_(std::move(body)),
      stack_(stack),
      stackSize_(stackSize),
      contexts_(std::make_unique<Contexts>()) {
  Side& side = contexts_->fiber;
  side.stack = stack;
  side.stackSize = stackSize;
  getcontext(&side.context);
  side.context.uc_stack = {.ss_sp = stack, .ss_flags = 0, .ss_size = stackSize};
  // Start takes no argument, as makecontext passes only ints portably.
  makecontext(&side.context, Start, 0);
#ifdef ZQ_ADDRESS_SANITIZER
  // Lets the leak checker see pointers that are held only on this stack.
  __lsan_register_root_region(stack_, stackSize_);
#endif
}

Fiber::~Fiber() {
#ifdef ZQ_ADDRESS_SANITIZER
  // What an abandoned stack owned is given up on purpose; keeping the stack keeps it out of the
  // report of leaks.
  if (!finished_) return;
  __lsan_unregister_root_region(stack_, stackSize_);
  // The addresses may be mapped again for something else, which must not inherit the marks of old
  // frames.
  __asan_unpoison_memory_region(stack_, stackSize_);
#endif
  munmap(stack_ - kGuardSize, kGuardSize + stackSize_);
}

void Fiber::Start() {
  Fiber& self = *gResumedFiber;
  NoteArrival(self.contexts_->fiber, self.contexts_->thread);
  self.body_();
  // Set before the last switch, so that a further Resume returns at once instead of entering a
  // finished stack.
  self.finished_ = true;
  Switch(self.contexts_->fiber, self.contexts_->thread, /*forGood=*/true);
}

void Fiber::Resume() {
  gResumedFiber = this;
  if (!finished_) Switch(contexts_->thread, contexts_->fiber);
}

void Fiber::Suspend() { Switch(contexts_->fiber, contexts_->thread); }

}  // namespace zq
