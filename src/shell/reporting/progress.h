#pragma once

#include <cstdint>
#include <string_view>

#include "platform/system/scoped.h"
#include "shell/process/process.h"
#include "shell/reporting/presenter.h"

// The thermometer of a long operation. Each process has its own. Opens nest: only the outermost
// shows its title and its updates, unless it is an operation's, whose stages are the thermometers
// opened directly inside it.

namespace zq {

// Per process: the user stopped or cancelled. An operation clears it when it starts.
inline bool gOperationInterrupted = false;

// `unit` names what the count counts, as in "287 744 of 1 500 000 records", and `total` is the
// total that the first frame shows.
void OpenThermometer(std::string_view title, ThermometerKind kind = ThermometerKind::kForeground,
                     std::string_view unit = {}, int32_t total = 0);
void CloseThermometer();

void RedrawThermometer(int32_t count, int32_t total);

// For every step. A few times a second it draws, yields and looks for a stop.
inline void UpdateThermometer(int32_t count, int32_t total) {
  const ProcessRecord& process = *gCurrentProcess;
  if ((count & process.thermometerStep) == 0 &&
      process.thermometerNesting == process.thermometerDrawnLevel) [[unlikely]] {
    RedrawThermometer(count, total);
  }
}

// The same for steps that the thermometer shows as a share of `units` ("of 1 500 000 records").
inline void UpdateThermometerInUnits(int32_t steps, int32_t totalSteps, int32_t units) {
  const ProcessRecord& process = *gCurrentProcess;
  if ((steps & process.thermometerStep) == 0 &&
      process.thermometerNesting == process.thermometerDrawnLevel) [[unlikely]] {
    RedrawThermometer(totalSteps > 0 ? int32_t(int64_t{steps} * units / totalSteps) : 0, units);
  }
}

class [[nodiscard]] ScopedThermometer : Pinned {
 public:
  explicit ScopedThermometer(std::string_view title,
                             ThermometerKind kind = ThermometerKind::kForeground,
                             std::string_view unit = {}, int32_t total = 0) {
    OpenThermometer(title, kind, unit, total);
  }
  ~ScopedThermometer() { CloseThermometer(); }
};

// The thermometer of a whole operation, on screen from its first stage to its end, the moments
// between two stages included; before its first stage nothing is shown, since nothing has begun. A stop that the user asks for at any of those moments stays asked
// until the operation ends: it is never cleared by a stage. Nested in another operation it is one
// of its stages, and its own stages are shown in turn.
class [[nodiscard]] OperationThermometer : Pinned {
 public:
  explicit OperationThermometer(std::string_view title);
  ~OperationThermometer();
};

// True inside an operation's thermometer of the running process.
bool InOperation();

// For the moments between two stages: looks at the user's clicks and keys now. True when the
// operation is to stop; never once it finishes alone.
[[nodiscard]] bool OperationStopRequested();

// From here the operation can no longer be undone. Its thermometer says that it finishes now, its
// Stop is disabled, and neither a stop nor a quit cuts it short: a quit waits for its end.
void FinishOperationAlone();
bool OperationFinishesAlone();

// The stage that the process's operation began last; it stays named until the next begins.
std::string_view OperationStageOf(const ProcessRecord& process);
// How many stages the running process's operation has begun so far.
int OperationStagesBegun();

// Asked of the user process while an operation runs: quit once it has ended.
inline bool gQuitAfterOperation = false;

}  // namespace zq
