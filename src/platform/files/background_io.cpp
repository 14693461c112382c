#include "platform/files/background_io.h"

#include <unistd.h>

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <system_error>
#include <thread>
#include <unordered_map>

#include "platform/files/paths.h"

namespace zq::files {
namespace {

struct Job {
  int descriptor = -1;
  int64_t offset = 0;
  ByteSpan bytes;  // nothing for a sync
};

// Of one descriptor.
struct Pending {
  int queued = 0;
  bool running = false;
  Error error = kNoErr;  // the first since the owner last asked
};

Error Perform(const Job& job) {
  if (job.bytes.empty()) {
    while (fdatasync(job.descriptor) < 0) {
      if (errno != EINTR) return ErrorFromErrno(errno);
    }
    return kNoErr;
  }
  size_t done = 0;
  return WriteAllAt(job.descriptor, job.offset, job.bytes, done);
}

// A queue of jobs and the thread that does them.
class Worker {
 public:
  // A sync asked for while one of the same descriptor waits is that one.
  bool Add(const Job& job) {
    const std::lock_guard guard(lock_);
    if (!Started()) return false;
    Pending& pending = files_[job.descriptor];
    if (job.bytes.empty() && pending.queued > 0) return true;
    ++pending.queued;
    queue_.push_back(job);
    arrived_.notify_one();
    return true;
  }

  // Waits for the descriptor's jobs, or only for the one that runs when the others are dropped.
  Error Finish(int descriptor, bool dropWaiting) {
    std::unique_lock guard(lock_);
    const auto found = files_.find(descriptor);
    if (found == files_.end()) return kNoErr;
    Pending& pending = found->second;
    if (dropWaiting && pending.queued > 0) {
      std::erase_if(queue_, [&](const Job& job) { return job.descriptor == descriptor; });
      pending.queued = 0;
    }
    finished_.wait(guard, [&] { return pending.queued == 0 && !pending.running; });
    const Error error = pending.error;
    files_.erase(found);
    return error;
  }

 private:
  // Under the lock.
  bool Started() {
    if (started_) return true;
    try {
      // It outlives every file, and waits for work when the program ends.
      std::thread([this] { Work(); }).detach();
      started_ = true;
    } catch (const std::system_error&) {
    }
    return started_;
  }

  void Work() {
    std::unique_lock guard(lock_);
    for (;;) {
      arrived_.wait(guard, [&] { return !queue_.empty(); });
      const Job job = queue_.front();
      queue_.pop_front();
      // Finish() waits while a job runs, so the entry stays.
      Pending& pending = files_[job.descriptor];
      --pending.queued;
      pending.running = true;
      guard.unlock();
      const Error error = Perform(job);
      guard.lock();
      pending.running = false;
      KeepFirstError(pending.error, error);
      finished_.notify_all();
    }
  }

  std::mutex lock_;
  std::condition_variable arrived_;
  std::condition_variable finished_;
  std::deque<Job> queue_;
  std::unordered_map<int, Pending> files_;
  bool started_ = false;
};

// Never destroyed: their threads may be waiting on them when the program ends.
Worker& Syncs() {
  static auto* worker = new Worker;
  return *worker;
}
Worker& Writes() {
  static auto* worker = new Worker;
  return *worker;
}

}  // namespace

Error WriteAllAt(int descriptor, int64_t offset, ByteSpan bytes, size_t& done) {
  for (done = 0; done < bytes.size();) {
    const ssize_t count =
        pwrite(descriptor, bytes.data() + done, bytes.size() - done, offset + int64_t(done));
    if (count < 0 && errno == EINTR) continue;
    if (count <= 0) return count < 0 ? ErrorFromErrno(errno) : kErrDiskFull;
    done += size_t(count);
  }
  return kNoErr;
}

bool RequestBackgroundSync(int descriptor) { return Syncs().Add({.descriptor = descriptor}); }

Error SettleBackgroundSync(int descriptor) { return Syncs().Finish(descriptor, true); }

bool StartBackgroundWrite(int descriptor, int64_t offset, ByteSpan bytes) {
  return bytes.empty() || Writes().Add({descriptor, offset, bytes});
}

Error FinishBackgroundWrites(int descriptor) { return Writes().Finish(descriptor, false); }

}  // namespace zq::files
