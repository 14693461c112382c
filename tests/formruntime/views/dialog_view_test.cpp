// Dialog views built from item lists, driven by the scripted user.

#include "formruntime/views/dialog_view.h"

#include <set>

#include <gmock/gmock.h>

#include "formruntime/views/button_item.h"
#include "formruntime/views/dialog_item_list.h"
#include "formruntime/views/drag_tracker.h"
#include "formruntime/views/edit_text_item.h"
#include "formruntime/views/flat_view.h"
#include "formruntime/views/icon_item.h"
#include "formruntime/views/item_style.h"
#include "formruntime/views/list_box_item.h"
#include "formruntime/views/list_definitions.h"
#include "formruntime/views/list_item_base.h"
#include "formruntime/views/picture_item.h"
#include "formruntime/views/pixel_item.h"
#include "formruntime/views/program_dialog_window.h"
#include "formruntime/views/scroll_bar_item.h"
#include "formruntime/views/shape_item.h"
#include "formruntime/views/static_text_item.h"
#include "formruntime/views/tree_list_item.h"
#include "formruntime/views/user_item.h"
#include "formruntime/views/view_class_registry.h"
#include "formruntime/views/view_look.h"
#include "formruntime/views/view_window.h"
#include "forms/looks/look.h"
#include "platform/files/paths.h"
#include "platform/graphics/picture.h"
#include "platform/graphics/port_guards.h"
#include "platform/graphics/shapes.h"
#include "platform/graphics/text_drawing.h"
#include "platform/memory/byte_reader.h"
#include "platform/memory/byte_writer.h"
#include "platform/resources/resources.h"
#include "platform/ui/controls.h"
#include "platform/ui/cursors.h"
#include "platform/ui/frame.h"
#include "platform/ui/menus.h"
#include "platform/ui/windows.h"
#include "shell/appearance/appearance.h"
#include "shell/windows/help_tips.h"
#include "shell/windows/program_window.h"
#include "shell/windows/tool_bar.h"
#include "support/screenshot.h"
#include "support/scripted_user.h"
#include "support/temp_folder.h"

namespace zq::views {
namespace {

using testing::ElementsAre;

constexpr ResourceId kListId = 128;

struct StoredItem {
  uint8_t type;
  Rect rect;
  Bytes data;
};

Bytes Text(std::string_view text) { return Bytes(text.begin(), text.end()); }
Bytes TextBytes(std::string_view text) { return Text(text); }
Bytes Number(int16_t number) {
  ByteWriter writer(kNativeOrder);
  writer.I16(number);
  return writer.Finish();
}

Bytes ItemList(const std::vector<StoredItem>& items) {
  ByteWriter writer(kNativeOrder);
  writer.I16(static_cast<int16_t>(items.size() - 1));
  for (const StoredItem& item : items) {
    writer.U32(0);
    writer.I16(item.rect.top);
    writer.I16(item.rect.left);
    writer.I16(item.rect.bottom);
    writer.I16(item.rect.right);
    writer.U8(item.type);
    writer.U8(static_cast<uint8_t>(item.data.size()));
    writer.Append(item.data);
    writer.AlignEven();
  }
  return writer.Finish();
}

// Lines 12 pixels apart, whatever the fonts.
void TwelvePixelLines(FontInfo& info) { info = {.ascent = 9, .descent = 3, .widMax = 8}; }

class TestView : public DialogView {
 public:
  int GetResourceId() const override { return kListId; }
  bool HandleItemAction(int32_t command, int value, DialogItem& item) override {
    actions.push_back({item.Index() + 1, command, value});
    return true;
  }
  void IdleTime() override {
    ++idles;
    DialogView::IdleTime();
  }
  bool HandleObjectMessage(const ObjectMessage& message) override {
    messages.push_back(message.code);
    return true;
  }

  struct Action {
    int item;
    int32_t command;
    int value;
    bool operator==(const Action&) const = default;
  };
  std::vector<Action> actions;
  std::vector<int32_t> messages;
  int idles = 0;
};

class DialogViewTest : public testing::Test {
 protected:
  DialogViewTest() {
    gFontInfoHook = TwelvePixelLines;
    EXPECT_EQ(TbxSetVol(*TbxOpenVolume(folder.Path())), kNoErr);
    EXPECT_EQ(TbxCreateResFile("views.rsr"), kNoErr);
    EXPECT_NE(TbxOpenResFile("views.rsr"), kNoResFile);
  }
  ~DialogViewTest() override {
    gFontInfoHook = nullptr;
    view.reset();
    TbxCloseWindow(window);
    IgnoreError(TbxCloseAllResFiles());
  }

  void PutList(ByteSpan bytes) {
    ASSERT_EQ(TbxAddResource(TbxNewHandleFrom(bytes), "DITL"_cc, kListId), kNoErr);
  }

  // A button, a check box, a control (no item), a text, two fields and a user item.
  void PutForm() {
    PutList(ItemList({{4, {150, 200, 170, 280}, Text("OK")},
                      {5, {20, 20, 36, 180}, Text("Keep a log")},
                      {7, {0, 0, 10, 10}, Number(128)},
                      {8, {44, 20, 60, 180}, Text("Name:")},
                      {16, {64, 20, 89, 180}, Text("")},
                      {16, {100, 20, 124, 180}, Text("odd")},
                      {0, {130, 20, 140, 180}, {}}}));
  }

  Error Attach() { return view->AttachWindow(window); }
  ViewResult Run() {
    view->Handler().RunViewModalLoop();
    return view->GetResult();
  }
  Point Centre(int item) const { return view->GetItemRect(item).Centre(); }

  test::TempFolder folder;
  test::ScriptedUser user{{640, 480}};
  Window* window = TbxNewWindow(
      {.bounds = {60, 60, 260, 360}, .title = "View", .definition = kMovableDialogWindow});
  std::unique_ptr<TestView> view = std::make_unique<TestView>();
};

TEST_F(DialogViewTest, ItemListSkipsUnknownTypesAndMakesShapesOfTheirPictures) {
  PutList(ItemList({{8, {10, 10, 30, 100}, Text("odd")},
                    {7, {0, 0, 10, 10}, Number(5)},
                    {64, {40, 10, 41, 200}, Number(824)},
                    {64 | 0x80, {50, 10, 90, 200}, Number(825)},
                    {64, {100, 10, 200, 11}, Number(826)},
                    {64, {100, 20, 132, 52}, Number(300)},
                    {99, {0, 0, 5, 5}, Text("x")},
                    {4, {150, 200, 170, 280}, Text("Go")},
                    {32, {150, 10, 182, 42}, Number(128)}}));
  ASSERT_EQ(Attach(), kNoErr);
  ASSERT_EQ(view->CountItems(), 7);
  std::vector<FourCC> kinds;
  for (int i = 1; i <= view->CountItems(); ++i) kinds.push_back(view->GetDialogItem(i)->Kind());
  EXPECT_THAT(kinds, ElementsAre("sTxt"_cc, "Line"_cc, "Rect"_cc, "Line"_cc, "PICT"_cc, "push"_cc,
                                 "ICON"_cc));
  EXPECT_FALSE(view->GetDialogItem(3)->IsEnabled());
  EXPECT_EQ(dynamic_cast<PictureItem*>(view->GetDialogItem(5))->ResourceNumber(), 300);
  EXPECT_EQ(dynamic_cast<IconItem*>(view->GetDialogItem(7))->ResourceNumber(), 128);
  // A text takes one line of its font and its own width, whatever the list said.
  EXPECT_EQ(view->GetItemRect(1).Height(), 12);
  EXPECT_EQ(view->GetItemRect(1).Width(), TbxTextWidth("odd") + 5);
}

// Drawn straight into the window or through an offscreen image, the items show the same.
TEST_F(DialogViewTest, ItemsDrawTheSameStraightOrOffscreen) {
  PutForm();
  ASSERT_EQ(Attach(), kNoErr);
  const Rect button = view->GetItemRect(1);
  std::vector<int> inked;
  for (const bool offscreen : {true, false}) {
    view->SetOffscreenDrawing(offscreen);
    TbxSetPort(window);
    TbxEraseRect(window->portRect);
    view->DrawItems();
    inked.push_back(CountPixels(window->portBits, button, kBlackPixel));
  }
  EXPECT_GT(inked[0], 0);
  EXPECT_EQ(inked[1], inked[0]);
}

TEST_F(DialogViewTest, MissingOrDamagedItemListLeavesTheWindowEmpty) {
  EXPECT_EQ(Attach(), kErrResourceNotFound);
  EXPECT_EQ(view->CountItems(), 0);

  const Bytes whole =
      ItemList({{4, {10, 10, 30, 100}, Text("OK")}, {8, {40, 10, 60, 100}, Text("Hi")}});
  for (size_t size : {size_t{1}, size_t{15}, whole.size() - 3}) {
    TbxCloseWindow(window);
    IgnoreError(TbxCloseAllResFiles());
    ASSERT_EQ(TbxOpenResFile("views.rsr") != kNoResFile, true);
    PutList(std::span(whole).first(size));
    window = TbxNewWindow({.bounds = {60, 60, 260, 360}, .title = "View"});
    view = std::make_unique<TestView>();
    EXPECT_EQ(Attach(), kErrBadResourceFile) << size;
    EXPECT_EQ(view->CountItems(), 0) << size;
  }
}

TEST_F(DialogViewTest, ReturnAcceptsAndEscapeCancels) {
  for (const auto& [key, result] : {std::pair{kReturnKey, ViewResult::kAccepted},
                                    std::pair{kEscapeKey, ViewResult::kCancelled}}) {
    view = std::make_unique<TestView>();
    PutForm();
    ASSERT_EQ(Attach(), kNoErr);
    user.Key(key);
    EXPECT_EQ(Run(), result);
    EXPECT_EQ(static_cast<int>(view->GetResult()), key == kReturnKey ? 3 : 1);
    IgnoreError(TbxRemoveResource(TbxGetResource("DITL"_cc, kListId)));
    TbxCloseWindow(window);
    window = TbxNewWindow({.bounds = {60, 60, 260, 360}, .title = "View"});
  }
}

TEST_F(DialogViewTest, TabWrapsAndReactivationRestoresTheFocus) {
  PutForm();
  ASSERT_EQ(Attach(), kNoErr);
  // Fields and the user item take the focus; the first field is the active text item.
  EXPECT_EQ(view->GetFocusItem(), view->GetDialogItem(4));
  EXPECT_EQ(view->GetActiveTextItem(), view->GetDialogItem(4));
  std::vector<int> focus;
  const auto note = [&] { focus.push_back(view->GetFocusItem()->Index() + 1); };
  user.Key(kTabKey).Do(note).Key(kTabKey).Do(note).Key(kTabKey).Do(note);
  user.Key(kTabKey, kShiftKey).Do(note);
  user.Do([&] {
    view->ActivateWindow(false);
    EXPECT_EQ(view->GetFocusItem(), nullptr);
    view->ActivateWindow(true);
  });
  user.Do(note).Key(kEscapeKey);
  Run();
  EXPECT_THAT(focus, ElementsAre(5, 6, 4, 6, 6));
}

// A disabled field is passed over by Tab and Shift-Tab alike, and asking for it leaves the focus
// where it was.
TEST_F(DialogViewTest, TabPassesOverADisabledField) {
  PutForm();
  ASSERT_EQ(Attach(), kNoErr);
  view->GetDialogItem(5)->SetEnabled(false, true);
  std::vector<int> focus;
  const auto note = [&] { focus.push_back(view->GetFocusItem()->Index() + 1); };
  user.Key(kTabKey).Do(note).Key(kTabKey).Do(note);
  user.Key(kTabKey, kShiftKey).Do(note).Key(kTabKey, kShiftKey).Do(note);
  user.Do([&] {
    EXPECT_FALSE(view->SetFocusItem(view->GetDialogItem(5)));
    note();
  });
  user.Key(kEscapeKey);
  Run();
  EXPECT_THAT(focus, ElementsAre(6, 4, 6, 4, 4));
}

TEST_F(DialogViewTest, IdleLoopWakesEveryThreeTicks) {
  PutForm();
  ASSERT_EQ(Attach(), kNoErr);
  int before = 0;
  user.Do([&] { before = view->idles; }).WaitTicks(60).Do([&] {
    EXPECT_NEAR(view->idles - before, 20, 2);
  });
  user.Key(kEscapeKey);
  Run();
}

TEST_F(DialogViewTest, FieldsKeepWholeLinesAndArrowsCollapseTheSelection) {
  PutForm();
  ASSERT_EQ(Attach(), kNoErr);
  EXPECT_EQ(view->GetItemRect(4).Height(), 24);  // 25 becomes 24
  EXPECT_EQ(view->GetItemRect(5).Height(), 24);
  TextEdit* edit = view->GetEditTextHandle(4);
  ASSERT_NE(edit, nullptr);
  EXPECT_EQ(view->GetEditTextHandle(2), nullptr);
  user.Type("hello world").Do([&] { TbxTESetSelect(3, 7, edit); }).Key(kLeftArrowKey);
  user.Do([&] {
    EXPECT_EQ(edit->selStart, 3);
    EXPECT_EQ(edit->selEnd, 3);
  });
  // An insertion point moves one character each way.
  user.Key(kLeftArrowKey).Do([&] {
    EXPECT_EQ(std::pair(edit->selStart, edit->selEnd), std::pair(2, 2));
  });
  user.Key(kRightArrowKey).Key(kRightArrowKey).Do([&] {
    EXPECT_EQ(std::pair(edit->selStart, edit->selEnd), std::pair(4, 4));
  });
  // At the start the left arrow only beeps.
  user.Key(kUpArrowKey).Key(kLeftArrowKey).Key(kReturnKey);
  EXPECT_EQ(Run(), ViewResult::kAccepted);
  EXPECT_EQ(TbxTEGetText(edit), "hello world");
  EXPECT_EQ(edit->selStart, 0);
  EXPECT_EQ(user.Desktop().sounds.size(), 1u);
}

// Making the active field active again changes nothing: its selection stays as it was, where
// activating another field selects the whole of its text.
TEST_F(DialogViewTest, TheActiveFieldMadeActiveAgainKeepsItsSelection) {
  PutForm();
  ASSERT_EQ(Attach(), kNoErr);
  TextEdit* edit = view->GetEditTextHandle(4);
  ASSERT_NE(edit, nullptr);
  user.Type("hello world").Do([&] {
    TbxTESetSelect(3, 7, edit);
    view->SetActiveTextItem(view->GetActiveTextItem());
    EXPECT_EQ(std::pair(edit->selStart, edit->selEnd), std::pair(3, 7));
  });
  user.Key(kEscapeKey);
  Run();
}

TEST_F(DialogViewTest, ClicksReachButtonsAndFields) {
  PutForm();
  ASSERT_EQ(Attach(), kNoErr);
  view->GetDialogItem(1)->SetCommand(77);
  view->GetDialogItem(6)->SetEnabled(false, true);
  user.ClickLocal(Centre(2)).ClickLocal(Centre(2)).ClickLocal(Centre(1));
  user.ClickLocal(Centre(6)).Do([&] {
    // A disabled item takes neither the click nor the focus.
    EXPECT_EQ(view->GetFocusItem(), view->GetDialogItem(4));
  });
  user.ClickLocal(Centre(5)).Type("x").Key(kEscapeKey);
  Run();
  EXPECT_THAT(view->actions, ElementsAre(TestView::Action{2, 0, 1}, TestView::Action{2, 0, 0},
                                         TestView::Action{1, 77, 0}));
  EXPECT_EQ(view->GetActiveTextItem(), view->GetDialogItem(5));
  EXPECT_EQ(TbxTEGetText(view->GetEditTextHandle(5)), "x");
}

TEST_F(DialogViewTest, ReplacingAnItemMakesTheNewOneFirst) {
  PutForm();
  ASSERT_EQ(Attach(), kNoErr);
  DialogItem* old = view->GetDialogItem(6);
  EXPECT_EQ(view->ReplaceItem(6, "????"_cc), nullptr);
  EXPECT_EQ(view->GetDialogItem(6), old);
  DialogItem* made = view->ReplaceItem(6, "Rect"_cc);
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(view->GetDialogItem(6), made);
  EXPECT_EQ(made->GetRectPointer(), (Rect{130, 20, 140, 180}));
  EXPECT_EQ(view->CountItems(), 6);
}

TEST_F(DialogViewTest, CaptionedPictureButtonToggles) {
  PutForm();
  ASSERT_EQ(Attach(), kNoErr);
  std::unique_ptr<DialogItem> captioned = view->CreateItemOfKind("Pixb"_cc);
  ASSERT_EQ(captioned->Init(*view, {170, 20, 180, 140}, true, "Bold", nullptr, -1), 6);
  DialogItem* toggle = captioned.release();
  std::unique_ptr<DialogItem> plain = view->CreateItemOfKind("Pixb"_cc);
  ASSERT_EQ(plain->Init(*view, {170, 160, 200, 300}, true, {}, nullptr, -1), 7);
  DialogItem* button = plain.release();
  EXPECT_EQ(toggle->GetRectPointer(), (Rect{170, 20, 192, 140}));
  EXPECT_EQ(button->GetRectPointer(), (Rect{170, 160, 192, 182}));  // a face alone is square
  toggle->SetCommand(5);
  const Point inside = toggle->GetRectPointer().TopLeft() + Point{10, 10};
  // Inside the outline, the top left corner of a face is white when raised, dark when pressed.
  const auto corner = [&](DialogItem* item) {
    return PixelAt(window->portBits, item->GetRectPointer().TopLeft() + Point{1, 1});
  };
  std::vector<Pixel> corners;
  user.ClickLocal(inside).ClickLocal(inside).ClickLocal(inside);
  user.ClickLocal(button->GetRectPointer().Centre()).Do([&] {
    const ScopedPort port(window);
    TbxInvalRect(window->portRect);
  });
  user.WaitTicks(5).Do([&] { corners = {corner(toggle), corner(button)}; }).Key(kEscapeKey);
  Run();
  EXPECT_THAT(view->actions, ElementsAre(TestView::Action{7, 5, 1}, TestView::Action{7, 5, 0},
                                         TestView::Action{7, 5, 1}, TestView::Action{8, 0, -1}));
  EXPECT_THAT(corners, ElementsAre(kDarkGreyRGB.ToPixel(), kWhitePixel))
      << "the toggle that is on stays pressed; the plain button comes up again";
}

// A picture button whose picture is missing keeps an empty face, and one whose tip string is
// missing shows no tip, where a button whose string is there shows it.
TEST_F(DialogViewTest, APictureButtonWithoutItsPictureOrItsTipShowsNeither) {
  constexpr ResourceId kTips = 128, kMissing = 30000;
  ByteWriter tips(kNativeOrder);
  tips.I16(1);
  tips.U8(4);
  tips.Text("Bold");
  ASSERT_EQ(TbxAddResource(TbxNewHandleFrom(tips.Finish()), "STR#"_cc, kTips), kNoErr);
  PutForm();
  ASSERT_EQ(Attach(), kNoErr);
  const auto add = [&](ResourceId tipList, Rect rect) {
    auto button = std::make_unique<views::PixelItem>(kMissing, 1, tipList, 1);
    EXPECT_GT(button->Init(*view, rect, true, {}, nullptr, -1), 0);
    return button.release()->GetRectPointer();
  };
  const Rect untipped = window->ToGlobal(add(kMissing, {170, 20, 200, 60}));
  const Rect tipped = window->ToGlobal(add(kTips, {170, 100, 200, 140}));
  const auto tipShown = [] {
    const Window* front = TbxFirstWindow();
    return front && front->title == "Tips";
  };
  int faceColours = 0;
  user.Do([&] {
    const Rect face = untipped.Inset(3);
    std::set<Pixel> seen;
    for (int v = face.top; v < face.bottom; ++v) {
      for (int h = face.left; h < face.right; ++h) seen.insert(user.PixelAt({h, v}));
    }
    faceColours = int(seen.size());
  });
  user.MoveMouse(untipped.Centre()).WaitTicks(120).Do([&] { EXPECT_FALSE(tipShown()); });
  user.MoveMouse(tipped.Centre()).WaitUntil(tipShown, "the tip of the button that has one");
  user.MoveMouse(window->ToGlobal(Point{4, 4})).Do(HideTip).Key(kEscapeKey);
  Run();
  EXPECT_EQ(faceColours, 1) << "the face holds nothing but its own grey";
}

TEST_F(DialogViewTest, SeparatorsKeepTheirThicknessAndStayInTheWindow) {
  PutForm();
  ASSERT_EQ(Attach(), kNoErr);
  std::unique_ptr<DialogItem> wide = view->CreateItemOfKind("eSEP"_cc);
  ASSERT_GE(wide->Init(*view, {142, 10, 145, 50}, true, {}, nullptr, -1), 0);
  DialogItem* bar = wide.release();
  std::unique_ptr<DialogItem> tall = view->CreateItemOfKind("eSEP"_cc);
  ASSERT_GE(tall->Init(*view, {10, 250, 50, 253}, true, {}, nullptr, -1), 0);
  EXPECT_EQ(bar->GetRectPointer(), (Rect{142, 10, 147, 50}));
  EXPECT_EQ(tall->GetRectPointer(), (Rect{10, 250, 50, 255}));
  // The etched line runs along the bar: one full row of the wide one, one full column of the tall.
  TbxSetPort(window);
  view->DrawItems();
  const Pixel dark = kDarkGreyRGB.ToPixel();
  const auto fullLines = [&](const Rect& rect, bool rows) {
    int full = 0;
    for (int at = rows ? rect.top : rect.left; at < (rows ? rect.bottom : rect.right); ++at) {
      const Rect line =
          rows ? Rect{at, rect.left, at + 1, rect.right} : Rect{rect.top, at, rect.bottom, at + 1};
      full += CountPixels(window->portBits, line, dark) == (rows ? rect.Width() : rect.Height());
    }
    return full;
  };
  EXPECT_EQ(fullLines(bar->GetRectPointer(), true), 1);
  EXPECT_EQ(CountPixels(window->portBits, bar->GetRectPointer(), dark), 40);
  EXPECT_EQ(fullLines(tall->GetRectPointer(), false), 1);
  EXPECT_EQ(CountPixels(window->portBits, tall.release()->GetRectPointer(), dark), 40);
  // Dragged far below the window, the bar stops its own thickness above the bottom edge.
  user.DragAt([&] { return std::optional(window->ToGlobal(Point{30, 144})); }, {0, 400});
  user.Key(kEscapeKey);
  Run();
  EXPECT_EQ(bar->GetRectPointer().Height(), 5);
  EXPECT_GE(bar->GetRectPointer().top, window->portRect.bottom - 12);
  EXPECT_LE(bar->GetRectPointer().bottom, window->portRect.bottom);
}

// A picture item shows its picture; one made by kind has no number yet and draws nothing.
TEST_F(DialogViewTest, APictureItemShowsItsPictureAndOneWithoutANumberNothing) {
  TbxSetPort(window);
  const Rect frame{0, 0, 20, 20};
  const PicHandle picture = TbxOpenPicture(frame);
  TbxPaintRect(frame);
  TbxClosePicture();
  ASSERT_EQ(TbxAddResource(TbxNewHandleFrom(picture.Span()), "PICT"_cc, 300), kNoErr);
  TbxKillPicture(picture);
  PutForm();
  ASSERT_EQ(Attach(), kNoErr);
  const int numbered = NewViewPicture(*view, {10, 200, 30, 220}, true, 300, nullptr);
  std::unique_ptr<DialogItem> bare = view->CreateItemOfKind("PICT"_cc);
  ASSERT_GE(bare->Init(*view, {40, 200, 60, 220}, true, {}, nullptr, -1), 0);
  const DialogItem* unnumbered = bare.release();
  TbxSetPort(window);
  TbxEraseRect(window->portRect);
  view->DrawItems();
  EXPECT_EQ(CountPixels(window->portBits, view->GetItemRect(numbered), kBlackPixel), 400);
  EXPECT_EQ(CountPixels(window->portBits, unnumbered->GetRectPointer(), kBlackPixel), 0);
}

class ProgramView : public ProgramDialogWindow {
 public:
  using ProgramDialogWindow::ProgramDialogWindow;
  int GetResourceId() const override { return kListId; }
};

TEST_F(DialogViewTest, ProgramWindowFindsItsViewThroughTheWindowRecord) {
  PutForm();
  auto program = std::make_unique<ProgramView>(0, 3, 0, 0);
  ASSERT_EQ(program->AttachWindow(window), kNoErr);
  EXPECT_EQ(window->windowKind, kProgramWindowKindWord);
  ASSERT_NE(program->Record(), nullptr);
  EXPECT_EQ(program->Record()->kind, 3);
  EXPECT_EQ(program->Handler().ViewOfWindow(window), program.get());
  EXPECT_EQ(program->Handler().ViewOfWindow(nullptr), nullptr) << "a click on the desk";
  EXPECT_TRUE(program->HandleMenuCommand(266, 4, 0));
  EXPECT_EQ(gProgramWindowMenu, 266);
  EXPECT_EQ(gProgramWindowMenuItem, 4);
  EXPECT_FALSE(program->HandleMenuCommand(300, 1, 0));
  EXPECT_EQ(gProgramWindowMenu, 0);

  std::unique_ptr<DialogView> shown =
      ShowObjectInNewWindow(std::make_unique<ProgramView>(0, 1, 0, 0), kListId, 1);
  ASSERT_NE(shown, nullptr);
  Window* own = shown->GetWindow();
  EXPECT_EQ(TbxFrontWindow(), own);
  EXPECT_EQ(shown->CountItems(), 6);
  shown.reset();
  TbxCloseWindow(own);
}

// A view's window that is not shown yet takes the size of its dialog template, or 200 by 200, and
// is placed where it shows whole with its title bar: below the menu bar and the tool bar, and no
// larger than what they leave of the screen.
TEST_F(DialogViewTest, AHiddenWindowIsPlacedBelowTheMenuBarAndTheToolBar) {
  PutForm();
  const auto templateOf = [](int width, int height) {
    ByteWriter writer(kNativeOrder);
    for (const int edge : {0, 0, height, width}) writer.I16(int16_t(edge));
    return writer.Finish();
  };
  struct Case {
    std::string what;
    std::optional<Bytes> dialogTemplate;
    bool toolBar;
    Point size;
  };
  const Case cases[] = {
      {"no template", std::nullopt, false, {200, 200}},
      {"a template", templateOf(300, 250), false, {300, 250}},
      {"a template larger than the screen",
       templateOf(900, 700),
       false,
       {640, 480 - kMenuBarHeight - kWindowTitleBarHeight}},
      {"the tool bar shown", std::nullopt, true, {200, 200}},
  };
  for (const Case& c : cases) {
    if (c.dialogTemplate) {
      ASSERT_EQ(TbxAddResource(TbxNewHandleFrom(*c.dialogTemplate), "DLOG"_cc, kListId), kNoErr);
    }
    if (c.toolBar) ShowToolBar();
    Window* hidden =
        TbxNewWindow({.bounds = {300, 300, 320, 320}, .title = "Hidden", .visible = false});
    auto shown = std::make_unique<TestView>();
    ASSERT_EQ(shown->AttachWindow(hidden), kNoErr) << c.what;
    const Rect content = hidden->ContentRect();
    EXPECT_EQ((Point{content.Width(), content.Height()}), c.size) << c.what;
    EXPECT_EQ(content.left, 0) << c.what;
    const Rect frame = hidden->StructureRect();
    EXPECT_GE(frame.top, kMenuBarHeight) << c.what;
    EXPECT_LE(content.bottom, 480) << c.what;
    if (c.toolBar) {
      EXPECT_FALSE(frame.Intersects(gToolBarWindow->StructureRect())) << c.what;
    } else {
      EXPECT_EQ(content.top, kMenuBarHeight + kWindowTitleBarHeight) << c.what;
    }
    HideToolBar();
    shown.reset();
    TbxCloseWindow(hidden);
    if (c.dialogTemplate) IgnoreError(TbxRemoveResource(TbxGetResource("DLOG"_cc, kListId)));
  }
}

// Without a screen to place it on, the window takes 200 by 200 at the corner.
TEST(ViewPlacementTest, WithoutAScreenAHiddenWindowTakesTheCorner) {
  ASSERT_FALSE(IsFrameAttached());
  Window* hidden =
      TbxNewWindow({.bounds = {300, 300, 320, 320}, .title = "Hidden", .visible = false});
  {
    DialogView view;
    EXPECT_EQ(view.AttachWindow(hidden), kErrResourceNotFound);  // no item list of its own
    EXPECT_EQ(hidden->ContentRect(), (Rect{0, 0, 200, 200}));
  }
  TbxCloseWindow(hidden);
}

TEST_F(DialogViewTest, ListBoxesShareTheirDefinitionAndTakeClicks) {
  PutForm();
  ASSERT_EQ(Attach(), kNoErr);
  {
    // Without a window they make no list, but count all the same; a definition goes with its
    // last user, and only that one.
    ListBoxItem other;
    EXPECT_FALSE(other.CreateList(301, {}));
    {
      ListBoxItem first;
      EXPECT_FALSE(first.CreateList(300, {}));
      {
        ListBoxItem second;
        EXPECT_FALSE(second.CreateList(300, {}));
        EXPECT_EQ(ListDefinitionUseCount(300), 2);
      }
      EXPECT_EQ(ListDefinitionUseCount(300), 1);
    }
    EXPECT_EQ(ListDefinitionUseCount(300), 0);
    EXPECT_EQ(ListDefinitionUseCount(301), 1);
  }
  EXPECT_EQ(ListDefinitionUseCount(301), 0);

  std::unique_ptr<DialogItem> made = view->CreateItemOfKind("LstM"_cc);
  ASSERT_EQ(made->Kind(), "LstI"_cc);
  auto* box = static_cast<ListBoxItem*>(made.get());
  const int number = made->Init(*view, {150, 200, 200, 300}, true, {}, nullptr, -1) + 1;
  ASSERT_GE(number, 1);
  made.release();
  TbxLSetCells({"one", "two", "three"}, box->GetList());
  const int cellHeight = box->GetList()->cellHeight;
  user.ClickLocal({220, 150 + cellHeight * 3 / 2}).Key(kEscapeKey);
  Run();
  EXPECT_EQ(box->GetList()->selectedRow, 1);

  // Moved by its view, the list goes with the item, the scroll bar's 16 pixels kept at the
  // right, and takes clicks in its new place.
  const Rect moved{60, 220, 140, 320};
  view->SetItemRect(number, moved, true);
  EXPECT_EQ(view->GetItemRect(number), moved);
  EXPECT_EQ(box->GetList()->view, (Rect{60, 220, 140, 320 - 16}));
  SetViewResult(*view, ViewResult::kRunning);
  user.ClickLocal({240, 60 + cellHeight * 5 / 2}).Key(kEscapeKey);
  Run();
  EXPECT_EQ(box->GetList()->selectedRow, 2);
}

TEST_F(DialogViewTest, ViewsAndItemsAreMadeByKind) {
  EXPECT_EQ(CreateViewOfClass(DialogView::kKind, nullptr), nullptr);
  EXPECT_EQ(CreateViewOfClass("????"_cc, window), nullptr);
  // The plain view has no item list of its own to load.
  EXPECT_EQ(CreateViewOfClass(DialogView::kKind, window), nullptr);
  PutForm();
  ASSERT_EQ(Attach(), kNoErr);
  EXPECT_EQ(AddViewItemOfKind(*view, "push"_cc, {150, 20, 170, 100}, true, "Go", nullptr), 7);
  EXPECT_EQ(view->GetDialogItem(7)->Kind(), "push"_cc);
  EXPECT_EQ(AddViewItemOfKind(*view, "????"_cc, {150, 20, 170, 100}, true, {}, nullptr), 0);
  EXPECT_EQ(view->CountItems(), 7);
}

// Items that need a control or a list of the layer cannot be made on a view that has no window
// yet: each answers -1, stays out of the view and, without a control, does nothing.
TEST_F(DialogViewTest, ItemsThatNeedAWindowAreRefusedOnAViewWithoutOne) {
  std::vector<std::unique_ptr<DialogItem>> items;
  for (const FourCC kind : {"push"_cc, "chck"_cc, "rdio"_cc, ScrollBarItem::kWideKind}) {
    items.push_back(CreateItemOfClass(kind));
  }
  items.push_back(std::make_unique<ListBoxItem>());
  for (const std::unique_ptr<DialogItem>& item : items) {
    ASSERT_NE(item, nullptr);
    const int made = int(&item - &items[0]);
    EXPECT_EQ(item->Init(*view, {20, 20, 100, 180}, true, "Go", nullptr, -1), -1) << made;
    EXPECT_EQ(item->GetControl(), nullptr) << made;
    item->SetValue(1);
    EXPECT_EQ(item->GetValue(), -1) << made;
  }
  EXPECT_EQ(view->CountItems(), 0);
  EXPECT_TRUE(window->controls.empty());
}

TEST(ViewClassRegistryTest, DisposingTheTableDropsTheKindsRegisteredSince) {
  constexpr FourCC kOwnKind = "owN1"_cc;
  RegisterItemClass(kOwnKind, [] { return std::make_unique<UserItem>(); });
  EXPECT_NE(CreateItemOfClass(kOwnKind), nullptr);
  DisposeItemClassRegistry();
  EXPECT_EQ(CreateItemOfClass(kOwnKind), nullptr);
  EXPECT_NE(CreateItemOfClass("push"_cc), nullptr);
}

TEST_F(DialogViewTest, FlatCallsNumberNewItemsAfterTheLoadedOnes) {
  PutForm();
  ASSERT_EQ(Attach(), kNoErr);
  EXPECT_EQ(NewViewPushButton(*view, {150, 20, 170, 100}, true, "Go", nullptr), 7);
  EXPECT_EQ(NewViewCheckBox(*view, {20, 200, 36, 280}, true, "Sort", nullptr), 8);
  EXPECT_EQ(NewViewScrollBar(*view, {40, 280, 140, 296}, true, 0, 10), 9);
  EXPECT_EQ(NewViewList(*view, {40, 200, 140, 280}, true, nullptr), 10);
  EXPECT_EQ(NewViewStaticText(*view, {0, 200, 16, 280}, true, "Rows", nullptr), 11);
  EXPECT_EQ(NewViewIcon(*view, {0, 0, 32, 32}, true, 128, nullptr), -1);
  EXPECT_EQ(view->CountItems(), 11);
  EXPECT_EQ(view->GetDialogItem(10)->Kind(), ListItemBase::kKind);

  SetViewItemText(*view, 11, "Columns");
  EXPECT_EQ(static_cast<StaticTextItem*>(view->GetDialogItem(11))->Text(), "Columns");
  SetViewItemValue(*view, 8, 1);
  EXPECT_EQ(GetViewItemValue(*view, 8), 1);
  SetViewItemEnabled(*view, 7, false);
  EXPECT_FALSE(view->GetDialogItem(7)->IsEnabled());
  EXPECT_EQ(GetViewItemRect(*view, 7), (Rect{150, 20, 170, 100}));
  // Numbers that name no item change nothing.
  SetViewItemText(*view, 40, "none");
  SetViewItemEnabled(*view, 0, false);
  SetViewResult(*view, ViewResult::kAccepted);
  EXPECT_EQ(GetViewResult(*view), ViewResult::kAccepted);
}

// An item is redrawn over its outline when it has a frame, or a focus ring that it may show;
// otherwise over its own rectangle.
TEST_F(DialogViewTest, AnItemDrawsOverItsOutlineOnlyWithAFrameOrAFocusRing) {
  PutForm();
  ASSERT_EQ(Attach(), kNoErr);
  const int field = NewViewEditText(*view, {150, 20, 170, 140}, true, nullptr);
  const int plain = NewViewPushButton(*view, {130, 200, 146, 290}, true, "Plain", nullptr);
  const int framed = NewViewPushButton(*view, {150, 200, 166, 290}, true, "Framed", nullptr);
  for (const int item : {field, plain}) SetViewItemFrameStyle(*view, item, FrameStyle::kNone);
  SetViewItemFrameStyle(*view, framed, FrameStyle::kThreeD);
  const struct {
    int item;
    bool outlined;
  } cases[] = {{field, true}, {plain, false}, {framed, true}};
  for (const auto& each : cases) {
    const DialogItem& item = *view->GetDialogItem(each.item);
    EXPECT_EQ(item.GetDrawRect(), each.outlined ? item.GetBoundsRect() : item.GetRectPointer())
        << each.item;
  }
}

// The cursor is the view's to set only while its window is in front: away from its items it is
// then the arrow, and behind another window it is left as it was.
TEST_F(DialogViewTest, TheCursorIsSetOnlyWhileTheViewsWindowIsInFront) {
  PutForm();
  ASSERT_EQ(Attach(), kNoErr);
  constexpr Point kAwayFromItems{250, 100};
  const Cursor text{.shape = CursorShape::kIBeam};
  Window* front = TbxNewWindow({.bounds = Rect::FromSize({600, 100}, 100, 100)});
  TbxSetCursor(text);
  view->AdjustCursor(kAwayFromItems, 0);
  EXPECT_EQ(user.Desktop().cursor, text);
  TbxCloseWindow(front);
  TbxSelectWindow(window);
  ASSERT_EQ(TbxFrontWindow(), window);
  view->AdjustCursor(kAwayFromItems, 0);
  EXPECT_EQ(user.Desktop().cursor, kArrowCursor);
}

// The style record is read field by field from its 22 bytes in either byte order, the byte after
// the face unused; a font or size of -1 is the default; a record one byte short is no style.
TEST(ItemStyleTest, TheStyleRecordIsReadFromFixedBytesInEitherOrder) {
  const Bytes big = {0x00, 0x15, 0xFF, 0xFF, 0x05, 0xEE, 0xFF, 0xFE, 0x00, 0x03, 0x00,
                     0x01, 0x80, 0x00, 0x7F, 0xFF, 0x00, 0x07, 0xFF, 0xF9, 0x12, 0x34};
  Bytes little = big;
  for (size_t at = 0; at < little.size(); at += 2) {
    if (at != 4) std::swap(little[at], little[at + 1]);
  }
  for (const auto& [bytes, order] :
       {std::pair{big, ByteOrder::kBig}, {little, ByteOrder::kLittle}}) {
    const std::optional<ItemStyle> style = DecodeItemStyle(bytes, order);
    ASSERT_TRUE(style);
    EXPECT_EQ(style->font, 21);
    EXPECT_EQ(style->textSize, DefaultItemStyle().textSize);
    EXPECT_EQ(style->face, 5);
    EXPECT_EQ(style->longA, -2);
    EXPECT_EQ(style->wordA, 3);
    EXPECT_TRUE(style->wordAPositive);
    EXPECT_EQ(style->justification, 1);
    EXPECT_EQ(style->longB, -32768);
    EXPECT_EQ(style->longC, 32767);
    EXPECT_EQ(style->wordB, 7);
    EXPECT_EQ(style->wordC, -7);
    EXPECT_EQ(style->userWord, 0x1234);
    EXPECT_FALSE(DecodeItemStyle(ByteSpan(bytes).first(kItemStyleSize - 1), order));
  }
}

// The rest of the flat calls, each against what it reaches: the view's loop and its edit commands,
// the items' controls, scroll bars, frames, clicks and updates, the cursor, and the view's end.
TEST_F(DialogViewTest, FlatCallsRunTheViewAndReachItsItems) {
  PutForm();
  ASSERT_EQ(Attach(), kNoErr);
  const int field = NewViewEditText(*view, {150, 20, 170, 140}, true, nullptr);
  const int bar = NewViewScrollBar(*view, {20, 200, 120, 216}, true, 0, 10);
  const int userItem = NewViewUserItem(*view, {130, 200, 146, 290}, true, nullptr);
  const int picture = NewViewPicture(*view, {0, 200, 16, 216}, true, 128, nullptr);
  EXPECT_THAT((std::array{field, bar, userItem, picture}), ElementsAre(7, 8, 9, 10));
  EXPECT_EQ(view->GetDialogItem(field)->Kind(), EditTextItem::kKind);
  EXPECT_EQ(view->GetDialogItem(userItem)->Kind(), "uItm"_cc);
  EXPECT_EQ(static_cast<PictureItem*>(view->GetDialogItem(picture))->ResourceNumber(), 128);

  const Control* control = GetViewItemControl(*view, bar);
  ASSERT_NE(control, nullptr);
  EXPECT_EQ(TbxGetControlMaximum(control), 10);
  EXPECT_EQ(GetViewItemControl(*view, 3), nullptr);  // a text has none
  AttachViewScrollBars(*view, field, -1, int16_t(bar));
  EXPECT_EQ(view->GetDialogItem(field)->VerticalScrollBar(), view->GetDialogItem(bar));
  EXPECT_EQ(view->GetDialogItem(field)->HorizontalScrollBar(), nullptr);
  SetViewItemFrameStyle(*view, field, FrameStyle::kThreeD);
  EXPECT_EQ(view->GetDialogItem(field)->GetFrameStyle(), FrameStyle::kThreeD);
  DialogItem* rect = ReplaceViewItem(*view, userItem, "Rect"_cc);
  ASSERT_NE(rect, nullptr);
  EXPECT_EQ(view->GetDialogItem(userItem), rect);

  {
    const ScopedPort port(window);
    TbxValidRect(window->portRect);
  }
  InvalidateViewItem(*view, 2);
  EXPECT_TRUE(window->updateRgn.Bounds().Contains(Centre(2)));
  EXPECT_FALSE(window->updateRgn.Bounds().Contains(Centre(field)));
  InvalidateViewItem(*view, 40);  // no such item

  // A button that takes no clicks reports none; the check box beside it still does.
  SetViewItemClickable(*view, 1, false);
  user.ClickLocal(Centre(1)).ClickLocal(Centre(2));
  user.ClickLocal(Centre(field)).Type("abc");
  user.Do([&] {
    EXPECT_TRUE(ViewSelectAll(*view));
    EXPECT_TRUE(ViewCopy(*view));
    EXPECT_TRUE(ViewClear(*view));
    EXPECT_EQ(TbxTEGetText(GetViewItemTextHandle(*view, field)), "");
    EXPECT_TRUE(ViewPaste(*view));
    EXPECT_EQ(TbxTEGetText(GetViewItemTextHandle(*view, field)), "abc") << "the copy was kept";
    EXPECT_EQ(GetViewItemTextHandle(*view, 1), nullptr) << "a button has no text of its own";
    EXPECT_TRUE(ViewSelectAll(*view));
    EXPECT_TRUE(ViewCut(*view));
    EXPECT_EQ(TbxTEGetText(view->GetEditTextHandle(field)), "");
    EXPECT_TRUE(ViewPaste(*view));
    EXPECT_EQ(TbxTEGetText(view->GetEditTextHandle(field)), "abc");
    ActivateView(*view, false);
    EXPECT_FALSE(view->GetEditTextHandle(field)->active);
    ActivateView(*view, true);
    EXPECT_TRUE(view->GetEditTextHandle(field)->active);
  });
  // No item here asks for a cursor of its own, so the view sets the arrow.
  user.MoveMouse(window->ToGlobal(Centre(field))).Do([&] {
    TbxSetCursor(*TbxGetCursor(kIBeamCursorId));
    AdjustViewCursor(*view);
    EXPECT_EQ(user.Desktop().cursor.shape, CursorShape::kArrow);
  });
  user.Key(kEscapeKey);
  RunViewModal(*view);
  EXPECT_EQ(view->GetResult(), ViewResult::kCancelled);
  EXPECT_THAT(view->actions, ElementsAre(TestView::Action{2, 0, 1}));
  DeleteView(std::move(view));
  EXPECT_EQ(view, nullptr);
}

// The owner of a scroll bar hears of each move it is offered (a page as no move), and decides
// where a page goes.
class ScrolledItem : public UserItem {
 public:
  bool ScrollBarChanged(int part, int oldValue, int& newValue, bool isHorizontal) override {
    offers.push_back({part, oldValue, newValue, isHorizontal});
    if (part == kInPageDown) newValue = oldValue + 5;
    if (part == kInPageUp) newValue = oldValue - 5;
    return DialogItem::ScrollBarChanged(part, oldValue, newValue, isHorizontal);
  }
  struct Offer {
    int part;
    int oldValue;
    int newValue;
    bool horizontal = false;
    bool operator==(const Offer&) const = default;
  };
  std::vector<Offer> offers;
};

// Home, End and the page keys on an item scroll the bar attached to it, as its arrows do, always
// through the item.
TEST_F(DialogViewTest, KeysAndArrowsMoveAnItemsScrollBarThroughTheItem) {
  PutForm();
  ASSERT_EQ(Attach(), kNoErr);
  const int bar = NewViewScrollBar(*view, {20, 200, 120, 216}, true, 0, 10);
  auto owned = std::make_unique<ScrolledItem>();
  ScrolledItem* item = owned.get();
  ASSERT_GE(item->Init(*view, {20, 230, 120, 290}, true, {}, nullptr, -1), 0);
  owned.release();
  auto* scrollBar = static_cast<ScrollBarItem*>(view->GetDialogItem(bar));
  scrollBar->SetRangeAndPage(2, 20, 6);
  EXPECT_EQ(scrollBar->GetMinimum(), 2);
  EXPECT_EQ(scrollBar->GetMaximum(), 20);
  AttachViewScrollBars(*view, item->Index() + 1, -1, int16_t(bar));
  ASSERT_TRUE(view->SetFocusItem(item));
  std::vector<int> values;
  const auto note = [&] { values.push_back(scrollBar->GetValue()); };
  user.Key(kEndKey).Do(note).Key(kPageUpKey).Do(note).Key(kHomeKey).Do(note);
  user.Key(kPageDownKey).Do(note);
  const Rect rect = view->GetItemRect(bar);
  user.ClickLocal({rect.left + 8, rect.bottom - 8}).Do(note);
  user.ClickLocal({rect.left + 8, rect.top + 8}).Do(note);
  user.Key(kHomeKey).ClickLocal({rect.left + 8, rect.top + 8}).Do(note);  // at the least already
  user.Key(kEscapeKey);
  Run();
  EXPECT_THAT(values, ElementsAre(20, 15, 2, 7, 8, 7, 2));
  EXPECT_THAT(item->offers,
              testing::Not(testing::Contains(ScrolledItem::Offer{kInUpButton, 2, 1})));
  using Offer = ScrolledItem::Offer;
  EXPECT_THAT(item->offers,
              testing::IsSupersetOf({Offer{kInThumb, 2, 20}, Offer{kInPageUp, 20, 20},
                                     Offer{kInThumb, 15, 2}, Offer{kInPageDown, 2, 2},
                                     Offer{kInDownButton, 7, 8}, Offer{kInUpButton, 8, 7}}));
}

// A bar attached below an item is the item's horizontal bar: the item's bounds take in its room,
// and its moves are offered to the item as horizontal ones. The keys scroll only a vertical bar.
TEST_F(DialogViewTest, ABarBelowAnItemScrollsItAcross) {
  PutForm();
  ASSERT_EQ(Attach(), kNoErr);
  const Rect itemRect{20, 200, 100, 280};
  const int wide = NewViewScrollBar(*view, {100, 200, 116, 280}, true, 0, 10);
  const int tall = NewViewScrollBar(*view, {20, 280, 100, 296}, true, 0, 10);
  auto owned = std::make_unique<ScrolledItem>();
  ScrolledItem* item = owned.get();
  ASSERT_GE(item->Init(*view, itemRect, true, {}, nullptr, -1), 0);
  owned.release();
  const int number = item->Index() + 1;
  AttachViewScrollBars(*view, number, int16_t(wide), -1);
  EXPECT_EQ(item->HorizontalScrollBar(), view->GetDialogItem(wide));
  EXPECT_EQ(item->VerticalScrollBar(), nullptr);
  EXPECT_EQ(item->GetBoundsRect(), (Rect{15, 195, 121, 285}));
  auto* bar = static_cast<ScrollBarItem*>(view->GetDialogItem(wide));
  ASSERT_TRUE(view->SetFocusItem(item));
  const Rect barRect = view->GetItemRect(wide);
  const Point rightArrow{barRect.right - 8, barRect.top + 8};
  std::vector<int> values;
  const auto note = [&] { values.push_back(bar->GetValue()); };
  user.Key(kEndKey).Do(note).ClickLocal(rightArrow).Do(note);
  user.Do([&] {
    AttachViewScrollBars(*view, number, -1, int16_t(tall));
    EXPECT_EQ(item->GetBoundsRect(), (Rect{15, 195, 121, 301}));  // 21 below and to the right
  });
  user.Key(kEndKey).Do(note).Key(kEscapeKey);
  Run();
  EXPECT_THAT(values, ElementsAre(0, 1, 1));
  EXPECT_EQ(static_cast<ScrollBarItem*>(view->GetDialogItem(tall))->GetValue(), 10);
  using Offer = ScrolledItem::Offer;
  EXPECT_THAT(item->offers, testing::Contains(Offer{kInDownButton, 0, 1, true}));
  EXPECT_THAT(item->offers, testing::Contains(Offer{kInThumb, 0, 10, false}));
}

// A view that takes no part in its items' actions: buttons report to it and nothing more happens,
// the dialog ends only on a key, and what its items tell it is not understood.
class ItemListView : public DialogView {
 public:
  int GetResourceId() const override { return kListId; }
};

TEST_F(DialogViewTest, AViewThatTakesNoActionsOnlyEndsOnAKey) {
  PutForm();
  auto plain = std::make_unique<ItemListView>();
  ASSERT_EQ(plain->AttachWindow(window), kNoErr);
  std::vector<ViewResult> results;
  const auto note = [&] { results.push_back(plain->GetResult()); };
  const Point box = plain->GetItemRect(2).Centre();
  const Point ok = plain->GetItemRect(1).Centre();
  user.ClickLocal(box).Do(note).ClickLocal(ok).Do(note).Key(kEscapeKey);
  plain->Handler().RunViewModalLoop();
  EXPECT_THAT(results, ElementsAre(ViewResult::kRunning, ViewResult::kRunning));
  EXPECT_EQ(plain->GetResult(), ViewResult::kCancelled);
  EXPECT_EQ(plain->GetItemValue(2), 1);  // the box still turned on

  ProgramView program(0, 1, 0, 0);
  MessageObject* const listeners[] = {plain.get(), &program};
  for (MessageObject* listener : listeners) {
    for (const int32_t code : {kItemDroppedMessage, kListDoubleClickMessage}) {
      EXPECT_FALSE(listener->SendObjectMessage({.code = code})) << code;
    }
  }
}

// The line between two parts of a view is etched, dark over light, in every look but black and
// white, where it is only dark.
TEST_F(DialogViewTest, AnEtchedLineHasItsLightHalfInEveryLookButBlackAndWhite) {
  PutList(ItemList({{64, {40, 10, 41, 200}, Number(824)}}));
  ASSERT_EQ(Attach(), kNoErr);
  DialogItem& line = *view->GetDialogItem(1);
  constexpr Pixel kRed = 0xFF0000;
  const std::pair<std::optional<uint8_t>, bool> cases[] = {
      {std::nullopt, true}, {0, false}, {1, true}, {2, true}};
  for (const auto& [preference, light] : cases) {
    const ScopedValue stored(gLookPreference, preference);
    const ScopedPort port(window);
    TbxRGBForeColor(RGBColor::FromPixel(kRed));
    TbxPaintRect(window->portRect);
    line.Redraw();
    const int label = preference.value_or(-1);
    EXPECT_EQ(PixelAt(window->portBits, {100, 40}), kDarkGreyRGB.ToPixel()) << label;
    EXPECT_EQ(PixelAt(window->portBits, {100, 41}), light ? kWhitePixel : kRed) << label;
  }
}

// The rest of an item's own interface, as the view and the list items use it.
TEST_F(DialogViewTest, ItemsKeepTheirFontAnswerPressesAndKeepTheirPlaceOutOfTheBackground) {
  PutForm();
  ASSERT_EQ(Attach(), kNoErr);
  DialogItem& text = *view->GetDialogItem(3);
  text.SetFont(kApplicationFont, 14, 2);
  int16_t font = 0;
  int16_t size = 0;
  uint8_t face = 0;
  text.GetFont(font, size, face);
  EXPECT_EQ(std::tuple(font, size, face), std::tuple(int16_t(kApplicationFont), int16_t(14), 2));
  EXPECT_EQ(text.GetCommand(), 0);
  view->GetDialogItem(1)->SetCommand(77);
  EXPECT_EQ(view->GetDialogItem(1)->GetCommand(), 77);

  // A press is a hit: the check box turns on and the view hears of it; a double press of a text is
  // nothing.
  DialogItem& box = *view->GetDialogItem(2);
  box.Press(box.GetRectPointer().Centre(), 0);
  EXPECT_EQ(box.GetValue(), 1);
  text.DoublePress(text.GetRectPointer().Centre(), 0);
  EXPECT_THAT(view->actions, ElementsAre(TestView::Action{2, 0, 1}));

  // Drawn straight into the window, the background leaves out the place of the user item, which
  // draws nothing itself.
  Region region;
  ASSERT_TRUE(view->GetDialogItem(6)->GetRegion(region));
  EXPECT_EQ(region.Bounds(), view->GetItemRect(6));
  view->SetOffscreenDrawing(false);
  {
    const ScopedPort port(window);
    TbxRGBForeColor(RGBColor::FromPixel(0xFF0000));
    TbxPaintRect(window->portRect);
  }
  DrawViewItems(*view);
  const auto pixel = [&](Point local) { return PixelAt(window->portBits, local); };
  EXPECT_EQ(pixel(view->GetItemRect(6).Centre()), 0xFF0000u);
  EXPECT_NE(pixel({window->portRect.right - 5, window->portRect.bottom - 5}), 0xFF0000u);
}

// Hears what the view's window hands it.
class WindowEventsView : public DialogView {
 public:
  bool HandleMenuCommand(int menu, int item, Modifiers) override {
    heard.push_back("menu " + std::to_string(menu) + " " + std::to_string(item));
    return true;
  }
  bool HandleKeyEvent(const EventRecord& event) override {
    heard.push_back(std::string("key ") + event.Character());
    return true;
  }
  void RelayoutWithValue(int32_t value) override {
    heard.push_back("relayout " + std::to_string(value));
  }
  void RelayoutWithPair(int32_t first, int32_t second) override {
    heard.push_back("relayout " + std::to_string(first) + " " + std::to_string(second));
  }
  void Close() override {
    heard.push_back("close");
    DialogView::Close();
  }
  std::vector<std::string> heard;
};

// A point of the window's frame where the layer finds that part.
std::optional<Point> PartOf(const Window* window, WindowPart part) {
  const Rect frame = window->StructureRect();
  for (int v = frame.top; v < frame.bottom; ++v) {
    for (int h = frame.left; h < frame.right; ++h) {
      if (TbxFindWindow({h, v}).part == part) return Point{h, v};
    }
  }
  return std::nullopt;
}

// The window's grow box, zoom box, close box and the command keys of the menus reach the view.
TEST(ViewWindowTest, TheWindowsBoxesAndCommandKeysReachTheView) {
  test::ScriptedUser user{{640, 480}};
  Menu* menu = TbxNewMenu(140, "Tools");
  TbxAppendMenu(menu, "Sort/K;Verify");
  TbxInsertMenu(menu);
  Window* window = TbxNewWindow({.bounds = {80, 60, 280, 360},
                                 .title = "Boxes",
                                 .definition = kZoomDocumentWindow,
                                 .hasCloseBox = true});
  WindowEventsView view;
  IgnoreError(view.AttachWindow(window));
  view.Handler().SetMenuKeys(true);
  Point grown;
  user.DragAt([&] { return PartOf(window, WindowPart::kGrow); }, {40, 30});
  user.Do([&] { grown = {window->portRect.Width(), window->portRect.Height()}; });
  // The menus take a key only with the command key, and only while the window lets them.
  user.Key('k', kCommandKey).Key('k');
  user.Do([&] { view.Handler().SetMenuKeys(false); }).Key('k', kCommandKey);
  user.Do([&] { view.Handler().SetMenuKeys(true); });
  user.ClickAt([&] { return PartOf(window, WindowPart::kZoomOut); });
  user.ClickAt([&] { return PartOf(window, WindowPart::kGoAway); });
  view.Handler().RunViewModalLoop();
  EXPECT_EQ(grown, (Point{300 + 40, 200 + 30}));
  // The layer zooms the window itself and tells of the new size as of a resize.
  EXPECT_THAT(view.heard,
              ElementsAre("relayout 0", "menu 140 1", "key k", "key k", "relayout 0", "close"));
  EXPECT_EQ(view.GetResult(), ViewResult::kCancelled);
  EXPECT_GT(window->portRect.Width(), 340);  // zoomed to the frame
  TbxCloseWindow(window);
}

// A view that only lays its items out: a resize and a zoom lay it out again.
class LayoutView : public DialogView {
 public:
  void Layout() override { ++layouts; }
  int layouts = 0;
};

TEST(ViewWindowTest, AResizeOrAZoomLaysTheViewOutAgain) {
  test::ScriptedUser user{{640, 480}};
  Window* window = TbxNewWindow({.bounds = {80, 60, 280, 360},
                                 .title = "Laid out",
                                 .definition = kZoomDocumentWindow,
                                 .hasCloseBox = true});
  LayoutView view;
  IgnoreError(view.AttachWindow(window));
  const int attached = view.layouts;
  std::vector<int> layouts;
  const auto note = [&] { layouts.push_back(view.layouts - attached); };
  user.DragAt([&] { return PartOf(window, WindowPart::kGrow); }, {40, 30}).Do(note);
  user.ClickAt([&] { return PartOf(window, WindowPart::kZoomOut); }).Do(note);
  user.ClickAt([&] { return PartOf(window, WindowPart::kGoAway); });
  view.Handler().RunViewModalLoop();
  EXPECT_THAT(layouts, ElementsAre(1, 2));
  TbxCloseWindow(window);
}

TEST_F(DialogViewTest, TheLooksBackColourLeavesThePortsColoursAsTheyWere) {
  const ScopedPort port(window);
  TbxRGBForeColor(kWhiteRGB);
  TbxRGBBackColor(kBlackRGB);
  const RGBColor back = GetLookBackColour();
  EXPECT_EQ(TbxGetForeColor(), kWhiteRGB);
  EXPECT_EQ(TbxGetBackColor(), kBlackRGB);
  ApplyColors(-1, -2);
  EXPECT_EQ(back, TbxGetBackColor());
}

// An item that offers its title for dragging.
class DragSource : public StaticTextItem {
 public:
  void DragEnter(Point, DragTracker& tracker) override {
    tracker.dragRect = rect_;
    tracker.AddDragFlavour(kTextFlavour);
  }
  bool GetDragData(FourCC flavour, Bytes& data) override {
    if (flavour != kTextFlavour) return false;
    data = TextBytes(Text());
    return true;
  }
};

TEST_F(DialogViewTest, DroppingTextOnAFieldInsertsItAndTellsTheView) {
  PutForm();
  ASSERT_EQ(Attach(), kNoErr);
  auto source = std::make_unique<DragSource>();
  DragSource* row = source.get();
  ASSERT_GE(row->Init(*view, {170, 20, 180, 120}, true, "dragged", nullptr, -1), 0);
  source.release();
  TextEdit* edit = view->GetEditTextHandle(5);
  TbxTESetText("[]", edit);
  TbxTESetSelect(1, 1, edit);
  ViewWindow& handler = view->Handler();
  handler.BeginViewDrag(Centre(7), *row);
  handler.TrackViewDrag(Centre(5));
  EXPECT_EQ(handler.Tracker()->target, view->GetDialogItem(5));
  handler.EndViewDrag(Centre(5));
  EXPECT_FALSE(handler.IsDragging());
  EXPECT_EQ(TbxTEGetText(edit), "[dragged]");
  user.Key(kEscapeKey);
  Run();
  EXPECT_THAT(view->messages, ElementsAre(kItemDroppedMessage));
}

TEST_F(DialogViewTest, EveryKindOfItemDraws) {
  PutList(ItemList({{4, {160, 210, 180, 290}, Text("OK")},
                    {5, {10, 10, 26, 150}, Text("Check")},
                    {6, {30, 10, 46, 150}, Text("Radio")},
                    {8, {54, 10, 70, 150}, Text("Static text")},
                    {16, {76, 10, 100, 150}, Text("")},
                    {64, {110, 10, 111, 280}, Number(824)},
                    {64, {120, 10, 150, 150}, Number(825)},
                    {0, {120, 170, 150, 200}, {}}}));
  ASSERT_EQ(Attach(), kNoErr);
  int index = -1;
  view->NewScrollBar({10, 270, 100, 286}, true, 0, 10, index);
  EXPECT_EQ(view->GetDialogItem(index + 1)->Kind(), "hScr"_cc);  // a tall bar
  view->SetItemValue(2, 1);
  view->SetItemText(5, "typed");
  TbxInvalRect(window->portRect);
  user.Screenshot("dialog_view").Key(kEscapeKey);
  Run();
  // The etched line is dark over light; the button's label is drawn.
  const Point line = window->ToGlobal(Point{100, 110});
  EXPECT_NE(user.PixelAt(line), user.PixelAt(line + Point{0, 3}));
}

// A stored list whose elements cannot be made in this list.
// Tells which elements leave it, in the order they go.
class RecordingItemList : public DialogItemList {
 public:
  std::vector<int> disposed;

 protected:
  void DisposeElement(int index, std::unique_ptr<DialogItem> item) override {
    if (item) disposed.push_back(index);
  }
};

TEST(DialogItemListTest, RemovalsAndClearsDisposeOfTheirElementsLastToFirst) {
  RecordingItemList list;
  for (int i = 0; i < 6; ++i) list.Add(std::make_unique<StaticTextItem>());
  DialogItem* kept = list.GetAt(4);
  list.DynamicArrayRemoveRange(1, 3);
  EXPECT_THAT(list.disposed, ElementsAre(3, 2, 1));
  EXPECT_EQ(list.GetAt(1), kept);
  list.DynamicArrayRemoveAt(7);
  list.DynamicArrayRemoveAt(0);
  list.disposed.clear();
  list.DynamicArrayClear();
  EXPECT_THAT(list.disposed, ElementsAre(1, 0));
  EXPECT_EQ(list.GetCount(), 0);
}

TEST(DialogItemListTest, DamagedStreamsLeaveTheListEmpty) {
  const auto stream = [](std::initializer_list<uint32_t> longs) {
    ByteWriter written(kNativeOrder);
    for (uint32_t value : longs) written.U32(value);
    return written.Finish();
  };
  DialogItemList list;
  HandleStream positive(stream({5, 0}));
  EXPECT_EQ(list.ReadFromStream(positive), kErrNoVersionMarker);
  EXPECT_EQ(list.GetCount(), 0);
  HandleStream unknown(stream({static_cast<uint32_t>(-1), 1, 0}));
  EXPECT_EQ(list.ReadFromStream(unknown), kErrMemoryFull);
  EXPECT_EQ(list.GetCount(), 0);
  HandleStream huge(stream({static_cast<uint32_t>(-1), 0x7fffffff}));
  EXPECT_NE(list.ReadFromStream(huge), kNoErr);
  EXPECT_EQ(list.GetCount(), 0);
  HandleStream cut(stream({static_cast<uint32_t>(-1)}));  // ends before its count
  EXPECT_NE(list.ReadFromStream(cut), kNoErr);
  EXPECT_EQ(list.GetCount(), 0);
  HandleStream empty(stream({static_cast<uint32_t>(-1), 0}));
  EXPECT_EQ(list.ReadFromStream(empty), kNoErr);

  HandleStream out;
  EXPECT_EQ(list.WriteToStream(out), kNoErr);
  Result<OwnedHandle> bytes = out.Detach();
  ASSERT_TRUE(bytes);
  ByteReader reader(bytes->Span(), kNativeOrder);
  EXPECT_EQ(reader.I32(), -1);
  EXPECT_EQ(reader.I32(), 0);
}

// A list that streams class numbers gives each item the number 0, and an item's own data is none:
// nothing says how a view's items are stored, so such a stream reads back as no list.
TEST(DialogItemListTest, ClassNumbersOfAViewsItemsAreZeroAndDoNotReadBack) {
  DialogItemList list(true);
  list.Add(std::make_unique<StaticTextItem>());
  list.Add(std::make_unique<UserItem>());
  HandleStream out;
  ASSERT_EQ(list.WriteToStream(out), kNoErr);
  Result<OwnedHandle> bytes = out.Detach();
  ASSERT_TRUE(bytes);
  ByteWriter expected(kNativeOrder);
  for (const int32_t word : {-1, 2, 0, 0}) expected.I32(word);
  EXPECT_EQ(Bytes(bytes->Span().begin(), bytes->Span().end()), expected.Finish());

  DialogItemList again(true);
  HandleStream in(Bytes(bytes->Span().begin(), bytes->Span().end()));
  EXPECT_EQ(again.ReadFromStream(in), kErrMemoryFull);
  EXPECT_EQ(again.GetCount(), 0);
}

// An icon item plots its black-and-white icon, black on light grey; one whose icon is missing, or
// that has no number, leaves the view's background.
TEST_F(DialogViewTest, AnIconItemPlotsItsIconBlackOnLightGrey) {
  Bytes icon(128, 0);
  std::fill(icon.begin(), icon.begin() + 64, 0xFF);  // the top 16 rows
  ASSERT_EQ(TbxAddResource(TbxNewHandleFrom(icon), "ICON"_cc, 128), kNoErr);
  PutList(ItemList({{32, {10, 10, 42, 42}, Number(128)}, {32, {10, 60, 42, 92}, Number(129)}}));
  ASSERT_EQ(Attach(), kNoErr);
  auto unnumbered = std::make_unique<IconItem>();
  ASSERT_GT(unnumbered->Init(*view, {10, 110, 42, 142}, true, {}, nullptr, -1), 0);
  unnumbered.release();
  TbxSetPort(window);
  TbxEraseRect(window->portRect);
  view->DrawItems();
  const auto pixel = [&](Point local) { return PixelAt(window->portBits, local); };
  EXPECT_EQ(pixel({20, 15}), kBlackPixel);
  EXPECT_EQ(pixel({20, 35}), kLightGreyRGB.ToPixel());
  const Pixel background = pixel({200, 15});
  EXPECT_EQ(pixel({70, 15}), background) << "its icon is missing";
  EXPECT_EQ(pixel({120, 15}), background) << "it has no number";
}

// A plain frame is black and lies one pixel outside the item on every side.
TEST_F(DialogViewTest, APlainFrameLiesOnePixelOutsideTheItem) {
  PutForm();
  ASSERT_EQ(Attach(), kNoErr);
  const int text = NewViewStaticText(*view, {150, 200, 166, 280}, true, "Rows", nullptr);
  SetViewItemFrameStyle(*view, text, FrameStyle::kPlain);
  const Rect rect = view->GetItemRect(text);
  constexpr Pixel kRed = 0xFF0000;
  const ScopedPort port(window);
  TbxRGBForeColor(RGBColor::FromPixel(kRed));
  TbxPaintRect(window->portRect);
  view->GetDialogItem(text)->Redraw();
  const Point middle = rect.Centre();
  const struct {
    Point frame;    // on the frame
    Point outside;  // the pixel beyond it
  } sides[] = {
      {{middle.h, rect.top - 1}, {middle.h, rect.top - 2}},
      {{middle.h, rect.bottom}, {middle.h, rect.bottom + 1}},
      {{rect.left - 1, middle.v}, {rect.left - 2, middle.v}},
      {{rect.right, middle.v}, {rect.right + 1, middle.v}},
  };
  for (const auto& side : sides) {
    EXPECT_EQ(PixelAt(window->portBits, side.frame), kBlackPixel) << &side - &sides[0];
    EXPECT_EQ(PixelAt(window->portBits, side.outside), kRed) << &side - &sides[0];
  }
}

// A field that is moved takes its text along.
TEST_F(DialogViewTest, AFieldThatIsMovedTakesItsTextAlong) {
  PutForm();
  ASSERT_EQ(Attach(), kNoErr);
  TextEdit* edit = view->GetEditTextHandle(4);
  ASSERT_NE(edit, nullptr);
  const Rect moved = view->GetItemRect(4).Moved(10, 20);
  view->GetDialogItem(4)->SetRect(moved, false);
  EXPECT_EQ(view->GetItemRect(4), moved);
  EXPECT_EQ(edit->viewRect, moved);
  EXPECT_EQ(edit->destRect, moved);
}

}  // namespace
}  // namespace zq::views
