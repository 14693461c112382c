/*
 * Checks the cooperative process scheduler from inside: a test body runs as a process, starts
 * others and gives them turns by yielding or sleeping, then looks at what ran. The other processes
 * report back through counters and variables of the test, captured by reference or static. Since
 * they move on when the body gives up its turn, a change to shared state needs a yield or sleep
 * after it before its effect can be checked. StartLoop supplies most of these processes, and the
 * scheduler's own settings are altered directly where a case calls for it.
 */
#include "shell/process/scheduler.h"

#include "foundation/memory/handles.h"
#include "platform/graphics/graphics.h"
#include "platform/ui/windows.h"
#include "shell/process/field_changes.h"
#include "shell/process/process.h"
#include "shell/process/process_context.h"
#include "shell/process/run_state.h"
#include "shell/process/semaphores.h"
#include "shell/windows/program_window.h"
#include "support/engine/process_fixture.h"

namespace zq {
namespace {

using Scheduler = ProcessTest;

// Starts a process that does the step once at each of its turns, for ever.
int StartLoop(std::function<void()> step, std::string_view name = "loop") {
  // The step is copied into the process body, so it outlives this call, but whatever it captures
  // by reference must last as long as the loop runs. A failed creation comes back as kNoProcess.
  return CreateProcess(
             [step] {
               gCurrentProcess->EnterPhase(ProcessPhase::kRunning);
               for (;; SleepTicks(1)) step();
             },
             {.name = name})
      .ValueOr(kNoProcess);
}

// The new process starts with the port, resource file and error in force at its creation, but with
// an empty string state. From its second turn on it must find what it left itself.
PROCESS_TEST(Scheduler, EachProcessKeepsItsOwnGlobalsAndStates) {
  Port ours;
  Port theirs;
  TbxSetPort(&ours);
  gCurrentProcess->State<std::string>() = "ours";
  const ResFileRef resourceFile = TbxCurResFile();
  const ScopedDefaultVolume scratch(VolumeRef::kTemporary);
  ASSERT_EQ(TbxCreateResFile("Theirs"), kNoErr);
  const ResFileRef theirFile = TbxOpenResFile("Theirs");
  // Opening a resource file makes it current, so the test's own is put back before the loop starts
  // and inherits it.
  TbxUseResFile(resourceFile);
  int turns = 0;
  StartLoop([&] {
    EXPECT_EQ(TbxCurResFile(), turns ? theirFile : resourceFile);
    TbxUseResFile(theirFile);
    EXPECT_EQ(gLayerError, turns ? kErrDiskFull : kNoErr);
    EXPECT_EQ(TbxGetPort(), turns ? &theirs : &ours);
    // The count goes up here, so the checks above see the number of finished turns. With one 'x'
    // added per turn, the third turn finds "xx" and a count of 2.
    EXPECT_EQ(gCurrentProcess->State<std::string>().size(), turns++);
    gCurrentProcess->State<std::string>() += 'x';
    gLayerError = kErrDiskFull;
    TbxSetPort(&theirs);
  });
  // This differs from the error the loop leaves, so a leak in either direction would show.
  gLayerError = kErrIo;
  ASSERT_TRUE(YieldUntil([&] { return turns > 3; }));
  EXPECT_EQ(gLayerError, kErrIo);
  EXPECT_EQ(TbxGetPort(), &ours);
  EXPECT_EQ(TbxCurResFile(), resourceFile);
  EXPECT_EQ(gCurrentProcess->State<std::string>(), "ours");
}

// Only the first process takes over the window that is current when it is made; one made while
// another lives starts without a current window.
TEST_F(Scheduler, OnlyTheFirstProcessTakesOverTheCurrentWindow) {
  Window* window = TbxNewWindow({.bounds = {50, 50, 100, 100}, .visible = false});
  const ScopedValue current(gCurrentWindow, window);
  // The window has to be current before the first process is made, so the process is started by
  // hand here.
  RunAsProcess([&] {
    EXPECT_EQ(gCurrentWindow, window);
    std::vector<Window*> seen;
    ASSERT_NE(StartLoop([&] { seen.push_back(gCurrentWindow); }, "Second"), kNoProcess);
    ASSERT_TRUE(YieldUntil([&] { return !seen.empty(); }));
    EXPECT_EQ(seen.front(), nullptr);
    EXPECT_EQ(gCurrentWindow, window);
  });
  TbxDisposeWindow(window);
}

// Acting for a window's owner puts the owner's globals in force for the scope, keeps for the
// owner what was changed there, and gives the caller its own back afterwards.
PROCESS_TEST(Scheduler, ActingForAWindowsOwnerSwapsTheGlobalsBothWays) {
  Window* theirs = nullptr;
  Error seen = kNoErr;
  const int owner = StartLoop([&] {
    // Window and error are set on the first turn alone; a later change in the error seen must come
    // from outside.
    if (!theirs) {
      theirs = NewProgramWindow({.bounds = {100, 20, 200, 220}});
      gLayerError = kErrDiskFull;
    }
    seen = gLayerError;
  });
  ASSERT_TRUE(YieldUntil([&] { return seen == kErrDiskFull; }));
  gLayerError = kErrIo;
  const int self = gCurrentProcessNumber;
  {
    const ScopedProcessContext context(theirs);
    EXPECT_EQ(gCurrentProcessNumber, owner);
    EXPECT_EQ(gLayerError, kErrDiskFull);
    gLayerError = kErrBadParameter;
  }
  EXPECT_EQ(gCurrentProcessNumber, self);
  EXPECT_EQ(gLayerError, kErrIo);
  // The owner records its error at its own turn, so the value left in the scope shows up after a
  // yield.
  EXPECT_TRUE(YieldUntil([&] { return seen == kErrBadParameter; }));
}

// Each kind is measured over 890 ticks and then 50 more, with the limit falling between.
// kOverridable and kBarringFlush let everything run in the second stretch; kStrict still holds the
// others, while the flush process runs in both.
PROCESS_TEST(Scheduler, ExclusivityHoldsAllButTheFlushProcess) {
  int others = 0;
  int flushes = 0;
  StartLoop([&] { ++others; });
  // The qualifier is needed because the fixture alias above hides the function of the same name.
  zq::Scheduler().flushProcess = StartLoop([&] { ++flushes; });
  const auto runsWithin = [&](uint32_t ticks) {
    others = flushes = 0;
    SleepTicks(ticks);
    return std::pair{others > 0, flushes > 0};
  };

  using Kind = ScopedExclusivity::Kind;
  for (const Kind kind : {Kind::kOverridable, Kind::kStrict, Kind::kBarringFlush}) {
    YieldProcess();
    const ScopedExclusivity exclusive(kind);
    EXPECT_EQ(runsWithin(890), std::pair(false, kind != Kind::kBarringFlush)) << kind;
    EXPECT_EQ(runsWithin(50), std::pair(kind != Kind::kStrict, true)) << kind;
  }
}

PROCESS_TEST(Scheduler, ASliceEndsOnlyWhenItsTimeIsUpAndSwitchingIsAllowed) {
  int turns = 0;
  EXPECT_TRUE(CreateProcess(
                  [&] {
                    for (;; YieldProcess()) ++turns;
                  },
                  {.name = "eager", .waitForStart = false})
                  .Ok());
  const auto switchesAfter = [&](int milliseconds) {
    const int before = turns;
    AdvanceVirtualClock(milliseconds);
    for (int i = 0; i < 100; ++i) CheckTimeSlice();
    return turns > before;
  };
  EXPECT_FALSE(switchesAfter(5));
  {
    const ScopedValue blocked(zq::Scheduler().switchBlocked, true);
    EXPECT_FALSE(switchesAfter(20));
  }
  // No further time passes here. The 5 and 20 milliseconds already spent still count, so blocking
  // puts a switch off without restarting the slice.
  EXPECT_TRUE(switchesAfter(0));
}

PROCESS_TEST(Scheduler, DelaysAndPausesEndWhenTheyShould) {
  int turns = 0;
  const int number = StartLoop([&] { ++turns; });
  SetProcessWakeTime(number, 100);
  turns = 0;
  SleepTicks(90);
  EXPECT_EQ(GetProcessState(number), ProcessState::kDelayed);
  // The second 90 ticks run past the delay of 100, so from then on the pause alone holds the
  // process back.
  PauseProcess(number);
  SleepTicks(90);
  EXPECT_EQ(turns, 0);
  ResumeProcess(number);
  YieldProcess();
  EXPECT_EQ(turns, 1);
}

PROCESS_TEST(Scheduler, AProcessOnACounterSleepsUntilItIsSpentOrTheProcessIsAskedToStop) {
  int32_t counter = 1;
  int turns = 0;
  const int number = StartLoop([&] {
    // The wait is set again at every turn, so a process released by 0 sleeps once more when the
    // counter becomes 7. Zero and negative values both count as spent.
    SetProcessWaitCounter(&counter);
    ++turns;
  });
  const auto runsWith = [&](int32_t value) {
    counter = value;
    turns = 0;
    SleepTicks(10);
    return turns > 0;
  };
  const std::pair<int32_t, bool> cases[] = {{1, false}, {0, true}, {7, false}, {-3, true}};
  for (const auto& [value, runs] : cases) EXPECT_EQ(runsWith(value), runs) << value;
  ASSERT_FALSE(runsWith(1));
  EXPECT_EQ(GetProcessState(number), ProcessState::kWaitingOnCounter);
  // The counter stays at 1, so the abort mark alone must wake the process.
  ProcessByNumber(number)->marks.Add(ProcessMark::kAbortRequested);
  EXPECT_TRUE(runsWith(1));
}

// A process that waits on a flag with no delay sleeps while the flag is set. While the program
// quits, the one whose wait is inside a dialog is woken, so that it can close the dialog; the
// others keep waiting.
PROCESS_TEST(Scheduler, WhileQuittingAProcessWaitingOnAFlagRunsOnlyInsideADialog) {
  const int16_t flag = 1;
  int turns[2] = {};
  for (const int nesting : {0, 1}) {
    ASSERT_TRUE(CreateProcess(
                    [&turns, &flag, nesting] {
                      gCurrentProcess->EnterPhase(ProcessPhase::kRunning);
                      // The nesting value also serves as the index into the turn counts: 0 is
                      // outside a dialog, 1 inside.
                      gCurrentProcess->dialogNesting = nesting;
                      for (;; YieldProcess()) {
                        SetProcessWaitFlag(&flag);
                        ++turns[nesting];
                      }
                    },
                    {.name = "waiter"})
                    .Ok());
  }
  const auto turnsWhile = [&](bool quitting) {
    const ScopedValue quit(RunState().quitRequested, quitting);
    // This discards the turns taken before the measurement, such as each waiter's first, made
    // before its wait was set.
    turns[0] = turns[1] = 0;
    for (int pass = 0; pass < 3; ++pass) YieldProcess();
    return std::pair(turns[0], turns[1]);
  };
  EXPECT_EQ(turnsWhile(false), std::pair(0, 0));
  const auto [outside, inside] = turnsWhile(true);
  EXPECT_EQ(outside, 0);
  EXPECT_GT(inside, 0);
}

// Between its clean-up and its end a process is given no call of another's.
PROCESS_TEST(Scheduler, NoCallIsForwardedToAProcessThatHasCleanedUp) {
  static int ranIn;
  static int target;
  bool cleanUp = false;
  target = StartLoop([&] {
    // The loop goes on taking turns after its clean-up, so the check on ended() keeps that from
    // being done twice.
    if (cleanUp && !gCurrentProcess->ended()) ProcessCleanup(-1);
  });
  const ScopedValue router(zq::Scheduler().routeInput, [](Ticks sleep) {
    ForwardCallToProcess(target, [] { ranIn = CurrentProcessNumber(); });
    TbxDelay(sleep);
  });
  const auto forwarded = [&] {
    // Resetting the number keeps an earlier forwarded call from passing for a new one.
    ranIn = kNoProcess;
    SleepTicks(5);
    return ranIn == target;
  };
  EXPECT_TRUE(forwarded());
  cleanUp = true;
  SleepTicks(5);
  ASSERT_TRUE(ProcessByNumber(target)->ended());
  EXPECT_FALSE(forwarded());
}

PROCESS_TEST(Scheduler, AProcessEndedFromOutsideGivesUpWhatItHeld) {
  const int number = StartLoop([] { TestAndSetSemaphore("a very long semaphore name"); }, "Holder");
  EXPECT_EQ(FindProcessByName("hol@"), number);
  // This shorter name matches the first 15 characters of the holder's and stands for the same
  // semaphore. Clearing it from a process that does not hold it changes nothing, so the next call
  // still returns true, meaning already taken.
  ClearSemaphore("a very long sem");
  EXPECT_TRUE(TestAndSetSemaphore("a very long sem"));
  zq::Scheduler().exclusiveProcess = number;

  EndSchedulerEntry(number);
  EXPECT_FALSE(TestAndSetSemaphore("a very long sem"));
  EXPECT_EQ(zq::Scheduler().exclusiveProcess, kNoProcess);
  EXPECT_EQ(FindProcessByName("Holder"), kNoProcess);
  const Result<int> brief = CreateProcess([] { TerminateCurrentProcess(); }, {.name = "brief"});
  ASSERT_TRUE(brief.Ok());
  // A process that ends before its creation returns is a success without a number, not an error.
  EXPECT_EQ(*brief, kNoProcess);
  // The ended process's number is free again and is handed out next. The two live processes are
  // then the test and this loop.
  EXPECT_EQ(StartLoop([] {}), number);
  EXPECT_EQ(gLiveProcessCount, 2);
}

PROCESS_TEST(Scheduler, CallsCrossBetweenTheStacks) {
  const int busy = StartLoop([] {});
  static int ranIn;
  // The main process has no stack limit and no process number; -1 would show that the call stayed
  // on a process stack.
  RunOnMainProcess([] { ranIn = GetProcessStackLimit() ? -1 : CurrentProcessNumber(); });
  EXPECT_EQ(ranIn, kNoProcess);

  const ScopedValue router(zq::Scheduler().routeInput, [](Ticks sleep) {
    // The router captures nothing, so it cannot name busy and uses the literal 2; the final check
    // fails if the loop got another number.
    ForwardCallToProcess(2, [] { ranIn = CurrentProcessNumber(); });
    TbxDelay(sleep);
  });
  SleepTicks(5);
  EXPECT_EQ(ranIn, busy);
}

PROCESS_TEST(Scheduler, AChangedFieldInvalidatesWhatDependsOnIt) {
  int redraws = 0;
  gDependentAreas = {{{{1, 2}}, {3}, [&] { ++redraws; }}};
  // Entry 1 depends on entry 2, that on entry 3, and that on field 1,2, so a change there must
  // travel the whole chain. Entry 4 hangs on field 1,5, which the area does not list, so
  // publishing that field moves no generation and drops no value.
  gDependentEntries = {{{}, {2}, {1}}, {{}, {3}, {2}}, {{{1, 2}}, {}, {3}}, {{{1, 5}}, {}, {4}}};
  // Other tests of the program may have moved the generation on already.
  const int32_t generation = gDependencyGeneration;
  MarkFieldChanged(1, 5);
  PublishFieldChanges();
  EXPECT_EQ(gDependencyGeneration, generation);
  // Clearing the table's flags leaves 1,2 as the one field marked for the second publishing.
  ClearTableChangeFlags(1);
  MarkFieldChanged(1, 2);
  PublishFieldChanges();
  EXPECT_EQ(redraws, 1);
  EXPECT_TRUE(gDependentEntries[0].value.empty());
  EXPECT_FALSE(gDependentEntries[3].value.empty());

  RemoveDependentEntry(2);
  // The area listed entry 3, which becomes number 2 once the entry below it is gone.
  EXPECT_EQ(gDependentAreas[0].entries, std::vector{2});
  TrimFieldChangeFlags(1);
  EXPECT_EQ(FieldChangeWord(1, 2), 0x80000000);
}

PROCESS_TEST(Scheduler, StandardProcessesTakeTheirNamesFromTheirList) {
  const struct {
    StandardProcess process;
    std::string_view name;
  } cases[] = {{StandardProcess::kFlush, "Cache manager"},
               {StandardProcess::kUser, "User"},
               {StandardProcess::kSerialPort, "Serial port"},
               {StandardProcess::kIndexing, "Indexing"}};
  // Comparing exact text for several processes would expose a list that has slipped out of step
  // with the enumeration.
  for (const auto& test : cases) EXPECT_EQ(StandardProcessName(test.process).View(), test.name);
}

}  // namespace
}  // namespace zq
