#pragma once

#include "platform/ui/controls.h"
#include "platform/ui/cursors.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/events.h"
#include "platform/ui/windows.h"

namespace zq {

// The routines that the program may replace. Each Tbx routine of the same name calls through
// gTraps, and so do the layer's own dialogs and tracking loops. A replacement reaches the layer's
// version through kLayerTraps.
struct TrapTable {
  bool (*waitNextEvent)(EventMask mask, EventRecord& event, Ticks sleep);
  bool (*getNextEvent)(EventMask mask, EventRecord& event);
  bool (*eventAvail)(EventMask mask, EventRecord& event);
  bool (*stillDown)();
  bool (*waitMouseUp)();
  KeyMap (*getKeys)();
  void (*systemTask)();

  Window* (*newWindow)(const WindowSpec& spec);
  Window* (*newCWindow)(const WindowSpec& spec);
  void (*closeWindow)(Window* window);
  void (*showWindow)(Window* window);
  void (*hideWindow)(Window* window);
  void (*selectWindow)(Window* window);
  Window* (*frontWindow)();

  void (*beginUpdate)(Window* window);
  void (*endUpdate)(Window* window);
  void (*invalRect)(const Rect& rect);
  void (*invalRgn)(const Region& region);

  void (*drawMenuBar)();
  void (*hiliteMenu)(int id);
  void (*setCursor)(const Cursor& cursor);
  int (*modalDialog)(const ModalFilter& filter);
  int (*trackControl)(Control* control, Point start, const ControlAction& action);
};

extern const TrapTable kLayerTraps;
extern TrapTable gTraps;

}  // namespace zq
