/*
 * Runs jobs on a few threads that share one queue under lock_. HandOut starts the threads at the
 * first job and queues it, Serve takes jobs in order, and WaitFor blocks until the job is marked
 * done.
 */
#include "shell/process/worker_threads.h"

#include <algorithm>
#include <system_error>

#include "shell/process/process.h"

namespace zq {

// The threads at work for the process, as a state of the process, which its cleanup destroys even
// when the process ends without unwinding its stack.
struct WorkerThreads::Registration {
  WorkerThreads* owner = nullptr;
  ~Registration() {
    if (owner) owner->Stop();
  }
};

// buffers_ has its full length from the start, because each thread keeps a reference to its
// element.
WorkerThreads::WorkerThreads(Work work, int most, size_t bufferSize)
    : work_(std::move(work)), most_(most), bufferSize_(bufferSize), buffers_(most) {}

WorkerThreads::~WorkerThreads() {
  Stop();
  Registration* registration = gCurrentProcess->FindState<Registration>();
  if (registration && registration->owner == this) registration->owner = nullptr;
}

// stopping_ stays set, so Start refuses from then on. A second call finds no threads to join.
void WorkerThreads::Stop() {
  {
    const std::lock_guard guard(lock_);
    stopping_ = true;
  }
  jobArrived_.notify_all();
  for (std::thread& thread : threads_) thread.join();
  threads_.clear();
}

void WorkerThreads::Start() {
  Registration& registration = gCurrentProcess->State<Registration>();
  if (stopping_ || (registration.owner && registration.owner != this)) return;
  registration.owner = this;
  // Eight hardware threads and a `most_` of 4 give 4; a count of 1, or 0 for unknown, gives 1.
  const int count = std::clamp(int(std::thread::hardware_concurrency()) - 1, 1, most_);
  // Threads started before a failure stay in use. With none, WaitFor answers false.
  try {
    while (std::ssize(threads_) < count) {
      Bytes& buffer = buffers_[threads_.size()];
      buffer.resize(bufferSize_);
      threads_.emplace_back([this, &buffer] { Serve(buffer); });
    }
  } catch (const std::system_error&) {
  }
}

void WorkerThreads::HandOut(Job& job) {
  if (threads_.empty()) Start();
  job.handedOut_ = !threads_.empty();
  if (!job.handedOut_) return;
  {
    const std::lock_guard guard(lock_);
    job.done_ = false;
    queue_.push_back(&job);
  }
  jobArrived_.notify_one();
}

bool WorkerThreads::WaitFor(Job& job) {
  if (!job.handedOut_) return false;
  std::unique_lock guard(lock_);
  jobDone_.wait(guard, [&] { return job.done_; });
  return true;
}

void WorkerThreads::Serve(Bytes& buffer) {
  for (;;) {
    Job* job;
    {
      std::unique_lock guard(lock_);
      jobArrived_.wait(guard, [&] { return stopping_ || !queue_.empty(); });
      if (stopping_) return;
      job = queue_.front();
      queue_.pop_front();
    }
    work_(*job, buffer);
    {
      const std::lock_guard guard(lock_);
      // Set under the lock, so that WaitFor cannot miss the change between its test and its sleep.
      job->done_ = true;
    }
    jobDone_.notify_all();
  }
}

}  // namespace zq
