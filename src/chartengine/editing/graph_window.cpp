/*
 * Puts a chart into a program window of its own by working out a place on the screen, opening the
 * window and then driving the chart through numbered host commands. The window has to exist first,
 * because the area reference that the commands take is looked up from it. A graph type is
 * translated into a kind and a variant before the chart is made; the variant and pie labels follow
 * as separate commands, since they need the new chart's reference. Both opening routines share one
 * running count, which shifts each window sized from a resource.
 */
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
#include "platform/ui/windows.h"
#include "shell/plugins/plugin_runtime.h"
#include "shell/windows/program_window.h"

namespace zq {
namespace {

constexpr int kStaggerStepH = 10, kStaggerStepV = 18, kWindowInset = 10;
constexpr int32_t kFromHostDataSelector = 500;
constexpr int16_t kCreationFromGraphWindow = 11;
constexpr int32_t kSetOptionsSelector = 87;
constexpr int32_t kSetDataLabelsSelector = 109;
constexpr int16_t kPieKind = 6;

struct GraphType {
  int16_t kind;
  int16_t variant;
};
// The row is the graph type less 1. Types 1 to 3 share kind 2 and differ only in variant.
constexpr std::array<GraphType, 8> kGraphTypes{{
    {2, 0}, {2, 1}, {2, 2}, {4, 0}, {1, 0}, {5, 0}, {6, 0}, {3, 0},
}};

int32_t Send(int32_t selector, ChartCommandArguments& args) {
  return SendHostChartCommand(selector, args);
}

}  // namespace

// Type 3 gives kind 2, variant 2. Outside 1 to 8 neither argument is written, so callers set the
// variant to 0 beforehand.
void MapGraphTypeToChartKind(int16_t& type, int16_t& variant) {
  if (type < 1 || type > int16_t(kGraphTypes.size())) return;
  // The variant is read first because the next line overwrites the type that serves as the index.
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
    // The resource begins with the height, then the width. With two windows counted, the left edge
    // lands at 30 and the top at 38 below the title bar offset.
    rect = {0, 0, size[0], size[1]};
    rect = {rect.top + top + kStaggerStepV * staggered + 2, rect.left + kStaggerStepH * (staggered + 1),
            rect.bottom + top + kStaggerStepV * staggered + 2,
            rect.right + kStaggerStepH * (staggered + 1)};
  } else {
    // The stagger count plays no part here. With a client of 600 high from 0 and a top offset of
    // 40, the window spans 50 to 640, and the correction below brings it to 10 to 600.
    const Rect client = GetFrameClientRect();
    const int shift = top + kWindowInset;
    rect = {client.top + shift, client.left + shift, client.bottom - kWindowInset + shift,
            client.right - kWindowInset + shift};
  }
  // A window that reaches past the screen's right or bottom edge is moved back inside.
  const Rect screen = GetFrameClientRect();
  // Capped at 0, the shifts only ever go up or left, and the size stays the same.
  const int dh = std::min(0, screen.right - rect.right), dv = std::min(0, screen.bottom - rect.bottom);
  return {rect.top + dv, rect.left + dh, rect.bottom + dv, rect.right + dh};
}

namespace {

// The variant of the graph type (87) and, for a pie, its data labels (109).
int32_t FinishGraphChart(int32_t area, int32_t made, int16_t kind, int16_t variant) {
  // Zero and negative answers both become 0, so callers have one value to test.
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

}  // namespace

int32_t BuildGraphChart(int32_t area, int16_t graphType, const HostArray& categories,
                        const HostArray& names, const HostArray& values) {
  int16_t kind = graphType, variant = 0;
  MapGraphTypeToChartKind(kind, variant);
  ChartCommandArguments chart{{area, int32_t(kind), int32_t(2), categories, names, values}};
  return FinishGraphChart(area, Send(kNewChartFromArraysSelector, chart), kind, variant);
}

int32_t OpenGraphWindow(int16_t definition, int routine, int16_t graphType,
                        const HostArray& categories, const HostArray& names,
                        const HostArray& values) {
  const ScopedPort port;
  const Rect rect = GraphWindowRect(definition, gGraphWindowsStaggered);
  Window* window = OpenExternalWindow(rect, "", definition, routine);
  if (!window) return 0;
  // Counted only after the window has opened, so a failed attempt uses up no step.
  ++gGraphWindowsStaggered;
  return BuildGraphChart(FindExternalWindow(window), graphType, categories, names, values);
}

int32_t OpenGraphWindowFromHost(int16_t definition, int routine, int16_t graphType, int16_t table,
                                int16_t categoryField, const HostArray& valueFields) {
  const ScopedPort port;
  const Rect rect = GraphWindowRect(definition, gGraphWindowsStaggered);
  Window* window = OpenExternalWindow(rect, "", definition, routine, false);
  if (!window) return 0;
  ++gGraphWindowsStaggered;
  const int32_t area = FindExternalWindow(window);
  int32_t made = 0;
  if (categoryField == 0 || valueFields.count < 1) {
    ChartCommandArguments creation{{area, kCreationFromGraphWindow}};
    // This command answers 0 for success, the reverse of the chart commands, so it is turned into
    // 1 or 0 for the shared test below. The graph type is not used on this path.
    made = Send(kFromHostDataSelector, creation) == 0 ? 1 : 0;
  } else {
    int16_t kind = graphType, variant = 0;
    MapGraphTypeToChartKind(kind, variant);
    ChartCommandArguments fields{
        {area, int32_t(kind), int32_t(2), int16_t(1), table, categoryField, valueFields}};
    made = FinishGraphChart(area, Send(kNewChartFromFieldsSelector, fields), kind, variant);
  }
  // Only the window just opened goes: the process's other windows have nothing to do with it.
  if (made <= 0) {
    CloseExternalWindow(window, false);
    return 0;
  }
  TbxShowWindow(window);
  return made;
}

void SetGraphTitles(int32_t area) {
  ChartCommandArguments reset{{area}};
  // The reset goes first so that the settings after it apply to the new document.
  Send(kResetAreaSelector, reset);
  ChartCommandArguments editing{{area, int16_t(1), int16_t(1)}};
  Send(kSetEditFlagsSelector, editing);
  for (const int16_t option : {1, 2, 3, 6, 9}) {
    ChartCommandArguments hidden{{area, option, int16_t(0)}};
    Send(kSetViewOptionSelector, hidden);
  }
  ChartCommandArguments defaults{{area, int16_t(0), int16_t(-1), int16_t(-1), int16_t(-1)}};
  Send(kSetAreaDefaultsSelector, defaults);
}

}  // namespace zq
