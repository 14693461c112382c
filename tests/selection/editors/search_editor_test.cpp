#include "selection/editors/search_editor.h"

#include <fstream>

#include "formruntime/dialogs/dialog_variables.h"
#include "formruntime/entry/table_form_fixture.h"
#include "forms/lists/choice_lists.h"
#include "foundation/text/value_text.h"
#include "language/values/arrays.h"
#include "platform/ui/menus.h"
#include "selection/editors/field_lists.h"
#include "selection/records/selection.h"
#include "storage/records/record_helpers.h"
#include "storage/records/record_load.h"
#include "support/engine/dialog_fixture.h"
#include "support/scoped_fault.h"

namespace zq {
namespace {

using enum FieldType;
namespace fs = std::filesystem;

constexpr int kRowHeight = 20;
constexpr int kName = 1, kRank = 2, kFlag = 3, kTags = 4;

class SearchEditorTest : public RecordEntryFixture {
 protected:
  void OpenItems() {
    OpenSample({{"Items",
                 {SampleField("Name", kAlpha, kFieldIndexed), SampleField("Rank", kInteger),
                  SampleField("Flag", kBoolean)}}});
    const std::pair<const char*, int> items[] = {{"Ann", 3}, {"Abe", 5}, {"Amy", 9},
                                                 {"Bob", 7}, {"Al", 6},  {"Cy", 1}};
    for (const auto& [name, rank] : items) {
      AddRecord(1, {FieldValue::Alpha(name), FieldValue::Integer(int16_t(rank)),
                    FieldValue::Boolean(rank % 2)});
    }
  }

  // The same items, each with its tags in a subtable: Abe and Bob are red, Amy blue.
  void OpenTaggedItems() {
    OpenSample(
        {{"Items",
          {SampleField("Name", kAlpha, kFieldIndexed), SampleField("Rank", kInteger),
           SampleField("Flag", kBoolean), SampleSubtable("Tags", {SampleField("Tag", kAlpha)})},
          6,
          [](int32_t record, SampleRow row) {
            static const std::tuple<const char*, int, const char*> kItems[] = {
                {"Ann", 3, ""},    {"Abe", 5, "red"}, {"Amy", 9, "blue"},
                {"Bob", 7, "red"}, {"Al", 6, ""},     {"Cy", 1, ""}};
            const auto& [name, rank, tag] = kItems[record];
            row.Set(kName, FieldValue::Alpha(name));
            row.Set(kRank, FieldValue::Integer(int16_t(rank)));
            row.Set(kFlag, FieldValue::Boolean(rank % 2));
            if (*tag) row.AddSubrecord(kTags).Set(1, FieldValue::Alpha(tag));
          }}});
  }

  static FormUser::Target Row(std::string list, int row) {
    return FormUser::At(std::move(list), {40, row * kRowHeight - kRowHeight / 2});
  }
  // Waits long enough between clicks for none to become a double click.
  FormUser& Pick(std::string list, int row) {
    script.WaitTicks(60).ClickAt(Row(std::move(list), row));
    return script;
  }
  void TypeValue(std::string_view text) { script.Click("rechval").Type(text); }

  static std::vector<int32_t> Selected() {
    std::vector<int32_t> records = *CurrentSelection(1).records.ToVector();
    std::ranges::sort(records);
    return records;
  }

  // The table's input form, filled in as a query, in a window of its own.
  void SearchByForm() {
    InstallForm(1, kItemQueryForm);
    const ScopedValue noWindow(gCurrentWindow, nullptr);
    RunSearchEditor(1, caller, {.byForm = true});
  }
  static constexpr int16_t kItemQueryForm = 20108;

  fs::path CriteriaPath() const { return folder / "Items.FND"; }
  CallerCriteria caller;
};

// Rank >= 5 and Name = "A@": Abe, Amy and Al.
PROCESS_TEST(SearchEditorTest, TwoLinesFindWhatAFilterFindsAndSurviveAFile) {
  OpenItems();
  Pick("lfields", kRank);
  Pick("lcomp", int(Comparator::kGreaterOrEqual));
  TypeValue("5");
  script.Click("badd");
  Pick("lfields", kName);
  Pick("lcomp", int(Comparator::kEqual));
  TypeValue("A@");
  script.Screenshot("search_editor_two_lines").Click("bsave").ChooseFile(CriteriaPath());
  // A file dialog left with no file chosen loads nothing, and tells of nothing.
  script.Click("bload").Key(kEscapeKey);
  script.Click("bClearAll").Click("bload").ChooseFile(CriteriaPath());
  script.Screenshot("search_editor_loaded").Click("bOK");
  RunSearchEditor(1, caller);

  EXPECT_EQ(gCurrentProcess->okValue, 1);
  EXPECT_EQ(Selected(), (std::vector<int32_t>{1, 2, 4}));
  EXPECT_EQ(fs::file_size(CriteriaPath()), 2 + 2 * 96 + 2 * 12);
  EXPECT_EQ(caller.count, -2) << "the lines are kept for the next call";
  EXPECT_TRUE(user.errors.empty());

  // Offered again, and run at once when the caller says so.
  caller.count = 2;
  RunSearchEditor(1, caller);
  EXPECT_EQ(Selected(), (std::vector<int32_t>{1, 2, 4}));

  // Fewer than the lines kept: only that many run, and only they are kept. Rank >= 5 alone.
  caller.count = 1;
  RunSearchEditor(1, caller);
  EXPECT_EQ(Selected(), (std::vector<int32_t>{1, 2, 3, 4}));
  EXPECT_EQ(caller.count, -1);
}

// Return in the value of the last line goes on to a new line.
PROCESS_TEST(SearchEditorTest, ReturnInTheLastValueAppendsALine) {
  OpenItems();
  Pick("lfields", kRank);
  Pick("lcomp", int(Comparator::kGreaterOrEqual));
  TypeValue("5\n");
  Pick("lfields", kName);
  Pick("lcomp", int(Comparator::kEqual));
  TypeValue("A@");
  script.Click("bOK");
  RunSearchEditor(1, caller);
  EXPECT_EQ(Selected(), (std::vector<int32_t>{1, 2, 4}));
  EXPECT_EQ(caller.count, -2);
}

PROCESS_TEST(SearchEditorTest, ADamagedFileIsRefusedAndChangesNothing) {
  OpenItems();
  const Bytes sound = EncodeCriteriaFile(std::vector<CriteriaLine>{
      {.field = kRank, .comparator = Comparator::kLess, .value = FieldValue::Integer(3)}});
  Bytes longer = sound, wrongField = sound, longText = sound;
  longer[1] = 2;      // a count past the lines
  wrongField[3] = 9;  // no such field
  longText[2 + 6] = uint8_t(kAlpha);
  longText[2 + 8] = 200;  // a text longer than a value can be
  const Bytes throughNoSubtable = EncodeCriteriaFile(std::vector<CriteriaLine>{
      {.field = kRank, .subfields = {1}, .value = FieldValue::Integer(3)}});
  // The last comparator and the last conjunction are read; one past them is not, nor a line that
  // goes through subtables without saying how deep.
  // The line's bytes follow the count: its field in two bytes, its comparator at 4 and its
  // conjunction at 92.
  constexpr size_t kLine = 2, kComparator = kLine + 4, kConjunction = kLine + 92;
  Bytes lastComparator = sound, pastComparator = sound, lastConjunction = sound;
  Bytes pastConjunction = sound, noDepth = sound;
  lastComparator[kComparator] = uint8_t(Comparator::kDoesNotContain);
  pastComparator[kComparator] = uint8_t(Comparator::kDoesNotContain) + 1;
  lastConjunction[kConjunction] = uint8_t(Conjunction::kExcept);
  pastConjunction[kConjunction] = uint8_t(Conjunction::kExcept) + 1;
  noDepth[kLine] = noDepth[kLine + 1] = 0xFF;  // field -1: through subtables, at a depth of 0
  for (const Bytes& damaged : {longer, wrongField, longText, throughNoSubtable, pastComparator,
                               pastConjunction, noDepth}) {
    EXPECT_FALSE(DecodeCriteriaFile(damaged, 1));
  }
  ASSERT_TRUE(DecodeCriteriaFile(sound, 1));
  EXPECT_TRUE(DecodeCriteriaFile(lastComparator, 1));
  EXPECT_TRUE(DecodeCriteriaFile(lastConjunction, 1));

  std::ofstream(CriteriaPath(), std::ios::binary)
      .write(reinterpret_cast<const char*>(longer.data()), std::streamsize(longer.size()));
  Pick("lfields", kRank);
  Pick("lcomp", int(Comparator::kEqual));
  TypeValue("7");
  script.Click("bload").ChooseFile(CriteriaPath()).Click("bOK");
  RunSearchEditor(1, caller);

  ASSERT_EQ(user.errors.size(), 1);
  EXPECT_EQ(user.errors[0].errorClass, ErrorClassIndex::kReadCriteria);
  EXPECT_EQ(Selected(), (std::vector<int32_t>{3})) << "the lines typed before the load stay";
}

// A line that names no field is kept in the editor but left out of the search.
PROCESS_TEST(SearchEditorTest, LinesAreAddedInsertedAndDeletedAndEmptyOnesAreNotSearched) {
  OpenItems();
  SearchRequest request = InitSearchRequest(1, {});
  ASSERT_EQ(request.lines.size(), 1);
  request.DeleteSelected();
  EXPECT_TRUE(request.lines.empty());
  EXPECT_EQ(request.selected, 0);
  request.Insert();  // acts as an append without a selection
  request.lines[0].conjunction = Conjunction::kOr;
  request.Insert();
  ASSERT_EQ(request.lines.size(), 2);
  EXPECT_EQ(request.lines[0].conjunction, Conjunction::kNone) << "the new first line";
  EXPECT_EQ(request.lines[1].conjunction, Conjunction::kOr);

  script.Click("badd").Click("bOK");
  RunSearchEditor(1, caller);
  EXPECT_EQ(gCurrentProcess->okValue, 0) << "nothing to search for";
  EXPECT_EQ(caller.count, 0) << "a fresh request left empty is not kept";
  EXPECT_TRUE(user.errors.empty());
}

// A line is inserted before the first, a subtable's field is picked below its opened subtable, and
// Return in a line that is not the last goes on to the next: Rank > 4 and Tags.Tag = "red" find Abe
// and Bob. The list kind chosen is the one that the next editor starts with.
PROCESS_TEST(SearchEditorTest, AnInsertedLineAndASubtablesFieldSearchTogether) {
  OpenTaggedItems();
  constexpr int kTagRow = kTags + 1;
  script.Click("tListKind").ChoosePopUpItem(int(FieldListMode::kRelatedTables));
  script.WaitTicks(60).DoubleClickAt(Row("lfields", kTags));
  Pick("lfields", kTagRow);
  Pick("lcomp", int(Comparator::kEqual));
  TypeValue("red");
  script.Click("bins");
  Pick("lfields", kRank);
  Pick("lcomp", int(Comparator::kGreater));
  TypeValue("4\n");
  TypedValue fieldColumn;
  script.Do([&] { fieldColumn = GetDialogArray(*GetWindowDialog(TbxFrontWindow()), "sfields"); });
  script.Click("bOK");
  RunSearchEditor(1, caller);
  EXPECT_EQ(Selected(), (std::vector<int32_t>{1, 3}));
  ASSERT_EQ(ArrayCount(fieldColumn), 2);
  EXPECT_EQ(GetElementIntoHandle(fieldColumn, 2), "Tags.Tag");
  EXPECT_EQ(caller.count, -2) << "Return in the first line added none";

  int32_t kind = 0;
  script.Do([&] { kind = GetDialogLong(*GetWindowDialog(TbxFrontWindow()), "tListKind"); });
  script.Click("tListKind").ChoosePopUpItem(int(FieldListMode::kTable)).Click("bCancel");
  RunSearchEditor(1, caller);
  EXPECT_EQ(kind, int(FieldListMode::kRelatedTables));
  EXPECT_TRUE(user.errors.empty());
}

// Criteria that cannot be saved, to a full disk or to a file that cannot be opened once made, are
// reported; the file saved before stays whole, nothing is left beside it, and the lines stay for
// the search.
PROCESS_TEST(SearchEditorTest, CriteriaThatCannotBeSavedAreReportedAndTheOldFileStays) {
  OpenItems();
  const Bytes before = EncodeCriteriaFile(std::vector<CriteriaLine>{
      {.field = kRank, .comparator = Comparator::kGreater, .value = FieldValue::Integer(8)}});
  std::ofstream(CriteriaPath(), std::ios::binary)
      .write(reinterpret_cast<const char*>(before.data()), std::streamsize(before.size()));
  const std::pair<SystemCall, Error> failures[] = {{SystemCall::kWrite, kErrDiskFull},
                                                   {SystemCall::kOpen, kErrIo}};
  for (const auto& [call, error] : failures) {
    SCOPED_TRACE(int(call));
    caller = {};
    Pick("lfields", kRank);
    Pick("lcomp", int(Comparator::kLess));
    TypeValue("3");
    script.Click("bsave").ChooseFile(CriteriaPath()).Click("Replace").Click("bOK");
    {
      const test::ScopedFault fault(
          {.calls = {call}, .error = error, .times = test::kForever, .pathHolds = ".FND"});
      RunSearchEditor(1, caller);
    }
    ASSERT_EQ(user.errors.size(), 1);
    EXPECT_EQ(user.errors[0].errorClass, ErrorClassIndex::kWriteCriteria);
    EXPECT_THAT(user.ErrorCodes(), testing::ElementsAre(error));
    std::ifstream kept(CriteriaPath(), std::ios::binary);
    EXPECT_EQ(Bytes(std::istreambuf_iterator<char>(kept), {}), before);
    EXPECT_FALSE(fs::exists(CriteriaPath().string() + ".new"));
    EXPECT_EQ(Selected(), (std::vector<int32_t>{5}));
    user.errors.clear();
  }
}

// While the editor runs, the first menu keeps only what goes with it, the second and those from
// the fourth on are off; afterwards every item and menu is as it was, an item that was off too.
PROCESS_TEST(SearchEditorTest, TheMenusAllowOnlyWhatGoesWithTheEditorAndComeBackAsTheyWere) {
  OpenItems();
  TbxInitMenus();
  std::vector<Menu*> menus;
  for (const int id : {3001, 3002, 3003, 3004}) {
    menus.push_back(TbxNewMenu(id, "M" + std::to_string(id)));
    for (int item = 1; item <= 9; ++item) TbxAppendMenu(menus.back(), "Item");
    TbxInsertMenu(menus.back());
  }
  TbxDisableItem(menus[0], 4);
  const auto enabled = [&](int menu, int item) {
    return item == 0 ? menus[menu]->enabled : menus[menu]->items[item - 1].enabled;
  };
  bool looked = false;
  script.Do([&] {
    looked = true;
    EXPECT_FALSE(enabled(0, 1));
    EXPECT_TRUE(enabled(0, 4));
    EXPECT_FALSE(enabled(0, 7));
    EXPECT_FALSE(enabled(0, 9));
    EXPECT_TRUE(enabled(0, 8));
    EXPECT_FALSE(enabled(1, 0));
    EXPECT_TRUE(enabled(2, 0));
    EXPECT_FALSE(enabled(3, 0));
  });
  script.Click("bCancel");
  RunSearchEditor(1, caller);
  EXPECT_TRUE(looked);
  for (const int item : {1, 7, 9}) EXPECT_TRUE(enabled(0, item)) << item;
  EXPECT_FALSE(enabled(0, 4)) << "it was off before";
  EXPECT_TRUE(enabled(1, 0));
  EXPECT_TRUE(enabled(3, 0));

  // A first menu without a ninth item has the others set, and nothing past its end.
  TbxInitMenus();
  Menu* shorter = TbxNewMenu(3005, "Short");
  for (int item = 1; item <= 8; ++item) TbxAppendMenu(shorter, "Item");
  TbxInsertMenu(shorter);
  script.Do([&] { EXPECT_FALSE(shorter->items[6].enabled); });
  script.Click("bCancel");
  RunSearchEditor(1, caller);
  EXPECT_EQ(TbxCountMItems(shorter), 8);
  EXPECT_TRUE(shorter->items[6].enabled);
  TbxInitMenus();
}

// Rank > 2 except (or or) Rank > 6. A click in the columns of the lines chooses the line that
// Delete takes away; a click below the last line leaves the choice as it was. The line that becomes
// the first keeps no conjunction: an "or" left there would find every record.
PROCESS_TEST(SearchEditorTest, TheLineChosenInTheColumnsIsTheOneDeleted) {
  OpenItems();
  using enum Conjunction;
  const struct {
    Conjunction second;
    int clickedRow;  // 0: none, and nothing deleted
    std::vector<int32_t> found;
  } cases[] = {
      {kExcept, 0, {0, 1, 4}},
      {kExcept, 1, {2, 3}},           // Rank > 6 alone
      {kOr, 1, {2, 3}},               // the same, not every record
      {kOr, 0, {0, 1, 2, 3, 4}},      // Rank > 2 or Rank > 6
      {kExcept, 5, {0, 1, 2, 3, 4}},  // the line being edited, the second, goes: Rank > 2
  };
  for (const auto& each : cases) {
    Pick("lfields", kRank);
    Pick("lcomp", int(Comparator::kGreater));
    TypeValue("2");
    script.Click("badd").Click("llogic").ChoosePopUpItem(int(each.second));
    Pick("lfields", kRank);
    Pick("lcomp", int(Comparator::kGreater));
    TypeValue("6");
    if (each.clickedRow != 0) Pick("sfields", each.clickedRow).Click("bdel");
    script.Click("bOK");
    CallerCriteria fresh;
    RunSearchEditor(1, fresh);
    EXPECT_EQ(Selected(), each.found) << int(each.second) << " " << each.clickedRow;
  }
  EXPECT_TRUE(user.errors.empty());
}

PROCESS_TEST(SearchEditorTest, ABooleanLineShowsTheTwoRadioButtons) {
  OpenItems();
  Pick("lfields", kFlag);
  script.Do([] {
    DialogRecord* dialog = GetWindowDialog(TbxFrontWindow());
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(FindFormObjectRect(TbxFrontWindow(), "xboolrechval1"));
    EXPECT_FALSE(FindFormObjectRect(TbxFrontWindow(), "rechval"));
  });
  script.Click("xboolrechval2").Screenshot("search_editor_boolean");
  // The line takes the choice, and the buttons show it still.
  script.Do([] {
    DialogRecord* dialog = GetWindowDialog(TbxFrontWindow());
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(GetDialogLong(*dialog, "xboolrechval1"), 0);
    EXPECT_EQ(GetDialogLong(*dialog, "xboolrechval2"), 1);
  });
  script.Click("bOK");
  RunSearchEditor(1, caller);
  EXPECT_EQ(Selected(), (std::vector<int32_t>{4}));
}

// The six-row form: the comparator is the one that the pop-up shows, "equal" first.
PROCESS_TEST(SearchEditorTest, TheWebFormSearchesByTheComparatorShown) {
  OpenItems();
  script.Click("field1").ChoosePopUpItem(kRank);
  script.Click("comp1").ChoosePopUpItem(int(Comparator::kEqual));
  script.Click("val1").Type("7");
  script.Screenshot("search_on_web").Click("bOK");
  RunSearchEditor(1, caller, {.webRows = true});
  EXPECT_EQ(Selected(), (std::vector<int32_t>{3})) << "Bob, whose rank is 7";
  EXPECT_EQ(gCurrentProcess->okValue, 1);
}

// A field with a choice list offers its items, and the one chosen is the value.
PROCESS_TEST(SearchEditorTest, AChoiceListOffersItsItems) {
  OpenItems();
  ListObject colours;
  for (const char* name : {"Amy", "Bob", "Cy"}) AddListItem(colours, {.text = name});
  const Result<ResourceId> id = SaveChoiceList({}, "Names");
  ASSERT_TRUE(id);
  ASSERT_EQ(WriteChoiceList(*id, colours), kNoErr);
  FieldDescriptor& name = (*TableFields(1))[kName];
  name.choiceList = *id;
  name.Set(kFieldHasChoiceList);
  Pick("lfields", kName);
  Pick("lcomp", int(Comparator::kEqual));
  script.Click("enumrechval").ChoosePopUpItem(2);
  script.Screenshot("search_editor_choices").Click("bOK");
  RunSearchEditor(1, caller);
  EXPECT_EQ(Selected(), (std::vector<int32_t>{3}));
}

// Name = "A@", rank >= 5 and the flag No, typed into the input form: Al alone. A cancelled query
// searches nothing, and leaves the selection as it was.
PROCESS_TEST(SearchEditorTest, TheInputFormFilledInAsAQueryGivesTheLines) {
  OpenItems();
  SelectAllRecords(1);
  ASSERT_EQ(LoadCurrentRecord(0, 1), kNoErr);
  script.Click("name").Type("Z@").Click("bCancel");
  SearchByForm();
  EXPECT_EQ(gCurrentProcess->okValue, 0);
  EXPECT_EQ(Selected(), (std::vector<int32_t>{0, 1, 2, 3, 4, 5}));

  script.Click("name").Type("A@").Click("rank").Type(">=5\tN");
  script.Screenshot("search_by_form").Click("bOK");
  SearchByForm();
  EXPECT_EQ(gCurrentProcess->okValue, 1);
  EXPECT_EQ(Selected(), (std::vector<int32_t>{4}));
  EXPECT_EQ(ValueOf(1, 0, kName), FieldValue::Alpha("Ann")) << "the query saved nothing";
  EXPECT_TRUE(user.errors.empty());
}

// As the user types into an input form used as a query.
PROCESS_TEST(SearchEditorTest, TypedPrefixesGiveTheComparators) {
  OpenItems();
  using enum Comparator;
  const std::tuple<const char*, Comparator, int> cases[] = {
      {">=5", kGreaterOrEqual, 5}, {">5", kGreater, 5}, {"<=5", kLessOrEqual, 5}, {"<5", kLess, 5},
      {"=5", kEqual, 5},           {"#", kNotEqual, 0}, {"5", kEqual, 5}};
  for (const auto& [typed, comparator, value] : cases) {
    SearchRequest request{.table = 1};
    BuildCriteriaTable(request, std::vector<QuerySlot>{{}, {QuerySlot::Kind::kText, typed}});
    ASSERT_EQ(request.lines.size(), 1) << typed;
    EXPECT_EQ(request.lines[0].field, kRank);
    EXPECT_EQ(request.lines[0].comparator, comparator) << typed;
    EXPECT_EQ(request.lines[0].value, FieldValue::Integer(int16_t(value))) << typed;
  }

  SearchRequest request{.table = 1};
  BuildCriteriaTable(request,
                     std::vector<QuerySlot>{{QuerySlot::Kind::kText, "=" + std::string(100, 'x')},
                                            {QuerySlot::Kind::kText, ""},
                                            {QuerySlot::Kind::kFalse}});
  ASSERT_EQ(request.lines.size(), 2);
  EXPECT_EQ(request.lines[0].value.bytes.size(), 80);
  EXPECT_EQ(request.lines[1].value, FieldValue::Boolean(false));
  EXPECT_EQ(request.lines[1].conjunction, Conjunction::kAnd);
}

// A saved line holds its value in the stored order at byte 8: a date as three words, a time and a
// long integer as one long. What is read back is what was saved.
PROCESS_TEST(SearchEditorTest, SavedDatesTimesAndLongsReadBackAsTheyWere) {
  OpenSample(
      {{"Events",
        {SampleField("Day", kDate), SampleField("Start", kTime), SampleField("Count", kLongint)}}});
  constexpr size_t kValueAt = 2 + 8;
  constexpr size_t kLineSize = 96;
  const struct {
    int16_t field;
    FieldValue value;
    Bytes stored;
  } cases[] = {
      {1, FieldValue::Date({.day = 3, .month = 4, .year = 2024}), {0, 3, 0, 4, 0x07, 0xE8}},
      {2, FieldValue::Time(30'600), {0, 0, 0x77, 0x88}},
      {3, FieldValue::Longint(-2), {0xFF, 0xFF, 0xFF, 0xFE}},
  };
  std::vector<CriteriaLine> lines;
  for (const auto& each : cases) {
    lines.push_back({.conjunction = lines.empty() ? Conjunction::kNone : Conjunction::kAnd,
                     .field = each.field,
                     .comparator = Comparator::kGreater,
                     .value = each.value});
  }
  const Bytes file = EncodeCriteriaFile(lines);
  for (size_t i = 0; i < std::size(cases); ++i) {
    const auto value = std::span(file).subspan(kValueAt + i * kLineSize, cases[i].stored.size());
    EXPECT_EQ(Bytes(value.begin(), value.end()), cases[i].stored) << i;
  }
  const Result<std::vector<CriteriaLine>> read = DecodeCriteriaFile(file, 1);
  ASSERT_TRUE(read);
  EXPECT_EQ(*read, lines);
}

// What the user types reads by the field's type, and a line's value shows by it; a value stored
// before its field changed type shows through its text.
PROCESS_TEST(SearchEditorTest, TextsReadAndShowByTheFieldsType) {
  OpenItems();
  using Value = FieldValue;
  const struct {
    std::string_view typed;
    FieldType type;
    Value value;
    std::string shown;
  } cases[] = {
      {"  42", kInteger, Value::Integer(42), "42"},
      {"-7", kLongint, Value::Longint(-7), "-7"},
      {"  9000000000", kInt64, Value::Int64(9'000'000'000), "9000000000"},
      {"   ", kInt64, Value::Int64(0), "0"},
      {"08:30:00", kTime, Value::Time(30'600), "08:30:00"},
      {"7", kBoolean, Value::Boolean(true), BooleanToText(true).ToString()},
      {"0", kBoolean, Value::Boolean(false), BooleanToText(false).ToString()},
      {"picture", kPicture, Value{.type = kPicture}, ""},
  };
  for (const auto& each : cases) {
    const Value value = TextToCriterionValue(each.typed, each.type);
    EXPECT_EQ(value, each.value) << each.typed;
    EXPECT_EQ(CriterionValueToText(value, each.type), each.shown) << each.typed;
  }
  EXPECT_NE(CriterionValueToText(Value::Boolean(true), kBoolean),
            CriterionValueToText(Value::Boolean(false), kBoolean));
  EXPECT_EQ(CriterionValueToText(Value::Date({.day = 31, .month = 2, .year = 2023}), kDate), "")
      << "no such day";
  EXPECT_EQ(CriterionValueToText(Value::Integer(5), kLongint), "5");
  EXPECT_EQ(CriterionValueToText(Value::Alpha("12"), kInteger), "12");
  EXPECT_EQ(CriterionValueToText(Value::Alpha("twelve"), kInteger), "0");
}

}  // namespace
}  // namespace zq
