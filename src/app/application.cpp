// A run cycle starts the user process and the flush process, drives the scheduler until the user
// process has finished or the program is asked to quit, and closes the database. Open Another
// Database begins a new cycle, with a new scheduler and new windows.

#include "app/application.h"

#include "app/dialog_look.h"
#include "app/engine_seams.h"
#include "app/menus.h"
#include "app/quit.h"
#include "app/startup.h"
#include "app/startup_windows.h"
#include "app/user_process.h"
#include "formruntime/printing/print_job.h"
#include "foundation/settings/cust_settings.h"
#include "platform/ui/cursors.h"
#include "platform/ui/frame.h"
#include "platform/ui/windows.h"
#include "shell/desktop/document_types.h"
#include "shell/dialogs/thermometer_window.h"
#include "shell/dialogs/window_presenter.h"
#include "shell/plugins/plugin_packages.h"
#include "shell/process/events.h"
#include "shell/process/run_state.h"
#include "shell/process/scheduler.h"
#include "shell/process/system_process.h"
#include "shell/windows/help_tips.h"
#include "shell/windows/tool_bar.h"
#include "storage/cache/flush.h"

namespace zq {
namespace {

constexpr int32_t kLeastUserStack = 50'000;
constexpr int32_t kFlushStack = 12'000;

// The close box is the quit key: during an operation its thermometer asks whether to stop it.
void AskToCloseFrame() {
  if (IsThermometerWindow(TbxFrontWindow())) return TbxPostKey('q', kCommandKey);
  TbxPostQuitRequest();
}

bool StartProcesses(StartMode mode, const Launch& launch) {
  // The flush process comes second, because the user process must be number 1.
  const Result<int> user =
      CreateProcess([mode, &launch] { UserProcessMain(mode, launch.files); },
                    {.name = StandardProcessName(StandardProcess::kUser),
                     .stackSize = std::max(kLeastUserStack, gCust.userStackSize),
                     .waitForStart = false});
  const Result<int> flush =
      CreateProcess(FlushProcessMain, {.name = StandardProcessName(StandardProcess::kFlush),
                                       .stackSize = kFlushStack,
                                       .waitForStart = false});
  Scheduler().flushProcess = flush.ValueOr(kNoProcess);
  return user.ValueOr(kNoProcess) != kNoProcess && Scheduler().flushProcess != kNoProcess;
}

Error RunCycle(StartMode mode, const Launch& launch) {
  StartRunCycle();
  InstallStartupMenuBar();
  InitScheduler();
  if (mode == StartMode::kFromLaunch) CentreSplashWindow();

  Error error = StartProcesses(mode, launch) ? kNoErr : kErrMemoryFull;
  while (!error && !RunState().finalQuit && !RunState().userProcessDone) EventLoopTick();
  if (!RunState().restartRequested) RunState().finalQuit = true;
  KeepFirstError(error, QuitSequence(ProcessWait::kLetThemEnd));
  DisposeSchedulerTables();
  return error;
}

Error RunCycles(const Launch& launch) {
  const ScopedValue presenter(gPresenter, &WindowPresenter());
  const ScopedValue look(gControlPainters, DialogLookPainters());
  const ScopedValue observer(gEventObserver, [&](EventRecord& event) {
    if (launch.poll) launch.poll();
    DismissSplashBehindDialog(event);
    TrackTips(event);
    ServeToolBar(event);
  });
  const ScopedValue handler(gHighLevelEventHandler, [](const EventRecord& event) {
    event.IsQuitRequest() ? HandleQuitAppleEvent() : HandleHighLevelEvent(event);
  });
  const ScopedValue closeBox(gFrameHooks.closeRequested, AskToCloseFrame);
  RunState().finalQuit = false;
  Error error = RunCycle(StartMode::kFromLaunch, launch);
  while (!RunState().finalQuit) {
    OpenStartWindow();
    KeepFirstError(error, RunCycle(StartMode::kAnother, launch));
  }
  return error;
}

}  // namespace

int ApplicationMain(const Launch& launch) {
  const ScopeExit cleanUp(QuitCleanup);
  InstallEngineSeams();
  if (!OpenPreferencesAndResources()) return EXIT_FAILURE;
  {
    // A package left out is told before the start window opens.
    const ScopedValue presenter(gPresenter, &WindowPresenter());
    LoadPluginPackages();
  }
  const ScopeExit unloadPackages(UnloadPluginPackages);
  OpenStartWindow();
  InitGlobalsFromResources();
  if (!ApplyMemoryPreferences()) return EXIT_FAILURE;
  BuildStartupMenuBar();
  gRunHelpMenuItem = DoAppleMenuItem;
  RegisterDocumentTypes();
  TbxInitCursor();
  return RunCycles(launch) ? EXIT_FAILURE : EXIT_SUCCESS;
}

}  // namespace zq
