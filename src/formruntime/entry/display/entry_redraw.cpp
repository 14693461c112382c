/*
 * Draws an entry's window, in answer to an update event or directly after a scroll. An update of
 * the entry's own window goes through UpdateEntryWindow, which brackets the drawing between begin
 * and end of update; one for another window is passed on or noted for later. Both ways of drawing
 * meet in RedrawEntryWindow, where the text edit, object scroll bars and lists are brought to
 * drawOffset before the page, focus mark, controls and band are drawn. ScrollObjectIntoView sets
 * drawOffset and then redraws through the same function.
 */
#include "formruntime/entry/display/entry_redraw.h"

#include <algorithm>

#include "formruntime/entry/display/entry_clipping.h"
#include "formruntime/entry/display/entry_geometry.h"
#include "formruntime/entry/display/info_band.h"
#include "formruntime/entry/display/page_drawing.h"
#include "formruntime/entry/entry_process.h"
#include "formruntime/entry/methods/area_objects.h"
#include "formruntime/entry/page/object_scroll_bars.h"
#include "formruntime/entry/records/record_sync.h"
#include "formruntime/entry/window_events.h"
#include "platform/graphics/shapes.h"
#include "platform/ui/controls.h"
#include "platform/ui/windows.h"
#include "shell/windows/clipboard_window.h"
#include "shell/windows/window_chrome.h"
#include "storage/structure/field_array.h"

namespace zq {
namespace {

// What is left above an object that is scrolled into view, and to its left where there is room.
constexpr int kScrollMargin = 10;
constexpr int kWideScrollMargin = 80;
// An object that nearly fills the window is not scrolled for the sake of its far edge.
constexpr int kLeastSpareRoom = 20;

void DrawEntryWindow(EntryState& state) {
  RefreshEntryRecord(state);
  RedrawEntryWindow(state);
  TbxClipRect(state.window->portRect);
  // The form's content begins at 0, so the part of the window at negative horizontal coordinates
  // is cleared separately.
  if (state.windowRect.left < 0 && !state.scrollsHorizontally) {
    TbxEraseRect({state.windowRect.top, state.windowRect.left, state.windowRect.bottom, 0});
  }
  if (state.showOptions.hasScrollBars && state.window->windowKind != kModalWindowKind)
    DrawGrowBox();
}

void UpdateOtherWindow(EventRecord& event) {
  if (event.window == gClipboardWindow) return DrawClipboardWindow();
  if (ForwardToWindowEntry(event.window, event)) return;
  // A waiting entry does not draw now. The flag records that it still has to, because the empty
  // update below clears the window's update region; UpdateEntryWindow takes the flag back.
  if (EntryState* waiting = EntryOfProcessWindow(event.window)) waiting->updatePending = true;
  // Left as it is, the update would come again at once.
  TbxBeginUpdate(event.window);
  TbxEndUpdate(event.window);
}

// The looks of these kinds show the focus themselves.
bool ShowsOwnFocus(const FormObjectRecord& object) {
  using enum VariableObjectKind;
  return IsAreaObject(&object) ||
         object.Is(kButton, kDefaultButton, kRadioButton, kCheckBox, kDropDownList, kDropDownMenu);
}

bool IsBooleanField(EntryState& state, const FormObjectRecord& object) {
  if (!object.AsField()) return false;
  const auto* field =
      LocateBoundField(LevelOf(state, state.CurrentArea()), *object.AsField()).descriptor;
  return field && field->type == FieldType::kBoolean;
}

void DrawListFocusFrame(const Rect& rect) {
  const ScopedPen pen(PenState{});
  const ScopedColours colours(PortColours{});
  // A negative inset puts the frame one pixel outside the list, clear of its contents.
  TbxFrameRect(rect.Inset(-1));
}

// The scroll position that shows an object, given in form coordinates.
Point ScrollToShow(const Rect& object, const Rect& view, Point scroll) {
  // An object from 250 to 270 in a view from 0 to 200 at scroll 0 has its top outside, so the
  // vertical scroll becomes 240 and the object stands 10 below the top edge.
  const Rect shown = object.Moved(-scroll);
  const bool topShows = shown.top >= view.top && shown.top <= view.bottom;
  const bool leftShows = shown.left >= view.left && shown.left <= view.right;
  const bool cornerShows = topShows && leftShows;
  // In a view 200 high, a cut bottom edge counts just for objects less than 180 high.
  const bool bottomIsCut =
      shown.bottom > view.bottom && shown.Height() < view.Height() - kLeastSpareRoom;
  const bool rightIsCut =
      shown.right > view.right && shown.Width() < view.Width() - kLeastSpareRoom;

  // A cut far edge matters when the top left corner shows. If the corner is out in one direction,
  // that direction alone is scrolled. The result does not go below 0, so an object at 4 gives 0.
  if (!topShows || (cornerShows && bottomIsCut)) scroll.v = std::max(0, object.top - kScrollMargin);
  if (!leftShows || (cornerShows && rightIsCut)) {
    const bool roomy = object.left - kWideScrollMargin + object.right <= view.right;
    scroll.h = std::max(0, object.left - (roomy ? kWideScrollMargin : kScrollMargin));
  }
  return scroll;
}

}  // namespace

void HandleEntryUpdate(EntryContext& context) {
  if (context.event.window == context.state.window) {
    UpdateEntryWindow(context.state);
  } else if (IsLiveWindow(context.event.window)) {
    UpdateOtherWindow(context.event);
  }
}

void UpdateEntryWindow(EntryState& state) {
  const ScopedEntryWindow window(state);
  const ScopedDrawingLevel drawing;
  const ScopedMember hold(state.activity, EntryActivity::kUpdateHold);
  // Cleared before the drawing, so that a request made while it runs is kept.
  state.updatePending = false;
  SetEntryOrigin(state);
  TbxBeginUpdate(state.window);
  // A page that is not set up has no objects to draw, but its window must still be erased within
  // the update.
  if (!state.pageIsSetUp) {
    TbxClipRect(state.window->portRect);
    TbxEraseRect(state.window->portRect);
  } else if (!state.window->visRgn.IsEmpty()) {
    // Between begin and end of update, visRgn is cut down to what is invalid, so an empty one
    // means there is nothing to draw.
    DrawEntryWindow(state);
  }
  TbxEndUpdate(state.window);
}

void RedrawEntryWindow(EntryState& state) {
  const ScopedDrawingLevel drawing;
  // These come first because they compare against the last placed position; drawn before them, the
  // edit and the areas would show at the old place.
  MoveEntryCompanions(state);
  RelayoutListsAfterScroll(state);
  UseFormLevel(state);
  DrawFormPage(state);
  RedrawCurrentEntryObject(state);
  DrawPageControls(state);
  DrawInfoBand(state);
}

void RedrawCurrentEntryObject(EntryState& state) {
  const FormObjectRecord* object = state.currentObject;
  if (!state.focusReady() || !object || ShowsOwnFocus(*object)) return;
  ScopedClip clip;
  ClipToCurrentObject(state);
  // Clipping to the object may reach beyond what the caller allowed, so the result is cut back to
  // the clip saved on entry.
  TbxSetClip(TbxGetClip().Intersection(clip.Saved()));

  if (object->Is(VariableObjectKind::kHierarchicalList)) {
    DrawListFocusFrame(CurrentObjectRect(state));
  } else if (TextEdit* edit = state.activeTextEdit.get()) {
    const ScopedEditColours colours(state);
    TbxTEUpdate(edit->viewRect, edit);
  } else if (!IsBooleanField(state, *object)) {
    // Inverting is its own opposite: this relies on the object having just been drawn without its
    // mark, and a second call on the same pixels would take the mark off. Boolean fields get no
    // mark here.
    TbxInvertRect(CurrentObjectRect(state));
  }
}

void DrawPageControls(EntryState& state) {
  const ScopedClip clip(state.contentRect);
  for (Control* control : PageControls(state)) TbxDraw1Control(control);
  // The form's controls are held to the content, but the window's own bars lie outside it and need
  // the wider clip.
  TbxClipRect(state.windowRect);
  TbxDraw1Control(state.verticalScrollBar);
  TbxDraw1Control(state.horizontalScrollBar);
}

void ScrollObjectIntoView(EntryState& state) {
  const FormObjectRecord* object =
      state.currentSubform ? state.currentSubform : state.currentObject;
  if (!object) return;
  const Point scroll = ScrollToShow(object->rect, state.contentRect, state.drawOffset);
  // Nothing is redrawn when the object already shows.
  if (scroll == state.drawOffset) return;
  state.drawOffset = scroll;
  RedrawEntryWindow(state);
  TbxClipRect(state.windowRect);  // the scroll bars lie outside the form's area
  SetWindowScrollRanges(state);
  UseFormLevel(state);
}

}  // namespace zq
