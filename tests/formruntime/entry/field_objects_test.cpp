// Fields of every enterable type on a record: defaults, typing, scroll bars and a relation.

#include <gmock/gmock.h>

#include "formruntime/entry/methods/event_masks.h"
#include "formruntime/entry/page/object_preparation.h"
#include "formruntime/entry/records/linked_records.h"
#include "formruntime/entry/table_form_fixture.h"
#include "forms/bound_variable.h"
#include "forms/document/form_saving.h"
#include "forms/form_loader.h"
#include "forms/format/display_record.h"
#include "forms/format/form_object.h"
#include "forms/format/form_record.h"
#include "forms/lists/choice_lists.h"
#include "forms/lists/list_object.h"
#include "forms/object_queries.h"
#include "foundation/resources/indexed_strings.h"
#include "foundation/text/value_text.h"
#include "language/values/variables.h"
#include "platform/graphics/port_guards.h"
#include "platform/graphics/shapes.h"
#include "platform/system/calendar.h"
#include "platform/ui/controls.h"
#include "platform/ui/cursors.h"
#include "platform/ui/scrap.h"
#include "selection/records/selection.h"
#include "shell/process/events.h"
#include "storage/records/record_helpers.h"
#include "storage/records/record_load.h"
#include "storage/structure/structure.h"
#include "storage/users/users.h"
#include "support/screenshot.h"

namespace zq {
namespace {

constexpr int kOrders = 1;
constexpr int kCustomers = 2;
enum OrderField { kCustomer = 1, kNumber, kPrice, kCount, kDay, kHour, kPaid, kNotes, kFar };

class FieldObjectsTest : public TableFormTest {
 public:
  void EnterProcess() {
    using enum FieldType;
    DialogTest::EnterProcess();
    const auto field = [](const char* name, FieldType type, unsigned flags = 0) {
      return SampleField(name, type, flags | kFieldEnterable | kFieldModifiable);
    };
    OpenSample(
        {{"Orders",
          {field("Customer", kAlpha), field("Number", kLongint), field("Price", kReal),
           field("Count", kInteger), field("Day", kDate), field("Hour", kTime),
           field("Paid", kBoolean), field("Notes", kText), field("Far", kAlpha)},
          1,
          [](int32_t, SampleRow row) { row.Set(kNotes, FieldValue::Text(Lines(12))); }},
         {"Customers", {field("Name", kAlpha, kFieldIndexed)}, 1, [](int32_t, SampleRow row) {
            row.Set(1, FieldValue::Alpha("Lovelace"));
          }}});
    InstallForm(kOrders, 20103);
  }

 protected:
  static std::string Lines(int count) {
    std::string text = "line 1";
    for (int line = 2; line <= count; ++line) text += "\rline " + std::to_string(line);
    return text;
  }

  void Start(int32_t record) {
    ASSERT_EQ(LoadCurrentRecord(record, kOrders), kNoErr);
    PrepareEntry(kOrders);
    entry.showOptions.hasScrollBars = true;
    SendEntryEvent(entry, kEntryStartEvent);
  }

  FieldValue Value(int field) const {
    return GetFieldValue(entry.tableFields, entry.recordHandle, field);
  }
  DataObjectRecord& Object(std::string_view name) {
    return *FindObjectByName(*entry.formRecord, name)->AsData();
  }
  std::string Pixels(const Rect& rect) const { return PixelsAsText(entry.window->portBits, rect); }
  // A point of a scroll bar, counted back from its end.
  Point FromEnd(const Control* bar, Point back = {8, 8}) const {
    return entry.window->ToGlobal(bar->rect.BottomRight() - back);
  }
};

PROCESS_TEST(FieldObjectsTest, ANewRecordStartsWithTheDefaults) {
  Start(kNewRecord);
  script.Screenshot("field_defaults");
  RunScript();
  EXPECT_GT(Value(kNumber).number, 0);
  EXPECT_EQ(Value(kFar).bytes, "No. " + std::to_string(Value(kNumber).number));
  EXPECT_EQ(Value(kPrice), FieldValue::Real(12.5));
  EXPECT_EQ(Value(kCount), FieldValue::Integer(3));
  EXPECT_EQ(Value(kDay), FieldValue::Date(CurrentDate()));
  EXPECT_EQ(Value(kHour), FieldValue::Time(8 * 3600 + 30 * 60));
  EXPECT_EQ(Value(kPaid), FieldValue::Boolean(true));
  EXPECT_EQ(FindBoundVariable(*Object("vRate").AsVariable()).value.AsReal(), 19);
}

// A variable that has a value keeps its kind and takes the default in it; the kinds that take no
// default keep their value.
PROCESS_TEST(FieldObjectsTest, AVariableTakesItsDefaultInItsOwnKind) {
  const Bytes picture(8, 1);
  const struct {
    const char* name;
    TypedValue before;
    TypedValue after;
  } cases[] = {
      {"vLong", TypedValue::Longint(5), TypedValue::Longint(19)},
      {"vText", TypedValue::Text("x"), TypedValue::Text("19")},
      {"vString", TypedValue::String("xy", 1), TypedValue::String("1", 1)},  // cut to its capacity
      {"vInteger", TypedValue::Integer(5), TypedValue::Integer(5)},
      {"vPicture", TypedValue::Picture(picture), TypedValue::Picture(picture)},
      {"vDay", TypedValue::Date({1, 1, 2000}), TypedValue::Date(CurrentDate())},
      {"vTruth", TypedValue::Boolean(false), TypedValue::Boolean(true)},
      // A variable without a value takes the kind of its default: text unless it is a number.
      {"vWords", TypedValue(), TypedValue::Text("ab")},
  };
  for (const auto& each : cases) {
    if (!each.before.IsUndefined()) SetVariableInProcess(each.name, each.before);
  }
  const DateSeconds before = TbxGetDateTime() % kSecondsPerDay;
  Start(kNewRecord);
  const DateSeconds after = TbxGetDateTime() % kSecondsPerDay;
  for (const auto& each : cases) {
    const TypedValue value = FindBoundVariable(*Object(each.name).AsVariable()).value;
    EXPECT_EQ(value.Kind(), each.after.Kind()) << each.name;
    EXPECT_TRUE(value == each.after) << each.name;
  }
  // The time of day, in the kind of the marker.
  const TypedValue clock = FindBoundVariable(*Object("vClock").AsVariable()).value;
  ASSERT_EQ(clock.Kind(), ValueKind::kTime);
  if (before <= after) {  // not across midnight
    EXPECT_GE(clock.AsLong(), int32_t(before));
    EXPECT_LE(clock.AsLong(), int32_t(after));
  }
}

PROCESS_TEST(FieldObjectsTest, AStoredRecordTakesNoDefaultsAndEachTypeTakesItsText) {
  Start(0);
  EXPECT_EQ(Value(kPrice), FieldValue::Real(0));
  const DateRecord day{24, 12, 1999};
  script.Type("Ada\t-70000\t2.25\t40000\t").Key('a', kCommandKey).Type("41\t");
  script.Type(DateToText(day, DateFormat::kNumericPadded)).Type("\t01:02:03\t");
  script.ClickAt(FormUser::At("paid", {6, 9})).Screenshot("fields_typed");
  RunScript();
  EXPECT_EQ(user.alerts.size(), 1u) << "40000 is no integer";
  const FieldValue expected[] = {FieldValue::Alpha("Ada"), FieldValue::Longint(-70000),
                                 FieldValue::Real(2.25),   FieldValue::Integer(41),
                                 FieldValue::Date(day),    FieldValue::Time(3723),
                                 FieldValue::Boolean(true)};
  for (int field = kCustomer; field <= kPaid; ++field)
    EXPECT_EQ(Value(field), expected[field - 1]) << field;
}

// A value beyond the least or the most that its object takes is refused with the limit, and the
// field keeps its value until one within them is typed; a limit of another kind does not apply.
PROCESS_TEST(FieldObjectsTest, AValueOutsideItsObjectsLimitsIsRefused) {
  Start(0);
  const auto limits = [&](std::string_view name, EntryLimit least, EntryLimit most) {
    DisplayFormatRecord& rules = Object(name).EnsureDisplayRecord();
    rules.minimum = least;
    rules.maximum = most;
  };
  const auto real = [](double number) {
    return EntryLimit{.kind = EntryLimit::kReal, .number = number};
  };
  const auto time = [](int seconds) {
    return EntryLimit{.kind = EntryLimit::kTime, .number = double(seconds)};
  };
  const auto date = [](DateRecord day) {
    return EntryLimit{
        .kind = EntryLimit::kDate, .day = day.day, .month = day.month, .year = day.year};
  };
  const DateRecord first{1, 1, 2000}, last{31, 12, 2030};
  limits("price", real(1), real(100));
  limits("day", date(first), date(last));
  limits("hour", time(8 * 3600), time(18 * 3600));
  limits("count", time(8 * 3600), date(last));  // neither is a number's limit
  const auto said = [](StringItem item, std::string_view limit) {
    std::string text = GetIndexedString(item).ToString();
    text.replace(text.find('^'), 1, limit);
    return text;
  };
  const auto dayText = [](DateRecord day) {
    return DateToText(day, DateFormat::kNumericPadded).ToString();
  };
  const std::string above = said({122, 2}, "100"), below = said({122, 3}, "1");
  const std::string late = said({122, 4}, dayText(last)), early = said({122, 5}, dayText(first));
  const std::string dusk = said({122, 2}, "18:00:00"), dawn = said({122, 3}, "08:00:00");
  const struct {
    const char* field;
    std::vector<std::string> refused;  // each typed in turn, with the alert it brings
    std::vector<std::string> alerts;
    std::string taken;
    FieldValue stored;
  } cases[] = {
      {"price", {"150", "0.5"}, {above, below}, "50", FieldValue::Real(50)},
      {"day",
       {dayText({31, 12, 1999}), dayText({1, 1, 2031})},
       {early, late},
       dayText({24, 12, 2010}),
       FieldValue::Date({24, 12, 2010})},
      {"hour", {"20:00:00", "07:59:59"}, {dusk, dawn}, "12:00:00", FieldValue::Time(12 * 3600)},
      {"count", {}, {}, "30000", FieldValue::Integer(30000)},
  };
  for (const auto& each : cases) {
    SCOPED_TRACE(each.field);
    user.alerts.clear();
    script.Click(each.field);
    for (const std::string& text : each.refused) script.Key('a', kCommandKey).Type(text + "\t");
    script.Key('a', kCommandKey).Type(each.taken + "\t");
    RunScript();
    EXPECT_EQ(user.alerts, each.alerts);
    EXPECT_EQ(entry.currentObject == &Object(each.field), false) << "the focus has moved on";
  }
  for (const auto& each : cases) {
    EXPECT_EQ(GetFieldValue(entry.tableFields, entry.recordHandle,
                            Object(each.field).AsField()->fieldNumber),
              each.stored)
        << each.field;
  }
}

// The edit menu's keys work on the field being typed: a paste passes its filter as typing does,
// Undo brings back what a typed selection replaced, and a cut takes the text to the clipboard.
PROCESS_TEST(FieldObjectsTest, TheEditKeysPasteThroughTheFilterUndoAndCut) {
  Start(0);
  Object("customer").EnsureDisplayRecord().entryFilter = "&9";  // digits only
  std::vector<std::string> shown;
  const auto note = [&] { shown.push_back(entry.activeTextEdit->text); };
  const auto putText = [](std::string_view text) {
    ASSERT_EQ(TbxPutScrap("TEXT"_cc, AsBytes(text)), kNoErr);
  };
  script.Click("price").Click("customer").Do([&] { putText("a1b2c3"); });
  script.Key('v', kCommandKey).Do(note);
  script.Key('a', kCommandKey).Type("45").Do(note).Key('z', kCommandKey).Do(note);
  std::string cut;
  script.Key('a', kCommandKey).Key('x', kCommandKey).Do(note).Do([&] {
    cut = std::string(AsText(ReadScrap("TEXT"_cc).value_or(Bytes())));
  });
  script.Do([&] { putText("x9"); }).Key('v', kCommandKey).Do(note).Key(kTabKey);
  RunScript();
  EXPECT_THAT(shown, testing::ElementsAre("123", "45", "123", "", "9"));
  EXPECT_EQ(cut, "123");
  EXPECT_EQ(Value(kCustomer), FieldValue::Alpha("9"));
}

// A format without a filter restricts nothing: a paste into a text keeps its line breaks.
PROCESS_TEST(FieldObjectsTest, APasteIntoATextWhoseFormatHasNoFilterKeepsItsLineBreaks) {
  Start(0);
  ASSERT_TRUE(Object("notes").EnsureDisplayRecord().entryFilter.empty());
  std::string shown;
  script.Click("notes").Key('a', kCommandKey).Do([] {
    ASSERT_EQ(TbxPutScrap("TEXT"_cc, AsBytes("one\rtwo\tthree")), kNoErr);
  });
  script.Key('v', kCommandKey).Do([&] { shown = entry.activeTextEdit->text; });
  RunScript();
  EXPECT_EQ(shown, "one\rtwo\tthree");
}

PROCESS_TEST(FieldObjectsTest, TheCursorSaysWhatAClickWouldDo) {
  for (const int id : {306, 355, 502, 601}) ASSERT_NE(TbxGetCursor(id), nullptr) << id;
  Start(0);
  const auto cursorOver = [&](std::string_view name) {
    script.MoveMouse(entry.window->ToGlobal(Object(name).rect.Centre())).WaitTicks(30);
    RunScript();
    return script.Desktop().cursor;
  };
  EXPECT_EQ(cursorOver("price").shape, CursorShape::kIBeam);
  EXPECT_EQ(cursorOver("paid"), *TbxGetCursor(355));
  TbxNewWindow({.bounds = Rect::FromSize({600, 100}, 100, 100)});
  EXPECT_EQ(cursorOver("price"), *TbxGetCursor(502));
}

// A field with a choice list keeps its plain clicks for the list: the insertion point stays where
// typing left it. With the option key down the click places it, and with shift as well it extends
// the selection.
PROCESS_TEST(FieldObjectsTest, AClickInATextWithAChoiceListPlacesNothingWithoutTheOptionKey) {
  Start(0);
  (*TableFields(kOrders))[kCustomer].Set(kFieldHasChoiceList);
  std::vector<std::pair<int, int>> selections;
  const auto note = [&] {
    selections.emplace_back(entry.activeTextEdit->selStart, entry.activeTextEdit->selEnd);
  };
  const FormUser::Target start = FormUser::At("customer", {1, 6});
  script.Type("abcdef").ClickAt(start).Do(note);
  script.ClickAt(start, kOptionKey).Do(note);
  script.ClickAt(FormUser::At("customer", {120, 6}), kOptionKey | kShiftKey).Do(note);
  RunScript();
  ASSERT_EQ(entry.currentObject, &Object("customer"));
  EXPECT_THAT(selections, testing::ElementsAre(std::pair(6, 6), std::pair(0, 0), std::pair(0, 6)));
  EXPECT_EQ(entry.activeTextEdit->text, "abcdef");
}

PROCESS_TEST(FieldObjectsTest, InFieldValueModeTextsAreKeptAsTypedAndTheRecordIsLeftAlone) {
  entry.showOptions.mode = EntryShowMode::kFieldValues;
  Start(0);
  std::vector<std::string> shown;  // in the edit, as each field is entered again
  const auto note = [&] { shown.push_back(entry.activeTextEdit->text); };
  script.Type("A@\t>12x\t").Key(kTabKey, kShiftKey).Do(note).Key(kTabKey, kShiftKey).Do(note);
  RunScript();
  EXPECT_EQ(entry.fieldValues.at(kCustomer - 1).text, "A@");
  EXPECT_EQ(entry.fieldValues.at(kNumber - 1).text, ">12x");
  EXPECT_THAT(shown, testing::ElementsAre(">12x", "A@")) << "each field shows its own text again";
  EXPECT_EQ(Value(kCustomer).bytes, "");
  EXPECT_THAT(user.alerts, testing::IsEmpty());
}

PROCESS_TEST(FieldObjectsTest, TheWindowScrollsWithItsEditAndFollowsTheFocus) {
  Start(0);
  script.Click("count").Type("7");
  RunScript();
  const Rect count = Object("count").rect;
  const Rect bar = Object("notes").scrollBar->rect;
  script.Click(FromEnd(entry.verticalScrollBar)).Click(FromEnd(entry.horizontalScrollBar));
  script.Screenshot("window_scrolled");
  RunScript();
  EXPECT_EQ(entry.drawOffset, (Point{16, 16}));
  EXPECT_EQ(entry.activeTextEdit->viewRect, count.Moved(-16, -16));
  EXPECT_EQ(Object("notes").scrollBar->rect, bar.Moved(-16, -16));

  const Point thumb = entry.verticalScrollBar->rect.TopLeft() + Point{8, 36};
  const Pixel thumbColour = script.PixelAt(entry.window->ToGlobal(thumb));
  script.Click("notes").Type("\tx").Screenshot("window_followed");
  RunScript();
  ASSERT_EQ(entry.currentObject, &Object("far"));
  const Rect far = entry.ToWindow(Object("far").rect);
  EXPECT_EQ(far.Intersection(entry.contentRect), far);
  EXPECT_EQ(entry.activeTextEdit->viewRect, far);
  EXPECT_EQ(entry.verticalScrollBar->value, entry.drawOffset.v);
  EXPECT_EQ(entry.horizontalScrollBar->value, entry.drawOffset.h);
  EXPECT_NE(script.PixelAt(entry.window->ToGlobal(thumb)), thumbColour) << "the thumb has left";

  // Scrolled away from the field being typed in, the window brings it back at the next key.
  const Point upArrow = entry.verticalScrollBar->rect.TopLeft() + Point{8, 8};
  const Point leftArrow = entry.horizontalScrollBar->rect.TopLeft() + Point{8, 8};
  for (int click = 0; click < 40; ++click) {
    script.Click(entry.window->ToGlobal(upArrow)).Click(entry.window->ToGlobal(leftArrow));
  }
  RunScript();
  const Point away = entry.drawOffset;
  const Rect hidden = entry.ToWindow(Object("far").rect);
  ASSERT_NE(hidden.Intersection(entry.contentRect), hidden) << "the field is out of view";
  script.Type("y").Screenshot("window_brought_back");
  RunScript();
  EXPECT_NE(entry.drawOffset, away);
  const Rect back = entry.ToWindow(Object("far").rect);
  EXPECT_EQ(back.Intersection(entry.contentRect), back);
}

// The next record starts with the window scrolled back to its corner: the offsets, the window's
// bars and the objects' own bars all return.
PROCESS_TEST(FieldObjectsTest, TheNextRecordStartsWithTheWindowScrolledBack) {
  Start(0);
  RunScript();
  const Rect bar = Object("notes").scrollBar->rect;
  script.Click(FromEnd(entry.verticalScrollBar)).Click(FromEnd(entry.horizontalScrollBar));
  RunScript();
  ASSERT_EQ(entry.drawOffset, (Point{16, 16}));
  ASSERT_NE(Object("notes").scrollBar->rect, bar);
  SendEntryEvent(entry, kEntryEndRecordEvent);
  SendEntryEvent(entry, kEntryResetEvent);
  EXPECT_EQ(entry.drawOffset, (Point{0, 0}));
  EXPECT_EQ(entry.verticalScrollBar->value, 0);
  EXPECT_EQ(entry.horizontalScrollBar->value, 0);
  EXPECT_EQ(Object("notes").scrollBar->rect, bar);
}

PROCESS_TEST(FieldObjectsTest, ATextScrollsByItsBarAndTheBarFollowsTheTyping) {
  Start(0);
  RunScript();
  const DataObjectRecord& notes = Object("notes");
  const Control* bar = notes.scrollBar;
  const int line = MeasureFont(notes.style).LineHeight();
  const Rect first = Rect::FromSize(notes.rect.TopLeft(), 100, line);
  const std::string third = Pixels(first.Moved(0, 2 * (line + 1)));  // as displayed
  EXPECT_EQ(bar->maximum, 12);
  // Beside the text, reaching one pixel over its top and its bottom.
  EXPECT_EQ(bar->rect, (Rect{115, 288, 181, 304}));
  script.Click(FromEnd(bar)).Click(FromEnd(bar)).Screenshot("text_scrolled");
  RunScript();
  EXPECT_EQ(Pixels(first), third);

  script.ClickAt(FormUser::At("notes", {200, 4})).Type("!");
  RunScript();
  EXPECT_THAT(entry.activeTextEdit->text, testing::HasSubstr("line 3!"));
  for (int step = 0; step < 9; ++step) script.Key(kDownArrowKey);
  script.Screenshot("text_followed");
  RunScript();
  EXPECT_EQ(bar->value, 12 - notes.rect.Height() / line);
}

// A text whose lines are taller than its field shows less than one of them; its bar still pages
// by a line.
PROCESS_TEST(FieldObjectsTest, ATextShorterThanItsLinesPagesByOneLine) {
  InstallForm(kOrders, 20117);
  Start(0);
  RunScript();
  const DataObjectRecord& notes = Object("notes");
  ASSERT_GT(MeasureFont(notes.style).LineHeight(), notes.rect.Height());
  const Control* bar = notes.scrollBar;
  ASSERT_EQ(bar->value, 0);
  script.Click(FromEnd(bar, {8, 20}));  // in the track, above the down arrow
  RunScript();
  EXPECT_EQ(bar->value, 1);
}

PROCESS_TEST(FieldObjectsTest, ARelatedValueIsCompletedOrRefusedWhenNoRecordIsCreated) {
  FieldDescriptor& customer = (*TableFields(kOrders))[kCustomer];
  customer.relatedTable = kCustomers;
  customer.relatedField = 1;
  customer.relationOptions = int16_t(0xC000);  // completes, and offers to create
  customer.Set(kFieldSavesRelated);
  Start(0);
  script.Type("Nobody\t").WaitUntil([&] { return TbxFrontWindow() != entry.window; });
  script.Screenshot("linked_record").Click("bCancel");
  RunScript();
  EXPECT_EQ(entry.currentObject, &Object("customer"));
  EXPECT_EQ(entry.activeTextEdit->text, "Nobody");

  script.Key('a', kCommandKey).Type("Love\t");
  RunScript();
  EXPECT_EQ(entry.currentObject, &Object("number"));
  EXPECT_EQ(Value(kCustomer).bytes, "Lovelace");
  EXPECT_EQ(TableState(kCustomers).currentRecordNumber, 0);
  EXPECT_EQ(RecountTableRecords(kCustomers), 1);
}

// One who may not read the related table is told so, and the related value typed is cleared, not
// kept without its record; the entry moves on.
PROCESS_TEST(FieldObjectsTest, ARelatedValueOfATableThatMayNotBeReadIsCleared) {
  FieldDescriptor& customer = (*TableFields(kOrders))[kCustomer];
  customer.relatedTable = kCustomers;
  customer.relatedField = 1;
  customer.relationOptions = int16_t(0xC000);
  customer.Set(kFieldSavesRelated);
  constexpr int16_t kOtherGroup = 7;
  const ScopedValue everyone(gAllAccess, false);
  const ScopedValue readers(gTableAccess.tables[kCustomers].readGroup, kOtherGroup);
  Start(0);
  script.Type("Love\t");
  RunScript();
  EXPECT_THAT(user.alerts, testing::ElementsAre(GetIndexedString({160, 2}).ToString()));
  EXPECT_EQ(Value(kCustomer).bytes, "");
  EXPECT_EQ(entry.currentObject, &Object("number"));
  EXPECT_EQ(TableState(kCustomers).currentRecordNumber, kNoRecord);
}

PROCESS_TEST(FieldObjectsTest, AnUnknownRelatedValueCreatesARecordThatIsThenTheSelection) {
  FieldDescriptor& customer = (*TableFields(kOrders))[kCustomer];
  customer.relatedTable = kCustomers;
  customer.relatedField = 1;
  customer.relationOptions = int16_t(0x4000);  // offers to create
  customer.Set(kFieldSavesRelated);
  InstallForm(kCustomers, 20107);
  Start(0);
  const auto asked = [&] { return TbxFrontWindow() != entry.window; };
  // The new record is entered in the order's window, in its own form.
  const auto entering = [&] {
    return TbxFrontWindow() == entry.window && GetWindowEntryState(entry.window) != &entry;
  };
  script.Key('a', kCommandKey).Type("Nobody\t").WaitUntil(asked, "the question").Click("bOK");
  script.WaitUntil(entering, "the customer's form").Screenshot("linked_entry").Click("bOK");
  RunScript();
  EXPECT_EQ(entry.currentObject, &Object("number"));
  EXPECT_EQ(SelectionCount(kCustomers), 1);
  EXPECT_EQ(ValueOf(kCustomers, GetSelectedRecord(0, kCustomers), 1), FieldValue::Alpha("Nobody"));

  // Cancelled in the customer's form, the value is refused.
  script.Click("customer").Key('a', kCommandKey).Type("Other\t");
  script.WaitUntil(asked, "the question").Click("bOK");
  script.WaitUntil(entering, "the customer's form").Click("bCancel");
  RunScript();
  EXPECT_EQ(entry.currentObject, &Object("customer"));
  EXPECT_EQ(RecountTableRecords(kCustomers), 2);
}

// The record made for an unknown related value holds as much of it as its field does.
PROCESS_TEST(FieldObjectsTest, ALinkedRecordTakesTheTypedValueCutToItsFieldsLength) {
  FieldDescriptor& customer = (*TableFields(kOrders))[kCustomer];
  customer.relatedTable = kCustomers;
  customer.relatedField = 1;
  customer.relationOptions = int16_t(0x4000);  // offers to create
  customer.Set(kFieldSavesRelated);
  (*TableFields(kCustomers))[1].alphaLength = 5;
  InstallForm(kCustomers, 20107);
  Start(0);
  const auto asked = [&] { return TbxFrontWindow() != entry.window; };
  const auto entering = [&] {
    return TbxFrontWindow() == entry.window && GetWindowEntryState(entry.window) != &entry;
  };
  const std::pair<const char*, const char*> cases[] = {{"Zyxwvu", "Zyxwv"}, {"Abcde", "Abcde"}};
  for (const auto& [typed, stored] : cases) {
    script.Click("customer").Key('a', kCommandKey).Type(std::string(typed) + "\t");
    script.WaitUntil(asked, "the question").Click("bOK");
    script.WaitUntil(entering, "the customer's form").Click("bOK");
    RunScript();
    ASSERT_EQ(SelectionCount(kCustomers), 1) << typed;
    EXPECT_EQ(ValueOf(kCustomers, GetSelectedRecord(0, kCustomers), 1), FieldValue::Alpha(stored));
  }
}

// A default holds no more than its alpha field does: "No. #N" in a field of 3 is "No.".
PROCESS_TEST(FieldObjectsTest, ADefaultIsCutToItsAlphaFieldsLength) {
  (*TableFields(kOrders))[kFar].alphaLength = 3;
  Start(kNewRecord);
  EXPECT_EQ(Value(kFar).bytes, "No.");
}

// Static texts of a form take the values of the references they hold: a text field whole, its
// format ignored; a value's own "<" is no reference and stops none that follow it.
PROCESS_TEST(FieldObjectsTest, AFormsTextsTakeTheirReferencesValues) {
  Start(0);
  SetVariableInProcess("vLess", TypedValue::Text("a<b"));
  SetVariableInProcess("vN", TypedValue::Real(5));
  ASSERT_GT(Lines(12).size(), 80u);
  const std::pair<const char*, std::string> cases[] = {
      {"<Notes;###>", Lines(12)},        {"<Notes>!", Lines(12) + "!"},
      {"<vLess> and <vN>", "a<b and 5"}, {"<vLess><vLess>", "a<ba<b"},
      {"x < <vN>", "x < <vN>"},  // the text's own "<" without its ">"
  };
  for (const auto& [text, expanded] : cases) {
    const std::unique_ptr<TextRecord> object = NewTextRecord();
    object->text = text;
    FormObjectRecord* const objects[] = {object.get()};
    PrepareObjectList(objects, 1, {.fields = entry.tableFields, .record = entry.recordHandle},
                      Preparation::kEverything);
    EXPECT_EQ(object->text, expanded) << text;
    FinishObjectList(objects);
    EXPECT_EQ(object->text, text);
  }
}

PROCESS_TEST(FieldObjectsTest, ALinkedRecordCountsOnlyOnceItIsSaved) {
  Start(0);
  ASSERT_EQ(LoadCurrentRecord(kNewRecord, kCustomers), kNoErr);
  {
    const ScopedValue refused(gTableAccess.tables[kCustomers].addGroup, 99);
    const ScopedValue restricted(gAllAccess, false);
    EXPECT_FALSE(SaveLinkedRecord(kCustomers));
  }
  EXPECT_EQ(user.errors.size(), 1u);
  EXPECT_EQ(RecountTableRecords(kCustomers), 1);

  ASSERT_EQ(LoadCurrentRecord(kNewRecord, kCustomers), kNoErr);
  EXPECT_TRUE(SaveLinkedRecord(kCustomers));
  EXPECT_EQ(RecountTableRecords(kCustomers), 2);
  EXPECT_EQ(TableState(kCustomers).currentRecordNumber, 1);
}

// A double-click runs an object's method as a click when the object asks only for clicks.
TEST(EventMasks, ADoubleClickArrivesAsAClickWhereOnlyClicksAreAsked) {
  constexpr uint32_t kClicks = 1u << int(FormEvent::kClicked);
  constexpr uint32_t kDoubleClicks = 1u << int(FormEvent::kDoubleClicked);
  const struct {
    uint32_t mask;
    FormEvent event;
    std::optional<FormEvent> runs;
  } cases[] = {{kClicks, FormEvent::kDoubleClicked, FormEvent::kClicked},
               {kClicks | kDoubleClicks, FormEvent::kDoubleClicked, FormEvent::kDoubleClicked},
               {kDoubleClicks, FormEvent::kClicked, std::nullopt},
               {0, FormEvent::kDoubleClicked, std::nullopt},
               {kClicks, FormEvent::kClicked, FormEvent::kClicked}};
  for (const auto& test : cases) {
    FieldObjectRecord field;
    field.eventMask = test.mask;
    EXPECT_EQ(ObjectWantsEvent(&field, test.event), test.runs) << test.mask;
    FormRecord form;
    form.eventMask = test.mask;
    EXPECT_EQ(FormWantsEvent(&form, test.event), test.runs) << test.mask;
  }
}

// Without scroll bars both bars are parked off screen, where they still hold the scroll range.
PROCESS_TEST(FieldObjectsTest, AWindowWithoutScrollBarsParksThemOffScreen) {
  constexpr Rect kParked{.top = -1010, .left = -1100, .bottom = -1000, .right = -1000};
  ASSERT_EQ(LoadCurrentRecord(0, kOrders), kNoErr);
  PrepareEntry(kOrders);
  SendEntryEvent(entry, kEntryStartEvent);
  script.Click("count").Type("7");
  RunScript();
  EXPECT_EQ(entry.verticalScrollBar->rect, kParked);
  EXPECT_EQ(entry.horizontalScrollBar->rect, kParked);
}

// While the entry runs, its window is drawn as soon as its owner is asked to draw it.
PROCESS_TEST(FieldObjectsTest, TheWindowOfARunningEntryIsDrawnWhenItsOwnerIsAsked) {
  Start(0);
  RunScript();
  const Rect notes = Object("notes").rect;
  const std::string shown = Pixels(notes);
  {
    const ScopedPort port(entry.window);
    TbxEraseRect(entry.window->portRect);
    TbxInvalRect(entry.window->portRect);
  }
  ASSERT_NE(Pixels(notes), shown);
  EXPECT_TRUE(DrawWindowInOwner(entry.window));
  EXPECT_EQ(Pixels(notes), shown);
  EXPECT_FALSE(entry.updatePending);
}

// An object with a choice list starts with a list of its own that holds the choice list's items,
// whatever its variable held before the entry; each such object keeps its own list.
PROCESS_TEST(FieldObjectsTest, ObjectsWithAChoiceListStartWithItsItems) {
  const struct {
    const char* variable;
    std::vector<std::string> items;
  } cases[] = {{"vColours", {"Red", "Green"}}, {"vSizes", {"Small"}}};
  Result<std::unique_ptr<FormRecord>> form = LoadForm(20103);
  ASSERT_TRUE(form);
  int top = 320;
  for (const auto& each : cases) {
    ListObject items;
    for (const std::string& text : each.items) AddListItem(items, {.text = text});
    const ResourceId list = *SaveChoiceList(Bytes(1), each.variable);
    ASSERT_EQ(WriteChoiceList(list, items), kNoErr);
    std::unique_ptr<FormObjectRecord> object = NewObjectRecord(FormObjectType::kVariable);
    VariableObjectRecord& variable = *object->AsVariable();
    variable.subKind = VariableObjectKind::kHierarchicalList;
    variable.varName = each.variable;
    variable.rect = {top, 16, top + 60, 150};
    variable.EnsureDisplayRecord().choiceListId = int16_t(list);
    (*form)->pages[0].push_back(std::move(object));
    top += 70;
  }
  SetVariableInProcess("vColours", TypedValue::Longint(5));  // replaced all the same
  int16_t formId = 0;
  {
    const ScopedResourceFile structure(StructureInUse().structureResFile);
    ASSERT_EQ(SaveForm(**form, formId), kNoErr);
  }
  InstallForm(kOrders, formId);
  Start(0);
  RunScript();
  for (const auto& each : cases) {
    SCOPED_TRACE(each.variable);
    ListObject* list = FindList(ObjectId(FindVariableInProcess(each.variable).AsLong()));
    ASSERT_NE(list, nullptr);
    std::vector<std::string> texts;
    for (const ListItemPtr& item : list->items) texts.push_back(item->text.ToString());
    EXPECT_EQ(texts, each.items);
  }
}

}  // namespace
}  // namespace zq
