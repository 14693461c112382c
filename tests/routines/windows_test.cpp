/*
 * Opens windows from methods, then checks each one twice: through the language, by the number that
 * opening returned, and through the window structure found by that number. Variables outlive a
 * run, so a later method can use the number that an earlier one stored. Windows that a test makes
 * itself serve as bystanders that the routines must leave alone. The tests that need pixels, a
 * tool bar or a scripted mouse use the fixture that has a frame. The last test covers the screen
 * and the clocks.
 */
#include "platform/ui/windows.h"
#include "foundation/files/extra_file_types.h"
#include "language/values/variables.h"
#include "platform/graphics/port_guards.h"
#include "platform/graphics/shapes.h"
#include "platform/system/clock.h"
#include "platform/ui/events.h"
#include "platform/ui/frame.h"
#include "platform/ui/window_services.h"
#include "routines/form_host.h"
#include "routines/message_window.h"
#include "shell/plugins/plugin_packages.h"
#include "shell/plugins/plugin_runtime.h"
#include "shell/process/events.h"
#include "shell/windows/program_window.h"
#include "shell/windows/window_list.h"
#include "support/engine/language_host.h"
#include "support/screenshot.h"

// The windows that a method opens, finds, moves and closes, by their numbers.

namespace zq {
namespace {

using WindowRoutines = LanguageTest;

PROCESS_TEST(WindowRoutines, OpeningMovingAndMeasuringAgreeOnTheFrontWindow) {
  // The language gives bounds as left, top, right and bottom. The titles are read into separate
  // variables between the changes, because a method runs to its end before the test can look.
  OpenWithMethods({{"Open", R"m(w:=Open a window for the process(100;100;300;200;8;"Ledger")
front:=Window at the front
Set the bounds of a window(120;140;420;340;w)
Bounds of a window(l;t;r;b)
kind:=Kind of a window(w)
title:=Title of a window(w)
owner:=Process of a window(w)
Set the title of a window("Journal";w)
renamed:=Title of a window(w)
Set the title of a window("Latest")
latest:=Title of a window(w))m"},
                   {"Float", R"m(f:=Open a window for the process(500;100;600;200;-2;"Tools")
floatKind:=Kind of a window(f)
plain:=Window at the front
all:=Window at the front(*)
behind:=Window behind another(f)
Windows from front to back(shown)
count:=Count of elements in an array(shown)
Windows from front to back(every;*)
countAll:=Count of elements in an array(every))m"}});
  ASSERT_TRUE(Run("Open"));
  const double w = Real("w");
  ASSERT_GT(w, 0);
  EXPECT_EQ(Real("front"), w);
  EXPECT_EQ(TbxFrontWindow()->id, w);
  EXPECT_EQ(Real("l"), 120);
  EXPECT_EQ(Real("t"), 140);
  EXPECT_EQ(Real("r"), 420);
  EXPECT_EQ(Real("b"), 340);
  // Rect takes top, left, bottom and right, so the bounds 120;140;420;340 appear here in another
  // order.
  EXPECT_EQ(TbxFrontWindow()->ContentRect(), (Rect{140, 120, 340, 420}));
  EXPECT_EQ(Real("kind"), kProgramWindowKind);
  EXPECT_EQ(Text("title"), "Ledger");
  EXPECT_EQ(Real("owner"), CurrentProcessNumber());
  EXPECT_EQ(Text("renamed"), "Journal");
  EXPECT_EQ(Text("latest"), "Latest");  // the process's last window, without a number
  EXPECT_EQ(TbxFrontWindow()->title, "Latest");

  // Run second because its checks need the ordinary window from the first method behind the
  // floating one.
  ASSERT_TRUE(Run("Float"));
  EXPECT_EQ(Real("floatKind"), kPaletteWindowKind);
  EXPECT_EQ(Real("plain"), w);         // floating windows are skipped
  EXPECT_EQ(Real("all"), Real("f"));   // unless asked for
  EXPECT_EQ(Real("behind"), w);
  // The plain list leaves the floating window out, and the star brings it in.
  EXPECT_EQ(Real("count"), 1);
  EXPECT_EQ(Real("countAll"), 2);
}

// A number that names no window, or no longer does, finds nothing and changes nothing.
PROCESS_TEST(WindowRoutines, AStaleOrMadeUpNumberNamesNoWindow) {
  OpenWithMethods({{"Stale", R"m(w:=Open a window for the process(100;100;300;200;8;"Gone")
Close the process windows
kind:=Kind of a window(w)
title:=Title of a window(w)
Set the bounds of a window(0;0;50;50;w)
Hide a window(w)
made:=Kind of a window(12345)
Set the title of a window("Taken";w))m"}});
  // Opened by the test and not by the method, this window survives the closing of the process's
  // windows and is then in front. A routine that fell back on the front window for a dead number
  // would hide or rename it.
  Window* other = TbxNewWindow({.bounds = Rect::FromSize({400, 300}, 100, 100), .title = "Other"});
  ASSERT_TRUE(Run("Stale"));
  EXPECT_EQ(LanguageError(), kNoErr);
  EXPECT_EQ(Real("kind"), 0);
  // A dead number gives a kind of 0 and an empty title, and raises no error.
  EXPECT_EQ(Text("title"), "");
  EXPECT_EQ(Real("made"), 0);
  EXPECT_TRUE(other->visible);
  EXPECT_EQ(other->title, "Other");
  EXPECT_EQ(TbxFrontWindow(), other);
  TbxCloseWindow(other);
}

// A package's command takes the window; the window routines and the closing routine know it by
// the number that the opening gave, and by no other.
PROCESS_TEST(WindowRoutines, AnExternalWindowIsKnownByItsNumber) {
  // The package has to be loaded before the method runs, since opening an external window looks
  // for a command by name.
  ASSERT_TRUE(LoadPluginPackage(ZQ_TEST_PACKAGE));
  OpenWithMethods({{"Open", R"m(x:=Open an external window(60;80;260;200;-2;"Palette";"Win@")
refused:=Open an external window(60;80;260;200;8;"Refused";"Window")
unnamed:=Open an external window(60;80;260;200;8;"Nameless";"")
unknown:=Open an external window(60;80;260;200;8;"Other";"No such command")
kind:=Kind of a window(x)
title:=Title of a window(x)
Bounds of a window(l;t;r;b;x))m"},
                   {"CloseOther", "Close the process windows(x+1)\nClose the process windows(w)"},
                   {"Close", "Close the process windows(x)\ngone:=Kind of a window(x)"}});
  ASSERT_TRUE(Run("Open"));
  EXPECT_EQ(LanguageError(), kNoErr);
  // Real returns a double, while windows are looked up by a 32-bit number.
  const int32_t x = int32_t(Real("x"));
  Window* window = FindById<Window>(x);
  ASSERT_NE(window, nullptr);
  EXPECT_TRUE(IsExternalWindow(window));
  EXPECT_EQ(WindowClassOf(window), WindowClass::kFloating);  // -2 asks for a floating one
  EXPECT_EQ(window->definition, 2);
  // A window that can't be opened is reported by the number 0 alone, without a language error, and
  // the count of 1 below shows that none of the three attempts left a window behind.
  EXPECT_EQ(Real("refused"), 0);
  EXPECT_EQ(Real("unnamed"), 0);
  EXPECT_EQ(Real("unknown"), 0);
  EXPECT_EQ(gExternalWindowCount, 1);
  EXPECT_EQ(Real("kind"), kExternalWindowKind);
  EXPECT_EQ(Text("title"), "Palette");
  EXPECT_EQ(Real("l"), 60);
  EXPECT_EQ(Real("t"), 80);
  EXPECT_EQ(Real("r"), 260);
  EXPECT_EQ(Real("b"), 200);

  // Neither a made-up number nor that of an ordinary window closes it.
  Window* other = TbxNewWindow({.bounds = Rect::FromSize({400, 300}, 100, 100), .title = "Other"});
  // Hands the method the number of a window that exists but is not external. CloseOther then tries
  // x+1 and this one, and both windows must still be there afterwards.
  SetVariableInProcess("w", TypedValue::Longint(other->id));
  ASSERT_TRUE(Run("CloseOther"));
  EXPECT_EQ(gExternalWindowCount, 1);
  EXPECT_EQ(FindById<Window>(other->id), other);
  ASSERT_TRUE(Run("Close"));
  EXPECT_EQ(gExternalWindowCount, 0);
  // Once closed, the number goes dead like that of an ordinary window.
  EXPECT_EQ(Real("gone"), 0);
  TbxCloseWindow(other);
  // Unloaded last, when the window that the package's command served is gone.
  UnloadPluginPackages();
}

// A registered type gives its documents its extension; one known already keeps its own.
PROCESS_TEST(WindowRoutines, ARegisteredDocumentTypeTakesItsExtension) {
  // The first line adds a new type, and the second names one that is already known, whose
  // extension must stay TXT.
  OpenWithMethods({{"Register", R"m(Register external window type("LEDG";"LDG";"Ledgers")
Register external window type("TEXT";"TXX"))m"},
                   {"Short", R"m(Register external window type("LED";"LDG"))m"},
                   {"Long", R"m(Register external window type("LEDX";"LDGX"))m"}});
  ASSERT_TRUE(Run("Register"));
  EXPECT_EQ(LanguageError(), kNoErr);
  const FileTypeEntry* entry = FindExtraFileType("LEDG"_cc);
  ASSERT_NE(entry, nullptr);
  EXPECT_EQ(entry->extension, "LDG");
  EXPECT_EQ(entry->description, "Ledgers");
  // The extension is matched without regard to case: "ldg" finds the type registered as "LDG".
  EXPECT_EQ(TbxFileTypeOfName("march.ldg"), "LEDG"_cc);
  EXPECT_EQ(TbxFindFileType("TEXT"_cc)->extension, "TXT");
  ASSERT_TRUE(Run("Short"));
  // A refusal does not stop the method: Run still succeeds, and the reason is left in
  // LanguageError.
  EXPECT_EQ(LanguageError(), Error{65});  // a code of three characters
  ASSERT_TRUE(Run("Long"));
  EXPECT_EQ(LanguageError(), Error{66});  // an extension of four
  // The code is valid here, but the bad extension must keep the whole entry out of the list.
  EXPECT_EQ(FindExtraFileType("LEDX"_cc), nullptr);
}

PROCESS_TEST(WindowRoutines, PicturesAreMeasuredWithTheirTrailer) {
  OpenWithMethods({{"Measure", "size:=Size of a picture in bytes(p)\nempty:=Size of a picture in bytes(q)m"}});
  Bytes picture(100, 0);
  picture[1] = 100;
  picture[6] = 40;  // the frame's bottom
  picture[8] = 60;  // and right
  // The trailer is three 16-bit numbers, high byte first: 5, 7 and 1. Its six bytes count towards
  // the size, so 100 becomes 106.
  picture.insert(picture.end(), {0, 5, 0, 7, 0, 1});
  SetVariableInProcess("p", TypedValue::Picture(picture));
  SetVariableInProcess("q", TypedValue::Picture({}));
  ASSERT_TRUE(Run("Measure"));
  EXPECT_EQ(Real("size"), 106);
  Execute("Frame of a picture(p; width; height; first; second; third)");
  EXPECT_EQ(LanguageError(), kNoErr);
  EXPECT_EQ(Real("width"), 60);
  EXPECT_EQ(Real("height"), 40);
  EXPECT_EQ(Real("first"), 5);
  EXPECT_EQ(Real("second"), 7);
  EXPECT_EQ(Real("third"), 1);
  Execute("Frame of a picture(q; width; height; first; second; third)");
  // The call before left 60 and 1 in these variables, so the zeros show that an empty picture
  // overwrites them.
  EXPECT_EQ(Real("width"), 0);
  EXPECT_EQ(Real("third"), 0);
  EXPECT_EQ(Real("empty"), 0);
}

// A method hides and shows, redraws, clears, maximises and restores a window by its number, and
// finds it under a point.
// With a frame, so that windows have pixels.
using FramedWindowRoutines = FormRoutineTest;

PROCESS_TEST(FramedWindowRoutines, ShownRedrawnClearedAndZoomed) {
  // The text written at the end moves the message cursor off column 0, which gives the clearing
  // something to reset.
  OpenWithMethods({{"Open", R"m(w:=Open a window for the process(100;100;300;200;8;"Ledger")
Hide a window(w)
hidden:=Window at the front
Show a window(w)
shown:=Window at the front
Write in the message window("Ledger"))m"},
                   {"Clear", "Clear a window(w)"},
                   {"Redraw", "Redraw a window(w)"},
                   {"Zoom", "Maximise a window(w)"},
                   {"Restore", "Restore a window(w)"},
                   {"Point", "under:=Window under a point(150;150;part)\n"
                             "none:=Window under a point(-5000;-5000;nowhere)"}});
  ASSERT_TRUE(Run("Open"));
  EXPECT_EQ(LanguageError(), kNoErr);
  Window* window = FindById<Window>(int32_t(Real("w")));
  ASSERT_NE(window, nullptr);
  // The only window was hidden at that moment, so no window was at the front and the answer is 0.
  EXPECT_EQ(Real("hidden"), 0);
  EXPECT_EQ(Real("shown"), Real("w"));
  EXPECT_TRUE(window->visible);
  {
    // Makes the window the drawing target for this block only, so the methods run later find the
    // former one back.
    const ScopedPort port(window);
    TbxPaintRect(Rect{10, 10, 20, 20});
  }
  const Rect painted{10, 10, 20, 20};
  // The square is 10 by 10 pixels, hence 100. It must be black before the clearing, or the count
  // of white pixels afterwards would prove nothing.
  ASSERT_EQ(CountPixels(window->portBits, painted, kBlackPixel), 100);
  ASSERT_NE(MessageCursorOf(window).column, 0);
  ASSERT_TRUE(Run("Clear"));
  EXPECT_EQ(CountPixels(window->portBits, painted, kWhitePixel), 100);
  EXPECT_EQ(MessageCursorOf(window).column, 0);
  EXPECT_EQ(MessageCursorOf(window).line, 0);

  // Emptied first, so that whatever the region holds after the run was put there by the redraw.
  window->updateRgn = Region();
  ASSERT_TRUE(Run("Redraw"));
  EXPECT_EQ(window->updateRgn.Bounds(), window->portRect);

  // Kept from before the zoom, as restoring must bring back exactly these bounds.
  const Rect restored = window->ContentRect();
  ASSERT_TRUE(Run("Zoom"));
  EXPECT_TRUE(IsWindowMaximized(window));
  EXPECT_GT(window->ContentRect().Width(), restored.Width());
  ASSERT_TRUE(Run("Restore"));
  EXPECT_FALSE(IsWindowMaximized(window));
  EXPECT_EQ(window->ContentRect(), restored);

  // Has to follow the restoring: the point 150;150 lies inside the content only by the bounds
  // given at the opening, 100 to 300 across and 100 to 200 down. A point off every window gives 0
  // for both the window and the part.
  ASSERT_TRUE(Run("Point"));
  EXPECT_EQ(Real("under"), Real("w"));
  EXPECT_EQ(Real("part"), int(WindowPart::kContent));
  EXPECT_EQ(Real("none"), 0);
  EXPECT_EQ(Real("nowhere"), 0);
}

// The tool bar comes and goes at a method's word, once whatever the times it is asked, and takes
// its strip from the frame's client area while it is shown.
PROCESS_TEST(FramedWindowRoutines, TheToolBarIsShownAndHidden) {
  // Each method asks twice in a row, so a second request is tried within a run as well as across
  // runs.
  OpenWithMethods({{"Show", "Show the tool bar\nShow the tool bar"},
                   {"Hide", "Hide the tool bar\nHide the tool bar"}});
  ASSERT_EQ(gToolBarWindow, nullptr);
  ASSERT_TRUE(Run("Show"));
  EXPECT_EQ(LanguageError(), kNoErr);
  ASSERT_NE(gToolBarWindow, nullptr);
  const Window* shown = gToolBarWindow;
  EXPECT_TRUE(shown->visible);
  ASSERT_TRUE(Run("Show"));
  // The same window as before: asking again must not build a second bar.
  EXPECT_EQ(gToolBarWindow, shown);
  ASSERT_TRUE(Run("Hide"));
  EXPECT_EQ(gToolBarWindow, nullptr);
}

// A method run on a click, while the button is still down, lets the user drag the front window.
PROCESS_TEST(FramedWindowRoutines, TheFrontWindowFollowsTheMouseUntilTheButtonComesUp) {
  OpenWithMethods({{"Open", R"m(w:=Open a window for the process(100;100;300;200;8;"Ledger"))m"},
                   {"Drag", "Drag the front window"}});
  ASSERT_TRUE(Run("Open"));
  Window* window = FindById<Window>(int32_t(Real("w")));
  ASSERT_NE(window, nullptr);
  const Rect before = window->ContentRect();
  // Scripts a press at the window's centre, a move by 40 and 30 and a release, which take effect
  // as events are read.
  script.Drag(before.Centre(), before.Centre() + Point{40, 30});
  // Takes events until the press itself has been read, so that the method starts with the button
  // down and only the move and the release still to come, as it would when run by a click.
  EventRecord event;
  while (!GetProcessEvent(kMouseDownMask, event)) continue;
  ASSERT_TRUE(Run("Drag"));
  EXPECT_EQ(LanguageError(), kNoErr);
  // The window moves by the mouse's whole path and keeps its size.
  EXPECT_EQ(window->ContentRect(), before.Moved({40, 30}));
}

// The screen as the methods see it, and the two clocks.
PROCESS_TEST(WindowRoutines, TheScreenAndTheClocks) {
  OpenWithMethods({{"Screen", R"m(screens:=Count of screens
Bounds of the main screen(l;t;r;b)
Depth of the main screen(depth;colour)
menuBar:=Height of the menu bar
menuScreen:=Screen of the menu bar)m"},
                   {"Clocks", "ticks:=Ticks since the start\nms:=Milliseconds since the start"}});
  ASSERT_TRUE(Run("Screen"));
  EXPECT_EQ(LanguageError(), kNoErr);
  const Rect screen = GetScreenRect();
  EXPECT_EQ(Real("screens"), 1);
  // The variables are put back into the order that Rect expects, top and left first, and narrowed
  // from doubles to its 16-bit sides.
  EXPECT_EQ((Rect{int16_t(Real("t")), int16_t(Real("l")), int16_t(Real("b")), int16_t(Real("r"))}),
            screen);
  EXPECT_EQ(Real("depth"), 32);
  EXPECT_EQ(Real("colour"), 1);
  EXPECT_EQ(Real("menuBar"), GetMenuBarHeight());
  EXPECT_EQ(Real("menuScreen"), 1);
  ASSERT_TRUE(Run("Clocks"));
  // Copied now, because the second run stores its readings in the same variables.
  const double ticks = Real("ticks");
  const double ms = Real("ms");
  // Moves the program's clock forward by a second and a half without waiting. The differences are
  // compared with a small tolerance, and 1500 milliseconds at sixty ticks a second make 90.
  AdvanceVirtualClock(1500);
  ASSERT_TRUE(Run("Clocks"));
  EXPECT_NEAR(Real("ms") - ms, 1500, 2);
  EXPECT_NEAR(Real("ticks") - ticks, 90, 1);  // sixty a second
}

}  // namespace
}  // namespace zq
