/*
 * Ties a dialog view to its window through a record whose id is stored as the window's reference.
 * AfterLoadItems creates the record and the tag, ViewOfWindow follows reference, record and owner
 * back to the view, and the destructor puts the earlier reference back. Menu choices that the base
 * view does not take are noted in two globals.
 */
#include "formruntime/views/program_dialog_window.h"

#include <algorithm>

#include "formruntime/views/view_window.h"
#include "platform/graphics/port_guards.h"
#include "platform/resources/resources.h"
#include "platform/ui/windows.h"
#include "shell/windows/clipboard_window.h"
#include "shell/windows/program_window.h"

namespace zq::views {
namespace {

// left 50, top 60, right 300, bottom 200
constexpr Rect kNewWindowBounds{60, 50, 200, 300};

}  // namespace

ProgramDialogWindow::ProgramDialogWindow(int32_t value, uint8_t kind, int16_t first, int16_t second)
    : value_(value), kind_(kind), first_(first), second_(second) {}

ProgramDialogWindow::~ProgramDialogWindow() {
  Window* window = GetWindow();
  // The window may already be gone, or no record may have been made, and then there is nothing to
  // restore.
  if (record_ && IsLiveWindow(window)) TbxSetWindowReference(window, record_->windowReference);
}

std::unique_ptr<ViewWindow> ProgramDialogWindow::MakeHandler() {
  return std::make_unique<ProgramDialogWindowView>(*this);
}

bool ProgramDialogWindow::HandleMenuCommand(int menu, int item, Modifiers modifiers) {
  // A command that the base view handles leaves the recorded choice as it was.
  if (DialogView::HandleMenuCommand(menu, item, modifiers)) return true;
  // The edit menu is also among the recorded menus, so showing the clipboard is noted below and
  // reported as handled.
  if (menu == kEditMenu && item == kShowClipboardItem) ShowClipboardWindow();
  if (std::ranges::find(kRecordedMenus, menu) == std::end(kRecordedMenus)) {
    gProgramWindowMenu = 0;
    return false;
  }
  gProgramWindowMenu = static_cast<int16_t>(menu);
  gProgramWindowMenuItem = static_cast<int16_t>(item);
  return true;
}

void ProgramDialogWindow::AfterLoadItems(Rect&) {
  Window* window = GetWindow();
  window->windowKind = kProgramWindowKindWord;
  record_ = std::make_unique<ProgramWindowRecord>();
  record_->kind = kind_;
  record_->window = window;
  // The old reference has to be saved before the record's id replaces it.
  record_->windowReference = TbxGetWindowReference(window);
  record_->windowKind = window->windowKind;
  record_->owner = Id();
  TbxSetWindowReference(window, static_cast<int32_t>(record_->id));
}

DialogView* ProgramDialogWindowView::ViewOfWindow(Window* window) const {
  if (!window) return nullptr;
  const auto* record = FindById<ProgramWindowRecord>(TbxGetWindowReference(window));
  // Gives null when the record or its owner is no longer found, or when the owner is not a dialog
  // view.
  return record ? dynamic_cast<DialogView*>(FindById<MessageObject>(record->owner)) : nullptr;
}

std::unique_ptr<DialogView> ShowObjectInNewWindow(std::unique_ptr<DialogView> view, int stringList,
                                                  int index) {
  const Str255 title = TbxGetIndString(stringList, index);
  Window* window =
      NewProgramWindow({.bounds = kNewWindowBounds, .title = title.ToString(), .visible = false});
  if (!window) return nullptr;
  const ScopedPort port(window);
  // The window is made hidden and shown only after the view is attached; an error in attaching
  // does not stop it from being shown.
  IgnoreError(view->AttachWindow(window));
  TbxShowWindow(window);
  TbxSelectWindow(window);
  return view;
}

}  // namespace zq::views
