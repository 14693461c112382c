/*
 * Checks how forms and what belongs to them, such as methods, tips, styles and pictures, are kept
 * as resources of a structure file. Most cases store resources in a temporary file, run the code
 * under test on them, and often reopen the file so that the result must come from disk. Failures
 * are brought about by system calls that are made to fail, after which the file or the document
 * must be unharmed. The last cases need no file and check entry order, unique names, scaling and
 * the moving selection frame on forms built in memory.
 */
#include "forms/document/form_document.h"

#include <gmock/gmock.h>

#include <fstream>

#include "formruntime/dialogs/dialog_variables.h"
#include "forms/dialogs/picture_library_dialog.h"
#include "forms/document/form_saving.h"
#include "forms/document/object_names.h"
#include "forms/document/selection_animator.h"
#include "forms/form_loader.h"
#include "forms/form_resource.h"
#include "forms/form_samples.h"
#include "forms/format/chunked_form.h"
#include "forms/library/picture_library.h"
#include "forms/library/text_styles.h"
#include "forms/object_queries.h"
#include "forms/tip_table.h"
#include "foundation/memory/handles.h"
#include "foundation/resources/indexed_strings.h"
#include "foundation/resources/resource_manager.h"
#include "language/values/typed_value.h"
#include "platform/graphics/draw_procs.h"
#include "platform/graphics/port_guards.h"
#include "platform/memory/memory.h"
#include "platform/resources/resources.h"
#include "platform/system/clock.h"
#include "storage/access/database_in_use.h"
#include "storage/structure/structure.h"
#include "storage/structure/structure_files.h"
#include "support/engine/database_fixture.h"
#include "support/engine/recording_presenter.h"
#include "support/hex.h"
#include "support/scoped_fault.h"
#include "support/temp_folder.h"
#include "support/tool_resources.h"

namespace zq::test {
namespace {

using testing::ElementsAre;

constexpr int16_t kFormId = 300;

// Holds one structure file open for the length of a case. Resource lookups in the cases name no
// file, so they depend on this one being open.
class StructureForms : public testing::Test {
 protected:
  StructureForms() {
    file = CreateResourceFile(path, {}, "ZQ06"_cc, "BAS5"_cc);
    EXPECT_NE(file, kNoResourceFile);
  }
  // The file is closed here, before the members are destroyed and the folder that holds it goes.
  ~StructureForms() override { IgnoreError(CloseResourceFile(file)); }

  void Add(FourCC type, int16_t id, ByteSpan data) {
    EXPECT_EQ(AddResource(TbxNewHandleFrom(data), type, id), kNoErr);
  }
  // Closing ends the use of the old reference, so file takes the new one. Look resources up again
  // afterwards instead of keeping handles or spans from before.
  void Reopen() {
    EXPECT_EQ(CloseResourceFile(file), kNoErr);
    file = OpenResourceFile(path, {});
  }
  // Copies the bytes into a string, because the span points into the resource's own memory.
  static std::string TextOf(FourCC type, int16_t id) {
    return std::string(AsText(GetResource(type, id).Span()));
  }

  // The order matters: path is built from folder, and the constructor creates the file at path.
  TempFolder folder;
  ToolResources resources;
  const std::string path = folder / "forms.ZQB";
  FileRef file;
};

TEST_F(StructureForms, ASavedFormLoadsAgainAfterReopening) {
  const auto form = *ReadFlatForm(FlatSampleForm());
  // Zero stands for a form without a number; SaveForm puts the number it chose into the variable.
  int16_t id = 0;
  ASSERT_EQ(SaveForm(*form, id), kNoErr);
  Reopen();
  const auto loaded = LoadForm(id);
  ASSERT_TRUE(loaded);
  EXPECT_EQ(Describe(**loaded), Describe(*form));
}

// A form saved again under its number replaces itself; one without a number, or with one that is
// not there, gets a new number.
TEST_F(StructureForms, AFormSavedAgainKeepsItsNumber) {
  const auto form = *ReadFlatForm(FlatSampleForm());
  int16_t id = 0;
  ASSERT_EQ(SaveForm(*form, id), kNoErr);
  const int16_t first = id;
  EXPECT_NE(first, 0);
  // The form is changed between the two saves, so the later load can tell the new content from the
  // old. A save that did nothing would keep the number and the count right but fail there.
  form->AllObjects().front()->rect = {1, 2, 30, 40};
  ASSERT_EQ(SaveForm(*form, id), kNoErr);
  EXPECT_EQ(id, first);
  EXPECT_EQ(CountResourcesOfType(kFormResourceType), 1);
  Reopen();
  const auto loaded = LoadForm(first);
  ASSERT_TRUE(loaded);
  EXPECT_EQ(Describe(**loaded), Describe(*form));
  // No form has this number, so the save must pick one itself. It need only differ from the first,
  // and the count goes to 2 because nothing was replaced.
  int16_t gone = first + 1;
  ASSERT_EQ(SaveForm(*form, gone), kNoErr);
  EXPECT_NE(gone, first);
  EXPECT_EQ(CountResourcesOfType(kFormResourceType), 2);
}

// On a full disk a form is not saved: the error is the layer's, and the file stays as it was.
TEST_F(StructureForms, AFormThatCannotBeSavedLeavesTheFileAsItWas) {
  const auto form = *ReadFlatForm(FlatSampleForm());
  // Reads the file past the resource layer, so that bytes written by a failed save would show even
  // if the layer did not report them.
  const auto onDisk = [&] {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  };
  const std::string before = onDisk();
  int16_t id = 0;
  {
    // Every write fails while this is in scope, so trying again cannot succeed either. Fired()
    // makes sure that the save got as far as writing; the block ends the fault before the file is
    // compared.
    const ScopedFault full(
        {.calls = {SystemCall::kWrite}, .error = kErrDiskFull, .times = kForever});
    EXPECT_EQ(SaveForm(*form, id), kErrDiskFull);
    EXPECT_TRUE(full.Fired());
  }
  EXPECT_EQ(gLayerError, kErrDiskFull);
  EXPECT_EQ(onDisk(), before);
}

// A form that the older layout would change is not saved: the error says so, and the file stays
// as it was.
TEST_F(StructureForms, AFormThatTheOlderLayoutCannotHoldIsNotSaved) {
  const auto form = *ReadFlatForm(FlatSampleForm());
  form->AllObjects().front()->foreColor = 131071;  // no colour number gives it
  const auto onDisk = [&] {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  };
  const std::string before = onDisk();
  int16_t id = 0;
  EXPECT_EQ(SaveForm(*form, id), kErrFormNotFlat);
  EXPECT_EQ(gLayerError, kErrFormNotFlat);
  // The number stays 0, so the caller is not left holding the number of a form that was never
  // stored.
  EXPECT_EQ(id, 0);
  EXPECT_EQ(onDisk(), before);
}

TEST_F(StructureForms, ADocumentNamesItsObjectsAndTurnsTheOlderLayoutIntoChunks) {
  Add(kFormResourceType, kFormId, FlatSampleForm());
  FormDocument document = NewFormDocument();
  ASSERT_EQ(ReadFormDocument(document, kFormId), kNoErr);
  // What the document writes is read by the chunk reader, while LoadForm reads the older layout
  // that is still in the file. Equal descriptions mean that nothing was lost on the way.
  const auto form = *ReadChunkedForm(*WriteFormDocument(document));
  EXPECT_EQ(Describe(*form), Describe(**LoadForm(kFormId)));
  EXPECT_EQ(FindVariableObject(*form, "aId")->name, "Variable2");
}

// Only the objects without a name are given one: a name that the form has stays.
TEST_F(StructureForms, ADocumentKeepsTheNamesThatItsObjectsHave) {
  Add(kFormResourceType, kFormId, FlatSampleForm());
  FormDocument named = NewFormDocument();
  ASSERT_EQ(ReadFormDocument(named, kFormId), kNoErr);
  // The name goes to the first object of page 1. The variable "aId" must still become "Variable2",
  // the same as when no object had a name.
  named.form.pages[1].front().record->name = "Frame";
  Add(kFormResourceType, kFormId + 1, *WriteFormDocument(named));
  FormDocument document = NewFormDocument();
  ASSERT_EQ(ReadFormDocument(document, kFormId + 1), kNoErr);
  const auto form = *ReadChunkedForm(*WriteFormDocument(document));
  EXPECT_EQ(form->AllObjects().front()->name, "Frame");
  EXPECT_EQ(FindVariableObject(*form, "aId")->name, "Variable2");
}

// A chunked form of page 0 alone is read with page 0 current, so that objects go where it has
// room for them.
TEST_F(StructureForms, AFormOfPageZeroAloneHasThatPageCurrent) {
  // The page marker holds 0 and one oval follows it, so the document has a single page, at index
  // 0. If page 1 were current, as it is in a new document, the insertion below would have no page
  // to go to.
  Add(kFormResourceType, kFormId,
      Group(kNativeOrder, "LAYO"_cc,
            {Chunk(kNativeOrder, "PAG#"_cc, Words(kNativeOrder, {0})),
             Chunk(kNativeOrder, "OVAL"_cc, Words(kNativeOrder, {0, 0, 9, 9}))}));
  FormDocument document = NewFormDocument();
  ASSERT_EQ(ReadFormDocument(document, kFormId), kNoErr);
  ASSERT_EQ(document.form.pages.size(), 1u);
  EXPECT_EQ(document.currentPage, 0);
  EXPECT_EQ(GetDocumentPageObjects(document, kCurrentDocumentPage), &document.form.pages[0]);
  InsertObjectAfter(document, FormObject(FormObjectType::kLine), nullptr);
  EXPECT_EQ(document.form.pages[0].size(), 2u);
}

TEST_F(StructureForms, ATipNamedForAStringListItemShowsItAndIsWrittenForDialogs) {
  // Each entry is a name in a field of 16 and a 16-bit number. Tip 7 has a plain name and its text
  // is a resource of its own; tip 8 names item 2 of string list 100. The last entry breaks off
  // after its name, and must end the table without giving a tip.
  ByteWriter names(kNativeOrder);
  for (const auto& [name, number] : {std::pair{"Plain", 7}, {":100,2", 8}}) {
    names.PTextField(name, 16);
    names.I16(int16_t(number));
  }
  names.PText(":cut");
  const OwnedHandle table(TbxNewHandleFrom(names.View()));
  const RawHandle outer = StructureInUse().helpListTable;
  const RawHandle choices = StructureInUse().choiceListTable;
  DatabaseInUse().UseStructureTables(table.Get(), choices);
  // Puts back the tables that were in use. It is declared after the table, so it runs before the
  // handle is freed, and the structure is never left with a freed one.
  const ScopeExit restore([=] { DatabaseInUse().UseStructureTables(outer, choices); });
  Add("HEZQ"_cc, 7, AsBytes("Its own text"));
  EXPECT_EQ(GetTipText(7), "Its own text");
  EXPECT_EQ(GetTipText(8), "Please wait");
  EXPECT_EQ(GetTipText(9), "");

  FormDocument document = NewFormDocument();
  for (const int16_t tip : {7, 8}) {
    FormObject object(NewVariableObjectRecord());
    object.record->AsData()->tipNumber = tip;
    // With no object to follow, each one goes to the end of the page: tip 7 is at the front and
    // tip 8 at the back.
    InsertObjectAfter(document, std::move(object), nullptr);
  }
  const auto stored = ReadStoredForm(*WriteFormDocument(document));
  EXPECT_EQ(stored->pages[1].front().dialogExtra, 0u);
  // The list number is in the upper 16 bits and the item in the lower: 100 * 65536 + 2. The plain
  // tip above has no such pair and leaves 0.
  EXPECT_EQ(stored->pages[1].back().dialogExtra, 100u << 16 | 2);
}

// Each with its warning: the fields that are gone are dropped, and a damaged form is refused
// whole. A form of a version that is not known is refused without one.
TEST_F(StructureForms, ADocumentDropsFieldsThatAreGoneAndRefusesDamage) {
  RecordingPresenter user;
  // The two tables have no fields, so the fields that the sample form refers to do not exist.
  gTableFormEntries.Add({std::make_shared<FieldArray>()});
  gTableFormEntries.Add({std::make_shared<FieldArray>()});
  Add(kFormResourceType, kFormId, FlatSampleForm());
  FormDocument document = NewFormDocument();
  ASSERT_EQ(ReadFormDocument(document, kFormId), kNoErr);
  EXPECT_EQ(std::ranges::count_if(*GetDocumentPageObjects(document), &FormObject::IsField), 0);

  // The form is cut off after 100 bytes. The document still holds the form read before, and its
  // page must be empty afterwards instead of showing old or half-read objects.
  Add(kFormResourceType, kFormId + 1, ByteSpan(FlatSampleForm()).first(100));
  EXPECT_NE(ReadFormDocument(document, kFormId + 1), kNoErr);
  EXPECT_TRUE(GetDocumentPageObjects(document, 1)->empty());
  // The alerts come in the order of the two reads, first for the dropped fields and then for the
  // damage. The same list is expected after the unknown version, which proves that no alert was
  // added.
  const auto warned =
      ElementsAre(GetIndexedString({803, 69}).ToString(), GetIndexedString({91, 14}).ToString());
  EXPECT_THAT(user.alerts, warned);
  Add(kFormResourceType, kFormId + 2, Hex("0c 0c 00 00"));
  EXPECT_EQ(ReadFormDocument(document, kFormId + 2), kErrUnknownFormVersion);
  EXPECT_THAT(user.alerts, warned);

  user.alerts.clear();
  // With warnings off the damaged form is still refused; the error is then the one sign of it.
  document.warns = false;
  EXPECT_NE(ReadFormDocument(document, kFormId + 1), kNoErr);
  EXPECT_TRUE(user.alerts.empty());
}

TEST_F(StructureForms, CopiedMethodsGetNewIdsOnlyWhereTheyClash) {
  const std::string sourcePath = folder / "methods.RSR";
  ASSERT_EQ(TbxCreateResFile(sourcePath), kNoErr);
  // The two adds that follow name no file. They have to land in this one, since it is the source
  // that CopyFormMethods is given.
  const ResFileRef source = TbxOpenResFile(sourcePath);
  ASSERT_EQ(TbxAddResource(TbxNewHandleFrom(AsBytes("field")), kMethodResourceType, 77), kNoErr);
  ASSERT_EQ(TbxAddResource(TbxNewHandleFrom(AsBytes("button")), kMethodResourceType, 78), kNoErr);
  Add(kMethodResourceType, 78, AsBytes("another's"));
  Add(kFormResourceType, kFormId, ChunkedSampleForm(kNativeOrder));

  // Method 77 is free in the target and keeps its id. Method 78 is taken there by other text, so
  // the copy gets a new id, and the form's button must be changed to point to it.
  ASSERT_EQ(CopyFormMethods(kFormId, source, file), kNoErr);
  Reopen();
  const auto form = *LoadForm(kFormId);
  EXPECT_EQ(TextOf(kMethodResourceType, 77), "field");
  EXPECT_EQ(TextOf(kMethodResourceType, 78), "another's");
  // Finds the copy through the id that the reloaded form holds, because the new number itself is
  // not fixed.
  EXPECT_EQ(TextOf(kMethodResourceType, FindVariableObject(*form, "bOK")->methodId), "button");
}

// The methods that a form carries become methods of the structure, under ids of their own. A
// method that cannot be written refuses the form.
TEST_F(StructureForms, MethodsThatAFormCarriesAreAddedUnderIdsOfTheirOwn) {
  Add(kMethodResourceType, 77, AsBytes("taken"));
  // Builds a sample form whose fields bring the given bytes along as their method, instead of
  // relying on one in the structure.
  const auto carrying = [](ByteSpan method) {
    StoredForm form = *ReadStoredForm(ChunkedSampleForm(kNativeOrder));
    for (FormObject& object : form.pages.at(1)) {
      if (object.IsField()) object.method.assign(method.begin(), method.end());
    }
    return *WriteChunkedForm(form);
  };
  Add(kFormResourceType, kFormId, carrying(AsBytes("carried")));

  FormDocument document = NewFormDocument();
  ASSERT_EQ(ReadFormDocument(document, kFormId), kNoErr);
  ASSERT_EQ(document.addedMethodIds.size(), 1u);
  const int16_t added = document.addedMethodIds[0];
  EXPECT_NE(added, 77);
  EXPECT_EQ(TextOf(kMethodResourceType, added), "carried");
  EXPECT_EQ(TextOf(kMethodResourceType, 77), "taken");
  const auto field = std::ranges::find_if(*GetDocumentPageObjects(document), &FormObject::IsField);
  EXPECT_EQ(field->record->AsData()->methodId, added);
  // The text now lives in the structure and the record holds its id. The carried copy must be
  // cleared, so that the object does not have its method twice.
  EXPECT_TRUE(field->method.empty());

  // Reads the same form into a second document, which has to add the method again and cannot write
  // it. The error comes back, and no id is listed for a method that was not stored.
  FormDocument full = NewFormDocument();
  const ScopedFault fault(
      {.calls = {SystemCall::kWrite}, .error = kErrDiskFull, .times = kForever});
  EXPECT_EQ(ReadFormDocument(full, kFormId), kErrDiskFull);
  EXPECT_TRUE(fault.Fired());
  EXPECT_TRUE(full.addedMethodIds.empty());
}

TEST_F(StructureForms, TheDefaultStyleIsStoredAtFirstUse) {
  // Asking for a font is enough to write the default list: nothing is saved explicitly, and after
  // reopening the list can come from the file alone.
  EXPECT_EQ(GetStyleFont(0).size, 12);
  Reopen();
  EXPECT_EQ(GetResource(kStyleListType, 128).Size(), 4 + 238);
}

// The styles in memory are the open structure's: closing it forgets them, and the next opening
// reads what is stored.
using DatabaseStyles = DatabaseTest;

PROCESS_TEST(DatabaseStyles, ClosingTheStructureForgetsItsStyles) {
  OpenSample(1);
  ASSERT_EQ(GetStyleFont(0).size, 12);
  // Changes the copy in memory without storing it. If the styles outlived the structure, the size
  // would still be 30 after reopening and not 12.
  EnsureStyleList()[0].OwnFont().size = 30;
  EXPECT_EQ(GetStyleFont(0).size, 30);
  Reopen();
  EXPECT_EQ(GetStyleFont(0).size, 12);
}

// A stored list that cannot be read just now leaves no styles, and is not written over: once it
// reads again, its styles are back.
TEST_F(StructureForms, AStyleListThatCannotBeReadIsNotWrittenOver) {
  EXPECT_EQ(GetStyleFont(0).size, 12);
  // Takes a copy, because the file is closed before the comparison.
  const Bytes stored(GetResource(kStyleListType, 128).Span().begin(),
                     GetResource(kStyleListType, 128).Span().end());
  Reopen();
  // Forgets the list in memory, so that the next request has to read the file.
  SetStyleListHandle(nullptr);
  {
    // The reads fail although the list exists. Taking that for a file without a list would store
    // the default over it.
    const ScopedFault unreadable({.calls = {SystemCall::kRead}, .times = kForever});
    EXPECT_TRUE(EnsureStyleList().empty());
    EXPECT_TRUE(unreadable.Fired());
  }
  Reopen();
  SetStyleListHandle(nullptr);
  // The stored bytes are compared before a style is asked for again, since that request can itself
  // store a list.
  const ByteSpan after = GetResource(kStyleListType, 128).Span();
  EXPECT_EQ(Bytes(after.begin(), after.end()), stored);
  EXPECT_EQ(GetStyleFont(0).size, 12);
}

TEST_F(StructureForms, ALibraryPictureIsFoundByNameWhenItsNumberIsGone) {
  // The index starts with a count of 2, low byte first. An entry takes 34 bytes, 32 for the name
  // and 2 for the picture's number, so the first number is at offset 34 and two entries would need
  // 70 bytes. The data ends at 36.
  Bytes index = Hex("02 00  04 'Logo'");  // the second entry is missing
  index.resize(34);
  index.insert(index.end(), {9, 0});
  Add("PIC#"_cc, 128, index);
  Add("PICT"_cc, 9, Bytes(12));
  // No picture has number 5, so the name decides, and "logo" finds "Logo" whatever the case of its
  // letters.
  EXPECT_EQ(GetPictureByNumber(5, "logo"), GetStructurePicture(9));
  EXPECT_FALSE(GetPictureByNumber(5, "other"));
  EXPECT_EQ(GetPictureInformation(0).id, 9);
  EXPECT_EQ(GetPictureInformation(0).name, Str31("Logo"));
  // The count promises a second entry that the data does not hold; it reads as number 0 and not as
  // what lies past the end.
  EXPECT_EQ(GetPictureInformation(1).id, 0);
}

// A negative number is the program's own picture of that number, else its picture of that name.
TEST_F(StructureForms, ANegativePictureNumberLooksAmongTheProgramsPictures) {
  // The picture has 14 bytes, and that size is how the lookups below recognise it.
  EXPECT_EQ(TbxAddResource(TbxNewHandleFrom(Bytes(14)), "PICT"_cc, 300, "Mark"), kNoErr);
  EXPECT_EQ(GetPictureByNumber(-300, "").Span().size(), 14);
  EXPECT_EQ(GetPictureByNumber(-301, "Mark").Span().size(), 14);
  EXPECT_FALSE(GetPictureByNumber(-301, ""));
  EXPECT_FALSE(GetPictureByNumber(-301, "Other"));
}

TEST_F(StructureForms, TheLibraryBrowserShowsOnlyTheSelectedPicture) {
  Bytes index = Hex("02 00  04 'Logo'");
  index.resize(70);
  // With entries of 34 bytes from offset 2, the two picture numbers are at 34 and 68.
  index[34] = 9;
  index[68] = 4;  // a picture that is gone
  Add("PIC#"_cc, 128, index);
  Add("PICT"_cc, 9, Bytes(12));
  FormDialog dialog;
  ListObject list;
  const PictureLibraryBrowser browser(dialog, list);
  const auto shown = [&] {
    return std::pair(GetDialogLong(dialog, "vIndex"), GetDialogArray(dialog, "vPict2"));
  };
  browser.ShowPictureIfSelected(9);
  // The first row, picture 9, is selected, so a request for picture 4 must change nothing.
  browser.ShowPictureIfSelected(4);
  // The value shown is the 12 bytes of the resource followed by 6 more, of which the last is 1.
  Bytes withTrailer(18);
  withTrailer.back() = 1;
  EXPECT_TRUE(shown() == std::pair(9, TypedValue::Picture(withTrailer)));
  // Picture 4 is now the selected one but has no resource. Its number is shown with an empty
  // picture, so that picture 9 does not stay on view.
  list.selectedRow = 2;
  browser.ShowPictureIfSelected(4);
  EXPECT_TRUE(shown() == std::pair(4, TypedValue::Picture({})));
}

// An empty library leaves the list without a selection: no picture is selected and none shows.
TEST_F(StructureForms, AnEmptyLibrarySelectsNoPicture) {
  FormDialog dialog;
  ListObject list;
  const PictureLibraryBrowser browser(dialog, list);
  EXPECT_EQ(list.RowCount(), 0);
  EXPECT_EQ(browser.SelectedPictureId(), std::nullopt);
  // The 7 is a mark: it must survive the call, which shows that 0 is not taken for a selected
  // picture when there is no selection.
  SetDialogLong(dialog, "vIndex", 7);
  browser.ShowPictureIfSelected(0);
  EXPECT_EQ(GetDialogLong(dialog, "vIndex"), 7);
}

TEST(FormDocument, EntryOrderGoesByPositionAndLeavesOtherObjectsInPlace) {
  FormDocument document = NewFormDocument();
  document.form.options.orderByPosition = true;
  // The variables sort by top and then by left: (5, 20), (30, 20), (10, 50). The oval at h 99 is
  // not part of the entry order and keeps the second place, which gives 5, 99, 30, 10.
  for (const Point at : {Point{10, 50}, {99, 99}, {30, 20}, {5, 20}}) {
    FormObject object(at.h == 99 ? FormObjectType::kOval : FormObjectType::kVariable);
    object.record->rect = Rect::FromSize(at, 9, 9);
    InsertObjectAfter(document, std::move(object), nullptr);
  }
  SortEntryOrder(document, false);
  std::vector<int> lefts;
  for (const FormObject& object : document.form.pages[1]) lefts.push_back(object.record->rect.left);
  EXPECT_THAT(lefts, ElementsAre(5, 99, 30, 10));
}

// Groups that hold an object of the entry order move with it, and subforms do; a group of shapes
// alone keeps its place.
TEST(FormDocument, EntryOrderMovesGroupsWithEntryObjectsAndSubforms) {
  using enum FormObjectType;
  FormDocument document = NewFormDocument();
  document.form.options.orderByPosition = true;
  const auto add = [&](FormObjectType type, int top, int left,
                       std::optional<FormObjectType> member = std::nullopt) {
    // A member makes the object a group that holds one object of that type; without it the object
    // stands alone.
    FormObject object(type);
    object.record->rect = Rect::FromSize({left, top}, 9, 9);
    if (member) object.members.emplace_back(*member);
    InsertObjectAfter(document, std::move(object), nullptr);
  };
  // By top, the four that move come out as 20, 30, 50, 60. The group with just an oval stays third
  // although its top is 5, and the others are dealt out around it.
  add(kGroup, 60, 0, kVariable);
  add(kVariable, 50, 10);
  add(kGroup, 5, 5, kOval);
  add(kSubform, 30, 0);
  add(kVariable, 20, 5);
  SortEntryOrder(document, false);
  std::vector<std::pair<int, int>> order;
  for (const FormObject& object : document.form.pages[1])
    order.emplace_back(object.record->rect.top, object.record->rect.left);
  EXPECT_THAT(order, ElementsAre(std::pair(20, 5), std::pair(30, 0), std::pair(5, 5),
                                 std::pair(50, 10), std::pair(60, 0)));
}

TEST(FormDocument, TakenNamesAreNumberedWithinTheirLength) {
  FormDocument document = NewFormDocument();
  const std::string name(31, 'n');
  // A name holds 31 characters. The first object takes it as it is; the next ones keep 28 letters
  // and add the 3 of "(1)" or "(2)", which makes 31 again. The letters are all alike, so the check
  // does not say which end is cut.
  for (const std::string& expected : {name, name.substr(3) + "(1)", name.substr(3) + "(2)"}) {
    FormObject& object = InsertObjectBefore(document, FormObject(FormObjectType::kOval), nullptr);
    MakeNameUnique(name, object, document.form);
    EXPECT_EQ(object.record->name, expected);
  }
  // Only a number in brackets is replaced; empty brackets are part of the name.
  for (const auto& [name, numbered] : {std::pair{"Box(12)", "Box(3)"},
                                       {"Box(1)", "Box(3)"},
                                       {"Box()", "Box()(3)"},
                                       {"Box(1a)", "Box(1a)(3)"}}) {
    EXPECT_EQ(AppendNameNumber(name, 3), numbered) << name;
  }
}

TEST(FormDocument, ScalingTruncatesAndLeavesPicturesTheirSize) {
  FormObject group(FormObjectType::kGroup);
  group.record->rect = {10, 21, 30, 41};
  group.members.emplace_back(FormObjectType::kPicture).record->rect = group.record->rect;
  group.Scale(50, false);
  // Half of 21 is 10.5 and of 41 is 20.5, and both lose the fraction. The picture inside moves to
  // the same corner (5, 10) but keeps its 20 by 20, so it now reaches beyond the group.
  EXPECT_EQ(group.record->rect, Rect(5, 10, 15, 20));
  EXPECT_EQ(group.members.front().record->rect, Rect(5, 10, 25, 30));
}

// The crawling frame moves on once more than 15 ticks have passed since it last moved, however
// often it is asked.
TEST(SelectionAnimator, TheFrameMovesOnAfterMoreThanFifteenTicks) {
  struct Spy : DrawProcs {
    // Counts calls for regions; one move may make several, so the loop looks at whether the count
    // changed and not by how much.
    void RegionProc(DrawVerb, const Region&) override { ++frames; }
    int frames = 0;
  } spy;
  const bool wasVirtual = IsClockVirtual();
  UseVirtualClock(true);
  Port port;
  const ScopedPort current(&port);
  const ScopedDrawProcs procs(&spy);
  SelectionAnimator animator(0, 8);
  const Region selection(Rect{10, 10, 50, 50});
  std::vector<Ticks> moves;
  // Starts at the next tick, so that the first advance of the clock goes forward.
  const Ticks start = TbxPeekTickCount() + 1;
  for (Ticks tick = start; tick < start + 100; ++tick) {
    // Into the tick, clear of the millisecond that each reading of the clock adds.
    AdvanceVirtualClock(TicksToMilliseconds(tick) + 5 - TbxMilliseconds());
    const int before = spy.frames;
    animator.AnimateSelection(selection);
    if (spy.frames != before) moves.push_back(tick);
  }
  // The clock is put back before the assertion, which leaves the function at once when it fails.
  UseVirtualClock(wasVirtual);
  ASSERT_GE(moves.size(), 5u);
  // Asked at every tick, the frame moves at the first one that is more than 15 after the last
  // move, so 16 apart. A hundred ticks hold about six moves. The first has no earlier one to be
  // measured from and is left out.
  for (size_t i = 1; i < moves.size(); ++i) EXPECT_EQ(moves[i] - moves[i - 1], 16) << i;
}

}  // namespace
}  // namespace zq::test
