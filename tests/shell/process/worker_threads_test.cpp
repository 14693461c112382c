#include "shell/process/worker_threads.h"

#include <gmock/gmock.h>

#include <atomic>

#include "support/engine/process_fixture.h"

namespace zq {
namespace {

using WorkerThreadsTest = ProcessTest;

struct CountedJob : WorkerThreads::Job {
  std::thread::id doneOn;
};

WorkerThreads::Work Recording() {
  return [](WorkerThreads::Job& job, Bytes& buffer) {
    static_cast<CountedJob&>(job).doneOn = std::this_thread::get_id();
    buffer.at(0) = 1;
  };
}

// One set of threads works for a process at a time: while one holds them, the job of another is
// not taken and its owner does it; once the first has gone, the next one has them.
PROCESS_TEST(WorkerThreadsTest, OneSetOfThreadsWorksForAProcessAtATime) {
  CountedJob first, second, third;
  {
    WorkerThreads holder(Recording(), 2, 16);
    WorkerThreads other(Recording(), 2, 16);
    holder.HandOut(first);
    other.HandOut(second);
    EXPECT_TRUE(holder.WaitFor(first));
    EXPECT_FALSE(other.WaitFor(second));
    EXPECT_NE(first.doneOn, std::thread::id());
    EXPECT_NE(first.doneOn, std::this_thread::get_id());
    EXPECT_EQ(second.doneOn, std::thread::id());
  }
  WorkerThreads next(Recording(), 2, 16);
  next.HandOut(third);
  EXPECT_TRUE(next.WaitFor(third));
  EXPECT_NE(third.doneOn, std::this_thread::get_id());
}

// Many jobs handed out at once are each done once, whichever thread takes them; the threads are
// stopped between the jobs, without one left waiting.
PROCESS_TEST(WorkerThreadsTest, EveryJobHandedOutIsDoneOnceAndTheThreadsStop) {
  std::atomic<int> done = 0;
  std::vector<CountedJob> jobs(64);
  {
    WorkerThreads workers(
        [&](WorkerThreads::Job&, Bytes&) { done.fetch_add(1, std::memory_order_relaxed); }, 3, 8);
    for (CountedJob& job : jobs) workers.HandOut(job);
    for (CountedJob& job : jobs) EXPECT_TRUE(workers.WaitFor(job));
    EXPECT_EQ(done.load(), 64);
  }
  EXPECT_EQ(done.load(), 64);
}

}  // namespace
}  // namespace zq
