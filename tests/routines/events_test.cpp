/*
 * Runs short methods of the language inside a live process and compares what they leave behind
 * with the platform's own state. A test first opens a program made of the methods it names, then
 * runs them, and last reads back the variables, the language error or the events still queued. The
 * methods keep each result in a variable of its own because the checks come after the method has
 * ended. Two tests also touch state outside their variables: one replaces an entry of the trap
 * table to count redraws, the other drives keys and mouse through the fixture's script.
 */
#include "language/interpreter/language_processes.h"
#include "language/values/variables.h"
#include "platform/ui/cursors.h"
#include "platform/ui/events.h"
#include "platform/ui/frame.h"
#include "platform/ui/traps.h"
#include "platform/ui/windows.h"
#include "routines/form_host.h"
#include "shell/process/events.h"
#include "support/engine/language_host.h"

// Events that methods post and watch, and what they read of the keys and the program.

namespace zq {
namespace {

using EventRoutines = LanguageTest;

// The event method runs in a process of its own. It keeps the key 'A' from going on to the front
// window, and lets 'B' go.
PROCESS_TEST(EventRoutines, TheEventMethodSeesAPostedKeyAndSwallowsIt) {
  // The handler records a key before it decides whether to clear it, so a swallowed 'A' still
  // shows in keys. The first key is posted as 321, which is 256 + 65, and the handler sees it as
  // 65.
  OpenWithMethods({{"OnEvent", R"m(If (Keycode>0)
<>keys:=<>keys+Character with a code(Keycode)
End if
If (Keycode=65)
Clear event flag
End if)m"},
                   {"Watch", R"m(w:=Open a window for the process(100;100;300;200;8;"Front")
Set the method for events("OnEvent";"Watcher")
watcher:=Number of a named process("Watcher"))m"},
                   {"Send", R"m(Set the bounds of a window(100;100;300;200;w)
Send a key event(321;0;watcher)
Send a key event(66;0;watcher))m"}});
  // The handler appends to keys from another process, so the variable has to be a text before
  // Watch installs it.
  SetVariable("keys", TypedValue::Text(""));
  ASSERT_TRUE(Run("Watch"));
  EXPECT_GT(Real("watcher"), 0);
  SleepTicks(5);  // it opens its own window
  ASSERT_TRUE(Run("Send"));
  ASSERT_TRUE(YieldUntil([] { return FindVariable("keys").AsText() == "AB"; }));
  // The handler adds 'B' to keys before its method ends, so keys can read "AB" while that event is
  // still in its hands. The extra ticks let it finish before the queue is read.
  SleepTicks(2);
  std::string reached;
  // Empties the whole queue; events other than key presses are taken off and ignored.
  for (EventRecord event; GetNextEventKeepingIdle(kEveryEvent, event);) {
    if (event.what == kKeyDown) reached += event.Character();
  }
  EXPECT_EQ(reached, "B");
  // Set last, because the checks above need the handler process running.
  gEventCallStopRequested = true;
}

// The line given as text reads the caller's x and writes it back, 6 * 7 = 42, and y, which only
// such a line assigns, can be read afterwards like a variable of the method.
PROCESS_TEST(EventRoutines, ALineGivenAsTextRunsInTheCallersContext) {
  OpenWithMethods({{"Text", R"m(x:=6
Run a line of code("x:=x*7")
Run a line of code("y:=Character with a code(65)"))m"}});
  ASSERT_TRUE(Run("Text"));
  EXPECT_EQ(Real("x"), 42);
  EXPECT_EQ(Text("y"), "A");
}

PROCESS_TEST(EventRoutines, ProgramStringsAreNumberedFromOne) {
  // OK is copied after each call, since the next call sets it again. Numbers on either side of the
  // valid range, 0 and 100000, set it to 0 without stopping the method.
  OpenWithMethods({{"Strings", R"m(first:=String of the program(1)
ok1:=OK
none:=String of the program(0)
ok0:=OK
past:=String of the program(100000)
okPast:=OK
same:=Is the command key down=Is the command key down 2)m"}});
  ASSERT_TRUE(Run("Strings"));
  EXPECT_FALSE(Text("first").empty());
  EXPECT_EQ(Real("ok1"), 1);
  EXPECT_EQ(Text("none"), "");
  EXPECT_EQ(Real("ok0"), 0);
  EXPECT_EQ(Text("past"), "");
  EXPECT_EQ(Real("okPast"), 0);
  EXPECT_TRUE(Variable("same").AsBoolean());
}

PROCESS_TEST(EventRoutines, FindingInAnArrayStartsWhereAskedAndNeverBeforeElementZero) {
  // A search from element 2 has already passed the "one" in element 1 and gives -1. A start of 9,
  // past the 4 elements, gives the same -1 and no error. An argument that is no array, as in
  // Wrong, is an error.
  OpenWithMethods({{"Find", R"m(Make an array of texts(words;4)
words{1}:="one"
words{3}:="three"
empty:=Place of a value in an array(words;"")
three:=Place of a value in an array(words;"three")
later:=Place of a value in an array(words;"one";2)
beyond:=Place of a value in an array(words;"one";9)
before:=Place of a value in an array(words;"one";-5))m"},
                   {"Wrong", "n:=5\nx:=Place of a value in an array(n;5)"}});
  ASSERT_TRUE(Run("Find"));
  EXPECT_EQ(LanguageError(), kNoErr);
  EXPECT_EQ(Real("empty"), 2);
  EXPECT_EQ(Real("three"), 3);
  EXPECT_EQ(Real("later"), -1);
  EXPECT_EQ(Real("beyond"), -1);
  EXPECT_EQ(Real("before"), 1);  // a start before element 0 counts from element 0
  Run("Wrong");
  EXPECT_EQ(LanguageError(), Error(52));
}

// Each kind of array compares the value in its own way; a value that does not suit the array
// stops the method before anything is set.
PROCESS_TEST(EventRoutines, FindingInAnArrayComparesByTheArraysKind) {
  // Put in front of each generated method, so each search begins with freshly made arrays. Every
  // array but the pictures has one element set, and its number is the expected place.
  const std::string arrays = R"m(Make an array of reals(r;3)
r{2}:=2.5
Make an array of integers(i;3)
i{3}:=7
Make an array of longints(l;3)
l{1}:=9
Make an array of dates(d;3)
d{2}:=!03/03/2001!
Make an array of pointers(p;2)
p{2}:=->r
Make an array of booleans(b;2)
b{2}:=(1=1)
Make an array of pictures(pics;2)
)m";
  // Reals match within a small tolerance, so 2.5000001 finds 2.5. Integers compare in 16 bits:
  // 65543 is 65536 + 7 and finds the 7 in element 3. An array of pictures matches nothing, yet
  // raises no error.
  const std::pair<const char*, double> found[] = {
      {"r;2.5000001", 2}, {"i;65543", 3}, {"l;9", 1},      {"d;!03/03/2001!", 2},
      {"p;->r", 2},       {"b;(1=1)", 2}, {"pics;5", -1},
  };
  // No value is converted to suit the array: the text "2.5" is refused for reals, and the number 1
  // for booleans.
  const std::pair<const char*, Error> refused[] = {
      {"r;\"2.5\"", Error(54)}, {"d;5", Error(54)}, {"p;5", Error(54)},
      {"b;1", Error(54)},        {"l;!03/03/2001!", Error(54)},
  };
  std::vector<Method> methods;
  for (const auto& [arguments, place] : found) {
    // The size is read before the method is added, which keeps the names unique: Found0 to Found6,
    // then Refused7 to Refused11.
    methods.push_back({"Found" + std::to_string(methods.size()),
                       arrays + "x:=Place of a value in an array(" + arguments + ")"});
  }
  for (const auto& [arguments, error] : refused) {
    methods.push_back({"Refused" + std::to_string(methods.size()),
                       arrays + "x:=Place of a value in an array(" + arguments + ")\nafter:=1"});
  }
  OpenWithMethods(methods);
  // Carries on from the first loop into the second, so both must run in the order in which the
  // methods were built.
  size_t m = 0;
  for (const auto& [arguments, place] : found) {
    ASSERT_TRUE(Run(methods[m++].name));
    EXPECT_EQ(LanguageError(), kNoErr) << arguments;
    EXPECT_EQ(Real("x"), place) << arguments;
  }
  for (const auto& [arguments, error] : refused) {
    // A known text in x shows that the refused assignment never took place. Run gives true for
    // these methods too, so the error has to be checked separately.
    SetVariableInProcess("x", TypedValue::Text("before"));
    ASSERT_TRUE(Run(methods[m++].name));
    EXPECT_EQ(LanguageError(), error) << arguments;
    EXPECT_EQ(Text("x"), "before") << arguments;
    EXPECT_TRUE(Variable("after").IsUndefined()) << arguments;
  }
}

// Without an argument the screen is the room below the menu bar, with one the whole screen; the
// system is the platform of code 3, with no version number of its own.
PROCESS_TEST(EventRoutines, TheScreenAndTheSystemAreDescribed) {
  OpenWithMethods({{"Describe", R"m(top:=Top of the screen
right:=Right of the screen
bottom:=Bottom of the screen
wholeTop:=Top of the screen(1)
wholeBottom:=Bottom of the screen(1)
Version of the system(platform;version;processor))m"}});
  ASSERT_TRUE(Run("Describe"));
  EXPECT_EQ(LanguageError(), kNoErr);
  const Rect screen = GetScreenRect();
  // Only the top depends on the argument; the bottom is the same in both forms.
  EXPECT_EQ(Real("top"), screen.top + GetMenuBarHeight());
  EXPECT_EQ(Real("right"), screen.right);
  EXPECT_EQ(Real("bottom"), screen.bottom);
  EXPECT_EQ(Real("wholeTop"), screen.top);
  EXPECT_EQ(Real("wholeBottom"), screen.bottom);
  EXPECT_EQ(Real("platform"), 3);
  EXPECT_EQ(Real("version"), 0);
  EXPECT_EQ(Real("processor"), 0);
}

// Global because the counting function is a plain function pointer and can't capture a local.
int gInvalidations = 0;

// A new look has every window drawn again; an unknown one changes nothing.
PROCESS_TEST(EventRoutines, TheInterfaceLookChangesOnlyToAKnownOne) {
  OpenWithMethods({{"Look", R"m(Set the interface look(1)
one:=Interface look in use
Set the interface look(4)
Set the interface look(-2)
still:=Interface look in use)m"},
                   {"Same", "Set the interface look(1)"}});
  Window* window = TbxNewWindow({.bounds = {100, 100, 200, 300}, .title = "Drawn"});
  gInvalidations = 0;
  // Counts each call and passes it on, so the window is still invalidated as usual.
  const ScopedValue counted(gTraps.invalRect, +[](const Rect& rect) {
    ++gInvalidations;
    kLayerTraps.invalRect(rect);
  });
  ASSERT_TRUE(Run("Look"));
  EXPECT_EQ(Real("one"), 1);
  EXPECT_EQ(Real("still"), 1);
  EXPECT_GE(gInvalidations, 1) << "the window is drawn in the new look";
  // Look has left 1 in use, so Same asks for the look already set; from zero, only its own redraws
  // are counted.
  gInvalidations = 0;
  ASSERT_TRUE(Run("Same"));
  EXPECT_EQ(gInvalidations, 0) << "the look in use is not changed again";
  TbxCloseWindow(window);
}

// The keys that the user holds and where the mouse is, as the methods read them; the cursor that
// a method sets; the events that it sends itself; and the fonts by name and number.
using HeldEventRoutines = FormRoutineTest;

PROCESS_TEST(HeldEventRoutines, KeysMouseCursorEventsAndFonts) {
  OpenWithMethods({{"Read", R"m(shift:=Is the shift key down
control:=Is the control key down
option:=Is the option key down
command:=Is the command key down
caps:=Is caps lock on
State of the mouse(x;y;buttons;*))m"},
                   {"Cursor", "w:=Open a window for the process(100;100;300;200;8;\"Front\")\n"
                              "Set the mouse pointer shape(355)"},
                   {"Arrow", "Set the mouse pointer shape"},
                   {"Send", "Send a click event(10;20;*)\nSend an event(3;66;0;5;6;512)"},
});
  script.HoldKeys(kShiftKey | kCapsLockKey | kCommandKey).MoveMouse({300, 200}).WaitTicks(2);
  script.Run();
  ASSERT_TRUE(Run("Read"));
  EXPECT_TRUE(Variable("shift").AsBoolean());
  EXPECT_FALSE(Variable("control").AsBoolean());
  EXPECT_FALSE(Variable("option").AsBoolean());
  EXPECT_TRUE(Variable("command").AsBoolean());
  EXPECT_TRUE(Variable("caps").AsBoolean());
  EXPECT_EQ(Real("x"), 300);
  EXPECT_EQ(Real("y"), 200);
  EXPECT_EQ(Real("buttons"), 0);
  // The new set of held keys replaces the earlier one: shift and caps lock read as up again
  // without being released by name.
  script.HoldKeys(kOptionKey).WaitTicks(2);
  script.Run();
  ASSERT_TRUE(Run("Read"));
  EXPECT_FALSE(Variable("shift").AsBoolean());
  EXPECT_TRUE(Variable("option").AsBoolean());
  EXPECT_FALSE(Variable("caps").AsBoolean());

  ASSERT_TRUE(Run("Cursor"));
  // Compares the cursor's contents with the resource, not its address. Without an argument, the
  // same routine brings back the arrow.
  EXPECT_EQ(script.Desktop().cursor, *TbxGetCursor(355));
  ASSERT_TRUE(Run("Arrow"));
  EXPECT_EQ(script.Desktop().cursor, kArrowCursor);

  ASSERT_TRUE(Run("Send"));
  std::vector<EventRecord> sent;
  // The mask leaves out other kinds of events, which would upset the count of two and the order
  // checked below.
  for (EventRecord event; GetNextEventKeepingIdle(kMouseDownMask | kKeyMask, event);) {
    sent.push_back(event);
  }
  ASSERT_EQ(sent.size(), 2u);
  EXPECT_EQ(sent[0].what, kMouseDown);
  EXPECT_EQ(sent[0].where, (Point{10, 20}));
  EXPECT_EQ(sent[1].what, kKeyDown);
  EXPECT_EQ(sent[1].message, 66u);
  EXPECT_EQ(sent[1].where, (Point{5, 6}));
  // The last argument of the sent event, 512, is the bit of the shift key.
  EXPECT_EQ(sent[1].modifiers, kShiftKey);

  // The font goes from name to number and back, which must give the name it began with. The square
  // root comes last, so its 4 also shows that the unknown font -77 did not stop the text.
  RunText(
      "Names of the fonts(fonts)\nfirst:=fonts{1}\nfontNumber:=Number of a font(first)\n"
      "fontName:=Name of a font(fontNumber)\nunknown:=Name of a font(-77)\n"
      "root:=Square root of a number(16)");
  EXPECT_FALSE(Text("first").empty());
  EXPECT_EQ(Text("fontName"), Text("first"));
  EXPECT_EQ(Text("unknown"), "");
  EXPECT_EQ(Real("root"), 4);
}

}  // namespace
}  // namespace zq
