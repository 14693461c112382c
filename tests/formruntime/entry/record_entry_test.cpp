// Records entered through a table's input form, from the start of the entry to what is on disk.

#include <gmock/gmock.h>

#include "formruntime/dialogs/dialog_record.h"
#include "formruntime/entry/entry_lifecycle.h"
#include "formruntime/entry/entry_process.h"
#include "formruntime/entry/methods/area_objects.h"
#include "formruntime/entry/record_entry.h"
#include "formruntime/entry/table_form_fixture.h"
#include "forms/plugin_areas.h"
#include "foundation/resources/indexed_strings.h"
#include "foundation/settings/cust_settings.h"
#include "language/values/variables.h"
#include "maintenance/texts.h"
#include "maintenance/verify/verify.h"
#include "platform/graphics/draw_procs.h"
#include "platform/graphics/port_guards.h"
#include "platform/ui/controls.h"
#include "platform/ui/menus.h"
#include "platform/ui/windows.h"
#include "selection/records/selection.h"
#include "shell/offscreen.h"
#include "shell/plugins/plugin_packages.h"
#include "shell/plugins/plugin_runtime.h"
#include "shell/process/field_changes.h"
#include "shell/process/process_context.h"
#include "shell/process/run_state.h"
#include "shell/reporting/errors.h"
#include "shell/windows/program_window.h"
#include "shell/windows/window_list.h"
#include "storage/access/data_access.h"
#include "storage/file/data_file.h"
#include "storage/records/record_helpers.h"
#include "storage/records/record_load.h"
#include "storage/records/record_locks.h"
#include "storage/structure/structure.h"
#include "storage/users/users.h"
#include "support/screenshot.h"

namespace zq {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;

constexpr int kPeople = 1;

class RecordEntryTest : public RecordEntryFixture {
 public:
  void EnterProcess() {
    DialogTest::EnterProcess();
    const unsigned open = kFieldEnterable | kFieldModifiable;
    OpenSample({{"People",
                 {SampleField("Number", FieldType::kLongint, open | kFieldIndexed | kFieldUnique),
                  SampleField("Name", FieldType::kAlpha, open | kFieldMandatory),
                  SampleField("Weight", FieldType::kReal, open | kFieldMandatory)},
                 3,
                 [](int32_t record, SampleRow row) {
                   row.Set(1, FieldValue::Longint(record + 1));
                   row.Set(2, FieldValue::Alpha("Person " + std::to_string(record)));
                   row.Set(3, FieldValue::Real(50 + record));
                 }}});
    InstallForm(kPeople, 20104);
    SelectAllRecords(kPeople);
  }

  static bool Enter(RecordEntryOptions options = {}) {
    return RecordEntryFixture::Enter(kPeople, options);
  }
  static std::vector<int32_t> Selected() { return RecordEntryFixture::Selected(kPeople); }

  // A new person in the form with the test package's area and a chart area. The package goes at
  // the end of the test.
  void OpenAreasForm() {
    ASSERT_TRUE(LoadPluginPackage(ZQ_TEST_PACKAGE));
    InstallForm(kPeople, 20109);
    ASSERT_EQ(LoadCurrentRecord(kNewRecord, kPeople), kNoErr);
  }
  void LeaveProcess() {
    UnloadPluginPackages();
    gLoadedPackages.clear();
    gPluginCommands.clear();
    RecordEntryFixture::LeaveProcess();
  }

  // A list longer than its window.
  static constexpr int kLongList = 30;
  static void AddPeopleUpTo(int count) {
    for (int32_t record = TableRecordCount(kPeople); record < count; ++record) {
      ASSERT_EQ(AddRecord(kPeople, {FieldValue::Longint(record + 1),
                                    FieldValue::Alpha("Person " + std::to_string(record)),
                                    FieldValue::Real(50)}),
                record);
    }
  }
};

// A process's own window waits off the screen, 10000 pixels up and to the left of where it
// belongs, until an entry runs in it: the entry brings it back there and shows it.
PROCESS_TEST(RecordEntryTest, AnEntryBringsBackTheHiddenWindowThatItRunsIn) {
  constexpr int kHiddenDistance = -10000;
  const Rect place = Rect::FromSize({50, 50}, 400, 200);
  Window* hidden = TbxNewWindow({.bounds = place.Moved(kHiddenDistance, kHiddenDistance),
                                 .visible = false,
                                 .definition = kZoomDocumentWindow});
  ASSERT_NE(hidden, nullptr);
  Rect shown;
  bool visible = false;
  ASSERT_EQ(LoadCurrentRecord(0, kPeople), kNoErr);
  script.Do([&] {
    shown = hidden->ContentRect();
    visible = hidden->visible;
  });
  script.Click("bOK");
  {
    const ScopedValue processWindow(gCurrentWindow, hidden);
    EXPECT_TRUE(RunRecordEntry(kPeople, {}));
  }
  EXPECT_EQ(shown, place);
  EXPECT_TRUE(visible);
  EXPECT_EQ(hidden->portRect.TopLeft(), (Point{0, 0})) << "given back with its origin at 0, 0";
  TbxDisposeWindow(hidden);
}

// An entry may run in a floating palette: in front of the process's other windows, its clicks act
// at once.
PROCESS_TEST(RecordEntryTest, AnEntryInAFloatingPaletteTakesItsClicks) {
  Window* other = NewProgramWindow({.bounds = Rect::FromSize({600, 500}, 200, 100)});
  Window* palette = NewProgramWindow({.bounds = Rect::FromSize({50, 50}, 400, 200)});
  palette->windowKind = kPaletteWindowKind;
  ASSERT_EQ(LoadCurrentRecord(0, kPeople), kNoErr);
  script.Click("bOK");
  {
    const ScopedValue floating(gCurrentWindow, palette);
    EXPECT_TRUE(RunRecordEntry(kPeople, {}));
  }
  CloseProcessWindow(palette);
  CloseProcessWindow(other);
}

PROCESS_TEST(RecordEntryTest, ANewRecordIsSavedAndBecomesTheSelection) {
  ASSERT_EQ(LoadCurrentRecord(kNewRecord, kPeople), kNoErr);
  // The weight is missing, then typed as -0, which is no weight either.
  script.Type("7\tAda\t").Click("bOK").Type("-0").Click("bOK").Click("weight").Type("61");
  script.Screenshot("record_entry").Click("bOK");
  EXPECT_TRUE(Enter());
  EXPECT_THAT(user.alerts, ElementsAre(HasSubstr("Weight"), HasSubstr("Weight")));

  const int32_t added = TableState(kPeople).currentRecordNumber;
  EXPECT_EQ(added, 3);
  EXPECT_THAT(Selected(), ElementsAre(added));
  Reopen();
  EXPECT_EQ(ValueOf(kPeople, added, 1), FieldValue::Longint(7));
  EXPECT_EQ(ValueOf(kPeople, added, 2), FieldValue::Alpha("Ada"));
  EXPECT_EQ(ValueOf(kPeople, added, 3), FieldValue::Real(61));
  ExpectCleanDataFile();
}

PROCESS_TEST(RecordEntryTest, NextSavesAndShowsTheFollowingRecordAndCancelStoresNothing) {
  ASSERT_EQ(LoadCurrentRecord(0, kPeople), kNoErr);
  script.Click("name").Type("!").Click("bNext").Click("name").Type("?").Click("bCancel");
  EXPECT_FALSE(Enter());
  EXPECT_THAT(Selected(), ElementsAre(0, 1, 2));
  Reopen();
  EXPECT_EQ(ValueOf(kPeople, 0, 2), FieldValue::Alpha("Person 0!"));
  EXPECT_EQ(ValueOf(kPeople, 1, 2), FieldValue::Alpha("Person 1"));
  ExpectCleanDataFile();
}

// Each move saves the record shown first; Back on the first record has nowhere to go.
PROCESS_TEST(RecordEntryTest, TheMoveButtonsSaveTheRecordAndShowAnother) {
  const auto shows = [](int32_t record) {
    return [record] {
      const EntryState* front = GetWindowEntryState(TbxFrontWindow());
      return front && front->recordNumber == record && front->entryRunning();
    };
  };
  CurrentSelection(kPeople).position = 1;
  ASSERT_EQ(LoadCurrentRecord(1, kPeople), kNoErr);
  script.Click("name").Type("!").Click("bPrevious").WaitUntil(shows(0), "the first, by Back");
  script.Click("bLast").WaitUntil(shows(2), "the last");
  script.Click("name").Type("?").Click("bFirst").WaitUntil(shows(0), "the first again");
  script.Click("bPrevious").WaitTicks(10).WaitUntil(shows(0), "still the first");
  script.Click("bCancel");
  EXPECT_FALSE(Enter());
  EXPECT_EQ(CurrentSelection(kPeople).position, 0);
  Reopen();
  EXPECT_EQ(ValueOf(kPeople, 1, 2), FieldValue::Alpha("Person 1!"));
  EXPECT_EQ(ValueOf(kPeople, 2, 2), FieldValue::Alpha("Person 2?"));
  EXPECT_EQ(ValueOf(kPeople, 0, 2), FieldValue::Alpha("Person 0"));
  ExpectCleanDataFile();
}

// A key without a character presses none of the buttons, none of which has a key of its own: the
// entry stays on its record.
PROCESS_TEST(RecordEntryTest, AKeyWithoutACharacterPressesNoButton) {
  ASSERT_EQ(LoadCurrentRecord(0, kPeople), kNoErr);
  bool running = false;
  int32_t shown = -1;
  script.Key('\0').WaitTicks(10).Do([&] {
    const EntryState* front = GetWindowEntryState(TbxFrontWindow());
    running = front && front->entryRunning();
    shown = front ? front->recordNumber : -1;
  });
  script.Click("bCancel");
  EXPECT_FALSE(Enter());
  EXPECT_TRUE(running);
  EXPECT_EQ(shown, 0);
}

// Keys that the user types together reach the entry one a round, each routed to the front window:
// the Tab among them still moves on, and what follows it lands in the next field.
PROCESS_TEST(RecordEntryTest, KeysTypedAheadStopAtTheFirstThatMovesOn) {
  ASSERT_EQ(LoadCurrentRecord(kNewRecord, kPeople), kNoErr);
  script.Click("name").Do([] {
    for (const char key : std::string_view("Ida\t64")) TbxPostKey(key);
  });
  script.WaitTicks(10).Click("number").Type("5").Click("bOK");
  EXPECT_TRUE(Enter());
  const int32_t added = TableState(kPeople).currentRecordNumber;
  EXPECT_EQ(ValueOf(kPeople, added, 2), FieldValue::Alpha("Ida"));
  EXPECT_EQ(ValueOf(kPeople, added, 3), FieldValue::Real(64));
}

// Keys that wait in the entry's own queue, as a method posts them, are typed in one go; the run
// stops at a key of the entry's key set (Tab, the structure's accept key) or one with the command
// key, which is then handled as itself: nothing is lost, doubled or typed out of order.
PROCESS_TEST(RecordEntryTest, KeysPostedToTheEntryAreTypedAheadUpToTheKeySet) {
  // A key that types, unlike the other keys of the set, so that only the set stops the run there.
  const ScopedValue accept(gCust.acceptKey, CustKey{'*', 0});
  ASSERT_EQ(LoadCurrentRecord(kNewRecord, kPeople), kNoErr);
  const int entryProcess = gCurrentProcessNumber;
  const auto post = [entryProcess](char key, Modifiers modifiers = 0) {
    PostEventToProcess(
        {.what = kKeyDown, .message = uint8_t(key), .when = TbxTickCount(), .modifiers = modifiers},
        entryProcess);
  };
  script.Click("number").Do([&] {
    for (const char key : std::string_view("72\tIvo")) post(key);
    post('a', kCommandKey);  // selects all of "Ivo", which what follows replaces
    for (const char key : std::string_view("Ida\t64*")) post(key);
  });
  EXPECT_TRUE(Enter());
  const int32_t added = TableState(kPeople).currentRecordNumber;
  EXPECT_EQ(ValueOf(kPeople, added, 1), FieldValue::Longint(72));
  EXPECT_EQ(ValueOf(kPeople, added, 2), FieldValue::Alpha("Ida"));
  EXPECT_EQ(ValueOf(kPeople, added, 3), FieldValue::Real(64));
}

// An entry whose form the user may not use, whose form is gone, or whose table the user may not
// read, shows nothing: the user is told why, and the record is left as it was.
PROCESS_TEST(RecordEntryTest, AnEntryRefusedItsFormOrItsTableShowsNothingAndSaysWhy) {
  constexpr size_t kFirstEntry = 6, kFormIdOffset = 32, kAccessGroupOffset = 46;
  constexpr int16_t kSomeGroup = 1, kNoSuchForm = 29999;
  const ScopedValue everyone(gAllAccess, false);
  const MutableByteSpan list = TableFields(kPeople)->formList.Span();
  const auto word = [&](size_t offset) {
    return std::span(list).subspan(kFirstEntry + offset, sizeof(int16_t));
  };
  const auto put = [&](size_t offset, int16_t value) {
    std::memcpy(word(offset).data(), &value, sizeof value);
  };
  int16_t formId = 0;
  std::memcpy(&formId, word(kFormIdOffset).data(), sizeof formId);
  int16_t& readGroup = gTableAccess.tables[kPeople].readGroup;
  const ScopedValue readers(readGroup, readGroup);
  const struct {
    const char* refusal;
    std::function<void()> make;
    bool alerted;
    std::vector<Error> reported;
    std::optional<Error> left;  // in gLanguageError
  } cases[] = {
      {"the form's group",
       [&] { put(kAccessGroupOffset, kSomeGroup); },
       true,
       {},
       kErrAccessRefused},
      {"no such form", [&] { put(kFormIdOffset, kNoSuchForm); }, true, {}, kErrFormNotFound},
      {"the table's readers", [&] { readGroup = kSomeGroup; }, false, {kErrAccessRefused}, {}},
  };
  for (const auto& each : cases) {
    ASSERT_EQ(LoadCurrentRecord(0, kPeople), kNoErr);
    user.alerts.clear();
    user.errors.clear();
    gLanguageError = kNoErr;
    each.make();
    EXPECT_FALSE(Enter()) << each.refusal;
    EXPECT_EQ(user.alerts.size(), each.alerted ? 1u : 0u) << each.refusal;
    EXPECT_EQ(user.ErrorCodes(), each.reported) << each.refusal;
    if (!each.reported.empty()) {
      EXPECT_EQ(user.errors.back().errorClass, ErrorClassIndex::kReadRecord);
      EXPECT_THAT(user.errors.back().Summary(), HasSubstr("Table: People, record 0"));
    }
    EXPECT_EQ(each.left.value_or(gLanguageError), gLanguageError) << each.refusal;
    put(kAccessGroupOffset, 0);
    put(kFormIdOffset, formId);
    readGroup = 0;
  }
  EXPECT_EQ(ValueOf(kPeople, 0, 2), FieldValue::Alpha("Person 0"));
}

PROCESS_TEST(RecordEntryTest, ADuplicateValueIsRefusedAndTheEntryStays) {
  ASSERT_EQ(LoadCurrentRecord(kNewRecord, kPeople), kNoErr);
  // The number stays until it is another.
  script.Type("2\t").Type("\b9\tBob\t70").Click("bOK");
  EXPECT_TRUE(Enter());
  EXPECT_THAT(user.alerts, ElementsAre(HasSubstr("must be unique")));
  EXPECT_EQ(ValueOf(kPeople, 3, 1), FieldValue::Longint(9));
  ExpectCleanDataFile();
}

// A record renamed at length, for which the data file has no room, does not move on to the next:
// the entry stays on it with what was typed, and nothing is stored.
PROCESS_TEST(RecordEntryTest, ARecordThatCannotBeSavedStaysShownOnNext) {
  ASSERT_EQ(LoadCurrentRecord(0, kPeople), kNoErr);
  const std::string longName(70, 'x');
  int32_t shown = -1;
  std::string typed;
  script.Do([] {
    DataFileInUse().file->segments[1].maximumSize = DataFileInUse().file->segments[1].size;
  });
  script.Click("name").Type(longName).Key(kTabKey).Click("bNext").WaitTicks(10).Do([&] {
    const EntryState* front = GetWindowEntryState(TbxFrontWindow());
    shown = front && front->entryRunning() ? front->recordNumber : -1;
    if (shown >= 0) typed = GetFieldValue(TableFields(kPeople), front->recordHandle, 2).bytes;
  });
  script.Click("bCancel");
  EXPECT_FALSE(Enter());
  DataFileInUse().file->segments[1].maximumSize = 0;
  EXPECT_EQ(shown, 0);
  EXPECT_EQ(typed, "Person 0" + longName);
  EXPECT_THAT(user.ErrorCodes(), testing::Contains(kErrNoRoomForRecord));
  EXPECT_EQ(ValueOf(kPeople, 0, 2), FieldValue::Alpha("Person 0"));
  EXPECT_EQ(ValueOf(kPeople, 1, 2), FieldValue::Alpha("Person 1"));
}

PROCESS_TEST(RecordEntryTest, DeleteTakesOnlyAStoredRecordOutOfTheSelection) {
  CurrentSelection(kPeople).position = 1;
  ASSERT_EQ(LoadCurrentRecord(1, kPeople), kNoErr);
  user.WillAccept();
  script.Click("bDelete");
  EXPECT_FALSE(Enter());
  EXPECT_THAT(Selected(), ElementsAre(0, 2));
  EXPECT_EQ(CurrentSelection(kPeople).position, 1);

  // A new record has nothing stored, and the record at the position stays.
  ASSERT_EQ(LoadCurrentRecord(kNewRecord, kPeople), kNoErr);
  user.WillAccept();
  script.Click("bDelete");
  EXPECT_FALSE(Enter());
  EXPECT_THAT(Selected(), ElementsAre(0, 2));
  Reopen();
  EXPECT_EQ(ValueOf(kPeople, 2, 2), FieldValue::Alpha("Person 2"));
  EXPECT_EQ(FetchRecord(1, kPeople).exists, false);
  ExpectCleanDataFile();
}

// The zoom box gives the window the whole frame and then its own size again; the entry's area
// follows the window each time.
PROCESS_TEST(RecordEntryTest, TheZoomBoxResizesTheWindowAndTheEntryFollows) {
  ASSERT_EQ(LoadCurrentRecord(0, kPeople), kNoErr);
  const auto zoomBox = []() -> std::optional<Point> {
    const Window* front = TbxFrontWindow();
    const Rect frame = front->StructureRect();
    for (int v = frame.top; v < front->ContentRect().top; ++v) {
      for (int h = frame.left; h < frame.right; ++h) {
        const WindowPart part = TbxFindWindow({h, v}).part;
        if (part == WindowPart::kZoomIn || part == WindowPart::kZoomOut) return Point{h, v};
      }
    }
    return std::nullopt;
  };
  struct Seen {
    Rect window, content;
  };
  std::vector<Seen> seen;
  const auto note = [&] {
    const EntryState& state = *GetWindowEntryState(TbxFrontWindow());
    seen.push_back({state.window->portRect, state.contentRect});
  };
  script.Do(note).ClickAt(zoomBox).WaitTicks(5).Do(note).ClickAt(zoomBox).WaitTicks(5).Do(note);
  script.Click("bCancel");
  EXPECT_FALSE(Enter());
  ASSERT_EQ(seen.size(), 3u);
  const Point growth = seen[1].window.BottomRight() - seen[0].window.BottomRight();
  EXPECT_GT(growth.h, 0);
  EXPECT_GT(growth.v, 0);
  EXPECT_EQ(seen[1].content.BottomRight() - seen[0].content.BottomRight(), growth);
  EXPECT_EQ(seen[2].window, seen[0].window);
  EXPECT_EQ(seen[2].content, seen[0].content);
}

// The Edit menu, chosen from the bar, works on the field being typed in, the entry's window moves
// by its title bar, and a click on a window behind brings that one forward, as a key brings the
// entry's forward again without being typed. A modal entry lets no other window be dragged or
// brought forward: that only beeps.
PROCESS_TEST(RecordEntryTest, TheMenuBarEditsTheFieldAndAModalEntryLetsNoOtherWindowMove) {
  constexpr int kEditMenu = 262;
  constexpr int kCut = 3;
  constexpr int kSelectAll = 7;
  Menu* edit = TbxNewMenu(kEditMenu, "Edit");
  TbxAppendMenu(edit, "Undo;(-;Cut;Copy;Paste;Clear;Select All;(-;Show Clipboard");
  TbxInsertMenu(edit, kAtEndOfMenuBar);
  TbxDrawMenuBar();
  Window* behind = TbxNewWindow({.bounds = Rect::FromSize({850, 600}, 120, 60), .title = "Behind"});
  ASSERT_NE(behind, nullptr);
  const Point inside = behind->ContentRect().Centre();
  const auto frontTitleBar = []() -> std::optional<Point> {
    Window* front = TbxFrontWindow();
    return front ? FormUser::TitleBarOf(front)() : std::nullopt;
  };
  const Point distance{30, 20};
  Window* entryWindow = nullptr;
  std::vector<Rect> frames;
  std::vector<Window*> fronts;
  const auto note = [&] {
    entryWindow = TbxFrontWindow();
    frames.push_back(entryWindow->StructureRect());
  };
  const auto noteFront = [&] { fronts.push_back(TbxFrontWindow()); };
  ASSERT_EQ(LoadCurrentRecord(0, kPeople), kNoErr);
  script.Click("name").ChooseMenu(kEditMenu, kSelectAll).ChooseMenu(kEditMenu, kCut).Type("Jo");
  script.Do(note).DragAt(frontTitleBar, distance).Do(note);
  script.Click(inside).Do(noteFront);
  script.ClickAt([&] { return std::optional(entryWindow->ContentRect().TopLeft() + Point{2, 2}); });
  script.Do(noteFront);
  // A key typed while the process's own window is in front only brings the entry forward.
  ProcessRecord& process = *gCurrentProcess;
  Window* const own = process.processWindow;
  script.Do([&] { process.processWindow = behind; }).Click(inside).Do(noteFront).Type("!");
  script.Do(noteFront).Do([&] { process.processWindow = own; }).Click("bOK");
  EXPECT_TRUE(Enter());
  EXPECT_EQ(ValueOf(kPeople, 0, 2), FieldValue::Alpha("Jo"));
  ASSERT_EQ(frames.size(), 2u);
  EXPECT_EQ(frames[1], frames[0].Moved(distance));
  EXPECT_THAT(fronts, ElementsAre(behind, entryWindow, behind, entryWindow));

  const Rect behindBefore = behind->StructureRect();
  size_t beepsBefore = 0, beepsAfter = 0;
  fronts.clear();
  script.Do([&] { beepsBefore = script.Desktop().sounds.size(); });
  script.DragAt(FormUser::TitleBarOf(behind), distance).Click(inside).Do(noteFront);
  script.Do([&] { beepsAfter = script.Desktop().sounds.size(); });
  script.Click("bOK");
  const ScopedValue noWindow(gCurrentWindow, nullptr);
  EXPECT_TRUE(DisplayRecordInNamedForm(kPeople, "On@"));
  EXPECT_EQ(beepsAfter, beepsBefore + 2);
  EXPECT_EQ(behind->StructureRect(), behindBefore);
  ASSERT_EQ(fronts.size(), 1u);
  EXPECT_NE(fronts[0], behind);
  TbxDisposeWindow(behind);
  TbxDeleteMenu(kEditMenu);
  TbxDisposeMenu(edit);
}

// A deletion that the user may not make takes nothing out of the selection, and the record stays.
PROCESS_TEST(RecordEntryTest, ARefusedDeletionLeavesTheRecord) {
  CurrentSelection(kPeople).position = 1;
  ASSERT_EQ(LoadCurrentRecord(1, kPeople), kNoErr);
  constexpr int kOtherGroup = 7;
  gTableAccess.tables[kPeople].deleteGroup = kOtherGroup;
  const ScopedValue checked(gAllAccess, false);
  user.WillAccept();
  script.Click("bDelete");
  EXPECT_FALSE(Enter());
  EXPECT_THAT(Selected(), ElementsAre(0, 1, 2));
  EXPECT_THAT(user.ErrorCodes(), ElementsAre(kErrAccessRefused)) << "the user is told";
  Reopen();
  EXPECT_EQ(ValueOf(kPeople, 1, 2), FieldValue::Alpha("Person 1"));
  ExpectCleanDataFile();
}

PROCESS_TEST(RecordEntryTest, AReadOnlyEntryDeletesNothingAndGoesOn) {
  ASSERT_EQ(LoadCurrentRecord(0, kPeople), kNoErr);
  user.WillAccept();
  script.Click("bDelete").Click("bCancel");
  EXPECT_FALSE(Enter({.writeAllowed = false}));
  EXPECT_THAT(Selected(), ElementsAre(0, 1, 2));
}

// Moving on from a record that this process holds lets it go; a record that another process holds,
// shown read-only, stays held when the entry leaves it.
PROCESS_TEST(RecordEntryTest, LeavingARecordReleasesOnlyThisProcesssHold) {
  const int own = gCurrentProcess->processNumber, other = own + 1;
  SetRecordLockOwner(kPeople, 0, own);
  SetRecordLockOwner(kPeople, 2, other);
  ASSERT_EQ(LoadCurrentRecord(0, kPeople), kNoErr);
  script.Click("bNext").Click("bCancel");
  EXPECT_FALSE(Enter());
  EXPECT_EQ(TableState(kPeople).currentRecordNumber, 1);
  EXPECT_EQ(RecordLockOwner(kPeople, 0), kNoProcess);

  ASSERT_EQ(LoadCurrentRecord(2, kPeople), kNoErr);
  ASSERT_TRUE(TableState(kPeople).readOnly);
  ASSERT_EQ(LoadCurrentRecord(1, kPeople), kNoErr);
  EXPECT_EQ(RecordLockOwner(kPeople, 2), other);
  SetRecordLockOwner(kPeople, 2, kNoProcess);
}

// The user is told of each, and the entry ends on the held record: the next one, and the last one,
// whose number is not the table's.
PROCESS_TEST(RecordEntryTest, ARecordHeldElsewhereEndsTheMoveToIt) {
  const int other = gCurrentProcess->processNumber + 1;
  ASSERT_EQ(LoadCurrentRecord(0, kPeople), kNoErr);
  SetRecordLockOwner(kPeople, 1, other);
  script.Click("bNext");
  EXPECT_TRUE(Enter());
  EXPECT_EQ(user.alerts.size() + user.errors.size(), 1u);
  SetRecordLockOwner(kPeople, 1, 0);

  CurrentSelection(kPeople).position = 0;
  ASSERT_EQ(LoadCurrentRecord(0, kPeople), kNoErr);
  SetRecordLockOwner(kPeople, 2, other);
  script.Click("bLast");
  EXPECT_TRUE(Enter());
  EXPECT_EQ(user.alerts.size() + user.errors.size(), 2u);
  EXPECT_EQ(TableState(kPeople).currentRecordNumber, 2);
  SetRecordLockOwner(kPeople, 2, 0);
}

PROCESS_TEST(RecordEntryTest, ModifyAndDisplayTakeTheOnlyRecordAndANamedForm) {
  SelectSingleRecord(kPeople, 2);
  script.Click("name").Type("+").Click("bOK");
  ModifyTableRecord(kPeople, true, {});
  EXPECT_EQ(gCurrentProcess->okValue, 1);
  EXPECT_EQ(ValueOf(kPeople, 2, 2), FieldValue::Alpha("Person 2+"));

  // The form shows the record in a modal window without a title, and saves nothing of what is
  // typed.
  ASSERT_EQ(LoadCurrentRecord(0, kPeople), kNoErr);
  EXPECT_FALSE(DisplayRecordInNamedForm(kPeople, "Other"));
  int kind = 0;
  std::string title = "?";
  script.Do([&] {
    kind = TbxFrontWindow()->windowKind;
    title = TbxFrontWindow()->title;
  });
  script.Click("name").Type("-").Click("bOK");
  const ScopedValue noWindow(gCurrentWindow, nullptr);
  EXPECT_TRUE(DisplayRecordInNamedForm(kPeople, "On@"));
  EXPECT_EQ(kind, kModalWindowKind);
  EXPECT_EQ(title, "");
  for (Window* window = TbxFirstWindow(); window; window = window->nextWindow)
    EXPECT_NE(window->windowKind, kModalWindowKind) << "the modal window is gone";
  Reopen();
  EXPECT_EQ(ValueOf(kPeople, 0, 2), FieldValue::Alpha("Person 0"));
}

// A selection of more than one record, and any when a list is asked for, is listed in the
// table's output form; OK says whether the list was accepted, and nothing is saved.
PROCESS_TEST(RecordEntryTest, ASelectionIsListedAndOKSaysHowTheListEnded) {
  struct Case {
    bool alwaysList;
    char key;  // Enter accepts, Escape cancels
    int ok;
  };
  for (const Case& test : {Case{false, kEnterKey, 1}, Case{true, kEscapeKey, 0}}) {
    SCOPED_TRACE(test.ok);
    test.alwaysList ? SelectSingleRecord(kPeople, 2) : SelectAllRecords(kPeople);
    bool listed = false;
    script.Do([&] {
      const EntryState* shown = GetWindowEntryState(TbxFrontWindow());
      listed = shown && shown->showOptions.listMode() && !shown->recordHandle;
    });
    script.Type("?").Key(test.key);
    const ScopedValue noWindow(gCurrentWindow, nullptr);
    ModifyTableRecord(kPeople, true, {.alwaysList = test.alwaysList});
    EXPECT_TRUE(listed);
    EXPECT_EQ(gCurrentProcess->okValue, test.ok);
  }
  Reopen();
  for (int32_t record = 0; record < 3; ++record) {
    EXPECT_EQ(ValueOf(kPeople, record, 2), FieldValue::Alpha("Person " + std::to_string(record)));
  }
}

// The texts that a window draws, each with the line of its pen.
struct TextSpy : DrawProcs {
  void TextProc(std::string_view text, const TextScale& scale) override {
    drawn.emplace_back(std::string(text), TbxGetPort()->pen.location.v);
    DrawProcs::TextProc(text, scale);
  }
  std::vector<std::pair<std::string, int>> drawn;
};

// A listed selection shows the output form's header once, a row of its detail band for each
// record in the order of the selection, and its footer under the last row, when an update comes.
PROCESS_TEST(RecordEntryTest, AListedSelectionDrawsARowForEachRecord) {
  InstallForm(kPeople, 20111);
  TextSpy spy;
  // The list's own process draws the window again once it is invalid, with the spy in its port.
  Window* window = nullptr;
  int16_t offscreen = 0;
  script
      .Do([&] {
        const EntryState* shown = GetWindowEntryState(TbxFrontWindow());
        ASSERT_TRUE(shown && shown->showOptions.listMode());
        window = shown->window;
        offscreen = SetOffscreenMode(kOffscreenNever);
        window->procs = &spy;
        const ScopedPort port(window);
        TbxInvalRect(window->portRect);
      })
      .WaitUntil([&] { return !spy.drawn.empty(); }, "the list drawn")
      .Do([&] {
        window->procs = nullptr;
        SetOffscreenMode(offscreen);
      })
      .Key(kEnterKey);
  const ScopedValue noWindow(gCurrentWindow, nullptr);
  ModifyTableRecord(kPeople, true, {.alwaysList = true});
  EXPECT_EQ(gCurrentProcess->okValue, 1);

  std::vector<std::string> texts;
  std::vector<int> lines;
  for (const auto& [text, line] : spy.drawn) {
    texts.push_back(text);
    lines.push_back(line);
  }
  ASSERT_THAT(texts, ElementsAre("People", "Person 0", "Person 1", "Person 2", "End"));
  constexpr int kRowHeight = 20;  // of the test form list's detail band
  for (size_t row = 1; row < lines.size(); ++row) {
    EXPECT_EQ(lines[row] - lines[row - 1], kRowHeight) << texts[row];
  }
}

// Another entry runs in a window over the entry in the process's own window, as when a method asks
// for another record meanwhile. The user drags it away: the update of the window uncovered comes
// to the entry that runs on top, which hands it to the one beneath, and that one draws its record.
PROCESS_TEST(RecordEntryTest, AWindowDraggedOffTheProcesssWindowLetsItsEntryDrawIt) {
  Window* own = TbxNewWindow({.bounds = Rect::FromSize({0, 40}, 700, 500)});
  const ScopedValue processWindow(gCurrentProcess->processWindow, own);
  ASSERT_EQ(LoadCurrentRecord(0, kPeople), kNoErr);
  PrepareEntry(kPeople, own);
  RunScript();
  TextSpy spy;
  int16_t offscreen = 0;
  script
      .Do([&] {
        offscreen = SetOffscreenMode(kOffscreenNever);
        own->procs = &spy;
      })
      .DragAt([]() -> std::optional<Point> { return FormUser::TitleBarOf(TbxFrontWindow())(); },
              {300, 250})
      .WaitUntil([&] { return !spy.drawn.empty(); }, "the process's window drawn")
      .Do([&] {
        own->procs = nullptr;
        SetOffscreenMode(offscreen);
      })
      .Click("bOK");
  EXPECT_TRUE(Enter());
  SendEntryEvent(entry, kEntryCloseEvent);
  TbxDisposeWindow(own);
  std::vector<std::string> texts;
  for (const auto& [text, line] : spy.drawn) texts.push_back(text);
  EXPECT_THAT(texts, testing::Contains("Person 0"));
}

// A listed selection longer than its window scrolls by whole rows under the header, which stays:
// by the arrow keys, the page keys, Home and End, the scroll bar's arrows, its track and the wheel.
// The bar follows, and the footer shows under the last row once the list is at its end.
PROCESS_TEST(RecordEntryTest, AListedSelectionLongerThanItsWindowScrollsUnderItsHeader) {
  InstallForm(kPeople, 20111);
  AddPeopleUpTo(kLongList);
  SelectAllRecords(kPeople);
  // The list's window is 330 pixels high, less the scroll bar: 14 whole rows of 20 pixels under
  // the header of 20, and the footer's 18 pixels under the last row from row 17 on.
  constexpr int kVisibleRows = 14;
  constexpr int kLastFirstRow = 17;

  struct Seen {
    std::string what;
    int barValue = -1;
    int barMaximum = -1;
    // Of the bar as the step left it, before the window is drawn again: where the thumb is at
    // either end.
    Pixel nearTop = 0;
    Pixel nearBottom = 0;
    std::vector<std::pair<std::string, int>> drawn;
  };
  std::vector<Seen> seen;
  Seen next;
  const EntryState* shown = nullptr;
  TextSpy spy;
  int16_t offscreen = 0;
  const auto look = [&](std::string what) {
    script
        .Do([&, what] {
          const Control* bar = shown->verticalScrollBar;
          const Point inside{bar->rect.left + 8, 0};
          const auto pixel = [&](int v) {
            return script.PixelAt(shown->window->ToGlobal(inside + Point{0, v}));
          };
          next = {what, bar->value, bar->maximum, pixel(bar->rect.top + 20),
                  pixel(bar->rect.bottom - 20)};
          spy.drawn.clear();
          const ScopedPort port(shown->window);
          TbxInvalRect(shown->window->portRect);
        })
        .WaitUntil([&] { return !spy.drawn.empty(); }, "the list drawn")
        .Do([&] {
          next.drawn = spy.drawn;
          seen.push_back(next);
        });
  };
  const auto barPoint = [&](bool downArrow) {
    const Rect bar = shown->verticalScrollBar->rect;
    return std::optional(shown->window->ToGlobal(downArrow ? bar.BottomRight() - Point{8, 8}
                                                           : bar.TopLeft() + Point{8, 8}));
  };
  // Just inside either end of the track, past the arrow.
  const auto trackPoint = [&](bool nearBottom) {
    const Rect bar = shown->verticalScrollBar->rect;
    return std::optional(shown->window->ToGlobal(nearBottom ? bar.BottomRight() - Point{8, 24}
                                                            : bar.TopLeft() + Point{8, 24}));
  };
  constexpr Point kInTheList{100, 200};
  script.Do([&] {
    shown = GetWindowEntryState(TbxFrontWindow());
    ASSERT_TRUE(shown && shown->showOptions.listMode());
    ASSERT_TRUE(shown->contentRect.Contains(shown->window->ToLocal(kInTheList)));
    offscreen = SetOffscreenMode(kOffscreenNever);
    shown->window->procs = &spy;
  });
  const struct {
    std::string what;
    std::function<void()> act;
    int first;
  } steps[] = {
      {"at first", [] {}, 0},
      {"the down arrow key", [&] { script.Key(kDownArrowKey); }, 1},
      {"page down", [&] { script.Key(kPageDownKey); }, 1 + kVisibleRows},
      {"page down at the end", [&] { script.Key(kPageDownKey); }, kLastFirstRow},
      {"the down arrow key at the end", [&] { script.Key(kDownArrowKey); }, kLastFirstRow},
      {"home", [&] { script.Key(kHomeKey); }, 0},
      {"the up arrow key at the top", [&] { script.Key(kUpArrowKey); }, 0},
      {"end", [&] { script.Key(kEndKey); }, kLastFirstRow},
      {"page up", [&] { script.Key(kPageUpKey); }, kLastFirstRow - kVisibleRows},
      {"the bar's down arrow", [&] { script.ClickAt([&] { return barPoint(true); }); }, 4},
      {"the bar's up arrow", [&] { script.ClickAt([&] { return barPoint(false); }); }, 3},
      {"a notch of the wheel, three rows", [&] { script.Wheel(kInTheList, 1); }, 6},
      {"the bar's track under its thumb, a page down to the end",
       [&] { script.ClickAt([&] { return trackPoint(true); }); }, kLastFirstRow},
      {"the bar's track above its thumb, a page up",
       [&] { script.ClickAt([&] { return trackPoint(false); }); }, kLastFirstRow - kVisibleRows},
  };
  for (const auto& step : steps) {
    step.act();
    look(step.what);
  }
  script.Key(kEndKey).Screenshot("listed_selection_at_its_end").Do([&] {
    shown->window->procs = nullptr;
    SetOffscreenMode(offscreen);
  });
  script.Key(kEnterKey);
  const ScopedValue noWindow(gCurrentWindow, nullptr);
  ModifyTableRecord(kPeople, true, {.alwaysList = true});
  EXPECT_EQ(gCurrentProcess->okValue, 1);

  ASSERT_EQ(seen.size(), std::size(steps));
  const auto& [header, headerLine] = seen.front().drawn.front();
  const int firstRowLine = seen.front().drawn[1].second;
  for (size_t i = 0; i < seen.size(); ++i) {
    const Seen& view = seen[i];
    const int first = steps[i].first;
    SCOPED_TRACE(view.what);
    EXPECT_EQ(view.barValue, first);
    EXPECT_EQ(view.barMaximum, kLastFirstRow);
    ASSERT_GE(view.drawn.size(), 2u);
    EXPECT_EQ(view.drawn[0], std::pair(header, headerLine));
    EXPECT_EQ(view.drawn[1], std::pair("Person " + std::to_string(first), firstRowLine));
    const bool atEnd = first == kLastFirstRow;
    EXPECT_EQ(view.drawn.back().first == "End", atEnd);
    // At first the thumb is at the top and the track at the bottom.
    if (first == 0) {
      EXPECT_EQ(view.nearTop, seen.front().nearTop);
      EXPECT_EQ(view.nearBottom, seen.front().nearBottom);
    }
    if (atEnd) {
      EXPECT_EQ(view.drawn[view.drawn.size() - 2].first, "Person 29");
      EXPECT_EQ(view.nearBottom, seen.front().nearTop);
      EXPECT_EQ(view.nearTop, seen.front().nearBottom);
    }
  }
  EXPECT_EQ(header, "People");
  EXPECT_NE(seen.front().nearTop, seen.front().nearBottom);
}

// A list scrolls as far as its last row and its footer need, and no further: End brings up the
// first row from which they show whole. Under the header 295 pixels of the window remain; rows are
// 20 pixels high. A list that fills them exactly does not scroll; a pixel more scrolls it by one
// row, as does a whole row more; a row and a pixel more by two.
PROCESS_TEST(RecordEntryTest, AListedSelectionScrollsJustFarEnoughToShowItsEnd) {
  const struct {
    int16_t form;
    int rows;
    int lastFirstRow;
  } cases[] = {
      {20113, 14, 0},  // 14 rows and a footer of 15: exactly the window
      {20114, 14, 1},  // a footer of 16: one pixel over
      {20113, 15, 1},  // one row over
      {20114, 15, 2},  // a row and a pixel over
  };
  for (const auto& test : cases) {
    SCOPED_TRACE(testing::Message() << test.form << ", " << test.rows << " rows");
    InstallForm(kPeople, test.form);
    AddPeopleUpTo(test.rows);
    SelectAllRecords(kPeople);
    ASSERT_EQ(SelectionCount(kPeople), test.rows);
    int barMaximum = -1, barValue = -1, firstRow = -1;
    script.Key(kEndKey).Do([&] {
      const EntryState* shown = GetWindowEntryState(TbxFrontWindow());
      ASSERT_TRUE(shown && shown->showOptions.listMode());
      barMaximum = shown->verticalScrollBar->maximum;
      barValue = shown->verticalScrollBar->value;
      firstRow = shown->listFirstRow;
    });
    script.Key(kEnterKey);
    const ScopedValue noWindow(gCurrentWindow, nullptr);
    ModifyTableRecord(kPeople, true, {.alwaysList = true});
    EXPECT_EQ(firstRow, test.lastFirstRow);
    EXPECT_EQ(barValue, test.lastFirstRow);
    EXPECT_EQ(barMaximum, test.lastFirstRow);
  }
}

// A click in a listed selection lands on what is drawn under it: the buttons of the header and of
// the footer where they are drawn, and a click on a row on that row's record, which becomes the
// selection's current one, also once the list has scrolled. The footer, and its button, show
// under the last row at the list's end.
PROCESS_TEST(RecordEntryTest, AClickInAListedSelectionLandsOnWhatIsDrawnUnderIt) {
  InstallForm(kPeople, 20112);
  AddPeopleUpTo(kLongList);
  // Of the form and its zones: the rows begin under the header's 20 pixels, 20 pixels each; at
  // the end 13 rows show from row 17 on, and the footer under them, 12 rows lower than in the form.
  constexpr int kRowHeight = 20;
  constexpr int kBandTop = 20;
  constexpr int kRowsAtTheEnd = 13;
  constexpr Point kInTheHeaderButton{245, 10};
  constexpr Point kInTheFooterButton{245, 50 + (kRowsAtTheEnd - 1) * kRowHeight};
  const auto inRow = [](int row) { return Point{80, kBandTop + row * kRowHeight + 10}; };

  Window* window = nullptr;
  const auto at = [&](Point local) {
    return [&window, local] { return std::optional(window->ToGlobal(local)); };
  };
  std::vector<int> landedOn;
  const auto note = [&] {
    script.Do([&] {
      // The script runs outside the list's process, whose selection it is.
      const ScopedProcessContext list(window);
      landedOn.push_back(CurrentSelection(kPeople).position);
    });
  };
  const struct {
    std::string what;
    std::function<void()> act;
    int ok;
    std::vector<int> landedOn;  // the positions after each click on a row
  } cases[] = {
      {"rows, then the footer's button at the end",
       [&] {
         script.ClickAt(at(inRow(2)));
         note();
         script.Key(kPageDownKey).ClickAt(at(inRow(3)));
         note();
         script.Key(kEndKey).ClickAt(at(inRow(1)));
         note();
         script.Screenshot("listed_selection_with_buttons").ClickAt(at(kInTheFooterButton));
       },
       1,
       {2, 14 + 3, 17 + 1}},
      {"the header's button once the list has scrolled",
       [&] { script.Key(kPageDownKey).ClickAt(at(kInTheHeaderButton)); },
       0,
       {}},
  };
  for (const auto& test : cases) {
    SCOPED_TRACE(test.what);
    SelectAllRecords(kPeople);
    landedOn.clear();
    script.Do([&] {
      const EntryState* shown = GetWindowEntryState(TbxFrontWindow());
      ASSERT_TRUE(shown && shown->showOptions.listMode());
      window = shown->window;
    });
    test.act();
    const ScopedValue noWindow(gCurrentWindow, nullptr);
    ModifyTableRecord(kPeople, true, {.alwaysList = true});
    EXPECT_EQ(gCurrentProcess->okValue, test.ok);
    EXPECT_EQ(landedOn, test.landedOn);
  }
}

// Enter presses the OK button of the row also when the selection is empty and no row shows: the
// list ends accepted, and the selection keeps its position.
PROCESS_TEST(RecordEntryTest, AButtonOfTheRowIsPressedByItsKeyWhenNoRowShows) {
  InstallForm(kPeople, 20131);
  ResetSelection(kPeople, 0);
  ASSERT_EQ(SelectionCount(kPeople), 0);
  ASSERT_EQ(CurrentSelection(kPeople).position, 0);
  bool listed = false;
  script.Do([&] {
    const EntryState* shown = GetWindowEntryState(TbxFrontWindow());
    listed = shown && shown->showOptions.listMode();
  });
  script.Key(kEnterKey);
  const ScopedValue noWindow(gCurrentWindow, nullptr);
  ModifyTableRecord(kPeople, true, {.alwaysList = true});
  EXPECT_TRUE(listed);
  EXPECT_EQ(gCurrentProcess->okValue, 1);
  EXPECT_EQ(CurrentSelection(kPeople).position, 0);
}

// Each way that an entry ends, driven by events twice: once by the dispatcher alone, which shows
// the phase and the ending that the entry is left in before its close, and once as a record entry,
// which shows what the ending left on disk.
PROCESS_TEST(RecordEntryTest, EachEndingLeavesItsPhaseAndItsRecord) {
  using enum EntryEnding;
  using Action = StandardAction;
  const struct {
    std::string what;
    std::function<void()> act;
    EntryPhase phase;
    EntryEnding ending;
    Action action;
    std::string stored;  // the record's name afterwards; empty when it is gone
    bool listed = false;
    int formIndex = 0;
  } cases[] = {
      {"accepted by its button", [&] { script.Click("name").Type("!").Click("bOK"); },
       EntryPhase::kRunning, kEnded, Action::kAccept, "Person 0!"},
      {"accepted by the key", [&] { script.Click("name").Type("?").Key(kEnterKey); },
       EntryPhase::kRunning, kEnded, Action::kAccept, "Person 0!?"},
      {"cancelled by its button", [&] { script.Click("name").Type("-").Click("bCancel"); },
       EntryPhase::kRunning, kCancelled, Action::kCancel, "Person 0!?"},
      {"cancelled by the key", [&] { script.Click("name").Type("-").Key(kEscapeKey); },
       EntryPhase::kRunning, kCancelled, Action::kCancel, "Person 0!?"},
      {"stopped",
       [&] { script.Click("name").Type("-").Do([] { RunState().quitRequested = true; }); },
       EntryPhase::kRunning, kCancelled, Action::kNone, "Person 0!?"},
      {"refused at its start, for want of the form", [] {}, EntryPhase::kRefused, kCancelled,
       Action::kNone, "Person 0!?", false, 2},
      {"a list accepted", [&] { script.Key(kEnterKey); }, EntryPhase::kRunning, kEnded,
       Action::kAccept, "Person 0!?", true},
      {"a list cancelled", [&] { script.Key(kEscapeKey); }, EntryPhase::kRunning, kCancelled,
       Action::kCancel, "Person 0!?", true},
      {"deleted",
       [&] {
         user.WillAccept();
         script.Click("bDelete");
       },
       EntryPhase::kRunning, kCancelled, Action::kDeleteRecord, ""},
  };
  PrepareEntry(kPeople);
  for (const auto& test : cases) {
    SCOPED_TRACE(test.what);
    const auto loadFirst = [] {
      UnloadCurrentRecord(kPeople);
      CurrentSelection(kPeople).position = 0;
      ASSERT_EQ(LoadCurrentRecord(0, kPeople), kNoErr);
    };
    loadFirst();
    entry.recordHandle = test.listed ? nullptr : TableState(kPeople).currentRecordBuffer.get();
    entry.recordNumber = test.listed ? kNewRecord : 0;
    entry.showOptions.mode = test.listed ? EntryShowMode::kList : EntryShowMode::kRecord;
    entry.showOptions.hasScrollBars = test.listed;
    entry.formIndex = test.formIndex;
    TbxShowWindow(entry.window);
    TbxSelectWindow(entry.window);
    test.act();
    RunScript();
    EXPECT_EQ(entry.phase, test.phase);
    EXPECT_EQ(entry.ending, test.ending);
    EXPECT_EQ(entry.endAction, test.action);
    SendEntryEvent(entry, kEntryCloseEvent);
    EXPECT_EQ(entry.phase, EntryPhase::kIdle);  // closed
    RunState().quitRequested = false;
    TbxHideWindow(entry.window);

    loadFirst();
    test.act();
    const bool accepted = test.ending == kEnded;
    if (test.listed) {
      const ScopedValue noWindow(gCurrentWindow, nullptr);
      ModifyTableRecord(kPeople, true, {.alwaysList = true});
      EXPECT_EQ(gCurrentProcess->okValue, int(accepted));
    } else {
      EXPECT_EQ(Enter({.formIndex = test.formIndex}), accepted);
    }
    RunState().quitRequested = false;
    const bool kept = !test.stored.empty();
    EXPECT_EQ(FetchRecord(0, kPeople).exists, kept);
    if (kept) {
      EXPECT_EQ(ValueOf(kPeople, 0, 2), FieldValue::Alpha(test.stored));
    }
  }
  ExpectCleanDataFile();
}

// A free window of the process serves again at about its width; at another width it gives way to
// a new one. A modal window that another entry's window covers takes clicks no longer.
PROCESS_TEST(RecordEntryTest, AnEntryWindowServesAgainOnlyAtAboutItsWidth) {
  const ScopedValue noWindow(gCurrentWindow, nullptr);
  auto& levels = EntryProcess().programWindows;
  using enum EntryWindowKind;
  Window* first = SizeEntryWindow(kPeople, kRecord, true);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(SizeEntryWindow(kPeople, kRecord, true), first);
  const ObjectId firstId = first->id;

  // The modal window is the form's own size, 21 pixels narrower.
  Window* modal = SizeEntryWindow(kPeople, kModalRecord, false);
  ASSERT_NE(modal, nullptr);
  EXPECT_EQ(FindById<Window>(firstId), nullptr);
  EXPECT_EQ(levels.size(), 1u);
  EXPECT_EQ(modal->windowKind, kModalWindowKind);

  EntryState running;
  levels.back().entry = &running;
  Window* above = SizeEntryWindow(kPeople, kRecord, true);
  ASSERT_NE(above, nullptr);
  EXPECT_EQ(levels.size(), 2u);
  EXPECT_EQ(modal->windowKind, 7);
  EXPECT_NE(above->windowKind, kModalWindowKind);
  levels.front().entry = nullptr;
}

TEST(EntryWindowTest, WindowsAreStaggeredByProcessAndKeptOnTheScreen) {
  const Rect screen{0, 0, 700, 1024};
  using enum EntryWindowKind;
  EXPECT_EQ(EntryWindowBounds(kRecord, {300, 200}, 3, screen), (Rect{45, 10, 245, 310}));
  EXPECT_EQ(EntryWindowBounds(kRecord, {300, 200}, 5, screen), (Rect{85, 30, 285, 330}));
  // Near the edge it moves only as far as there is room.
  EXPECT_EQ(EntryWindowBounds(kRecord, {1000, 200}, 5, screen), (Rect{85, 14, 285, 1014}));
  EXPECT_EQ(EntryWindowBounds(kModalRecord, {5000, 5000}, 3, screen), (Rect{40, 10, 690, 1014}));
}

// While an entry runs, the process's one external window has its turns between the entry's
// events: the update that its area waits for, once what the area depends on has changed, comes
// without anything else happening to the window.
PROCESS_TEST(RecordEntryTest, AnExternalWindowHasItsTurnsDuringAnEntry) {
  ASSERT_TRUE(LoadPluginPackage(ZQ_TEST_PACKAGE));
  ASSERT_EQ(LoadCurrentRecord(0, kPeople), kNoErr);
  // The test package's window routine takes the window with the data 55.
  constexpr int32_t kWindowData = 55;
  Window* window = OpenExternalWindow(Rect::FromSize({600, 420}, 200, 120), "Plain",
                                      kDocumentWindow, FindPluginCommandByName("Window"));
  ASSERT_NE(window, nullptr);
  ASSERT_EQ(gExternalWindowCount, 1);
  RegisterPluginArea(kWindowData);
  ++gDependencyGeneration;
  script.WaitUntil([] { return FindPluginArea(kWindowData) == 0; }, "the area's update")
      .Click("bCancel");
  EXPECT_FALSE(Enter());
  EXPECT_TRUE(CloseExternalWindow(window, false));
}

// The areas of an entry form hear of it: the package's area is taken at the start and given up
// at the end, and the entry goes on around them as around any object.
PROCESS_TEST(RecordEntryTest, TheAreasOfTheFormHearOfTheEntry) {
  OpenAreasForm();
  int32_t during = 0;
  script.Type("8\tBea\t70")
      .Do([&] {
        for (FormObjectRecord* object : GetWindowEntryState(TbxFrontWindow())->pageObjects) {
          const VariableObjectRecord* area = object->AsVariable();
          if (area && area->varName == Str31("pArea")) during = area->area.data;
        }
      })
      .Screenshot("entry_areas")
      .Click("bOK");
  EXPECT_TRUE(Enter());
  EXPECT_EQ(during, 77) << "the package took its area at the start";
  EXPECT_EQ(FindVariableInProcess("pArea").AsLong(), 0) << "and gave it up at the end";
  EXPECT_FALSE(FindVariableInProcess("cArea").IsUndefined()) << "the chart area's reference";
  EXPECT_EQ(ValueOf(kPeople, TableState(kPeople).currentRecordNumber, 2), FieldValue::Alpha("Bea"));
}

// A chart module that notes the page changes that the areas of the form are told of.
struct PageModule {
  static inline std::vector<std::string> heard;
  static void Entry(EventRecord& event, const Rect&, const Str255& name, int32_t&) {
    if (event.what != static_cast<int>(AreaEvent::kPageChange)) return;
    heard.push_back(name.ToString() + " " + std::to_string(event.message) + " from " +
                    std::to_string(event.when));
  }
};

// A page change is told to the areas of the page left and of the page shown, the last page
// included, and to no other.
PROCESS_TEST(RecordEntryTest, APageChangeIsToldToTheAreasOfBothPages) {
  InstallForm(kPeople, 20118);
  const ScopedValue module(gChartAreaEntry, &PageModule::Entry);
  PageModule::heard.clear();
  ASSERT_EQ(LoadCurrentRecord(0, kPeople), kNoErr);
  script.Click("bNext").Click("bNext").Click("bOK");
  EXPECT_TRUE(Enter());
  EXPECT_THAT(PageModule::heard, ElementsAre("cFirst 2 from 1", "cSecond 2 from 1",
                                             "cSecond 3 from 2", "cThird 3 from 2"));
}

// The entry shows the input form that the process has chosen; without a choice, the one that the
// table's form list names.
PROCESS_TEST(RecordEntryTest, TheEntryShowsTheInputFormThatTheProcessHasChosen) {
  InstallForms(*TableFields(kPeople), {{"First", 20104}, {"Second", 20104}}, 1, 1);
  FieldStateDescriptor* chosen = GetSubrecordList(TableFields(kPeople));
  ASSERT_NE(chosen, nullptr);
  std::vector<int> shown;
  for (const int16_t form : {0, 2}) {
    chosen->inputForm = form;
    ASSERT_EQ(LoadCurrentRecord(0, kPeople), kNoErr);
    script.Do([&] { shown.push_back(GetWindowEntryState(TbxFrontWindow())->formIndex); })
        .Click("bOK");
    EXPECT_TRUE(Enter()) << form;
  }
  EXPECT_THAT(shown, ElementsAre(1, 2));
}

// Tab in the package's area is handed back to the form, which goes on to the next object, or with
// Shift to the one before; what is typed there lands in that object.
PROCESS_TEST(RecordEntryTest, TabInAPluginAreaGoesOnThroughTheForm) {
  OpenAreasForm();
  std::vector<std::string> focused;
  const auto note = [&] {
    const FormObjectRecord* current = GetWindowEntryState(TbxFrontWindow())->currentObject;
    focused.push_back(current ? current->name.ToString() : "");
  };
  script.Type("8\tBea\t70\t").Do(note).Key(kTabKey).Do(note);
  script.ClickAt(FormUser::At("pArea", {20, 20})).Do(note).Key(kTabKey, kShiftKey).Do(note);
  script.Type("\b71").Click("bOK");
  EXPECT_TRUE(Enter());
  EXPECT_THAT(focused, ElementsAre("pArea", "bOK", "pArea", "weight"));
  EXPECT_EQ(ValueOf(kPeople, TableState(kPeople).currentRecordNumber, 3), FieldValue::Real(71));
}

// A chart module for the chart area of the form: it takes part in entry, notes what it is told of
// the focus, and refuses to give the focus up while it is told to.
struct FocusModule {
  static inline std::vector<std::pair<int, uint32_t>> heard;
  static inline bool refusing = false;
  static void Entry(EventRecord& event, const Rect&, const Str255&, int32_t&) {
    constexpr int kStart = 20, kSelect = 21, kDeselect = 22, kGetFocus = 40, kLoseFocus = 41;
    constexpr uint32_t kTakesTheFocus = 'e', kRefuses = 103;
    if (event.what == kStart) event.message = kTakesTheFocus;
    for (const int focusEvent : {kSelect, kDeselect, kGetFocus, kLoseFocus}) {
      if (event.what == focusEvent) heard.emplace_back(event.what, event.message);
    }
    if (event.what == kDeselect && refusing) event.message = kRefuses;
  }
};

// Leaving an area asks it first: while it refuses, the focus stays; when it lets go it hears that
// it lost the focus. The owner's check of the value asks it too, as one that stays, and selects it
// again; while its window is behind another it has no focus to give up, and is not asked.
PROCESS_TEST(RecordEntryTest, AFocusedAreaIsAskedBeforeTheEntryLeavesItAndMayRefuse) {
  OpenAreasForm();
  const ScopedValue module(gChartAreaEntry, &FocusModule::Entry);
  FocusModule::heard.clear();
  std::vector<std::string> focused;
  std::vector<bool> valid;
  std::vector<size_t> heardAt;
  Window* other = nullptr;
  const auto note = [&] {
    const FormObjectRecord* current = GetWindowEntryState(TbxFrontWindow())->currentObject;
    focused.push_back(current ? current->name.ToString() : "");
  };
  const auto check = [&] {
    valid.push_back(EntryValueIsValid(*GetWindowEntryState(TbxFrontWindow())));
    heardAt.push_back(FocusModule::heard.size());
  };
  const auto refuse = [](bool refusing) { return [=] { FocusModule::refusing = refusing; }; };
  script.Type("8\tBea\t70").ClickAt(FormUser::At("cArea", {20, 20})).Do(note);
  script.Do(refuse(true)).Click("name").Do(note).Do(check);
  script.Do(refuse(false)).Do(check);
  Window* entry = nullptr;
  script.Do([&] {
    entry = TbxFrontWindow();
    other = TbxNewWindow({.bounds = Rect::FromSize({420, 100}, 100, 100), .title = "Other"});
  });
  script.WaitTicks(5).Do([&] {
    valid.push_back(EntryValueIsValid(*GetWindowEntryState(entry)));
    heardAt.push_back(FocusModule::heard.size());
    TbxCloseWindow(other);
  });
  script.WaitTicks(5).Click("name").Do(note).Click("bOK");
  EXPECT_TRUE(Enter());
  EXPECT_THAT(focused, ElementsAre("cArea", "cArea", "name"));
  EXPECT_THAT(valid, ElementsAre(false, true, true));
  using Heard = std::pair<int, uint32_t>;
  EXPECT_THAT(FocusModule::heard, ElementsAre(Heard(21, 0), Heard(40, 0),  // entered by the click
                                              Heard(22, 0),                // refused, leaving
                                              Heard(22, 1),                // refused, staying
                                              Heard(22, 1), Heard(21, 1),  // let go, staying
                                              Heard(22, 0),                // its window went behind
                                              Heard(21, 0),                // and came back
                                              Heard(22, 0), Heard(41, 0)));  // let go, leaving
  EXPECT_THAT(heardAt, ElementsAre(4, 6, 7)) << "not asked while its window was behind";
}

// A chart module that counts the null events of its area, and the updates that tell it that the
// record is another.
struct IdleModule {
  static inline int idles = 0;
  static inline int recordChanges = 0;
  static void Entry(EventRecord& event, const Rect&, const Str255&, int32_t&) {
    constexpr int kUpdate = 6;
    constexpr Ticks kRecordChanged = 2;
    if (event.what == kNullEvent) ++idles;
    if (event.what == kUpdate && event.when == kRecordChanged) ++recordChanges;
  }
};

// While the entry waits, its areas have a null event at each turn, and hear once that the record
// is another.
PROCESS_TEST(RecordEntryTest, TheAreasOfTheFormIdleWhileTheEntryWaits) {
  OpenAreasForm();
  const ScopedValue module(gChartAreaEntry, &IdleModule::Entry);
  IdleModule::idles = IdleModule::recordChanges = 0;
  int idles = 0, recordChanges = 0;
  script.WaitTicks(10).Do([&] {
    idles = IdleModule::idles;
    recordChanges = IdleModule::recordChanges;
  });
  script.Type("8\tBea\t70").Click("bOK");
  EXPECT_TRUE(Enter());
  EXPECT_GE(idles, 5) << "in ten ticks";
  EXPECT_EQ(recordChanges, 1);
}

// A chart module whose area answers its start with 'e', and with 1 in the answer's second byte
// when it says that it draws itself; it counts the updates that the form's drawing sends it.
struct DrawingModule {
  static inline bool drawsItself = false;
  static inline int updates = 0;
  static void Entry(EventRecord& event, const Rect&, const Str255&, int32_t&) {
    constexpr int kStart = 20, kUpdate = 6;
    if (event.what == kStart) event.message = 'e' | (drawsItself ? 1u << 8 : 0u);
    if (event.what == kUpdate && event.when == 0) ++updates;
  }
};

// An area that says at its start that it draws itself is left to do so: the form's drawing sends
// it no update. Another is sent them.
PROCESS_TEST(RecordEntryTest, AnAreaThatDrawsItselfIsSentNoUpdatesByTheForm) {
  OpenAreasForm();
  const ScopedValue module(gChartAreaEntry, &DrawingModule::Entry);
  for (const bool drawsItself : {false, true}) {
    ASSERT_EQ(LoadCurrentRecord(kNewRecord, kPeople), kNoErr);
    DrawingModule::drawsItself = drawsItself;
    DrawingModule::updates = 0;
    script.WaitTicks(5).Type(drawsItself ? "9\tCy\t60" : "8\tBea\t70").Click("bOK");
    EXPECT_TRUE(Enter());
    EXPECT_EQ(DrawingModule::updates > 0, !drawsItself) << DrawingModule::updates;
  }
}

// A key goes first to the area with the focus, which keeps it unless it answers that it ignores it
// (112): then the form has it, and Escape cancels the entry.
struct EscapeModule {
  static inline uint32_t answer = 0;
  static void Entry(EventRecord& event, const Rect&, const Str255&, int32_t&) {
    constexpr int kStart = 20;
    constexpr uint32_t kTakesTheFocus = 'e';
    if (event.what == kStart) event.message = kTakesTheFocus;
    if (event.what == kKeyDown && answer != 0) event.message = answer;
  }
};

PROCESS_TEST(RecordEntryTest, AKeyThatTheAreaIgnoresGoesToTheForm) {
  const ScopedValue module(gChartAreaEntry, &EscapeModule::Entry);
  const struct {
    uint32_t answer;  // 0: the area keeps the key
    bool cancelled;
  } cases[] = {{112, true}, {0, false}};
  for (const auto& each : cases) {
    OpenAreasForm();
    EscapeModule::answer = each.answer;
    script.Type("8\tBea\t70").ClickAt(FormUser::At("cArea", {20, 20})).Key(kEscapeKey);
    if (!each.cancelled) script.Click("bOK");
    EXPECT_EQ(Enter(), !each.cancelled) << each.answer;
    UnloadPluginPackages();
  }
}

// The area with the focus is told when its window goes behind another and when it comes back, and
// keeps the focus throughout.
PROCESS_TEST(RecordEntryTest, AFocusedAreaHearsItsWindowGoBehindAnotherAndComeBack) {
  OpenAreasForm();
  Window* entryWindow = nullptr;
  Window* other = nullptr;
  std::vector<std::pair<bool, bool>> states;  // selected, focused
  const auto note = [&] {
    for (FormObjectRecord* object : GetWindowEntryState(entryWindow)->pageObjects) {
      if (const VariableObjectRecord* area = object->AsVariable();
          area && object->name == Str31("pArea")) {
        states.emplace_back(area->area.selected, area->area.focused);
      }
    }
  };
  script.Type("8\tBea\t70").ClickAt(FormUser::At("pArea", {20, 20}));
  script.Do([&] { entryWindow = TbxFrontWindow(); }).Do(note).Do([&] {
    other = TbxNewWindow({.bounds = Rect::FromSize({420, 100}, 100, 100), .title = "Other"});
  });
  script.WaitTicks(5).Do(note).Do([&] { TbxCloseWindow(other); }).WaitTicks(5).Do(note);
  script.Click("bOK");
  EXPECT_TRUE(Enter());
  EXPECT_THAT(states,
              ElementsAre(std::pair(true, true), std::pair(false, true), std::pair(true, true)));
}

// The Edit menu follows the field being typed in: undo while its starting text is kept, cut and
// copy only for a selection, clear and select all for any field; clear takes the selection away.
PROCESS_TEST(RecordEntryTest, TheEditMenuFollowsTheSelectionAndClearTakesItAway) {
  constexpr int kEditMenu = 262;
  enum { kUndo = 1, kCut = 3, kCopy = 4, kClear = 6, kSelectAll = 7 };
  Menu* edit = TbxNewMenu(kEditMenu, "Edit");
  TbxAppendMenu(edit, "Undo;(-;Cut;Copy;Paste;Clear;Select All;(-;Show Clipboard");
  TbxInsertMenu(edit, kAtEndOfMenuBar);
  TbxDrawMenuBar();
  // The items as the last mouse-down set them, before its menu opened.
  std::vector<std::vector<int>> seen;
  const auto note = [&] {
    std::vector<int> enabled;
    for (const int item : {kUndo, kCut, kCopy, kClear, kSelectAll}) {
      if (IsMenuItemEnabled(edit, item)) enabled.push_back(item);
    }
    seen.push_back(enabled);
  };
  std::string left;
  ASSERT_EQ(LoadCurrentRecord(0, kPeople), kNoErr);
  script.Click("name").ChooseMenu(kEditMenu, kSelectAll).Do(note);
  script.ChooseMenu(kEditMenu, kClear).Do(note).Do([&] {
    left = GetWindowEntryState(TbxFrontWindow())->activeTextEdit->text;
  });
  script.Key(kEscapeKey);
  EXPECT_FALSE(Enter());
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_THAT(seen[0], ElementsAre(kUndo, kClear, kSelectAll)) << "an insertion point";
  EXPECT_THAT(seen[1], ElementsAre(kUndo, kCut, kCopy, kClear, kSelectAll)) << "all selected";
  EXPECT_EQ(left, "");
  TbxDeleteMenu(kEditMenu);
  TbxDisposeMenu(edit);
}

}  // namespace
}  // namespace zq
