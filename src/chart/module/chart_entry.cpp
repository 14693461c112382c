#include "chart/module/chart_entry.h"

#include "chart/documents/field_storage.h"
#include "chart/events/form_area.h"
#include "chart/host/host_services.h"
#include "chart/host/module_alerts.h"
#include "chart/module/module_resources.h"
#include "chart/module/new_area.h"
#include "chart/view/view_layout.h"
#include "platform/graphics/port.h"
#include "platform/memory/memory.h"
#include "platform/system/scoped.h"

// The entry keeps the module's globals current for the length of a call, counts nested calls and
// gives an outer call its current area back when an inner one (made from the host's event
// procedure, say) has changed it.

namespace zq {
namespace {

// Start-up in its order; a refusal returns at once, before anything is allocated.
class ModuleStart {
 public:
  int32_t Run() {
    ResetModuleGlobals();
    InitEnvironmentFlags();
    const HostInfo host = InitHostInfo();
    gChart->hostVersion = host.version;
    gChart->hostDocuments = host.documentsByHost;
    if (host.version < kOldestHostVersion) return kChartHostTooOld;
    InitModuleGlobals(*gChart);
    LoadModuleSettings(*gChart);
    LoadChartMenus(*gChart);
    gChart->commandsOn = true;
    InitTemplateArea();
    return kChartReady;
  }

 private:
  static void InitEnvironmentFlags() {
    gChart->started = true;
    gChart->hasColour = true;
    gChart->mode = 0;
    gChart->decimalChar = '.';
    gChart->dateOrder = 0;
    GetScreenRectIntoGlobals(*gChart);
  }

  // The template area holds the defaults that areas made by the commands start from; its event
  // mask and event procedure go to every new area.
  static void InitTemplateArea() { gChart->templateArea = NewAreaFromTemplate(); }
};

void DispatchMessage(int32_t message, const ChartCallParameters& parameters,
                     ChartCallResult* result) {
  if (message == kChartAreaEvent) {
    if (const auto* block = std::get_if<ChartEventBlock>(&parameters)) DispatchChartEvent(*block);
  } else if (message >= kChartOpenAreaItemPicture && message <= kChartBlobItemPicture) {
    const auto* source = std::get_if<PublishedPictureSource>(&parameters);
    if (source && result) DispatchPublishedPictureMessage(message, *source, *result);
  } else if (message >= kChartFirstCommand && message <= kChartLastCommand) {
    if (!gChart->commandsOn) return;
    // Only for the length of the command: the user's next edits report their errors again.
    const ScopedValue commands(gChart->mode, kChartModeCommands);
    auto* const* arguments = std::get_if<ChartCommandArguments*>(&parameters);
    if (gExecuteChartCommand)
      gExecuteChartCommand(message, arguments ? *arguments : nullptr, result);
  }
}

// Without globals only the placeholder of a form's area can be drawn.
void DispatchWithoutGlobals(int32_t message, const ChartCallParameters& parameters) {
  const auto* block = std::get_if<ChartEventBlock>(&parameters);
  if (message == kChartAreaEvent && block && block->event &&
      block->event->code == kChartDrawPlaceholder)
    DispatchChartEvent(*block);
}

}  // namespace

int32_t DispatchChartModuleCall(int32_t message, const ChartCallParameters& parameters,
                                ChartGlobalsVariable& globals, ChartCallResult* result) {
  const ScopedValue restoreGlobals(gChart, globals.get());
  if (message == kChartInitialise) {
    globals = std::make_unique<ChartModuleGlobals>();
    gChart = globals.get();
    gChart->savedPort = TbxGetPort();
    const int32_t started = InitChartModule();
    if (started != kChartReady) globals.reset();
    return started;
  }
  if (!gChart) {
    DispatchWithoutGlobals(message, parameters);
    return 0;
  }
  gChart->savedPort = TbxGetPort();
  if (message == kChartTerminate) {
    TerminateChartModule();
    globals.reset();
    return 0;
  }
  ChartModuleGlobals& chart = *gChart;
  ++chart.callDepth;
  // By its id: the nested call may have closed the area, and another may stand at its address.
  const ObjectId current = chart.currentArea ? ObjectId(chart.currentArea->id) : ObjectId{};
  DispatchMessage(message, parameters, result);
  if (chart.callDepth > 1 && current) SelectCurrentArea(FindChartArea(current));
  --chart.callDepth;
  return 0;
}

int32_t SendHostChartCommand(int32_t selector, ChartCommandArguments& args) {
  ChartCallResult result;
  result.value = 0;
  DispatchChartModuleCall(selector, &args, gHostChartGlobals, &result);
  if (result.picture) TbxDisposeHandle(result.picture);
  return result.value;
}

int32_t InitChartModule() { return ModuleStart().Run(); }

void TerminateChartModule() {
  bool changesLost = false;
  while (!gChart->areas.empty()) {
    ChartArea* area = gChart->areas.back().get();
    if (area != gChart->templateArea && area->modified) changesLost = true;
    SelectCurrentArea(area);
    RemoveAreaFromModuleList(area);
  }
  gChart->currentArea = gChart->activeArea = gChart->templateArea = nullptr;
  if (changesLost) ShowModuleMessage(nullptr, kUnsavedAreasAlert, kUnsavedAreasMessage);
  DisposeModuleMenus(*gChart);
}

ChartArea* NewAreaForHost(const Str255& name, const Rect& rect, const ChartEvent& event) {
  const bool inWindow = event.time == -1;
  if (!inWindow && name.empty()) return nullptr;
  auto area = std::make_unique<ChartArea>();
  if (event.modifiers == 0)
    area->displayMode = AreaDisplayMode::kPrintOnly;
  else if (!inWindow && (gChart->preferences.options & kPreferCompactSmallAreas) &&
           !RectHoldsAreaDocument(rect))
    area->displayMode = AreaDisplayMode::kCompact;
  area->options.inWindow = inWindow;
  area->tableNumber = int16_t(event.time);
  area->fieldNumber = -1;
  area->hostPort = gChart->savedPort;
  area->name = name;
  area->hostRect = inWindow ? rect.Inset(-1) : rect;
  area->sizeBoxShown = !inWindow;
  InitAreaView(*area);
  area->settings.saveFormat = gChart->preferences.saveFormat;
  LoadInitialDocument(*area, true);
  if (const ChartArea* model = gChart->templateArea) {
    area->eventMask = model->eventMask;
    area->eventProcName = model->eventProcName;
  }
  ChartArea* made = AddAreaToModuleList(std::move(area));
  SelectCurrentArea(made);
  return made;
}

std::unique_ptr<ChartArea> CloseChartDocument(ChartArea& area) {
  return RemoveAreaFromModuleList(&area);
}

}  // namespace zq
