// Rows added to and taken from a person's phones (a subtable) and pets (a related table).

#include <gmock/gmock.h>

#include "formruntime/entry/entry_process.h"
#include "formruntime/entry/records/record_sync.h"
#include "formruntime/entry/records/subrecord_path.h"
#include "formruntime/entry/table_form_fixture.h"
#include "foundation/settings/cust_settings.h"
#include "platform/graphics/draw_procs.h"
#include "platform/graphics/port_guards.h"
#include "platform/ui/controls.h"
#include "platform/ui/windows.h"
#include "shell/offscreen.h"
#include "shell/process/process.h"
#include "shell/reporting/errors.h"
#include "storage/access/data_access.h"
#include "storage/access/transactions.h"
#include "storage/file/data_file.h"
#include "storage/records/record_buffer.h"
#include "storage/records/record_helpers.h"
#include "storage/records/record_load.h"
#include "storage/records/record_locks.h"
#include "storage/structure/structure.h"
#include "storage/users/users.h"
#include "support/screenshot.h"

namespace zq {
namespace {

using testing::ElementsAre;

constexpr int kPeople = 1;
constexpr int kPets = 2;
constexpr int kPhones = 3;  // the subtable field of People

class SubformRowsTest : public RecordEntryFixture {
 public:
  void EnterProcess() {
    DialogTest::EnterProcess();
    const unsigned open = kFieldEnterable | kFieldModifiable;
    FieldDescriptor owner =
        SampleField("Owner", FieldType::kLongint, open | kFieldAutomaticRelation);
    owner.relatedTable = kPeople;
    owner.relatedField = 1;
    OpenSample({{"People",
                 {SampleField("Number", FieldType::kLongint, open | kFieldIndexed),
                  SampleField("Name", FieldType::kAlpha, open),
                  SampleSubtable("Phones", {SampleField("Phone", FieldType::kAlpha, open)})},
                 1,
                 [](int32_t, SampleRow row) {
                   row.Set(1, FieldValue::Longint(7));
                   for (const char* phone : {"111", "222", "333"})
                     row.AddSubrecord(kPhones).Set(1, FieldValue::Alpha(phone));
                 }},
                {"Pets",
                 {SampleField("Name", FieldType::kAlpha, open | petNameFlags_), owner},
                 2,
                 [](int32_t record, SampleRow row) {
                   row.Set(1, FieldValue::Alpha("Pet " + std::to_string(record)));
                 }}});
    InstallForm(kPeople, peopleForm_);
    InstallForm(*TableFields(kPeople)->Subtable(kPhones), phoneForm_);
    InstallForm(kPets, petForm_);
    SelectAllRecords(kPets);
    ASSERT_EQ(LoadCurrentRecord(0, kPeople), kNoErr);
  }

 protected:
  // The subforms show two rows, under a header of one.
  static FormUser::Target Row(std::string subform, int shown) {
    return FormUser::At(std::move(subform), {150, (shown + 1) * kZoneHeight + kZoneHeight / 2});
  }

  static std::vector<std::string> Phones() {
    std::vector<std::string> phones;
    const FieldArray* fields = TableFields(kPeople)->Subtable(kPhones);
    for (const RecordPtr& subrecord : GetSubtableHandle(CurrentRecordOf(kPeople), kPhones))
      phones.push_back(GetFieldValue(fields, subrecord.get(), 1).bytes);
    return phones;
  }

  static RecordBuffer* CurrentRecordOf(int table) {
    return TableState(table).currentRecordBuffer.get();
  }

  // Opens pet 1 in a level of its own and accepts "Tom", then opens pet 0, types "Rex" and cancels,
  // and accepts the person; Enter and Escape accept and cancel.
  void RenameOnePetAndCancelTheOther() {
    const auto frontTable = [](int table) {
      return [table] {
        const EntryState* front = GetWindowEntryState(TbxFrontWindow());
        return front && front->tableNumber == table && !front->IsInSubformLevel();
      };
    };
    script.ClickAt(Row("pets", 1)).Click("bOpen").WaitUntil(frontTable(kPets), "the pet's level");
    script.Type("Tom").Key(kEnterKey).WaitUntil(frontTable(kPeople), "back in the form");
    script.WaitTicks(TbxGetDblTime() + 1).ClickAt(Row("pets", 0)).Click("bOpen");
    script.WaitUntil(frontTable(kPets), "the other pet").Type("Rex").Key(kTabKey).Key(kEscapeKey);
    script.WaitUntil(frontTable(kPeople), "back again").Click("bOK");
  }

  int16_t peopleForm_ = 20105;
  int16_t phoneForm_ = 20106;
  int16_t petForm_ = 20102;
  unsigned petNameFlags_ = 0;
};

PROCESS_TEST(SubformRowsTest, ANewPhoneComesLastAndShowsAtTheBottom) {
  const SubformArea* phones = nullptr;
  script.ClickAt(Row("phones", 0)).Click("bAdd").Type("444");
  script.Do([&] { phones = &GetWindowEntryState(TbxFrontWindow())->subformAreas.at(0); });
  script.Screenshot("subform_rows").WaitUntil([&] { return phones->firstRow == 2; }, "scrolled");
  script.Click("bOK");
  EXPECT_TRUE(Enter(kPeople));
  Reopen();
  ASSERT_EQ(LoadCurrentRecord(0, kPeople), kNoErr);
  EXPECT_THAT(Phones(), ElementsAre("111", "222", "333", "444"));
  ExpectCleanDataFile();
}

// The texts that a window draws.
struct DrawnTexts : DrawProcs {
  void TextProc(std::string_view text, const TextScale& scale) override {
    drawn.emplace_back(text);
    DrawProcs::TextProc(text, scale);
  }
  std::vector<std::string> drawn;
};

// The pets of a person whose table another entry of the process holds show as an empty frame,
// without even their header, while the phones show as ever; once the table is free again the pets
// show too.
PROCESS_TEST(SubformRowsTest, PetsThatAnotherEntryHoldsShowNothing) {
  // The scripted user's steps run in a process of their own.
  ProcessRecord& entering = *gCurrentProcess;
  DrawnTexts spy;
  std::vector<std::vector<std::string>> seen;
  Window* window = nullptr;
  int16_t offscreen = 0;
  const auto look = [&](bool held) {
    script
        .Do([&, held] {
          entering.State<EntryProcessState>().tablesInEntry[kPets] = held;
          spy.drawn.clear();
          const ScopedPort port(window);
          TbxInvalRect(window->portRect);
        })
        .WaitUntil([&] { return !spy.drawn.empty(); }, "the form drawn")
        .Do([&] { seen.push_back(spy.drawn); });
  };
  script.Do([&] {
    window = TbxFrontWindow();
    offscreen = SetOffscreenMode(kOffscreenNever);
    window->procs = &spy;
  });
  look(true);
  look(false);
  script
      .Do([&] {
        window->procs = nullptr;
        SetOffscreenMode(offscreen);
      })
      .Click("bOK");
  EXPECT_TRUE(Enter(kPeople));
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_THAT(seen[0], testing::Contains("111"));
  EXPECT_THAT(seen[0], testing::Not(testing::Contains("Pet")));
  EXPECT_THAT(seen[1], testing::Contains("111"));
  EXPECT_THAT(seen[1], testing::Contains("Pet"));
}

PROCESS_TEST(SubformRowsTest, ARemovedPhoneIsGoneOnceTheRecordIsSaved) {
  script.ClickAt(Row("phones", 1)).Click("bRemove").Click("bOK");
  EXPECT_TRUE(Enter(kPeople));
  Reopen();
  ASSERT_EQ(LoadCurrentRecord(0, kPeople), kNoErr);
  EXPECT_THAT(Phones(), ElementsAre("111", "333"));
  ExpectCleanDataFile();
}

// Rows of subtables within subtables go six levels deep: a seventh is refused, and the path is
// left as it was.
PROCESS_TEST(SubformRowsTest, TheSubrecordPathGoesSixLevelsDeepAndNoFurther) {
  SubrecordPath& path = EntryProcess().subrecordPath;
  ASSERT_TRUE(path.empty());
  for (int field = 1; field <= 6; ++field) EXPECT_TRUE(PushRelation(field)) << field;
  EXPECT_FALSE(PushRelation(7));
  EXPECT_EQ(path, (SubrecordPath{1, 2, 3, 4, 5, 6}));
  {
    const ScopedRelation seventh(7);
    EXPECT_FALSE(seventh.Pushed());
  }
  EXPECT_EQ(path.size(), 6u);
  for (int level = 0; level < 6; ++level) PopRelation();
  EXPECT_TRUE(path.empty());
}

PROCESS_TEST(SubformRowsTest, ANewPetBelongsToThePersonAndAnOldOneCanGo) {
  script.ClickAt(Row("pets", 0)).Click("bAdd").Type("Rex").Click("bOK");
  EXPECT_TRUE(Enter(kPeople));
  EXPECT_THAT(Selected(kPets), ElementsAre(0, 1, 2));
  EXPECT_EQ(ValueOf(kPets, 2, 1), FieldValue::Alpha("Rex"));
  EXPECT_EQ(ValueOf(kPets, 2, 2), FieldValue::Longint(7));

  script.ClickAt(Row("pets", 0)).Click("bRemove").Click("bOK");
  EXPECT_TRUE(Enter(kPeople));
  EXPECT_THAT(Selected(kPets), ElementsAre(1, 2));
  EXPECT_FALSE(FetchRecord(0, kPets).exists);
  ExpectCleanDataFile();
}

// A pet is not added for one who may not add pets, nor where the data file has no room for it, and
// one that another process holds is not removed: the user is told each time, and the pets stay.
PROCESS_TEST(SubformRowsTest, APetThatCannotBeAddedOrRemovedLeavesThePetsAsTheyWere) {
  constexpr StringItem kAddingRefused{160, 5};
  constexpr StringItem kRecordLocked{154, 2};
  const int other = gCurrentProcess->processNumber + 1;
  const Ticks apart = TbxGetDblTime() + 1;
  const ScopedValue everyone(gAllAccess, false);
  int16_t& addGroup = gTableAccess.tables[kPets].addGroup;
  const ScopedValue anyone(addGroup, addGroup);
  script.Do([&] { addGroup = 1; }).ClickAt(Row("pets", 0)).Click("bAdd");
  script.Do([&] { addGroup = 0; });
  script.Do([] {
    DataFileInUse().file->segments[1].maximumSize = DataFileInUse().file->segments[1].size;
  });
  script.WaitTicks(apart).ClickAt(Row("pets", 0)).Click("bAdd");
  script.Do([] { DataFileInUse().file->segments[1].maximumSize = 0; });
  script.WaitTicks(apart).ClickAt(Row("pets", 1)).Do([&] { SetRecordLockOwner(kPets, 1, other); });
  script.Click("bRemove").Click("bOK");
  EXPECT_TRUE(Enter(kPeople));
  SetRecordLockOwner(kPets, 1, kNoProcess);
  for (const StringItem told : {kAddingRefused, kRecordLocked})
    EXPECT_FALSE(GetIndexedString(told).ToString().empty()) << told.list << " " << told.item;
  EXPECT_THAT(user.alerts, testing::Contains(GetIndexedString(kAddingRefused).ToString()));
  EXPECT_THAT(user.alerts, testing::Contains(GetIndexedString(kRecordLocked).ToString()));
  EXPECT_THAT(user.ErrorCodes(), testing::Contains(kErrNoRoomForRecord));
  EXPECT_THAT(user.ErrorCodes(), testing::Not(testing::Contains(kErrAccessRefused)))
      << "the adding refused is told once, by its alert";
  EXPECT_THAT(Selected(kPets), ElementsAre(0, 1));
  EXPECT_EQ(TableRecordCount(kPets), 2);
  EXPECT_TRUE(FetchRecord(1, kPets).exists);
  ExpectCleanDataFile();
}

// A pet that the user may not delete stays in its row: the refusal is reported as such, not as a
// pet that another process holds.
PROCESS_TEST(SubformRowsTest, APetThatMayNotBeDeletedStaysInItsRow) {
  constexpr StringItem kRecordLocked{154, 2};
  const ScopedValue group(gTableAccess.tables[kPets].deleteGroup, int16_t(1));
  const ScopedValue everyone(gAllAccess, false);
  script.ClickAt(Row("pets", 0)).Click("bRemove").Click("bOK");
  EXPECT_TRUE(Enter(kPeople));
  EXPECT_THAT(user.ErrorCodes(), testing::Contains(kErrAccessRefused));
  EXPECT_THAT(user.alerts,
              testing::Not(testing::Contains(GetIndexedString(kRecordLocked).ToString())));
  EXPECT_THAT(Selected(kPets), ElementsAre(0, 1));
  ExpectCleanDataFile();
}

// While the pets may not be written, a click on a pet's row leaves nothing in focus and one below
// the rows opens no new pet; once they may, the first enters the row and the second opens one.
PROCESS_TEST(SubformRowsTest, ARowThatMayNotBeEnteredTakesNoFocusAndOpensNoNewRow) {
  const Ticks apart = TbxGetDblTime() + 1;
  bool& readOnly = TableState(kPets).readOnly;
  const ScopedValue writable(readOnly, false);
  std::vector<bool> focused;
  std::vector<int> rows;
  const auto note = [&] {
    focused.push_back(entry.currentObject != nullptr);
    rows.push_back(entry.subformAreas.at(1).rowCount);
  };
  script.Do([&] { readOnly = true; }).ClickAt(Row("pets", 0)).Do(note);
  script.WaitTicks(apart).ClickAt(Row("pets", 2)).Do(note);
  script.Do([&] { readOnly = false; }).WaitTicks(apart).ClickAt(Row("pets", 0)).Do(note);
  script.WaitTicks(apart).ClickAt(Row("pets", 2)).Do(note);
  PrepareEntry(kPeople);
  RunScript();
  TbxCloseWindow(entry.window);
  ASSERT_EQ(rows.size(), 4u);
  EXPECT_THAT(focused, ElementsAre(false, false, true, false));
  EXPECT_EQ(rows[1], 2) << "no new pet while they may not be written";
  EXPECT_NE(rows[3], 2) << "the new pet's row, once they may";
}

// A row opened in a level of its own: what is accepted there stays, and what is cancelled leaves
// the subrecord as it was, new rows included.
PROCESS_TEST(SubformRowsTest, AnOpenedRowKeepsWhatIsAcceptedAndForgetsWhatIsCancelled) {
  const ScopedValue accept(gCust.acceptKey, CustKey{kEnterKey, 0});
  const ScopedValue cancel(gCust.cancelKey, CustKey{kEscapeKey, 0});
  const auto backInForm = [] {
    const EntryState* front = GetWindowEntryState(TbxFrontWindow());
    return front && front->tableFields == TableFields(kPeople) && !front->IsInSubformLevel();
  };
  const auto inLevel = [] {
    const EntryState* front = GetWindowEntryState(TbxFrontWindow());
    return front && front->tableFields == TableFields(kPeople)->Subtable(kPhones);
  };
  // The script runs outside the entry's process: it looks at the records through the window.
  const auto phoneIs = [](int row, std::string text) {
    return [row, text] {
      const EntryState* front = GetWindowEntryState(TbxFrontWindow());
      const FieldArray* fields = TableFields(kPeople)->Subtable(kPhones);
      if (!front) return false;
      if (front->tableFields == fields && row < 0)
        return GetFieldValue(fields, front->recordHandle, 1).bytes == text;
      const SubrecordList& phones = GetSubtableHandle(front->recordHandle, kPhones);
      return row >= 0 && row < std::ssize(phones) &&
             GetFieldValue(fields, phones[row].get(), 1).bytes == text;
    };
  };
  constexpr int kOpenRow = -1;
  script.ClickAt(Row("phones", 0)).Click("bOpen").WaitUntil(inLevel, "the row's level");
  script.Screenshot("subform_row_level").Type("1119").Key(kEnterKey);
  script.WaitUntil(backInForm, "back in the form").WaitUntil(phoneIs(0, "1119"), "kept");
  script.ClickAt(Row("phones", 1)).Click("bOpen").WaitUntil(inLevel, "the second row");
  // Tab stores the value in the subrecord, before the cancel.
  script.Type("2228").Key(kTabKey).WaitUntil(phoneIs(kOpenRow, "2228"), "stored").Key(kEscapeKey);
  script.WaitUntil(backInForm, "back again").WaitUntil(phoneIs(1, "222"), "restored");
  // With one phone left, a double click below it opens a new row, which a cancel takes away again.
  const Ticks apart = TbxGetDblTime() + 1;
  script.WaitTicks(apart).ClickAt(Row("phones", 1)).Click("bRemove");
  script.WaitTicks(apart).ClickAt(Row("phones", 1)).Click("bRemove");
  script.WaitTicks(apart).DoubleClickAt(Row("phones", 1)).WaitUntil(inLevel, "a new row");
  script.Type("555").Key(kTabKey).WaitUntil(phoneIs(kOpenRow, "555"), "typed").Key(kEscapeKey);
  script.WaitUntil(backInForm, "back once more")
      .WaitUntil(
          [] {
            return GetSubtableHandle(GetWindowEntryState(TbxFrontWindow())->recordHandle, kPhones)
                       .size() == 1;
          },
          "the new one gone");
  script.Click("bOK");
  EXPECT_TRUE(Enter(kPeople));
  Reopen();
  ASSERT_EQ(LoadCurrentRecord(0, kPeople), kNoErr);
  EXPECT_THAT(Phones(), ElementsAre("1119"));
  ExpectCleanDataFile();
}

// A pet opened in a level of its own is saved when the level is accepted, and left as it was when
// the level is cancelled.
PROCESS_TEST(SubformRowsTest, AnOpenedPetIsSavedOnAcceptAndLeftAloneOnCancel) {
  const ScopedValue accept(gCust.acceptKey, CustKey{kEnterKey, 0});
  const ScopedValue cancel(gCust.cancelKey, CustKey{kEscapeKey, 0});
  RenameOnePetAndCancelTheOther();
  EXPECT_TRUE(Enter(kPeople));
  EXPECT_THAT(Selected(kPets), ElementsAre(0, 1));
  EXPECT_EQ(ValueOf(kPets, 1, 1), FieldValue::Alpha("Tom"));
  EXPECT_EQ(ValueOf(kPets, 0, 1), FieldValue::Alpha("Pet 0"));
  ExpectCleanDataFile();
}

// Where each row's entry runs in a transaction of its own, an accepted pet is there for good and a
// cancelled one is left as it was; no transaction stays open.
PROCESS_TEST(SubformRowsTest, UnderEntryTransactionsAnOpenedPetIsValidatedOrCancelled) {
  const ScopedValue transactions(gTableAccess.options,
                                 uint16_t(gTableAccess.options | kStructureEntryTransactions));
  const ScopedValue accept(gCust.acceptKey, CustKey{kEnterKey, 0});
  const ScopedValue cancel(gCust.cancelKey, CustKey{kEscapeKey, 0});
  RenameOnePetAndCancelTheOther();
  EXPECT_TRUE(Enter(kPeople));
  EXPECT_FALSE(InTransaction());
  Reopen();
  EXPECT_EQ(ValueOf(kPets, 1, 1), FieldValue::Alpha("Tom"));
  EXPECT_EQ(ValueOf(kPets, 0, 1), FieldValue::Alpha("Pet 0"));
  ExpectCleanDataFile();
}

// Tab into the phones enters their first row, scrolling the subform back to its top.
PROCESS_TEST(SubformRowsTest, TabbingIntoASubformEntersItsFirstRow) {
  const SubformArea* phones = nullptr;
  script.ClickAt(Row("phones", 0)).Click("bAdd").Type("444");
  script.Do([&] { phones = &GetWindowEntryState(TbxFrontWindow())->subformAreas.at(0); });
  script.WaitUntil([&] { return phones->firstRow == 2; }, "scrolled down");
  script.Click("name").Key(kTabKey).WaitUntil([&] { return phones->firstRow == 0; }, "at the top");
  script.Type("999").Key(kTabKey).Click("bOK");
  EXPECT_TRUE(Enter(kPeople));
  Reopen();
  ASSERT_EQ(LoadCurrentRecord(0, kPeople), kNoErr);
  EXPECT_THAT(Phones(), ElementsAre("999", "222", "333", "444"));
  ExpectCleanDataFile();
}

// The entry is closed while a row is open in a level of its own, as the end of its window closes
// it: the row is left as a cancel would leave it, and the entry is out of the level.
PROCESS_TEST(SubformRowsTest, AnEntryClosedUnderAnOpenPhoneLeavesThePhoneAsItWas) {
  const auto inLevel = [this] {
    return entry.subformState && entry.subformState->entryStarted() &&
           entry.subformState->tableFields == TableFields(kPeople)->Subtable(kPhones);
  };
  PrepareEntry(kPeople);
  script.ClickAt(Row("phones", 0)).Click("bOpen").WaitUntil(inLevel, "the phone's level");
  script.Type("1119").Key(kTabKey);
  RunScript();
  ASSERT_TRUE(entry.IsInSubformLevel());
  EXPECT_EQ(Phones().front(), "1119");  // typed into the phone itself
  SendEntryEvent(entry, kEntryCloseEvent);
  EXPECT_FALSE(entry.IsInSubformLevel());
  EXPECT_THAT(Phones(), ElementsAre("111", "222", "333"));
  EXPECT_TRUE(EntryProcess().subrecordPath.empty());
  TbxCloseWindow(entry.window);
}

PROCESS_TEST(SubformRowsTest, AnEntryClosedUnderAnOpenPetSavesNothing) {
  const auto inLevel = [this] {
    return entry.subformState && entry.subformState->entryStarted() &&
           entry.subformState->tableNumber == kPets;
  };
  PrepareEntry(kPeople);
  script.ClickAt(Row("pets", 0)).Click("bOpen").WaitUntil(inLevel, "the pet's level");
  script.Type("Tom").Key(kTabKey);
  RunScript();
  ASSERT_TRUE(entry.IsInSubformLevel());
  SendEntryEvent(entry, kEntryCloseEvent);
  EXPECT_FALSE(entry.IsInSubformLevel());
  EXPECT_FALSE(TableState(kPets).recordLoaded);
  EXPECT_EQ(ValueOf(kPets, 0, 1), FieldValue::Alpha("Pet 0"));
  TbxCloseWindow(entry.window);
  ExpectCleanDataFile();
}

// A phone is being typed when the person's phones change under it, as a method changes them: the
// typing is given up, and the rows are counted again from the top.
PROCESS_TEST(SubformRowsTest, TypingInARowIsGivenUpWhenItsRowsChangeUnderIt) {
  PrepareEntry(kPeople);
  Window* other = nullptr;
  script.ClickAt(Row("phones", 0)).Type("9").Do([&] {
    ASSERT_NE(entry.activeTextEdit, nullptr);
    ASSERT_NE(AddSubrecord(*entry.tableFields, *entry.recordHandle, kPhones), nullptr);
    // Another window comes to the front and goes, and the entry hears of it.
    other = TbxNewWindow({.bounds = Rect::FromSize({400, 100}, 100, 100), .title = "Other"});
  });
  script.WaitTicks(5).Do([&] { TbxCloseWindow(other); }).WaitTicks(5);
  RunScript();
  const SubformArea& phones = entry.subformAreas.at(0);
  EXPECT_EQ(entry.activeTextEdit, nullptr);
  EXPECT_EQ(entry.currentObject, nullptr);
  EXPECT_EQ(phones.rowCount, 4);
  EXPECT_EQ(phones.firstRow, 0);
  EXPECT_EQ(Phones().front(), "111");
  TbxCloseWindow(entry.window);
}

class UniquePetNamesTest : public SubformRowsTest {
 public:
  UniquePetNamesTest() { petNameFlags_ = kFieldIndexed | kFieldUnique; }
};

// The first pet's row is given the name of the second, which its field refuses: neither the Add
// button nor the key that adds a row adds one to either subform, the row stays the current one,
// and the cancel leaves the pets as they were.
PROCESS_TEST(UniquePetNamesTest, AddingARowWhileTheFieldRefusesToBeLeftAddsNone) {
  const ScopedValue cancel(gCust.cancelKey, CustKey{kEscapeKey, 0});
  const ScopedValue adding(gCust.addRowKey, CustKey{'+', kCommandKey});
  struct Moment {
    std::vector<int> rows;
    bool inRow = false;
  };
  std::vector<Moment> moments;
  const auto note = [&] {
    const EntryState& front = *GetWindowEntryState(TbxFrontWindow());
    Moment& moment = moments.emplace_back();
    for (const SubformArea& area : front.subformAreas) moment.rows.push_back(area.rowCount);
    moment.inRow =
        front.currentSubform == front.subformAreas.at(1).object && front.currentObject != nullptr;
  };
  script.ClickAt(Row("pets", 0)).Key(kBackspaceKey).Type("1");
  script.Click("bAdd").WaitTicks(10).Do(note).Key('+', kCommandKey).WaitTicks(10).Do(note);
  script.Key(kEscapeKey);
  EXPECT_FALSE(Enter(kPeople));
  EXPECT_THAT(user.alerts, testing::Contains(testing::HasSubstr("unique")));
  ASSERT_EQ(moments.size(), 2u);
  for (const Moment& moment : moments) {
    EXPECT_THAT(moment.rows, ElementsAre(3, 2));
    EXPECT_TRUE(moment.inRow);
  }
  EXPECT_THAT(Selected(kPets), ElementsAre(0, 1));
  EXPECT_EQ(TableRecordCount(kPets), 2);
  EXPECT_EQ(ValueOf(kPets, 0, 1), FieldValue::Alpha("Pet 0"));
  ExpectCleanDataFile();
}

class OnePhoneRowTest : public SubformRowsTest {
 public:
  OnePhoneRowTest() { peopleForm_ = 20125; }
};

// Where the phones have room for one row only, a new phone scrolls them until it is the row shown.
PROCESS_TEST(OnePhoneRowTest, ANewPhoneIsTheOneRowShown) {
  int first = -1;
  script.ClickAt(Row("phones", 0)).Click("bAdd").Type("444").Do([&] {
    first = GetWindowEntryState(TbxFrontWindow())->subformAreas.at(0).firstRow;
  });
  script.Click("bOK");
  EXPECT_TRUE(Enter(kPeople));
  EXPECT_EQ(first, 3);
  Reopen();
  ASSERT_EQ(LoadCurrentRecord(0, kPeople), kNoErr);
  EXPECT_THAT(Phones(), ElementsAre("111", "222", "333", "444"));
  ExpectCleanDataFile();
}

class PhoneAndAHalfTest : public SubformRowsTest {
 public:
  PhoneAndAHalfTest() { peopleForm_ = 20116; }
};

// A page of the phones is the one whole row that shows: the bar's track pages by one row, and no
// further than the last phone.
PROCESS_TEST(PhoneAndAHalfTest, ThePhonesBarPagesByTheOneWholeRowShown) {
  std::vector<int> firstRows;
  const auto phones = [] { return &GetWindowEntryState(TbxFrontWindow())->subformAreas.at(0); };
  // In the track, just above the down arrow: under the thumb wherever the rows are.
  const auto track = [&] {
    const Rect bar = phones()->scrollBar->rect;
    return std::optional(TbxFrontWindow()->ToGlobal(bar.BottomRight() - Point{8, 18}));
  };
  for (int click = 0; click < 3; ++click) {
    script.ClickAt(track).Do([&] { firstRows.push_back(phones()->firstRow); });
  }
  script.Click("bOK");
  EXPECT_TRUE(Enter(kPeople));
  EXPECT_THAT(firstRows, ElementsAre(1, 2, 2));
}

class ShownPetsTest : public SubformRowsTest {
 public:
  ShownPetsTest() { peopleForm_ = 20123; }
};

// A click on a row of a subform that is only looked at selects the row and loads its record; the
// same click again keeps it, and one below the rows selects nothing; a click on the header, above
// the rows, leaves the selection as it was.
PROCESS_TEST(ShownPetsTest, AClickSelectsARowOfASubformThatIsOnlyShown) {
  struct Moment {
    int selected;
    int current;
    bool loaded;
    bool operator==(const Moment&) const = default;
  };
  std::vector<Moment> moments;
  const auto note = [&] {
    const SubformArea& pets = GetWindowEntryState(TbxFrontWindow())->subformAreas.at(0);
    moments.push_back({pets.selectedRow, pets.currentRow, pets.currentRecord != nullptr});
  };
  const Ticks apart = TbxGetDblTime() + 1;
  script.ClickAt(Row("pets", 1)).Do(note);
  script.WaitTicks(apart).ClickAt(Row("pets", 0)).Do(note);
  script.WaitTicks(apart).ClickAt(Row("pets", 0)).Do(note);
  script.WaitTicks(apart).ClickAt(Row("pets", 2)).Do(note);
  script.WaitTicks(apart).ClickAt(Row("pets", 1)).Do(note);
  script.WaitTicks(apart).ClickAt(Row("pets", -1)).Do(note).Click("bOK");
  EXPECT_TRUE(Enter(kPeople));
  EXPECT_THAT(moments,
              ElementsAre(Moment{2, 1, true}, Moment{1, 0, true}, Moment{1, 0, true},
                          Moment{0, kNoRow, false}, Moment{2, 1, true}, Moment{2, 1, true}));
  EXPECT_THAT(Selected(kPets), ElementsAre(0, 1));
}

class ShownPhonesTest : public SubformRowsTest {
 public:
  ShownPhonesTest() { peopleForm_ = 20130; }
};

// The same with a subtable: a click on a phone makes it the row's current subrecord, and one below
// the rows leaves none.
PROCESS_TEST(ShownPhonesTest, AClickMakesThePhoneOfItsRowCurrent) {
  std::vector<std::pair<int, std::string>> moments;
  const auto note = [&] {
    const SubformArea& phones = GetWindowEntryState(TbxFrontWindow())->subformAreas.at(0);
    const RecordBuffer* current = phones.currentRecord;
    moments.emplace_back(
        phones.selectedRow,
        current ? GetFieldValue(TableFields(kPeople)->Subtable(kPhones), current, 1).bytes
                : "none");
  };
  const Ticks apart = TbxGetDblTime() + 1;
  script.ClickAt(Row("phones", 1)).Do(note);
  script.WaitTicks(apart).ClickAt(Row("phones", 2)).Do(note);
  script.WaitTicks(apart).ClickAt(Row("phones", 3)).Do(note).Click("bOK");
  EXPECT_TRUE(Enter(kPeople));
  EXPECT_THAT(moments,
              ElementsAre(std::pair(2, std::string("222")), std::pair(3, std::string("333")),
                          std::pair(0, std::string("none"))));
}

class OpenedPetsTest : public SubformRowsTest {
 public:
  OpenedPetsTest() { peopleForm_ = 20124; }
};

// A double click below the last pet opens a new pet in a level of its own: accepted, it belongs to
// the person and joins the pets shown; cancelled, nothing is added.
PROCESS_TEST(OpenedPetsTest, ANewPetOpenedBelowTheRowsJoinsTheSelectionWhenAccepted) {
  const ScopedValue accept(gCust.acceptKey, CustKey{kEnterKey, 0});
  const ScopedValue cancel(gCust.cancelKey, CustKey{kEscapeKey, 0});
  const auto newPetShown = [] {
    const EntryState* front = GetWindowEntryState(TbxFrontWindow());
    return front && front->tableNumber == kPets && front->recordNumber == kNewRecord;
  };
  const auto backInForm = [] {
    const EntryState* front = GetWindowEntryState(TbxFrontWindow());
    return front && front->tableNumber == kPeople && !front->IsInSubformLevel();
  };
  ResetSelection(kPets, 1);
  SetSelectedRecord(0, kPets, 0);
  script.DoubleClickAt(Row("pets", 1)).WaitUntil(newPetShown, "a new pet");
  script.Type("Tom").Key(kEscapeKey).WaitUntil(backInForm, "back after the cancel");
  script.WaitTicks(TbxGetDblTime() + 1).DoubleClickAt(Row("pets", 1));
  script.WaitUntil(newPetShown, "another new pet").Type("Rex").Key(kEnterKey);
  script.WaitUntil(backInForm, "back after the accept").Click("bOK");
  EXPECT_TRUE(Enter(kPeople));
  EXPECT_THAT(Selected(kPets), ElementsAre(0, 2));
  EXPECT_EQ(TableRecordCount(kPets), 3);
  EXPECT_EQ(ValueOf(kPets, 2, 1), FieldValue::Alpha("Rex"));
  EXPECT_EQ(ValueOf(kPets, 2, 2), FieldValue::Longint(7)) << "the person's number";
  ExpectCleanDataFile();
}

class OpenedUniquePetsTest : public SubformRowsTest {
 public:
  OpenedUniquePetsTest() {
    peopleForm_ = 20124;
    petNameFlags_ = kFieldIndexed | kFieldUnique;
  }
};

// The first pet is given the second one's name, which its field refuses: a double click on the
// second pet then opens no row, and the first stays the current one.
PROCESS_TEST(OpenedUniquePetsTest, ADoubleClickWhileTheFieldRefusesToBeLeftOpensNoRow) {
  const ScopedValue cancel(gCust.cancelKey, CustKey{kEscapeKey, 0});
  bool opened = true, inFirstRow = false;
  script.ClickAt(Row("pets", 0)).Key(kBackspaceKey).Type("1");
  script.WaitTicks(TbxGetDblTime() + 1).DoubleClickAt(Row("pets", 1)).WaitTicks(10).Do([&] {
    const EntryState& front = *GetWindowEntryState(TbxFrontWindow());
    opened = front.tableNumber == kPets;
    inFirstRow = !opened && front.currentSubform == front.subformAreas.at(0).object &&
                 CurrentSubformRow(front, front.subformAreas.at(0)) == 0;
  });
  script.Key(kEscapeKey);
  EXPECT_FALSE(Enter(kPeople));
  EXPECT_THAT(user.alerts, testing::Contains(testing::HasSubstr("unique")));
  EXPECT_FALSE(opened);
  EXPECT_TRUE(inFirstRow);
  EXPECT_EQ(ValueOf(kPets, 0, 1), FieldValue::Alpha("Pet 0"));
  ExpectCleanDataFile();
}

// The pets have two forms: the subform shows them by the second and names the first as the one
// that an opened row runs.
class NamedPetFormsTest : public SubformRowsTest {
 public:
  static constexpr int16_t kPeopleNamingPetForms = 20129, kPetCard = 20122;
  NamedPetFormsTest() { peopleForm_ = kPeopleNamingPetForms; }
  void EnterProcess() {
    SubformRowsTest::EnterProcess();
    InstallForms(*TableFields(kPets), {{"Card", kPetCard}, {"Rows", petForm_}}, 2, 2);
  }
};

// The rows are drawn by the form that the subform names for them, and an opened row runs the
// one that it names for input, even where that is the table's first form.
PROCESS_TEST(NamedPetFormsTest, AnOpenedPetRunsTheFormThatTheSubformNames) {
  const ScopedValue accept(gCust.acceptKey, CustKey{kEnterKey, 0});
  const auto front = [] { return GetWindowEntryState(TbxFrontWindow()); };
  const auto inPetsLevel = [&] { return front() && front()->tableNumber == kPets; };
  const auto backInForm = [&] {
    return front() && front()->tableNumber == kPeople && !front()->IsInSubformLevel();
  };
  int16_t shownBy = 0;
  int16_t openedIn = 0;
  script.Do([&] { shownBy = front()->subformAreas.at(0).formId; });
  script.ClickAt(Row("pets", 0)).Click("bOpen").WaitUntil(inPetsLevel, "the pet's level");
  script.Do([&] { openedIn = front()->formId; });
  script.Key(kEnterKey).WaitUntil(backInForm, "back in the form").Click("bOK");
  EXPECT_TRUE(Enter(kPeople));
  EXPECT_EQ(shownBy, petForm_);
  EXPECT_EQ(openedIn, kPetCard);
  ExpectCleanDataFile();
}

// A subtable may be the first field of its table: an opened line goes to the lines before it as
// to those after it.
class FirstFieldLinesTest : public RecordEntryFixture {
 public:
  void EnterProcess() {
    DialogTest::EnterProcess();
    const unsigned open = kFieldEnterable | kFieldModifiable;
    OpenSample({{"Lists",
                 {SampleSubtable("Lines", {SampleField("Line", FieldType::kAlpha, open)}),
                  SampleField("Title", FieldType::kAlpha, open)},
                 1,
                 [](int32_t, SampleRow row) {
                   for (const char* line : {"one", "two", "three"})
                     row.AddSubrecord(1).Set(1, FieldValue::Alpha(line));
                 }}});
    InstallForm(1, 20128);
    InstallForm(*TableFields(1)->Subtable(1), 20121);
    ASSERT_EQ(LoadCurrentRecord(0, 1), kNoErr);
  }

 protected:
  static std::function<bool()> LineShown(std::string text) {
    return [text] {
      const EntryState* front = GetWindowEntryState(TbxFrontWindow());
      const FieldArray* fields = TableFields(1)->Subtable(1);
      return front && front->tableFields == fields &&
             GetFieldValue(fields, front->recordHandle, 1).bytes == text;
    };
  }
};

PROCESS_TEST(FirstFieldLinesTest, AnOpenedLineMovesBackAsWellAsOn) {
  script.ClickAt(FormUser::At("lines", {150, kZoneHeight + kZoneHeight / 2})).Click("bOpen");
  script.WaitUntil(LineShown("one"), "the first line");
  script.Click("bLast").WaitUntil(LineShown("three"), "the last");
  script.Click("bPrevious").WaitUntil(LineShown("two"), "the one before");
  script.Click("bFirst").WaitUntil(LineShown("one"), "the first again");
  script.Click("bOK").Click("bOK");
  EXPECT_TRUE(Enter(1));
}

// The rows' forms here have buttons under the row, which only an opened row shows: they move it to
// another row, delete it and turn its page.
class SubformLevelTest : public SubformRowsTest {
 public:
  SubformLevelTest() {
    phoneForm_ = 20121;
    petForm_ = 20122;
  }

 protected:
  static const EntryState* Front() { return GetWindowEntryState(TbxFrontWindow()); }
  static bool BackInForm() {
    const EntryState* front = Front();
    return front && front->tableNumber == kPeople && !front->IsInSubformLevel() &&
           front->tableFields == TableFields(kPeople);
  }
  // The opened row shows this phone.
  static std::function<bool()> PhoneShown(std::string text, int page = 1) {
    return [text, page] {
      const EntryState* front = Front();
      const FieldArray* fields = TableFields(kPeople)->Subtable(kPhones);
      return front && front->tableFields == fields && front->currentPage == page &&
             GetFieldValue(fields, front->recordHandle, 1).bytes == text;
    };
  }
  // The opened row shows this pet.
  static std::function<bool()> PetShown(int32_t record) {
    return [record] {
      const EntryState* front = Front();
      return front && front->tableNumber == kPets && front->recordNumber == record;
    };
  }
  // What the opened row of the first pet shows after it is renamed at length, with no room left
  // for it in the data file, and `button` is clicked; the entry is then cancelled and left, and
  // the refusal and the first pet's stored name are checked.
  struct AfterNoRoom {
    bool onFirstPet = false;
    std::string shown;
  };
  AfterNoRoom RenameFirstPetWithoutRoom(const std::string& longName, std::string_view button) {
    AfterNoRoom after;
    script.ClickAt(Row("pets", 0)).Click("bOpen").WaitUntil(PetShown(0), "the first pet");
    script.Do([] {
      DataFileInUse().file->segments[1].maximumSize = DataFileInUse().file->segments[1].size + 1024;
    });
    script.Type(longName).Key(kTabKey).Click(std::string(button)).WaitTicks(10).Do([&] {
      after.onFirstPet = PetShown(0)();
      if (const EntryState* front = Front(); front && front->recordHandle)
        after.shown = GetFieldValue(TableFields(kPets), front->recordHandle, 1).bytes;
    });
    script.Click("bCancel").WaitUntil(BackInForm, "back in the form").Click("bOK");
    EXPECT_TRUE(Enter(kPeople));
    EXPECT_THAT(user.ErrorCodes(), testing::Contains(kErrNoRoomForRecord));
    DataFileInUse().file->segments[1].maximumSize = 0;
    EXPECT_THAT(Selected(kPets), ElementsAre(0, 1));
    EXPECT_EQ(ValueOf(kPets, 0, 1), FieldValue::Alpha("Pet 0"));
    return after;
  }
};

// The buttons of an opened row go through the phones in their order; what was typed in one stays
// in it when the row moves on.
PROCESS_TEST(SubformLevelTest, AnOpenedPhoneMovesToTheOtherPhones) {
  script.ClickAt(Row("phones", 0)).Click("bOpen").WaitUntil(PhoneShown("111"), "the first");
  script.Click("bNext").WaitUntil(PhoneShown("222"), "the second");
  script.Type("2228").Key(kTabKey).Click("bNext").WaitUntil(PhoneShown("333"), "the third");
  script.Click("bFirst").WaitUntil(PhoneShown("111"), "the first again");
  script.Click("bPrevious").Click("bFirst").WaitTicks(10);
  script.WaitUntil(PhoneShown("111"), "still the first");
  script.Click("bLast").WaitUntil(PhoneShown("333"), "the last");
  script.Click("bNext").Click("bLast").WaitTicks(10).WaitUntil(PhoneShown("333"), "still the last");
  script.Click("bPrevious").WaitUntil(PhoneShown("2228"), "the changed one");
  script.Click("bOK").WaitUntil(BackInForm, "back in the form").Click("bOK");
  EXPECT_TRUE(Enter(kPeople));
  Reopen();
  ASSERT_EQ(LoadCurrentRecord(0, kPeople), kNoErr);
  EXPECT_THAT(Phones(), ElementsAre("111", "2228", "333"));
  ExpectCleanDataFile();
}

// A phone's level runs on the person's table, which is in entry already: closing the level leaves
// that table in entry until the person's own entry ends.
PROCESS_TEST(SubformLevelTest, AClosedPhoneLeavesThePersonsTableInEntry) {
  std::vector<bool> inEntry;
  // The scripted user's steps run in a process of their own.
  ProcessRecord& entering = *gCurrentProcess;
  const auto note = [&] {
    inEntry.push_back(entering.State<EntryProcessState>().tablesInEntry[kPeople]);
  };
  script.Do(note).ClickAt(Row("phones", 0)).Click("bOpen");
  script.WaitUntil(PhoneShown("111"), "the phone").Do(note);
  script.Click("bOK").WaitUntil(BackInForm, "back in the form").Do(note).Click("bOK");
  EXPECT_TRUE(Enter(kPeople));
  note();
  EXPECT_THAT(inEntry, ElementsAre(true, true, true, false));
}

// At either end of the selection the level knows that there is nothing past it, and the buttons
// that would go there are off: pressing them leaves the row open on its pet, with what was typed
// there still unsaved, and the selection as it was.
PROCESS_TEST(SubformLevelTest, AnOpenedPetMovesThroughTheSelectionAndIsSavedOnTheWay) {
  struct AtEnd {
    bool open;
    bool beyond;  // the level's own view of a record past the end
    std::string shown, stored;
  };
  std::vector<AtEnd> ends;
  const auto atEnd = [&](int32_t record) {
    return [&ends, record] {
      const EntryState* front = Front();
      ends.push_back({PetShown(record)(),
                      record == 0 ? front->recordOptions.hasPreviousRecord
                                  : front->recordOptions.hasNextRecord,
                      GetFieldValue(TableFields(kPets), front->recordHandle, 1).bytes,
                      ValueOf(kPets, record, 1).bytes});
    };
  };
  script.ClickAt(Row("pets", 0)).Click("bOpen").WaitUntil(PetShown(0), "the first pet");
  script.Type("Rex").Key(kTabKey).Click("bPrevious").Click("bFirst").WaitTicks(10).Do(atEnd(0));
  script.Click("bNext").WaitUntil(PetShown(1), "the second pet");
  script.Type("Tom").Key(kTabKey).Click("bNext").Click("bLast").WaitTicks(10).Do(atEnd(1));
  script.Click("bFirst").WaitUntil(PetShown(0), "the first again");
  script.Click("bLast").WaitUntil(PetShown(1), "the last");
  script.Click("bPrevious").WaitUntil(PetShown(0), "the first once more");
  script.Click("bOK").WaitUntil(BackInForm, "back in the form").Click("bOK");
  EXPECT_TRUE(Enter(kPeople));
  ASSERT_EQ(ends.size(), 2u);
  for (size_t i = 0; i < ends.size(); ++i) {
    const AtEnd& end = ends[i];
    EXPECT_TRUE(end.open) << i;
    EXPECT_FALSE(end.beyond) << i;
    EXPECT_EQ(end.shown, i == 0 ? "Rex" : "Tom");
    EXPECT_EQ(end.stored, "Pet " + std::to_string(i)) << "typed, not yet saved";
  }
  EXPECT_THAT(Selected(kPets), ElementsAre(0, 1));
  EXPECT_EQ(ValueOf(kPets, 0, 1), FieldValue::Alpha("Rex"));
  EXPECT_EQ(ValueOf(kPets, 1, 1), FieldValue::Alpha("Tom"));
  ExpectCleanDataFile();
}

// Delete in an opened row takes its phone or its pet away, and closes the row.
PROCESS_TEST(SubformLevelTest, DeleteInAnOpenedRowTakesItsRecordAway) {
  user.WillAccept();
  user.WillAccept();
  script.ClickAt(Row("phones", 1)).Click("bOpen").WaitUntil(PhoneShown("222"), "the phone");
  script.Click("bDelete").WaitUntil(BackInForm, "back from the phone");
  script.WaitTicks(TbxGetDblTime() + 1).ClickAt(Row("pets", 0)).Click("bOpen");
  script.WaitUntil(PetShown(0), "the pet").Click("bDelete");
  script.WaitUntil(BackInForm, "back from the pet").Click("bOK");
  EXPECT_TRUE(Enter(kPeople));
  EXPECT_THAT(Selected(kPets), ElementsAre(1));
  EXPECT_FALSE(FetchRecord(0, kPets).exists);
  Reopen();
  ASSERT_EQ(LoadCurrentRecord(0, kPeople), kNoErr);
  EXPECT_THAT(Phones(), ElementsAre("111", "333"));
  ExpectCleanDataFile();
}

// The page buttons of an opened row turn its page in place, and stop at its first and last pages;
// a cancel afterwards undoes everything typed in the row, on either page.
PROCESS_TEST(SubformLevelTest, TheRowsPagesTurnInPlaceAndACancelUndoesBoth) {
  script.ClickAt(Row("phones", 0)).Click("bOpen").WaitUntil(PhoneShown("111"), "the phone");
  script.Type("1118").Key(kTabKey).Click("bPage").WaitUntil(PhoneShown("1118", 2), "page 2");
  script.Click("bPage").WaitTicks(10).WaitUntil(PhoneShown("1118", 2), "no page 3");
  script.Click("bBack").WaitUntil(PhoneShown("1118", 1), "page 1 again");
  script.Click("bBack").WaitTicks(10).WaitUntil(PhoneShown("1118", 1), "no page 0");
  script.Click("bCancel").WaitUntil(BackInForm, "back in the form").Click("bOK");
  EXPECT_TRUE(Enter(kPeople));
  Reopen();
  ASSERT_EQ(LoadCurrentRecord(0, kPeople), kNoErr);
  EXPECT_THAT(Phones(), ElementsAre("111", "222", "333"));
  ExpectCleanDataFile();
}

// A pet's opened row turns its pages in place as well, on the same pet and with what was typed
// there; a cancel afterwards leaves the pet as it was.
PROCESS_TEST(SubformLevelTest, AnOpenedPetTurnsItsPagesOnTheSamePet) {
  std::vector<std::string> shown;
  const auto onPage = [](int32_t record, int page) {
    return [record, page] { return PetShown(record)() && Front()->currentPage == page; };
  };
  const auto note = [&] {
    shown.push_back(GetFieldValue(TableFields(kPets), Front()->recordHandle, 1).bytes);
  };
  script.ClickAt(Row("pets", 1)).Click("bOpen").WaitUntil(onPage(1, 1), "the second pet");
  script.Type("Tom").Key(kTabKey).Click("bPage").WaitUntil(onPage(1, 2), "page 2").Do(note);
  script.Click("bBack").WaitUntil(onPage(1, 1), "page 1 again").Do(note);
  script.Click("bCancel").WaitUntil(BackInForm, "back in the form").Click("bOK");
  EXPECT_TRUE(Enter(kPeople));
  EXPECT_THAT(shown, ElementsAre("Tom", "Tom"));
  EXPECT_THAT(Selected(kPets), ElementsAre(0, 1));
  EXPECT_EQ(ValueOf(kPets, 1, 1), FieldValue::Alpha("Pet 1"));
  ExpectCleanDataFile();
}

// A pet renamed at length no longer fits in its place, and the data file has no room for it: its
// opened row is not saved and stays open with what was typed, and a cancel leaves the pet as it
// was.
PROCESS_TEST(SubformLevelTest, APetWithoutRoomForItsNewNameStaysOpenUntilItIsCancelled) {
  const std::string longName(70, 'x');
  const AfterNoRoom after = RenameFirstPetWithoutRoom(longName, "bOK");
  EXPECT_TRUE(after.onFirstPet);
  EXPECT_EQ(after.shown, longName);
  ExpectCleanDataFile();
}

// The same on the way to the next pet: the row does not move on and drop what was typed, but
// stays on its pet with its new name until it is cancelled.
PROCESS_TEST(SubformLevelTest, APetWithoutRoomForItsNewNameDoesNotMoveOnToTheNext) {
  const std::string longName(70, 'x');
  const AfterNoRoom after = RenameFirstPetWithoutRoom(longName, "bNext");
  EXPECT_TRUE(after.onFirstPet);
  EXPECT_EQ(after.shown, longName);
  EXPECT_EQ(ValueOf(kPets, 1, 1), FieldValue::Alpha("Pet 1"));
  ExpectCleanDataFile();
}

// A pet renamed in its row that the data file has no room for is not opened in a level of its own:
// the row stays as it was typed, and cancelling the entry leaves the pet as it was.
PROCESS_TEST(SubformLevelTest, APetThatCannotBeSavedInItsRowIsNotOpened) {
  const ScopedValue cancel(gCust.cancelKey, CustKey{kEscapeKey, 0});
  bool opened = true;
  script.ClickAt(Row("pets", 0)).Do([] {
    DataFileInUse().file->segments[1].maximumSize = DataFileInUse().file->segments[1].size + 1024;
  });
  script.Type(std::string(70, 'x')).Click("bOpen").WaitTicks(10).Do([&] {
    opened = Front()->IsInSubformLevel() || Front()->tableNumber == kPets;
  });
  script.Key(kEscapeKey);
  EXPECT_FALSE(Enter(kPeople));
  DataFileInUse().file->segments[1].maximumSize = 0;
  EXPECT_FALSE(opened);
  EXPECT_THAT(user.ErrorCodes(), testing::Contains(kErrNoRoomForRecord));
  EXPECT_EQ(ValueOf(kPets, 0, 1), FieldValue::Alpha("Pet 0"));
  ExpectCleanDataFile();
}

// A pet that another process takes hold of before its row is opened opens for reading only, once
// the user is told who holds it; what is typed there is not saved.
PROCESS_TEST(SubformLevelTest, APetHeldElsewhereOpensForReadingOnly) {
  const int other = gCurrentProcess->processNumber + 1;
  bool writable = true;
  size_t told = 0;
  script.ClickAt(Row("pets", 0)).Do([&] { SetRecordLockOwner(kPets, 0, other); });
  script.Click("bOpen").WaitUntil(PetShown(0), "the held pet");
  script.Do([&] {
    writable = Front()->recordOptions.writeAllowed;
    told = user.alerts.size() + user.errors.size();
  });
  script.Type("Tom").Key(kTabKey).Click("bOK").WaitUntil(BackInForm, "back in the form");
  script.Click("bOK");
  EXPECT_TRUE(Enter(kPeople));
  SetRecordLockOwner(kPets, 0, 0);
  EXPECT_FALSE(writable);
  EXPECT_GE(told, 1u);
  EXPECT_EQ(ValueOf(kPets, 0, 1), FieldValue::Alpha("Pet 0"));
  ExpectCleanDataFile();
}

// Delete in an opened pet that the user may not delete: the row closes, and the pet stays.
PROCESS_TEST(SubformLevelTest, APetThatMayNotBeDeletedStays) {
  const ScopedValue group(gTableAccess.tables[kPets].deleteGroup, int16_t(1));
  const ScopedValue everyone(gAllAccess, false);
  user.WillAccept();
  script.ClickAt(Row("pets", 0)).Click("bOpen").WaitUntil(PetShown(0), "the pet");
  script.Click("bDelete").WaitUntil(BackInForm, "back in the form").Click("bOK");
  EXPECT_TRUE(Enter(kPeople));
  EXPECT_THAT(user.ErrorCodes(), testing::Contains(kErrAccessRefused));
  EXPECT_THAT(Selected(kPets), ElementsAre(0, 1));
  EXPECT_TRUE(FetchRecord(0, kPets).exists);
  ExpectCleanDataFile();
}

}  // namespace
}  // namespace zq
