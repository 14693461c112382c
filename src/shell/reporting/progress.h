#pragma once

#include <cstdint>
#include <string_view>

#include "platform/system/scoped.h"
#include "shell/process/process.h"
#include "shell/reporting/presenter.h"

// The thermometer of a long operation. Each process has its own. Opens nest: only the outermost
// shows its title and its updates.

namespace zq {

// Per process: the user stopped or cancelled. An operation clears it when it starts.
inline bool gOperationInterrupted = false;

void OpenThermometer(std::string_view title, ThermometerKind kind = ThermometerKind::kForeground);
void CloseThermometer();

void RedrawThermometer(int32_t count, int32_t total);

// For every step. A few times a second it draws, yields and looks for a stop.
inline void UpdateThermometer(int32_t count, int32_t total) {
  const ProcessRecord& process = *gCurrentProcess;
  if ((count & process.thermometerStep) == 0 && process.thermometerNesting == 1) [[unlikely]] {
    RedrawThermometer(count, total);
  }
}

class [[nodiscard]] ScopedThermometer : Pinned {
 public:
  explicit ScopedThermometer(std::string_view title,
                             ThermometerKind kind = ThermometerKind::kForeground) {
    OpenThermometer(title, kind);
  }
  ~ScopedThermometer() { CloseThermometer(); }
};

}  // namespace zq
