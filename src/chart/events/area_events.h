#pragma once

#include <cstdint>

#include "platform/graphics/geometry.h"
#include "platform/system/id_registry.h"
#include "platform/text/pstring.h"

namespace zq {

struct ChartArea;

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
  kChartMinimumSize = 50,
};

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
  const Rect* rect = nullptr;       // the area in the host's port
  const Str255* name = nullptr;     // the name of the field that the area is bound to
  ObjectId* areaVariable = nullptr;  // the host's variable for the area, written by 16 and 17
};

void DispatchChartEvent(const ChartEventBlock& block);

// The host's event procedure, when the area's event code is in its mask and a procedure is set.
// Answers whether the code is in the mask.
bool NotifyEventProcedure(ChartArea& area);

// The placeholder of an area in a form; also drawn without globals.
void DrawAreaPlaceholder(int tableNumber, std::string_view name, const Rect& rect);
void DrawCompactPlaceholder(std::string_view name, const Rect& rect);
bool RectHoldsAreaDocument(const Rect& rect);

}  // namespace zq
