#include <gmock/gmock.h>

#include "foundation/memory/handles.h"
#include "platform/files/paths.h"
#include "platform/graphics/graphics.h"
#include "platform/graphics/gworld.h"
#include "platform/graphics/picture.h"
#include "platform/graphics/port_guards.h"
#include "platform/graphics/shapes.h"
#include "platform/resources/resources.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/frame.h"
#include "platform/ui/menus.h"
#include "platform/ui/scrap.h"
#include "platform/ui/traps.h"
#include "shell/process/event_queue.h"
#include "shell/process/events.h"
#include "shell/process/front_process.h"
#include "shell/process/run_state.h"
#include "shell/windows/clipboard_window.h"
#include "shell/windows/program_window.h"
#include "shell/windows/window_kinds.h"
#include "shell/windows/window_list.h"
#include "support/engine/process_fixture.h"
#include "support/screenshot.h"
#include "support/scripted_user.h"
#include "support/temp_folder.h"

namespace zq {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

constexpr Rect kLeft{100, 20, 200, 220};
constexpr Rect kRight{100, 300, 200, 500};

class EventRoutingTest : public ProcessTest {
 protected:
  // Reads the running process's events until the script has run, and notes clicks and keys.
  void Listen(std::vector<int>& input, bool forEver = false) {
    for (int calm = 0; forEver || calm < 3; calm += script.IsDone()) {
      EventRecord event;
      GetProcessEvent(kEveryEvent, event);
      if (event.what == kMouseDown) input.push_back(kMouseDown);
      if (event.IsKey()) input.push_back(event.Character());
      if (event.what == kUpdateEvent) {
        TbxBeginUpdate(event.window);
        TbxEndUpdate(event.window);
      }
    }
  }

  // A second process, with a window on the right.
  int StartNeighbour(int definition = kDocumentWindow) {
    const auto body = [this, definition] {
      neighbourWindow = NewProgramWindow({.bounds = kRight, .definition = definition});
      gCurrentProcess->EnterPhase(ProcessPhase::kRunning);
      Listen(neighbourInput, /*forEver=*/true);
    };
    return CreateProcess(body, {.name = "Neighbour"}).ValueOr(kNoProcess);
  }

  test::ScriptedUser script;
  Window* neighbourWindow = nullptr;
  std::vector<int> ownInput;
  std::vector<int> neighbourInput;
};

PROCESS_TEST(EventRoutingTest, ClicksGoToTheWindowsOwnerAndKeysToTheFrontOne) {
  Window* own = NewProgramWindow({.bounds = kLeft});
  const int neighbour = StartNeighbour();
  EXPECT_EQ(gFrontProcessNumber, neighbour);
  script.Type("a").Click(kLeft.Centre()).Type("b").Click(kRight.Centre());
  Listen(ownInput);
  EXPECT_THAT(ownInput, ElementsAre(kMouseDown, 'b'));
  EXPECT_THAT(neighbourInput, ElementsAre('a', kMouseDown));

  EndSchedulerEntry(neighbour);
  EXPECT_FALSE(IsLiveWindow(neighbourWindow));
  EXPECT_TRUE(own->hilited);
  EXPECT_EQ(gFrontProcessNumber, kUserProcess);
}

// A front window that no process owns gives the front to the user process.
PROCESS_TEST(EventRoutingTest, NoProcessAtTheFrontMeansTheUserProcess) {
  const int neighbour = StartNeighbour();
  EXPECT_EQ(gFrontProcessNumber, neighbour);
  SetFrontProcess(kNoProcess);
  EXPECT_EQ(gFrontProcessNumber, kUserProcess);
  EndSchedulerEntry(neighbour);
}

// While another program has the focus, no window of this one is highlighted, and the front one has
// been told that it is inactive; it is told again when the focus comes back.
PROCESS_TEST(EventRoutingTest, TheFrontWindowIsInactiveWhileTheFrameHasNoFocus) {
  Window* own = NewProgramWindow({.bounds = kLeft});
  std::vector<bool> activations;
  script.WaitUntil([&] { return own->hilited; }, "the window's highlight")
      .FocusFrame(false)
      .WaitUntil([&] { return !own->hilited && RunState().inBackground; }, "the window's dimming")
      .FocusFrame(true)
      .WaitUntil([&] { return own->hilited && !RunState().inBackground; },
                 "the window's highlight again");
  for (int calm = 0; calm < 3; calm += script.IsDone()) {
    EventRecord event;
    GetProcessEvent(kEveryEvent, event);
    if (event.what == kActivateEvent && event.window == own) {
      activations.push_back(event.modifiers & kActiveFlag);
    }
  }
  ASSERT_GE(activations.size(), 2u);
  EXPECT_THAT(std::vector(activations.end() - 2, activations.end()), ElementsAre(false, true));
}

PROCESS_TEST(EventRoutingTest, ModalWindowBlocksClicksOnOthers) {
  NewProgramWindow({.bounds = kLeft});
  StartNeighbour(kMovableDialogWindow);
  script.Click(kLeft.Centre()).Click(kRight.Centre());
  Listen(ownInput);
  EXPECT_THAT(ownInput, IsEmpty());
  EXPECT_THAT(neighbourInput, ElementsAre(kMouseDown));
}

// A click on a window's title bar brings the window to the front and reaches nobody.
PROCESS_TEST(EventRoutingTest, AClickInTheTitleBarSelectsTheWindowAndIsDropped) {
  Window* own = NewProgramWindow({.bounds = kLeft});
  StartNeighbour();
  ASSERT_NE(TbxFrontWindow(), own);
  const Rect content = own->ContentRect();
  script.Click({content.Centre().h, content.top - kWindowTitleBarHeight / 2});
  Listen(ownInput);
  EXPECT_EQ(TbxFrontWindow(), own);
  EXPECT_THAT(ownInput, IsEmpty());
  EXPECT_THAT(neighbourInput, IsEmpty());
}

PROCESS_TEST(EventRoutingTest, CaptureProcessGetsTheInputUntilTheChordEndsIt) {
  const int neighbour = StartNeighbour();
  NewProgramWindow({.bounds = kLeft});
  SetEventCaptureProcess(neighbour);
  script.Type("a").Key(kBackspaceKey, kCommandKey | kShiftKey).Type("b");
  Listen(ownInput);
  EXPECT_THAT(neighbourInput, ElementsAre('a'));
  EXPECT_THAT(ownInput, ElementsAre('b'));
}

// The windows that the capture process makes are of the capture class; those of another process,
// or made on the scheduler's own stack while no process captures, are of the class of their kind.
PROCESS_TEST(EventRoutingTest, TheCaptureProcessMakesWindowsOfTheCaptureClass) {
  const auto classOfNew = [](int definition) {
    Window* window = NewProgramWindow({.bounds = kLeft, .definition = definition});
    const WindowClass made = WindowClassOf(window);
    CloseProcessWindow(window);
    return made;
  };
  SetEventCaptureProcess(kUserProcess);
  EXPECT_EQ(classOfNew(kDocumentWindow), WindowClass::kCapture);
  EXPECT_EQ(classOfNew(kMovableDialogWindow), WindowClass::kCapture);
  SetEventCaptureProcess(StartNeighbour());
  EXPECT_EQ(classOfNew(kDocumentWindow), WindowClass::kDocument);
  EXPECT_EQ(classOfNew(kMovableDialogWindow), WindowClass::kModal);
  SetEventCaptureProcess(kNoProcess);
  WindowClass onSchedulersStack{};
  RunOnMainProcess([&] { onSchedulersStack = classOfNew(kDocumentWindow); });
  EXPECT_EQ(onSchedulersStack, WindowClass::kDocument);
}

PROCESS_TEST(EventRoutingTest, TwoInvalidationsWhileBusyGiveOneUpdateOfBoth) {
  Window* window = NewProgramWindow({.bounds = kLeft});
  Listen(ownInput);
  const Rect first{0, 0, 10, 10};
  const Rect second{50, 50, 60, 60};
  TbxSetPort(window);
  for (const Rect& rect : {first, second}) {
    TbxInvalRect(rect);
    for (const Ticks end = TbxPeekTickCount() + 5; TbxPeekTickCount() < end;) YieldProcess();
    EXPECT_TRUE(window->updateRgn.IsEmpty());
  }

  EventRecord event;
  ASSERT_TRUE(GetProcessEvent(kUpdateMask, event));
  TbxBeginUpdate(event.window);
  EXPECT_EQ(window->visRgn, Region(first).Union(second));
  TbxEndUpdate(window);
  EXPECT_FALSE(GetProcessEvent(kUpdateMask, event));
}

PROCESS_TEST(EventRoutingTest, BusyProcessDrawsItsExposedWindowInItsOwnContext) {
  std::vector<int> drawers;
  Window* window = NewProgramWindow({.bounds = kLeft});
  SetWindowDrawProc(window, [&](Window*) { drawers.push_back(gCurrentProcessNumber); });
  for (int turn = 0; turn < 200; ++turn) YieldProcess();
  EXPECT_THAT(drawers, ElementsAre(kUserProcess));
}

// A key ends the round of routing, since its process may open a window before the next is
// routed; the updates of the windows are all routed in one round.
PROCESS_TEST(EventRoutingTest, ARoundEndsAtAKeyButTakesTheUpdatesOfAllWindows) {
  Window* left = NewProgramWindow({.bounds = kLeft});
  Window* right = NewProgramWindow({.bounds = kRight});
  Listen(ownInput);
  for (Window* window : {left, right}) {
    const ScopedPort port(window);
    TbxInvalRect(window->portRect);
  }
  TbxPostKey('a');
  TbxPostKey('b');
  for (const char key : {'a', 'b'}) {
    RunOnMainProcess([] { RouteInput(0); });
    EXPECT_EQ(TakeQueuedEvent(kKeyMask).Character(), key);
    EXPECT_EQ(PeekQueuedEvent(kKeyMask).what, kNullEvent) << key;
    EXPECT_FALSE(left->updateRgn.IsEmpty());
    EXPECT_FALSE(right->updateRgn.IsEmpty());
  }
  RunOnMainProcess([] { RouteInput(0); });
  EXPECT_TRUE(left->updateRgn.IsEmpty());
  EXPECT_TRUE(right->updateRgn.IsEmpty());
  EXPECT_TRUE(IsEventQueued(kUserProcess, kUpdateEvent));
}

PROCESS_TEST(EventRoutingTest, EscapeWithControlReachesNobody) {
  TbxPostKey(kEscapeKey, kControlKey);
  RunOnMainProcess([] { RouteInput(0); });
  EXPECT_EQ(PeekQueuedEvent(kKeyMask).what, kNullEvent);
  TbxPostKey(kEscapeKey);
  RunOnMainProcess([] { RouteInput(0); });
  EXPECT_EQ(TakeQueuedEvent(kKeyMask).Character(), kEscapeKey);
}

PROCESS_TEST(EventRoutingTest, OnlyAWindowWithADrawProcedureIsDrawnInItsOwner) {
  Window* drawn = NewProgramWindow({.bounds = kLeft});
  Window* plain = NewProgramWindow({.bounds = kRight});
  std::vector<int> drawers;
  SetWindowDrawProc(drawn, [&](Window*) { drawers.push_back(gCurrentProcessNumber); });
  EXPECT_TRUE(DrawWindowInOwner(drawn));
  EXPECT_FALSE(DrawWindowInOwner(plain));
  EXPECT_THAT(drawers, ElementsAre(kUserProcess));
}

PROCESS_TEST(EventRoutingTest, SchedulerSleepsOverAnUpdateThatNobodyServes) {
  NewProgramWindow({.bounds = kLeft});
  EventRecord event;
  const Ticks start = TbxPeekTickCount();
  for (int wait = 0; wait < 20; ++wait) GetProcessEvent(kEveryEvent, event);
  EXPECT_GE(TbxPeekTickCount() - start, 100);
}

PROCESS_TEST(EventRoutingTest, HigherClassesStayInFront) {
  const auto open = [](WindowClass windowClass) {
    SetNextWindowClass(windowClass);
    return NewProgramWindow({.bounds = kLeft});
  };
  Window* alert = open(WindowClass::kAlert);
  Window* floating = open(WindowClass::kFloating);
  Window* older = open(WindowClass::kDocument);
  Window* tip = open(WindowClass::kTip);
  Window* newer = open(WindowClass::kDocument);
  TbxSelectWindow(older);
  std::vector<Window*> order;
  for (Window* window = TbxFirstWindow(); window; window = window->nextWindow) {
    order.push_back(window);
  }
  EXPECT_THAT(order, ElementsAre(alert, tip, floating, older, newer));
}

PROCESS_TEST(EventRoutingTest, AWindowsDefinitionGivesItsClass) {
  constexpr int kTipWindow = 255;
  const std::pair<int, WindowClass> cases[] = {{kDocumentWindow, WindowClass::kDocument},
                                               {kPlainBoxWindow, WindowClass::kDocument},
                                               {kDialogBoxWindow, WindowClass::kModal},
                                               {kMovableDialogWindow, WindowClass::kModal},
                                               {kTipWindow, WindowClass::kTip}};
  for (const auto& [definition, windowClass] : cases) {
    Window* window = NewProgramWindow({.bounds = kLeft, .definition = definition});
    EXPECT_EQ(WindowClassOf(window), windowClass) << definition;
    CloseProcessWindow(window);
  }
}

PROCESS_TEST(EventRoutingTest, HiddenProcessShowsNoWindowsAndOneInADialogCannotBeHidden) {
  const int neighbour = StartNeighbour();
  ASSERT_EQ(HideProcess(neighbour), kNoErr);
  TbxShowWindow(neighbourWindow);
  EXPECT_FALSE(neighbourWindow->visible);
  ShowProcess(neighbour);
  neighbourWindow->windowKind = kDialogWindowKind;
  EXPECT_EQ(HideProcess(neighbour), kErrProcessInDialog);
  EXPECT_EQ(gLayerError, kErrProcessInDialog);
  EXPECT_TRUE(neighbourWindow->visible);
}

// A process brought to the front brings every window of its own before the others', keeping the
// order that they had among themselves.
PROCESS_TEST(EventRoutingTest, AProcessBroughtToTheFrontBringsAllItsWindows) {
  Window* back = NewProgramWindow({.bounds = kLeft});
  Window* front = NewProgramWindow({.bounds = kLeft.Moved(10, 10)});
  StartNeighbour();
  ASSERT_EQ(TbxFirstWindow(), neighbourWindow);
  BringProcessToFront(kUserProcess);
  std::vector<Window*> order;
  for (Window* window = TbxFirstWindow(); window; window = window->nextWindow) {
    order.push_back(window);
  }
  EXPECT_THAT(order, ElementsAre(front, back, neighbourWindow));
}

// The working window of the running process: for none given, whether the front window is its
// own; for one given, whether it is the front window that counts. While another program has the
// focus, no window is.
PROCESS_TEST(EventRoutingTest, TheWorkingWindowIsTheFrontOneWhileTheProgramHasTheFocus) {
  Window* own = NewProgramWindow({.bounds = kLeft});
  EXPECT_TRUE(IsWindowOfCurrentProcess(nullptr));
  EXPECT_TRUE(IsWindowOfCurrentProcess(own));
  StartNeighbour();
  EXPECT_FALSE(IsWindowOfCurrentProcess(nullptr));
  EXPECT_FALSE(IsWindowOfCurrentProcess(own));
  EXPECT_TRUE(IsWindowOfCurrentProcess(neighbourWindow));
  TbxSelectWindow(own);
  const ScopedValue background(RunState().inBackground, true);
  EXPECT_FALSE(IsWindowOfCurrentProcess(nullptr));
  EXPECT_FALSE(IsWindowOfCurrentProcess(own));
}

// Putting up another process's menus takes the highlight off the menu title and installs that
// process's bar; putting up the running process's own leaves the bar that it has.
PROCESS_TEST(EventRoutingTest, TheMenusOfAnotherProcessComeWithoutAHighlightedTitle) {
  static std::vector<int> highlighted;
  highlighted.clear();
  const ScopedValue highlight(
      gTraps.hiliteMenu, +[](int id) { highlighted.push_back(id); });
  const int neighbour = StartNeighbour();
  Menu* menu = TbxNewMenu(3101, "Theirs");
  MenuBar theirs;
  theirs.titled.push_back(menu->reference);
  SetProcessMenuBar(neighbour, theirs);
  TbxHiliteMenu(3101);
  ShowProcessMenuList(neighbour);
  EXPECT_THAT(highlighted, ElementsAre(3101, 0));
  EXPECT_EQ(TbxGetMenuBar(), theirs);
  // The running process's own bar is the one in force, not the one kept when it last yielded.
  Menu* ownMenu = TbxNewMenu(3102, "Ours");
  MenuBar ours;
  ours.titled.push_back(ownMenu->reference);
  TbxSetMenuBar(ours);
  ShowProcessMenuList(kUserProcess);
  EXPECT_EQ(TbxGetMenuBar(), ours);
  TbxDisposeMenu(ownMenu);
  TbxDisposeMenu(menu);
}

PROCESS_TEST(EventRoutingTest, AbortCancelsAModalDialog) {
  Window* dialog = NewProgramWindow({.bounds = kLeft, .definition = kMovableDialogWindow});
  const DialogItem button{.type = DialogItemType::kButton};
  TbxAttachDialogItems(dialog, {button, button}, kOkItem, kCancelItem);
  script.Do([] { ProcessByNumber(kUserProcess)->marks.Add(ProcessMark::kAbortRequested); });
  EXPECT_EQ(TbxModalDialog(), kCancelItem);
}

// While its dialog is modal, a process sees its own front window as the front one, even with
// another process's window in front of it; once the dialog is over it sees that window again.
PROCESS_TEST(EventRoutingTest, AModalDialogRunsTheProcesssOwnFrontWindow) {
  SetNextWindowClass(WindowClass::kDocument);  // so that the neighbour's window can come in front
  Window* dialog = NewProgramWindow({.bounds = kLeft, .definition = kMovableDialogWindow});
  const DialogItem button{.type = DialogItemType::kButton};
  TbxAttachDialogItems(dialog, {button, button}, kOkItem, kCancelItem);
  StartNeighbour();
  ASSERT_EQ(TbxFrontWindow(), neighbourWindow);
  Window* run = nullptr;
  Window* front = nullptr;
  const auto note = [&](Window* shown, EventRecord&, int& item) {
    run = shown;
    front = TbxFrontWindow();
    item = kOkItem;
    return true;
  };
  EXPECT_EQ(TbxModalDialog(note), kOkItem);
  EXPECT_EQ(run, dialog);
  EXPECT_EQ(front, dialog);
  EXPECT_EQ(TbxFrontWindow(), neighbourWindow);
}

// A window of a kind that has a procedure is drawn by that procedure, in the window's own port, and
// the procedure hears of the window's resize; a kind without one leaves the window to its owner.
PROCESS_TEST(EventRoutingTest, AWindowsKindProcedureDrawsItAndHearsOfItsResize) {
  struct Heard {
    KindMessage message;
    const Window* window;
    const Port* port;
    Point where;
    bool operator==(const Heard&) const = default;
  };
  std::vector<Heard> heard;
  constexpr FourCC kOwnKind = "TEST"_cc;
  InitWindowKindRegistry();
  RegisterWindowKind(
      {.kind = kOwnKind,
       .procedure = [&](Window* window, KindMessage message, const EventRecord* event) {
         heard.push_back({message, window, TbxGetPort(), event ? event->where : Point{}});
       }});
  Window* window = NewProgramWindow({.bounds = kLeft, .definition = kZoomDocumentWindow});
  Window* other = NewProgramWindow({.bounds = kRight});
  ASSERT_NE(SetWindowKind(window, kOwnKind), nullptr);
  ASSERT_NE(SetWindowKind(other, "NONE"_cc), nullptr);
  EXPECT_EQ(GetWindowEntry(other)->drawProc, nullptr);
  EXPECT_EQ(GetWindowEntry(other)->clickProc, nullptr);

  for (Window* invalid : {window, other}) {
    const ScopedPort port(invalid);
    TbxInvalRect(invalid->portRect);
  }
  for (int turn = 0; turn < 200; ++turn) YieldProcess();
  EXPECT_THAT(heard, testing::Contains(Heard{KindMessage::kUpdate, window, window, {}}));
  EXPECT_THAT(heard, testing::Each(testing::Field(&Heard::message, KindMessage::kUpdate)));
  EXPECT_THAT(heard, testing::Each(testing::Field(&Heard::window, window)));

  heard.clear();
  const Point grow = window->StructureRect().BottomRight() - Point{3, 3};
  ASSERT_EQ(TbxFindWindow(grow).part, WindowPart::kGrow);
  const Rect before = window->ContentRect();
  script.Drag(grow, grow + Point{40, 30});
  Listen(ownInput);
  EXPECT_EQ(window->ContentRect().Width(), before.Width() + 40);
  EXPECT_THAT(heard, testing::Contains(Heard{KindMessage::kEvent, window, window, kResizedMark}));
}

// A window without a kind at the front hides the kind windows that have kind data; one without
// data (the clipboard window) is neither hidden nor shown, and a kind window at the front hides
// nothing.
PROCESS_TEST(EventRoutingTest, AWindowWithoutAKindInFrontHidesTheKindWindowsWithData) {
  Window* floater = NewProgramWindow({.bounds = kLeft});
  Window* clipboard = NewProgramWindow({.bounds = kRight});
  Window* plain = NewProgramWindow({.bounds = kLeft.Moved(20, 20)});
  ASSERT_NE(SetWindowKind(floater, "FLOT"_cc, 5), nullptr);
  ASSERT_NE(SetWindowKind(clipboard, "CLIP"_cc), nullptr);

  SelectProcessWindow(clipboard);
  EXPECT_TRUE(floater->visible && clipboard->visible);
  SelectProcessWindow(plain);
  EXPECT_FALSE(floater->visible);
  EXPECT_TRUE(clipboard->visible && plain->visible);
}

PROCESS_TEST(EventRoutingTest, ClipboardWindowShowsTheTextAndGoesToWhoeverOpensIt) {
  TbxZeroScrap();
  ASSERT_EQ(TbxPutScrap("TEXT"_cc, Bytes{'H', 'i'}), kNoErr);
  ShowClipboardWindow();
  DrawClipboardWindow();
  Window* window = gClipboardWindow;
  const Rect corner = Rect::FromSize(window->ContentRect().TopLeft(), 20, 16);
  EXPECT_THAT(PixelsAsText(gScreenBits, corner), testing::ContainsRegex("[#+]"));
  // It is drawn again once the clipboard has changed, and only then.
  ASSERT_TRUE(window->updateRgn.IsEmpty());
  UpdateClipboardWindow();
  EXPECT_TRUE(window->updateRgn.IsEmpty()) << "the clipboard is as it was";
  TbxZeroScrap();
  ASSERT_EQ(TbxPutScrap("TEXT"_cc, Bytes{'H', 'o'}), kNoErr);
  UpdateClipboardWindow();
  EXPECT_FALSE(window->updateRgn.IsEmpty());
  DrawClipboardWindow();

  const int neighbour = CreateProcess(
                            [&] {
                              ShowClipboardWindow();
                              gCurrentProcess->EnterPhase(ProcessPhase::kRunning);
                              for (;;) SleepTicks(100);
                            },
                            {})
                            .ValueOr(kNoProcess);
  EXPECT_EQ(gClipboardWindow, window);
  EXPECT_EQ(ProcessOfWindow(window), neighbour);
  EndSchedulerEntry(neighbour);
  EXPECT_EQ(gClipboardWindow, nullptr);
}

// Typed since the last click with the shift key down, the hidden word shows the hidden picture in
// the middle of the screen until the shift key comes up. Typed without it, it shows nothing.
PROCESS_TEST(EventRoutingTest, TheHiddenWordShowsItsPictureWhileShiftIsDown) {
  constexpr Pixel kRed = 0xFF0000;
  const Rect frame{0, 0, 40, 60};
  Bytes picture;
  {
    const std::unique_ptr<GWorld> world = TbxNewGWorld(frame);
    const ScopedPort port(world.get());
    PicHandle handle = TbxOpenPicture(frame);
    TbxRGBForeColor(RGBColor::FromPixel(kRed));
    TbxPaintRect(frame);
    TbxClosePicture();
    picture.assign(handle.Span().begin(), handle.Span().end());
    TbxKillPicture(handle);
  }
  // The events are routed outside the processes, where the picture must be found.
  const test::TempFolder folder;
  ResFileRef file = kNoResFile;
  script.Do([&] {
    constexpr ResourceId kHiddenPicture = 254;
    ASSERT_EQ(TbxSetVol(*TbxOpenVolume(folder.Path())), kNoErr);
    ASSERT_EQ(TbxCreateResFile("hidden.rsr"), kNoErr);
    file = TbxOpenResFile("hidden.rsr");
    ASSERT_NE(file, kNoResFile);
    ASSERT_EQ(TbxAddResource(TbxNewHandleFrom(picture), "ISO "_cc, kHiddenPicture), kNoErr);
  });

  NewProgramWindow({.bounds = kLeft});
  const Point middle = GetScreenRect().Centre();
  std::vector<bool> shown;
  const auto look = [&] { shown.push_back(script.PixelAt(middle) == kRed); };
  script.Type("tarvu").WaitTicks(5).Do(look).Click(kLeft.Centre());
  script.HoldKeys(kShiftKey).Type("tarvu");
  script.CatchMoment(
      [&] {
        if (script.PixelAt(middle) != kRed) return false;
        // The user lets go of the shift key while the picture is shown.
        script.Desktop().Send({.kind = Input::Kind::kModifiersChanged});
        return true;
      },
      "the picture");
  script.HoldKeys(0).WaitTicks(5).Do(look);
  script.Do([&] { EXPECT_EQ(TbxCloseResFile(file), kNoErr); });
  Listen(ownInput);
  EXPECT_THAT(shown, ElementsAre(false, false));
}

}  // namespace
}  // namespace zq
