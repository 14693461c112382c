#include "shell/dialogs/progress_display.h"

#include "foundation/resources/indexed_strings.h"
#include "foundation/settings/cust_settings.h"
#include "platform/graphics/port_guards.h"
#include "platform/ui/frame.h"
#include "platform/ui/menus.h"
#include "platform/ui/windows.h"
#include "shell/process/event_queue.h"
#include "shell/process/events.h"
#include "shell/reporting/alerts.h"
#include "shell/reporting/progress.h"

namespace zq {
namespace {

constexpr StringItem kStopAndQuitText{12, 8};

bool IsQuitKey(const EventRecord& event) {
  return event.Has(kCommandKey) && (event.Character() == 'q' || event.Character() == 'Q');
}

bool IsStopKey(const EventRecord& event) {
  return event.Character() == kEscapeKey || (event.Has(kCommandKey) && event.Character() == '.');
}

}  // namespace

// The windows that the display and the dialog before it uncovered are drawn again by their draw
// procedures, before the user's clicks and keys are read: an update never stands in the way of
// one. A window without a draw procedure keeps its update for its owner's loop.
void ProgressDisplay::ServeUpdates() {
  constexpr int kMostUpdates = 16;
  for (int served = 0; served < kMostUpdates; ++served) {
    EventRecord event = TakeQueuedEvent(kUpdateMask);
    if (event.what != kUpdateEvent) return;
    if (event.window == GetWindow()) {
      Handle(event);
    } else if (!DrawWindowInOwner(event.window)) {
      return;
    }
  }
}

bool ProgressDisplay::Update(int32_t count, int32_t total) {
  constexpr EventMask kMask = kEveryEvent & ~kActivateMask;
  const ScopedPort port;
  ServeUpdates();
  Show(count, total);
  PresentFrame();
  EventRecord event;
  do {
    if (!GetNextEventKeepingIdle(kMask, event)) return false;
    if (event.what == kAbortEvent || Dispatch(event)) {
      // Impatient clicks must not answer whatever is asked next.
      FlushProcessEvents(kMouseMask | kKeyMask);
      return true;
    }
  } while (HasNewEvent(kMask));
  return false;
}

bool ProgressDisplay::Dispatch(const EventRecord& event) {
  if (event.IsKey()) return Handle(event) || HandleKey(event);
  if (event.what != kMouseDown) {
    const bool ownUpdate = event.what == kUpdateEvent && event.window == GetWindow();
    return ownUpdate && Handle(event);
  }
  const auto [part, window] = TbxFindWindow(event.where);
  if (part == WindowPart::kMenuBar && gCust.trackMenusWhileBusy == 1) {
    TbxMenuSelect(event.where);
    TbxHiliteMenu(0);
  }
  return part == WindowPart::kContent && window == GetWindow() && Handle(event);
}

// Once the operation finishes alone, a quit waits for its end without a question.
bool ProgressDisplay::HandleKey(const EventRecord& event) {
  if (IsQuitKey(event)) {
    if (!stoppable_ || OperationFinishesAlone()) {
      gQuitAfterOperation = true;
      return false;
    }
    if (!ConfirmAlert(GetIndexedString(kStopAndQuitText))) return false;
    gQuitAfterOperation = true;
    return true;
  }
  if (!IsStopKey(event) || !stoppable_) return false;
  FlashStop();
  return true;
}

}  // namespace zq
