#pragma once

#include <cstdint>
#include <memory>
#include <variant>

#include "chart/events/area_events.h"
#include "chart/host/host_services.h"
#include "chart/module/chart_globals.h"
#include "platform/memory/handle.h"

namespace zq {

// The chart module's one entry. The host sends the messages below with the variable in which it
// keeps the module's globals; the module reaches back only through its host gateway.
enum ChartModuleMessage : int32_t {
  kChartInitialise = -1,
  kChartTerminate = -2,
  kChartAreaEvent = 1,
  kChartOpenAreaItemPicture = -6,
  kChartFileItemPicture = -5,
  kChartBlobItemPicture = -4,
  kChartFirstCommand = 2,
  kChartLastCommand = 32767,
};

// Results of the initialise message.
enum ChartStartResult : int32_t {
  kChartReady = 0,
  kChartHostTooOld = 3,
  kChartLowMemory = 4,
  kChartFeatureMissing = 5,
};

// The argument list of a chart command; the chart engine defines it.
struct ChartCommandArguments;

// What the entry answers besides its own result: a number, or a picture that the caller owns.
// For a published item's picture the caller puts the item's key here; the answer is the picture,
// or a value of -1 when no item has that key (0 and no picture when nothing could be made).
struct ChartCallResult {
  int32_t value = 0;
  RawHandle picture;
  PublishedItemKey itemKey;
};

// Where a published item's picture comes from: an open area (its id), a chart document file
// open for reading (its reference number), or a chart blob.
struct PublishedPictureSource {
  int32_t reference = 0;
  RawHandle blob;
};

using ChartCallParameters =
    std::variant<std::monostate, ChartEventBlock, ChartCommandArguments*, PublishedPictureSource>;
using ChartGlobalsVariable = std::unique_ptr<ChartModuleGlobals>;

int32_t DispatchChartModuleCall(int32_t message, const ChartCallParameters& parameters,
                                ChartGlobalsVariable& globals, ChartCallResult* result);

// The program's variable for the module's globals, which its callers (the language's chart routine
// and the drawing of chart areas in forms) pass. No one sends the initialise message in this
// program, so it stays empty and only the placeholders of forms are drawn.
inline ChartGlobalsVariable gHostChartGlobals;
// One command with the program's globals; the result's value comes back, a picture is freed.
int32_t SendHostChartCommand(int32_t selector, ChartCommandArguments& args);

// The chart engine runs the command selectors; it installs itself here. With no engine, a
// command does nothing.
using ChartCommandProcedure = void (*)(int32_t selector, ChartCommandArguments* arguments,
                                       ChartCallResult* result);
inline ChartCommandProcedure gExecuteChartCommand = nullptr;

// The picture of a published item of an open area (-6), of a document file (-5) or of a blob
// (-4), drawn at 100 %. A file or blob is read into a temporary area that is freed afterwards.
void DispatchPublishedPictureMessage(int32_t message, const PublishedPictureSource& source,
                                     ChartCallResult& result);

// Start-up and its end, as the initialise and terminate messages run them.
int32_t InitChartModule();
void TerminateChartModule();

// A new area for the host's create event, or null.
ChartArea* NewAreaForHost(const Str255& name, const Rect& rect, const ChartEvent& event);
// Closes the area's document and window and takes it out of the list; the caller frees it.
std::unique_ptr<ChartArea> CloseChartDocument(ChartArea& area);

}  // namespace zq
