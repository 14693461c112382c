#include <algorithm>
#include <cstring>
#include <vector>

#include "formruntime/dialogs/dialog_variables.h"
#include "foundation/text/date_record.h"
#include "foundation/resources/resource_manager.h"
#include "language/values/value_stream.h"
#include "platform/ui/controls.h"
#include "platform/ui/menus.h"
#include "platform/ui/windows.h"
#include "support/engine/dialog_fixture.h"
#include "forms/lists/list_object.h"
#include "platform/files/paths.h"
#include "platform/system/modules.h"
#include "routines/data_fixture.h"
#include "shell/plugins/package_handles.h"
#include "shell/plugins/plugin_packages.h"
#include "shell/windows/program_window.h"
#include "storage/structure/structure_files.h"
#include "support/scoped_fault.h"

// A package asks the program for resources, handles, files and lists, through the test package's
// own call of the services that it was handed.

namespace zq {
namespace {

// The test package's way to the services that it was handed.
using Ask = int32_t (*)(int32_t service, ZqPluginCallBlock* block);

class PackageServices : public DataRoutineTest {
 protected:

  void SetUp() override {
    DataRoutineTest::SetUp();
    OpenItems(2);
    ASSERT_TRUE(LoadPluginPackage(ZQ_TEST_PACKAGE));
    ask = reinterpret_cast<Ask>(GetModuleProc(gLoadedPackages.back().module, "zq_test_ask"));
    ASSERT_NE(ask, nullptr);
  }
  void TearDown() override {
    UnloadPluginPackages();
    gLoadedPackages.clear();
    gPluginCommands.clear();
    DataRoutineTest::TearDown();
  }

  static ZqPluginCallBlock Block(std::string_view text = {}) {
    ZqPluginCallBlock block;
    std::memset(&block, 0, sizeof block);
    block.text[0] = uint8_t(text.size());
    if (!text.empty()) std::memcpy(block.text + 1, text.data(), text.size());
    return block;
  }
  static std::string TextOf(const ZqPluginCallBlock& block) {
    return {reinterpret_cast<const char*>(block.text + 1), block.text[0]};
  }
  // The service's answer, which must also be the block's result.
  int32_t Serve(int32_t service, ZqPluginCallBlock& block) {
    const int32_t answer = ask(service, &block);
    EXPECT_EQ(answer, block.result) << "service " << service;
    return answer;
  }
  std::string Read(intptr_t handle) {
    ZqPluginCallBlock block = Block();
    block.handle = handle;
    return Serve(ZQ_SERVICE_READ_HANDLE, block) == ZQ_SERVICE_DONE ? TextOf(block) : "<none>";
  }

  Ask ask = nullptr;
  static constexpr int32_t kType = 0x54455354;  // 'TEST'
};

// A handle that the package fills becomes a resource; the resource comes back as another id, and
// once it is removed its data stay with the package. Ids that were never handed out, or whose
// resource has gone, find nothing and change nothing.
PROCESS_TEST(PackageServices, HandlesGoToAndFroAsIdsCheckedAtEachUse) {
  const ScopedResourceFile current(StructureInUse().structureResFile);
  ZqPluginCallBlock made = Block("abcd");
  made.third = 4;
  ASSERT_EQ(Serve(ZQ_SERVICE_NEW_HANDLE, made), ZQ_SERVICE_DONE);
  ASSERT_NE(made.handle, 0);
  EXPECT_EQ(Read(made.handle), "abcd");

  ZqPluginCallBlock added = Block("first");
  added.handle = made.handle;
  added.first = kType;
  ASSERT_EQ(Serve(ZQ_SERVICE_ADD_RESOURCE, added), ZQ_SERVICE_DONE);
  const int32_t id = added.second;
  EXPECT_NE(id, 0) << "a unique id was chosen";

  ZqPluginCallBlock described = Block("first");
  described.first = kType;
  ASSERT_EQ(Serve(ZQ_SERVICE_DESCRIBE_RESOURCE, described), ZQ_SERVICE_DONE);
  EXPECT_EQ(described.second, id);
  EXPECT_EQ(described.third, 4);

  ZqPluginCallBlock ids = Block();
  ids.first = kType;
  ASSERT_EQ(Serve(ZQ_SERVICE_RESOURCE_IDS, ids), ZQ_SERVICE_DONE);
  ASSERT_EQ(ids.third, 1);
  int16_t listed = 0;
  std::memcpy(&listed, Read(ids.handle).data(), sizeof listed);
  EXPECT_EQ(listed, id);

  ZqPluginCallBlock got = Block();
  got.first = kType;
  got.second = id;
  ASSERT_EQ(Serve(ZQ_SERVICE_GET_RESOURCE, got), ZQ_SERVICE_DONE);
  EXPECT_EQ(Read(got.handle), "abcd");

  ZqPluginCallBlock removed = Block();
  removed.handle = got.handle;
  ASSERT_EQ(Serve(ZQ_SERVICE_REMOVE_RESOURCE, removed), ZQ_SERVICE_DONE);
  EXPECT_EQ(GetResourceDataSize("TEST"_cc, ResourceId(id)), 0) << "the file has it no more";
  EXPECT_EQ(Read(got.handle), "abcd") << "its data are the package's";

  // The id under which the handle was added named the resource, which has gone.
  ZqPluginCallBlock stale = Block();
  stale.handle = made.handle;
  EXPECT_EQ(Serve(ZQ_SERVICE_MARK_CHANGED, stale), kErrResNotLoaded);
  EXPECT_EQ(Read(made.handle), "<none>");

  // An invented id, and an address, are nothing; the block keeps what it had.
  for (const intptr_t invented : {intptr_t(12345), reinterpret_cast<intptr_t>(&stale)}) {
    ZqPluginCallBlock write = Block("xy");
    write.handle = invented;
    EXPECT_EQ(Serve(ZQ_SERVICE_WRITE_HANDLE, write), ZQ_SERVICE_NOT_HANDED_OUT);
    EXPECT_EQ(TextOf(write), "xy");
  }

  ZqPluginCallBlock dispose = Block();
  dispose.handle = got.handle;
  ASSERT_EQ(Serve(ZQ_SERVICE_DISPOSE_HANDLE, dispose), ZQ_SERVICE_DONE);
  EXPECT_EQ(Read(got.handle), "<none>");
  EXPECT_EQ(Serve(ZQ_SERVICE_DISPOSE_HANDLE, dispose), ZQ_SERVICE_NOT_HANDED_OUT);

  // Unloading takes back whatever the package still held.
  const ObjectId kept = ObjectId(ids.handle);
  ASSERT_TRUE(HandedOutHandle(kept));
  UnloadPluginPackages();
  EXPECT_FALSE(HandedOutHandle(kept));
}

// A resource cannot be added a second time, and a resource that has gone can be neither named nor
// let go of: each is refused, and the file keeps what it had.
PROCESS_TEST(PackageServices, AResourceAddedTwiceOrGoneIsRefused) {
  const ScopedResourceFile current(StructureInUse().structureResFile);
  ZqPluginCallBlock made = Block("abcd");
  made.third = 4;
  ASSERT_EQ(Serve(ZQ_SERVICE_NEW_HANDLE, made), ZQ_SERVICE_DONE);
  ZqPluginCallBlock added = Block("first");
  added.handle = made.handle;
  added.first = kType;
  ASSERT_EQ(Serve(ZQ_SERVICE_ADD_RESOURCE, added), ZQ_SERVICE_DONE);
  const int32_t id = added.second;

  ZqPluginCallBlock again = Block("second");
  again.handle = made.handle;
  again.first = kType;
  again.second = id + 1;
  EXPECT_EQ(Serve(ZQ_SERVICE_ADD_RESOURCE, again), ZQ_SERVICE_NOT_HANDED_OUT);
  EXPECT_EQ(GetResourceDataSize("TEST"_cc, ResourceId(id + 1)), 0);

  ZqPluginCallBlock got = Block();
  got.first = kType;
  got.second = id;
  ASSERT_EQ(Serve(ZQ_SERVICE_GET_RESOURCE, got), ZQ_SERVICE_DONE);
  ZqPluginCallBlock removed = Block();
  removed.handle = got.handle;
  ASSERT_EQ(Serve(ZQ_SERVICE_REMOVE_RESOURCE, removed), ZQ_SERVICE_DONE);
  for (const int32_t service : {ZQ_SERVICE_NAME_RESOURCE, ZQ_SERVICE_RESET_RESOURCE}) {
    ZqPluginCallBlock stale = Block("renamed");
    stale.handle = made.handle;
    EXPECT_EQ(Serve(service, stale), kErrResNotLoaded) << service;
  }
  EXPECT_EQ(GetResourceDataSize("TEST"_cc, ResourceId(id)), 0);
  EXPECT_EQ(Read(got.handle), "abcd") << "the removed resource's data stay with the package";
}

// A write past the end grows the handle; a write before its start is refused.
PROCESS_TEST(PackageServices, AHandleGrowsToWhatIsWritten) {
  ZqPluginCallBlock made = Block();
  made.third = 2;
  ASSERT_EQ(Serve(ZQ_SERVICE_NEW_HANDLE, made), ZQ_SERVICE_DONE);
  ZqPluginCallBlock write = Block("tail");
  write.handle = made.handle;
  write.second = 2;
  ASSERT_EQ(Serve(ZQ_SERVICE_WRITE_HANDLE, write), ZQ_SERVICE_DONE);
  EXPECT_EQ(Read(made.handle), std::string("\0\0tail", 6));
  write.second = -1;
  EXPECT_EQ(Serve(ZQ_SERVICE_WRITE_HANDLE, write), kErrBadParameter);
  ZqPluginCallBlock huge = Block();
  huge.third = INT32_MAX;
  EXPECT_EQ(Serve(ZQ_SERVICE_NEW_HANDLE, huge), kErrMemoryFull);
  EXPECT_EQ(huge.handle, 0);
}

// A resource is found by its index and its name, renamed through its handle, listed by name, and
// removed by name; one that the manager forgets stays the package's.
PROCESS_TEST(PackageServices, AResourceIsFoundByIndexAndByName) {
  const ScopedResourceFile current(StructureInUse().structureResFile);
  const auto add = [&](std::string_view bytes, std::string_view name) {
    ZqPluginCallBlock made = Block(bytes);
    made.third = int32_t(bytes.size());
    EXPECT_EQ(Serve(ZQ_SERVICE_NEW_HANDLE, made), ZQ_SERVICE_DONE);
    ZqPluginCallBlock added = Block(name);
    added.handle = made.handle;
    added.first = kType;
    EXPECT_EQ(Serve(ZQ_SERVICE_ADD_RESOURCE, added), ZQ_SERVICE_DONE);
    return added.second;
  };
  const int32_t id = add("abc", "first");
  const int32_t other = add("xyz", "second");

  ZqPluginCallBlock indexed = Block();
  indexed.first = kType;
  indexed.second = 1;
  ASSERT_EQ(Serve(ZQ_SERVICE_INDEXED_RESOURCE, indexed), ZQ_SERVICE_DONE);
  const std::string firstBytes = Read(indexed.handle);
  EXPECT_TRUE(firstBytes == "abc" || firstBytes == "xyz") << firstBytes;

  // The last index finds the other one; one past it, and an id that the file lacks, hand out
  // no handle at all.
  ZqPluginCallBlock last = Block();
  last.first = kType;
  last.second = 2;
  ASSERT_EQ(Serve(ZQ_SERVICE_INDEXED_RESOURCE, last), ZQ_SERVICE_DONE);
  EXPECT_EQ(Read(last.handle), firstBytes == "abc" ? "xyz" : "abc");
  for (const auto& [service, second] : {std::pair{ZQ_SERVICE_INDEXED_RESOURCE, 3},
                                        {ZQ_SERVICE_GET_RESOURCE, std::max(id, other) + 1}}) {
    ZqPluginCallBlock missing = Block();
    missing.first = kType;
    missing.second = second;
    EXPECT_EQ(Serve(service, missing), kErrResNotFound) << service;
    EXPECT_EQ(missing.handle, 0) << service;
  }

  ZqPluginCallBlock renamed = Block("renamed");
  renamed.handle = indexed.handle;
  ASSERT_EQ(Serve(ZQ_SERVICE_NAME_RESOURCE, renamed), ZQ_SERVICE_DONE);
  ZqPluginCallBlock described = Block();
  described.handle = indexed.handle;
  ASSERT_EQ(Serve(ZQ_SERVICE_DESCRIBE_RESOURCE, described), ZQ_SERVICE_DONE);
  EXPECT_EQ(TextOf(described), "renamed");
  EXPECT_EQ(described.third, 3);
  const int32_t renamedId = described.second;
  EXPECT_TRUE(renamedId == id || renamedId == other);

  ZqPluginCallBlock names = Block();
  names.first = kType;
  ASSERT_EQ(Serve(ZQ_SERVICE_RESOURCE_NAMES, names), ZQ_SERVICE_DONE);
  ASSERT_EQ(names.third, 2);
  ZqPluginCallBlock types = Block();
  ASSERT_EQ(Serve(ZQ_SERVICE_RESOURCE_TYPES, types), ZQ_SERVICE_DONE);
  EXPECT_GT(types.third, 0);

  // The other one, by its name.
  const int32_t keptId = renamedId == id ? other : id;
  ZqPluginCallBlock removed = Block(renamedId == id ? "second" : "first");
  removed.first = kType;
  ASSERT_EQ(Serve(ZQ_SERVICE_REMOVE_RESOURCE, removed), ZQ_SERVICE_DONE);
  EXPECT_EQ(GetResourceDataSize("TEST"_cc, ResourceId(keptId)), 0);
  ZqPluginCallBlock unnamed = Block("nobody");
  unnamed.first = kType;
  EXPECT_EQ(Serve(ZQ_SERVICE_DESCRIBE_RESOURCE, unnamed), kErrResNotFound);
  EXPECT_EQ(TextOf(unnamed), "nobody") << "the block keeps what it had";

  ZqPluginCallBlock reset = Block();
  reset.handle = indexed.handle;
  ASSERT_EQ(Serve(ZQ_SERVICE_RESET_RESOURCE, reset), ZQ_SERVICE_DONE);
  EXPECT_EQ(Read(indexed.handle), firstBytes) << "the data are the package's now";
  EXPECT_EQ(GetResourceDataSize("TEST"_cc, ResourceId(renamedId)), 3) << "the file keeps it";
}

// The program's own answers: a question put to the user gives the button pressed, the resource
// counts follow what the file holds, the tool bar comes and goes, and an unknown number is refused.
PROCESS_TEST(PackageServices, QuestionsCountsAndTheToolBar) {
  user.WillAccept();
  user.WillCancel();
  for (const uint8_t pressed : {1, 0}) {
    ZqPluginCallBlock confirm = Block("Go on?");
    confirm.flag = 7;
    ASSERT_EQ(Serve(ZQ_SERVICE_CONFIRM, confirm), ZQ_SERVICE_DONE);
    EXPECT_EQ(confirm.flag, pressed);
  }
  ASSERT_EQ(user.alerts.size(), 2u);

  const ScopedResourceFile current(StructureInUse().structureResFile);
  ZqPluginCallBlock count = Block();
  count.first = kType;
  count.third = 9;
  ASSERT_EQ(Serve(ZQ_SERVICE_COUNT_OF_TYPE, count), ZQ_SERVICE_DONE);
  EXPECT_EQ(count.third, 0);
  ZqPluginCallBlock unique = Block();
  unique.first = kType;
  ASSERT_EQ(Serve(ZQ_SERVICE_UNIQUE_ID, unique), ZQ_SERVICE_DONE);
  ZqPluginCallBlock made = Block("abc");
  made.third = 3;
  ASSERT_EQ(Serve(ZQ_SERVICE_NEW_HANDLE, made), ZQ_SERVICE_DONE);
  ZqPluginCallBlock added = Block("new");
  added.handle = made.handle;
  added.first = kType;
  added.second = unique.second;
  ASSERT_EQ(Serve(ZQ_SERVICE_ADD_RESOURCE, added), ZQ_SERVICE_DONE);
  EXPECT_EQ(GetResourceDataSize("TEST"_cc, ResourceId(unique.second)), 3);
  ASSERT_EQ(Serve(ZQ_SERVICE_COUNT_OF_TYPE, count), ZQ_SERVICE_DONE);
  EXPECT_EQ(count.third, 1);
  ZqPluginCallBlock types = Block();
  ASSERT_EQ(Serve(ZQ_SERVICE_COUNT_TYPES, types), ZQ_SERVICE_DONE);
  ASSERT_GT(types.third, 0);
  bool listed = false;
  for (int32_t index = 1; index <= types.third; ++index) {
    ZqPluginCallBlock type = Block();
    type.third = index;
    ASSERT_EQ(Serve(ZQ_SERVICE_INDEXED_TYPE, type), ZQ_SERVICE_DONE);
    listed = listed || type.first == kType;
  }
  EXPECT_TRUE(listed) << "the new type is among the file's types";

  // Shown, the other way twice, hidden; a word that is none of these changes nothing.
  const struct {
    int32_t mode;
    bool shown;
  } bar[] = {{1, true}, {2, false}, {2, true}, {7, true}, {0, false}, {0, false}};
  for (const auto& step : bar) {
    ZqPluginCallBlock block = Block();
    block.first = step.mode;
    ASSERT_EQ(Serve(ZQ_SERVICE_TOOL_BAR, block), ZQ_SERVICE_DONE);
    EXPECT_EQ(gToolBarWindow != nullptr, step.shown) << "mode " << step.mode;
  }

  // Without custom titles, none is said to be there; a handle that was never handed out names
  // no fields.
  ZqPluginCallBlock titles = Block();
  titles.first = 7;
  ASSERT_EQ(Serve(ZQ_SERVICE_HAS_TITLES, titles), ZQ_SERVICE_DONE);
  EXPECT_EQ(titles.first, 0);
  ZqPluginCallBlock noEntries = Block();
  noEntries.third = 1;
  EXPECT_EQ(Serve(ZQ_SERVICE_FIELDS_TO_ARRAYS, noEntries), ZQ_SERVICE_NOT_HANDED_OUT);

  ZqPluginCallBlock none = Block();
  EXPECT_EQ(ask(9999, &none), -1);
  ZqPluginCallBlock nothing = Block("kept");
  ASSERT_EQ(Serve(ZQ_SERVICE_NOTHING, nothing), ZQ_SERVICE_DONE);
  EXPECT_EQ(TextOf(nothing), "kept");
}

// With memory full, no handle is made and a handle does not grow: the package is told, and what
// it had stays as it was.
PROCESS_TEST(PackageServices, WithMemoryFullNothingIsMadeAndNothingGrows) {
  ZqPluginCallBlock made = Block("ab");
  made.third = 2;
  ASSERT_EQ(Serve(ZQ_SERVICE_NEW_HANDLE, made), ZQ_SERVICE_DONE);
  const ScopedResourceFile current(StructureInUse().structureResFile);
  ZqPluginCallBlock types = Block();
  ZqPluginCallBlock fresh = Block("cd");
  fresh.third = 2;
  ZqPluginCallBlock write = Block("tail");
  write.handle = made.handle;
  write.second = 2;
  {
    const test::ScopedFault full(
        {.calls = {SystemCall::kAllocate}, .error = kErrMemoryFull, .times = test::kForever});
    EXPECT_EQ(Serve(ZQ_SERVICE_NEW_HANDLE, fresh), kErrMemoryFull);
    EXPECT_EQ(Serve(ZQ_SERVICE_WRITE_HANDLE, write), kErrMemoryFull);
    EXPECT_EQ(Serve(ZQ_SERVICE_RESOURCE_TYPES, types), kErrMemoryFull);
  }
  EXPECT_EQ(fresh.handle, 0);
  EXPECT_EQ(types.handle, 0);
  EXPECT_EQ(Read(made.handle), "ab");
}

// A package closes only a file that it opened: the structure's stays open. Code is never handed
// out.
PROCESS_TEST(PackageServices, APackageClosesOnlyTheFilesThatItOpened) {
  const std::string path = PathToText(folder.Path() / "extra.res");
  ASSERT_NE(CreateResourceFile(path, VolumeRef::kDefault, "ZQZQ"_cc, "res "_cc), kNoResourceFile);
  ASSERT_EQ(CloseResourceFile(CurrentResourceFileRef()), kNoErr);
  const ScopedResourceFile current(StructureInUse().structureResFile);

  ZqPluginCallBlock structure = Block();
  structure.flag = 1;
  ASSERT_EQ(Serve(ZQ_SERVICE_STRUCTURE_FILE, structure), ZQ_SERVICE_DONE);
  EXPECT_EQ(structure.first, int32_t(StructureInUse().structureResFile));
  ZqPluginCallBlock closing = Block();
  closing.reference = int16_t(StructureInUse().structureResFile);
  EXPECT_EQ(Serve(ZQ_SERVICE_CLOSE_RESOURCE_FILE, closing), ZQ_SERVICE_NOT_HANDED_OUT);
  EXPECT_GT(FindOpenResFile(StructureInUse().structureResFile), 0);

  ZqPluginCallBlock opened = Block(path);
  ASSERT_EQ(Serve(ZQ_SERVICE_OPEN_RESOURCE_FILE, opened), ZQ_SERVICE_DONE);
  ASSERT_NE(opened.reference, 0);
  ZqPluginCallBlock close = Block();
  close.reference = opened.reference;
  EXPECT_EQ(Serve(ZQ_SERVICE_CLOSE_RESOURCE_FILE, close), ZQ_SERVICE_DONE);
  EXPECT_EQ(FindOpenResFile(FileRef(opened.reference)), -1);
  EXPECT_EQ(Serve(ZQ_SERVICE_CLOSE_RESOURCE_FILE, close), ZQ_SERVICE_NOT_HANDED_OUT);

  ZqPluginCallBlock code = Block();
  code.second = 128;
  EXPECT_EQ(Serve(ZQ_SERVICE_CODE_RESOURCE, code), ZQ_SERVICE_REFUSED);
  EXPECT_EQ(code.handle, 0);
}

// The lists of tables and fields show what may be listed, and only the package's own lists can be
// disposed of by it.
PROCESS_TEST(PackageServices, ListsOfTablesAndFieldsAreThePackagesToDisposeOf) {
  ZqPluginCallBlock tables = Block();
  ASSERT_EQ(Serve(ZQ_SERVICE_TABLE_LIST, tables), ZQ_SERVICE_DONE);
  ListObject* list = FindList(ObjectId(tables.handle));
  ASSERT_NE(list, nullptr);
  RebuildListRows(*list);
  ASSERT_EQ(list->RowCount(), 1);
  EXPECT_EQ(list->ItemAt(1)->text.View(), "Items");

  (*TableFields(1))[2].Set(kFieldInvisible);
  ZqPluginCallBlock fields = Block();
  fields.wordA = 1;
  ASSERT_EQ(Serve(ZQ_SERVICE_FIELD_LIST, fields), ZQ_SERVICE_DONE);
  ListObject* fieldList = FindList(ObjectId(fields.handle));
  ASSERT_NE(fieldList, nullptr);
  RebuildListRows(*fieldList);
  EXPECT_EQ(fieldList->RowCount(), TableFields(1)->Count() - 1) << "the hidden field is left out";
  fields.wordA = 9;
  EXPECT_EQ(Serve(ZQ_SERVICE_FIELD_LIST, fields), ZQ_SERVICE_NO_SUCH_FIELD);

  ZqPluginCallBlock dispose = Block();
  dispose.handle = tables.handle;
  ASSERT_EQ(Serve(ZQ_SERVICE_DISPOSE_LIST, dispose), ZQ_SERVICE_DONE);
  EXPECT_EQ(FindList(ObjectId(tables.handle)), nullptr);
  EXPECT_EQ(Serve(ZQ_SERVICE_DISPOSE_LIST, dispose), ZQ_SERVICE_NOT_HANDED_OUT);
  ListObject other;
  dispose.handle = other.id;
  EXPECT_EQ(Serve(ZQ_SERVICE_DISPOSE_LIST, dispose), ZQ_SERVICE_NOT_HANDED_OUT);
  EXPECT_EQ(FindList(other.id), &other);
  // The packages' lists go with them.
  UnloadPluginPackages();
  EXPECT_EQ(FindList(ObjectId(fields.handle)), nullptr);
  EXPECT_EQ(FindList(other.id), &other);
  ExpectVerifiesClean();
}

// A package turns an item of one of the program's menus off and on; a menu that is not there is
// named in the answer and nothing changes.
PROCESS_TEST(PackageServices, APackageEnablesAndDisablesAMenuItem) {
  Menu* menu = TbxNewMenu(141, "Package");
  TbxAppendMenu(menu, "First;Second");
  TbxInsertMenu(menu);
  const auto setItem = [&](int menuId, int item, int flag) {
    ZqPluginCallBlock block = Block();
    block.first = menuId;
    block.second = item;
    block.flag = uint8_t(flag);
    return Serve(ZQ_SERVICE_MENU_ITEM, block);
  };
  EXPECT_EQ(setItem(141, 2, 0), ZQ_SERVICE_DONE);
  EXPECT_TRUE(IsMenuItemEnabled(menu, 1));
  EXPECT_FALSE(IsMenuItemEnabled(menu, 2));
  EXPECT_EQ(setItem(141, 2, 1), ZQ_SERVICE_DONE);
  EXPECT_TRUE(IsMenuItemEnabled(menu, 2));
  EXPECT_EQ(setItem(142, 1, 0), kErrResNotFound);
  EXPECT_TRUE(IsMenuItemEnabled(menu, 1));
  TbxDeleteMenu(141);
  TbxDisposeMenu(menu);
}

// The package names arrays and fields in entries of a handle; every pair is checked before an
// array is filled.
PROCESS_TEST(PackageServices, FieldsGoIntoTheArraysThatThePackageNames) {
  const auto entry = [](std::string_view name, int16_t table, int16_t field) {
    ZqFieldArrayEntry pair;
    std::memset(&pair, 0, sizeof pair);
    pair.arrayName[0] = uint8_t(name.size());
    std::memcpy(pair.arrayName + 1, name.data(), name.size());
    pair.table = table;
    pair.field = field;
    return std::string(reinterpret_cast<const char*>(&pair), sizeof pair);
  };
  const auto handOut = [&](const std::string& bytes) {
    ZqPluginCallBlock made = Block(bytes);
    made.third = int32_t(bytes.size());
    EXPECT_EQ(Serve(ZQ_SERVICE_NEW_HANDLE, made), ZQ_SERVICE_DONE);
    return made.handle;
  };
  RunText("Select every record of a table([Items])");
  ZqPluginCallBlock copy = Block();
  copy.handle = handOut(entry("numbers", 1, 1) + entry("names", 1, 3));
  copy.third = 2;
  ASSERT_EQ(Serve(ZQ_SERVICE_FIELDS_TO_ARRAYS, copy), ZQ_SERVICE_DONE);
  EXPECT_TRUE(Variable("numbers") == LongArray({1, 2}));
  EXPECT_TRUE(Variable("names") == TextArray({"Item 0", "Item 1"}));

  ZqPluginCallBlock bad = Block();
  bad.handle = handOut(entry("more", 1, 1) + entry("none", 1, 99));
  bad.third = 2;
  EXPECT_EQ(Serve(ZQ_SERVICE_FIELDS_TO_ARRAYS, bad), 2);
  EXPECT_TRUE(Variable("more").IsUndefined()) << "nothing was filled";
  bad.third = 3;
  EXPECT_EQ(Serve(ZQ_SERVICE_FIELDS_TO_ARRAYS, bad), kErrBadParameter) << "more than the handle";
}

// A package drives the dialog of a window that it names by the window's id: it sets and reads the
// variables, hides an object, and runs a pass that the user ends. A window that holds no dialog,
// and one that has gone, is refused.
class PackageDialogServices : public DialogTest {
 protected:
  void SetUp() override {
    ASSERT_TRUE(LoadPluginPackage(ZQ_TEST_PACKAGE));
    ask = reinterpret_cast<Ask>(
        GetModuleProc(gLoadedPackages.back().module, "zq_test_ask"));
    ASSERT_NE(ask, nullptr);
  }
  void TearDown() override {
    UnloadPluginPackages();
    gLoadedPackages.clear();
    gPluginCommands.clear();
  }
  static ZqPluginCallBlock Block(ObjectId window, std::string_view name, std::string_view text = {}) {
    ZqPluginCallBlock block;
    std::memset(&block, 0, sizeof block);
    block.first = window;
    block.name[0] = uint8_t(name.size());
    std::memcpy(block.name + 1, name.data(), name.size());
    block.text[0] = uint8_t(text.size());
    if (!text.empty()) std::memcpy(block.text + 1, text.data(), text.size());
    return block;
  }
  Ask ask = nullptr;
};

PROCESS_TEST(PackageDialogServices, APackageDrivesADialogThatItNamesByItsWindow) {
  MakeSample({});
  ASSERT_EQ(Open(), kNoErr);
  FormDialog dialog;
  SetDialogText(dialog, "mess0", "Your name?");
  ASSERT_TRUE(OpenDialog(dialog, "Ask2"));
  const ObjectId window = dialog->window->id;

  ZqPluginCallBlock set = Block(window, "Ent0", "Ada");
  ASSERT_EQ(ask(ZQ_SERVICE_SET_DIALOG_TEXT, &set), ZQ_SERVICE_DONE);
  EXPECT_EQ(GetDialogText(dialog, "Ent0"), "Ada");
  ZqPluginCallBlock number = Block(window, "vCount");
  number.longResult = 42;
  ASSERT_EQ(ask(ZQ_SERVICE_SET_DIALOG_LONG, &number), ZQ_SERVICE_DONE);
  ZqPluginCallBlock got = Block(window, "vCount");
  ASSERT_EQ(ask(ZQ_SERVICE_GET_DIALOG_LONG, &got), ZQ_SERVICE_DONE);
  EXPECT_EQ(got.longResult, 42);

  // A picture goes in as a copy of the package's handle, and comes back as another.
  ZqPluginCallBlock made = Block(window, "", "PICTBYTES");
  made.third = 9;
  ASSERT_EQ(ask(ZQ_SERVICE_NEW_HANDLE, &made), ZQ_SERVICE_DONE);
  ZqPluginCallBlock picture = Block(window, "vPicture");
  picture.handle = made.handle;
  ASSERT_EQ(ask(ZQ_SERVICE_SET_DIALOG_PICTURE, &picture), ZQ_SERVICE_DONE);
  ZqPluginCallBlock back = Block(window, "vPicture");
  ASSERT_EQ(ask(ZQ_SERVICE_GET_DIALOG_PICTURE, &back), ZQ_SERVICE_DONE);
  ASSERT_NE(back.handle, 0);
  EXPECT_NE(back.handle, made.handle);
  ZqPluginCallBlock read = Block(window, "");
  read.handle = back.handle;
  ASSERT_EQ(ask(ZQ_SERVICE_READ_HANDLE, &read), ZQ_SERVICE_DONE);
  EXPECT_EQ(std::string_view(reinterpret_cast<const char*>(read.text + 1), read.text[0]),
            "PICTBYTES");

  ZqPluginCallBlock match = Block(window, "Ent0", "E@");
  ASSERT_EQ(ask(ZQ_SERVICE_COMPARE_NAMES, &match), ZQ_SERVICE_DONE);
  EXPECT_EQ(match.flag, 1);

  // The dialog's variables are the process's between entering and leaving, and only the last
  // dialog entered may be left.
  ZqPluginCallBlock context = Block(window, "");
  ASSERT_EQ(ask(ZQ_SERVICE_ENTER_DIALOG, &context), ZQ_SERVICE_DONE);
  EXPECT_TRUE(gCurrentProcess->inDialogContext());
  ASSERT_EQ(ask(ZQ_SERVICE_LEAVE_DIALOG, &context), ZQ_SERVICE_DONE);
  EXPECT_FALSE(gCurrentProcess->inDialogContext());
  EXPECT_EQ(ask(ZQ_SERVICE_LEAVE_DIALOG, &context), ZQ_SERVICE_NOT_HANDED_OUT);

  script.Type("ce").Click("bOK");
  ZqPluginCallBlock round = Block(window, "");
  ASSERT_EQ(ask(ZQ_SERVICE_DIALOG_ROUND, &round), ZQ_SERVICE_DONE);
  EXPECT_EQ(round.flag, 1);
  EXPECT_EQ(round.answer, 1);
  EXPECT_EQ(std::string_view(reinterpret_cast<const char*>(round.name + 1), round.name[0]), "bOK");

  ZqPluginCallBlock close = Block(window, "");
  ASSERT_EQ(ask(ZQ_SERVICE_CLOSE_DIALOG, &close), ZQ_SERVICE_DONE);
  ZqPluginCallBlock gone = Block(window, "Ent0", "Bob");
  EXPECT_EQ(ask(ZQ_SERVICE_SET_DIALOG_TEXT, &gone), ZQ_SERVICE_NOT_HANDED_OUT);
  ZqPluginCallBlock invented = Block(window + 1000, "Ent0", "Bob");
  EXPECT_EQ(ask(ZQ_SERVICE_SET_DIALOG_TEXT, &invented), ZQ_SERVICE_NOT_HANDED_OUT);
}

// Elements are numbered from 1: element 0 is refused and the array stays as it was. With memory
// full a picture is neither taken nor handed out, and the package is told.
PROCESS_TEST(PackageDialogServices, ElementZeroAndAFullMemoryAreRefused) {
  MakeSample({});
  ASSERT_EQ(Open(), kNoErr);
  FormDialog dialog;
  ASSERT_TRUE(OpenDialog(dialog, "Ask2"));
  const ObjectId window = dialog->window->id;
  ClearDialogTextArray(dialog, "aNames");
  SetDialogTextElement(dialog, "aNames", 1, "Ada");
  const TypedValue names = GetDialogArray(dialog, "aNames");
  ZqPluginCallBlock made = Block(window, "", "PICT");
  made.third = 4;
  ASSERT_EQ(ask(ZQ_SERVICE_NEW_HANDLE, &made), ZQ_SERVICE_DONE);
  for (const int32_t service : {ZQ_SERVICE_SET_TEXT_ELEMENT, ZQ_SERVICE_SET_LONG_ELEMENT,
                                ZQ_SERVICE_SET_REAL_ELEMENT, ZQ_SERVICE_SET_PICTURE_ELEMENT}) {
    ZqPluginCallBlock element = Block(window, "aNames", "Bob");
    element.handle = made.handle;
    element.second = 0;
    EXPECT_EQ(ask(service, &element), kErrBadParameter) << service;
  }
  EXPECT_EQ(GetDialogArray(dialog, "aNames"), names);

  ZqPluginCallBlock first = Block(window, "vPicture");
  first.handle = made.handle;
  ASSERT_EQ(ask(ZQ_SERVICE_SET_DIALOG_PICTURE, &first), ZQ_SERVICE_DONE);
  ZqPluginCallBlock picture = Block(window, "vPicture");
  picture.handle = made.handle;
  ZqPluginCallBlock back = Block(window, "vPicture");
  ZqPluginCallBlock array = Block(window, "aNames");
  {
    const test::ScopedFault full(
        {.calls = {SystemCall::kAllocate}, .error = kErrMemoryFull, .times = test::kForever});
    EXPECT_EQ(ask(ZQ_SERVICE_SET_DIALOG_PICTURE, &picture), kErrMemoryFull);
    EXPECT_EQ(ask(ZQ_SERVICE_GET_DIALOG_PICTURE, &back), kErrMemoryFull);
    EXPECT_EQ(ask(ZQ_SERVICE_GET_DIALOG_ARRAY, &array), kErrMemoryFull);
  }
  EXPECT_EQ(back.handle, 0);
  EXPECT_EQ(array.handle, 0);
  EXPECT_EQ(GetDialogArray(dialog, "vPicture"), TypedValue::Picture({'P', 'I', 'C', 'T'}));
}

// A dialog's array goes to a package in one handle, as one value of the value stream, and back into
// another variable whole; a handle that holds less, more, or no array leaves the variable alone.
PROCESS_TEST(PackageDialogServices, AnArrayCrossesWholeInOneHandleAndAShortOneIsRefused) {
  MakeSample({});
  ASSERT_EQ(Open(), kNoErr);
  FormDialog dialog;
  ASSERT_TRUE(OpenDialog(dialog, "Ask2"));
  const ObjectId window = dialog->window->id;
  ClearDialogTextArray(dialog, "aNames");
  SetDialogTextElement(dialog, "aNames", 1, "Ada");
  SetDialogTextElement(dialog, "aNames", 2, "Bob");
  const TypedValue names = GetDialogArray(dialog, "aNames");
  ASSERT_TRUE(names.IsArray());

  ZqPluginCallBlock got = Block(window, "aNames");
  ASSERT_EQ(ask(ZQ_SERVICE_GET_DIALOG_ARRAY, &got), ZQ_SERVICE_DONE);
  ASSERT_NE(got.handle, 0);
  ZqPluginCallBlock read = Block(window, "");
  read.handle = got.handle;
  ASSERT_EQ(ask(ZQ_SERVICE_READ_HANDLE, &read), ZQ_SERVICE_DONE);
  const std::string bytes(reinterpret_cast<const char*>(read.text + 1), read.text[0]);
  ASSERT_EQ(size_t(read.third), bytes.size()) << "small enough to read in one piece";
  EXPECT_EQ(uint8_t(bytes[0]), uint8_t(ValueKind::kTextArray));

  ZqPluginCallBlock put = Block(window, "aCopy");
  put.handle = got.handle;
  ASSERT_EQ(ask(ZQ_SERVICE_SET_DIALOG_ARRAY, &put), ZQ_SERVICE_DONE);
  EXPECT_EQ(GetDialogArray(dialog, "aCopy"), names);

  SetDialogLongArray(dialog, "aKept");
  SetDialogLongElement(dialog, "aKept", 1, 7);
  const TypedValue kept = GetDialogArray(dialog, "aKept");
  ASSERT_TRUE(kept.IsArray());
  const auto handleOf = [&](std::string_view content) {
    ZqPluginCallBlock made = Block(window, "", content);
    made.third = int32_t(content.size());
    EXPECT_EQ(ask(ZQ_SERVICE_NEW_HANDLE, &made), ZQ_SERVICE_DONE);
    return made.handle;
  };
  ByteWriter single = OpenWriteStream(kNativeOrder);
  ASSERT_EQ(WriteTypedValue(single, TypedValue::Longint(5)), kNoErr);
  const std::string notArray(reinterpret_cast<const char*>(single.View().data()),
                             single.View().size());
  for (const std::string& wrong : {bytes.substr(0, bytes.size() - 1), bytes + "x", notArray}) {
    ZqPluginCallBlock refused = Block(window, "aKept");
    refused.handle = handleOf(wrong);
    EXPECT_EQ(ask(ZQ_SERVICE_SET_DIALOG_ARRAY, &refused), kErrBadValueStream) << wrong.size();
    EXPECT_EQ(GetDialogArray(dialog, "aKept"), kept);
  }
  ZqPluginCallBlock invented = Block(window, "aKept");
  invented.handle = got.handle + 1000;
  EXPECT_EQ(ask(ZQ_SERVICE_SET_DIALOG_ARRAY, &invented), ZQ_SERVICE_NOT_HANDED_OUT);
  ZqPluginCallBlock none = Block(window, "vNothing");
  ASSERT_EQ(ask(ZQ_SERVICE_GET_DIALOG_ARRAY, &none), ZQ_SERVICE_DONE);
  EXPECT_EQ(none.handle, 0);
}

// Each kind of value goes into a named variable and comes back, through a getter of another kind
// where the variable converts; an element before the first is refused and leaves the array alone.
PROCESS_TEST(PackageDialogServices, EachKindOfValueCrossesAndAnElementBeforeTheFirstIsRefused) {
  MakeSample({});
  ASSERT_EQ(Open(), kNoErr);
  FormDialog dialog;
  ASSERT_TRUE(OpenDialog(dialog, "Ask2"));
  const ObjectId window = dialog->window->id;
  const auto serve = [&](int32_t service, std::string_view name, auto&& fill) {
    ZqPluginCallBlock block = Block(window, name);
    fill(block);
    EXPECT_EQ(ask(service, &block), ZQ_SERVICE_DONE) << service << " " << name;
    return block;
  };
  const auto none = [](ZqPluginCallBlock&) {};

  serve(ZQ_SERVICE_SET_DIALOG_REAL, "vReal", [](ZqPluginCallBlock& b) { b.real = -2.75; });
  EXPECT_EQ(serve(ZQ_SERVICE_GET_DIALOG_REAL, "vReal", none).real, -2.75);
  EXPECT_EQ(serve(ZQ_SERVICE_GET_DIALOG_LONG, "vReal", none).longResult, -2) << "toward zero";
  serve(ZQ_SERVICE_SET_DIALOG_LONG, "vLong", [](ZqPluginCallBlock& b) { b.longResult = 7; });
  EXPECT_EQ(serve(ZQ_SERVICE_GET_DIALOG_REAL, "vLong", none).real, 7.0);

  serve(ZQ_SERVICE_SET_DIALOG_DATE, "vDate", [](ZqPluginCallBlock& b) {
    b.date[0] = 29;
    b.date[1] = 2;
    b.date[2] = 2024;
  });
  EXPECT_EQ(GetDialogDate(dialog, "vDate"), (DateRecord{.day = 29, .month = 2, .year = 2024}));
  const ZqPluginCallBlock date = serve(ZQ_SERVICE_GET_DIALOG_DATE, "vDate", none);
  EXPECT_EQ(std::vector<int>(date.date, date.date + 3), (std::vector<int>{29, 2, 2024}));
  const ZqPluginCallBlock noDate = serve(ZQ_SERVICE_GET_DIALOG_DATE, "vLong", none);
  EXPECT_EQ(std::vector<int>(noDate.date, noDate.date + 3), (std::vector<int>{0, 0, 0}));

  serve(ZQ_SERVICE_SET_DIALOG_TIME, "vTime", [](ZqPluginCallBlock& b) { b.longResult = 3723; });
  EXPECT_EQ(GetDialogTime(dialog, "vTime"), 3723);
  EXPECT_EQ(serve(ZQ_SERVICE_GET_DIALOG_TIME, "vTime", none).longResult, 3723);
  EXPECT_EQ(serve(ZQ_SERVICE_GET_DIALOG_TIME, "vReal", none).longResult, 0);

  SetDialogText(dialog, "Ent0", "Ada Byron");
  const ZqPluginCallBlock text = serve(ZQ_SERVICE_GET_DIALOG_TEXT, "Ent0", none);
  EXPECT_EQ(std::string_view(reinterpret_cast<const char*>(text.text + 1), text.text[0]),
            "Ada Byron");

  serve(ZQ_SERVICE_SET_HASH_VARIABLE, "vRow", [](ZqPluginCallBlock& b) { b.longResult = 5; });
  EXPECT_EQ(GetDialogLong(dialog, "vRow#"), 5);
  EXPECT_EQ(GetDialogLong(dialog, "vRow"), 0) << "only the variable with the sign";

  // The element setters: the first element is set in place; element 0 is refused.
  ClearDialogTextArray(dialog, "aTexts");
  SetDialogTextElement(dialog, "aTexts", 1, "old");
  SetDialogLongArray(dialog, "aLongs");
  SetDialogLongElement(dialog, "aLongs", 1, 1);
  SetDialogRealArray(dialog, "aReals");
  SetDialogRealElement(dialog, "aReals", 1, 1.0);
  SetDialogPictureArray(dialog, "aPictures");
  ZqPluginCallBlock made = Block(window, "", "PICT");
  made.third = 4;
  ASSERT_EQ(ask(ZQ_SERVICE_NEW_HANDLE, &made), ZQ_SERVICE_DONE);
  struct ElementCase {
    int32_t service;
    const char* array;
    void (*fill)(ZqPluginCallBlock&);
  };
  const ElementCase elements[] = {
      {ZQ_SERVICE_SET_TEXT_ELEMENT, "aTexts",
       [](ZqPluginCallBlock& b) {
         b.text[0] = 3, b.text[1] = 'n', b.text[2] = 'e', b.text[3] = 'w';
       }},
      {ZQ_SERVICE_SET_LONG_ELEMENT, "aLongs", [](ZqPluginCallBlock& b) { b.longResult = 9; }},
      {ZQ_SERVICE_SET_REAL_ELEMENT, "aReals", [](ZqPluginCallBlock& b) { b.real = 9.5; }},
      {ZQ_SERVICE_SET_PICTURE_ELEMENT, "aPictures", [](ZqPluginCallBlock&) {}},
  };
  for (const ElementCase& element : elements) {
    const TypedValue before = GetDialogArray(dialog, element.array);
    ZqPluginCallBlock refused = Block(window, element.array);
    element.fill(refused);
    refused.handle = made.handle;
    refused.second = 0;
    EXPECT_EQ(ask(element.service, &refused), kErrBadParameter) << element.array;
    EXPECT_EQ(GetDialogArray(dialog, element.array), before) << element.array;
    ZqPluginCallBlock first = Block(window, element.array);
    element.fill(first);
    first.handle = made.handle;
    first.second = 1;
    EXPECT_EQ(ask(element.service, &first), ZQ_SERVICE_DONE) << element.array;
    EXPECT_NE(GetDialogArray(dialog, element.array), before) << element.array;
  }
  ZqPluginCallBlock noPicture = Block(window, "aPictures");
  noPicture.second = 1;
  noPicture.handle = made.handle + 1000;
  EXPECT_EQ(ask(ZQ_SERVICE_SET_PICTURE_ELEMENT, &noPicture), ZQ_SERVICE_NOT_HANDED_OUT);
}

// The package finds where an object and a variable lie in the form, hides and disables an object,
// and brackets its changes; a name that no object has lies nowhere.
PROCESS_TEST(PackageDialogServices, APackageFindsAndHidesTheObjectsOfADialog) {
  MakeSample({});
  ASSERT_EQ(Open(), kNoErr);
  FormDialog dialog;
  ASSERT_TRUE(OpenDialog(dialog, "Ask2"));
  const ObjectId window = dialog->window->id;
  const auto rectOf = [&](int32_t service, std::string_view name) {
    ZqPluginCallBlock block = Block(window, name);
    EXPECT_EQ(ask(service, &block), ZQ_SERVICE_DONE) << name;
    return std::vector<int32_t>{block.second, block.third, block.fourth, block.longResult};
  };
  EXPECT_EQ(rectOf(ZQ_SERVICE_OBJECT_RECT, "bOK"), (std::vector<int32_t>{92, 340, 118, 424}));
  EXPECT_EQ(rectOf(ZQ_SERVICE_VARIABLE_RECT, "Ent0"), (std::vector<int32_t>{58, 18, 75, 422}));
  EXPECT_EQ(rectOf(ZQ_SERVICE_OBJECT_RECT, "bNothing"), (std::vector<int32_t>{0, 0, 0, 0}));

  ZqPluginCallBlock begin = Block(window, "");
  ASSERT_EQ(ask(ZQ_SERVICE_BEGIN_DIALOG_UPDATE, &begin), ZQ_SERVICE_DONE);
  ZqPluginCallBlock hide = Block(window, "bCancel");
  hide.flag = 0;
  ASSERT_EQ(ask(ZQ_SERVICE_SET_SHOWN, &hide), ZQ_SERVICE_DONE);
  ZqPluginCallBlock end = Block(window, "");
  ASSERT_EQ(ask(ZQ_SERVICE_END_DIALOG_UPDATE, &end), ZQ_SERVICE_DONE);
  EXPECT_FALSE(FindFormObjectRect(dialog->window, "bCancel").has_value());
  EXPECT_TRUE(FindFormObjectRect(dialog->window, "bOK").has_value());
  hide.flag = 1;
  ASSERT_EQ(ask(ZQ_SERVICE_SET_SHOWN, &hide), ZQ_SERVICE_DONE);
  EXPECT_TRUE(FindFormObjectRect(dialog->window, "bCancel").has_value());

  const auto disabled = [&] {
    return (dialog->createdVariables->Find("bOK")->flags & kVariableDisabled) != 0;
  };
  ZqPluginCallBlock enable = Block(window, "bOK");
  for (const int32_t flag : {0, 1, 0, 7}) {
    enable.flag = flag;
    ASSERT_EQ(ask(ZQ_SERVICE_SET_ENABLED, &enable), ZQ_SERVICE_DONE);
    EXPECT_EQ(disabled(), flag == 0) << flag;
  }
}

// Closing a dialog leaves the contexts that the package entered in it, and a list that a variable
// of the dialog holds goes with the variable set to 0; a long that holds no list is refused.
PROCESS_TEST(PackageDialogServices, ClosingADialogLeavesItsContextsAndAListGoesWithItsVariable) {
  MakeSample({});
  ASSERT_EQ(Open(), kNoErr);
  FormDialog dialog;
  ASSERT_TRUE(OpenDialog(dialog, "Ask2"));
  const ObjectId window = dialog->window->id;

  ZqPluginCallBlock tables = Block(window, "");
  ASSERT_EQ(ask(ZQ_SERVICE_TABLE_LIST, &tables), ZQ_SERVICE_DONE);
  ASSERT_NE(FindList(ObjectId(tables.handle)), nullptr);
  SetDialogLong(dialog, "vList", int32_t(tables.handle));
  ZqPluginCallBlock dispose = Block(window, "vList");
  ASSERT_EQ(ask(ZQ_SERVICE_DISPOSE_NAMED_LIST, &dispose), ZQ_SERVICE_DONE);
  EXPECT_EQ(FindList(ObjectId(tables.handle)), nullptr);
  EXPECT_EQ(GetDialogLong(dialog, "vList"), 0);
  SetDialogLong(dialog, "vNotAList", 12345);
  ZqPluginCallBlock refused = Block(window, "vNotAList");
  EXPECT_EQ(ask(ZQ_SERVICE_DISPOSE_NAMED_LIST, &refused), ZQ_SERVICE_NOT_HANDED_OUT);
  EXPECT_EQ(GetDialogLong(dialog, "vNotAList"), 12345);

  ZqPluginCallBlock context = Block(window, "");
  ASSERT_EQ(ask(ZQ_SERVICE_ENTER_DIALOG, &context), ZQ_SERVICE_DONE);
  ASSERT_EQ(ask(ZQ_SERVICE_ENTER_DIALOG, &context), ZQ_SERVICE_DONE);
  EXPECT_TRUE(gCurrentProcess->inDialogContext());
  ASSERT_EQ(ask(ZQ_SERVICE_CLOSE_DIALOG, &context), ZQ_SERVICE_DONE);
  EXPECT_FALSE(gCurrentProcess->inDialogContext());
  EXPECT_EQ(ask(ZQ_SERVICE_LEAVE_DIALOG, &context), ZQ_SERVICE_NOT_HANDED_OUT);
}

// A package that goes leaves the contexts that it entered: that of a dialog still open is left,
// and that of a dialog closed under it is only forgotten.
PROCESS_TEST(PackageDialogServices, APackageThatGoesLeavesTheContextsThatItEntered) {
  MakeSample({});
  ASSERT_EQ(Open(), kNoErr);
  FormDialog kept;
  ASSERT_TRUE(OpenDialog(kept, "Ask2"));
  ZqPluginCallBlock enterKept = Block(kept->window->id, "");
  ASSERT_EQ(ask(ZQ_SERVICE_ENTER_DIALOG, &enterKept), ZQ_SERVICE_DONE);
  {
    FormDialog closed;
    ASSERT_TRUE(OpenDialog(closed, "Ask2"));
    ZqPluginCallBlock enterClosed = Block(closed->window->id, "");
    ASSERT_EQ(ask(ZQ_SERVICE_ENTER_DIALOG, &enterClosed), ZQ_SERVICE_DONE);
    SetDialogLong(closed, "vInner", 1);
    CloseDialog(closed);
  }
  UnloadPluginPackages();
  gLoadedPackages.clear();
  EXPECT_FALSE(gCurrentProcess->inDialogContext());
  SetDialogLong(kept, "vOuter", 2);
  EXPECT_EQ(GetDialogLong(kept, "vOuter"), 2) << "the dialog that stayed still answers";
  // A package loaded again finds no context left to leave.
  ASSERT_TRUE(LoadPluginPackage(ZQ_TEST_PACKAGE));
  ask = reinterpret_cast<Ask>(GetModuleProc(gLoadedPackages.back().module, "zq_test_ask"));
  ASSERT_NE(ask, nullptr);
  EXPECT_EQ(ask(ZQ_SERVICE_LEAVE_DIALOG, &enterKept), ZQ_SERVICE_NOT_HANDED_OUT);
}

// The package tracks a control of a window while the user holds the mouse down: let go over the
// button, the answer is the button's part; dragged off it first, no part. A control id that names
// nothing is refused.
PROCESS_TEST(PackageDialogServices, APackageTracksAControlUntilTheMouseComesUp) {
  MakeSample({});
  ASSERT_EQ(Open(), kNoErr);
  FormDialog dialog;
  ASSERT_TRUE(OpenDialog(dialog, "Ask2"));
  Window* window = dialog->window;
  Control* button = TbxNewControl(window, {.rect = {4, 4, 24, 84}, .title = "Hold"});
  ASSERT_NE(button, nullptr);
  std::vector<int> parts;
  const auto handle = [&](const EventRecord& event) {
    if (event.what != kMouseDown) return;
    ZqPluginCallBlock track = Block(0, "");
    track.first = button->id;
    track.second = int32_t(uint32_t(uint16_t(event.where.v)) << 16 | uint16_t(event.where.h));
    ASSERT_EQ(ask(ZQ_SERVICE_TRACK_CONTROL, &track), ZQ_SERVICE_DONE);
    parts.push_back(track.reference);
  };
  const Point over = window->ToGlobal(Point{.h = 44, .v = 14});
  script.Click(over).Drag(over, window->ToGlobal(Point{.h = 300, .v = 200})).Run(handle);
  EXPECT_EQ(parts, (std::vector<int>{kInButton, kNoPart}));

  ZqPluginCallBlock invented = Block(0, "");
  invented.first = button->id + 1000;
  EXPECT_EQ(ask(ZQ_SERVICE_TRACK_CONTROL, &invented), ZQ_SERVICE_NOT_HANDED_OUT);
}

// The pop-up menus of the tables and of a table's fields list those that may be listed and answer
// the number of the one chosen.
PROCESS_TEST(PackageDialogServices, APopUpMenuOfFieldsAnswersTheFieldChosen) {
  OpenSample(1);
  ASSERT_GE(TableFields(1)->Count(), 3);
  (*TableFields(1))[1].Set(kFieldInvisible);
  script.ChoosePopUpItem(2);
  ZqPluginCallBlock fields = Block(0, "");
  fields.wordA = 1;
  fields.second = 100 << 16 | 100;
  ASSERT_EQ(ask(ZQ_SERVICE_FIELD_MENU, &fields), ZQ_SERVICE_DONE);
  EXPECT_EQ(fields.wordB, 3) << "the hidden first field is not offered";
  fields.wordA = 99;
  EXPECT_EQ(ask(ZQ_SERVICE_FIELD_MENU, &fields), ZQ_SERVICE_NO_SUCH_FIELD);

  // The tables likewise, by their numbers.
  script.ChoosePopUpItem(1);
  ZqPluginCallBlock tables = Block(0, "");
  tables.second = 100 << 16 | 100;
  ASSERT_EQ(ask(ZQ_SERVICE_TABLE_MENU, &tables), ZQ_SERVICE_DONE);
  EXPECT_EQ(tables.wordA, 1);
}

// The outside call goes to the form whose event is being dispatched; with none, it is refused.
PROCESS_TEST(PackageDialogServices, ThePackageRaisesTheOutsideCallOfTheRunningFormOnly) {
  MakeSample({});
  ASSERT_EQ(Open(), kNoErr);
  FormDialog dialog;
  ASSERT_TRUE(OpenDialog(dialog, "Ask2"));
  ZqPluginCallBlock outside = Block(0, "", "Ent0");
  EXPECT_EQ(ask(ZQ_SERVICE_FORM_EVENT, &outside), ZQ_SERVICE_NOT_HANDED_OUT);
  int answer = -1;
  const DialogFilter filter = [&](DialogRecord&, const DialogFilterEvent&) {
    if (answer != -1) return;
    ZqPluginCallBlock block = Block(0, "", "Ent0");
    answer = ask(ZQ_SERVICE_FORM_EVENT, &block);
  };
  script.Click("bOK");
  RunModalDialogFiltered(dialog, filter);
  EXPECT_EQ(answer, ZQ_SERVICE_DONE);
}

}  // namespace
}  // namespace zq
