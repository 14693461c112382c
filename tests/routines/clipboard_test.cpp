#include "language/values/variables.h"
#include "platform/ui/scrap.h"
#include "routines/form_host.h"

// The clipboard as methods use it: text goes to and comes from the desktop, other types stay in
// the program.

namespace zq {
namespace {

using ClipboardRoutines = FormRoutineTest;

PROCESS_TEST(ClipboardRoutines, TextGoesToTheDesktopAndComesBackFromIt) {
  OpenWithMethods({{"PutText", R"m(e:=Character with a code(142)
cr:=Character with a code(13)
Put text on the clipboard("Caf"+e+cr+"Bar")
put:=OK)m"},
                   {"TakeText", "taken:=Text from the clipboard\ntook:=OK"}});
  ASSERT_TRUE(Run("PutText"));
  EXPECT_EQ(LanguageError(), kNoErr);
  EXPECT_EQ(Real("put"), 1);
  EXPECT_EQ(script.Desktop().ClipboardText(), "Caf\xc3\xa9\nBar");

  script.Desktop().SetClipboardText("Gr\xc3\xb6\xc3\x9f" "e\nzwei");
  ASSERT_TRUE(Run("TakeText"));
  EXPECT_EQ(Text("taken"), "Gr\x9a\xa7" "e\rzwei");
  EXPECT_EQ(Real("took"), 1);

  // More than 32,000 bytes are not taken.
  script.Desktop().SetClipboardText(std::string(40000, 'x'));
  ASSERT_TRUE(Run("TakeText"));
  EXPECT_EQ(Text("taken"), "");
  EXPECT_EQ(Real("took"), 0);
}

PROCESS_TEST(ClipboardRoutines, DataOfAKnownTypeReplacesAllAndOfANewTypeGoesBeside) {
  OpenWithMethods({{"Types", R"m(Put text on the clipboard("words")
Put a BLOB on the clipboard("ZQd1";b)
beside:=Size of clipboard data("TEXT")
Put a BLOB on the clipboard("ZQd1";b)
alone:=Size of clipboard data("TEXT")
own:=Size of clipboard data("ZQd1")
short:=Size of clipboard data("ZQ")
Clipboard data into a BLOB("ZQd1";back)
ok:=OK)m"}});
  SetVariableInProcess("b", TypedValue::Blob({1, 2, 3}));
  ASSERT_TRUE(Run("Types"));
  EXPECT_EQ(Real("beside"), 5);
  EXPECT_EQ(Real("alone"), kErrNoScrapOfType);  // no text any more
  EXPECT_EQ(Real("own"), 3);
  EXPECT_EQ(Real("short"), 0);
  EXPECT_EQ(Variable("back"), TypedValue::Blob({1, 2, 3}));
  EXPECT_EQ(Real("ok"), 1);
}

// A picture goes to the clipboard, and the method goes on with its next line.
PROCESS_TEST(ClipboardRoutines, APictureGoesToTheClipboardAndTheMethodGoesOn) {
  OpenWithMethods({{"PutPicture", R"m(Put a picture on the clipboard(p)
put:=OK
Picture from the clipboard(back)
took:=OK)m"}});
  SetVariableInProcess("p", TypedValue::Picture(Bytes(64, 7)));
  ASSERT_TRUE(Run("PutPicture"));
  EXPECT_EQ(LanguageError(), kNoErr);
  EXPECT_EQ(Real("put"), 1);
  EXPECT_EQ(Real("took"), 1);
}

PROCESS_TEST(ClipboardRoutines, AChoiceMenuGivesTheChosenItem) {
  OpenWithMethods({{"Choose", "chosen:=Show a choice menu(\"Red;Green;Blue\";5)"}});
  script.ChoosePopUpItem(2);
  ASSERT_TRUE(Run("Choose"));
  EXPECT_EQ(Real("chosen"), 2);
}

}  // namespace
}  // namespace zq
