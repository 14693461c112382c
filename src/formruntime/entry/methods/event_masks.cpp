#include "formruntime/entry/methods/event_masks.h"

namespace zq {
namespace {

std::optional<FormEvent> WantedBy(uint32_t mask, FormEvent event) {
  const auto has = [mask](FormEvent wanted) { return (mask >> int(wanted) % 32 & 1) != 0; };
  if (event == FormEvent::kNone || event == FormEvent::kAlways || has(event)) return event;
  if (event == FormEvent::kDoubleClicked && has(FormEvent::kClicked)) return FormEvent::kClicked;
  return std::nullopt;
}

}  // namespace

std::optional<FormEvent> ObjectWantsEvent(const FormObjectRecord* object, FormEvent event) {
  const DataObjectRecord* data = object ? object->AsData() : nullptr;
  return WantedBy(data ? data->eventMask : 0, event);
}

std::optional<FormEvent> FormWantsEvent(const FormRecord* form, FormEvent event) {
  return WantedBy(form ? form->eventMask : 0, event);
}

}  // namespace zq
