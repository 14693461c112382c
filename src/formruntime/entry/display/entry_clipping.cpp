/*
 * Decides where drawing in an entry's window lands, by setting the form offset, the clip and the
 * process's drawing rectangle together for the form or for one subform row. Scope objects save
 * these values and put them back. Clips for the form, a row, the current object or the current
 * subform are kept within the entry's own areas.
 */
#include "formruntime/entry/display/entry_clipping.h"

#include "formruntime/entry/display/info_band.h"
#include "formruntime/entry/records/record_sync.h"
#include "forms/looks/look.h"
#include "platform/ui/windows.h"
#include "shell/process/process.h"
#include "shell/process/process_hooks.h"
#include "shell/windows/program_window.h"

namespace zq {
namespace {

// Other processes draw their own forms while this one follows the mouse.
const PerProcessGlobal kOffsetHIsPerProcess(gFormOffsetH, PerProcessGlobal::kZeroed);
const PerProcessGlobal kOffsetVIsPerProcess(gFormOffsetV, PerProcessGlobal::kZeroed);

constexpr int kObjectFrameWidth = 3;

}  // namespace

ScopedEntryWindow::ScopedEntryWindow(const EntryState& state)
    : port_(state.window), window_(gCurrentWindow, state.window) {}

ScopedDrawingLevel::ScopedDrawingLevel() : drawingRect_(gCurrentProcess->drawingRect) {}

ScopedDrawingLevel::~ScopedDrawingLevel() {
  // `offset_` was read when the object was made, so make it before any change of level. The clip
  // goes back after this body, when `clip_` is destroyed.
  SetFormOffset(offset_);
  gCurrentProcess->drawingRect = drawingRect_;
}

void SetFormOffset(Point offset) {
  gFormOffsetH = offset.h;
  gFormOffsetV = offset.v;
}

void UseFormLevel(const EntryState& state) {
  SetFormOffset(-state.drawOffset);
  gCurrentProcess->drawingRect = state.FormArea();
  TbxClipRect(state.FormArea());
}

void UseRowLevel(const EntryState& state, const SubformArea& area, int row) {
  const Rect frame = state.ToWindow(area.object->rect);
  SetFormOffset(area.RowOrigin(frame, row));
  // The part of a row that is scrolled out of the content is cut off here, and the clip below
  // takes over the same rectangle.
  gCurrentProcess->drawingRect = area.RowBand(frame, row).Intersection(state.contentRect);
  TbxClipRect(gCurrentProcess->drawingRect);
}

void ClipToSubformRow(const EntryState& state, const SubformArea* area) {
  area ? UseRowLevel(state, *area, CurrentSubformRow(state, *area)) : UseFormLevel(state);
}

Rect CurrentObjectRect(EntryState& state) {
  if (!state.currentObject) return {};
  const SubformArea* area = state.CurrentArea();
  if (!area) return state.ToWindow(state.currentObject->rect);
  const Rect frame = state.ToWindow(area->object->rect);
  // Objects in a subform are placed relative to their row: a left edge of 10 in a row that starts
  // at 100 gives 110.
  return state.currentObject->rect.Moved(area->RowOrigin(frame, CurrentSubformRow(state, *area)));
}

void ClipToCurrentObject(EntryState& state) {
  if (!state.currentObject) return;
  // Grown by the frame first, then cut: 10 to 50 becomes 7 to 53. In a subform the rows' rectangle
  // limits it further, so the frame cannot spill over its edge.
  Rect clip = CurrentObjectRect(state).Inset(-kObjectFrameWidth).Intersection(state.contentRect);
  if (const SubformArea* area = state.CurrentArea()) {
    clip = clip.Intersection(area->RowsRect(state.ToWindow(area->object->rect)));
  }
  TbxClipRect(clip);
}

void ClipToCurrentSubform(const EntryState& state) {
  if (!state.currentSubform) return;
  TbxClipRect(state.ToWindow(state.currentSubform->rect).Intersection(state.contentRect));
}

ScopedEditColours::ScopedEditColours(const EntryState& state) {
  // Without a current object, look number 0 is used.
  const int look = state.currentObject ? state.currentObject->lookNumber : 0;
  ApplyColors(state.editForeColor, state.editBackColor, LookProcForNumber(look));
}

void SetEntryOrigin(const EntryState& state) {
  // A negative origin moves the content down and right: with a band 24 high, vertical 0 lies 24
  // below the window's top.
  const Point origin{-state.scrollH, -InfoBandHeight(state)};
  if (TbxGetPort()->portRect.TopLeft() != origin) TbxSetOrigin(origin.h, origin.v);
}

void InvalidateEntryWindow(const EntryState& state) {
  // TbxInvalRect works on the current port, so the entry's window has to be made current first.
  const ScopedPort port(state.window);
  TbxInvalRect(state.window->portRect);
}

}  // namespace zq
