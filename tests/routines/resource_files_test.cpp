#include <string>
#include <tuple>
#include <vector>

#include "language/values/variables.h"
#include "platform/files/paths.h"
#include "platform/graphics/graphics.h"
#include "platform/graphics/icon.h"
#include "platform/graphics/picture.h"
#include "platform/system/fault_seam.h"
#include "platform/ui/events.h"
#include "platform/ui/windows.h"
#include "routines/data_fixture.h"
#include "routines/form_host.h"
#include "support/hex.h"
#include "support/scoped_fault.h"
#include "support/screenshot.h"
#include "support/temp_folder.h"

// Resource files that methods open and create.

namespace zq {
namespace {

class ResourceFileRoutines : public DataRoutineTest {
 protected:
  void SetUp() override {
    DataRoutineTest::SetUp();
    OpenItems(0);
  }
  std::string At(std::string_view name) const {
    return "\"" + PathToText(folder.Path()) + "/" + std::string(name) + "\"";
  }
};

PROCESS_TEST(ResourceFileRoutines, WrittenResourcesSurviveReopening) {
  RunText("file:=Make a new resource file(" + At("extra.res") +
          ")\nok1:=OK\n"
          "Write a string resource(200;\"Hello\";file)\n"
          "Write a text resource(201;\"A longer text\";file)\n"
          "Make an array of texts(list;3)\nlist{1}:=\"one\"\nlist{2}:=\"\"\nlist{3}:=\"three\"\n"
          "String list from an array(list;202;file)\n"
          "Set the name of a resource(\"STR \";200;\"greeting\";file)\n"
          "Close a resource file(file)");
  EXPECT_EQ(Real("ok1"), 1);
  constexpr int kNameWidth = 20;  // a string array keeps its width
  SetVariableInProcess("names", TypedValue(ValueArray(ValueKind::kStringArray, 0, kNameWidth)));
  RunText("again:=Open a resource file(" + At("extra.res") +
          ")\n"
          "s:=Read a string resource(200;again)\nt:=Read a text resource(201;again)\n"
          "second:=Item of a string list(202;3;again)\nArray from a string list(202;back;again)\n"
          "n:=Name of a resource(\"STR \";200;again)\nTypes in a resource file(types;again)\n"
          "Resources of a type(\"STR \";ids;names;again)");
  EXPECT_EQ(Text("s"), "Hello");
  // Opening made no file current, yet a search without a file starts at the one opened last.
  RunText("plain:=Read a string resource(200)");
  EXPECT_EQ(Text("plain"), "Hello");
  EXPECT_EQ(Text("t"), "A longer text");
  EXPECT_EQ(Text("second"), "three");
  EXPECT_EQ(Text("n"), "greeting");
  const TypedValue backValue = Variable("back");
  const ValueArray* back = backValue.AsArray();
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(back->Count(), 3);
  const TypedValue idsValue = Variable("ids");
  const ValueArray* ids = idsValue.AsArray();
  ASSERT_NE(ids, nullptr);
  ASSERT_EQ(ids->Count(), 1);
  EXPECT_EQ(ids->Get(1).AsReal(), 200);
  const TypedValue namesValue = Variable("names");
  const ValueArray* names = namesValue.AsArray();
  ASSERT_NE(names, nullptr);
  EXPECT_EQ(names->Kind(), ValueKind::kStringArray);
  EXPECT_EQ(names->StringWidth(), kNameWidth);
  ASSERT_EQ(names->Count(), 1);
  EXPECT_EQ(names->Get(1).AsText(), "greeting");

  // Missing ids and items give nothing, with OK 0.
  RunText("none:=Read a string resource(999;again)");
  EXPECT_EQ(Text("none"), "");
  EXPECT_EQ(Real("OK"), 0);
  // Items count from 1 up to the list's length.
  for (const auto& [item, text, ok] : std::vector<std::tuple<int, std::string, int>>{
           {0, "", 0}, {1, "one", 1}, {3, "three", 1}, {4, "", 0}}) {
    RunText("item:=Item of a string list(202;" + std::to_string(item) + ";again)");
    EXPECT_EQ(Text("item"), text) << item;
    EXPECT_EQ(Real("OK"), ok) << item;
  }
  RunText("Delete a resource(\"STR \";200;again)\nok2:=OK\ns:=Read a string resource(200;again)");
  EXPECT_EQ(Real("ok2"), 1);
  EXPECT_EQ(Text("s"), "");
  // A picture keeps its trailer in memory only; an empty one writes nothing.
  RunText(
      "Make BLOB variables(blob)\nCopy a BLOB into a resource(\"PICT\";300;blob;again)\nok3:=OK\n"
      "Make picture variables(none)\nWrite a picture resource(301;none;again)\nok4:=OK\n"
      "Read a picture resource(300;p;again)\nok5:=OK");
  EXPECT_EQ(Real("ok3"), 0);
  EXPECT_EQ(Real("ok4"), 0);
  EXPECT_EQ(Real("ok5"), 0);
  // Closing twice, or closing what no method opened, changes nothing.
  RunText(
      "Close a resource file(again)\nClose a resource file(again)\n"
      "Close a resource file(Time read from text(\"00:00:01\"))");
}

// A named file takes the extension of the type given as the second argument, both when it is made
// and when it is opened again by the same name; a type shorter than four characters is not one.
PROCESS_TEST(ResourceFileRoutines, TheTypeArgumentGivesTheNameItsExtension) {
  RunText("file:=Make a new resource file(" + At("typed") +
          ";\"ABCD\")\nWrite a string resource(200;\"Typed\";file)\nClose a resource file(file)\n"
          "again:=Open a resource file(" +
          At("typed") +
          ";\"ABCD\")\ns:=Read a string resource(200;again)\nClose a resource file(again)\n"
          "short:=Make a new resource file(" +
          At("short") + ";\"AB\")\nClose a resource file(short)");
  EXPECT_TRUE(std::filesystem::exists(folder / "typed.ABC"));
  EXPECT_FALSE(std::filesystem::exists(folder / "typed"));
  EXPECT_EQ(Text("s"), "Typed");
  EXPECT_FALSE(std::filesystem::exists(folder / "short.AB"));
}

// A picture goes into the file without the trailer that it carries in memory, and comes back with
// an empty one.
PROCESS_TEST(ResourceFileRoutines, PicturesLoseTheirTrailerInTheFile) {
  constexpr size_t kPictureTrailer = 6;  // what a picture carries after its data in memory
  const Bytes stored = test::Hex("000C 0000 0000 000A 0014 1101");
  Bytes held = stored;
  held.resize(stored.size() + kPictureTrailer, 0x5A);
  SetVariableInProcess("p", TypedValue::Picture(held));
  RunText("file:=Make a new resource file(" + At("pictures.res") +
          ")\nWrite a picture resource(301;p;file)\nClose a resource file(file)\n"
          "again:=Open a resource file(" +
          At("pictures.res") +
          ")\nRead a picture resource(301;q;again)\nread:=OK\n"
          "Copy a resource into a BLOB(\"PICT\";301;raw;again)\nClose a resource file(again)");
  EXPECT_EQ(Real("read"), 1);
  Bytes back = stored;
  back.resize(stored.size() + kPictureTrailer, 0);
  EXPECT_TRUE(Variable("q") == TypedValue::Picture(back));
  EXPECT_TRUE(Variable("raw") == TypedValue::Blob(stored));
}

// With the memory full, the arrays of a listing are not grown: the error is told and the arrays
// keep what they held.
PROCESS_TEST(ResourceFileRoutines, AListingThatFindsNoMemoryLeavesTheArrays) {
  RunText("file:=Make a new resource file(" + At("listed.res") +
          ")\nWrite a string resource(200;\"Hello\";file)");
  SetVariableInProcess("ids", LongArray({5}));
  SetVariableInProcess("names", TextArray({"kept"}));
  {
    const test::ScopedFault full(
        {.calls = {SystemCall::kAllocate}, .error = kErrMemoryFull, .times = test::kForever});
    EXPECT_EQ(RunForError("Resources of a type(\"STR \";ids;names;file)"), kErrMemoryFull);
  }
  EXPECT_TRUE(Variable("ids") == LongArray({5}));
  EXPECT_TRUE(Variable("names") == TextArray({"kept"}));
  RunText("Resources of a type(\"STR \";ids;names;file)\nClose a resource file(file)");
  EXPECT_TRUE(Variable("ids") == LongArray({200}));
}

PROCESS_TEST(ResourceFileRoutines, AWriteThatFailsPartWayLeavesTheOldResourcesWhole) {
  RunText("file:=Make a new resource file(" + At("kept.res") +
          ")\nWrite a string resource(200;\"Hello\";file)\n"
          "Write a text resource(201;\"Old text\";file)\nClose a resource file(file)");
  const std::string newText = "A new text, longer than the old one";
  static int writes;
  static int failing;
  for (failing = 1; failing <= 12; ++failing) {
    writes = 0;
    RunText("file:=Open a resource file(" + At("kept.res") + ")");
    gFaultHook = [](SystemCall call, std::string_view path) {
      const bool ours = path.ends_with("kept.res");
      return ours && call == SystemCall::kWrite && ++writes == failing ? Error{-34} : kNoErr;
    };
    (void)RunForError("Write a text resource(201;\"" + newText +
                      "\";file)\nWrite a string resource(202;\"More\";file)\n"
                      "Close a resource file(file)");
    gFaultHook = nullptr;
    RunText("again:=Open a resource file(" + At("kept.res") +
            ")\ns:=Read a string resource(200;again)\nt:=Read a text resource(201;again)\n"
            "Close a resource file(again)");
    EXPECT_EQ(Text("s"), "Hello") << "failing write " << failing;
    EXPECT_TRUE(Text("t") == "Old text" || Text("t") == newText)
        << "failing write " << failing << ": " << Text("t");
    if (writes < failing) break;  // every write of the update went through
  }
  EXPECT_GT(failing, 1);
}

PROCESS_TEST(ResourceFileRoutines, AColourIconBecomesAPicture) {
  const Rect bounds{0, 0, 8, 12};
  ColourIcon icon{{bounds, Depth::kColour}, {bounds, Depth::kMono}};
  icon.image.Bits().SetPixel({3, 2}, 0xFF0000);
  icon.mask.Bits().SetPixel({3, 2}, kBlackPixel);
  SetVariableInProcess("icon", TypedValue::Blob(EncodeColourIcon(icon)));
  Bytes damaged = EncodeColourIcon(icon);
  damaged.resize(damaged.size() / 2);
  SetVariableInProcess("damaged", TypedValue::Blob(damaged));
  RunText("file:=Make a new resource file(" + At("icons.res") +
          ")\nCopy a BLOB into a resource(\"cicn\";128;icon;file)\n"
          "Copy a BLOB into a resource(\"cicn\";129;damaged;file)\n"
          "Picture of a colour icon(128;p;file)\nok1:=OK\n"
          "Picture of a colour icon(129;q;file)\nok2:=OK");
  EXPECT_EQ(Real("ok1"), 1);
  EXPECT_EQ(Real("ok2"), 0);
  const TypedValue picture = Variable("p");
  // Without memory for the picture, that is told and the variable keeps its picture.
  {
    const test::ScopedFault full(
        {.calls = {SystemCall::kAllocate}, .error = kErrMemoryFull, .times = test::kForever});
    EXPECT_EQ(RunForError("Picture of a colour icon(128;p;file)"), kErrMemoryFull);
  }
  EXPECT_EQ(Real("OK"), 0);
  EXPECT_TRUE(Variable("p") == picture);
  RunText("Close a resource file(file)");
  ASSERT_GT(picture.AsBytes().size(), size_t(kPictureHeaderSize + 6));
  EXPECT_EQ(PictureFrame(picture.AsBytes()), bounds);
  // Played back on white, the opaque pixel is red and the rest stays white.
  const TestCanvas canvas(12, 8);
  TbxEraseRect(bounds);
  TbxDrawPicture(picture.AsBytes(), bounds);
  EXPECT_EQ(canvas.At(3, 2), Pixel(0xFF0000));
  EXPECT_EQ(canvas.At(5, 5), Pixel(0xFFFFFF));
}

// A BLOB goes into a resource of any type and comes back the same from the file opened again,
// with the attributes that a method gave the resource.
PROCESS_TEST(ResourceFileRoutines, ABlobAndAttributesSurviveReopening) {
  const Bytes data = test::Hex("00 01 02 ff fe 80 7f 00");
  SetVariableInProcess("blob", TypedValue::Blob(data));
  RunText("file:=Make a new resource file(" + At("blobs.res") +
          ")\n"
          "Copy a BLOB into a resource(\"DATA\";128;blob;file)\nstored:=OK\n"
          "Set attributes of a resource(\"DATA\";128;36;file)\nset:=OK\n"
          "Set attributes of a resource(\"DATA\";129;36;file)\nsetMissing:=OK\n"
          "Close a resource file(file)");
  EXPECT_EQ(Real("stored"), 1);
  EXPECT_EQ(Real("set"), 1);
  EXPECT_EQ(Real("setMissing"), 0);
  RunText("again:=Open a resource file(" + At("blobs.res") +
          ")\n"
          "Copy a resource into a BLOB(\"DATA\";128;back;again)\nread:=OK\n"
          "attributes:=Attributes of a resource(\"DATA\";128;again)\n"
          "none:=Attributes of a resource(\"DATA\";129;again)\nnoneOK:=OK\n"
          "Copy a resource into a BLOB(\"DATA\";129;back;again)\nmissing:=OK\n"
          "Close a resource file(again)");
  EXPECT_EQ(Real("read"), 1);
  EXPECT_TRUE(Variable("back") == TypedValue::Blob(data));
  EXPECT_EQ(Real("attributes"), 36);
  EXPECT_EQ(Real("none"), 0);
  EXPECT_EQ(Real("noneOK"), 0);
  EXPECT_EQ(Real("missing"), 0);
  EXPECT_TRUE(Variable("back") == TypedValue::Blob(data)) << "a missing resource leaves it";
}

// A file of that name is made anew; a file that cannot be made or opened is told with the
// routine's class and the file's name, leaves OK at 0 and stops the method.
PROCESS_TEST(ResourceFileRoutines, FilesThatCannotBeMadeOrOpenedAreTold) {
  RunText("file:=Make a new resource file(" + At("again.res") +
          ")\nWrite a string resource(200;\"Old\";file)\nClose a resource file(file)");
  RunText("file:=Make a new resource file(" + At("again.res") +
          ")\nmade:=OK\ns:=Read a string resource(200;file)\nClose a resource file(file)");
  EXPECT_EQ(Real("made"), 1);
  EXPECT_EQ(Text("s"), "") << "the old file is gone";
  RunText("file:=Open a resource file(" + At("again.res") +
          ")\nWrite a string resource(201;\"Kept\";file)\nClose a resource file(file)");

  const struct {
    SystemCall call;
    int first;  // the failing call of that kind
    std::string line;
    ErrorClassIndex errorClass;
  } cases[] = {
      {SystemCall::kCreate, 1, "Make a new resource file(" + At("new.res") + ")",
       ErrorClassIndex::kCreateResourceFile},
      {SystemCall::kDelete, 1, "Make a new resource file(" + At("again.res") + ")",
       ErrorClassIndex::kCreateResourceFile},
      {SystemCall::kOpen, 2, "Make a new resource file(" + At("opened.res") + ")",
       ErrorClassIndex::kOpenResourceFile},
      {SystemCall::kOpen, 1, "Open a resource file(" + At("again.res") + ")",
       ErrorClassIndex::kOpenResourceFile},
  };
  for (const auto& [call, first, line, errorClass] : cases) {
    SCOPED_TRACE(line);
    user.errors.clear();
    {
      const test::ScopedFault refused(
          {.calls = {call}, .error = kErrIo, .first = first, .pathHolds = ".res"});
      EXPECT_EQ(RunForError("file:=" + line), kErrIo);
      EXPECT_TRUE(refused.Fired());
    }
    EXPECT_EQ(Real("OK"), 0);
    ASSERT_EQ(user.errors.size(), 1u);
    EXPECT_EQ(user.errors[0].errorClass, errorClass);
    EXPECT_EQ(user.errors[0].code, kErrIo);
  }
  EXPECT_FALSE(std::filesystem::exists(folder / "new.res"));
  // The file that could not be made again is still the old one.
  RunText("file:=Open a resource file(" + At("again.res") +
          ")\ns:=Read a string resource(201;file)\nClose a resource file(file)");
  EXPECT_EQ(Text("s"), "Kept");
}

// Without a name the file is asked for with the file dialog: the one chosen opens; a cancelled
// dialog opens nothing, tells no error and clears OK.
using ChosenResourceFiles = FormRoutineTest;

PROCESS_TEST(ChosenResourceFiles, ANamelessFileIsAskedForWithTheFileDialog) {
  OpenItems(0);
  const std::string path = PathToText(folder / "chosen.res");
  RunText("file:=Make a new resource file(\"" + path + "\")\nClose a resource file(file)");
  script.ChooseFile(folder / "chosen.res");
  RunText("file:=Open a resource file(\"\")\nopened:=OK\nClose a resource file(file)");
  EXPECT_EQ(Real("opened"), 1);
  EXPECT_NE(Variable("file").AsLong(), 0);

  const auto fileDialog = [] {
    const Window* window = TbxFrontWindow();
    return window && window->windowKind == kFileDialogWindowKind;
  };
  script.WaitUntil(fileDialog).Key(kEscapeKey);
  RunText("file:=Open a resource file(\"\")\ncancelled:=OK");
  EXPECT_EQ(Real("cancelled"), 0);
  EXPECT_EQ(Variable("file").AsLong(), 0);
  EXPECT_TRUE(user.errors.empty());
}

}  // namespace
}  // namespace zq
