#include "platform/ui/traps.h"

#include "platform/ui/internal/layer.h"
#include "platform/ui/menus.h"

namespace zq {

constexpr TrapTable kLayerTraps{
    .waitNextEvent = layer::WaitNextEvent,
    .getNextEvent = layer::GetNextEvent,
    .eventAvail = layer::EventAvail,
    .stillDown = layer::StillDown,
    .waitMouseUp = layer::WaitMouseUp,
    .getKeys = layer::GetKeys,
    .systemTask = layer::SystemTask,
    .newWindow = layer::NewWindow,
    .newCWindow = layer::NewWindow,
    .closeWindow = layer::CloseWindow,
    .showWindow = layer::ShowWindow,
    .hideWindow = layer::HideWindow,
    .selectWindow = layer::SelectWindow,
    .frontWindow = layer::FrontWindow,
    .beginUpdate = layer::BeginUpdate,
    .endUpdate = layer::EndUpdate,
    .invalRect = layer::InvalRect,
    .invalRgn = layer::InvalRgn,
    .drawMenuBar = layer::DrawMenuBar,
    .hiliteMenu = layer::HiliteMenu,
    .setCursor = layer::SetCursor,
    .modalDialog = layer::ModalDialog,
    .trackControl = layer::TrackControl,
};

constinit TrapTable gTraps = kLayerTraps;

bool TbxWaitNextEvent(EventMask mask, EventRecord& event, Ticks sleep) {
  return gTraps.waitNextEvent(mask, event, sleep);
}
bool TbxGetNextEvent(EventMask mask, EventRecord& event) {
  return gTraps.getNextEvent(mask, event);
}
bool TbxEventAvail(EventMask mask, EventRecord& event) { return gTraps.eventAvail(mask, event); }
bool TbxStillDown() { return gTraps.stillDown(); }
bool TbxWaitMouseUp() { return gTraps.waitMouseUp(); }
KeyMap TbxGetKeys() { return gTraps.getKeys(); }
void TbxSystemTask() { gTraps.systemTask(); }

Window* TbxNewWindow(const WindowSpec& spec) { return gTraps.newWindow(spec); }
Window* TbxNewCWindow(const WindowSpec& spec) { return gTraps.newCWindow(spec); }
void TbxCloseWindow(Window* window) {
  if (IsLiveWindow(window)) gTraps.closeWindow(window);
}
void TbxShowWindow(Window* window) {
  if (IsLiveWindow(window)) gTraps.showWindow(window);
}
void TbxHideWindow(Window* window) {
  if (IsLiveWindow(window)) gTraps.hideWindow(window);
}
void TbxSelectWindow(Window* window) {
  if (IsLiveWindow(window)) gTraps.selectWindow(window);
}
Window* TbxFrontWindow() { return gTraps.frontWindow(); }

void TbxBeginUpdate(Window* window) {
  if (IsLiveWindow(window)) gTraps.beginUpdate(window);
}
void TbxEndUpdate(Window* window) {
  if (IsLiveWindow(window)) gTraps.endUpdate(window);
}
void TbxInvalRect(const Rect& rect) { gTraps.invalRect(rect); }
void TbxInvalRgn(const Region& region) { gTraps.invalRgn(region); }

void TbxDrawMenuBar() { gTraps.drawMenuBar(); }
void TbxHiliteMenu(int id) { gTraps.hiliteMenu(id); }
void TbxSetCursor(const Cursor& cursor) { gTraps.setCursor(cursor); }
int TbxModalDialog(const ModalFilter& filter) { return gTraps.modalDialog(filter); }
int TbxTrackControl(Control* control, Point start, const ControlAction& action) {
  return control ? gTraps.trackControl(control, start, action) : kNoPart;
}

}  // namespace zq
