// Pop-up menus of dialog items, with their submenus, chosen by the scripted user.

#include "formruntime/views/popup_helper.h"

#include <gmock/gmock.h>

#include "formruntime/views/dialog_view.h"
#include "formruntime/views/user_item.h"
#include "formruntime/views/view_window.h"
#include "foundation/resources/resource_manager.h"
#include "foundation/text/number_format.h"
#include "language/tokens/routine_lists.h"
#include "platform/files/paths.h"
#include "platform/graphics/font.h"
#include "platform/memory/byte_writer.h"
#include "platform/resources/resources.h"
#include "platform/ui/menus.h"
#include "platform/ui/windows.h"
#include "support/named_formats.h"
#include "support/scripted_user.h"
#include "support/temp_folder.h"
#include "support/tool_resources.h"

namespace zq::views {
namespace {

using testing::ElementsAre;
using testing::Pair;

// One id serves several resource types: the "STR#" list of menu entries, the "DITL" list that the
// scripted test adds, and the number that TestView gives as its own. They do not collide, because
// a resource is found by its type and id together.
constexpr ResourceId kListId = 128;
constexpr ResourceId kEmptyListId = 129;

// Lays out a "STR#" resource: a 16-bit count, then each text behind a length byte, so a text may
// have at most 255 bytes. {"", "Never Shown"} becomes the count 2, a length of 0, a length of 11
// and eleven letters, 15 bytes in all.
Bytes StringList(const std::vector<std::string_view>& texts) {
  ByteWriter writer(kNativeOrder);
  writer.I16(static_cast<int16_t>(texts.size()));
  for (std::string_view text : texts) {
    writer.U8(static_cast<uint8_t>(text.size()));
    writer.Text(text);
  }
  return writer.Finish();
}

using test::NamedFormats;

// The count is passed apart from the entries, which lets other tests store one that disagrees with
// them; here both are 2.
Bytes TwoNamedFormats() { return NamedFormats({{"Money", "###,##0.00"}, {"Code", "0000"}}, 2); }

// A pop-up item that opens its menu when pressed and keeps what was chosen.
class PlainPopupItem : public PopupMenuItem {
 public:
  // Opens the menu at the item's lower left corner and returns once the user has chosen. The kind
  // is kept beside the result because the number alone is ambiguous: 3 is a style in one choice
  // and a mark in another.
  bool Hit(Point, Modifiers) override {
    PopupResultKind kind;
    const PopupResult result = TrackPopupMenu({rect_.left, rect_.bottom}, kListId, &kind);
    choices.push_back({kind, result});
    return true;
  }

  std::vector<std::pair<PopupResultKind, PopupResult>> choices;
};

// One that marks the current size, style and mark before the menu shows.
class TestPopupItem : public PlainPopupItem {
 public:
  void PreparePopupMenu() override {
    // The helper is fetched at each call and not kept, as GetPopupHelper gives null again once the
    // menu is done.
    PopupHelper* helper = GetPopupHelper();
    helper->MarkCurrentSize(14);
    helper->MarkCurrentStyle(10);
    // With item 2 checked, choosing it comes back as -2, while the unchecked item 3 comes back as
    // 3.
    TbxCheckItem(helper->MarkMenu(), 2, true);
  }
};

class TestView : public DialogView {
 public:
  int GetResourceId() const override { return kListId; }
};

class PopupTest : public testing::Test {
 protected:
  // Uses EXPECT, as the ASSERT macros return from the function and cannot stand in a constructor.
  // The folder becomes the default volume first, so the bare file name lands in it; the file must
  // be open before Put can store anything.
  PopupTest() {
    EXPECT_EQ(TbxSetVol(*TbxOpenVolume(folder.Path())), kNoErr);
    EXPECT_EQ(TbxCreateResFile("popup.rsr"), kNoErr);
    EXPECT_NE(TbxOpenResFile("popup.rsr"), kNoResFile);
    // A leading star turns an entry into the opener of a submenu. The order here fixes the item
    // numbers used below: 2 is the font, 3 the size, 4 the style, 5 the mark, 6 the format and 7
    // the commands.
    Put("STR#"_cc, kListId,
        StringList(
            {"First Choice", "*Font", "*Size", "*Style", "*Mark", "*Display Format", "*Commands"}));
    Put("STR#"_cc, kEmptyListId, StringList({"", "Never Shown"}));
  }
  // The size question is a global, so it is reset here lest one test's answer reach the next. The
  // body runs before the members are destroyed, so the structure file is closed while its folder
  // still exists.
  ~PopupTest() override {
    gAskForFontSize = nullptr;
    if (structure != kNoResourceFile) IgnoreError(CloseResourceFile(structure));
  }

  // Into a structure's resources, where the named formats are kept.
  void PutNamedFormats(ByteSpan bytes) {
    structure = CreateResourceFile("structure.rsr", {}, "ZQ06"_cc, "BAS5"_cc);
    ASSERT_NE(structure, kNoResourceFile);
    // The type and the id 0 are those whose use count the first test compares.
    ASSERT_EQ(AddResource(TbxNewHandleFrom(bytes), "STZQ"_cc, 0), kNoErr);
    ASSERT_EQ(UpdateResourceFile(structure), kNoErr);
  }

  // Returns nothing because ASSERT needs a void function; a failure leaves this helper, but its
  // caller goes on.
  void Put(FourCC type, ResourceId id, ByteSpan bytes) {
    ASSERT_EQ(TbxAddResource(TbxNewHandleFrom(bytes), type, id), kNoErr);
  }

  const test::ToolResources resources;
  test::TempFolder folder;
  FileRef structure = kNoResourceFile;
};

// Menu items count from 1, so the text at index 0 is that of item 1.
std::vector<std::string> Texts(const Menu* menu) {
  std::vector<std::string> texts;
  for (int item = 1; item <= TbxCountMItems(menu); ++item) {
    texts.push_back(TbxGetMenuItemText(menu, item));
  }
  return texts;
}

TEST_F(PopupTest, MarkedEntriesLoseTheirMarkerAndOpenTheirSubmenus) {
  PutNamedFormats(TwoNamedFormats());
  // Taken before the helper exists and compared after its block ends, so whatever hold the helper
  // takes on the resource must be given back by then.
  const int uses = GetResourceUseCount("STZQ"_cc, 0);
  {
    PopupHelper helper;
    helper.Load(kListId);
    Menu* menu = helper.GetMenu();
    EXPECT_THAT(Texts(menu), ElementsAre("First Choice", "Font", "Size", "Style", "Mark",
                                         "Display Format", "Commands"));
    EXPECT_EQ(TbxGetItemCmd(menu, 1), 0);
    const std::pair<int, Menu*> hung[] = {{2, helper.FontMenu()},
                                          {3, helper.SizeMenu()},
                                          {4, helper.StyleMenu()},
                                          {5, helper.MarkMenu()},
                                          {6, helper.TypeMenu()}};
    for (const auto& [entry, submenu] : hung) {
      ASSERT_NE(submenu, nullptr) << entry;
      EXPECT_EQ(TbxGetItemCmd(menu, entry), kSubmenuKey) << entry;
      // An entry with a submenu keeps the submenu's id where another item keeps its check mark, so
      // a nonzero mark here does not mean "checked".
      EXPECT_EQ(TbxGetItemMark(menu, entry), submenu->id) << entry;
      EXPECT_EQ(TbxGetMenuHandle(submenu->id), submenu) << entry;
    }
    EXPECT_THAT((std::vector{helper.FontMenu()->id, helper.SizeMenu()->id, helper.StyleMenu()->id,
                             helper.MarkMenu()->id}),
                ElementsAre(4, 3, 2, 6));
    EXPECT_GT(TbxCountMItems(helper.FontMenu()), 0);

    helper.MarkCurrentSize(20);  // not listed: "Other Size…"
    helper.MarkCurrentStyle(9);
    EXPECT_NE(TbxGetItemMark(helper.SizeMenu(), 8), 0);
    EXPECT_NE(TbxGetItemMark(helper.StyleMenu(), 4), 0);
    // The font is found by its number; one that no item has marks nothing.
    Menu* fonts = helper.FontMenu();
    // Collects all marked items and not just the expected one, so a mark left on a wrong item
    // shows too.
    const auto marked = [&] {
      std::vector<int> items;
      for (int item = 1; item <= TbxCountMItems(fonts); ++item) {
        if (TbxGetItemMark(fonts, item) != 0) items.push_back(item);
      }
      return items;
    };
    helper.MarkCurrentFont(-1);
    helper.MarkCurrentFont(29999);
    EXPECT_THAT(marked(), testing::IsEmpty());
    const int last = TbxCountMItems(fonts);
    // The number is looked up from the last item's own name, which keeps the test independent of
    // the fonts installed.
    helper.MarkCurrentFont(TbxGetFNum(TbxGetMenuItemText(fonts, last)));
    EXPECT_THAT(marked(), ElementsAre(last));

    helper.PrepareTypeMenu();
    EXPECT_THAT(Texts(helper.TypeMenu()), ElementsAre("Number", "Date", "Time", "Picture", "Text"));
    // Numbers and texts offer the structure's named formats first, then the built-in ones.
    const std::vector<std::string> numbers = Texts(TbxGetMenuHandle(231));
    // Stops here if the list is too short, as the next check takes three elements from its start.
    ASSERT_GE(numbers.size(), 3u);
    EXPECT_THAT(std::vector(numbers.begin(), numbers.begin() + 3),
                ElementsAre("|Money", "|Code", "###0"));
    EXPECT_EQ(Texts(TbxGetMenuHandle(235)).front(), "|Money");
    EXPECT_EQ(Texts(TbxGetMenuHandle(232)).front(), "Short");
    EXPECT_EQ(TbxGetItemMark(helper.TypeMenu(), 5), 235);
  }
  // Gone with the helper, and the resource of the named formats left unchanged.
  for (int id : {992, 248, 231, 235, 4, 3, 2, 6}) EXPECT_EQ(TbxGetMenuHandle(id), nullptr) << id;
  EXPECT_EQ(GetResourceUseCount("STZQ"_cc, 0), uses);
}

// Each style code and each size checks its own item; a code of -1, or a size of 0 or less, none.
TEST_F(PopupTest, TheStyleAndSizeMenusCheckTheItemOfTheCurrentOne) {
  PopupHelper helper;
  helper.Load(kListId);
  // Reads the checks and clears them in the same pass, so each case starts from a bare menu.
  // Without the clearing, the item of the case before could be reported again.
  const auto checked = [](Menu* menu) {
    std::vector<int> items;
    for (int item = 1; item <= TbxCountMItems(menu); ++item) {
      if (TbxGetItemMark(menu, item) != 0) items.push_back(item);
      TbxCheckItem(menu, item, false);
    }
    return items;
  };
  // Called for the clearing alone; the answers are dropped.
  checked(helper.StyleMenu());
  checked(helper.SizeMenu());
  const std::pair<int, std::vector<int>> styles[] = {{9, {4}},  {10, {2}}, {11, {3}},
                                                     {12, {1}}, {0, {1}},  {-1, {}}};
  for (const auto& [code, items] : styles) {
    helper.MarkCurrentStyle(code);
    EXPECT_EQ(checked(helper.StyleMenu()), items) << code;
  }
  // A listed size has its own item, such as 12 at item 3. Other positive sizes, below the list
  // like 1 or above it like 37, share item 8.
  const std::pair<int, std::vector<int>> sizes[] = {{9, {1}}, {12, {3}}, {36, {7}}, {37, {8}},
                                                    {1, {8}}, {0, {}},   {-1, {}}};
  for (const auto& [size, items] : sizes) {
    helper.MarkCurrentSize(size);
    EXPECT_EQ(checked(helper.SizeMenu()), items) << size;
  }
}

TEST_F(PopupTest, NamedFormatsAreReadOnlyWhenEveryCountHolds) {
  // A refused list would turn into an empty one here and fail on its size.
  EXPECT_THAT(DecodeNamedFormats(TwoNamedFormats()).value_or(std::vector<NamedFormat>{}),
              testing::SizeIs(2));
  Bytes longName = TwoNamedFormats();
  // The count fills the two bytes before this one, which holds the length of "Money", 5 until now.
  longName[2] = 40;  // the first name claims more than its field
  const std::pair<std::string, Bytes> damaged[] = {
      {"a count past the end", NamedFormats({{"Money", "###,##0.00"}}, 2)},
      {"a negative count", NamedFormats({}, -1)},
      {"a name longer than its field", longName},
      {"no count", {}},
  };
  // Damage refuses the list as a whole: in the first case "Money" is intact, yet it is not
  // returned.
  for (const auto& [what, bytes] : damaged) EXPECT_FALSE(DecodeNamedFormats(bytes)) << what;

  // A damaged list of named formats leaves only the built-in ones.
  PutNamedFormats(NamedFormats({{"Money", "###,##0.00"}}, 3));
  PopupHelper helper;
  helper.Load(kListId);
  helper.PrepareTypeMenu();
  EXPECT_EQ(Texts(TbxGetMenuHandle(231)).front(), "###0");
}

TEST_F(PopupTest, AnEmptyFirstEntryGivesAnEmptyMenuAndNoChoice) {
  PopupHelper helper;
  helper.Load(kEmptyListId);
  EXPECT_EQ(TbxCountMItems(helper.GetMenu()), 0);
  // Starts as a kind that is not expected, so the check below shows that Track sets it. No
  // scripted user is at work, so Track must return without waiting for a choice.
  PopupResultKind kind = PopupResultKind::kFont;
  const PopupResult result = helper.Track({10, 10}, &kind);
  EXPECT_EQ(kind, PopupResultKind::kChoice);
  EXPECT_EQ(std::get<int32_t>(result), 0);
}

TEST_F(PopupTest, ScriptedUserChoosesFromEverySubmenuOfAPopUpItem) {
  PutNamedFormats(TwoNamedFormats());
  Bytes items;
  {
    ByteWriter writer(kNativeOrder);
    // An item list stores its count less one, so 0 announces a single item. The entry takes 4
    // bytes for a handle, 8 for the edges, a type, a length and five letters; with the count that
    // makes 21, padded to 22.
    writer.I16(0);
    writer.U32(0);
    for (int16_t edge : {10, 10, 30, 200}) writer.I16(edge);
    writer.U8(8);
    writer.U8(5);
    writer.Text("Show:");
    writer.AlignEven();
    items = writer.Finish();
  }
  Put("DITL"_cc, kListId, items);
  LoadRoutineLists();
  test::ScriptedUser user{{640, 480}};
  Window* window = TbxNewWindow(
      {.bounds = {60, 60, 260, 360}, .title = "View", .definition = kMovableDialogWindow});
  auto view = std::make_unique<TestView>();
  ASSERT_EQ(view->AttachWindow(window), kNoErr);
  auto* popup = new TestPopupItem;
  // Gives 1, the place after the one item read from the list, so the "DITL" has to be stored
  // before the window is attached.
  ASSERT_EQ(popup->Init(*view, {40, 10, 60, 200}, true, {}, nullptr, -1), 1);
  // Answers the question for another size with 0, which is reported as kSizeCancelled.
  gAskForFontSize = [](int16_t) -> int16_t { return 0; };

  const Point at = popup->GetRectPointer().Centre();
  // These calls queue steps that are played when the modal loop runs. Each ChoosePopUpItem answers
  // one menu level, so a submenu's item needs two and a format or routine three.
  user.ClickLocal(at).ChoosePopUpItem(1);                     // a plain entry
  user.ClickLocal(at).ChoosePopUpItem(2).ChoosePopUpItem(1);  // the first font
  user.ClickLocal(at).ChoosePopUpItem(3).ChoosePopUpItem(4);  // 14
  user.ClickLocal(at).ChoosePopUpItem(3).ChoosePopUpItem(8);  // another size, cancelled
  user.ClickLocal(at).ChoosePopUpItem(4).ChoosePopUpItem(3);  // italic
  user.ClickLocal(at).ChoosePopUpItem(5).ChoosePopUpItem(2);  // a marked mark
  user.ClickLocal(at).ChoosePopUpItem(5).ChoosePopUpItem(3);  // an unmarked one
  // The screenshot falls between two levels, while the submenu is open; the next line finishes the
  // same choice.
  user.ClickLocal(at).ChoosePopUpItem(6).ChoosePopUpItem(1).Screenshot("popup_submenu");
  user.ChoosePopUpItem(1);  // a named number format
  user.ClickLocal(at).ChoosePopUpItem(6).ChoosePopUpItem(2).ChoosePopUpItem(2);  // a date format
  user.ClickLocal(at).ChoosePopUpItem(7).ChoosePopUpItem(1).ChoosePopUpItem(1);  // a routine
  user.Key(kEscapeKey);
  view->Handler().RunViewModalLoop();

  // The index holds positions counted from 1, hence the subtraction.
  const uint16_t firstRoutine = gThemeRoutines[gThemeIndex[0] - 1][0];
  const std::string firstFont = [] {
    PopupHelper helper;
    helper.Load(kListId);
    return TbxGetMenuItemText(helper.FontMenu(), 1);
  }();
  using Kind = PopupResultKind;
  // A plain choice packs the menu's id into the upper 16 bits and the item into the lower. The
  // style comes back as 3, though MarkCurrentStyle takes 11 for that item.
  EXPECT_THAT(
      popup->choices,
      ElementsAre(Pair(Kind::kChoice, PopupResult{PopupHelper::kMenuId << 16 | 1}),
                  Pair(Kind::kFont, PopupResult{int32_t{TbxGetFNum(firstFont)}}),
                  Pair(Kind::kSize, PopupResult{14}), Pair(Kind::kSizeCancelled, PopupResult{0}),
                  Pair(Kind::kStyle, PopupResult{3}), Pair(Kind::kMark, PopupResult{-2}),
                  Pair(Kind::kMark, PopupResult{3}),
                  Pair(Kind::kFormat, PopupResult{Str255("|Money")}),
                  Pair(Kind::kFormat, PopupResult{Str255("Long")}),
                  Pair(Kind::kCommand, PopupResult{int32_t{firstRoutine}})));
  EXPECT_EQ(popup->GetPopupHelper(), nullptr);
  // The view goes before the window it is attached to, and takes the item behind popup with it, so
  // choices must be read by now.
  view.reset();
  TbxCloseWindow(window);
}

// An item that prepares nothing shows the menu as it was loaded: no mark is set on its marks.
TEST_F(PopupTest, AnItemThatPreparesNothingShowsTheMenuAsLoaded) {
  LoadRoutineLists();
  test::ScriptedUser user{{640, 480}};
  Window* window = TbxNewWindow(
      {.bounds = {60, 60, 260, 360}, .title = "View", .definition = kMovableDialogWindow});
  auto view = std::make_unique<TestView>();
  IgnoreError(view->AttachWindow(window));  // no item list: the pop-up is its only item
  auto* popup = new PlainPopupItem;
  // Gives 0, as no item list was stored and nothing stands before the pop-up.
  ASSERT_EQ(popup->Init(*view, {40, 10, 60, 200}, true, {}, nullptr, -1), 0);
  const Point at = popup->GetRectPointer().Centre();
  user.ClickLocal(at).ChoosePopUpItem(5).ChoosePopUpItem(2).Key(kEscapeKey);
  view->Handler().RunViewModalLoop();
  // The same choice gives -2 in the scripted test, where the item was checked beforehand.
  EXPECT_THAT(popup->choices, ElementsAre(Pair(PopupResultKind::kMark, PopupResult{2})));
  view.reset();
  TbxCloseWindow(window);
}

// Global because the disposal function is a template argument and can carry no state of its own.
std::vector<int> gDisposed;
void NoteDisposal(int* handle) { gDisposed.push_back(*handle); }

TEST(HandleArrayTest, AnOwningArrayDisposesOfEveryHandleLastToFirst) {
  int handles[] = {1, 2, 3};
  gDisposed.clear();
  {
    HandleArray<int*, &NoteDisposal> owning;
    // Taken by reference, so that the addresses added are those of the array's elements and not of
    // a loop copy.
    for (int& handle : handles) owning.Add(&handle);
    // NoteDisposal reads through its pointer, so the owning array has to pass over a null; the
    // list below accordingly has three entries.
    owning.Add(nullptr);
    EXPECT_EQ(owning.Compare(&handles[1], &handles[0]), 1);
    EXPECT_EQ(owning.Compare(&handles[0], &handles[1]), -1);
    EXPECT_EQ(owning.Compare(&handles[2], &handles[2]), 0);
  }
  EXPECT_THAT(gDisposed, ElementsAre(3, 2, 1));
  gDisposed.clear();
  {
    // With false the array merely borrows its handles, and its end disposes of nothing.
    HandleArray<int*, &NoteDisposal> lending(false);
    lending.Add(&handles[0]);
  }
  EXPECT_TRUE(gDisposed.empty());
}

}  // namespace
}  // namespace zq::views
