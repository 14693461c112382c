#include "app/user_process.h"

#include "app/database_choice.h"
#include "app/menus.h"
#include "app/overview_window.h"
#include "app/texts.h"
#include "foundation/resources/indexed_strings.h"
#include "maintenance/outcome.h"
#include "maintenance/rebuild/rebuild.h"
#include "platform/graphics/port_guards.h"
#include "platform/ui/cursors.h"
#include "platform/ui/windows.h"
#include "shell/process/events.h"
#include "shell/process/run_state.h"
#include "shell/process/scheduler.h"
#include "shell/reporting/alerts.h"
#include "shell/reporting/log.h"
#include "shell/reporting/progress.h"
#include "shell/windows/clipboard_window.h"
#include "shell/windows/program_window.h"
#include "shell/windows/tool_bar.h"
#include "storage/access/data_access.h"
#include "storage/cache/flush.h"
#include "storage/open/open_data_file.h"
#include "storage/open/open_database.h"
#include "storage/structure/structure.h"
#include "storage/structure/structure_files.h"

namespace zq {
namespace {

// The log lies beside the structure file, and follows when a copy becomes the open database.
class StructureLog {
 public:
  void Follow() {
    if (folder_ == StructureInUse().structureVolume) return;
    folder_ = StructureInUse().structureVolume;
    if (!TbxSetVol(StructureInUse().structureVolume)) OpenLogFile();
  }

 private:
  std::optional<VolumeRef> folder_;
};

MenuChoice HandleMouseDown(const EventRecord& event) {
  const auto [part, window] = TbxFindWindow(event.where);
  if (part == WindowPart::kMenuBar) return MenuChoiceOfEvent(event);
  if (part == WindowPart::kGoAway && window == gClipboardWindow) {
    if (TbxTrackGoAway(window, event.where)) CloseClipboardWindow();
  }
  return {};
}

void HandleUpdate(Window* window) {
  if (window == gClipboardWindow) return DrawClipboardWindow();
  if (DrawWindowInOwner(window)) return;
  const ScopedPort port(window);
  TbxBeginUpdate(window);
  TbxEndUpdate(window);
}

// The command that the event stands for, if any. A click has selected its window already.
MenuChoice HandleEvent(const EventRecord& event) {
  if (event.what == kMouseDown) return HandleMouseDown(event);
  if (event.IsKey() && event.Has(kCommandKey)) return TbxMenuKey(event.Character());
  if (event.what == kUpdateEvent) HandleUpdate(event.window);
  return {};
}

bool MustLeaveLoop() {
  return RunState().loopExit || RunState().quitRequested || gCurrentProcess->abortRequested();
}

// The user asked to quit during the operation that has just ended.
void QuitIfAskedMeanwhile() {
  if (std::exchange(gQuitAfterOperation, false)) RunState().loopExit = true;
}

void MainEventLoop() {
  gDataFileRebuilt = RunState().restartRequested = RunState().loopExit = gQuitAfterOperation =
      false;
  gLastOutcome.reset();  // it told of another database
  const OverviewWindow overview;
  StructureLog log;
  const auto settle = [&] {
    log.Follow();
    overview.Refresh();
    DimEditMenu();
    SetCursorIfOwnProcess(kArrowCursor);
  };

  settle();
  if (DataFileInUse().rebuildNeeded) {
    ShowAlert(GetIndexedString(kMustRebuildText));
    RebuildDataFile();
    settle();
    QuitIfAskedMeanwhile();
  }
  while (!MustLeaveLoop()) {
    EventRecord event;
    if (!GetProcessEvent(kEveryEvent, event)) continue;
    if (const MenuChoice choice = HandleEvent(event)) {
      DoMenuCommand(choice);
      settle();
      QuitIfAskedMeanwhile();
    }
  }
  RunState().loopExit = false;  // or it would dismiss the alert of a flush that fails
}

}  // namespace

void UserProcessMain(StartMode mode, std::span<const std::filesystem::path> launchFiles) {
  gCurrentProcess->processWindow = gStartWindow;
  YieldProcess();

  gPasswordCancelled = false;
  if (mode == StartMode::kFromLaunch) OpenStartupDatabase(launchFiles);
  AskForDatabase(mode);
  CloseSplashWindow();
  if (DatabaseIsOpen()) MainEventLoop();

  IgnoreError(FlushCache());  // it has told the user, and the close tries again
  RunState().quitRequested = RunState().userProcessDone = true;
}

}  // namespace zq
