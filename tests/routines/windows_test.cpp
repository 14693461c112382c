#include "language/values/variables.h"
#include "platform/ui/windows.h"
#include "support/engine/language_host.h"
#include "shell/windows/window_list.h"

// The windows that a method opens, finds, moves and closes, by their numbers.

namespace zq {
namespace {

using WindowRoutines = LanguageTest;

PROCESS_TEST(WindowRoutines, OpeningMovingAndMeasuringAgreeOnTheFrontWindow) {
  OpenWithMethods({{"Open", R"m(w:=Open a window for the process(100;100;300;200;8;"Ledger")
front:=Window at the front
Set the bounds of a window(120;140;420;340;w)
Bounds of a window(l;t;r;b)
kind:=Kind of a window(w)
title:=Title of a window(w)
owner:=Process of a window(w))m"},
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
  EXPECT_EQ(TbxFrontWindow()->ContentRect(), (Rect{140, 120, 340, 420}));
  EXPECT_EQ(Real("kind"), kProgramWindowKind);
  EXPECT_EQ(Text("title"), "Ledger");
  EXPECT_EQ(Real("owner"), CurrentProcessNumber());

  ASSERT_TRUE(Run("Float"));
  EXPECT_EQ(Real("floatKind"), kPaletteWindowKind);
  EXPECT_EQ(Real("plain"), w);         // floating windows are skipped
  EXPECT_EQ(Real("all"), Real("f"));   // unless asked for
  EXPECT_EQ(Real("behind"), w);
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
  Window* other = TbxNewWindow({.bounds = Rect::FromSize({400, 300}, 100, 100), .title = "Other"});
  ASSERT_TRUE(Run("Stale"));
  EXPECT_EQ(LanguageError(), kNoErr);
  EXPECT_EQ(Real("kind"), 0);
  EXPECT_EQ(Text("title"), "");
  EXPECT_EQ(Real("made"), 0);
  EXPECT_TRUE(other->visible);
  EXPECT_EQ(other->title, "Other");
  EXPECT_EQ(TbxFrontWindow(), other);
  TbxCloseWindow(other);
}

PROCESS_TEST(WindowRoutines, PicturesAreMeasuredWithTheirTrailer) {
  OpenWithMethods({{"Measure", "size:=Size of a picture in bytes(p)\nempty:=Size of a picture in bytes(q)m"}});
  Bytes picture(100, 0);
  picture[1] = 100;
  picture[8] = 40;   // the frame's bottom
  picture[10] = 60;  // and right
  picture.insert(picture.end(), {0, 5, 0, 7, 0, 1});
  SetVariableInProcess("p", TypedValue::Picture(picture));
  SetVariableInProcess("q", TypedValue::Picture({}));
  ASSERT_TRUE(Run("Measure"));
  EXPECT_EQ(Real("size"), 106);
  EXPECT_EQ(Real("empty"), 0);
}

}  // namespace
}  // namespace zq
