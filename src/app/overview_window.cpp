#include "app/overview_window.h"

#include "app/application.h"
#include "app/menus.h"
#include "app/texts.h"
#include "maintenance/outcome.h"
#include "maintenance/texts.h"
#include "forms/drawing/wrapped_text.h"
#include "foundation/resources/indexed_strings.h"
#include "platform/files/paths.h"
#include "platform/files/short_names.h"
#include "platform/graphics/graphics.h"
#include "platform/graphics/port_guards.h"
#include "platform/ui/frame.h"
#include "shell/reporting/log.h"
#include "shell/windows/window_list.h"
#include "storage/access/data_access.h"
#include "storage/open/open_database.h"
#include "storage/structure/structure_files.h"

namespace zq {
namespace {

enum OverviewText {
  kStructureLabel = 1,
  kDataFileLabel,
  kLogLabel,
  kMenuHeading,
  kCommandKeyPrefix,
  kVerifyAdvice,
  kCopyAdvice,
  kSortAdvice,
  kNotesHeading,
  kAbsentSiblingNote,
  kReadOnlyDataNote,
  kNoLogNote,
  kMissingSegmentNote,
};
constexpr StringItem kLogNameText{8006, 1};

constexpr int kMargin = 32;
constexpr int kLineStep = 22;
constexpr int kSectionGap = 26;
constexpr int kPathColumn = 136;
constexpr int kKeyColumn = 176;
constexpr int kAdviceColumn = 240;

struct TextStyle {
  FontSpec font;
  Pixel colour;
};
constexpr TextStyle kTitleStyle{{kApplicationFont, 24, kFaceBold}, 0x1F3A5F};
constexpr TextStyle kHeadingStyle{{kApplicationFont, 15, kFaceBold}, 0x1F3A5F};
constexpr TextStyle kLabelStyle{{kApplicationFont, 13}, 0x666666};
constexpr TextStyle kPlainStyle{{kApplicationFont, 13}, 0x202020};
constexpr TextStyle kCommandStyle{{kApplicationFont, 13, kFaceBold}, 0x202020};
constexpr TextStyle kNoteStyle{{kApplicationFont, 13}, 0x8A4B00};
constexpr RGBColor kPageColour = RGBColor::FromPixel(0xE4E9F0);

std::string Text(OverviewText item) { return GetIndexedString(kOverviewTexts, item).ToString(); }

}  // namespace

std::vector<std::string> DatabaseNotes() {
  std::vector<std::string> notes;
  if (StructureInUse().absentDatabaseResFile) {
    notes.push_back(
        SetShortExtension(StructureInUse().absentDatabaseResFile->name, "RSR").ToString() +
        Text(kAbsentSiblingNote));
  }
  if (DataFileInUse().file) {
    // A segment that the user chose to go on without has no file, to be written or not.
    const auto isOpen = [](const Segment& segment) { return segment.IsOpen(); };
    if (!std::ranges::all_of(DataFileInUse().file->segments, isOpen)) {
      notes.push_back(Text(kMissingSegmentNote));
    }
    const auto isReadOnly = [](const Segment& segment) {
      return segment.IsOpen() && !segment.writable;
    };
    if (std::ranges::any_of(DataFileInUse().file->segments, isReadOnly)) {
      notes.push_back(Text(kReadOnlyDataNote));
    }
  }
  if (!IsLogOpen()) notes.push_back(Text(kNoLogNote));
  return notes;
}

namespace {

// Writes lines from the top of the current port down.
class Page {
 public:
  void Draw() {
    Put(kMargin, kTitleStyle, StructureInUse().structureName);
    baseline_ += kLineStep / 2;
    FileLine(kStructureLabel, StructureInUse().structureVolume, StructureInUse().structureName);
    DataFileLines();
    FileLine(kLogLabel, StructureInUse().structureVolume, GetIndexedString(kLogNameText));
    NoteLines(DatabaseNotes());
    OutcomeLines();

    baseline_ += kSectionGap + kLineStep;
    Put(kMargin, kHeadingStyle, Text(kMenuHeading));
    baseline_ += kLineStep / 4;
    CommandLine(kVerifyCommand, kVerifyAdvice);
    CommandLine(kCopyCommand, kCopyAdvice);
    CommandLine(kSortCommand, kSortAdvice);
  }

 private:
  void Put(int left, const TextStyle& style, std::string_view text,
           Truncation cut = Truncation::kEnd) const {
    TbxSetFont(style.font);
    TbxRGBForeColor(RGBColor::FromPixel(style.colour));
    TbxMoveTo(left, baseline_);
    TbxDrawText(TbxTruncString(TbxGetPort()->portRect.right - kMargin - left, text, cut));
  }

  void FileLine(OverviewText label, VolumeRef volume, std::string_view name) {
    baseline_ += kLineStep;
    Put(kMargin, kLabelStyle, Text(label));
    PathLine(volume, name);
  }

  // Every file of the data file, one a line, so that none of its segments is taken for a stray.
  void DataFileLines() {
    FileLine(kDataFileLabel, DataFileInUse().dataFileVolume, DataFileInUse().dataFileName);
    if (!DataFileInUse().file) return;
    for (const Segment& segment : DataFileInUse().file->segments) {
      if (segment.number == 1 || !segment.IsOpen()) continue;
      baseline_ += kLineStep;
      PathLine(segment.volume, segment.name);
    }
  }

  void PathLine(VolumeRef volume, std::string_view name) {
    const std::string path = PathToText(TbxVolumeFolder(volume) / TextToPath(name));
    Put(kPathColumn, kPlainStyle, path, Truncation::kMiddle);
  }

  void NoteLines(const std::vector<std::string>& notes) {
    if (notes.empty()) return;
    baseline_ += kSectionGap + kLineStep;
    Put(kMargin, kHeadingStyle, Text(kNotesHeading));
    baseline_ += kLineStep / 4;
    for (const std::string& note : notes) {
      baseline_ += kLineStep;
      Put(kMargin, kNoteStyle, note);
    }
  }

  void OutcomeLines() {
    if (!gLastOutcome) return;
    baseline_ += kSectionGap + kLineStep;
    Put(kMargin, kHeadingStyle, GetIndexedString(maintenance_text::kLastOperationHeading));
    baseline_ += kLineStep / 4 + kLineStep;
    const OperationOutcome& outcome = *gLastOutcome;
    Put(kMargin, kCommandStyle, outcome.operation);
    Put(kKeyColumn, kLabelStyle, outcome.when);
    PutWrapped(kAdviceColumn, kPlainStyle, outcome.verdict);
  }

  // A verdict says what to do, which must not be cut off: it takes the lines that it needs.
  void PutWrapped(int left, const TextStyle& style, std::string_view text) {
    TbxSetFont(style.font);
    TbxRGBForeColor(RGBColor::FromPixel(style.colour));
    const int width = std::max(TbxGetPort()->portRect.right - kMargin - left, 1);
    const WrappedTextSize size = MeasureWrappedText(text, width);
    const int top = baseline_ - TbxGetFontInfo().ascent;
    DrawWrappedText(text, {top, left, top + std::max(size.height, size.lineHeight), left + width},
                    Justification::kLeft);
    baseline_ += std::max(size.height - size.lineHeight, 0);
  }

  void CommandLine(MenuChoice command, OverviewText advice) {
    baseline_ += kLineStep;
    const Menu* menu = TbxGetMenuHandle(command.menu);
    std::string name = TbxGetMenuItemText(menu, command.item);
    std::erase(name, kEllipsisChar);
    Put(kMargin, kCommandStyle, name);
    Put(kKeyColumn, kLabelStyle, Text(kCommandKeyPrefix) + TbxGetItemCmd(menu, command.item));
    Put(kAdviceColumn, kPlainStyle, Text(advice));
  }

  int baseline_ = kMargin + kLineStep;
};

void DrawOverview(Window* window) {
  const ScopedPort port(window);
  const ScopedDrawingState state;
  TbxRGBBackColor(kPageColour);
  TbxEraseRect(window->portRect);
  Page().Draw();
}

void FillWorkArea(Window* window) {
  if (!IsLiveWindow(window)) return;
  const Rect area = GetFrameWorkArea();
  TbxMoveWindow(window, area.left, area.top);
  TbxSizeWindow(window, area.Width(), area.Height());
  DrawOverview(window);
}

}  // namespace

OverviewWindow::OverviewWindow()
    : window_(TbxNewCWindow({.bounds = GetFrameWorkArea(),
                             .definition = kPlainBoxWindow,
                             .place = WindowPlace::Behind(nullptr)})) {
  window_->contentColour = kPageColour;
  SetWindowDrawProc(window_, DrawOverview);
  gFrameHooks.resized = [window = window_] { FillWorkArea(window); };
}

OverviewWindow::~OverviewWindow() {
  gFrameHooks.resized = nullptr;
  TbxDisposeWindow(window_);
  SetFrameTitle(kProgramTitle);
}

void OverviewWindow::Refresh() const {
  SetFrameTitle(StructureInUse().structureName.ToString() + " - " + std::string(kProgramTitle));
  DrawOverview(window_);
}

}  // namespace zq
