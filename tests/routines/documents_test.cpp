#include <algorithm>

#include "foundation/memory/handles.h"
#include "language/values/host.h"
#include "language/values/variables.h"
#include "platform/files/paths.h"
#include "platform/ui/events.h"
#include "platform/ui/windows.h"
#include "routines/data_fixture.h"
#include "routines/form_host.h"
#include "support/hex.h"
#include "support/temp_folder.h"

// Volumes, folders and documents by the paths that a method writes.

namespace zq {
namespace {

namespace fs = std::filesystem;

class DocumentRoutines : public DataRoutineTest {
 protected:
  void SetUp() override {
    DataRoutineTest::SetUp();
    OpenItems(0);
    std::string text = PathToText(folder.Path());
    std::ranges::replace(text, '/', '\\');
    windowsRoot = "C:" + text + "\\";
  }
  // A path in the test's folder, written as a method written for another system would write it.
  std::string At(std::string_view name) const {
    return "\"" + windowsRoot + std::string(name) + "\"";
  }
  std::string windowsRoot;
};

std::vector<std::string> Texts(const TypedValue& value) {
  std::vector<std::string> texts;
  if (const ValueArray* array = value.AsArray()) {
    for (int32_t i = 1; i <= array->Count(); ++i) texts.emplace_back(array->TextAt(i));
  }
  return texts;
}

PROCESS_TEST(DocumentRoutines, ListMakeMoveAndCopyWithNamesBeyondAscii) {
  test::WriteWholeFile(folder / "Caf\xC3\xA9.txt", test::Hex("616263"));  // "Café" on the disk
  RunText("Make a new folder(" + At("Cr\x8Fme") + ")");
  EXPECT_EQ(Real("OK"), 1);
  EXPECT_TRUE(fs::is_directory(folder / "Cr\xC3\xA8me"));
  RunText("Make an array of texts(folders;0)\nFolders inside a folder(" + At("") +
          ";folders)\nMake an array of texts(documents;0)\nDocuments inside a folder(" + At("") +
          ";documents)");
  EXPECT_EQ(Texts(Variable("folders")), std::vector<std::string>{"Cr\x8Fme"});
  const std::vector<std::string> documents = Texts(Variable("documents"));
  EXPECT_NE(std::ranges::find(documents, "Caf\x8E.txt"), documents.end());
  EXPECT_EQ(std::ranges::find(documents, "Cr\x8Fme"), documents.end());

  RunText("Copy a document(" + At("Caf\x8E.txt") + ";" + At("Cr\x8Fme\\Copie \x8E.txt") + ")");
  EXPECT_EQ(Real("OK"), 1);
  EXPECT_EQ(test::ReadWholeFile(folder / "Cr\xC3\xA8me/Copie \xC3\xA9.txt"), test::Hex("616263"));
  // Without '*' an existing destination stays as it was; with it, it is replaced.
  test::WriteWholeFile(folder / "Other.txt", test::Hex("7a7a"));
  EXPECT_NE(RunForError("Copy a document(" + At("Other.txt") + ";" + At("Caf\x8E.txt") + ")"),
            kNoErr);
  EXPECT_EQ(Real("OK"), 0);
  EXPECT_EQ(test::ReadWholeFile(folder / "Caf\xC3\xA9.txt"), test::Hex("616263"));
  RunText("Copy a document(" + At("Other.txt") + ";" + At("Caf\x8E.txt") + ";*)");
  EXPECT_EQ(test::ReadWholeFile(folder / "Caf\xC3\xA9.txt"), test::Hex("7a7a"));

  RunText("Move a document(" + At("Caf\x8E.txt") + ";" + At("Cr\x8Fme/D\x8Ej\x88.txt") + ")");
  EXPECT_EQ(Real("OK"), 1);
  EXPECT_FALSE(fs::exists(folder / "Caf\xC3\xA9.txt"));
  EXPECT_TRUE(fs::exists(folder / "Cr\xC3\xA8me/D\xC3\xA9j\xC3\xA0.txt"));
  // No copy is left aside.
  for (const auto& entry : fs::directory_iterator(folder / "Cr\xC3\xA8me"))
    EXPECT_EQ(entry.path().filename().string().find("copying"), std::string::npos);

  EXPECT_EQ(Evaluate("Check what a path names(" + At("Cr\x8Fme") + ")").AsReal(), 0);
  EXPECT_EQ(Evaluate("Check what a path names(" + At("Cr\x8Fme\\D\x8Ej\x88.txt") + ")").AsReal(),
            1);
  EXPECT_EQ(Evaluate("Check what a path names(" + At("missing") + ")").AsReal(), -43);
  // A folder that cannot be read leaves OK as it was and the array alone.
  RunText("OK:=7");
  EXPECT_NE(RunForError("Folders inside a folder(" + At("missing") + ";folders)"), kNoErr);
  EXPECT_EQ(Real("OK"), 7);
  EXPECT_EQ(Texts(Variable("folders")), std::vector<std::string>{"Cr\x8Fme"});
}

// The array's store reports only a growth of its own that was refused, never a failure that some
// earlier call left in the layer's word.
PROCESS_TEST(DocumentRoutines, AListIsStoredWhateverTheLayersWordHolds) {
  fs::create_directory(folder / "Inner");
  gLayerError = kErrMemoryFull;
  EXPECT_EQ(RunForError("Make an array of texts(folders;0)\nFolders inside a folder(" + At("") +
                        ";folders)"),
            kNoErr);
  EXPECT_EQ(Texts(Variable("folders")), std::vector<std::string>{"Inner"});
}

PROCESS_TEST(DocumentRoutines, TypesComeFromTheExtensions) {
  const struct {
    std::string name;
    std::string type;
  } cases[] = {
      {"note.txt", "TEXT"},  // registered
      {"note.xyz", "XYZ"},   // not: the extension itself, upper-cased
      {"note.text", "TEX"},  // three characters of it are looked up
      {"notes", ""},         // none
      {"a.b.zqd", "dat5"},   // the last dot counts
      {"x.toolong", ""},     // a dot outside the last five characters is no extension
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Evaluate("Type of a document(\"" + c.name + "\")").AsText(), c.type) << c.name;
  }
  EXPECT_EQ(Evaluate("Creator of a document(\"note.txt\")").AsText(), "");

  test::WriteWholeFile(folder / "report.doc", test::Hex("00"));
  RunText("Set the type of a document(" + At("report.doc") + ";\"TEXT\")");
  EXPECT_EQ(Real("OK"), 1);
  EXPECT_TRUE(fs::exists(folder / "report.TXT"));
  EXPECT_FALSE(fs::exists(folder / "report.doc"));
}

// A volume, a folder or a document that a routine cannot reach is told with the routine's own
// class; the routines that set OK leave it at 0, and nothing on the disk changes.
PROCESS_TEST(DocumentRoutines, WhatCannotBeReachedIsToldWithItsClass) {
  test::WriteWholeFile(folder / "here.txt", test::Hex("616263"));
  fs::create_directory(folder / "Kept");
  const struct {
    std::string line;
    ErrorClassIndex errorClass;
  } cases[] = {
      {"Space on a volume(" + At("no/such/volume") + ";total;used;free)",
       ErrorClassIndex::kReadDiskOrFolder},
      {"Make a new folder(" + At("missing/inner") + ")", ErrorClassIndex::kCreateFolder},
      {"Move a document(" + At("none.txt") + ";" + At("moved.txt") + ")",
       ErrorClassIndex::kMoveDocument},
      {"Move a document(" + At("here.txt") + ";" + At("missing/moved.txt") + ")",
       ErrorClassIndex::kMoveDocument},
      {"Copy a document(" + At("none.txt") + ";" + At("copy.txt") + ")",
       ErrorClassIndex::kCopyDocument},
  };
  for (const auto& [line, errorClass] : cases) {
    SCOPED_TRACE(line);
    RunText("OK:=1");
    user.errors.clear();
    EXPECT_NE(RunForError(line), kNoErr);
    EXPECT_EQ(Real("OK"), line.starts_with("Space") ? 1 : 0) << "the space sets no OK";
    ASSERT_EQ(user.errors.size(), 1u);
    EXPECT_EQ(user.errors[0].errorClass, errorClass);
  }
  EXPECT_EQ(test::ReadWholeFile(folder / "here.txt"), test::Hex("616263"));
  EXPECT_FALSE(fs::exists(folder / "missing"));
  EXPECT_FALSE(fs::exists(folder / "moved.txt"));
  EXPECT_FALSE(fs::exists(folder / "copy.txt"));
}

PROCESS_TEST(DocumentRoutines, PropertiesAndSize) {
  test::WriteWholeFile(folder / "five.bin", test::Hex("0102030405"));
  EXPECT_EQ(Evaluate("Size of a document(" + At("five.bin") + ")").AsReal(), 5);
  EXPECT_EQ(Evaluate("Size of a document(" + At("none.bin") + ")").AsReal(), 0);
  EXPECT_EQ(Real("OK"), 0);

  RunText("Set properties of a document(" + At("five.bin") +
          ";The value true;The value false;!01/02/2024!;Time read from "
          "text(\"10:00:00\");!03/04/2024!;Time read from text(\"11:12:13\"))");
  RunText("Properties of a document(" + At("five.bin") +
          ";locked;hidden;createdOn;createdAt;changedOn;changedAt)");
  EXPECT_EQ(Real("OK"), 1);
  EXPECT_TRUE(Variable("locked") == TypedValue::Boolean(true));
  EXPECT_TRUE(Variable("hidden") == TypedValue::Boolean(false));
  const DateRecord changed = Variable("changedOn").AsDate();
  EXPECT_EQ(changed.year, 2024);
  EXPECT_EQ(changed.month, 3);
  EXPECT_EQ(changed.day, 4);
  EXPECT_EQ(Variable("changedAt").AsReal(), 11 * 3600 + 12 * 60 + 13);
  RunText("Set properties of a document(" + At("five.bin") + ";The value false)");
  EXPECT_EQ(fs::status(folder / "five.bin").permissions() & fs::perms::owner_write,
            fs::perms::owner_write);

  // A document that is not there has no properties: the error is told, OK is 0, and the
  // variables keep what they had.
  user.errors.clear();
  IgnoreError(RunForError("Properties of a document(" + At("none.bin") +
                          ";locked;hidden;createdOn;createdAt;changedOn;changedAt)"));
  EXPECT_EQ(user.ErrorCodes(), std::vector<Error>{kErrFileNotFound});
  EXPECT_EQ(Real("OK"), 0);
  EXPECT_EQ(Variable("changedAt").AsReal(), 11 * 3600 + 12 * 60 + 13);
}

PROCESS_TEST(DocumentRoutines, ReachOnlyTheDocumentsThatAMethodOpened) {
  test::WriteWholeFile(folder / "ten.bin", test::Hex("00010203040506070809"));
  RunText("doc:=Open an existing document(" + At("ten.bin") + ")");
  EXPECT_EQ(Real("OK"), 1);
  RunText(
      "Set the position in a document(doc;3)\nat:=Position in a document(doc)\n"
      "Set the position in a document(doc;-2;2)\nfromEnd:=Position in a document(doc)\n"
      "Set the position in a document(doc;1;3)\nfurther:=Position in a document(doc)\n"
      "Set the position in a document(doc;0;4)\nunmoved:=Position in a document(doc)\n"
      "Set the size of a document(doc;4)\nsize:=Size of a document(doc)\n"
      "Set the size of a document(doc;-1)\nstill:=Size of a document(doc)");
  EXPECT_EQ(Real("at"), 3);
  EXPECT_EQ(Real("fromEnd"), 8);
  EXPECT_EQ(Real("further"), 9);
  EXPECT_EQ(Real("unmoved"), 9);  // mode 4 changes nothing
  EXPECT_EQ(Real("size"), 4);
  EXPECT_EQ(Real("still"), 4);  // a negative size is refused
  EXPECT_EQ(test::ReadWholeFile(folder / "ten.bin"), test::Hex("00010203"));

  // A number that equals the reference is no reference.
  const std::string number = std::to_string(int64_t(Variable("doc").AsReal()));
  RunText("byNumber:=Position in a document(" + number + ")\nSet the size of a document(" + number +
          ";0)");
  EXPECT_EQ(Real("byNumber"), -1);
  EXPECT_EQ(test::ReadWholeFile(folder / "ten.bin"), test::Hex("00010203"));

  // A time value that no open names reaches no file: not the data file, nor a closed document.
  RunText(
      "Close an open document(doc)\ngone:=Position in a document(doc)\n"
      "Set the size of a document(doc;0)");
  EXPECT_EQ(Real("gone"), -1);
  EXPECT_EQ(test::ReadWholeFile(folder / "ten.bin"), test::Hex("00010203"));
  for (int seconds = 0; seconds < 40; ++seconds) {
    EXPECT_EQ(Evaluate("Position in a document(Time read from text(\"00:00:" +
                       std::to_string(seconds) + "\"))")
                  .AsReal(),
              -1);
  }
  EXPECT_GT(fs::file_size(DataPath()), 0u);

  // Appending starts at the end; making a new document replaces an old one.
  RunText("doc:=Add to the end of a document(" + At("ten.bin") +
          ")\n"
          "at:=Position in a document(doc)\nClose an open document(doc)\n"
          "doc:=Make a new document(" +
          At("ten.bin") +
          ";\"\")\n"
          "size:=Size of a document(doc)\nClose an open document(doc)");
  EXPECT_EQ(Real("at"), 4);
  EXPECT_EQ(Real("size"), 0);
  EXPECT_EQ(fs::file_size(folder / "ten.bin"), 0u);
  EXPECT_NE(RunForError("doc:=Open an existing document(" + At("none.bin") + ")"), kNoErr);
  EXPECT_EQ(Real("OK"), 0);
}

PROCESS_TEST(DocumentRoutines, PicturesRoundTripThroughPictureDocuments) {
  // A header (size 0x0102, frame 0, 0, 0x10, 0x20), two bytes of drawing, a zero trailer.
  const Bytes picture = test::Hex("0201 0000 0000 1000 2000 00ff 000000000000");
  SetVariableValue("before", TypedValue::Picture(picture));
  test::WriteWholeFile(folder / "old.pic", Bytes(2000, 0x55));
  RunText("doc:=Open an existing document(" + At("old.pic") +
          ")\n"
          "Set the position in a document(doc;4)\nWrite a picture document(doc;before)\n"
          "Close an open document(doc)");
  EXPECT_EQ(Real("OK"), 1);
  Bytes expected(4, 0x55);
  expected.resize(4 + 512, 0);
  const Bytes big = test::Hex("0102 0000 0000 0010 0020 00ff");
  expected.insert(expected.end(), big.begin(), big.end());
  EXPECT_EQ(test::ReadWholeFile(folder / "old.pic"), expected);  // ends where the write ended

  test::WriteWholeFile(folder / "new.pic", Bytes(expected.begin() + 4, expected.end()));
  RunText("doc:=Open an existing document(" + At("new.pic") +
          ")\n"
          "Read a picture document(doc;\"PICT\";0;after)\nClose an open document(doc)");
  EXPECT_EQ(Real("OK"), 1);
  EXPECT_TRUE(Variable("after") == TypedValue::Picture(picture));

  // Under 512 bytes there is no picture: an error, and the variable stays as it was.
  test::WriteWholeFile(folder / "short.pic", Bytes(300, 0));
  EXPECT_NE(RunForError("doc:=Open an existing document(" + At("short.pic") +
                        ")\n"
                        "Read a picture document(doc;\"PICT\";0;after)"),
            kNoErr);
  EXPECT_EQ(Real("OK"), 0);
  EXPECT_TRUE(Variable("after") == TypedValue::Picture(picture));

  // What is no picture is not written: error 64, and the document keeps its bytes.
  const Bytes kept = test::ReadWholeFile(folder / "new.pic");
  EXPECT_EQ(RunForError("words:=\"not a picture\"\ndoc:=Open an existing document(" +
                        At("new.pic") + ")\nWrite a picture document(doc;words)"),
            Error(64));
  EXPECT_EQ(Real("OK"), 0);
  RunText("Close an open document(doc)");
  EXPECT_EQ(test::ReadWholeFile(folder / "new.pic"), kept);
}

PROCESS_TEST(DocumentRoutines, NameTheRootAsTheVolume) {
  RunText(
      "Make an array of texts(volumes;0)\nNames of the volumes(volumes)\n"
      "Space on a volume(volumes{1};total;used;free)");
  EXPECT_EQ(Texts(Variable("volumes")), std::vector<std::string>{"/"});
  EXPECT_GT(Real("total"), 0);
  EXPECT_NEAR(Real("used") + Real("free"), Real("total"), 1);
  EXPECT_NE(RunForError("Space on a volume(" + At("no\\such\\place") + ";total;used;free)"),
            kNoErr);
  EXPECT_EQ(Real("total"), 0);
}

using ChosenDocuments = FormRoutineTest;

// Without a name the document is asked for with the file dialog: the one chosen opens, or is made,
// and its path is published in DOCUMENT; a cancelled dialog opens nothing and clears OK.
PROCESS_TEST(ChosenDocuments, ANamelessDocumentIsAskedForWithTheFileDialog) {
  OpenItems(0);
  test::WriteWholeFile(folder / "note.txt", test::Hex("'hi'"));
  script.ChooseFile(folder / "note.txt");
  RunText("doc:=Open an existing document(\"\")\nopened:=OK\nClose an open document(doc)");
  EXPECT_EQ(Real("opened"), 1);
  EXPECT_EQ(Text("DOCUMENT"), PathToText(folder / "note.txt"));

  script.ChooseFile(folder / "made.txt");
  RunText("doc:=Make a new document(\"\")\nmade:=OK\nClose an open document(doc)");
  EXPECT_EQ(Real("made"), 1);
  EXPECT_EQ(Text("DOCUMENT"), PathToText(folder / "made.txt"));
  EXPECT_TRUE(fs::exists(folder / "made.txt"));

  const auto fileDialog = [] {
    const Window* window = TbxFrontWindow();
    return window && window->windowKind == kFileDialogWindowKind;
  };
  script.WaitUntil(fileDialog).Key(kEscapeKey);
  RunText("doc:=Open an existing document(\"\")\ncancelled:=OK");
  EXPECT_EQ(Real("cancelled"), 0);
  EXPECT_EQ(Text("DOCUMENT"), "");
}

// The host of compiled code keeps "vols" in its first cell.
void VolumesHost(HostHookBlock& block) {
  if (block.request == HostRequest::kFindProcessVariable && block.name == "vols") block.answer = 0;
}

// A host's cell that held a string array and was cleared takes a string array of its former width
// again, as the host's cells keep their kinds; one that held none takes a text array.
PROCESS_TEST(DocumentRoutines, AClearedCellOfAHostTakesTheArrayThatItHeld) {
  VariableEntry cells[] = {
      {.name = {}, .value = TypedValue::Undefined({ValueKind::kStringArray, 10})}};
  const ScopedValue area(gHostCells, cells);
  const ScopedValue mode(gCompiledMode, true);
  const ScopedValue hook(gTraceHook, VolumesHost);
  RunText("Names of the volumes(vols)");
  const ValueArray* names = cells[0].value.AsArray();
  ASSERT_NE(names, nullptr);
  EXPECT_EQ(names->Kind(), ValueKind::kStringArray);
  EXPECT_EQ(names->StringWidth(), 10);
  EXPECT_EQ(Texts(cells[0].value), std::vector<std::string>{"/"});
  cells[0].value = TypedValue();  // a cell that never held an array takes a text array
  RunText("Names of the volumes(vols)");
  ASSERT_NE(cells[0].value.AsArray(), nullptr);
  EXPECT_EQ(cells[0].value.AsArray()->Kind(), ValueKind::kTextArray);
  EXPECT_EQ(Texts(cells[0].value), std::vector<std::string>{"/"});
}

// A list routine keeps the width of a string array, cutting names to it, and makes any other value
// a text array.
PROCESS_TEST(DocumentRoutines, FillTheArrayThatTheMethodPasses) {
  const std::string longName(40, 'n');
  test::WriteWholeFile(folder / longName, test::Hex("00"));
  RunText("Make an array of strings(32;names;0)\nDocuments inside a folder(" + At("") +
          ";names)\nheld:=7\nDocuments inside a folder(" + At("") + ";held)");
  const TypedValue value = Variable("names");
  const ValueArray* names = value.AsArray();
  ASSERT_NE(names, nullptr);
  EXPECT_EQ(names->Kind(), ValueKind::kStringArray);
  EXPECT_EQ(names->StringWidth(), 34);  // as the routine that made it chose
  const std::vector<std::string> kept = Texts(value);
  EXPECT_NE(std::ranges::find(kept, std::string(33, 'n')), kept.end());
  EXPECT_EQ(names->current, 0);
  EXPECT_TRUE(Variable("held").Is(ValueKind::kTextArray));
  const std::vector<std::string> whole = Texts(Variable("held"));
  EXPECT_NE(std::ranges::find(whole, longName), whole.end());
}

}  // namespace
}  // namespace zq

namespace zq {
namespace {

PROCESS_TEST(DocumentRoutines, ACancelledSegmentsDialogAddsNoSegment) {
  RunText("OK:=1\nAdd a data segment");
  EXPECT_EQ(Real("OK"), 0);
  ExpectVerifiesClean();
}

}  // namespace
}  // namespace zq
