#pragma once

#include "platform/ui/internal/dialog_state.h"

namespace zq::layer {

// A modal dialog of the layer's own, in the middle of the frame. It bypasses the trap table: the
// program neither sees its window come and go nor gets a turn while it runs.
class LayerDialog : Pinned {
 public:
  LayerDialog(std::string_view title, Point size, std::vector<DialogItem> items, int defaultItem,
              int cancelItem);
  ~LayerDialog();

  Window* GetWindow() const { return window_; }
  // Like TbxModalDialog. A request to close the frame cancels it and stays in the queue.
  int Run(const ModalFilter& filter = {});

 private:
  void ServeUpdates() const;

  const ScopedPort port_;
  const Cursor cursor_;
  const int closeRequests_;
  Window* const window_;
  const ScopedValue<Window*> exclusive_;
};

}  // namespace zq::layer
