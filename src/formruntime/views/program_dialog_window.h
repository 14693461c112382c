#pragma once

#include <memory>

#include "formruntime/views/dialog_view.h"
#include "formruntime/views/program_window_record.h"
#include "formruntime/views/view_window.h"

// A dialog view that tags its window as a program window: the window's reference names a
// ProgramWindowRecord, through which the view is found again. It records the choices of a few
// menus for whoever asks, and shows the clipboard on its menu item.

namespace zq::views {

// The last menu choice that a program dialog window took: menu 0 when the last one was another's.
inline int16_t gProgramWindowMenu = 0;
inline int16_t gProgramWindowMenuItem = 0;

inline constexpr int kProgramWindowKindWord = 8;

class ProgramDialogWindow : public DialogView {
 public:
  static constexpr int kEditMenu = 262;
  static constexpr int kShowClipboardItem = 9;
  static constexpr int kRecordedMenus[] = {999, 266, 261, 262, 345};

  ProgramDialogWindow(int32_t value, uint8_t kind, int16_t first, int16_t second);
  ~ProgramDialogWindow() override;

  const ProgramWindowRecord* Record() const { return record_.get(); }

  bool HandleObjectMessage(const ObjectMessage&) override { return false; }
  bool HandleMenuCommand(int menu, int item, Modifiers modifiers) override;
  void ActivateWindow(bool active) override { DialogView::ActivateWindow(active); }
  void AfterLoadItems(Rect& rect) override;

 protected:
  std::unique_ptr<ViewWindow> MakeHandler() override;

 private:
  int32_t value_;
  uint8_t kind_;
  int16_t first_;
  int16_t second_;
  std::unique_ptr<ProgramWindowRecord> record_;
};

// The handler of such a window: it finds the view through the window's record.
class ProgramDialogWindowView : public ViewWindow {
 public:
  using ViewWindow::ViewWindow;
  DialogView* ViewOfWindow(Window* window) const override;
};

// Shows the view in a new window titled by item `index` of 'STR#' `stringList`. Gives the view
// back, or nothing (and the view is gone) when no window could be made.
std::unique_ptr<DialogView> ShowObjectInNewWindow(std::unique_ptr<DialogView> view, int stringList,
                                                  int index);

}  // namespace zq::views
