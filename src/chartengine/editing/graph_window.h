#pragma once

#include <cstdint>

#include "chartengine/commands/command_arguments.h"
#include "platform/graphics/geometry.h"

// A window of the program that holds a chart, made as a client of the chart module would make it:
// the window from a 'WNDX' resource, then the chart by command selectors through the module's
// entry with the host's globals.

namespace zq {

// The graph windows opened so far, each placed a step further down and right.
inline int gGraphWindowsStaggered = 0;

// Graph types 1 to 8 become a chart kind and a variant; other types are left as they are.
void MapGraphTypeToChartKind(int16_t& type, int16_t& variant);

// Where the next graph window goes: the resource's height and width, staggered by the windows
// already open, or else the frame's client rectangle less 10 pixels; moved back on the screen.
Rect GraphWindowRect(int16_t definition, int staggered);

// Builds a chart of the graph type in the area (command 27), then sets its variant (87) and, for
// a pie, its data labels (109). The new chart's reference, or none.
int32_t BuildGraphChart(int32_t area, int16_t graphType, const HostArray& categories,
                        const HostArray& names, const HostArray& values);

// Opens the window through the plug-in routine and builds the chart in it; the chart's
// reference, or 0 when the window or the chart could not be made.
int32_t OpenGraphWindow(int16_t definition, int routine, int16_t graphType,
                        const HostArray& categories, const HostArray& names,
                        const HostArray& values);

}  // namespace zq
