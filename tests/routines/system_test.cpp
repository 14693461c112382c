/*
 * Evaluates phrases of the language and holds their answers against what the program's own C++
 * functions and state report, so most expected values follow the machine the tests run on. Each
 * test opens a database with its methods before it evaluates or runs anything. Run leaves its
 * results in variables, which Real and Text then read.
 */
#include "platform/files/paths.h"
#include "platform/system/system_services.h"
#include "storage/access/data_access.h"
#include "storage/open/open_database.h"
#include "storage/structure/structure_files.h"
#include "support/engine/language_host.h"

// What a method learns of the machine, the program and the open database.

namespace zq {
namespace {

using SystemRoutines = LanguageTest;

std::string TextOf(const TypedValue& value) { return std::string(value.AsText()); }

PROCESS_TEST(SystemRoutines, NameTheMachineAndItsFolders) {
  OpenWithMethods({});
  EXPECT_EQ(TextOf(Evaluate("Name of this machine")), GetComputerNameSetting().View());
  EXPECT_EQ(TextOf(Evaluate("Owner of this machine")), GetUserNameSetting().View());
  EXPECT_EQ(TextOf(Evaluate("Folder for temporary files")), GetTempFolderPath().View());
  EXPECT_EQ(TextOf(Evaluate("Path of the program file")), GetExecutablePath().View());
  // An empty folder would leave the next two checks comparing with little more than a bare slash,
  // so the test stops here instead.
  const std::string system(MakeWindowsDirectoryPath().View());
  ASSERT_FALSE(system.empty());
  EXPECT_EQ(TextOf(Evaluate("Folder of the system")), system + "/");
  EXPECT_EQ(TextOf(Evaluate("Folder for preferences")), system + "/QRV/");
  EXPECT_EQ(LanguageError(), kNoErr);
}

PROCESS_TEST(SystemRoutines, GiveTheVersionHighNibbleFirst) {
  OpenWithMethods({});
  // The version long is F0 01 06 06, high byte first.
  EXPECT_EQ(TextOf(Evaluate("Version of the program")), "0606");
  // The star asks for all eight digits; without it only the low half, 0x0606, is written.
  EXPECT_EQ(TextOf(Evaluate("Version of the program(*)")), "F0010606");
}

PROCESS_TEST(SystemRoutines, AnswerAPropertyOnlyForAWholeSelector) {
  OpenWithMethods({{"Ask",
                    "answer:=5\nshort:=Property of the system(\"sy\";answer)\n"
                    "long:=Property of the system(\"sysv\";answer)"}});
  ASSERT_TRUE(Run("Ask"));
  // Two characters are too few for a selector and give -1, while one of four is looked up and
  // reported as undefined.
  EXPECT_EQ(Real("short"), -1);
  EXPECT_EQ(Real("long"), kErrGestaltUndefinedSelector);
  EXPECT_EQ(Real("answer"), 5);  // unchanged by either
}

PROCESS_TEST(SystemRoutines, NameTheStructureAndTheSegments) {
  OpenWithMethods({{"Segments",
                    "Make an array of texts(paths;0)\nPaths of the data segments(paths)\n"
                    "count:=Count of elements in an array(paths)\nfirst:=paths{1}"}});
  const std::string structure = TextOf(Evaluate("Path of the structure file"));
  EXPECT_EQ(structure, PathToText(TbxVolumeFolder(StructureInUse().structureVolume)) + "/" +
                           std::string(StructureInUse().structureName.View()));
  ASSERT_TRUE(DataFileInUse().file);
  // Segments count from 1 here as in the language, so 0 and 2 fall on either side of the single
  // one and give an empty text.
  const std::string first(DataFileInUse().file->segments[1].path.View());
  ASSERT_FALSE(first.empty());
  EXPECT_EQ(TextOf(Evaluate("Path of a data segment")), first);
  EXPECT_EQ(TextOf(Evaluate("Path of a data segment(1)")), first);
  EXPECT_EQ(TextOf(Evaluate("Path of a data segment(0)")), "");
  EXPECT_EQ(TextOf(Evaluate("Path of a data segment(2)")), "");
  ASSERT_TRUE(Run("Segments"));
  EXPECT_EQ(Real("count"), 1);
  EXPECT_EQ(Text("first"), first);
}

}  // namespace
}  // namespace zq
