/*
 * Shows an operation's progress in a small window with a title line, a bar, a count or note, and a
 * Stop button. The window is created hidden, and the first Show makes it visible and draws it
 * whole; later calls draw only the bar and the count unless something else has changed. The values
 * last shown are kept in fields, so an update event can redraw the window at any time. A list of
 * window ids lets other code recognise these windows.
 */
#include "shell/dialogs/thermometer_window.h"

#include "forms/drawing/look_frames.h"
#include "foundation/resources/indexed_strings.h"
#include "foundation/text/number_format.h"
#include "platform/graphics/graphics.h"
#include "platform/graphics/shapes.h"
#include "platform/system/clock.h"
#include "platform/ui/controls.h"
#include "platform/ui/frame.h"
#include "platform/ui/look_colours.h"
#include "shell/reporting/progress_note.h"
#include "shell/settings/font_settings.h"
#include "shell/windows/program_window.h"
#include "shell/windows/window_list.h"
#include "storage/structure/structure.h"

namespace zq {
namespace {

constexpr StringItem kStopTitle{12, 5};
constexpr StringItem kWindowTitle{12, 6};
constexpr int kSmallTitleBarWindow = 1984;

constexpr StringItem kFinishesNowText{12, 7};
constexpr StringItem kOfText{12, 9};

constexpr int kWidth = 320;
constexpr int kHeight = 128;
constexpr int kTop = 90;
constexpr Point kCornerMargin{10, 80};  // of a background operation's window
constexpr Rect kTitleRect{6, 10, 24, kWidth - 10};
constexpr Rect kBarRect{30, 10, 46, kWidth - 10};
constexpr Rect kCountRect{51, 10, 69, kWidth - 10};
constexpr Rect kNoteRect{70, 10, 88, kWidth - 10};
constexpr Rect kStopRect{92, 115, 118, kWidth - 115};
constexpr Ticks kFlashTicks = 8;

// Of the thermometers on screen.
std::vector<ObjectId> gThermometerWindows;

// In a client area of 1000 by 700 at the origin, a background window starts at 670 across and 492
// down, any other at 340 across and 90 down.
Rect FirstPlace(ThermometerKind kind) {
  const Rect client = GetFrameClientRect();
  const Point corner = kind == ThermometerKind::kBackground
                           ? client.BottomRight() - kCornerMargin - Point{kWidth, kHeight}
                           : Point{(client.Width() - kWidth) / 2, kTop};
  return Rect::FromSize(corner, kWidth, kHeight);
}

class ThermometerWindow : public ProgressDisplay {
 public:
  ThermometerWindow(std::string_view title, ThermometerKind kind, Rect& lastPlace)
      : title_(title), lastPlace_(lastPlace) {
    const bool background = kind == ThermometerKind::kBackground;
    // Over a dialog it must be of the dialog's class, or it would stand behind it.
    if (!background && GetFrontWindowClass() == WindowClass::kModal) {
      SetNextWindowClass(WindowClass::kModal);
    }
    window_ = NewProgramWindow({
        .bounds = lastPlace.IsEmpty() ? FirstPlace(kind) : lastPlace,
        .title = GetIndexedString(kWindowTitle).ToString(),
        .visible = false,
        .definition = kSmallTitleBarWindow,
        .place = background ? WindowPlace::Behind(nullptr) : WindowPlace::InFront(),
    });
    // The id is kept beside the pointer because the window may be gone before this object is, and
    // the pointer could not tell.
    id_ = window_->id;
    gThermometerWindows.push_back(id_);
    window_->contentColour = LookColours().buttonFace;
    stop_ = TbxNewControl(window_,
                          {.rect = kStopRect, .title = GetIndexedString(kStopTitle).ToString()});
    // The procedure captures this object, so the window must not outlive it; the destructor
    // disposes of the window.
    SetWindowDrawProc(window_, [this](Window*) { Redraw(); });
  }

  ~ThermometerWindow() override {
    std::erase(gThermometerWindows, id_);
    // window_ may be used only once its id has been found among the existing windows. If the
    // window is gone, the last place stays as it was.
    if (!FindById<Window>(id_)) return;
    lastPlace_ = window_->ContentRect();
    TbxDisposeWindow(window_);
  }

 private:
  Window* GetWindow() const override { return window_; }

  void Show(int32_t count, int32_t total) override {
    // Going from 10 to 20 of 100 needs only the bar and the count. Falling back to 5, or a new
    // total or note, needs the window erased, or the longer bar and the old text would remain.
    const bool startsOver =
        !window_->visible || total != total_ || count < count_ || ProgressNote() != note_;
    note_ = ProgressNote();
    count_ = count;
    total_ = total;
    if (!window_->visible) TbxShowWindow(window_);
    TbxSetPort(window_);
    startsOver ? DrawAll() : DrawProgress();
  }

  void SetStage(std::string_view stage, std::string_view unit, int32_t total) override {
    // The first stage moves the operation's title to the title bar, because the line inside the
    // window shows the stage from then on.
    if (!staged_) TbxSetWTitle(window_, title_);
    staged_ = true;
    stage_ = stage;
    unit_ = unit;
    count_ = 0;
    // Stored here so that a following Show with the same total does not count as starting over.
    total_ = total;
    if (window_->visible) {
      TbxSetPort(window_);
      DrawAll();
    }
  }

  void FinishAlone() override {
    // Must come first: DrawAll asks IsStoppable whether to draw the note that the operation now
    // finishes.
    ProgressDisplay::FinishAlone();
    TbxHiliteControl(stop_, kControlInactive);
    if (window_->visible) {
      TbxSetPort(window_);
      DrawAll();
      // Before the work that cannot be stopped, which may keep the screen as it is for a while.
      PresentFrame();
    }
  }

  void FlashStop() override {
    TbxHiliteControl(stop_, kInButton);
    // Without this the pressed button might not reach the screen before the delay is over.
    PresentFrame();
    TbxDelay(kFlashTicks);
    TbxHiliteControl(stop_, kNoPart);
  }

  bool Handle(const EventRecord& event) override {
    if (event.what == kUpdateEvent) Redraw();
    if (event.what != kMouseDown) return false;
    TbxSetPort(window_);
    const Point local = window_->ToLocal(event.where);
    // Stops only if the press lands on the button and the tracking also ends on a part of it.
    return TbxTestControl(stop_, local) != kNoPart && TbxTrackControl(stop_, local) != kNoPart;
  }

  void Redraw() {
    TbxSetPort(window_);
    TbxBeginUpdate(window_);
    DrawAll();
    TbxEndUpdate(window_);
  }

  void DrawAll() {
    UseFaceColours();
    TbxEraseRect(window_->portRect);
    DrawCentred(staged_ ? stage_ : title_, kTitleRect);
    if (!IsStoppable()) DrawCentred(GetIndexedString(kFinishesNowText), kNoteRect);
    TbxDrawControls(window_);
    // Has to precede DrawProgress, which draws with bar_. As the first Show always comes through
    // here, the bar is ready before any partial drawing.
    bar_ = InitLookDrawBlock(kBarRect);
    DrawProgress();
  }

  void DrawProgress() {
    // A total of zero or less still gives the bar a maximum of 1.
    DrawThermometerBar(bar_, {.maximum = double(std::max(total_, 1))}, count_);
    // The look draws the bar's frame on two sides only.
    TbxRGBForeColor(LookColours().buttonText);
    TbxFrameRect(kBarRect);
    // A note takes the place of the count, and is shown even under a look that leaves the count
    // out.
    if (!note_.empty()) return DrawCentred(note_, kCountRect);
    if (gTableAccess.thermometerLook != 0) return;
    std::string count = FormatCount(count_);
    if (staged_) {
      // Within a stage, 120 of 500 with the unit "records" gives 120, the text from the string
      // list, 500 and " records". Outside a stage the count stands alone.
      count += GetIndexedString(kOfText).ToString() + FormatCount(total_);
      if (!unit_.empty()) count += ' ' + unit_;
    }
    DrawCentred(count, kCountRect);
  }

  static void UseFaceColours() {
    TbxRGBForeColor(LookColours().buttonText);
    TbxRGBBackColor(LookColours().buttonFace);
  }

  static void DrawCentred(std::string_view text, const Rect& box) {
    UseFaceColours();
    TbxSetFont({ProgramFonts().defaultFont, ProgramFonts().defaultTextSize});
    TbxTextBox(TbxTruncString(box.Width(), text), box, Justification::kCentre);
  }

  const std::string title_;
  bool staged_ = false;  // part of an operation, whose title the window's title bar then shows
  std::string stage_;
  std::string unit_;
  std::string note_;
  // Belongs to the caller and is written by the destructor, so it must outlive this object.
  Rect& lastPlace_;
  Window* window_ = nullptr;
  ObjectId id_{};
  Control* stop_ = nullptr;
  ThermometerBar bar_;
  int32_t count_ = 0;
  int32_t total_ = 1;
};

}  // namespace

bool IsThermometerWindow(const Window* window) {
  // Compares ids, not pointers; null gives false.
  return window && std::ranges::find(gThermometerWindows, window->id) != gThermometerWindows.end();
}

std::unique_ptr<ProgressDisplay> OpenThermometerWindow(std::string_view title, ThermometerKind kind,
                                                       Rect& lastPlace) {
  return std::make_unique<ThermometerWindow>(title, kind, lastPlace);
}

}  // namespace zq
