#pragma once

#include "platform/graphics/port_guards.h"
#include "platform/resources/resource_id.h"
#include "platform/ui/dialogs.h"

namespace zq {

// Keeps one of the tool's numbered dialogs on the screen for a scope, and puts the port back.
class NumberedDialog : Pinned {
 public:
  explicit NumberedDialog(ResourceId id);
  ~NumberedDialog();

  explicit operator bool() const { return window_ != nullptr; }
  Window* Get() const { return window_; }
  Control* ControlOf(int item) const { return TbxGetDialogItem(window_, item).control; }

  // The next item hit; `cancelItem` once the process is asked to abort, or without a dialog.
  int WaitForHit(int cancelItem, const ModalFilter& filter = {}) const;

 private:
  ScopedPort port_;
  Window* window_;
};

}  // namespace zq
