#include "shell/reporting/progress.h"

#include <vector>

#include "platform/system/clock.h"
#include "platform/ui/traps.h"
#include "shell/process/scheduler.h"

namespace zq {
namespace {

// The mask is kept such that the clock is read about this often. It has a limit, because steps that
// were quick may turn slow.
constexpr int64_t kLookMilliseconds = 16;
constexpr uint32_t kFirstMask = 31;
constexpr uint32_t kWidestMask = 1023;
constexpr int64_t kRedrawMilliseconds = 100;

// A state of the process, so that the display goes even when the process is ended from outside.
struct Thermometer {
  ~Thermometer() { Hide(); }
  void Hide() {
    if (std::exchange(shown, false)) CurrentPresenter().CloseProgress();
  }
  bool IsOperation(int level) const {
    return std::ranges::find(operationLevels, level) != operationLevels.end();
  }

  bool shown = false;
  int64_t lastLook = 0;
  int64_t lastRedraw = 0;
  int32_t count = 0;
  int32_t total = 1;
  // The nesting levels that belong to operations, from the outermost.
  std::vector<int> operationLevels;
  bool finishesAlone = false;
  std::string stage;
  int stagesBegun = 0;  // of the outermost operation; until its first, it shows nothing
};

uint32_t AdaptMask(uint32_t mask, int64_t sinceLastLook) {
  if (sinceLastLook < kLookMilliseconds / 2) return std::min(2 * mask + 1, kWidestMask);
  for (; sinceLastLook > 2 * kLookMilliseconds; sinceLastLook /= 2) mask /= 2;
  return mask;
}

// Draws and hands the display the process's events, now. Past the point of no return a stop
// button that is pressed all the same counts for nothing.
void ShowAndListen(Thermometer& thermometer, int64_t now) {
  if (!thermometer.operationLevels.empty() && thermometer.stagesBegun == 0) return;
  thermometer.lastRedraw = now;
  if (CurrentPresenter().UpdateProgress(thermometer.count, thermometer.total) &&
      !thermometer.finishesAlone) {
    gOperationInterrupted = true;
  }
}

// Input still in the layer, not yet handed to a process.
bool HasWaitingInput() {
  EventRecord event;
  return kLayerTraps.eventAvail(kMouseMask | kKeyMask, event);
}

void LookForAbort(const ProcessRecord& process, const Thermometer& thermometer) {
  CheckTimeSliceClock();
  if (process.abortRequested() && !thermometer.finishesAlone) gOperationInterrupted = true;
}

}  // namespace

void OpenThermometer(std::string_view title, ThermometerKind kind, std::string_view unit,
                     int32_t total) {
  ProcessRecord& process = *gCurrentProcess;
  if (!process.settings.thermometerAllowed) return;
  const int level = ++process.thermometerNesting;
  Thermometer& thermometer = process.State<Thermometer>();
  if (level > 1) {
    // A stage of an operation shows itself in the operation's window.
    if (!thermometer.IsOperation(level - 1)) return;
    process.thermometerDrawnLevel = level;
    thermometer.stage = title;
    thermometer.count = 0;
    thermometer.total = std::max(total, 0);
    ++thermometer.stagesBegun;
    if (thermometer.shown) CurrentPresenter().ShowProgressStage(Str80(title), unit, total);
    return;
  }
  process.thermometerDrawnLevel = 1;
  process.thermometerStep = CurrentPresenter().WantsEveryStep() ? 0 : kFirstMask;
  thermometer.lastLook = thermometer.lastRedraw = TbxMilliseconds();
  thermometer.count = 0;
  thermometer.total = std::max(total, 0);
  thermometer.finishesAlone = false;
  thermometer.stage = title;
  thermometer.stagesBegun = 0;
  thermometer.shown = !process.settings.messagesOff;
  if (!thermometer.shown) return;
  CurrentPresenter().OpenProgress(Str80(title), kind);
  if (!unit.empty()) CurrentPresenter().ShowProgressStage(Str80(title), unit, total);
}

void CloseThermometer() {
  ProcessRecord& process = *gCurrentProcess;
  if (process.thermometerNesting == 0 || !process.settings.thermometerAllowed) return;
  Thermometer& thermometer = process.State<Thermometer>();
  // A stage that ends shows where it got to, and does not stay at the last of its throttled
  // redraws ("0 of 4 pages") while the next stage, or the verdict, is prepared.
  const int level = process.thermometerNesting;
  if (level > 1 && process.thermometerDrawnLevel == level && thermometer.shown &&
      thermometer.IsOperation(level - 1)) {
    ShowAndListen(thermometer, TbxMilliseconds());
  }
  --process.thermometerNesting;
  if (process.thermometerDrawnLevel == level) process.thermometerDrawnLevel = std::max(level - 1, 1);
  if (level == 1) thermometer.Hide();
}

void RedrawThermometer(int32_t count, int32_t total) {
  ProcessRecord& process = *gCurrentProcess;
  if (!process.settings.thermometerAllowed) return;
  Thermometer& thermometer = process.State<Thermometer>();
  const bool everyStep = CurrentPresenter().WantsEveryStep();
  const int64_t now = TbxMilliseconds();
  process.thermometerStep =
      everyStep ? 0 : AdaptMask(process.thermometerStep, now - thermometer.lastLook);

  total = std::max(total, 0);
  thermometer.count = std::clamp(count, 0, total);
  thermometer.total = total;
  if (thermometer.shown && (everyStep || now - thermometer.lastRedraw >= kRedrawMilliseconds)) {
    ShowAndListen(thermometer, now);
  }
  LookForAbort(process, thermometer);
  thermometer.lastLook = TbxMilliseconds();
}

OperationThermometer::OperationThermometer(std::string_view title) {
  ProcessRecord& process = *gCurrentProcess;
  const bool outermost = !InOperation();
  if (outermost) gOperationInterrupted = false;
  OpenThermometer(title);
  if (!process.settings.thermometerAllowed) return;
  Thermometer& thermometer = process.State<Thermometer>();
  thermometer.operationLevels.push_back(process.thermometerNesting);
}

OperationThermometer::~OperationThermometer() {
  ProcessRecord& process = *gCurrentProcess;
  if (process.settings.thermometerAllowed) process.State<Thermometer>().operationLevels.pop_back();
  CloseThermometer();
}

bool InOperation() {
  const Thermometer* thermometer = gCurrentProcess->FindState<Thermometer>();
  return thermometer && !thermometer->operationLevels.empty();
}

bool OperationStopRequested() {
  ProcessRecord& process = *gCurrentProcess;
  Thermometer* thermometer = process.FindState<Thermometer>();
  if (!thermometer || thermometer->operationLevels.empty() || thermometer->finishesAlone) {
    return false;
  }
  // A click or key that the user gave while the other processes had their turn is read before
  // the operation goes on: this moment may be the last before the point of no return.
  for (int look = 0; look < 3 && !gOperationInterrupted; ++look) {
    if (look > 0 && !HasWaitingInput()) break;
    RequestInputPoll();
    if (thermometer->shown) ShowAndListen(*thermometer, TbxMilliseconds());
    LookForAbort(process, *thermometer);
  }
  return gOperationInterrupted;
}

void FinishOperationAlone() {
  Thermometer* thermometer = gCurrentProcess->FindState<Thermometer>();
  if (!thermometer || thermometer->operationLevels.empty() || thermometer->finishesAlone) return;
  thermometer->finishesAlone = true;
  if (thermometer->shown) CurrentPresenter().FinishProgressAlone();
}

std::string_view OperationStageOf(const ProcessRecord& process) {
  const Thermometer* thermometer = process.FindState<Thermometer>();
  return thermometer ? std::string_view(thermometer->stage) : std::string_view();
}

int OperationStagesBegun() {
  const Thermometer* thermometer = gCurrentProcess->FindState<Thermometer>();
  return thermometer ? thermometer->stagesBegun : 0;
}

bool OperationFinishesAlone() {
  const Thermometer* thermometer = gCurrentProcess->FindState<Thermometer>();
  return thermometer && thermometer->finishesAlone;
}

}  // namespace zq
