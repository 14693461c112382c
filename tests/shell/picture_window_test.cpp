// A picture in a window of its own: fitted, or at its own size and moved, and printed.

#include "shell/windows/picture_window.h"

#include <gmock/gmock.h>

#include <algorithm>

#include "platform/graphics/gworld.h"
#include "platform/graphics/picture.h"
#include "platform/graphics/port_guards.h"
#include "platform/graphics/shapes.h"
#include "platform/printing/print_driver.h"
#include "platform/ui/controls.h"
#include "platform/ui/windows.h"
#include "shell/windows/window_chrome.h"
#include "support/engine/recording_presenter.h"
#include "support/refusing_print_queue.h"
#include "support/screenshot.h"
#include "support/scripted_user.h"
#include "support/temp_folder.h"
#include "support/tool_resources.h"

namespace zq {
namespace {

TEST(FitPictureInFrameTest, KeepsTheProportionsAndCentresThePicture) {
  struct Case {
    Rect picture;
    Rect frame;
    Rect fitted;
  };
  for (const Case& test : {
           Case{{0, 0, 100, 200}, {0, 0, 100, 100}, {25, 0, 75, 100}},     // wide
           Case{{0, 0, 200, 100}, {0, 0, 100, 100}, {0, 25, 100, 75}},     // tall
           Case{{5, 5, 55, 105}, {10, 20, 210, 420}, {10, 20, 210, 420}},  // grows
           Case{{0, 0, 0, 100}, {0, 0, 100, 100}, {}},                     // no picture
           Case{{0, 0, 100, 100}, {0, 0, 0, 0}, {}},                       // no frame
       }) {
    EXPECT_EQ(FitPictureInFrame(test.picture, test.frame), test.fitted);
  }
}

// 1200 by 900, framed, with a black square at its top left corner.
Bytes SamplePicture() {
  const Rect frame{0, 0, 900, 1200};
  const std::unique_ptr<GWorld> world = TbxNewGWorld(frame);
  const ScopedPort port(world.get());
  const PicHandle recorded = TbxOpenPicture(frame);
  TbxFrameRect(frame);
  TbxPaintRect({0, 0, 40, 40});
  TbxClosePicture();
  Bytes picture(recorded.Span().begin(), recorded.Span().end());
  TbxKillPicture(recorded);
  return picture;
}

// A point of the title bar where the window has one of the parts.
std::optional<Point> TitleBarPoint(const Window* window, std::initializer_list<WindowPart> parts) {
  const Rect content = window->ContentRect();
  for (int v = content.top - 1; v > content.top - 30; --v) {
    for (int h = content.right; h > content.left; --h) {
      if (std::ranges::find(parts, TbxFindWindow({h, v}).part) != parts.end()) return Point{h, v};
    }
  }
  return std::nullopt;
}

std::optional<Point> ZoomBox(const Window* window) {
  return TitleBarPoint(window, {WindowPart::kZoomIn, WindowPart::kZoomOut});
}

std::optional<Point> CloseBox(const Window* window) {
  return TitleBarPoint(window, {WindowPart::kGoAway});
}

class PictureWindowTest : public testing::Test {
 protected:
  void Serve() {
    user.Run([&](const EventRecord& event) {
      if (event.what == kMouseDown) shown.Click(event);
      if (event.what == kUpdateEvent && event.window == shown.GetWindow()) shown.DrawInfoWindow();
    });
  }

  const test::ToolResources resources;
  test::TempFolder folder;
  test::ScriptedUser user{{800, 600}};
  PictureWindow shown{SamplePicture(), "Picture", Rect::FromSize({100, 80}, 300, 250)};
};

TEST_F(PictureWindowTest, FitsThePictureThenShowsItAtItsOwnSizeToScrollAndDrag) {
  const Rect area = shown.PictureArea();
  const Rect fitted = shown.ShownPictureRect();
  EXPECT_NEAR(fitted.Height(), area.Height(), 1);
  EXPECT_NEAR(fitted.Width(), area.Height() * 4 / 3, 1);
  EXPECT_NEAR(fitted.left - area.left, area.right - fitted.right, 1);

  Point scrolledByArrow;
  user.Screenshot("picture_window_fitted");
  user.ClickAt([&] { return ZoomBox(shown.GetWindow()); });
  user.Do([&] { EXPECT_TRUE(shown.IsZoomed()); });
  const auto picturePoint = [&] {
    return std::optional(shown.GetWindow()->ToGlobal(shown.PictureArea().Centre()));
  };
  user.DragAt(picturePoint, {-30, -20}).Do([&] { EXPECT_EQ(shown.Scroll(), (Point{30, 20})); });
  user.Screenshot("picture_window_own_size");
  // The down arrow of the scroll bar at the right.
  user.ClickAt([&] {
    const Rect area = shown.PictureArea();
    return std::optional(shown.GetWindow()->ToGlobal(Point{area.right + 6, area.bottom - 8}));
  });
  user.Do([&] { scrolledByArrow = shown.Scroll(); });
  user.ClickAt([&] { return ZoomBox(shown.GetWindow()); });
  user.ClickAt([&] { return CloseBox(shown.GetWindow()); });
  Serve();
  EXPECT_FALSE(shown.GetWindow()->visible);
  EXPECT_EQ(scrolledByArrow, (Point{30, 36}));
  EXPECT_FALSE(shown.IsZoomed());
  EXPECT_EQ(shown.Scroll(), (Point{}));
}

// A click in the zoom box that the layer leaves to the window, released inside, zooms it to the
// picture's own size; the next one zooms it back.
TEST_F(PictureWindowTest, AClickInTheZoomBoxLeftToTheWindowZoomsIt) {
  for (const bool zoomed : {true, false}) {
    const std::optional<Point> box = ZoomBox(shown.GetWindow());
    ASSERT_TRUE(box);
    shown.Click({.what = kMouseDown, .where = *box});
    EXPECT_EQ(shown.IsZoomed(), zoomed);
  }
}

TEST_F(PictureWindowTest, ItsButtonPrintsThePictureOnOnePage) {
  const std::filesystem::path pdf = folder / "picture.pdf";
  user.ClickAt([&] {
    Control* button = shown.PrintButton();
    return std::optional(shown.GetWindow()->ToGlobal(button->rect.Centre()));
  });
  user.Click("Print").ChooseFile(pdf);
  Serve();
  EXPECT_EQ(TbxPrError(), kPrintNoError);
  ASSERT_EQ(PrintedPages().size(), 1u);
  EXPECT_TRUE(std::filesystem::exists(pdf));
  // Fitted into the page of 576 by 756 points: as wide as the page, 432 high, in its middle.
  TestCanvas paper(576, 756);
  TbxDrawPicture(PrintedPages()[0], {0, 0, 756, 576});
  EXPECT_EQ(InkBounds(paper.portBits), (Rect{162, 0, 594, 576}));
  EXPECT_EQ(paper.At(8, 170), kBlackPixel);  // the square, at the picture's corner
}

// A queue that refuses the picture is no silent failure: the user is told, in lp's words.
TEST_F(PictureWindowTest, AQueueThatRefusesThePictureIsToldWithItsWords) {
  const test::RefusingPrintQueue refusing(folder.Path());
  RecordingPresenter presenter;
  user.ClickAt([&] {
    Control* button = shown.PrintButton();
    return std::optional(shown.GetWindow()->ToGlobal(button->rect.Centre()));
  });
  user.Click("Print");
  Serve();
  EXPECT_EQ(TbxPrError(), kPrintFailed);
  ASSERT_EQ(presenter.errors.size(), 1u);
  EXPECT_EQ(presenter.errors[0].TextOf("Mess0"), "The picture could not be printed.");
  EXPECT_EQ(presenter.errors[0].TextOf("Mess1"), test::RefusingPrintQueue::kRefusal);
  EXPECT_EQ(presenter.errors[0].code, Error(kPrintFailed));
}

// Pictures come from databases and documents: one too short to have a frame draws nothing, and
// its window works all the same.
TEST_F(PictureWindowTest, ADamagedPictureShowsNothing) {
  PictureWindow damaged(Bytes{0x00, 0x0A, 0xFF}, "Damaged", Rect::FromSize({120, 90}, 300, 250));
  EXPECT_TRUE(damaged.ShownPictureRect().IsEmpty());
  damaged.DrawInfoWindow();
  const Rect area = damaged.PictureArea();
  EXPECT_EQ(
      CountPixels(damaged.GetWindow()->portBits, damaged.GetWindow()->ToGlobal(area), kBlackPixel),
      0);
}

}  // namespace
}  // namespace zq
