/*
 * Tests how keys and values become entry text and back: filters that shape typing, strict parsing,
 * choice ranges, references inside texts, and the year in dates. The filter tests build a format
 * from a filter string, insert an empty text through it, feed the keys one at a time, and read the
 * entered text back through the same format. Filters named with "|" are looked up in the open
 * structure, so those tests run on a sample database.
 */
#include <gtest/gtest.h>

#include "formruntime/entry/input/entry_format.h"
#include "formruntime/entry/input/entry_text.h"
#include "formruntime/entry/input/value_checks.h"
#include "formruntime/entry/page/object_preparation.h"
#include "formruntime/entry/page/text_references.h"
#include "language/values/variables.h"
#include "platform/ui/text_edit.h"
#include "support/engine/database_fixture.h"
#include "support/named_formats.h"

namespace zq {
namespace {

using EntryTextTest = ProcessTest;

// Texts being edited move by the words of names, of which "$" is a part.
TEST_F(EntryTextTest, WordsAreThoseOfNames) {
  const Rect rect = Rect::FromSize({0, 0}, 300, 40);
  const OwnedTextEdit edit(TbxTENew(rect, rect));
  TbxTESetText("total$ rest", edit.get());
  TbxTESetSelect(0, 0, edit.get());
  TbxTEKey(kRightArrowKey, edit.get(), kCommandKey);
  // "total$" has six characters; a word that ended before the "$" would stop at 5.
  EXPECT_EQ(edit->selStart, 6);
}

TEST_F(EntryTextTest, FiltersWhatIsTyped) {
  // The shown text includes the literals; the entered text drops them but keeps the marks of empty
  // places. In "!*(###)" the mark is "*", so "12" shows "(12*)" and enters "12*"; without "!" the
  // mark is "_". The quoted set takes a to c, "-" and "x", so d and y are dropped.
  const struct {
    const char* filter;
    const char* keys;
    const char* shown;
    const char* entered;
    bool filled;
  } cases[] = {
      {"&9", "a1b2", "12", "12", false},
      {"~a###", "ab1c", "ABC", "ABC", true},
      {"!*(###)", "12", "(12*)", "12*", false},
      {"&9##-##", "123\b\b9", "19-__", "19__", false},
      {"&9##-##", "1234\b\b", "12-3_", "123_", false},
      {"&\"a-c;-;x\"", "abd-xy", "ab-x", "ab-x", false},
      // Filters that end too early.
      {"#!", "ab", "a", "a", true},
      {"#&", "a", "a", "a", true},
      {"&\"a-", "ab-", "a-", "a-", false},
      {"text", "a", "text", "", true},
  };
  for (const auto& each : cases) {
    const auto format = BuildEntryFormat(DisplayFormatRecord{.entryFilter = each.filter});
    const OwnedTextEdit edit(TbxTENew({0, 0, 16, 200}, {0, 0, 16, 200}));
    InsertEntryText("", *edit, format);
    bool filled = false;
    // Only the last key's answer is kept, so "1234" followed by backspaces ends as not filled.
    // Those two backspaces take back just the 4, whereas after "123" two of them take back both
    // the 3 and the 2.
    for (const char key : std::string_view(each.keys)) filled = FilterEntryKey(key, *edit, format);
    EXPECT_EQ(edit->text, each.shown) << each.filter;
    EXPECT_EQ(GetEnteredText(*edit, format), each.entered) << each.filter;
    EXPECT_EQ(filled, each.filled) << each.filter;
  }
}

TEST_F(EntryTextTest, RefusesNumbersThatDoNotFit) {
  // The strict integer range is narrower than 16 bits: 32767 and -32767 are refused though both
  // would fit.
  const std::tuple<const char*, ValueKind, bool> cases[] = {
      {"32766", ValueKind::kInteger, true},       {"32767", ValueKind::kInteger, false},
      {"-32767", ValueKind::kInteger, false},     {"-2147483648", ValueKind::kLongint, true},
      {"2147483648", ValueKind::kLongint, false}, {"1:61", ValueKind::kTime, false},
  };
  for (const auto& [text, kind, valid] : cases) {
    EXPECT_EQ(ParseEnteredValue(text, kind, Checking::kStrict).has_value(), valid) << text;
    EXPECT_TRUE(ParseEnteredValue(text, kind, Checking::kQuiet)) << text;
  }
  // One alert for each strict refusal; the quiet parse yields a value for the same texts and adds
  // none.
  EXPECT_EQ(user.alerts.size(), 4u);
}

TEST_F(EntryTextTest, MatchesChoiceItemsAndTheirRanges) {
  for (const int inside : {10, 15, 20})
    EXPECT_TRUE(MatchesChoiceItem(TypedValue::Longint(inside), "10..20"));
  EXPECT_FALSE(MatchesChoiceItem(TypedValue::Real(20.5), "10..20"));
  // The item's dates are written month first and the value is built day first, so this is 1
  // February 1999, the last day of the range, which still belongs to it.
  EXPECT_TRUE(MatchesChoiceItem(TypedValue::Date({1, 2, 1999}), "12/31/1998..2/1/1999"));
  // A text is not read as a number to fit it into a range.
  EXPECT_FALSE(MatchesChoiceItem(TypedValue::Text("15"), "10..20"));
  EXPECT_TRUE(MatchesChoiceItem(TypedValue::Text("red"), "Red"));
}

TEST_F(EntryTextTest, ExpandsReferencesWithinBounds) {
  SetVariableInProcess("n", TypedValue::Real(1234.5));
  // A value's own references are expanded in turn: "<n>!" becomes "1234.5!".
  SetVariableInProcess("inner", TypedValue::Text("<n>!"));
  SetVariableInProcess("self", TypedValue::Text("<self><self>"));
  // This one is not set in the process, and the text reaches it with the prefix "<>", hence
  // "<<>shared>".
  SetVariable("shared", TypedValue::Longint(3));
  const std::pair<const char*, const char*> cases[] = {
      {"<n;###0.00> and <inner>", "1234.50 and 1234.5!"},
      {"<<>shared>", "3"},
      {"a<missing>b<>c", "abc"},
      {"<n> < <n>", "1234.5 < <n>"},
  };
  for (const auto& [text, expanded] : cases) {
    EXPECT_EQ(ExpandTextReferences(text, nullptr, nullptr), expanded);
  }
  // Each expansion of self yields two more references, so it would never end without a bound.
  EXPECT_LT(ExpandTextReferences("<self>", nullptr, nullptr).size(), 33000u);
}

using NamedFilterTest = DatabaseTest;

// A filter that begins with "|" names one of the structure's formats; a name that is not there
// leaves the typing unfiltered.
PROCESS_TEST(NamedFilterTest, ANamedFilterIsTheStructuresFormatOfThatName) {
  OpenSample(StandardSampleTables(0),
             {.resources = {
                  {"STZQ"_cc, 0, test::NamedFormats({{"Money", "&9##.##"}, {"Code", "~a###"}})}}});
  const struct {
    const char* filter;
    const char* keys;
    const char* entered;
  } cases[] = {
      {"|Code", "ab1c", "ABC"},
      {"|Money", "1a234", "1234"},
      {"|Missing", "ab1c", "ab1c"},
  };
  for (const auto& each : cases) {
    const auto format = BuildEntryFormat(DisplayFormatRecord{.entryFilter = each.filter});
    const OwnedTextEdit edit(TbxTENew({0, 0, 16, 200}, {0, 0, 16, 200}));
    InsertEntryText("", *edit, format);
    for (const char key : std::string_view(each.keys)) FilterEntryKey(key, *edit, format);
    EXPECT_EQ(GetEnteredText(*edit, format), each.entered) << each.filter;
  }
}

// A date is edited with four digits to its year when the object's format holds a year of four,
// itself or through the structure's format that it names; otherwise with two.
PROCESS_TEST(NamedFilterTest, ADateIsEditedWithTheYearThatItsFormatHolds) {
  OpenSample(
      StandardSampleTables(0),
      {.resources = {
           {"STZQ"_cc, 0, test::NamedFormats({{"Long", "##/##/####"}, {"Short", "##/##/##"}})}}});
  const struct {
    const char* format;  // none when null
    bool fullYear;
  } cases[] = {
      {"##/##/####", true}, {"00/00/0000", true}, {"^^/^^/^^^^", true}, {"|Long", true},
      {"##/##/###", false}, {"00/00/000", false}, {"^^/^^/^^^", false}, {"|Short", false},
      {"|Missing", false},  {nullptr, false},
  };
  const TypedValue day = TypedValue::Date({24, 12, 1999});
  for (const auto& each : cases) {
    VariableObjectRecord object;
    if (each.format) object.EnsureDisplayRecord().entryFilter = each.format;
    const std::string text = EntryTextOf(day, object);
    const std::string label = each.format ? each.format : "no format";
    EXPECT_EQ(text.find("1999") != std::string::npos, each.fullYear) << label << ": " << text;
    // Holds for short and long years alike, and catches an empty text, which the check above would
    // accept as a short year.
    EXPECT_NE(text.find("99"), std::string::npos) << label << ": " << text;
  }
}

}  // namespace
}  // namespace zq
