#include "language/tokens/detokenizer.h"
#include "language/tokens/tokenizer.h"
#include "platform/files/paths.h"
#include "platform/ui/events.h"
#include "platform/ui/windows.h"
#include "routines/data_fixture.h"
#include "routines/form_host.h"
#include "selection/records/named_sets.h"
#include "selection/records/selection.h"
#include "support/hex.h"
#include "support/scoped_fault.h"
#include "support/temp_folder.h"

namespace zq {
namespace {

using Sets = DataRoutineTest;
constexpr int kItems = 1;

PROCESS_TEST(Sets, MadeFromTheSelectionChangedAndUsed) {
  OpenItems(10);
  RunText(
      "Select every record of a table\nKeep the first selected records(4)\n"
      "Make a set of the selection(\"four\")\nGo to a record by its number(7)\n"
      "Put the record in a set(\"four\")\nGo to a record by its number(1)\n"
      "Take the record out of a set([Items]; \"four\")\nCopy a named set(\"four\"; \"copy\")\n"
      "Select the records of a set(\"copy\")");
  EXPECT_EQ(Selected(kItems), (std::vector<int32_t>{0, 2, 3, 7}));
  EXPECT_EQ(CurrentRecord(kItems), 0);
  RunText(
      "Select every record of a table\nKeep the first selected records(3)\n"
      "Make a set of the selection(\"three\")\n"
      "Records common to two sets(\"four\"; \"three\"; \"both\")\n"
      "Records of either of two sets(\"four\"; \"three\"; \"either\")\n"
      "Records of a set not in another(\"four\"; \"three\"; \"only\")");
  EXPECT_EQ(CountRecordsInSet("both"), 2);
  EXPECT_EQ(CountRecordsInSet("either"), 5);
  EXPECT_EQ(CountRecordsInSet("only"), 2);
  RunText("Delete a named set(\"copy\")");
  EXPECT_EQ(FindSet("copy"), nullptr);
  EXPECT_EQ(RunForError("Copy a named set(\"none\"; \"copy\")"), Error(39));
}

// A set's name holds 80 characters: one written longer is its first 80, and a name that differs
// only in its 80th character is another set.
PROCESS_TEST(Sets, ANameHoldsEightyCharacters) {
  OpenItems(10);
  const std::string name = std::string(79, 'n') + "e";
  const struct {
    std::string written;
    int32_t kept;
  } cases[] = {{name, 4}, {name + "xy", 2}, {name.substr(0, 79) + "f", 3}};
  for (const auto& [written, kept] : cases) {
    RunText("Select every record of a table\nKeep the first selected records(" +
            std::to_string(kept) + ")\nMake a set of the selection(\"" + written + "\")");
  }
  EXPECT_EQ(CountRecordsInSet(name), 2);
  EXPECT_EQ(CountRecordsInSet(name.substr(0, 79) + "f"), 3);
  RunText("Select the records of a set(\"" + name + "zz\")");
  EXPECT_EQ(Selected(kItems).size(), 2);
}

// Stored methods hold the routines' numbers, and a number keeps its meaning: 120 joins two sets,
// 121 keeps the records that both hold, 122 those of the first that the second does not. The name
// that a method is written with calls that number, and a stored call prints with that name.
PROCESS_TEST(Sets, CombinedByTheNumbersThatStoredMethodsHold) {
  OpenItems(10);
  RunText(
      "Select every record of a table\nKeep the first selected records(4)\n"
      "Make a set of the selection(\"low\")\nSearch with a formula([Items]Number>=3)\n"
      "Search the selection by formula([Items]Number<=6)\nMake a set of the selection(\"mid\")");
  const auto members = [](std::string_view set) {
    std::vector<int32_t> records;
    for (int32_t record = 0; record < 10; ++record) {
      if (IsRecordInSet(set, record)) records.push_back(record);
    }
    return records;
  };
  ASSERT_EQ(members("low"), (std::vector<int32_t>{0, 1, 2, 3}));
  ASSERT_EQ(members("mid"), (std::vector<int32_t>{2, 3, 4, 5}));
  const struct {
    uint16_t number;
    const char* name;
    std::vector<int32_t> result;
  } cases[] = {
      {120, "Records of either of two sets", {0, 1, 2, 3, 4, 5}},
      {121, "Records common to two sets", {2, 3}},
      {122, "Records of a set not in another", {0, 1}},
  };
  const std::string arguments = "(\"low\";\"mid\";\"result\")";
  for (const auto& [number, name, result] : cases) {
    TokenizedCode stored;
    ASSERT_EQ(AppendTokenToCode(stored, {.kind = TokenKind::kCommand, .number = number}), kNoErr);
    const TokenizedCode rest = TokenizeLine(arguments);
    for (size_t offset = 0;;) {
      const Token token = ReadToken(rest, offset);
      if (token.kind == TokenKind::kEndOfLine) break;
      ASSERT_EQ(AppendTokenToCode(stored, token), kNoErr);
    }
    gLanguageError = kNoErr;
    ExecuteLine(stored, LineMode::kStatement, LineContext{.table = kItems});
    EXPECT_EQ(LanguageError(), kNoErr) << number;
    EXPECT_EQ(members("result"), result) << number;
    EXPECT_EQ(DetokenizeLine(stored).text, name + arguments);

    size_t start = 0;
    const Token written = ReadToken(TokenizeLine(name + arguments), start);
    EXPECT_EQ(written.kind, TokenKind::kCommand) << name;
    EXPECT_EQ(written.number, number) << name;
  }
  // With an empty set, and with one that is not there.
  RunText(
      "Make an empty set(\"none\")\nRecords of either of two sets(\"low\"; \"none\"; \"all\")\n"
      "Records common to two sets(\"low\"; \"none\"; \"both\")");
  EXPECT_EQ(members("all"), (std::vector<int32_t>{0, 1, 2, 3}));
  EXPECT_EQ(members("both"), (std::vector<int32_t>{}));
  EXPECT_EQ(RunForError("Records common to two sets(\"low\"; \"gone\"; \"made\")"), Error(39));
  EXPECT_EQ(FindSet("made"), nullptr);
}

// Without a name, the set cleared or used is "UserSet".
PROCESS_TEST(Sets, WithoutANameTheSetIsUserSet) {
  OpenItems(6);
  RunText(
      "Select every record of a table\nKeep the first selected records(2)\n"
      "Make a set of the selection(\"UserSet\")\nSelect every record of a table\n"
      "Go to the last record\nSelect the records of a set");
  EXPECT_EQ(Selected(kItems), (std::vector<int32_t>{0, 1}));
  EXPECT_EQ(CurrentRecord(kItems), 0);
  RunText("Delete a named set");
  EXPECT_EQ(FindSet("UserSet"), nullptr);
}

PROCESS_TEST(Sets, DocumentsHoldTheBitsAndAreFitToTheTable) {
  OpenItems(20);
  const ScopedDefaultVolume here(*TbxOpenVolume(folder.Path()));
  RunText(
      "Select every record of a table\nKeep the first selected records(12)\n"
      "Make a set of the selection(\"twelve\")\nWrite a set to a document(\"twelve\"; "
      "\"Twelve.SET\")");
  EXPECT_EQ(Real("OK"), 1);
  // The current record, the count, and (20 div 8) + 2 bytes of bits.
  EXPECT_EQ(test::ReadWholeFile(folder / "Twelve.SET"), test::Hex("00000000 00000014 ff0f0000"));

  // A set saved from 100 records keeps those of the 20 that the table has.
  Bytes hundred = test::Hex("00000005 00000064");
  hundred.resize(8 + 100 / 8 + 2, 0xff);
  test::WriteWholeFile(folder / "Hundred.SET", hundred);
  RunText("Read a set from a document([Items]; \"all\"; \"Hundred.SET\")");
  EXPECT_EQ(Real("OK"), 1);
  EXPECT_EQ(CountRecordsInSet("all"), 20);
  EXPECT_EQ(FindSet("all")->currentRecord, 5);
  // Its current record is kept when the table has it, up to the last, and dropped past it.
  for (const auto& [stored, kept] : {std::pair{19, 19}, {20, -1}, {-7, -1}}) {
    StoreInteger<int32_t>(hundred.data(), stored, ByteOrder::kBig);
    test::WriteWholeFile(folder / "Hundred.SET", hundred);
    RunText("Read a set from a document([Items]; \"all\"; \"Hundred.SET\")");
    EXPECT_EQ(FindSet("all")->currentRecord, kept) << stored;
  }

  // One that holds fewer bits than it counts is refused, and leaves the set empty.
  test::WriteWholeFile(folder / "Short.SET", test::Hex("00000000 00000064 ffff"));
  EXPECT_EQ(RunForError("Read a set from a document(\"all\"; \"Short.SET\")"), kErrEndOfFile);
  EXPECT_EQ(Real("OK"), 0);
  EXPECT_EQ(CountRecordsInSet("all"), 0);
  // A missing set writes nothing.
  RunText("Write a set to a document(\"none\"; \"None.SET\")");
  EXPECT_EQ(Real("OK"), 0);
  EXPECT_FALSE(std::filesystem::exists(folder / "None.SET"));
}

// A write that fails is told, and leaves the document that was there whole, with nothing beside
// it.
PROCESS_TEST(Sets, AFailedWriteLeavesTheOldDocumentWhole) {
  OpenItems(20);
  const ScopedDefaultVolume here(*TbxOpenVolume(folder.Path()));
  const Bytes old = test::Hex("00000000 00000014 ff0f0000");
  test::WriteWholeFile(folder / "Kept.SET", old);
  RunText("Select every record of a table\nMake a set of the selection(\"all\")");
  {
    const test::ScopedFault full(
        {.calls = {SystemCall::kWrite}, .error = kErrDiskFull, .times = test::kForever});
    EXPECT_EQ(RunForError("Write a set to a document(\"all\"; \"Kept.SET\")"), kErrDiskFull);
  }
  EXPECT_EQ(Real("OK"), 0);
  EXPECT_EQ(test::ReadWholeFile(folder / "Kept.SET"), old);
  for (const auto& entry : std::filesystem::directory_iterator(folder.Path())) {
    EXPECT_EQ(entry.path().filename().string().find("partial"), std::string::npos);
  }
}

// A set written to a document that the user was asked for, and cancelled, writes nothing and is no
// error.
using SetDocuments = FormRoutineTest;
PROCESS_TEST(SetDocuments, ACancelledSaveDialogWritesNothing) {
  OpenItems(5);
  const ScopedDefaultVolume here(*TbxOpenVolume(folder.Path()));
  RunText("Select every record of a table\nMake a set of the selection(\"all\")");
  const auto before = std::distance(std::filesystem::directory_iterator(folder.Path()), {});
  script
      .WaitUntil([] {
        const Window* window = TbxFrontWindow();
        return window && window->windowKind == kFileDialogWindowKind;
      })
      .Key(kEscapeKey);
  RunText("Write a set to a document(\"all\"; \"\")");
  EXPECT_EQ(Real("OK"), 0);
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.Path()), {}), before);
}

// An empty set is made for the table given, or the default one, and fills as any other.
PROCESS_TEST(Sets, AnEmptySetForATable) {
  OpenItems(4);
  RunText(
      "Make an empty set(\"empty\")\nGo to a record by its number(3)\n"
      "Put the record in a set(\"empty\")\nMake an empty set([Items]; \"again\")");
  ASSERT_NE(FindSet("empty"), nullptr);
  EXPECT_EQ(GetTableOfSet("empty"), kItems);
  EXPECT_EQ(CountRecordsInSet("empty"), 1);
  EXPECT_TRUE(IsRecordInSet("empty", 3));
  EXPECT_EQ(CountRecordsInSet("again"), 0);
}

// A document that cannot be opened leaves the set as it was, without a word; one that cannot be
// read is told with the file's name and leaves the set empty.
PROCESS_TEST(Sets, ADocumentThatCannotBeReadIsToldAndLeavesTheSetEmpty) {
  OpenItems(20);
  const ScopedDefaultVolume here(*TbxOpenVolume(folder.Path()));
  RunText(
      "Select every record of a table\nMake a set of the selection(\"all\")\n"
      "Write a set to a document(\"all\"; \"All.SET\")");
  const struct {
    SystemCall call;
    Error error;
    int32_t left;
    size_t told;
  } cases[] = {{SystemCall::kOpen, kNoErr, 20, 0}, {SystemCall::kRead, kErrIo, 0, 1}};
  for (const auto& [call, error, left, told] : cases) {
    user.errors.clear();
    {
      const test::ScopedFault refused(
          {.calls = {call}, .error = kErrIo, .times = test::kForever, .pathHolds = "All.SET"});
      EXPECT_EQ(RunForError("Read a set from a document(\"all\"; \"All.SET\")"), error);
      EXPECT_TRUE(refused.Fired());
    }
    EXPECT_EQ(Real("OK"), 0);
    EXPECT_EQ(CountRecordsInSet("all"), left);
    ASSERT_EQ(user.errors.size(), told);
    if (told) {
      EXPECT_EQ(user.errors[0].errorClass, ErrorClassIndex::kReadSetDocument);
    }
  }
}

}  // namespace
}  // namespace zq
