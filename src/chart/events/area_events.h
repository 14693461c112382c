#pragma once

#include <cstdint>

#include "platform/graphics/geometry.h"
#include "platform/system/id_registry.h"
#include "platform/text/pstring.h"

namespace zq {

struct ChartArea;
struct Menu;

// An event of an area drawn by the host. The message doubles as the reply; for a create event
// the time carries the host's table number (-1: the area lives in a window of its own) and the
// modifiers are 0 for an area that is only printed.
struct ChartEvent {
  int16_t code = 0;
  int32_t message = 0;
  int32_t time = 0;
  Point where;
  uint16_t modifiers = 0;
};

enum ChartEventCode : int16_t {
  kChartIdle = 0,
  kChartMouseDown = 1,
  kChartKeyDown = 3,
  kChartAutoKey = 5,
  kChartUpdate = 6,
  kChartCreate = 16,
  kChartClose = 17,
  kChartCursor = 18,
  kChartEvent20 = 20,
  kChartActivate = 21,
  kChartDeactivate = 22,
  kChartDrawPlaceholder = 26,
  kChartBeginPrinting = 27,
  kChartNextPage = 28,
  kChartPrintPage = 29,
  kChartEditUndo = 30,  // to 35: the Edit menu's undo, cut, copy, paste, clear, select all
  kChartEditCopy = 32,
  kChartApplyHostMenu = 43,
  kChartMinimumSize = 50,
  kChartRefreshLinks = 70,
  kChartHostWindow = 71,
};

// The time of an update event asks for more than a redraw.
inline constexpr int32_t kUpdateRefreshingLinks = 1;
inline constexpr int32_t kUpdateReloadingDocument = 2;
// The modifiers, unsigned, of an update that refreshes the links with their data.
inline constexpr uint16_t kUpdateWithLinkedData = 0x100;
// The corners of the compact placeholder's rounded rectangle.
inline constexpr int kCompactCorner = 12;

// Replies written into the event's message (or, for 50, its modifiers).
enum ChartEventReply : int32_t {
  kReplyPlaceholderDrawn = 102,
  kReplyKeyNotTaken = 112,
  kReplyMinimumSize = 121,
  kReplyCloseCancelled = 122,
  kReplyEventProcedureCalled = 301,
  kReplyEvent20 = 357,
};

// A message of 130 with a close event: close without offering Cancel.
inline constexpr int32_t kCloseWithoutCancel = 130;

// The parameters of the entry's event message.
struct ChartEventBlock {
  ChartEvent* event = nullptr;
  const Rect* rect = nullptr;        // the area in the host's port
  const Str255* name = nullptr;      // the name of the field that the area is bound to
  ObjectId* areaVariable = nullptr;  // the host's variable for the area, written by 16 and 17
};

void DispatchChartEvent(const ChartEventBlock& block);
// The events of an area that the user edits in the host's form (or that draws in a window of its
// own), and of a compact one, which opens its own window when clicked.
void HandleEditableAreaEvent(ChartArea& area, const ChartEventBlock& block);
void HandleCompactAreaEvent(ChartArea& area, const ChartEventBlock& block);
// Tracks a click in the compact placeholder's rounded rectangle, inverted while the mouse is
// inside; true when released inside.
bool TrackCompactClick(ChartArea& area, Point point, const Rect& rect);
// The linked objects asked for again, and with data the linked texts and pictures; a change
// marks the area modified and redraws it.
void RefreshAreaLinks(ChartArea& area, bool withData);
// The host's menu (event 43): its items 1, 3, 4, 5, 6 and 7 enabled as the area's Edit items
// undo, cut, copy, paste, clear and select all are.
void ApplyMenuStateToHostMenu(const ChartArea& area, Menu& hostMenu);

// The host's event procedure, when the area's event code is in its mask and a procedure is set.
// Answers whether the code is in the mask.
bool NotifyEventProcedure(ChartArea& area);

// The placeholder of an area in a form; also drawn without globals.
void DrawAreaPlaceholder(int tableNumber, std::string_view name, const Rect& rect);
void DrawCompactPlaceholder(std::string_view name, const Rect& rect);
bool RectHoldsAreaDocument(const Rect& rect);

}  // namespace zq
