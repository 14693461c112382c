#include "formruntime/entry/methods/area_objects.h"

#include "formruntime/entry/display/entry_clipping.h"
#include "formruntime/entry/display/value_watch.h"
#include "formruntime/entry/entry_process.h"
#include "formruntime/entry/methods/form_event_runner.h"
#include "formruntime/entry/records/record_sync.h"

namespace zq {

bool IsAreaObject(const FormObjectRecord* object) {
  return object && object->Is(VariableObjectKind::kChartArea, VariableObjectKind::kPluginArea);
}

void CallObjectMethodAndRedraw(EntryState& state, VariableObjectRecord& area, AreaCall call) {
  EntryProcessState& process = EntryProcess();
  const ScopedValue inCall(process.inAreaCall, true);
  BeginValueWatch(LevelOf(state));
  SendEventToAreaObject(area, call);
  RefreshEntryRecord(state);
  if (!std::exchange(process.areaWantsRedraw, false)) return AbandonValueWatch();

  const ScopedDrawingLevel drawing;
  UseFormLevel(state);
  DrawObjectValue(state, LevelOf(state));
}

uint32_t SendAreaEvent(EntryState& state, VariableObjectRecord& area, AreaEvent event,
                       uint32_t message, Ticks detail) {
  const ScopedDrawingLevel drawing;
  const Region clip = TbxGetClip();
  UseFormLevel(state);
  TbxSetClip(clip.Intersection(state.FormArea()));
  gExternalEvent = {.what = int(event), .message = message, .when = detail};
  CallObjectMethodAndRedraw(state, area);
  return gExternalEvent.message;
}

void PassEventToArea(EntryState& state, VariableObjectRecord& area, const EventRecord& event,
                     AreaCall call) {
  constexpr uint32_t kAreaAsksForFormEvent = 301;
  UseFormLevel(state);
  gExternalEvent = event;
  CallObjectMethodAndRedraw(state, area, call);
  if (gExternalEvent.message != kAreaAsksForFormEvent) return;
  const ScopedValue answer(gExternalEvent, gExternalEvent);
  RunFormEvent(state, &area, FormEvent::kAreaRequest);
}

void SendEvent70ToPluginAreas(EntryState& state) {
  if (!state.formRecord) return;
  const ScopedClip nothing(Rect{});
  for (FormObjectRecord* object : state.formRecord->AllObjects()) {
    if (IsAreaObject(object)) SendAreaEvent(state, *object->AsVariable(), AreaEvent::kSave);
  }
}

}  // namespace zq
