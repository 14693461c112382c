#include "shell/reporting/progress.h"

#include "platform/system/clock.h"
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

  bool shown = false;
  int64_t lastLook = 0;
  int64_t lastRedraw = 0;
};

uint32_t AdaptMask(uint32_t mask, int64_t sinceLastLook) {
  if (sinceLastLook < kLookMilliseconds / 2) return std::min(2 * mask + 1, kWidestMask);
  for (; sinceLastLook > 2 * kLookMilliseconds; sinceLastLook /= 2) mask /= 2;
  return mask;
}

}  // namespace

void OpenThermometer(std::string_view title, ThermometerKind kind) {
  ProcessRecord& process = *gCurrentProcess;
  if (!process.thermometerAllowed || ++process.thermometerNesting > 1) return;
  process.thermometerStep = CurrentPresenter().WantsEveryStep() ? 0 : kFirstMask;
  Thermometer& thermometer = process.State<Thermometer>();
  thermometer.lastLook = thermometer.lastRedraw = TbxMilliseconds();
  thermometer.shown = !process.messagesOff;
  if (thermometer.shown) CurrentPresenter().OpenProgress(Str80(title), kind);
}

void CloseThermometer() {
  ProcessRecord& process = *gCurrentProcess;
  if (process.thermometerNesting == 0 || !process.thermometerAllowed) return;
  if (--process.thermometerNesting == 0) process.State<Thermometer>().Hide();
}

void RedrawThermometer(int32_t count, int32_t total) {
  ProcessRecord& process = *gCurrentProcess;
  if (!process.thermometerAllowed) return;
  Thermometer& thermometer = process.State<Thermometer>();
  const bool everyStep = CurrentPresenter().WantsEveryStep();
  const int64_t now = TbxMilliseconds();
  process.thermometerStep =
      everyStep ? 0 : AdaptMask(process.thermometerStep, now - thermometer.lastLook);

  if (thermometer.shown && (everyStep || now - thermometer.lastRedraw >= kRedrawMilliseconds)) {
    thermometer.lastRedraw = now;
    total = std::max(total, 1);
    if (CurrentPresenter().UpdateProgress(std::clamp(count, 0, total), total)) {
      gOperationInterrupted = true;
    }
  }
  CheckTimeSliceClock();
  if (process.abortRequested) gOperationInterrupted = true;
  thermometer.lastLook = TbxMilliseconds();
}

}  // namespace zq
