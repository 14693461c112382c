#include "chart/events/area_events.h"

#include <cstring>

#include "chart/documents/field_storage.h"
#include "chart/editor/area_clicks.h"
#include "chart/editor/menu_dispatch.h"
#include "chart/editor/tool_palette.h"
#include "chart/events/area_cursor.h"
#include "chart/events/form_area.h"
#include "chart/documents/save_question.h"
#include "chart/host/host_services.h"
#include "chart/module/chart_entry.h"
#include "platform/graphics/shapes.h"
#include "chart/view/view_layout.h"

// An event of message 1 finds its area by the id in the host's variable; an id that names no
// open area is ignored, except by the create event, which makes one, and the placeholder event,
// which needs none.

namespace zq {
namespace {

void Reply(const ChartEventBlock& block, int32_t reply) { block.event->message = reply; }

void NotifyAndReply(ChartArea& area, const ChartEventBlock& block) {
  if (NotifyEventProcedure(area)) Reply(block, kReplyEventProcedureCalled);
}

void CreateArea(const ChartEventBlock& block) {
  const Str255 name = block.name ? *block.name : Str255();
  ChartArea* area = NewAreaForHost(name, block.rect ? *block.rect : Rect(), *block.event);
  *block.areaVariable = area ? ObjectId(area->id) : 0;
  if (!area) return;
  area->eventCode = AreaEventCode::kCreated;
  NotifyAndReply(*area, block);
}

// The save check of a closing area. An area bound to a field saves itself on deactivation, so a
// form area is asked only when it is bound to none, and without Cancel.
bool MayClose(ChartArea& area, const ChartEvent& event) {
  if (area.displayMode != AreaDisplayMode::kInteractive || !area.settings.savePromptOn) return true;
  if (area.inWindow) return AskToSaveChanges(area, event.message != kCloseWithoutCancel);
  if (!area.modified || (area.tableNumber > 0 && area.fieldNumber > 0)) return true;
  return AskToSaveChanges(area, false);
}

void CloseArea(ChartArea& area, const ChartEventBlock& block) {
  if (!MayClose(area, *block.event)) {
    Reply(block, kReplyCloseCancelled);
    return;
  }
  area.eventCode = AreaEventCode::kClosing;
  NotifyAndReply(area, block);
  const std::unique_ptr<ChartArea> closed = CloseChartDocument(area);
  *block.areaVariable = 0;
}

// The minimum size goes into the message as two 16-bit halves, the height at the lower address.
void AnswerMinimumSize(const ChartEventBlock& block) {
  const int16_t halves[2] = {kAreaMinimumHeight, kAreaMinimumWidth};
  std::memcpy(&block.event->message, halves, sizeof halves);
  block.event->modifiers = kReplyMinimumSize;
}

void Activate(ChartArea& area, const ChartEvent& event) {
  gChart->activeArea = &area;
  if (!area.active) {
    SetAreaActive(area, true);
    if (event.message != 1) area.eventCode = AreaEventCode::kActivated;
  }
}

// A changed area bound to a field stores itself; when that fails it stays pending and tries
// again at its next deactivation.
void Deactivate(ChartArea& area, const ChartEvent& event) {
  if (gChart->activeArea == &area) gChart->activeArea = nullptr;
  if (area.active) {
    SetAreaActive(area, false);
    if (event.message != 1) area.eventCode = AreaEventCode::kDeactivated;
  }
  if (area.modified) IgnoreError(AutoSaveArea(area));
}

void SendToArea(ChartArea& area, int16_t code) {
  ChartEvent event{code, 0};
  ObjectId id = area.id;
  const ChartEventBlock block{&event, &area.hostRect, &area.name, &id};
  DispatchChartEvent(block);
}

// An update draws in the host's port, which the host has made current.
void Redraw(ChartArea& area) {
  area.hostWindowRef = CallHostService80();
  DrawAreaUpdate(area);
}

void HandleAreaEvent(ChartArea& area, const ChartEventBlock& block) {
  const ChartEvent& event = *block.event;
  area.opened = true;
  switch (event.code) {
    case kChartEvent20: Reply(block, kReplyEvent20); return;
    case kChartKeyDown:
    case kChartAutoKey:
      if (!HandleAreaKeyDown(area, event.message, event.modifiers)) Reply(block, kReplyKeyNotTaken);
      return;
    case kChartMouseDown:
      if (gChart) RecordClick(gChart->clicks, uint32_t(event.time), event.where);
      HandleAreaClick(area, !area.editingAllowed, event.where);
      return;
    case kChartActivate: Activate(area, event); return;
    case kChartDeactivate: Deactivate(area, event); return;
    case kChartMinimumSize: AnswerMinimumSize(block); return;
    case kChartCursor: AdjustAreaCursor(area, event.where); return;
    case kChartUpdate: Redraw(area); return;
    default: return;
  }
}

// A print-only area prints its objects band by band as the host asks.
void HandlePrintAreaEvent(ChartArea& area, const ChartEventBlock& block) {
  switch (block.event->code) {
    case kChartUpdate: PrintWholeArea(area); return;
    case kChartBeginPrinting:
      area.printPosition = -1;
      area.printOffset = 0;
      Reply(block, 0);
      return;
    case kChartNextPage: Reply(block, NextPrintPosition(area)); return;
    case kChartPrintPage: PrintAreaPage(area); return;
    default: return;
  }
}

void DispatchToArea(ChartArea& area, const ChartEventBlock& block) {
  const ChartEvent& event = *block.event;
  if (block.rect) {
    const Rect rect = area.inWindow ? block.rect->Inset(-1) : *block.rect;
    if (rect != area.hostRect) {
      const Rect was = area.hostRect;
      area.hostRect = rect;
      if (rect.Width() == was.Width() && rect.Height() == was.Height())
        MoveAreaView(area, rect.TopLeft() - was.TopLeft());
      else
        ResizeAreaView(area);
    }
  }
  area.eventCode = AreaEventCode::kNone;
  if (event.code == kChartClose) {
    CloseArea(area, block);
    return;
  }
  if (area.displayMode == AreaDisplayMode::kInteractive ||
      area.displayMode == AreaDisplayMode::kCompact) {
    if (event.code == kChartMouseDown && gChart->activeArea != &area) {
      if (ChartArea* previous = gChart->activeArea) SendToArea(*previous, kChartDeactivate);
      SendToArea(area, kChartActivate);
      SelectCurrentArea(&area);
    }
    HandleAreaEvent(area, block);
  } else if (area.displayMode == AreaDisplayMode::kPrintOnly) {
    HandlePrintAreaEvent(area, block);
  }
  NotifyAndReply(area, block);
}

}  // namespace

void DispatchChartEvent(const ChartEventBlock& block) {
  if (!block.event) return;
  if (block.event->code == kChartDrawPlaceholder) {
    const Rect rect = block.rect ? *block.rect : Rect();
    const std::string_view name = block.name ? block.name->View() : std::string_view();
    const bool compact = gChart && (gChart->preferences.options & kPreferCompactSmallAreas) &&
                         !RectHoldsAreaDocument(rect);
    if (compact)
      DrawCompactPlaceholder(name, rect);
    else
      DrawAreaPlaceholder(int16_t(block.event->modifiers), name, rect);
    Reply(block, kReplyPlaceholderDrawn);
    return;
  }
  if (!gChart || !block.areaVariable) return;
  if (block.event->code == kChartCreate) {
    CreateArea(block);
    return;
  }
  ChartArea* area = FindChartArea(*block.areaVariable);
  if (!SelectCurrentArea(area)) return;
  DispatchToArea(*area, block);
}

bool RectHoldsAreaDocument(const Rect& rect) {
  return rect.Width() >= kAreaMinimumWidth && rect.Height() >= kAreaMinimumHeight;
}

}  // namespace zq
