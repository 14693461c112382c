/*
 * Drives the commands that change a dialog's objects by name, and reads the results back from the
 * loaded form record, the dialog's variables or the window's pixels. A name may be a pattern: "b@"
 * reaches the names that begin with b. Where a user is needed, clicks and keys are queued in the
 * script first and played while the dialog runs, so they must be queued before the run that uses
 * them.
 */
#include <gmock/gmock.h>

#include "formruntime/dialogs/dialog_commands.h"
#include "formruntime/dialogs/dialog_variables.h"
#include "formruntime/dialogs/named_objects.h"
#include "forms/object_queries.h"
#include "support/engine/dialog_fixture.h"
#include "support/screenshot.h"

namespace zq {
namespace {

using NamedObjectsTest = DialogTest;

// The name must exist in the form, since the lookup's result is dereferenced directly. The
// reference leads into the form record, so a fresh read shows what a command changed.
const VariableObjectRecord& Variable(const DialogRecord& dialog, std::string_view name) {
  return *FindVariableObject(*dialog.formRecord, name);
}

const FormObjectRecord& Object(const DialogRecord& dialog, std::string_view name) {
  return *FindObjectByName(*dialog.formRecord, name);
}

PROCESS_TEST(NamedObjectsTest, TitlesFontsOptionsAndTextsChangeEveryObjectThatMatches) {
  FormDialog dialog;
  // The variable is set before the dialog opens, because opening puts its value into the greeting.
  SetDialogText(dialog, "vWho", "world");
  ASSERT_TRUE(OpenDialog(dialog, "TestEntry"));

  // A new value does not reach the text by itself: it stays "Hello world" until the refresh
  // expands it again.
  SetDialogText(dialog, "vWho", "there");
  EXPECT_EQ(Object(dialog, "greeting").AsText()->text, "Hello world");
  RefreshNamedTextObject(dialog, "greeting");
  EXPECT_EQ(Object(dialog, "greeting").AsText()->text, "Hello there");

  SetNamedObjectsTitle(dialog, "b@", NameKind::kVariable, "Go");
  for (const char* button : {"bMore", "bCancel", "bOK"}) {
    EXPECT_EQ(Variable(dialog, button).text, "Go") << button;
  }
  SetNamedObjectsTitle(dialog, "greeting", NameKind::kObject, "Goodbye");
  EXPECT_EQ(Object(dialog, "greeting").AsText()->text, "Goodbye");
  // The kind decides which names are compared. "greeting" names an object and no variable, so this
  // call matches nothing and "Goodbye" stays.
  SetNamedObjectsTitle(dialog, "greeting", NameKind::kVariable, "not a variable");
  EXPECT_EQ(Object(dialog, "greeting").AsText()->text, "Goodbye");
  SetNamedButtonTitle(dialog, "bMore", "Later");
  EXPECT_EQ(Variable(dialog, "bMore").text, "Later");
  EXPECT_EQ(Variable(dialog, "bOK").text, "Go");

  SetNamedObjectsFont(dialog, "v@", {.face = 1, .font = 4, .size = 9, .justification = 2});
  for (const char* name : {"vFile", "vName", "vSecret"}) {
    const std::optional<NamedObjectFont> font = GetNamedObjectFont(dialog, name);
    ASSERT_TRUE(font) << name;
    EXPECT_EQ(font->face, 1) << name;
    EXPECT_EQ(font->font, 4) << name;
    EXPECT_EQ(font->size, 9) << name;
    EXPECT_EQ(font->justification, 2) << name;
  }
  EXPECT_NE(GetNamedObjectFont(dialog, "cKeep")->size, 9) << "a name that does not match";
  EXPECT_EQ(GetNamedObjectFont(dialog, "nothing"), std::nullopt);

  SetNamedObjectsOption(dialog, "r@", 3);
  SetNamedObjectsLong(dialog, "rTwo", 77);
  EXPECT_EQ(Variable(dialog, "rOne").controlOptions, 3);
  EXPECT_EQ(Variable(dialog, "rTwo").controlOptions, 3);
  EXPECT_EQ(Variable(dialog, "sOther").controlOptions, 0);
  EXPECT_EQ(Variable(dialog, "rTwo").userLong, 77);
  EXPECT_EQ(Variable(dialog, "rOne").userLong, 0);

  // Hiding twice moves the object once, and showing brings it back.
  const Rect place = Object(dialog, "greeting").rect;
  ShowObjectsByObjectName(dialog, "greeting", false);
  ShowObjectsByObjectName(dialog, "greeting", false);
  EXPECT_TRUE(Object(dialog, "greeting").hidden);
  // Hiding shifts the rectangle itself by 10000 both ways, so the rect of a hidden object is not
  // its place on the form.
  EXPECT_EQ(Object(dialog, "greeting").rect, place.Moved(-10000, -10000));
  ShowObjectsByObjectName(dialog, "greeting", true);
  EXPECT_FALSE(Object(dialog, "greeting").hidden);
  EXPECT_EQ(Object(dialog, "greeting").rect, place);
}

PROCESS_TEST(NamedObjectsTest, AFormatFiltersWhatTheUserTypes) {
  FormDialog dialog;
  OpenDialog(dialog, "TestEntry");
  // The filter has three places and upper-cases letters, so "ab1c" loses its digit and becomes
  // "ABC".
  SetNamedObjectsFormat(dialog, "vSecret", "~a###");
  SetNamedObjectsFormat(dialog, "cKeep", "~a###");
  script.Click("vCount").Key(kTabKey).Type("ab1c").Click("cKeep").Key(kReturnKey);
  EXPECT_TRUE(RunDialogToEnd(dialog).Accepted());
  EXPECT_EQ(GetDialogText(dialog, "vSecret"), "ABC");
  EXPECT_EQ(GetDialogLong(dialog, "cKeep"), 1) << "a check box takes no format";
}

PROCESS_TEST(NamedObjectsTest, APageCanBeMadeDisplayOnlyAndBeGoneTo) {
  {
    FormDialog dialog;
    OpenDialog(dialog, "TestPages");
    DisablePageObjects(dialog, 1, true);
    DisablePageObjects(dialog, 9, true);  // there is no such page
    EXPECT_EQ(Variable(dialog, "vFirst").subKind, VariableObjectKind::kDisplayOnly);
    // The typed letter and the click on cKeep have no effect on the disabled page, while bOK still
    // ends the dialog.
    script.Click("vFirst").Type("a").Click("cKeep").Click("bOK");
    EXPECT_TRUE(RunDialogToEnd(dialog).Accepted());
    EXPECT_EQ(GetDialogText(dialog, "vFirst"), "");
    EXPECT_EQ(GetDialogLong(dialog, "cKeep"), 0);
  }
  {
    FormDialog dialog;
    OpenDialog(dialog, "TestPages");
    DisablePageObjects(dialog, 1, true);
    DisablePageObjects(dialog, 1, false);
    script.Click("vFirst").Type("a").Click("cKeep");
    // The page changes while the dialog is running. No click precedes the "b", so it reaches
    // vSecond only if going to the page also moves the focus there.
    script.Do([&] { GotoDialogPage(dialog, 2); }).Type("b").Click("bOK");
    EXPECT_TRUE(RunDialogToEnd(dialog).Accepted());
    EXPECT_EQ(GetDialogCurrentPage(dialog), 2);
    EXPECT_EQ(GetDialogText(dialog, "vFirst"), "a");
    EXPECT_EQ(GetDialogLong(dialog, "cKeep"), 1);
    EXPECT_EQ(GetDialogText(dialog, "vSecond"), "b");
  }
}

// Between two passes of the dialog, outside an update, a field that stops taking entry is drawn
// again in the look's colour as soon as the dialog runs on; inside an update, at the update's end.
// One that takes entry again is white again.
PROCESS_TEST(NamedObjectsTest, AFieldMadeDisplayOnlyOrEnterableBetweenPassesIsDrawnSo) {
  FormDialog dialog;
  ASSERT_TRUE(OpenDialog(dialog, "TestEntry"));
  const auto inside = [&](std::string_view name) {
    return PixelAt(dialog->window->portBits,
                   GetDialogVariableRect(dialog, name).TopLeft() + Point{3, 3});
  };
  Pixel shown = 0, shownAgain = 0;
  // One script spans three runs: each click on bMore ends a run, and the step after it waits for
  // the next. So shown is read early in the second run and shownAgain early in the third, which
  // bOK ends.
  script.Click("bMore").Do([&] { shown = inside("vCount"); }).Click("bMore");
  script.Do([&] { shownAgain = inside("vCount"); }).Click("bOK");
  ASSERT_TRUE(RunModalDialog(dialog).Is("bMore"));
  // The reference colour must be taken before the first change, while both fields still take
  // entry.
  const Pixel white = inside("vCount");
  ASSERT_EQ(inside("vSecret"), white);

  SetNamedObjectsEnterable(dialog, "vCount", false);
  ASSERT_TRUE(RunModalDialog(dialog).Is("bMore"));
  EXPECT_NE(shown, white) << "drawn display-only as the dialog runs on, before any event";

  {
    // The inner block is needed: the field is redrawn when the update is destroyed, so the pixel
    // is read after the block closes.
    const ScopedDialogUpdate update(dialog);
    SetNamedObjectsEnterable(dialog, "vSecret", false);
  }
  EXPECT_NE(inside("vSecret"), white) << "drawn at the update's end";

  SetNamedObjectsEnterable(dialog, "vCount", true);
  EXPECT_EQ(Variable(dialog, "vCount").subKind, VariableObjectKind::kEnterable);
  EXPECT_TRUE(RunModalDialog(dialog).Accepted());
  EXPECT_EQ(shownAgain, white) << "white again once it takes entry";
}

}  // namespace
}  // namespace zq
