/*
 * Runs methods that write variables to a document and read them back, and checks both the exact
 * bytes on disk and the variables afterwards. A document is a run of blocks, each a two-byte tag
 * and its value with the high byte first, closed by the block 05 00. The tests also build
 * documents by hand to try damaged ones, and make system calls fail to see what happens to the
 * variables and to a document already there.
 */
#include "language/values/variables.h"
#include "platform/files/paths.h"
#include "platform/system/fault_seam.h"
#include "routines/data_fixture.h"
#include "support/hex.h"
#include "support/scoped_fault.h"
#include "support/temp_folder.h"

// 'VAR1' documents: the values of variables, written out and read back in order.

namespace zq {
namespace {

namespace fs = std::filesystem;

class VariableDocuments : public DataRoutineTest {
 protected:
  void SetUp() override {
    DataRoutineTest::SetUp();
    OpenItems(0);
  }
  // Gives the path as a quoted literal to paste into a method's text. Saved names the same file to
  // the C++ side when the name is values.VAR.
  std::string At(std::string_view name) const {
    return "\"" + PathToText(folder.Path()) + "/" + std::string(name) + "\"";
  }
  fs::path Saved() const { return folder / "values.VAR"; }
};

PROCESS_TEST(VariableDocuments, AStringKeepsEveryPositionOfItsCapacity) {
  RunText("Make string variables(20;s)\ns:=\"ab\"\nWrite variables to a document(" +
          At("values.VAR") + ";s)");
  EXPECT_EQ(Real("OK"), 1);
  ASSERT_TRUE(fs::exists(Saved()));
  // After the tag come the capacity, 0x14 or 20, and the length, 2. The two letters are padded
  // with eighteen zero bytes, so the block's size depends on the capacity alone.
  EXPECT_EQ(test::ReadWholeFile(Saved()),
            test::Hex("18 00 0014 02 'ab' 000000000000000000000000000000000000  05 00"));
}

PROCESS_TEST(VariableDocuments, ValuesComeBackInOrder) {
  RunText(
      "Make longint variables(n)\nn:=-2\nr:=2.25\nt:=\"text\"\nb:=The value true\n"
      "d:=!12/31/1999!\nMake picture variables(p)\nMake BLOB variables(x)\n"
      "Write variables to a document(" +
      At("values.VAR") + ";n;r;t;b;d;p;x)");
  // The real takes ten bytes: the exponent 0x4000 stands for 2 to the power 1 and the mantissa
  // 0x9000000000000000 for 1.125, which makes 2.25. The date is day 0x1F, month 0x0C and year
  // 0x07CF, or 31, 12 and 1999. The empty picture and BLOB still write a four-byte length of 0.
  EXPECT_EQ(test::ReadWholeFile(Saved()),
            test::Hex("09 00 FFFFFFFE  01 00 4000 9000000000000000  02 00 0004 'text'"
                      "  06 00 01 00  04 00 001F 000C 07CF  0A 00 00000000  1E 00 00000000"
                      "  05 00"));
  // The new names show that blocks are matched to variables by position, since a block holds no
  // name. All but n2 are undeclared and take their kind from the block.
  RunText("Make longint variables(n2)\nRead variables from a document(" + At("values.VAR") +
          ";n2;r2;t2;b2;d2;p2;x2)");
  EXPECT_EQ(Real("OK"), 1);
  EXPECT_EQ(Real("n2"), -2);
  EXPECT_EQ(Real("r2"), 2.25);
  EXPECT_EQ(Text("t2"), "text");
  EXPECT_TRUE(Variable("b2") == TypedValue::Boolean(true));
  EXPECT_EQ(Variable("d2").AsDate().year, 1999);
  EXPECT_EQ(Variable("p2").Kind(), ValueKind::kPicture);
  EXPECT_EQ(Variable("x2").Kind(), ValueKind::kBlob);

  // Fewer variables than blocks, and more.
  RunText("a:=0\nRead variables from a document(" + At("values.VAR") + ";a)");
  EXPECT_EQ(Real("a"), -2);
  EXPECT_EQ(Real("OK"), 1);
  test::WriteWholeFile(Saved(), test::Hex("09 00 00000005  05 00"));
  RunText("a:=0\nc:=7\nRead variables from a document(" + At("values.VAR") + ";a;c)");
  EXPECT_EQ(Real("a"), 5);
  // The end block comes before c's turn, so c keeps its value and the load still counts as a
  // success.
  EXPECT_EQ(Real("c"), 7);
  EXPECT_EQ(Real("OK"), 1);

  // An undefined variable in the middle ends the load there.
  RunText("e:=1\nf:=2\nWrite variables to a document(" + At("values.VAR") +
          ";e;undefinedOne;f)\ne:=0\nf:=0\nRead variables from a document(" + At("values.VAR") +
          ";e;g;f)");
  EXPECT_EQ(Real("e"), 1);
  // Reset after the write, f would be 2 again if the load had gone past the undefined variable.
  EXPECT_EQ(Real("f"), 0);

  // A document that is not there sets OK to 0 and says nothing.
  RunText("Read variables from a document(" + At("missing.VAR") + ";a)");
  EXPECT_EQ(Real("OK"), 0);
}

PROCESS_TEST(VariableDocuments, DamagedDocumentsAreRefused) {
  // The sizes sit just past their limits: 0x0100 is 256 and 0x8000 is 32768. The reader has to
  // check a length before it relies on it, as the BLOB claims 0x7FFFFFFF bytes and has only a few
  // after it.
  const struct {
    const char* bytes;
    const char* why;
  } cases[] = {
      {"09 00 0000", "a value cut short"},
      {"09 00 00000001", "no end block"},
      {"18 00 0100 01 'a'", "a string capacity over 255"},
      {"18 00 0003 05 'abc' 0500", "a string longer than its capacity"},
      {"02 00 8000", "a text over 32767"},
      {"0A 00 00000004 01020304 0500", "a picture shorter than its header"},
      {"1E 00 7FFFFFFF 00 0500", "a BLOB longer than the document"},
  };
  for (const auto& c : cases) {
    test::WriteWholeFile(Saved(), test::Hex(c.bytes));
    // The second variable makes the load go on after the first value, which is where the document
    // without an end block fails.
    EXPECT_EQ(
        RunForError("a:=0\nb:=0\nRead variables from a document(" + At("values.VAR") + ";a;b)"),
        Error{-39})
        << c.why;
    EXPECT_EQ(Real("OK"), 0) << c.why;
  }
  // A document that cannot be read is told, and the variables keep their values.
  test::WriteWholeFile(Saved(), test::Hex("09 00 00000005  05 00"));
  RunText("a:=1");
  {
    const test::ScopedFault unreadable(
        {.calls = {SystemCall::kRead}, .times = test::kForever, .pathHolds = "values.VAR"});
    // Drops the errors gathered by the damaged documents, so that the check below finds exactly
    // one.
    user.errors.clear();
    EXPECT_EQ(RunForError("Read variables from a document(" + At("values.VAR") + ";a)"), kErrIo);
  }
  EXPECT_EQ(user.ErrorCodes(), std::vector<Error>{kErrIo});
  EXPECT_EQ(Real("OK"), 0);
  EXPECT_EQ(Real("a"), 1);
}

PROCESS_TEST(VariableDocuments, AFailedWriteLeavesTheOldDocumentWhole) {
  // The old document holds 5 and the method writes 1, so a replaced or half-written file would
  // show in the bytes.
  test::WriteWholeFile(Saved(), test::Hex("09 00 00000005  05 00"));
  gFaultHook = [](SystemCall call, std::string_view) {
    return call == SystemCall::kWrite ? Error{-34} : kNoErr;
  };
  const Error error =
      RunForError("a:=1\nWrite variables to a document(" + At("values.VAR") + ";a)");
  // The hook fails every write, whatever the file, so it is removed before the checks go on.
  gFaultHook = nullptr;
  EXPECT_EQ(error, Error{-34});
  EXPECT_EQ(Real("OK"), 0);
  EXPECT_EQ(test::ReadWholeFile(Saved()), test::Hex("09 00 00000005  05 00"));
  // A failed write must not leave a file with "partial" in its name beside the document either.
  for (const auto& entry : fs::directory_iterator(folder.Path()))
    EXPECT_EQ(entry.path().filename().string().find("partial"), std::string::npos);
}

}  // namespace
}  // namespace zq
