// Rows added to and taken from a person's phones (a subtable) and pets (a related table).

#include <gmock/gmock.h>

#include "formruntime/entry/table_form_fixture.h"
#include "storage/records/record_buffer.h"
#include "storage/records/record_helpers.h"
#include "storage/records/record_load.h"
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
    FieldDescriptor owner = SampleField("Owner", FieldType::kLongint, open | kFieldAutomaticRelation);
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
                 {SampleField("Name", FieldType::kAlpha, open), owner},
                 2,
                 [](int32_t record, SampleRow row) {
                   row.Set(1, FieldValue::Alpha("Pet " + std::to_string(record)));
                 }}});
    InstallForm(kPeople, 20105);
    InstallForm(*TableFields(kPeople)->Subtable(kPhones), 20106);
    InstallForm(kPets, 20102);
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

PROCESS_TEST(SubformRowsTest, ARemovedPhoneIsGoneOnceTheRecordIsSaved) {
  script.ClickAt(Row("phones", 1)).Click("bRemove").Click("bOK");
  EXPECT_TRUE(Enter(kPeople));
  Reopen();
  ASSERT_EQ(LoadCurrentRecord(0, kPeople), kNoErr);
  EXPECT_THAT(Phones(), ElementsAre("111", "333"));
  ExpectCleanDataFile();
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

}  // namespace
}  // namespace zq
