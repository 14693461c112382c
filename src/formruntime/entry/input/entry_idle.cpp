#include "formruntime/entry/input/entry_idle.h"

#include "formruntime/entry/display/entry_clipping.h"
#include "formruntime/entry/display/list_layout.h"
#include "formruntime/entry/display/page_drawing.h"
#include "formruntime/entry/display/value_watch.h"
#include "formruntime/entry/entry_process.h"
#include "formruntime/entry/entry_rules.h"
#include "formruntime/entry/input/hit_testing.h"
#include "formruntime/entry/input/validation.h"
#include "formruntime/entry/methods/area_objects.h"
#include "formruntime/entry/methods/form_event_runner.h"
#include "formruntime/entry/page/buttons.h"
#include "formruntime/entry/records/current_records.h"
#include "formruntime/entry/records/record_sync.h"
#include "formruntime/entry/window_events.h"
#include "forms/bound_variable.h"
#include "forms/lists/list_interaction.h"
#include "forms/lists/tab_control.h"
#include "forms/tip_table.h"
#include "foundation/resources/indexed_strings.h"
#include "platform/ui/balloons.h"
#include "platform/ui/cursors.h"
#include "platform/ui/windows.h"
#include "shell/process/field_changes.h"
#include "shell/windows/help_tips.h"
#include "shell/windows/program_window.h"
#include "shell/windows/window_list.h"

namespace zq {
namespace {

using Kind = VariableObjectKind;

constexpr int kFieldValueCursorId = 306;
constexpr int kBooleanCursorId = 355;
constexpr int kInactiveWindowCursorId = 502;
constexpr Ticks kRowMarkerBlinkTicks = 30;
// With an update event, tells an area that the record is another.
constexpr Ticks kAreaRecordChanged = 2;

Str255 TipTextOf(const EntryState& state, const DataObjectRecord& object) {
  if (state.IsDialog()) return GetIndexedString(object.tipListId, object.tipNumber);
  return GetTipText(object.tipNumber);
}

// False while the tip waits for the mouse to rest.
bool OfferTip(const EntryState& state, const DataObjectRecord& object, const Rect& rect) {
  const Str255 text = object.tipNumber != 0 ? TipTextOf(state, object) : Str255();
  if (text.empty()) return true;
  if (TbxBalloonsOn()) {
    const Rect global = state.window->ToGlobal(rect);
    TbxShowBalloon(text, {global.left, global.Centre().v}, global);
    return true;
  }
  if (!MouseRested()) return false;
  ShowTip(text, rect);
  return true;
}

void ShowObjectTip(EntryState& state, Point mouse) {
  const FormObjectRecord* object = FindObjectUnderMouse(state, mouse);
  Rect rect = object ? ShownObjectRect(state, *object, mouse) : Rect{};
  if (const SubformArea* area = state.AreaOf(object)) {
    const SubformHit hit = HitSubformRow(state, *area, mouse);
    object = hit.object;
    rect = hit.objectRect;
  }
  if (object == state.tipObject) return;
  TbxRemoveBalloon();
  const bool settled = object && object->AsData() && OfferTip(state, *object->AsData(), rect);
  state.tipObject = settled ? object : nullptr;
}

// The whole text of a tab or of a list's row that is too narrow for it.
void ShowItemTip(const EntryState& state, const VariableObjectRecord& object, Point mouse) {
  if (object.Is(Kind::kTabControl)) return ShowTabTip(mouse, object);
  ListObject* list = object.Is(Kind::kHierarchicalList) ? FindList(object.attachedList) : nullptr;
  if (!list || object.tipNumber != 0 || state.CurrentTextEdit()) return;
  if (const auto cut = FindCutListText(*list, mouse); cut && MouseRested())
    ShowTip(cut->text, cut->cell);
}

int CursorOverField(EntryState& state, const FieldObjectRecord& object, const SubformArea* row) {
  const int idle = state.showOptions.fieldValueMode() ? kFieldValueCursorId : kArrowCursorId;
  if (!CanEnterField(state, &object, FocusRoute::kDirect, row)) return idle;
  const FieldType type = LocateBoundField(LevelOf(state, row), object).descriptor->type;
  if (type == FieldType::kBoolean) return kBooleanCursorId;
  return type == FieldType::kPicture ? kArrowCursorId : kIBeamCursorId;
}

int CursorOver(EntryState& state, const FormObjectRecord* object, Point mouse) {
  const SubformArea* row = state.AreaOf(object);
  if (row)
    object = (row->object->flags & kSubformEnterable) ? HitSubformRow(state, *row, mouse).object
                                                      : nullptr;
  if (object && object->AsField()) return CursorOverField(state, *object->AsField(), row);
  if (state.showOptions.fieldValueMode()) return kFieldValueCursorId;
  if (!object || state.showOptions.textIsProtected) return kArrowCursorId;
  const TextEdit* edit = state.CurrentTextEdit();
  if (edit && edit->viewRect.Contains(mouse)) return kIBeamCursorId;
  const bool isText = object->Is(Kind::kEnterable, Kind::kDialogEnterable) &&
                      !FindBoundVariable(*object->AsVariable()).value.Is(ValueKind::kPicture);
  return isText ? kIBeamCursorId : kArrowCursorId;
}

void ShowCursor(int id) {
  const Cursor* cursor = TbxGetCursor(id);
  SetCursorIfOwnProcess(cursor ? *cursor : kArrowCursor);
}

void FollowMouse(EntryState& state) {
  const Point global = TbxGetGlobalMouse();
  const Point mouse = state.window->ToLocal(global);
  const bool inFront =
      state.window == FrontWindowOfProcess() || state.window->windowKind == kPaletteWindowKind;
  const bool inside =
      inFront && state.FormArea().Contains(mouse) && TbxFindWindow(global).window == state.window;
  if (inside) {
    ShowObjectTip(state, mouse);
  } else {
    state.tipObject = nullptr;
  }
  if (!inFront) {
    // Elsewhere the cursor is left to the window in front, which may be idling too.
    const bool pointedAt = TbxFindWindow(global).window == state.window;
    if (pointedAt && !state.inFormEvent()) ShowCursor(kInactiveWindowCursorId);
    return;
  }

  FormObjectRecord* object =
      inside && state.recordOptions.writeAllowed && !state.showOptions.listMode()
          ? FindObjectAtPoint(state, mouse)
          : nullptr;
  if (IsAreaObject(object) && !state.showOptions.fieldValueMode()) {
    return PassEventToArea(state, *object->AsVariable(), {.where = mouse}, AreaCall::kCursor);
  }
  if (object && object->AsVariable()) ShowItemTip(state, *object->AsVariable(), mouse);
  ShowCursor(inside ? CursorOver(state, object, mouse) : kArrowCursorId);
}

void Blink(EntryState& state) {
  if (state.currentSubform && TbxPeekTickCount() - state.rowMarkerTime > kRowMarkerBlinkTicks) {
    state.rowMarkerTime = TbxPeekTickCount();
    state.rowMarkerShown = !state.rowMarkerShown;
    DrawSubformRowMarker(state);
  }
  if (TextEdit* edit = state.showOptions.textIsProtected ? nullptr : state.CurrentTextEdit()) {
    const ScopedClip clip;
    ClipToCurrentObject(state);
    const ScopedEditColours colours(state);
    TbxTEIdle(edit);
  }
}

void IdleAreas(EntryState& state) {
  if (state.areaObjects.empty()) return;
  const int32_t stamp = state.IsDialog() ? 0 : RecordStampOf(state.tableNumber);
  const bool recordChanged = std::exchange(state.areaRecordStamp, stamp) != stamp;
  for (VariableObjectRecord* area : state.areaObjects) {
    SendAreaEvent(state, *area, AreaEvent::kIdle);
    if (recordChanged) SendAreaEvent(state, *area, AreaEvent::kUpdate, 0, kAreaRecordChanged);
  }
}

// Fields that were set while no watch was open: all that were marked as modified since.
void RedrawChangedValues(EntryState& state) {
  UseFormLevel(state);
  BeginValueWatch(LevelOf(state));
  DrawObjectValue(state, LevelOf(state));
  ClearEntryModifiedMarks(state);
}

}  // namespace

void EntryIdle(EntryState& state) {
  if (gExternalWindowCount > 0) UpdateExternalWindows();
  if (EntryProcess().validationRequested) {
    RunValidationRequest(state);
  } else if (!state.IsDialog() && TakeFieldChanges()) {
    RedrawChangedValues(state);
    FormRedrawPending() = false;
  }
  AdjustEntryCursorAndTips(state);
}

void RunValidationRequest(EntryState& state) {
  EntryProcess().validationRequested = false;
  CheckCurrentEntryValue(state);
  RunFormEvent(state, nullptr, FormEvent::kOutsideCall);
}

void AdjustEntryCursorAndTips(EntryState& state) {
  FollowMouse(state);
  Blink(state);
  IdleAreas(state);
}

void UpdateEntryValues(EntryState& state) {
  if (state.IsInSubformLevel()) {
    UpdateButtonAvailability(state);
    return;
  }
  UseFormLevel(state);
  BeginValueWatch(LevelOf(state));
  UpdateButtonAvailability(state);
  DrawObjectValue(state, LevelOf(state));
}

}  // namespace zq
