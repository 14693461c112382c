#include "chartengine/editing/graph_window.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "chart/module/chart_entry.h"
#include "chartengine/commands/command_table.h"
#include "platform/graphics/port_guards.h"
#include "platform/memory/memory.h"
#include "platform/resources/resources.h"
#include "platform/ui/frame.h"
#include "shell/plugins/plugin_runtime.h"
#include "shell/windows/program_window.h"

namespace zq {
namespace {

constexpr int kStaggerStepH = 10, kStaggerStepV = 18, kWindowInset = 10;
constexpr int32_t kSetOptionsSelector = 87;
constexpr int32_t kSetDataLabelsSelector = 109;
constexpr int16_t kPieKind = 6;

struct GraphType {
  int16_t kind;
  int16_t variant;
};
constexpr std::array<GraphType, 8> kGraphTypes{{
    {2, 0}, {2, 1}, {2, 2}, {4, 0}, {1, 0}, {5, 0}, {6, 0}, {3, 0},
}};

int32_t Send(int32_t selector, ChartCommandArguments& args) {
  ChartCallResult result;
  result.value = 0;
  IgnoreError(Error(DispatchChartModuleCall(selector, &args, gHostChartGlobals, &result)));
  if (result.picture) TbxDisposeHandle(result.picture);
  return result.value;
}

}  // namespace

void MapGraphTypeToChartKind(int16_t& type, int16_t& variant) {
  if (type < 1 || type > int16_t(kGraphTypes.size())) return;
  variant = kGraphTypes[size_t(type - 1)].variant;
  type = kGraphTypes[size_t(type - 1)].kind;
}

Rect GraphWindowRect(int16_t definition, int staggered) {
  const int top = GetTitleBarHeight() + GetWindowStaggerStep();
  Rect rect;
  if (const RawHandle resource = TbxGetResource("WNDX"_cc, definition);
      resource && resource.Size() >= 4) {
    int16_t size[2];
    std::memcpy(size, resource.Data(), sizeof size);
    rect = {0, 0, size[0], size[1]};
    rect = {rect.top + top + kStaggerStepV * staggered + 2, rect.left + kStaggerStepH * (staggered + 1),
            rect.bottom + top + kStaggerStepV * staggered + 2,
            rect.right + kStaggerStepH * (staggered + 1)};
  } else {
    const Rect client = GetFrameClientRect();
    const int shift = top + kWindowInset;
    rect = {client.top + shift, client.left + shift, client.bottom - kWindowInset + shift,
            client.right - kWindowInset + shift};
  }
  // A window that reaches past the screen's right or bottom edge is moved back inside.
  const Rect screen = GetFrameClientRect();
  const int dh = std::min(0, screen.right - rect.right), dv = std::min(0, screen.bottom - rect.bottom);
  return {rect.top + dv, rect.left + dh, rect.bottom + dv, rect.right + dh};
}

int32_t BuildGraphChart(int32_t area, int16_t graphType, const HostArray& categories,
                        const HostArray& names, const HostArray& values) {
  int16_t kind = graphType, variant = 0;
  MapGraphTypeToChartKind(kind, variant);
  ChartCommandArguments chart{{area, int32_t(kind), int32_t(2), categories, names, values}};
  const int32_t made = Send(kNewChartFromArraysSelector, chart);
  if (made <= 0) return 0;
  if (variant != 0) {
    ChartCommandArguments options{{area, made, HostArray::OfIntegers({0, variant, 100, 50})}};
    Send(kSetOptionsSelector, options);
  }
  if (kind == kPieKind) {
    ChartCommandArguments labels{{area, made, int16_t(1), int16_t(2), int16_t(0), Str255()}};
    Send(kSetDataLabelsSelector, labels);
  }
  return made;
}

int32_t OpenGraphWindow(int16_t definition, int routine, int16_t graphType,
                        const HostArray& categories, const HostArray& names,
                        const HostArray& values) {
  const ScopedPort port;
  const Rect rect = GraphWindowRect(definition, gGraphWindowsStaggered);
  if (!OpenExternalWindow(rect, "", definition, routine)) return 0;
  ++gGraphWindowsStaggered;
  return BuildGraphChart(gExternalWindowCount, graphType, categories, names, values);
}

}  // namespace zq
