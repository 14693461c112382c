#pragma once

#include <functional>

#include "foundation/resources/indexed_strings.h"
#include "shell/process/scheduler.h"
#include "shell/reporting/progress.h"

namespace zq {

// "records", for a meter that counts them.
inline constexpr StringItem kCountedRecords{152, 4};

// The thermometer of an operation made of many small steps, whose number may be only a guess.
class ProgressMeter : Pinned {
 public:
  // What the thermometer counts, as in "287 744 of 1 500 000 records", when it is not the steps
  // themselves: each unit takes `steps` of them.
  struct Unit {
    std::string_view name;
    int32_t steps = 1;
  };

  // `shouldStop` is asked when the stop button has been pressed, and now and then besides.
  ProgressMeter(std::string_view title, int64_t expectedSteps,
                ThermometerKind kind = ThermometerKind::kForeground,
                std::function<bool()> shouldStop = WasInterrupted)
      : ProgressMeter(title, {}, expectedSteps, kind, std::move(shouldStop)) {}
  ProgressMeter(std::string_view title, Unit unit, int64_t expectedSteps,
                ThermometerKind kind = ThermometerKind::kForeground,
                std::function<bool()> shouldStop = WasInterrupted)
      : total_(static_cast<int32_t>(std::min<int64_t>(expectedSteps, kMostSteps))),
        units_(unit.name.empty() ? 0 : total_ / std::max(unit.steps, 1)),
        thermometer_(title, kind, unit.name, units_ ? units_ : total_),
        shouldStop_(std::move(shouldStop)) {
    // Within an operation, a stop pressed between two of its stages still counts.
    if (!InOperation()) gOperationInterrupted = false;
  }

  // False from the moment that the operation is to stop. Other processes may run meanwhile.
  bool Step() {
    if (++done_ > total_) [[unlikely]]
      Stretch();
    const ProcessRecord& process = *gCurrentProcess;
    if ((done_ & process.thermometerStep) == 0 &&
        process.thermometerNesting == process.thermometerDrawnLevel) [[unlikely]] {
      Draw();
    }
    if (gOperationInterrupted || done_ % kStepsBetweenChecks == 1) [[unlikely]]
      Check();
    return !stopped_;
  }
  // For a wait between two steps: keeps the thermometer and its stop button alive.
  void Idle() const {
    const ProcessRecord& process = *gCurrentProcess;
    if (process.thermometerNesting == process.thermometerDrawnLevel) Draw();
  }
  bool Stopped() const { return stopped_; }
  // The work is done: the thermometer shows its end, which the steps, being a guess, may not reach.
  void Done() const {
    const ProcessRecord& process = *gCurrentProcess;
    if (process.thermometerNesting == process.thermometerDrawnLevel) {
      units_ ? RedrawThermometer(units_, units_) : RedrawThermometer(total_, total_);
    }
  }

 private:
  static constexpr int32_t kMostSteps = 1 << 30;
  static constexpr int32_t kStepsBetweenChecks = 64;

  static bool WasInterrupted() {
    return gOperationInterrupted || gCurrentProcess->abortRequested();
  }

  // A guess of too few steps: the steps left are stretched, and the count in units goes on from
  // where it stands, so that it never runs backwards.
  void Stretch() {
    const int32_t last = done_ - 1;
    if (units_) {
      fromUnit_ = UnitsAt(last);
      fromStep_ = last;
    }
    if (done_ > kMostSteps) {
      done_ /= 2;
      fromStep_ /= 2;
    }
    total_ = done_ + done_ / 16;
  }
  int32_t UnitsAt(int32_t step) const {
    if (step <= fromStep_ || total_ <= fromStep_) return fromUnit_;
    return fromUnit_ +
           int32_t(int64_t{step - fromStep_} * (units_ - fromUnit_) / (total_ - fromStep_));
  }
  void Draw() const {
    units_ ? RedrawThermometer(UnitsAt(done_), units_) : RedrawThermometer(done_, total_);
  }
  void Check() {
    CheckTimeSlice();
    stopped_ = stopped_ || shouldStop_();
  }

  int32_t done_ = 0;
  int32_t total_;
  // What the thermometer shows as the total in units; 0 when it counts steps. The count in units
  // is in proportion to the steps, so that a guess of too few steps cannot count past it.
  int32_t units_;
  // Where the count in units stood when the steps were last stretched.
  int32_t fromStep_ = 0;
  int32_t fromUnit_ = 0;
  ScopedThermometer thermometer_;
  std::function<bool()> shouldStop_;
  bool stopped_ = false;
};

}  // namespace zq
