#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/memory/bytes.h"

namespace zq {

// Threads beside the running process that do the jobs it hands out, in turn, while it goes on; it
// waits for each job where it needs its result. Each thread works in a buffer of its own, made on
// the process's thread, so that the threads allocate nothing that would outlast them. A process
// that is ended from outside does not unwind its stack: its cleanup stops the threads then, while
// the stack that they read is still there. One set of threads works for a process at a time.
class WorkerThreads {
 public:
  struct Job {
   private:
    friend class WorkerThreads;
    bool handedOut_ = false;
    bool done_ = false;  // under the lock
  };
  using Work = std::function<void(Job& job, Bytes& buffer)>;

  // At most `most` threads, and one fewer than the machine has processors.
  WorkerThreads(Work work, int most, size_t bufferSize);
  // Waits for the job in hand of each thread; nothing runs once it has returned.
  ~WorkerThreads();
  WorkerThreads(const WorkerThreads&) = delete;
  WorkerThreads& operator=(const WorkerThreads&) = delete;

  // Starts the threads on the first job; the job is not taken when there are none.
  void HandOut(Job& job);
  // Once the job is done; false at once for a job that was not taken, which its owner does itself.
  bool WaitFor(Job& job);

 private:
  struct Registration;

  void Start();
  void Stop();
  void Serve(Bytes& buffer);

  const Work work_;
  const int most_;
  const size_t bufferSize_;
  std::mutex lock_;
  std::condition_variable jobArrived_;
  std::condition_variable jobDone_;
  std::deque<Job*> queue_;  // handed out, not yet taken by a thread
  bool stopping_ = false;
  std::vector<std::thread> threads_;
  std::vector<Bytes> buffers_;
};

}  // namespace zq
