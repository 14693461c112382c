/*
 * Runs a modal dialog in its own event loop until an item is hit, the filter ends it, or the frame
 * is closed or detached. The constructor saves port, cursor and close request count before it
 * opens the window; the destructor closes the window before the saved port and exclusive window
 * are put back.
 */
#include "platform/ui/internal/layer_dialog.h"

#include "platform/ui/frame.h"
#include "platform/ui/internal/layer.h"

namespace zq::layer {
namespace {

constexpr Ticks kSleep = 16;

}  // namespace

LayerDialog::LayerDialog(std::string_view title, Point size, std::vector<DialogItem> items,
                         int defaultItem, int cancelItem)
    : cursor_(ProgramCursor()),
      closeRequests_(CloseRequestCount()),
      window_(NewWindow({.bounds = CentredDialogRect(size.h, size.v),
                         .title = std::string(title),
                         .definition = kMovableDialogWindow,
                         .hasCloseBox = true})),
      exclusive_(gExclusiveWindow, window_) {
  TbxAttachDialogItems(window_, std::move(items), defaultItem, cancelItem);
  // ServeUpdates tells windows it draws itself from the program's by this kind.
  window_->windowKind = kFileDialogWindowKind;
  TbxSetPort(window_);
}

LayerDialog::~LayerDialog() {
  CloseWindow(window_);
  SetCursor(cursor_);
}

// The updates of the program's windows stay pending unless its hook serves them.
void LayerDialog::ServeUpdates() const {
  // Ids are collected first because the hook runs program code, which may close windows while the
  // list is being walked. Each is looked up again, and one that has gone is skipped.
  std::vector<ObjectId> stale;
  for (Window* window = TbxFirstWindow(); window; window = window->nextWindow) {
    if (NeedsUpdate(window)) stale.push_back(window->id);
  }
  for (const ObjectId id : stale) {
    Window* window = FindById<Window>(id);
    const ScopedPort port;
    if (window && window->windowKind == kFileDialogWindowKind) {
      BeginUpdate(window);
      TbxDrawDialog(window);
      EndUpdate(window);
    } else if (window && gFrameHooks.windowExposed) {
      gFrameHooks.windowExposed(window);
    }
  }
}

int LayerDialog::Run(const ModalFilter& filter) {
  while (IsFrameAttached() && CloseRequestCount() == closeRequests_) {
    ServeUpdates();
    EventRecord event;
    const bool got = WaitNextEvent(kMouseMask | kKeyMask, event, kSleep);
    // The request may have arrived during the wait. An event fetched in the same call is posted
    // again so that it is not lost.
    if (CloseRequestCount() != closeRequests_) {
      if (got) TbxPostEvent(event);
      break;
    }
    SetCursor({IdleDialog(window_, event.where)});
    int item = 0;
    // A filter that returns true ends the dialog with whatever item it set, even 0.
    if (filter && filter(window_, event, item)) return item;
    if (event.IsKey()) item = HandleDialogKey(window_, event);
    if (event.what == kMouseDown) item = HandleDialogClick(window_, event);
    if (item) return item;
  }
  return window_->dialog->cancelItem;
}

}  // namespace zq::layer
