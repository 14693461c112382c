#pragma once

#include <cstdint>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/ui/events.h"
#include "platform/ui/menus.h"
#include "shell/plugins/zq_modules.h"

// Whole windows that a plug-in draws and drives; the areas of forms are in forms/plugin_areas.h.

namespace zq {

// Events go to a plug-in through this record, and its answers come back in it.
inline EventRecord gExternalEvent;
// The message that is left there when the area has no plug-in.
inline constexpr uint32_t kNoPluginAnswer = 4444;
inline void StampCurrentEventMessage() { gExternalEvent.message = kNoPluginAnswer; }

// An event as a module gets it, and what a module's answer changes of it.
ZqEvent ToModuleEvent(const EventRecord& event);
void TakeModuleAnswer(const ZqEvent& answer, EventRecord& event);
ZqRect ToModuleRect(const Rect& rect);

inline int gExternalWindowCount = 0;
inline constexpr int kExternalWindowKind = 5;
// The menu of the external windows, in the menu bar of the processes that open them: a separator,
// then one item for each window, in the order in which they opened.
inline constexpr int kExternalWindowsMenuId = 8041;

struct Window;
struct Rect;
// A window that the routine of a plug-in command draws and drives; counted from 1. It opens only
// when the routine accepts it by setting its data, and belongs to the running process. Null when
// it did not open; a hidden one waits for its opener to show it.
Window* OpenExternalWindow(const Rect& bounds, std::string_view title, int definition, int routine,
                           bool visible = true);
// Unless, asked, the routine refuses.
bool CloseExternalWindow(Window* window, bool ask);
// Asks each external window of the process to close; those whose routines refuse stay open.
void CloseExternalWindowsOfProcess(int process);
// After the user resized the window (a mouse-down at kResizedMark): tells its routine.
void ExternalWindowClick(Window* window, const EventRecord& event);
int FindExternalWindow(const Window* window);  // 0 for none
int FindExternalWindowByData(int32_t data);
bool IsExternalWindow(const Window* window);
// The routine's answer comes back in gExternalEvent.
void SendExternalWindowEvent(int index, const EventRecord& event);
// The two flags of window n's area record: the focus and the selection.
std::pair<bool, bool> ExternalWindowFlags(int index);

// Areas (by their routine's data) that wait for an update: the external windows' routines are
// sent one at their next pass when the dependencies have changed since their last.
inline std::vector<int32_t> gPendingAreas;
// The last place of the area in the list, from 1; 0 when it is not there.
int FindPluginArea(int32_t area);
// Adds it unless it is there.
void RegisterPluginArea(int32_t area);

// Each is true when an external window took it. A choice from the menu of the windows brings its
// window to the front.
bool HandleExternalWindowEvent(const EventRecord& event);
bool MenuCommandToExternalWindow(MenuChoice choice);
void KeyToExternalWindow(const EventRecord& event);
void UpdateExternalWindows();

}  // namespace zq
