/*
 * Checks that pictures kept by number in the structure can be stored, replaced, listed, read and
 * deleted, and that they outlast a reopen. The tests run lines of the language through RunText,
 * with the picture in the process variable p, then read back the variables those lines assigned.
 * OK is copied into a variable right after a call, before a later call can change it. The last
 * test makes disk writes fail and follows the picture through the next reopen.
 */
#include "language/values/variables.h"
#include "routines/data_fixture.h"
#include "support/hex.h"
#include "support/scoped_fault.h"

// The structure's picture library.

namespace zq {
namespace {

class PictureLibraryRoutines : public DataRoutineTest {
 protected:
  void SetUp() override {
    DataRoutineTest::SetUp();
    OpenItems(0);
  }
};

// Elements count from 1, so the loop includes Count() itself. A value that is no array gives an
// empty vector, just as an empty array does.
std::vector<double> Numbers(const TypedValue& value) {
  std::vector<double> numbers;
  if (const ValueArray* array = value.AsArray()) {
    for (int32_t i = 1; i <= array->Count(); ++i) numbers.push_back(array->Get(i).AsReal());
  }
  return numbers;
}

PROCESS_TEST(PictureLibraryRoutines, StoreReplaceListAndRemove) {
  RunText("Pictures in the library(numbers;names)");
  EXPECT_EQ(Numbers(Variable("numbers")), std::vector<double>{});
  const Bytes picture = test::Hex("000C 0000 0000 0010 0010 1101 FF00 000000000000");
  SetVariableInProcess("p", TypedValue::Picture(picture));
  RunText(
      "Store a picture in the library(p;7;\"Seven\")\nok1:=OK\n"
      "Store a picture in the library(p;7;\"Still seven\")\n"
      "Store a picture in the library(p;9;\"Nine\")\n"
      "Pictures in the library(numbers;names)\nPicture from the library(7;back)");
  EXPECT_EQ(Real("ok1"), 1);
  // Two stores under 7 leave one entry, and the later name and picture stand for it.
  EXPECT_EQ(Numbers(Variable("numbers")), (std::vector<double>{7, 9}));
  const TypedValue names = Variable("names");
  EXPECT_EQ(names.AsArray()->TextAt(1), "Still seven");
  const TypedValue back = Variable("back");
  EXPECT_TRUE(std::ranges::equal(back.AsBytes(), picture));

  // The structure file holds them.
  Reopen();
  RunText("Pictures in the library(numbers;names)\nPicture from the library(9;nine)");
  EXPECT_EQ(Numbers(Variable("numbers")), (std::vector<double>{7, 9}));
  const TypedValue nine = Variable("nine");
  EXPECT_TRUE(std::ranges::equal(nine.AsBytes(), picture));

  // Number 3 was never stored, so deleting it must leave the list alone. OK is copied after the
  // read of 7, which is gone by then, hence the 0 below.
  RunText(
      "Delete a library picture(3)\nDelete a library picture(7)\n"
      "Pictures in the library(numbers;names)\nPicture from the library(7;gone)\nok2:=OK");
  EXPECT_EQ(Numbers(Variable("numbers")), std::vector<double>{9});
  EXPECT_EQ(Real("ok2"), 0);
}

// Numbers run from 0 to 32767; one outside is neither stored nor read, nor taken for the number
// that its low 16 bits give.
PROCESS_TEST(PictureLibraryRoutines, NumbersKeepToTheirRange) {
  const Bytes picture = test::Hex("000C 0000 0000 0010 0010 1101 FF00 000000000000");
  SetVariableInProcess("p", TypedValue::Picture(picture));
  // 65536 comes after 0 on purpose: cut to 16 bits it would be 0, which is stored by then, so both
  // its store and its read would wrongly give 1.
  const struct {
    int32_t number;
    bool held;
  } cases[] = {{0, true}, {32767, true}, {-1, false}, {32768, false}, {65536, false}};
  for (const auto& [number, held] : cases) {
    const std::string n = std::to_string(number);
    RunText("Store a picture in the library(p;" + n + ";\"P\")\nstored:=OK");
    EXPECT_EQ(Real("stored"), held) << number;
  }
  RunText("Pictures in the library(numbers;names)");
  EXPECT_EQ(Numbers(Variable("numbers")), (std::vector<double>{0, 32767}));
  for (const auto& [number, held] : cases) {
    RunText("Picture from the library(" + std::to_string(number) + ";back)\nread:=OK");
    EXPECT_EQ(Real("read"), held) << number;
  }
}

// A store that the disk refuses is told, with OK 0; the structure still opens afterwards, with
// what the closing could write once there was room.
PROCESS_TEST(PictureLibraryRoutines, AStoreThatTheDiskRefusesIsTold) {
  const Bytes picture = test::Hex("000C 0000 0000 0010 0010 1101 FF00 000000000000");
  SetVariableInProcess("p", TypedValue::Picture(picture));
  {
    // The fault ends with this block, so that Reopen below can write again.
    const test::ScopedFault full({.calls = {SystemCall::kWrite}, .error = kErrDiskFull,
                                  .times = test::kForever});
    user.errors.clear();
    EXPECT_EQ(RunForError("Store a picture in the library(p;8;\"Eight\")"), kErrDiskFull);
    EXPECT_FALSE(user.errors.empty());
  }
  EXPECT_EQ(Real("OK"), 0);
  Reopen();
  RunText("Pictures in the library(numbers;names)");
  // The refused store is not undone in memory: picture 8 reaches the file when the structure is
  // closed.
  EXPECT_EQ(Numbers(Variable("numbers")), std::vector<double>{8});
  ExpectVerifiesClean();
}

}  // namespace
}  // namespace zq
