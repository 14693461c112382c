// Values that the user sets with the mouse: indicators, and pictures placed on their background.

#include <gmock/gmock.h>

#include "formruntime/dialogs/dialog_variables.h"
#include "formruntime/dialogs/form_dialog.h"
#include "formruntime/entry/form_event.h"
#include "formruntime/entry/input/value_tracking.h"
#include "platform/graphics/gworld.h"
#include "platform/graphics/picture.h"
#include "platform/graphics/picture_trailer.h"
#include "platform/graphics/port_guards.h"
#include "platform/graphics/shapes.h"
#include "platform/ui/windows.h"
#include "support/engine/dialog_fixture.h"
#include "support/screenshot.h"

namespace zq {
namespace {

using ValueTrackingTest = DialogTest;

// Runs the dialog until its OK button, which the script presses last.
void RunUntilAccepted(DialogRecord& dialog) {
  for (DialogPass pass; !pass.ended;) pass = RunModalDialog(dialog);
}

// A black square of 20 pixels, drawn in `mode` at its place.
Bytes SquarePicture(TransferMode mode) {
  const Rect frame = Rect::FromSize({0, 0}, 20, 20);
  const std::unique_ptr<GWorld> world = TbxNewGWorld(frame);
  const ScopedPort port(world.get());
  PicHandle handle = TbxOpenPicture(frame);
  TbxPaintRect(frame);
  TbxClosePicture();
  Bytes picture(handle.Span().begin(), handle.Span().end());
  TbxKillPicture(handle);
  AppendPictureTrailer(picture, {.place = {}, .mode = mode});
  return picture;
}

PictureTrailer TrailerOf(DialogRecord& dialog) {
  return ReadHandleTrailer(GetDialogArray(dialog, "vPicture").AsBytes());
}

// The thermometer is 200 pixels long for 0 to 100 in steps of 2.5; the ruler 200 for 0 to 10.
PROCESS_TEST(ValueTrackingTest, IndicatorsTakeTheirValueFromTheMouse) {
  const struct {
    const char* object;
    int h;
    int v;
    double real;       // what a real variable receives
    int32_t longint;   // and a longint one
  } cases[] = {
      {"vLevel", 47, 10, 22.5, 22},  // 23.5 goes to the nearer multiple of the step
      {"vLevel", 49, 10, 25, 25},
      {"vLevel", 0, 10, 0, 0},
      {"vLevel", 199, 10, 100, 100},  // 99.5 rounds up to the maximum, and no further
      {"vCount", 30, 10, 1.5, 2},     // no step: a longint takes the nearest whole number
      {"vAngle", 2, 30, 0, 0},        // the left end of the dial
      {"vAngle", 60, 2, 90, 90},      // its top
      {"vAngle", 110, 55, 180, 180},  // below its centre on the right
      {"vAngle", 10, 55, 0, 0},       // and on the left
      {"vCramped", 6, 4, 0, 0},       // no room for a scale: the minimum wherever it is clicked
      {"vSliver", 6, 4, 10, 10},      // above a scale of one pixel: the maximum
  };
  for (const bool asLongint : {false, true}) {
    for (const auto& each : cases) {
      FormDialog dialog;
      if (asLongint) SetDialogLong(dialog, each.object, -1);
      if (!asLongint) SetDialogText(dialog, each.object, "a text becomes a real");
      ASSERT_TRUE(OpenDialog(dialog, "Tracking"));
      script.ClickAt(FormUser::At(each.object, {each.h, each.v})).Click("bOK");
      RunUntilAccepted(dialog);
      const TypedValue value = GetDialogArray(dialog, each.object);
      const std::string where = std::string(each.object) + " at " + std::to_string(each.h);
      if (asLongint) {
        ASSERT_TRUE(value.Is(ValueKind::kLongint)) << where;
        EXPECT_EQ(value.AsLong(), each.longint) << where;
      } else {
        ASSERT_TRUE(value.Is(ValueKind::kReal)) << where;
        EXPECT_DOUBLE_EQ(value.AsReal(), each.real) << where;
      }
    }
  }
}

PROCESS_TEST(ValueTrackingTest, ADragFollowsTheMouseAndEndsWithinTheRange) {
  FormDialog dialog;
  SetDialogReal(dialog, "vLevel", 50);
  OpenDialog(dialog, "Tracking");
  script.DragAt(FormUser::At("vLevel", {100, 10}), {-150, 0}).Click("bOK");
  RunUntilAccepted(dialog);
  EXPECT_EQ(GetDialogReal(dialog, "vLevel"), 0);

  FormDialog again;
  OpenDialog(again, "Tracking");
  script.DragAt(FormUser::At("vLevel", {20, 10}), {300, 0}).Click("bOK");
  RunUntilAccepted(again);
  EXPECT_EQ(GetDialogReal(again, "vLevel"), 100);
}

// An indicator whose format number is 32 or more is live: the methods hear of the change at each
// step while the mouse moves it. One of 31 tells of none as it moves. Both are 120 pixels long for
// 0 to 120.
PROCESS_TEST(ValueTrackingTest, ALiveIndicatorTellsOfEachStepOfADrag) {
  for (const auto& [object, live] : {std::pair("vLive", true), std::pair("vQuiet", false)}) {
    FormDialog dialog;
    SetDialogReal(dialog, object, 0);
    ASSERT_TRUE(OpenDialog(dialog, "Tracking"));
    script.DragAt(FormUser::At(object, {10, 10}), {60, 0}).Click("bOK");
    int changes = 0;
    const DialogFilter filter = [&, object](DialogRecord&, const DialogFilterEvent& event) {
      if (event.event == FormEvent::kDataChange && event.objectName == object) ++changes;
    };
    while (!RunModalDialogFiltered(dialog, filter).ended) continue;
    EXPECT_EQ(GetDialogReal(dialog, object), 70) << object;
    if (live) {
      EXPECT_GE(changes, 2) << "the press and the end of the drag at least";
    } else {
      EXPECT_EQ(changes, 0) << object;
    }
  }
}

PROCESS_TEST(ValueTrackingTest, ADragMovesAPictureAndKeepsItsMode) {
  FormDialog dialog;
  SetDialogArray(dialog, "vPicture", TypedValue::Picture(SquarePicture(TransferMode::kSrcOr)));
  OpenDialog(dialog, "Tracking");
  script.DragAt(FormUser::At("vPicture", {10, 10}), {10, -5})
      .DragAt(FormUser::At("vPicture", {40, 40}), {1, 1})  // too short to count as a drag
      .Screenshot("picture_moved")
      .Click("bOK");
  RunUntilAccepted(dialog);
  const PictureTrailer trailer = TrailerOf(dialog);
  EXPECT_EQ(trailer.place, (Point{10, -5}));
  EXPECT_EQ(trailer.mode, TransferMode::kSrcOr);
}

PROCESS_TEST(ValueTrackingTest, ADoubleClickOffersTheModes) {
  // The chooser's samples: 75 pixels apart, 70 wide and 60 high, in two rows of four.
  const struct {
    Point local;
    TransferMode stored;  // kSrcOr: nothing chosen
  } cases[] = {
      {{105, 80}, TransferMode::kNotSrcOr},
      {{10, 10}, TransferMode::kSrcCopy},
      {{80, 10}, TransferMode::kSrcOr},    // the mode that it has already
      {{72, 10}, TransferMode::kSrcOr},    // between two samples
      {{10, 125}, TransferMode::kSrcOr},  // below them
  };
  for (const auto& each : cases) {
    FormDialog dialog;
    SetDialogArray(dialog, "vPicture", TypedValue::Picture(SquarePicture(TransferMode::kSrcOr)));
    OpenDialog(dialog, "Tracking");
    script.DoubleClickAt(FormUser::At("vPicture", {10, 10})).WaitForWindow("Drawing Mode");
    script.Click(Point{100, 60} + each.local);
    // A click that chose nothing leaves the chooser open, to be closed by its box.
    if (each.local.v >= 120 || each.local.h % 75 >= 70) script.ClickAt(FormUser::FrontCloseBox());
    script.Click("bOK");
    RunUntilAccepted(dialog);
    EXPECT_EQ(TrailerOf(dialog).mode, each.stored) << each.local.h << ", " << each.local.v;
    EXPECT_EQ(TrailerOf(dialog).place, (Point{}));
  }
}

TEST(TransferModeChooserTest, OnlyTheSamplesChoose) {
  EXPECT_EQ(TransferModeAt({0, 0}), TransferMode::kSrcCopy);
  EXPECT_EQ(TransferModeAt({3 * 75 + 69, 119}), TransferMode::kNotSrcBic);
  for (const Point outside : {Point{70, 10}, Point{10, 120}, Point{300, 10}, Point{-1, 10}})
    EXPECT_EQ(TransferModeAt(outside), std::nullopt) << outside.h << ", " << outside.v;
}

}  // namespace
}  // namespace zq
