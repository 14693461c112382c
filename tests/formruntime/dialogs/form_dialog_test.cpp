#include <gmock/gmock.h>

#include "formruntime/dialogs/dialog_commands.h"
#include "formruntime/dialogs/dialog_variables.h"
#include "formruntime/dialogs/modal_registry.h"
#include "formruntime/dialogs/named_objects.h"
#include "formruntime/entry/display/value_watch.h"
#include "formruntime/entry/entry_dispatch.h"
#include "forms/form_builder.h"
#include "forms/form_resource.h"
#include "forms/lists/choice_lists.h"
#include "forms/lists/list_object.h"
#include "forms/object_queries.h"
#include "foundation/settings/cust_settings.h"
#include "language/values/variables.h"
#include "platform/graphics/shapes.h"
#include "platform/memory/byte_writer.h"
#include "platform/memory/memory.h"
#include "platform/resources/resources.h"
#include "platform/ui/frame.h"
#include "platform/ui/windows.h"
#include "shell/appearance/window_geometry.h"
#include "shell/dialogs/window_presenter.h"
#include "shell/process/events.h"
#include "shell/process/field_changes.h"
#include "shell/windows/help_tips.h"
#include "shell/windows/window_list.h"
#include "support/engine/dialog_fixture.h"
#include "support/hex.h"
#include "support/screenshot.h"

namespace zq {
namespace {

using testing::ElementsAre;
using testing::Pair;

using FormDialogTest = DialogTest;

// The names of the objects that act until the dialog ends.
std::vector<std::string> NamesUntilEnd(DialogRecord& dialog) {
  std::vector<std::string> names;
  for (DialogPass pass; !pass.ended;) {
    pass = RunModalDialog(dialog);
    names.push_back(pass.objectName.ToString());
  }
  return names;
}

std::string Pixels(const DialogRecord& dialog, std::string_view variable) {
  return PixelsAsText(dialog.window->portBits, GetDialogVariableRect(dialog, variable));
}

bool ShowsText(const DialogRecord& dialog, std::string_view variable) {
  return Pixels(dialog, variable).find('#') != std::string::npos;
}

PROCESS_TEST(FormDialogTest, ShowsItsVariablesReportsButtonsAndKeepsThemToItself) {
  {
    FormDialog dialog;
    SetDialogText(dialog, "vWho", "world");
    SetDialogText(dialog, "vFile", "<vWho>.ZQD");
    SetDialogText(dialog, "vName", "Customers");
    SetDialogText(dialog, "vSecret", "hidden");
    ASSERT_TRUE(OpenDialog(dialog, "TestEntry"));
    script.Screenshot("entry_dialog").Click("bMore").Click("bOK");

    const DialogPass more = RunModalDialog(dialog);
    EXPECT_TRUE(more.Is("BMORE"));
    EXPECT_FALSE(more.ended);
    EXPECT_EQ(FindObjectByName(*dialog->formRecord, "greeting")->AsText()->text, "Hello world");
    EXPECT_TRUE(ShowsText(dialog, "vFile"));
    EXPECT_FALSE(ShowsText(dialog, "vCount"));

    const DialogPass last = RunModalDialog(dialog);
    EXPECT_TRUE(last.Accepted());
    EXPECT_EQ(last.objectName, "bOK");
    EXPECT_EQ(GetDialogText(dialog, "vFile"), "<vWho>.ZQD");
    EXPECT_EQ(GetDialogLong(dialog, "bOK"), 1);
    EXPECT_EQ(GetDialogLong(dialog, "bMore"), 0);
  }
  EXPECT_EQ(TbxFrontWindow(), nullptr);
  EXPECT_TRUE(FindVariableInProcess("vName").IsUndefined());
  EXPECT_FALSE(gCurrentProcess->inDialogContext());
}

// A form that is not there, or is cut short, opens no window and leaves the process's variables
// its own.
PROCESS_TEST(FormDialogTest, OneThatCannotBeOpenedIsCancelled) {
  const std::string path = folder / "Damaged.RSR";
  ASSERT_EQ(TbxCreateResFile(path), kNoErr);
  const ResFileRef file = TbxOpenResFile(path);
  ASSERT_EQ(TbxAddResource(TbxNewHandleFrom(test::Hex("0d 0d 01 00 12")), kFormResourceType, 20999,
                           "Damaged"),
            kNoErr);
  for (const char* form : {"NoSuchForm", "Damaged"}) {
    FormDialog dialog;
    EXPECT_FALSE(OpenDialog(dialog, form)) << form;
    EXPECT_FALSE(IsDialogOpen(dialog));
    EXPECT_FALSE(gCurrentProcess->inDialogContext());
    EXPECT_EQ(TbxFrontWindow(), nullptr);
    const ScopedDialogUpdate update(dialog);
    ShowNamedObjects(dialog, "@", false);
    EXPECT_TRUE(RunDialogToEnd(dialog).cancelled);
    EventRecord event{.what = kNullEvent};
    const std::optional<DialogPass> pass = DispatchDialogEvent(dialog, event);
    ASSERT_TRUE(pass.has_value()) << form;
    EXPECT_TRUE(pass->ended && pass->cancelled) << form;
  }
  EXPECT_EQ(TbxCloseResFile(file), kNoErr);
}

// Over another modal dialog a movable modal one cannot be moved away: it opens as a plain box.
PROCESS_TEST(FormDialogTest, AModalDialogOverAnotherModalOneCannotBeMoved) {
  FormDialog first;
  ASSERT_TRUE(OpenDialog(first, "TestAlert"));
  EXPECT_EQ(first->window->definition, kMovableDialogWindow);
  FormDialog second;
  ASSERT_TRUE(OpenDialog(second, "TestQuestion"));
  EXPECT_EQ(second->window->definition, kDialogBoxWindow);
}

// A dialog of any kind but modal opens again where its window was left; a modal one is placed
// afresh each time.
PROCESS_TEST(FormDialogTest, ADialogThatIsNotModalOpensAgainWhereItWasLeft) {
  constexpr int kModelessKind = 3;
  for (const int kind : {kModalDialogKind, kModelessKind}) {
    SCOPED_TRACE(kind);
    Point placed;
    {
      FormDialog dialog;
      ASSERT_TRUE(OpenDialog(dialog, "TestAlert", {.kind = kind}));
      placed = GetWindowGlobalRect(dialog->window).TopLeft();
      TbxMoveWindow(dialog->window, placed.h + 40, placed.v + 30);
    }
    FormDialog again;
    ASSERT_TRUE(OpenDialog(again, "TestAlert", {.kind = kind}));
    const Point expected = kind == kModalDialogKind ? placed : placed + Point{40, 30};
    EXPECT_EQ(GetWindowGlobalRect(again->window).TopLeft(), expected);
  }
}

// A field set before a dialog opens, as a method of a record entry sets one and then asks a
// question, is still a change for that entry once the dialog has gone: the dialog neither takes
// it nor tells the areas that depend on the field, which the entry underneath then redraws.
PROCESS_TEST(FormDialogTest, ADialogLeavesTheFieldChangesToTheEntryUnderIt) {
  int redraws = 0;
  const ScopedValue areas(gDependentAreas,
                          {{.fields = {{1, 1}}, .requestRedraw = [&] { ++redraws; }}});
  MarkFieldChanged(1, 1);
  FormDialog dialog;
  ASSERT_TRUE(OpenDialog(dialog, "TestEntry"));
  script.Key(kEscapeKey);
  EXPECT_TRUE(RunDialogToEnd(dialog).cancelled);
  EXPECT_EQ(redraws, 0);
  EXPECT_TRUE(TakeFieldChanges()) << "the change was taken by the dialog";
}

PROCESS_TEST(FormDialogTest, ReturnAcceptsAndEscapeCancelsWhateverTheStructureSays) {
  const ScopedValue accept(gCust.acceptKey, {kEscapeKey});
  const ScopedValue cancel(gCust.cancelKey, {kReturnKey});
  const struct {
    const char* form;
    char key;
    const char* name;
    bool cancelled;
  } cases[] = {
      {"TestEntry", kReturnKey, "bOK", false},    {"TestEntry", kEscapeKey, "bCancel", true},
      {"TestQuestion", kReturnKey, "bOK", false}, {"TestQuestion", kEscapeKey, "bCancel", true},
      {"TestAlert", kEnterKey, "bOK", false},     {"TestAlert", kEscapeKey, "", true},
  };
  for (const auto& each : cases) {
    FormDialog dialog;
    OpenDialog(dialog, each.form);
    script.Key(each.key);
    const DialogPass pass = RunDialogToEnd(dialog);
    EXPECT_EQ(pass.objectName, each.name) << each.form;
    EXPECT_EQ(pass.cancelled, each.cancelled) << each.form;
  }
}

PROCESS_TEST(FormDialogTest, DisabledAndAbandonedButtonsDoNothing) {
  FormDialog dialog;
  OpenDialog(dialog, "TestEntry");
  EnableNamedObject(dialog, "bOK", false);
  script.Click("bOK").Key(kReturnKey);
  script.DragAt(FormUser::At("bCancel", {10, 10}), {0, -60}).Click("bMore").Click("bCancel");
  EXPECT_THAT(NamesUntilEnd(dialog), ElementsAre("bMore", "bCancel"));
}

PROCESS_TEST(FormDialogTest, CheckBoxesToggleAndRadioButtonsGroupByLetter) {
  FormDialog dialog;
  for (const char* name : {"cKeep", "rOne", "sOther"}) SetDialogLong(dialog, name, 1);
  OpenDialog(dialog, "TestEntry");
  script.Type("kept").Click("rTwo").Click("cKeep").Key(kReturnKey);
  EXPECT_THAT(NamesUntilEnd(dialog), ElementsAre("rTwo", "cKeep", "bOK"));
  EXPECT_EQ(GetDialogText(dialog, "vName"), "kept");
  EXPECT_EQ(GetDialogLong(dialog, "cKeep"), 0);
  EXPECT_EQ(GetDialogLong(dialog, "rOne"), 0);
  EXPECT_EQ(GetDialogLong(dialog, "rTwo"), 1);
  EXPECT_EQ(GetDialogLong(dialog, "sOther"), 1);
}

// Only a check box with three states has a mixed state: in one with two, any value but 1 is clear,
// and a click turns it on.
PROCESS_TEST(FormDialogTest, ATwoStateCheckBoxCountsAnyValueButOneAsClear) {
  for (const auto& [before, after] : {std::pair{0, 1}, {1, 0}, {2, 1}}) {
    FormDialog dialog;
    SetDialogLong(dialog, "cKeep", before);
    OpenDialog(dialog, "TestEntry");
    script.Click("cKeep").Key(kReturnKey);
    EXPECT_THAT(NamesUntilEnd(dialog), ElementsAre("cKeep", "bOK"));
    EXPECT_EQ(GetDialogLong(dialog, "cKeep"), after) << before;
  }
}

// A button that takes the focus and is let go outside does nothing: the pass names no object, not
// even the text whose entry the press ended, and the dialog goes on.
PROCESS_TEST(FormDialogTest, AFocusedButtonLetGoOutsideNamesNoObject) {
  FormDialog dialog;
  OpenDialog(dialog, "TestEntry");
  FindObjectByName(*dialog->formRecord, "bMore")->AsVariable()->enterable = true;
  script.Click("vName").Type("Ada").DragAt(FormUser::At("bMore", {5, 5}), {0, -60});
  script.Click("bOK");
  EXPECT_THAT(NamesUntilEnd(dialog), ElementsAre("bOK"));
  EXPECT_EQ(GetDialogText(dialog, "vName"), "Ada");
}

// Let go outside, a highlight button or a picture toggle does nothing; a toggle that is on goes
// off when it is clicked again, and turning one on turns off the others of its group.
PROCESS_TEST(FormDialogTest, TogglesAndHighlightButtonsActOnlyWhenLetGoOn) {
  FormDialog dialog;
  OpenDialog(dialog, "TestToggles");
  std::vector<std::pair<int32_t, int32_t>> seen;
  const auto note = [&] {
    seen.emplace_back(GetDialogLong(dialog, "pLeft"), GetDialogLong(dialog, "pRight"));
  };
  const Point away{0, -60};
  script.DragAt(FormUser::At("pLeft", {5, 5}), away).Do(note);
  script.DragAt(FormUser::At("hMark", {5, 5}), away);
  script.Click("pLeft").Do(note);
  script.Click("pRight").Do(note);
  script.Click("pRight").Do(note);
  script.Click("hMark").Click("iGo");
  EXPECT_THAT(NamesUntilEnd(dialog), ElementsAre("pLeft", "pRight", "pRight", "hMark", "iGo"));
  EXPECT_THAT(seen, ElementsAre(Pair(0, 0), Pair(1, 0), Pair(0, 1), Pair(0, 0)));
  EXPECT_EQ(GetDialogLong(dialog, "iGo"), 1);
}

// The arrows move the choice round the focused button's group, past the buttons that are disabled,
// and leave the other group alone.
PROCESS_TEST(FormDialogTest, ArrowKeysMoveTheChoiceRoundARadioGroup) {
  FormDialog dialog;
  for (const char* name : {"rRed", "sSmall"}) SetDialogLong(dialog, name, 1);
  OpenDialog(dialog, "TestRadios");
  std::vector<std::string> chosen;
  const auto note = [&] {
    for (const char* name : {"rRed", "rGreen", "rBlue"}) {
      if (GetDialogLong(dialog, name) == 1) chosen.push_back(name);
    }
  };
  script.Click("rRed").Key(kDownArrowKey).Do(note).Key(kRightArrowKey).Do(note);
  script.Key(kDownArrowKey).Do(note).Key(kUpArrowKey).Do(note);
  script.Do([&] { EnableNamedObject(dialog, "rGreen", false); });
  script.Key(kLeftArrowKey).Do(note).Key(kReturnKey);
  NamesUntilEnd(dialog);
  EXPECT_THAT(chosen, ElementsAre("rGreen", "rBlue", "rRed", "rBlue", "rRed"));
  EXPECT_EQ(GetDialogLong(dialog, "sSmall"), 1);
  EXPECT_EQ(GetDialogLong(dialog, "sLarge"), 0);
}

// A palette's value is the cell let go on, counted row by row from 1; a click on the chosen cell,
// or a drag that ends outside, keeps the value.
PROCESS_TEST(FormDialogTest, APaletteTakesTheCellTheButtonIsLetGoOn) {
  FormDialog dialog;
  SetDialogLong(dialog, "gColour", 1);
  OpenDialog(dialog, "TestPalette");
  std::vector<int> values;
  const auto note = [&] { values.push_back(GetDialogLong(dialog, "gColour")); };
  script.ClickAt(FormUser::At("gColour", {50, 30})).Do(note);  // the third cell of the second row
  script.ClickAt(FormUser::At("gColour", {45, 25})).Do(note);
  script.DragAt(FormUser::At("gColour", {5, 5}), {70, 50}).Do(note);  // to the last cell
  script.DragAt(FormUser::At("gColour", {5, 5}), {0, 120}).Do(note);  // out of the palette
  script.Click("bOK");
  NamesUntilEnd(dialog);
  EXPECT_THAT(values, ElementsAre(7, 7, 12, 12));
}

// Picture pop-ups, picture buttons and bevel buttons take their clicks; one whose variable is
// disabled takes none, and a bevel button is pressed by its key as by a click.
PROCESS_TEST(FormDialogTest, PictureAndBevelControlsTakeClicksUnlessDisabled) {
  constexpr const char* kNames[] = {"pShade", "pStep", "vBold", "vLeft"};
  FormDialog dialog;
  SetDialogPicture(dialog, "cells", TbxNewHandleFrom(test::StripePicture({1, 2, 3, 4})));
  for (const char* name : kNames) SetDialogLong(dialog, name, name == kNames[0]);
  OpenDialog(dialog, "TestPictureControls");
  std::vector<std::vector<int>> seen;
  const auto note = [&] {
    std::vector<int>& values = seen.emplace_back();
    for (const char* name : kNames) values.push_back(GetDialogLong(dialog, name));
  };
  script.Click("pStep").Do(note);
  script.Click("pShade").ClickAt(FormUser::At("pShade", {43, 23})).Do(note);
  script.Click("vBold").Click("vLeft").Do(note);
  script.Do([&] {
    for (const char* name : kNames) EnableNamedObject(dialog, name, false);
  });
  script.Click("pStep").Click("pShade").Click("vBold").Click("vLeft").Do(note);
  script.Type("g");
  const std::vector<std::string> names = NamesUntilEnd(dialog);
  EXPECT_THAT(seen, ElementsAre(ElementsAre(1, 1, 0, 0), ElementsAre(3, 1, 0, 0),
                                ElementsAre(3, 1, 1, 1), ElementsAre(3, 1, 1, 1)));
  // The clicks on the disabled ones end no pass of the dialog.
  EXPECT_THAT(names, ElementsAre("pStep", "pShade", "vBold", "vLeft", "vGo"));
}

PROCESS_TEST(FormDialogTest, TypingTabbingAndTheMask) {
  FormDialog dialog;
  SetDialogText(dialog, "vName", "replaced");
  SetDialogLong(dialog, "vCount", 7);
  OpenDialog(dialog, "TestEntry");
  // The filled mask passes the focus on by itself.
  script.Type("one\tab1c").Type("42").Key(kTabKey, kShiftKey).Key(kTabKey, kShiftKey);
  script.Key(kRightArrowKey).Type(" two").Key('a', kCommandKey).Key('c', kCommandKey);
  script.Click("vSecret").Key('v', kCommandKey).Key(kReturnKey);
  EXPECT_TRUE(RunDialogToEnd(dialog).Accepted());
  EXPECT_EQ(GetDialogText(dialog, "vName"), "one two");
  EXPECT_EQ(GetDialogText(dialog, "vCode"), "ABC");
  EXPECT_EQ(GetDialogArray(dialog, "vCount"), TypedValue::Longint(42));
  EXPECT_EQ(GetDialogText(dialog, "vSecret"), "one two");
}

PROCESS_TEST(FormDialogTest, ARefusedValueKeepsItOpenForAllButCancel) {
  FormDialog dialog;
  SetDialogLong(dialog, "vCount", 7);
  OpenDialog(dialog, "TestEntry");
  SetNamedObjectsRange(dialog, "vCount", TypedValue::Real(10), RangeBound::kMaximum);
  GotoDialogObject(dialog, "vCount");

  // Pressing Cancel without releasing on it must not let the value through.
  script.Type("11")
      .Click("bOK")
      .DragAt(FormUser::At("bCancel", {10, 10}), {0, -60})
      .Key(kReturnKey);
  // This one would be 1 after wrapping.
  script.Key('a', kCommandKey).Type("4294967297").Click("bOK");
  script.Do([&] {
    EXPECT_EQ(GetDialogLong(dialog, "vCount"), 7);
    EXPECT_EQ(user.alerts.size(), 3u);
  });
  script.Click("bCancel");
  EXPECT_TRUE(RunDialogToEnd(dialog).cancelled);
  ASSERT_EQ(user.alerts.size(), 3u);
  EXPECT_THAT(user.alerts[0], testing::HasSubstr("greater than 10"));
  EXPECT_THAT(user.alerts[2], testing::HasSubstr("whole number"));
}

PROCESS_TEST(FormDialogTest, AValueOutsideAStoredChoiceRangeIsRefused) {
  OpenSample(1);
  ListObject allowed;
  AddListItem(allowed, {.text = "10..20"});
  const ResourceId list = *SaveChoiceList(Bytes(1), "Allowed");
  ASSERT_EQ(WriteChoiceList(list, allowed), kNoErr);

  FormDialog dialog;
  SetDialogLong(dialog, "vCount", 10);
  OpenDialog(dialog, "TestEntry");
  FindObjectByName(*dialog->formRecord, "vCount")
      ->AsVariable()
      ->EnsureDisplayRecord()
      .allowedListId = list;
  GotoDialogObject(dialog, "vCount");
  script.Type("21").Click("bOK").Key('a', kCommandKey).Type("20").Click("bOK");
  EXPECT_TRUE(RunDialogToEnd(dialog).Accepted());
  EXPECT_EQ(user.alerts.size(), 1u);
  EXPECT_EQ(GetDialogLong(dialog, "vCount"), 20);
}

// Texts are held to a list by their first 30 characters, and so are the list's items, which are
// read back cut to 31: an item of 31 characters or more can be entered, and refused.
PROCESS_TEST(FormDialogTest, AListsLongTextsAreAllowedAndRefusedByTheirFirst30Characters) {
  OpenSample(1);
  const std::string thirty = std::string(29, 'a') + "A";
  const std::string thirtyOne = std::string(30, 'b') + "B";
  const std::string thirtyTwo = std::string(30, 'c') + "CC";
  ListObject items;
  for (const std::string& text : {thirty, thirtyOne, thirtyTwo}) AddListItem(items, {.text = text});
  const ResourceId allowed = *SaveChoiceList(Bytes(1), "Allowed");
  ASSERT_EQ(WriteChoiceList(allowed, items), kNoErr);
  ListObject refusedItems;
  AddListItem(refusedItems, {.text = thirtyOne});
  const ResourceId refused = *SaveChoiceList(Bytes(1), "Refused");
  ASSERT_EQ(WriteChoiceList(refused, refusedItems), kNoErr);

  const struct {
    std::string typed;
    int16_t allowedList, refusedList;
    bool accepted;
  } cases[] = {
      {thirty, allowed, kNoChoiceList, true},
      {thirty + "z", allowed, kNoChoiceList, true},  // its first 30 are an item
      {thirtyOne, allowed, kNoChoiceList, true},
      {thirtyTwo, allowed, kNoChoiceList, true},
      {std::string(30, 'b'), allowed, kNoChoiceList, true},
      {std::string(29, 'b'), allowed, kNoChoiceList, false},
      {thirtyOne, kNoChoiceList, refused, false},
      {thirtyOne + "z", kNoChoiceList, refused, false},
      {thirty, kNoChoiceList, refused, true},
  };
  for (const auto& each : cases) {
    SCOPED_TRACE(each.typed);
    user.alerts.clear();
    FormDialog dialog;
    SetDialogText(dialog, "vName", "");
    OpenDialog(dialog, "TestEntry");
    DisplayFormatRecord& rules =
        FindObjectByName(*dialog->formRecord, "vName")->AsVariable()->EnsureDisplayRecord();
    rules.allowedListId = each.allowedList;
    rules.refusedListId = each.refusedList;
    GotoDialogObject(dialog, "vName");
    script.Type(each.typed).Click("bOK");
    if (!each.accepted) script.Click("bCancel");
    const bool accepted = RunDialogToEnd(dialog).Accepted();
    EXPECT_EQ(accepted, each.accepted);
    EXPECT_EQ(user.alerts.size(), each.accepted ? 0u : 1u);
    if (accepted) {
      EXPECT_EQ(GetDialogText(dialog, "vName"), each.typed);
    }
  }
}

PROCESS_TEST(FormDialogTest, ARefusalShowsItsAlertOverTheDialog) {
  const ScopedValue windows(gPresenter, &WindowPresenter());
  FormDialog dialog;
  SetDialogLong(dialog, "vName", 7);
  OpenDialog(dialog, "TestEntry");
  const auto alertIsUp = [&] { return TbxFrontWindow() != dialog->window; };
  script.Type("99999999999\n").WaitUntil(alertIsUp).Screenshot("refusal").Key(kEscapeKey);
  script.WaitUntil([&] { return !alertIsUp(); })
      .Key(kBackspaceKey)
      .Key(kBackspaceKey)
      .Key(kReturnKey);
  EXPECT_TRUE(RunDialogToEnd(dialog).Accepted());
  EXPECT_EQ(GetDialogLong(dialog, "vName"), 999999999);
}

PROCESS_TEST(FormDialogTest, RegisteredDialogsGetTheirOwnEventsUntilTheyClose) {
  EventRecord key{.what = kKeyDown, .message = kReturnKey};
  FormDialog behind;
  OpenDialog(behind, "TestAlert");
  RegisterModalWindow(behind, [](DialogRecord& dialog, EventRecord& event) {
    return DispatchDialogEventEnded(dialog, event, {});
  });
  {
    FormDialog inFront;
    OpenDialog(inFront, "TestQuestion");
    EXPECT_FALSE(DispatchModalWindowEvent(key, true));
  }
  EXPECT_TRUE(DispatchModalWindowEvent(key, true));
  CloseDialog(behind);
  EXPECT_FALSE(DispatchModalWindowEvent(key, true));
}

PROCESS_TEST(FormDialogTest, RegisteredDialogsAreFoundByWindowAndIdleWhileVisible) {
  std::vector<std::string> idled;
  const auto recordIdle = [&](const char* name) {
    return [&idled, name](DialogRecord&, EventRecord& event) {
      if (event.what == kEntryIdleEvent) idled.push_back(name);
      return false;
    };
  };
  FormDialog first;
  OpenDialog(first, "TestAlert");
  FormDialog second;
  OpenDialog(second, "TestQuestion");
  EXPECT_EQ(FindModalWindowRecord(second->window), nullptr) << "not registered yet";
  RegisterModalWindow(first, recordIdle("first"));
  RegisterModalWindow(second, recordIdle("second"));
  EXPECT_EQ(FindModalWindowRecord(first->window), &static_cast<DialogRecord&>(first));
  EXPECT_EQ(FindModalWindowRecord(second->window), &static_cast<DialogRecord&>(second));
  EXPECT_EQ(FindModalWindowRecord(nullptr), nullptr);

  SendIdleToModalWindows();
  EXPECT_THAT(idled, testing::UnorderedElementsAre("first", "second"));
  idled.clear();
  TbxHideWindow(second->window);
  SendIdleToModalWindows();
  EXPECT_THAT(idled, ElementsAre("first"));

  // The front visible window passes over palettes and hidden windows.
  EXPECT_EQ(FrontVisibleWindow(), first->window);
  Window* palette = TbxNewWindow({.bounds = {40, 40, 120, 120}});
  palette->windowKind = kPaletteWindowKind;
  EXPECT_EQ(FrontVisibleWindow(), first->window);
  TbxHideWindow(first->window);
  TbxHideWindow(palette);
  EXPECT_EQ(FrontVisibleWindow(), TbxFrontWindow()) << "none is visible";
  TbxDisposeWindow(palette);

  UnregisterModalWindow(first);
  EXPECT_EQ(FindModalWindowRecord(first->window), nullptr);
}

// In a dialog an object's tip is the item of its own string list that its tip number names, shown
// once the mouse rests on it; a number past the list's last item shows none.
PROCESS_TEST(FormDialogTest, AnObjectsTipIsTheItemOfItsStringList) {
  constexpr ResourceId kTips = 20901;
  ByteWriter tips(kNativeOrder);
  tips.I16(2);
  for (const std::string_view text : {"Code", "The customer's name as it is filed"}) {
    tips.U8(uint8_t(text.size()));
    tips.Text(text);
  }
  ASSERT_EQ(TbxAddResource(TbxNewHandleFrom(tips.Finish()), "STR#"_cc, kTips), kNoErr);
  FormDialog dialog;
  ASSERT_TRUE(OpenDialog(dialog, "TestEntry"));
  for (const auto& [name, item] : {std::pair("vCode", 1), {"vName", 2}, {"vCount", 3}}) {
    VariableObjectRecord& object = *FindVariableObject(dialog->pageObjects, name);
    object.tipListId = kTips;
    object.tipNumber = int16_t(item);
  }
  const auto tipWidth = [] {
    const Window* front = TbxFirstWindow();
    return front && front->title == "Tips" && front->visible ? front->portRect.Width() : 0;
  };
  const auto shown = [&] { return tipWidth() > 0; };
  const auto over = [&](std::string_view name) {
    return dialog->window->ToGlobal(GetDialogVariableRect(dialog, name).TopLeft() + Point{4, 4});
  };
  const Point away = dialog->window->ToGlobal(Point{4, 4});
  int first = 0, last = 0;
  script.MoveMouse(over("vCode")).WaitUntil(shown, "the tip of item 1");
  script.Do([&] { first = tipWidth(); }).MoveMouse(away).Do(HideTip);
  script.MoveMouse(over("vName")).WaitUntil(shown, "the tip of the list's last item");
  script.Do([&] { last = tipWidth(); }).MoveMouse(away).Do(HideTip);
  script.MoveMouse(over("vCount")).WaitTicks(120).Do([&] { EXPECT_FALSE(shown()); });
  script.Click("bOK");
  EXPECT_TRUE(RunDialogToEnd(dialog).Accepted());
  EXPECT_GT(first, 0);
  EXPECT_GT(last, first) << "the longer text";
}

// A click goes to the registered window under it, and one in the menu bar to the front window
// only where the caller allows it; an update or an activation to the window that it names.
PROCESS_TEST(FormDialogTest, RegisteredDialogsGetTheClicksAndUpdatesOfTheirWindows) {
  FormDialog dialog;
  OpenDialog(dialog, "TestAlert");
  std::vector<int> heard;
  RegisterModalWindow(dialog, [&](DialogRecord&, EventRecord& event) {
    heard.push_back(event.what);
    return true;
  });
  Window* other = TbxNewWindow({.bounds = {300, 600, 400, 700}});
  const Point inside = dialog->window->ContentRect().Centre();
  const Point menuBar{.h = 40, .v = kMenuBarHeight / 2};
  const struct {
    EventRecord event;
    bool allowMenuBar;
    bool taken;
  } cases[] = {
      {{.what = kMouseDown, .where = inside}, false, true},
      {{.what = kMouseDown, .where = other->ContentRect().Centre()}, true, false},
      {{.what = kMouseDown, .where = menuBar}, false, false},
      {{.what = kMouseDown, .where = menuBar}, true, true},
      {{.what = kUpdateEvent, .window = dialog->window}, false, true},
      {{.what = kActivateEvent, .window = other}, false, false},
      {{.what = kNullEvent}, true, false},
  };
  for (const auto& each : cases) {
    EventRecord event = each.event;
    EXPECT_EQ(DispatchModalWindowEvent(event, each.allowMenuBar), each.taken) << &each - &cases[0];
  }
  EXPECT_THAT(heard, ElementsAre(kMouseDown, kMouseDown, kUpdateEvent));
  TbxDisposeWindow(other);
  UnregisterModalWindow(dialog);
}

PROCESS_TEST(FormDialogTest, ValidatingOnRequestGivesTheOutcome) {
  FormDialog dialog;
  SetDialogDate(dialog, "vName", {});
  OpenDialog(dialog, "TestEntry");
  const auto type = [&](std::string_view text) {
    SetDialogTextSelection(dialog, 0, 100);
    for (const char key : text) {
      EventRecord event{.what = kKeyDown, .message = uint8_t(key)};
      DispatchDialogEvent(dialog, event);
    }
  };
  type("2/30/1998");
  EXPECT_FALSE(ValidateDialogEntry(dialog));
  type("3/5/1998");
  Str31 name;
  EXPECT_TRUE(ValidateDialogEntry(dialog, &name));
  EXPECT_EQ(name, "vName");
  EXPECT_EQ(GetDialogDate(dialog, "vName"), (DateRecord{5, 3, 1998}));
}

PROCESS_TEST(FormDialogTest, AnUpdateRepaintsOnlyWhatChanged) {
  FormDialog dialog;
  OpenDialog(dialog, "TestEntry");
  script.Click("bMore");
  RunModalDialog(dialog);
  const ScopedPort port(dialog->window);
  for (const char* name : {"vFile", "vCount"}) TbxPaintRect(GetDialogVariableRect(dialog, name));
  const std::string painted = Pixels(dialog, "vCount");
  {
    const ScopedDialogUpdate update(dialog);
    SetDialogText(dialog, "vFile", "");
    SetDialogText(dialog, "vSecret", "new");
  }
  EXPECT_FALSE(ShowsText(dialog, "vFile"));
  EXPECT_EQ(Pixels(dialog, "vCount"), painted);

  // Whatever it hides, a concealed text looks the same.
  const std::string concealed = Pixels(dialog, "vSecret");
  SetDialogText(dialog, "vSecret", "old");
  SetDialogText(dialog, "vFile", "set outside a bracket");
  script.Click("bOK");
  RunModalDialog(dialog);
  EXPECT_EQ(Pixels(dialog, "vSecret"), concealed);
  EXPECT_TRUE(ShowsText(dialog, "vFile"));
}

// An update begun on a dialog that is not open yet is no update: once the dialog is open, a change
// made outside any update still shows with the next pass.
PROCESS_TEST(FormDialogTest, AnUpdateBegunBeforeTheDialogOpensHoldsNothingBack) {
  FormDialog dialog;
  BeginDialogUpdate(dialog);
  OpenDialog(dialog, "TestEntry");
  script.Click("bMore").Click("bOK");
  RunModalDialog(dialog);
  ASSERT_FALSE(ShowsText(dialog, "vFile"));
  SetDialogText(dialog, "vFile", "set outside a bracket");
  RunModalDialog(dialog);
  EXPECT_TRUE(ShowsText(dialog, "vFile"));
}

PROCESS_TEST(FormDialogTest, TheFocusLeavesAnObjectThatIsHiddenOrLocked) {
  FormDialog dialog;
  OpenDialog(dialog, "TestEntry");
  const Rect place = GetDialogVariableRect(dialog, "vName");
  {
    const ScopedDialogUpdate update(dialog);
    ShowNamedObjects(dialog, "vName", false);
    ShowNamedObjects(dialog, "vN@", false);
    SetNamedObjectsEnterable(dialog, "vCode", false);
  }
  EXPECT_EQ(GetDialogVariableRect(dialog, "vName"), place.Moved(-10000, -10000));
  script.Type("here\n");
  RunDialogToEnd(dialog);
  EXPECT_EQ(GetDialogText(dialog, "vCount"), "here");
  ShowNamedObjects(dialog, "vName", true);
  EXPECT_EQ(GetDialogVariableRect(dialog, "vName"), place);
}

PROCESS_TEST(FormDialogTest, PagesKeepTheirValuesAndTheirButtonsFollow) {
  FormDialog dialog;
  OpenDialog(dialog, "TestPages");
  script.Click("bBack").Type("a").Click("cKeep").Click("bNext").Type("b\nc").Click("bNext");
  script.Do([&] { EXPECT_EQ(GetDialogCurrentPage(dialog), 2); });
  script.Click("bBack").Click("bOK");
  EXPECT_TRUE(RunDialogToEnd(dialog).Accepted());
  EXPECT_EQ(GetDialogCurrentPage(dialog), 1);
  EXPECT_EQ(GetDialogText(dialog, "vFirst"), "a");
  EXPECT_EQ(GetDialogText(dialog, "vSecond"), "b\rc");
  EXPECT_EQ(GetDialogLong(dialog, "cKeep"), 1);
  EXPECT_EQ(dialog->window->controls.size(), 2u) << "only the window's own scroll bars";
}

// A control whose variable was given a text while its page was away is a number again, 0, when
// the page comes back; one that holds a number keeps it.
PROCESS_TEST(FormDialogTest, APageThatComesBackMakesItsControlsNumbersAgain) {
  FormDialog dialog;
  OpenDialog(dialog, "TestPages");
  script.Click("cKeep").Click("bNext").Do([&] { SetDialogText(dialog, "cKeep", "on"); });
  script.Click("bBack").Do([&] {
    const TypedValue value = GetDialogArray(dialog, "cKeep");
    EXPECT_TRUE(value.IsNumber());
    EXPECT_EQ(ValueAsLong(value), 0);
    SetDialogLong(dialog, "cKeep", 1);
  });
  script.Click("bNext").Click("bBack").Click("bOK");
  EXPECT_TRUE(RunDialogToEnd(dialog).Accepted());
  EXPECT_EQ(GetDialogLong(dialog, "cKeep"), 1);
}

PROCESS_TEST(FormDialogTest, ALongTitleWidensItsButtonToTheLeft) {
  FormDialog dialog;
  SetDialogButtonTitles(dialog, "Rebuild the data file", "");
  OpenDialog(dialog, "TestEntry");
  const Rect ok = GetDialogVariableRect(dialog, "bOK");
  EXPECT_EQ(ok.right, 344);
  EXPECT_EQ(ok.Width(), MeasureTextWidth({kApplicationFont, 12}, "Rebuild the data file") + 20);
  EXPECT_EQ(GetDialogVariableRect(dialog, "bCancel").right, ok.left - 12);
}

PROCESS_TEST(FormDialogTest, WaitsIdlyWhileOthersRunAndEndsWhenAborted) {
  ProcessRecord* asker = gCurrentProcess;
  int turns = 0;
  EXPECT_TRUE(CreateProcess(
                  [&] {
                    gCurrentProcess->EnterPhase(ProcessPhase::kRunning);
                    for (; turns < 10; ++turns) SleepTicks(60);
                    asker->marks.Add(ProcessMark::kAbortRequested);
                  },
                  {.name = "Other"})
                  .Ok());
  // Nobody answers the update of this window while the dialog is up.
  TbxNewWindow({.bounds = {100, 100, 300, 300}});
  int polls = 0;
  const ScopedValue observer(gEventObserver, [&](EventRecord&) { ++polls; });
  FormDialog dialog;
  OpenDialog(dialog, "TestAlert");
  gLanguageError = kErrDiskFull;
  EXPECT_TRUE(RunDialogToEnd(dialog).cancelled);
  EXPECT_EQ(turns, 10);
  EXPECT_LT(polls, 150) << "in ten seconds";
  EXPECT_EQ(gLanguageError, kErrDiskFull);
  asker->marks.Remove(ProcessMark::kAbortRequested);
}

// The table of places names the first place within 5 pixels of the point each way; a point
// farther from all of them, or a count larger than the entries the table holds, gives the text
// for no place.
PROCESS_TEST(FormDialogTest, APlaceIsNamedWithinFivePixelsOfThePoint) {
  constexpr std::string_view kNoPlace = "Nothing is known of this place.";
  const std::string path = folder / "Places.RSR";
  ASSERT_EQ(TbxCreateResFile(path), kNoErr);
  const ResFileRef file = TbxOpenResFile(path);
  ByteWriter table(kNativeOrder);
  table.I16(3);  // one more than it holds
  for (const auto& [text, h, v] : {std::tuple{"Corner", 200, 100}, {"Next door", 206, 100}}) {
    table.PTextField(text, 64);
    table.I16(int16_t(v));
    table.I16(int16_t(h));
  }
  ASSERT_EQ(TbxAddResource(TbxNewHandleFrom(table.Finish()), "SCD#"_cc, 852, ""), kNoErr);
  const struct {
    Point point;
    std::string_view text;
  } cases[] = {
      {{.h = 200, .v = 100}, "Corner"}, {{.h = 195, .v = 105}, "Corner"},
      {{.h = 203, .v = 95}, "Corner"},  {{.h = 194, .v = 100}, kNoPlace},
      {{.h = 200, .v = 106}, kNoPlace}, {{.h = 206, .v = 100}, "Next door"},
      {{.h = 211, .v = 94}, kNoPlace},  {{.h = 0, .v = 0}, kNoPlace},
  };
  for (const auto& each : cases) {
    EXPECT_EQ(FindPositionString(each.point), each.text) << each.point.h << "," << each.point.v;
  }
  EXPECT_EQ(TbxCloseResFile(file), kNoErr);
}

// A pass of the dialog ends on what acts: moving the focus from one object to another ends none.
PROCESS_TEST(FormDialogTest, MovingTheFocusEndsNoPass) {
  FormDialog dialog;
  OpenDialog(dialog, "TestEntry");
  script.Key(kTabKey).Key(kTabKey).Key(kTabKey, kShiftKey).Click("bMore").Click("bOK");
  EXPECT_THAT(NamesUntilEnd(dialog), ElementsAre("bMore", "bOK"));
}

}  // namespace
}  // namespace zq
