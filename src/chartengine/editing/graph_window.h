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

// The same for a chart of the host's table: from its category field and value fields (command
// 26), or, when either is missing, from the host's data by the creation routine (command 500).
// The window opens hidden and is shown only once it holds a chart; when none could be made it
// closes again. The chart's reference (1 for one made by the creation routine), or 0.
int32_t OpenGraphWindowFromHost(int16_t definition, int routine, int16_t graphType, int16_t table,
                                int16_t categoryField, const HostArray& valueFields);

// Readies the area of a graph window: a new document (4), drawn offscreen outside the plain view
// (25), without menu strip, chart button, tool strip, scroll bars or rulers (24, five times), its
// kind-change alert off (105).
void SetGraphTitles(int32_t area);

}  // namespace zq
