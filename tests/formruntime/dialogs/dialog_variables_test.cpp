/*
 * Sets dialog variables of many kinds through the dialog commands and reads them back, checking
 * conversions, copies and what happens when kinds do not match or a source is missing. No form is
 * opened: a FormDialog alone holds the variables. Small helpers turn an array variable into a
 * plain vector for comparison. Later tests fill arrays from resources, menus and the tables of a
 * sample structure, and find the selected row of a list through the id kept in a variable.
 */
#include <gmock/gmock.h>

#include "formruntime/dialogs/dialog_variables.h"
#include "forms/lists/list_object.h"
#include "language/values/arrays.h"
#include "platform/files/files.h"
#include "platform/files/paths.h"
#include "platform/memory/memory.h"
#include "platform/resources/resources.h"
#include "platform/ui/menus.h"
#include "support/engine/dialog_fixture.h"

namespace zq {
namespace {

using testing::ElementsAre;
using testing::ElementsAreArray;

using DialogVariableKindsTest = DialogTest;

// Gives an empty vector both for an empty array and for a variable that is no array, so a test
// that must tell them apart also checks the array's kind.
std::vector<std::string> Elements(DialogRecord& dialog, std::string_view name) {
  // The value is kept in a local for the whole loop, because the array pointer is taken from it.
  const TypedValue value = GetDialogArray(dialog, name);
  std::vector<std::string> texts;
  if (const ValueArray* array = value.AsArray()) {
    for (int32_t element = 1; element <= array->Count(); ++element) {
      texts.emplace_back(array->Get(element).AsText());
    }
  }
  return texts;
}

// Reads elements as reals whatever the array's number kind, which lets the same helper check real
// and longint arrays.
std::vector<double> Numbers(DialogRecord& dialog, std::string_view name) {
  const TypedValue value = GetDialogArray(dialog, name);
  std::vector<double> numbers;
  if (const ValueArray* array = value.AsArray()) {
    for (int32_t element = 1; element <= array->Count(); ++element) {
      numbers.push_back(array->Get(element).AsReal());
    }
  }
  return numbers;
}

Bytes ToBytes(std::string_view text) {
  const ByteSpan bytes = AsBytes(text);
  return Bytes(bytes.begin(), bytes.end());
}

// Takes over the handle and copies its text out before the handle is released on return, so a
// handle may be passed here only once.
std::string TextOfHandle(RawHandle handle) {
  const OwnedHandle owned(handle);
  return std::string(AsText(handle.Span()));
}

PROCESS_TEST(DialogVariableKindsTest, TimesTextHandlesAndHashNamesReadBackAsTheyWereSet) {
  FormDialog dialog;
  // 3600 + 61 seconds is 3661, or 1:01:01. A text and an unset variable both read as time 0.
  SetDialogTime(dialog, "vTime", 3600 + 61);
  SetDialogText(dialog, "vText", "not a time");
  EXPECT_EQ(GetDialogTime(dialog, "vTime"), 3661);
  EXPECT_EQ(GetDialogTime(dialog, "vText"), 0);
  EXPECT_EQ(GetDialogTime(dialog, "vMissing"), 0);

  SetDialogTextHandle(dialog, "vHandle", TbxNewHandleFrom(AsBytes(std::string_view("held"))));
  EXPECT_EQ(GetDialogText(dialog, "vHandle"), "held");
  EXPECT_EQ(TextOfHandle(GetDialogTextHandle(dialog, "vHandle")), "held");
  // The copy is the caller's: changing the variable leaves it alone.
  const RawHandle copy = GetDialogTextHandle(dialog, "vText");
  SetDialogText(dialog, "vText", "changed");
  EXPECT_EQ(TextOfHandle(copy), "not a time");

  // A null handle stores an empty text; the variable does not become undefined. Reading it back as
  // a handle gives null again, so callers have to expect null for a variable that exists.
  SetDialogTextHandle(dialog, "vHandle", nullptr);
  EXPECT_EQ(GetDialogArray(dialog, "vHandle"), TypedValue::Text(""));
  EXPECT_EQ(GetDialogTextHandle(dialog, "vHandle"), nullptr) << "an empty text gives none";
  EXPECT_EQ(GetDialogTextHandle(dialog, "vTime"), nullptr) << "nor does a time";

  ClearDialogTextArray(dialog, "aTexts");
  SetDialogTextElement(dialog, "aTexts", 1, "first");
  SetDialogTextElement(dialog, "aTexts", 2, "second");
  // Chooses element 2 as the current one, and that is the text the handle read returns for an
  // array.
  SetDialogLong(dialog, "aTexts", 2);
  EXPECT_EQ(TextOfHandle(GetDialogTextHandle(dialog, "aTexts")), "second");

  // The value is stored under the name with "#" added, and the plain name stays undefined.
  SetDialogHashVariable(dialog, "vCount", 5);
  EXPECT_EQ(GetDialogLong(dialog, "vCount#"), 5);
  EXPECT_TRUE(GetDialogArray(dialog, "vCount").IsUndefined());
}

PROCESS_TEST(DialogVariableKindsTest, EachArrayTakesTheElementsOfItsKindInPlaceOrAtTheEnd) {
  FormDialog dialog;
  const auto handle = [](std::string_view text) { return TbxNewHandleFrom(AsBytes(text)); };

  // A string array of width 5 keeps four characters; an element past the end is appended.
  SetDialogStringArray(dialog, "aCodes", 5);
  {
    // The block keeps ownership of the handle and only lends it to the call. The elements are
    // checked after the handle has gone, so the array must hold its own copy of the characters.
    const OwnedHandle text(handle("abcdef"));
    SetDialogTextHandleElement(dialog, "aCodes", 1, text.Get());
  }
  {
    const OwnedHandle text(handle("xy"));
    // The array has one element at this point, so number 9 becomes element 2 and no gap is filled
    // in between.
    SetDialogTextHandleElement(dialog, "aCodes", 9, text.Get());
  }
  SetDialogTextElement(dialog, "aCodes", 1, "zz");
  EXPECT_THAT(Elements(dialog, "aCodes"), ElementsAre("zz", "xy"));
  EXPECT_EQ(GetDialogArray(dialog, "aCodes").AsArray()->Kind(), ValueKind::kStringArray);

  SetDialogRealArray(dialog, "aReals");
  // Setting element 1 again replaces 2.5 by 3.75, and a longint set into a real array is kept as
  // the real 7.
  SetDialogRealElement(dialog, "aReals", 1, 2.5);
  SetDialogRealElement(dialog, "aReals", 0, -0.25);
  SetDialogRealElement(dialog, "aReals", 1, 3.75);
  SetDialogLongElement(dialog, "aReals", 2, 7);
  EXPECT_THAT(Numbers(dialog, "aReals"), ElementsAre(3.75, 7));

  // A real goes into a longint array cut toward zero.
  SetDialogLongArray(dialog, "aLongs");
  SetDialogRealElement(dialog, "aLongs", 1, -2.9);
  SetDialogRealElement(dialog, "aLongs", 2, 2.9);
  EXPECT_THAT(Numbers(dialog, "aLongs"), ElementsAre(-2, 2));

  // Nothing goes into an array of another kind, nor into a variable that is no array.
  SetDialogRealElement(dialog, "aCodes", 3, 1.5);
  EXPECT_THAT(Elements(dialog, "aCodes"), ElementsAre("zz", "xy"));
  SetDialogTextElement(dialog, "aReals", 3, "text");
  EXPECT_THAT(Numbers(dialog, "aReals"), ElementsAre(3.75, 7));
  // A longint variable is not turned into an array by an element set on it; it still holds 4.
  SetDialogLong(dialog, "vPlain", 4);
  SetDialogRealElement(dialog, "vPlain", 1, 8);
  EXPECT_EQ(GetDialogArray(dialog, "vPlain"), TypedValue::Longint(4));

  SetDialogPictureArray(dialog, "aPictures");
  {
    const OwnedHandle picture(handle("first picture"));
    SetDialogPictureElement(dialog, "aPictures", 1, picture.Get());
  }
  {
    const OwnedHandle picture(handle("second"));
    SetDialogPictureElement(dialog, "aPictures", 2, picture.Get());
  }
  {
    // Replaces a picture by one of another length; the second element must come through unchanged.
    const OwnedHandle picture(handle("replaced"));
    SetDialogPictureElement(dialog, "aPictures", 1, picture.Get());
  }
  // Kind and count are asserted before the elements are read, since Get is called on a pointer
  // that has to be an array with two elements.
  const TypedValue pictures = GetDialogArray(dialog, "aPictures");
  ASSERT_EQ(pictures.AsArray()->Kind(), ValueKind::kPictureArray);
  ASSERT_EQ(pictures.AsArray()->Count(), 2);
  EXPECT_EQ(pictures.AsArray()->Get(1), TypedValue::Picture(ToBytes("replaced")));
  EXPECT_EQ(pictures.AsArray()->Get(2), TypedValue::Picture(ToBytes("second")));
}

// Builds the content of a text list resource: a two-byte count in the machine's byte order, then
// the texts, each ended by a zero byte. The count is not compared with the texts, so a test can
// make the two disagree.
Bytes TextResource(uint16_t count, std::string_view texts) {
  Bytes bytes(sizeof count);
  std::memcpy(bytes.data(), &count, sizeof count);
  bytes.insert(bytes.end(), texts.begin(), texts.end());
  return bytes;
}

PROCESS_TEST(DialogVariableKindsTest, ArraysFillFromResourcesMenusAndTheStructure) {
  const Bytes picture = ToBytes("a picture's bytes");
  // Tables are numbered in this order, so Shown is table 1. The invisible table and the invisible
  // field are there to be left out of the name lists.
  OpenSample(
      {{.name = "Shown",
        .fields = {SampleField("Id", FieldType::kLongint),
                   SampleField("Name", FieldType::kAlpha),
                   SampleField("Secret", FieldType::kAlpha, kFieldInvisible),
                   SampleField("Notes", FieldType::kText), SampleField("Born", FieldType::kDate)}},
       {.name = "Hidden",
        .fields = {SampleField("Id", FieldType::kLongint)},
        .access = {.invisible = true}},
       {.name = "Last", .fields = {SampleField("Id", FieldType::kLongint)}}});
  // Makes the test's folder the default volume first, because the resource file below is created
  // and opened by its bare name.
  const ScopedDefaultVolume volume(*TbxOpenVolume(folder.Path()));
  ASSERT_EQ(TbxCreateResFile("texts.rsr"), kNoErr);
  const ResFileRef texts = TbxOpenResFile("texts.rsr");
  ASSERT_NE(texts, kNoResFile);
  // The explicit lengths keep the zero bytes inside the literals. Resource 300 announces two texts
  // but holds three, so "three" is not read; 301 announces five but ends after one, so reading
  // stops at the end of the data.
  const std::pair<ResourceId, Bytes> resources[] = {
      {300, TextResource(2, std::string_view("one\0two\0three\0", 14))},
      {301, TextResource(5, std::string_view("only\0", 5))}};
  for (const auto& [id, bytes] : resources) {
    ASSERT_EQ(TbxAddResource(TbxNewHandleFrom(bytes), "TXT#"_cc, id), kNoErr);
  }
  ASSERT_EQ(TbxAddResource(TbxNewHandleFrom(picture), "PICT"_cc, 302), kNoErr);
  FormDialog dialog;
  // Confirms that the resources can be found before the dialog commands depend on them, so a
  // failure here points to the setup.
  ASSERT_NE(TbxGetResource("TXT#"_cc, 300), nullptr);
  ASSERT_EQ(TbxGetResource("PICT"_cc, 302).Span().size(), picture.size());

  const struct {
    int16_t id;
    std::vector<std::string> elements;
  } textResources[] = {{300, {"one", "two"}}, {301, {"only"}}, {399, {}}};
  for (const auto& each : textResources) {
    // In the first round this makes aTexts a longint, which the fill has to replace with a text
    // array. In later rounds it only chooses an element of the array already there. Resource 399
    // does not exist and must leave an empty text array, not the texts of the round before.
    SetDialogLong(dialog, "aTexts", 1);
    FillDialogArrayFromTextResource(dialog, "aTexts", each.id);
    EXPECT_THAT(Elements(dialog, "aTexts"), ElementsAreArray(each.elements)) << each.id;
    EXPECT_EQ(GetDialogArray(dialog, "aTexts").AsArray()->Kind(), ValueKind::kTextArray);
  }

  // Hidden is skipped and leaves no gap, so a position in this array is not a table number: "Last"
  // is element 2 but table 3.
  FillDialogArrayWithTableNames(dialog, "aTables", false);
  EXPECT_THAT(Elements(dialog, "aTables"), ElementsAre("Shown", "Last"));
  FillDialogArrayWithTableNames(dialog, "aTables", true);
  EXPECT_THAT(Elements(dialog, "aTables"), ElementsAre("Shown", "Last")) << "no alternate names";

  // Field types listed here are left out: Notes is a text field and goes, while the alpha field
  // Name stays.
  const uint8_t noTexts[] = {uint8_t(FieldType::kText)};
  FillDialogArrayWithFieldNames(dialog, "aFields", 1, false);
  EXPECT_THAT(Elements(dialog, "aFields"), ElementsAre("Id", "Name", "Notes", "Born"));
  FillDialogArrayWithFieldNames(dialog, "aFields", 1, true, noTexts);
  EXPECT_THAT(Elements(dialog, "aFields"), ElementsAre("Id", "Name", "Born"));
  FillDialogArrayWithFieldNames(dialog, "aFields", 9, false);
  EXPECT_THAT(Elements(dialog, "aFields"), ElementsAre()) << "no such table";

  Menu* menu = TbxNewMenu(250, "Sizes");
  // The parenthesis marks an item as disabled and is not part of its text, so the array gets
  // "Huge", disabled or not.
  TbxAppendMenu(menu, "Small;Large;(Huge");
  // The menu is inserted so that the fill can find it by its number, 250; below it is taken out
  // again before it is disposed of.
  TbxInsertMenu(menu);
  FillDialogArrayFromMenu(dialog, "aItems", 250);
  EXPECT_THAT(Elements(dialog, "aItems"), ElementsAre("Small", "Large", "Huge"));
  TbxDeleteMenu(250);
  TbxDisposeMenu(menu);
  FillDialogArrayFromMenu(dialog, "aItems", 251);
  EXPECT_THAT(Elements(dialog, "aItems"), ElementsAre()) << "a missing menu";

  SetDialogPictureArray(dialog, "aPictures");
  // The same resource twice gives two elements, so repeated ids are not merged.
  const int16_t ids[] = {302, 302};
  FillDialogPictureArray(dialog, "aPictures", ids);
  const TypedValue pictures = GetDialogArray(dialog, "aPictures");
  ASSERT_EQ(pictures.AsArray()->Count(), 2);
  EXPECT_EQ(pictures.AsArray()->Get(2), TypedValue::Picture(picture));
  EXPECT_EQ(TbxCloseResFile(texts), kNoErr);
}

PROCESS_TEST(DialogVariableKindsTest, TheSelectedListRowIsThatOfTheListTheVariableNames) {
  FormDialog dialog;
  ListObject list;
  InitListObject(list);
  // Leaves the list room for the whole text of 100 characters, so the cut to 80 checked below
  // comes from GetSelectedListRow and not from the list.
  list.textLimit = 255;
  AddListItem(list, {.text = "first", .kind = 2, .id = 11});
  ListItem* second = AddListItem(list, {.text = std::string(100, 'x'), .kind = 3, .id = 42});
  // The variable holds just the list's id; rows and selection stay in the ListObject.
  SetDialogLong(dialog, "vList", list.id);
  EXPECT_EQ(GetSelectedListRow(dialog, "vList"), std::nullopt) << "no row is selected";

  ASSERT_TRUE(SelectListItem(list, *second));
  const std::optional<SelectedListRow> row = GetSelectedListRow(dialog, "vList");
  ASSERT_TRUE(row);
  EXPECT_EQ(row->id, 42);
  EXPECT_EQ(row->kind, 3);
  EXPECT_EQ(row->text, std::string(80, 'x'));

  // A number that belongs to no list is answered like a list without a selection.
  SetDialogLong(dialog, "vNoList", 12345);
  EXPECT_EQ(GetSelectedListRow(dialog, "vNoList"), std::nullopt);
  // The variable still holds the old id after this, and the lookup must find nothing under it.
  DisposeListObject(list);
  EXPECT_EQ(GetSelectedListRow(dialog, "vList"), std::nullopt) << "a disposed list";
}

}  // namespace
}  // namespace zq
