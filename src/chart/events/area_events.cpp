#include "chart/events/area_events.h"

#include <array>
#include <cstring>
#include <optional>
#include <utility>

#include "chart/documents/field_storage.h"
#include "chart/documents/file_menu.h"
#include "chart/documents/save_question.h"
#include "chart/editor/area_clicks.h"
#include "chart/editor/area_window.h"
#include "chart/editor/chart_menus.h"
#include "chart/editor/mask_bits.h"
#include "chart/editor/menu_dispatch.h"
#include "chart/editor/tool_palette.h"
#include "chart/events/area_cursor.h"
#include "chart/events/form_area.h"
#include "chart/host/host_services.h"
#include "chart/links/linked_data.h"
#include "chart/links/published_items.h"
#include "chart/module/chart_entry.h"
#include "chart/module/chart_globals.h"
#include "chart/objects/clipboard.h"
#include "chart/objects/selection.h"
#include "chart/objects/undo.h"
#include "chart/text/text_records.h"
#include "chart/view/form_scroll_bars.h"
#include "chart/view/view_layout.h"
#include "chart/window/busy_cursor.h"
#include "platform/graphics/port.h"
#include "platform/graphics/port_guards.h"
#include "platform/graphics/shapes.h"
#include "platform/ui/controls.h"
#include "platform/ui/scrap.h"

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
  if (area.options.inWindow) return AskToSaveChanges(area, event.message != kCloseWithoutCancel);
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

// An update draws in the host's port, which the host has made current. Its time asks for more
// first: 1 the links refreshed (their data too when the modifiers, unsigned, reach 0x100), 2 the
// area's first document loaded again.
void Redraw(ChartArea& area, const ChartEvent& event) {
  area.hostWindowRef = HostCurrentWindow();
  CheckScreenChange(area);
  BeginBusyCursor(area);
  if (event.time == kUpdateRefreshingLinks)
    RefreshAreaLinks(area, event.modifiers >= kUpdateWithLinkedData);
  else if (event.time == kUpdateReloadingDocument)
    LoadInitialDocument(area, false);
  DrawAreaUpdate(area);
  EndBusyCursor(area);
  RestoreAreaAfterUpdate(area);
}

// Events 30 to 35 are the Edit menu's undo, cut, copy, paste, clear and select all.
constexpr std::array<int, 6> kEditCommandItems = {
    kEditUndoItem, kEditCutItem, kEditCopyItem, kEditPasteItem, kEditClearItem, kEditSelectAllItem};

// The host's window reference in the time of event 71: a form area's scroll bars show only while
// it is the area's window.
void ShowScrollBarsFor(ChartArea& area, int32_t window) {
  if (area.hostWindowRef == 0 || !HasFormScrollBars(area) || area.ownWindow) return;
  if (window == area.hostWindowRef)
    RestoreFormScrollBars(area);
  else
    HideFormScrollBars(area);
}

// The selection's text being typed blinks its caret; the rest is the tool band's hover.
void IdleArea(ChartArea& area) {
  if (area.editedText)
    if (TextData* text = std::get_if<TextData>(&area.editedText->data)) {
      const ScopedClip clip;
      ClipToAreaView(area);
      IdleTextRecord(text->text.get());
    }
  TrackAreaHover(area);
}

}  // namespace

void HandleEditableAreaEvent(ChartArea& area, const ChartEventBlock& block) {
  const ChartEvent& event = *block.event;
  // An area that is not editable, or draws in a window of its own, only shows and scrolls.
  const bool editsHere = area.options.editingAllowed && !area.options.inWindow;
  switch (event.code) {
    case kChartIdle:
      if (area.active) IdleArea(area);
      return;
    case kChartKeyDown:
    case kChartAutoKey:
      if (!editsHere || !HandleAreaKeyDown(area, event.message, event.modifiers))
        Reply(block, kReplyKeyNotTaken);
      return;
    case kChartMouseDown:
      if (gChart) RecordClick(gChart->clicks, uint32_t(event.time), event.where);
      HandleAreaClick(area, !editsHere, event.where);
      return;
    case kChartUpdate: Redraw(area, event); return;
    case kChartCursor:
      if (area.active)
        AdjustAreaCursor(area, event.where);
      else
        EndBusyCursor(area);
      return;
    case kChartActivate: Activate(area, event); return;
    case kChartDeactivate: Deactivate(area, event); return;
    case kChartBeginPrinting:
    case kChartNextPage:
    case kChartPrintPage: Reply(block, 0); return;
    case kChartMinimumSize: AnswerMinimumSize(block); return;
    case kChartApplyHostMenu:
      if (area.active)
        if (Menu* menu = FindById<Menu>(event.message)) ApplyMenuStateToHostMenu(area, *menu);
      return;
    case kChartRefreshLinks: RefreshAreaLinks(area, true); return;
    case kChartHostWindow: ShowScrollBarsFor(area, event.time); return;
    default:
      if (event.code >= kChartEditUndo &&
          event.code < kChartEditUndo + int(kEditCommandItems.size())) {
        if (editsHere || event.code == kChartEditCopy)
          DoEditMenuItem(area, kEditCommandItems[size_t(event.code - kChartEditUndo)]);
      }
      return;
  }
}

void HandleCompactAreaEvent(ChartArea& area, const ChartEventBlock& block) {
  const ChartEvent& event = *block.event;
  switch (event.code) {
    case kChartMouseDown:
      if (TrackCompactClick(area, event.where, area.hostRect)) {
        area.active = true;
        area.marks.Add(AreaMark::kOpenRequested);
      }
      return;
    case kChartKeyDown:
    case kChartAutoKey: Reply(block, kReplyKeyNotTaken); return;
    case kChartUpdate:
      area.hostWindowRef = HostCurrentWindow();
      DrawCompactPlaceholder(area.name.View(), area.hostRect);
      return;
    case kChartCursor: EndBusyCursor(area); return;
    case kChartActivate: Activate(area, event); return;
    case kChartDeactivate: Deactivate(area, event); return;
    case kChartBeginPrinting:
    case kChartNextPage:
    case kChartPrintPage: Reply(block, 0); return;
    case kChartMinimumSize: AnswerMinimumSize(block); return;
    default: return;
  }
}

void RefreshAreaLinks(ChartArea& area, bool withData) {
  bool changed = withData && RefreshLinkedData(area, false, area.objects);
  changed = RefreshLinkedObjects(area, area.objects) || changed;
  if (!changed) return;
  MarkAreaModified(area);
  RecomputeSelectionBounds(area);
  InvalAreaContent(area);
}

void ApplyMenuStateToHostMenu(const ChartArea& area, Menu& hostMenu) {
  // The host's items 1, 3, 4, 5, 6 and 7 follow the module's Edit items 1, 3, 4, 5, 6 and 9.
  constexpr std::array<std::pair<int, int>, 6> kHostToEdit = {{{1, kEditUndoItem},
                                                               {3, kEditCutItem},
                                                               {4, kEditCopyItem},
                                                               {5, kEditPasteItem},
                                                               {6, kEditClearItem},
                                                               {7, kEditSelectAllItem}}};
  const uint32_t enabled = area.menus.entries[kChartEditMenu].enabled;
  for (const auto& [hostItem, editItem] : kHostToEdit) {
    if (TestWordBit(enabled, editItem))
      TbxEnableItem(&hostMenu, hostItem);
    else
      TbxDisableItem(&hostMenu, hostItem);
  }
}

bool TrackCompactClick(ChartArea&, Point, const Rect& rect) {
  const auto invert = [&] { TbxInvertRoundRect(rect, kCompactCorner, kCompactCorner); };
  bool inside = true;
  invert();
  while (TbxStillDown()) {
    const bool now = rect.Contains(TbxGetMouse());
    if (now != inside) {
      inside = now;
      invert();
    }
    TbxSystemTask();
  }
  if (inside) invert();
  return rect.Contains(TbxGetMouse());
}

namespace {

void ClipToPortRect() {
  if (Port* port = TbxGetPort()) TbxClipRect(port->portRect);
}

// The work that an event asked for, done once it has been handled.
void FinishAreaEvent(ChartArea& area, const ChartEvent& event) {
  if (area.marks.Take(AreaMark::kOpenRequested) && !area.ownWindow && !area.options.inWindow) {
    const bool notice = HostWantsDrawNotice();
    if (notice) HostDrawNotice(false);
    OpenAreaInOwnWindow(area);
    RunAreaEventLoop(area);
    CloseAreaOwnWindow(area);
    if (notice) HostDrawNotice(true);
  }
  if (area.changeMask != 0) {
    if (!area.publishedItems.empty()) NoteChangedPublishedItems(area);
    area.changeMask = 0;
  }
  if (area.publishedItemsChanged) NotifyChangedPublishedItems(area);
  if (event.code != kChartIdle) ClipToPortRect();
  area.FinishEvent();
}

// Drops the private clipboard when another program has put something on the desktop's.
void FollowDesktopClipboard() {
  if (!gChart) return;
  ChartClipboard& clipboard = gChart->clipboard;
  if (clipboard.scrapCount != TbxInfoScrap().changeCount) ClearPrivateClipboard(clipboard);
}

void HandleAreaEvent(ChartArea& area, const ChartEventBlock& block) {
  const ChartEvent& event = *block.event;
  // The first event titles the area: its field's name, or a new in-window area's "New" title.
  if (area.TakeFirstEvent()) SetAreaWindowTitle(area, !area.documentName.empty());
  if (event.code == kChartEvent20) {
    Reply(block, kReplyEvent20);
    return;
  }
  FollowDesktopClipboard();
  if (area.displayMode == AreaDisplayMode::kCompact)
    HandleCompactAreaEvent(area, block);
  else
    HandleEditableAreaEvent(area, block);
  FinishAreaEvent(area, event);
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
    const Rect rect = area.options.inWindow ? block.rect->Inset(-1) : *block.rect;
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
  // The host's clip is its own again when the event has been handled.
  std::optional<ScopedClip> clip;
  if (TbxGetPort()) clip.emplace();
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
