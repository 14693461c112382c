/*
 * Keeps a list of dialogs with their handlers and routes events to the handler of the window
 * concerned. A mouse down goes to the window under the pointer, a key to the visible windows from
 * front to back, an update or activation to the window it names. A registration holds an entry id,
 * which is looked up again at each use, so one whose entry has gone matches no window.
 */
#include "formruntime/dialogs/modal_registry.h"

#include "formruntime/dialogs/dialog_record.h"
#include "formruntime/entry/entry_dispatch.h"
#include "formruntime/entry/window_events.h"
#include "foundation/resources/indexed_strings.h"
#include "platform/graphics/geometry_codec.h"
#include "platform/ui/menus.h"
#include "platform/ui/windows.h"

namespace zq {
namespace {

// The table of places is a count, then for each a text in 64 bytes and a point.
constexpr ResourceId kPlaceTableId = 852;
constexpr size_t kPlaceTextSize = 64;
constexpr int kPlaceTolerance = 5;
constexpr StringItem kNoPlaceText{852, 29};

// By id, because a handler may close any dialog, its own included.
struct Registration {
  ObjectId entry;
  ModalHandler handler;

  // Null when the id finds no entry or the entry has no window, so callers test the result before
  // they compare windows.
  DialogRecord* Dialog() const {
    const EntryState* state = FindById<EntryState>(entry);
    return state && state->window ? state->parentState : nullptr;
  }
};

std::vector<Registration> gModalWindowList;

const Registration* FindRegistration(const Window* window) {
  for (const Registration& each : gModalWindowList) {
    if (each.Dialog() && each.Dialog()->window == window) return &each;
  }
  return nullptr;
}

// Nothing when the window is not registered.
std::optional<bool> Offer(const Window* window, EventRecord& event) {
  const Registration* found = FindRegistration(window);
  if (!found) return std::nullopt;
  // The handler may unregister its own dialog, which erases the list element while it runs. The
  // copy keeps the function alive until it returns.
  const Registration kept = *found;
  return kept.handler(*kept.Dialog(), event);
}

std::vector<Window*> VisibleWindows() {
  std::vector<Window*> windows;
  for (Window* window = TbxFrontWindow(); window; window = window->nextWindow) {
    if (window->visible) windows.push_back(window);
  }
  return windows;
}

bool OfferKey(EventRecord& event) {
  for (const Window* window : VisibleWindows()) {
    const std::optional<bool> taken = Offer(window, event);
    // An unregistered window ends the search: nullopt becomes true here and has_value() gives
    // false. A registered window that refuses lets the key go on to the next one, and one that
    // accepts gives true.
    if (taken.value_or(true)) return taken.has_value();
  }
  return false;
}

bool OfferClick(EventRecord& event, bool allowMenuBar) {
  const WindowHit hit = TbxFindWindow(event.where);
  if (hit.part != WindowPart::kMenuBar) return Offer(hit.window, event).value_or(false);
  return allowMenuBar && Offer(FrontVisibleWindow(), event).value_or(false);
}

}  // namespace

void RegisterModalWindow(DialogRecord& dialog, ModalHandler handler) {
  UnregisterModalWindow(dialog);
  // Insertion at the front makes searches meet the newest registration first.
  gModalWindowList.insert(gModalWindowList.begin(), {dialog.id, std::move(handler)});
}

void UnregisterModalWindow(DialogRecord& dialog) {
  std::erase_if(gModalWindowList,
                [&](const Registration& each) { return each.entry == dialog.id; });
}

DialogRecord* FindModalWindowRecord(const Window* window) {
  const Registration* found = FindRegistration(window);
  return found ? found->Dialog() : nullptr;
}

bool DispatchModalWindowEvent(EventRecord& event, bool allowMenuBar) {
  switch (event.what) {
    case kMouseDown: return OfferClick(event, allowMenuBar);
    case kKeyDown:
    case kAutoKey: return OfferKey(event);
    case kUpdateEvent:
    // A registered window counts as having taken these, whatever its handler answers.
    case kActivateEvent: return Offer(event.window, event).has_value();
    default: return false;
  }
}

void SendIdleToModalWindows() {
  if (gModalWindowList.empty()) return;
  for (const Window* window : VisibleWindows()) {
    // A fresh event for each window, so that what one handler changes does not reach the next.
    EventRecord idle{.what = kEntryIdleEvent};
    Offer(window, idle);
  }
}

Window* FrontVisibleWindow() {
  for (Window* window : VisibleWindows()) {
    if (window->windowKind != kPaletteWindowKind) return window;
  }
  return TbxFrontWindow();
}

void SetMenuItemEnabled(Menu* menu, int item, bool enabled) {
  enabled ? TbxEnableItem(menu, item) : TbxDisableItem(menu, item);
}

Str255 FindPositionString(Point point) {
  ByteReader table(TbxGetResource("SCD#"_cc, kPlaceTableId).Span(), kNativeOrder);
  for (int left = table.I16(); left > 0; --left) {
    const std::string_view text = table.PTextField(kPlaceTextSize);
    const Point distance = ReadPoint(table) - point;
    // The text and the point are both read before this test, so an entry that is cut short is
    // never compared.
    if (!table.Ok()) break;
    // The first entry near enough wins. For a place at (100, 200), the point (105, 196) is 5 and 4
    // away and matches; (106, 200) is 6 away and does not.
    if (std::max(std::abs(distance.h), std::abs(distance.v)) <= kPlaceTolerance) return text;
  }
  return GetIndexedString(kNoPlaceText);
}

void ModalKindProc(Window* window, KindMessage message, const EventRecord* event) {
  // With no modifiers set this is already a deactivation, so kDeactivate has nothing to add.
  // `event` is read for kEvent alone.
  EventRecord passed{.what = kActivateEvent, .window = window};
  switch (message) {
    case KindMessage::kEvent: passed = *event; break;
    case KindMessage::kActivate: passed.modifiers = kActiveFlag; break;
    case KindMessage::kDeactivate: break;
    case KindMessage::kUpdate: passed.what = kUpdateEvent; break;
    default: return;
  }
  DispatchModalWindowEvent(passed, /*allowMenuBar=*/false);
}

}  // namespace zq
