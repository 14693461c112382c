#include <cmath>

#include "language/interpreter/language_processes.h"
#include "language/tokens/method_table.h"
#include "language/values/variables.h"
#include "platform/ui/windows.h"
#include "shell/process/front_process.h"
#include "shell/process/scheduler.h"
#include "shell/windows/window_list.h"
#include "support/engine/language_host.h"
#include "support/scripted_user.h"

namespace zq {
namespace {

using LanguageProcesses = LanguageTest;

MethodCode MethodNamed(std::string_view name) {
  return LoadMethodCode(MethodEntry(FindMethodIndexByName(name))->resourceId);
}

bool HasEnded(int number) { return ProcessByNumber(number)->ended(); }

// Runs the method in a process of the same name; its number, or no process.
int RunMethodInItsProcess(const char* method) {
  return CreateProcess(NewProcessBody({.method = MethodNamed(method)}), {.name = method})
      .ValueOr(kNoProcess);
}

PROCESS_TEST(LanguageProcesses, RunTheirMethodWithItsParametersInAWindowOfTheirOwn) {
  OpenWithMethods(
      {{"Worker", "<>done:=$1+$2\nn:=0\n<>title:=1\nWhile (<>go=0)\nn:=n+1\nEnd while"}});
  SetVariable("go", TypedValue::Real(0));
  test::ScriptedUser user;  // whose clock runs while the processes are busy
  NewProcessStart start{.method = MethodNamed("Worker")};
  start.parameters.push_back(TypedValue::Real(40));
  start.parameters.push_back(TypedValue::Real(2));
  // It is the start-up process: the flag is taken when it starts, and tells when it has ended.
  gStartUpProcess = StartUpProcess::kNext;
  const int number =
      CreateProcess(NewProcessBody(std::move(start)), {.name = "Worker"}).ValueOr(kNoProcess);
  ASSERT_NE(number, 0);
  ASSERT_TRUE(YieldUntil([&] { return FindVariable("title").AsReal() == 1; }));
  EXPECT_EQ(gStartUpProcess, StartUpProcess::kNone);
  // The user process runs too, so the new one has a window, named for it.
  const Window* window = ProcessByNumber(number)->processWindow;
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(window->title, "Worker");
  SetVariable("go", TypedValue::Real(1));
  ASSERT_TRUE(YieldUntil([&] { return HasEnded(number); }));
  EXPECT_EQ(FindVariable("done").AsReal(), 42);
  EXPECT_EQ(gStartUpProcess, StartUpProcess::kDone);
  gStartUpProcess = StartUpProcess::kNone;
}

// A loop of lines of reals gives up its time slices as any other; what another process does to
// the variables meanwhile, as making one of them again, the loop sees when it takes up again.
PROCESS_TEST(LanguageProcesses, SeeTheVariablesThatAnotherMadeAgainWhileTheyWaited) {
  OpenWithMethods({{"Adder", R"(For (i; 1; 1000000000)
<>sum:=<>sum+<>step
If (<>stop>0)
i:=2000000000
End if
End for
<>done:=1)"}});
  SetVariable("sum", TypedValue::Real(0));
  SetVariable("step", TypedValue::Real(1));
  SetVariable("stop", TypedValue::Real(0));
  test::ScriptedUser user;  // whose clock runs while the processes are busy
  const int number = RunMethodInItsProcess("Adder");
  ASSERT_NE(number, 0);
  ASSERT_TRUE(YieldUntil([] { return FindVariable("sum").AsReal() > 0; }));
  // A new entry for the step, the old one gone; the sum goes up by thousands from now on.
  ASSERT_EQ(gVariableTable.EraseNamesBeginningWith("step"), 1);
  SetVariable("step", TypedValue::Real(1000));
  const double before = FindVariable("sum").AsReal();
  ASSERT_TRUE(YieldUntil([&] { return FindVariable("sum").AsReal() >= before + 2000; }));
  EXPECT_EQ(std::fmod(FindVariable("sum").AsReal() - before, 1000), 0);
  SetVariable("stop", TypedValue::Real(1));
  ASSERT_TRUE(YieldUntil([&] { return HasEnded(number); }));
  EXPECT_EQ(FindVariable("done").AsReal(), 1);
  EXPECT_EQ(LanguageError(), kNoErr);
}

// A process that is asked to abort while it waits for its next time slice runs no more than the
// line that it had reached, however quick the lines of its loop.
PROCESS_TEST(LanguageProcesses, RunNoFurtherLineOnceAskedToAbort) {
  OpenWithMethods({{"Counter", R"(For (i; 1; 1000000000)
<>count:=<>count+1
End for
<>done:=1)"}});
  SetVariable("count", TypedValue::Real(0));
  SetVariable("done", TypedValue::Real(0));
  test::ScriptedUser user;  // whose clock runs while the processes are busy
  const int number = RunMethodInItsProcess("Counter");
  ASSERT_NE(number, 0);
  ASSERT_TRUE(YieldUntil([] { return FindVariable("count").AsReal() > 0; }));
  ProcessByNumber(number)->marks.Add(ProcessMark::kAbortRequested);
  const double asked = FindVariable("count").AsReal();
  ASSERT_TRUE(YieldUntil([&] { return HasEnded(number); }));
  EXPECT_LE(FindVariable("count").AsReal(), asked + 1);
  EXPECT_EQ(FindVariable("done").AsReal(), 0);
}

PROCESS_TEST(LanguageProcesses, OpenTheirWindowsStaggeredAndOnTheScreen) {
  const Rect screen{0, 0, 700, 1024};
  // The usual place, 300 by 150, is made 350 by 200 by moving its top left corner.
  const Rect usual{0, 0, 200, 350};
  EXPECT_EQ(NewProcessWindowRect(3, screen), usual);
  EXPECT_EQ(NewProcessWindowRect(4, screen), usual.Moved(10, 20));
  EXPECT_EQ(NewProcessWindowRect(5, screen), usual.Moved(20, 40));
  // Far along, the window is held 5 pixels inside the screen's edges at its least size.
  EXPECT_EQ(NewProcessWindowRect(103, screen), (Rect{495, 669, 695, 1019}));
}

PROCESS_TEST(LanguageProcesses, CallTheEventMethodForEveryEventWithItsMouseAndKeys) {
  OpenWithMethods({{"OnEvent", R"(<>events:=<>events+1
If (Keycode>0)
<>key:=Keycode
End if
If (Mousedown=1)
<>down:=1
<>x:=Mousex
<>y:=Mousey
<>owner:=Mouseproc
<>keyOfClick:=Keycode
End if)"}});
  SetVariable("events", TypedValue::Real(0));
  test::ScriptedUser user;
  Window* window = TbxNewWindow({.bounds = {100, 100, 200, 300}, .title = "Own"});
  SetWindowOwner(window, CurrentProcessNumber());
  user.Type("\x8E").Click(Point{150, 120});
  const int number = CreateProcess(EventCallBody({.methodName = "OnEvent"}), {.name = "Events"})
                         .ValueOr(kNoProcess);
  ASSERT_NE(number, 0);
  // A key gives its character, as the unsigned byte that it is; a click gives its place in the
  // window that it hit, and that window's owner.
  ASSERT_TRUE(YieldUntil([] { return FindVariable("down").AsReal() == 1; }));
  EXPECT_EQ(FindVariable("key").AsReal(), 0x8E);
  EXPECT_EQ(FindVariable("x").AsReal(), 50);
  EXPECT_EQ(FindVariable("y").AsReal(), 20);
  EXPECT_EQ(FindVariable("owner").AsReal(), CurrentProcessNumber());
  EXPECT_EQ(FindVariable("keyOfClick").AsReal(), 0);
  EXPECT_GE(FindVariable("events").AsReal(), 2);
  gEventCallStopRequested = true;
  ASSERT_TRUE(YieldUntil([&] { return HasEnded(number); }));
  EXPECT_EQ(GetEventCaptureProcess(), kNoProcess);
  TbxCloseWindow(window);
}

class FakePorts : public SerialDriver {
 public:
  int32_t BytesWaiting(SerialPortRef port) override {
    asked = port;
    return pending > 0 ? pending-- : 0;
  }
  SerialPortRef asked = kNoSerialPort;
  int pending = 3;
};

PROCESS_TEST(LanguageProcesses, CallTheSerialMethodWheneverDataWait) {
  OpenWithMethods({{"OnData", "<>calls:=<>calls+1"}});
  SetVariable("calls", TypedValue::Real(0));
  FakePorts ports;
  const ScopedValue driver(gSerialDriver, &ports);
  gSerialCallActive = true;
  const int number =
      CreateProcess(SerialPortCallBody({.methodName = "OnData", .input = 7, .output = 8}),
                    {.name = "Serial"})
          .ValueOr(kNoProcess);
  ASSERT_NE(number, 0);
  ASSERT_TRUE(YieldUntil([&] { return ports.pending == 0; }));
  SleepTicks(10);
  EXPECT_EQ(FindVariable("calls").AsReal(), 3);
  EXPECT_EQ(ports.asked, 7);
  EXPECT_EQ(ProcessByNumber(number)->State<SerialPortState>().output, 8);
  gSerialCallStopRequested = true;
  ASSERT_TRUE(YieldUntil([&] { return HasEnded(number); }));
  EXPECT_FALSE(gSerialCallActive);
}

}  // namespace
}  // namespace zq
