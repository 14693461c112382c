/*
 * Asks for the place of a copy with the save dialog, and shows progress texts in a small window
 * that opens with the first text and closes on an empty one.
 */
#include "maintenance/dialogs/copy_dialogs.h"

#include "maintenance/texts.h"
#include "platform/graphics/graphics.h"
#include "platform/system/clock.h"
#include "platform/ui/file_dialog.h"
#include "platform/ui/windows.h"
#include "shell/process/scheduler.h"

namespace zq {
namespace {

constexpr Rect kCopyWindowBounds = Rect::FromSize({100, 80}, 300, 80);
constexpr int kMessageMargin = 10;

}  // namespace

std::optional<FileSpec> AskWhereToCopy(const FileSpec& offered) {
  const ScopedDefaultVolume beside(offered.volume);
  FileReply reply;
  // The closure fills `reply` by reference and the test below reads it, so this must not return
  // before the closure has run.
  RunOnMainProcess([&] {
    SetDialogFileType("BAS5"_cc);
    reply = TbxSFPutFile(GetIndexedString(maintenance_text::kCopyPrompt), offered.name);
  });
  if (!reply.good) return std::nullopt;
  return FileSpec{reply.name, reply.volume};
}

void CopyWindow::ShowCopyMessage(std::string_view text) {
  if (text.empty()) {
    // The pointer is cleared as the window closes, so a second empty text, such as the
    // destructor's, does nothing.
    if (window_) TbxCloseWindow(std::exchange(window_, nullptr));
    return;
  }
  if (!window_)
    window_ = TbxNewWindow({.bounds = kCopyWindowBounds, .definition = kDialogBoxWindow});
  if (!window_) return;
  const ScopedPort port(window_);
  TbxEraseRect(window_->portRect);
  TbxTextBox(text, window_->portRect.Inset(kMessageMargin));
  TbxTickCount();  // lets the layer show what was drawn
}

}  // namespace zq
