/*
 * Runs short methods written in the program's own language and checks what they leave behind:
 * variables, files, windows and drawn pixels. OpenWithMethods takes the method texts by name, Run
 * executes one of them, and Real, Text and Variable then read what it assigned. Where a method
 * stops for the user, the answers are put into the script before Run is called. The message window
 * tests work out the expected cursor from measured font sizes, and scrolling is checked by
 * comparing rows of pixels.
 */
#include <fstream>

#include "platform/graphics/font.h"
#include "platform/ui/windows.h"
#include "shell/windows/program_window.h"
#include "support/screenshot.h"
#include "routines/form_host.h"
#include "routines/message_window.h"
#include "storage/access/data_access.h"

// The alert and the question that methods show, and the small utilities beside them.

namespace zq {
namespace {

using MessageRoutines = FormRoutineTest;

// A literal holds at most 80 characters: the method puts the message together.
constexpr std::string_view kLongMessage =
    "message:=\"The import stopped at line 2,417 of the document, because the date \"\n"
    "message:=message+\"in its third column could not be read. Every record before that \"\n"
    "message:=message+\"line was saved; none after it was. Correct the line and import the \"\n"
    "message:=message+\"rest of the document again, starting from there.\"\n";

PROCESS_TEST(MessageRoutines, AnAlertShowsTheWholeMessageUntilItIsAccepted) {
  OpenWithMethods({{"Tell", std::string(kLongMessage) + "Show a message(message)\ndone:=1"}});
  // These steps must be queued before Run: the method waits at the alert, so nothing after Run
  // could press the button.
  script.WaitForWindow("ZQ Maintenance Tool").Screenshot("run_alert").Click("bOK");
  ASSERT_TRUE(Run("Tell"));
  // The assignment follows the alert in the method, so 1 shows that the method went on once the
  // alert was accepted.
  EXPECT_EQ(Real("done"), 1);
  EXPECT_EQ(TbxFrontWindow(), nullptr);
  EXPECT_TRUE(script.IsDone());
}

PROCESS_TEST(MessageRoutines, AQuestionSetsOKByTheButton) {
  // OK is copied after each question because the next one sets it again. kLongMessage ends in a
  // line break, so the statement added to it starts a line of its own.
  OpenWithMethods({{"Ask", std::string(kLongMessage) +
                               "Ask yes or no(message;\"Import\";\"Stop\")\nfirst:=OK\n"
                               "Ask yes or no(\"Go on?\")\nsecond:=OK"}});
  script.WaitForWindow("ZQ Maintenance Tool")
      .Screenshot("do_confirm")
      .Click("bCancel")
      .WaitForWindow("ZQ Maintenance Tool")
      .Click("bOK");
  ASSERT_TRUE(Run("Ask"));
  EXPECT_EQ(Real("first"), 0);
  EXPECT_EQ(Real("second"), 1);
}

PROCESS_TEST(MessageRoutines, ARequestGivesTheTypedAnswerUnlessCancelled) {
  OpenWithMethods({{"Ask", std::string(kLongMessage) + R"m(answer:=Ask for a line of text(message;"";"Rename";"Keep")
first:=OK
again:=Ask for a line of text("Name?";"Kept")
second:=OK)m"}});
  script.WaitForWindow("ZQ Maintenance Tool")
      .Type("Orders")
      .Screenshot("ask2")
      .Click("bOK")
      .WaitForWindow("ZQ Maintenance Tool")
      .Click("bCancel");
  ASSERT_TRUE(Run("Ask"));
  EXPECT_EQ(Text("answer"), "Orders");
  EXPECT_EQ(Real("first"), 1);
  // Cancelling gives an empty text, not the default "Kept" that the request offered.
  EXPECT_EQ(Text("again"), "");
  EXPECT_EQ(Real("second"), 0);
}

PROCESS_TEST(MessageRoutines, EmptyingByNameDeletesEveryVariableThatBeginsWithIt) {
  // The quoted name matches without regard to case: "TOTAL" takes total and totalTax, while totem
  // shares only "tot" and stays. The second call passes v itself, without quotes, and empties that
  // variable.
  OpenWithMethods({{"Empty",
                    "total:=1\ntotalTax:=2\ntotem:=3\nother:=4\nEmpty a variable(\"TOTAL\")\n"
                    "kept:=other\nv:=5\nEmpty a variable(v)"}});
  ASSERT_TRUE(Run("Empty"));
  EXPECT_TRUE(Variable("total").IsUndefined());
  EXPECT_TRUE(Variable("totalTax").IsUndefined());
  EXPECT_EQ(Real("totem"), 3);
  EXPECT_EQ(Real("kept"), 4);
  EXPECT_TRUE(Variable("v").IsUndefined());
}

PROCESS_TEST(MessageRoutines, DeletingADocumentReportsWhetherItWasDeleted) {
  const std::filesystem::path document = folder / "notes.txt";
  // The unnamed stream is destroyed at the end of this statement, so the file is written and
  // closed before the method tries to delete it.
  std::ofstream(document) << "notes";
  OpenWithMethods({{"Delete",
                    "Delete a document(\"" + document.string() + "\")\nfirst:=OK\n"
                    "Delete a document(\"" + document.string() + "\")\nagain:=OK\n"
                    "Delete a document(\"" + DataPath().string() + "\")\ndata:=OK"}});
  ASSERT_TRUE(Run("Delete"));
  EXPECT_EQ(Real("first"), 1);
  EXPECT_FALSE(std::filesystem::exists(document));
  EXPECT_EQ(Real("again"), 0);
  // The open data file is not given away.
  EXPECT_EQ(Real("data"), 0);
  EXPECT_TRUE(std::filesystem::exists(DataPath()));
}

PROCESS_TEST(MessageRoutines, ClearingSuccessMakesOKZero) {
  OpenWithMethods({{"Clear", "Report success\nbefore:=OK\nClear success\nafter:=OK"}});
  ASSERT_TRUE(Run("Clear"));
  EXPECT_EQ(Real("before"), 1);
  EXPECT_EQ(Real("after"), 0);
}


// The message window writes in the monospaced font at 12 points.
constexpr FontSpec kMessageFont{.font = kMonospaceFont, .size = 12};

PROCESS_TEST(MessageRoutines, MessagesGoIntoTheProcessWindowLineByLine) {
  // The window's numbers are left, top, right and bottom, giving 200 by 40 pixels. Character 13
  // ends the line, so "two" goes onto the second.
  OpenWithMethods({{"Write",
                    "w:=Open a window for the process(40;60;240;100)\n"
                    "Write in the message window(\"one\"+Character with a code(13)+\"two\")"},
                   {"Wrap",
                    "Write in the message window(\"0123456789012345678901234567890123456789\")"},
                   {"Place", "Place the message cursor(1000;1000)"}});
  ASSERT_TRUE(Run("Write"));
  Window* window = ProcessMessageWindow();
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(Real("w"), window->id);
  EXPECT_EQ(window->portRect.Width(), 200);
  const int lineHeight = MeasureFont(kMessageFont).LineHeight();
  const int cell = MeasureTextWidth(kMessageFont, "0");
  // Held by reference, so the checks after the later runs read the cursor as those runs left it.
  const MessageCursor& cursor = MessageCursorOf(window);
  EXPECT_EQ(cursor.line, lineHeight);  // on the second line
  EXPECT_EQ(cursor.column, 3 * cell);

  // Forty digits take more lines than the window, of two, holds: the text scrolls up, and the cursor stays
  // on the last line that fits.
  ASSERT_TRUE(Run("Wrap"));
  EXPECT_EQ(cursor.line, 40 / lineHeight * lineHeight - lineHeight);
  // A row holds only whole cells. With a cell of 7 pixels that is 28 cells, or 196 pixels; the 3 +
  // 40 characters make 301, and 301 % 196 = 105, the 15th cell's end.
  EXPECT_EQ(cursor.column, (3 * cell + 40 * cell) % (200 / cell * cell));

  ASSERT_TRUE(Run("Place"));
  // A position far outside is held to the last whole cell: with 7 pixels, 193 / 7 * 7 = 189. The
  // line is limited in the same way.
  EXPECT_EQ(cursor.column, (200 - cell) / cell * cell);
  EXPECT_EQ(cursor.line, (40 - lineHeight) / lineHeight * lineHeight);
}

// A line past the window's last moves the text up by one line, straight up, and the line that it
// uncovers is blank.
PROCESS_TEST(MessageRoutines, TheMessageWindowScrollsUpByALine) {
  OpenWithMethods({{"Write",
                    "w:=Open a window for the process(40;60;240;100)\n"
                    "Write in the message window(\"one\"+Character with a code(13)+\"two\")"},
                   {"Next", "Write in the message window(Character with a code(13))"}});
  ASSERT_TRUE(Run("Write"));
  Window* window = ProcessMessageWindow();
  ASSERT_NE(window, nullptr);
  const int lineHeight = MeasureFont(kMessageFont).LineHeight();
  ASSERT_LT(40, 3 * lineHeight) << "two lines fill the window";
  const auto line = [&](int n) {
    // Rect takes top, left, bottom, right, unlike the window routine in the method text. Each
    // string is one full row of text, with '#' for a drawn pixel.
    return PixelsAsText(window->portBits, Rect{n * lineHeight, 0, (n + 1) * lineHeight, 200});
  };
  const std::string one = line(0);
  const std::string two = line(1);
  // Without ink in the second line, and a difference between the two, the comparisons after
  // scrolling would prove nothing.
  ASSERT_NE(two.find('#'), std::string::npos);
  ASSERT_NE(one, two);
  ASSERT_TRUE(Run("Next"));
  EXPECT_EQ(line(0), two);
  EXPECT_EQ(line(1).find('#'), std::string::npos);
  EXPECT_EQ(MessageCursorOf(window).line, lineHeight);
}

// A window exactly two lines high holds two lines; a pixel less, and the second scrolls the first
// away.
PROCESS_TEST(MessageRoutines, ALineThatExactlyFitsDoesNotScroll) {
  const int lineHeight = MeasureFont(kMessageFont).LineHeight();
  std::vector<Method> methods;
  for (const int height : {2 * lineHeight, 2 * lineHeight - 1}) {
    // The height is part of the method's name, so the loop below can run the matching one. The top
    // is 60, so a height of 32 puts the bottom at 92.
    methods.push_back({"Write" + std::to_string(height),
                       "Open a window for the process(40;60;240;" + std::to_string(60 + height) +
                           ")\nWrite in the message window(\"one\"+Character with a code(13)+"
                           "\"two\")"});
  }
  OpenWithMethods(methods);
  // Pairs each height with the cursor line expected after "two". At a line height of 16, 32 pixels
  // leave it at 16, but 31 hold one line only, so it stays at 0.
  for (const auto& [height, line] :
       {std::pair{2 * lineHeight, lineHeight}, {2 * lineHeight - 1, 0}}) {
    ASSERT_TRUE(Run("Write" + std::to_string(height)));
    Window* window = ProcessMessageWindow();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->portRect.Height(), height);
    EXPECT_EQ(MessageCursorOf(window).line, line) << height;
  }
}

PROCESS_TEST(MessageRoutines, WithoutAWindowTheMessageIsFramed) {
  OpenWithMethods({{"Box", "Write in the message window(\"Counting the records\")"}});
  Window* window = TbxNewWindow({.bounds = Rect::FromSize({100, 100}, 400, 240)});
  // No process window is opened here, so the message is drawn into the current window, which has
  // to be set before Run.
  gCurrentWindow = window;
  ASSERT_TRUE(Run("Box"));
  // The outer frame's corner, and text inside.
  EXPECT_EQ(PixelsAsText(window->portBits, Rect{40, 60, 41, 61}), "#\n");
  EXPECT_NE(PixelsAsText(window->portBits, Rect{45, 65, 175, 340}).find('#'), std::string::npos);
  SaveScreenshot(window->portBits, "message_box");
  TbxCloseWindow(window);
}

}  // namespace
}  // namespace zq
