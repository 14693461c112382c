#pragma once

#include "platform/graphics/port_guards.h"
#include "platform/ui/cursors.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/text_edit.h"

namespace zq {

struct DialogState {
  int Count() const { return int(items.size()); }
  DialogItem* Item(int number) {
    return number >= 1 && number <= Count() ? &items[number - 1] : nullptr;
  }
  // Whether `edit` holds the text of this item.
  bool IsEditing(int number) const { return edit && number == focusItem; }
  // The push button that has the focus, else the default item.
  int ReturnItem();

  std::vector<DialogItem> items;
  int defaultItem = 0;
  int cancelItem = 0;
  int focusItem = 0;
  OwnedTextEdit edit;  // while an edit text has the focus
};

namespace layer {

// Selects the dialog's port with the colours of an edit text.
class [[nodiscard]] ScopedFieldColours {
 public:
  explicit ScopedFieldColours(Window* dialog);

 private:
  ScopedPort port_;
  ScopedColours colours_;
};

// Draws an item in the dialog's port.
void DrawDialogItem(Window* dialog, int item);
// The box that is drawn round an edit text.
Rect EditTextBox(const Rect& textRect);
// 0 takes the focus away. An edit text gets all its text selected.
void SetDialogFocus(Window* dialog, int item);

// Each gives the enabled item that was hit, or 0.
int HandleDialogClick(Window* dialog, const EventRecord& event);
int HandleDialogKey(Window* dialog, const EventRecord& event);
// Blinks the caret, and gives the shape that the cursor should have.
CursorShape IdleDialog(Window* dialog, Point globalMouse);
// Where a dialog of this size looks best.
Rect CentredDialogRect(int width, int height);

}  // namespace layer
}  // namespace zq
