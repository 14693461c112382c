#include "shell/dialogs/window_presenter.h"

#include "formruntime/dialogs/dialog_record.h"
#include "formruntime/dialogs/dialog_variables.h"
#include "formruntime/dialogs/form_dialog.h"
#include "foundation/dialogs/centred_dialog.h"
#include "platform/graphics/port_guards.h"
#include "platform/ui/cursors.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/frame.h"
#include "shell/dialogs/thermometer_module.h"
#include "shell/dialogs/thermometer_window.h"
#include "shell/process/process.h"
#include "shell/windows/program_window.h"
#include "shell/windows/window_list.h"

namespace zq {
namespace {

Answer RunQuestion(DialogRecord& dialog, const Question& question) {
  for (;;) {
    const DialogPass pass = RunModalDialog(dialog);
    for (const std::string& button : question.otherButtons) {
      if (pass.Is(button)) return {.otherButton = button};
    }
    if (pass.ended || gCurrentProcess->abortRequested) return {.accepted = pass.Accepted()};
  }
}

bool OpenQuestion(DialogRecord& dialog, const Question& question) {
  for (const auto& [variable, value] : question.texts) SetDialogText(dialog, variable, value);
  if (!OpenDialog(dialog, question.form)) return false;
  if (question.isError) SetWindowClass(dialog.window, WindowClass::kAlert);
  SetCursorIfOwnProcess(kArrowCursor);
  return true;
}

// The progress display of one process.
struct ProcessDisplay {
  Rect lastPlace;
  std::unique_ptr<ProgressDisplay> open;
};

class PresenterInWindows : public Presenter {
 public:
  Answer Ask(const Question& question) override {
    if (!IsFrameAttached()) return ConsolePresenter().Ask(question);
    const ScopedPort port;
    FormDialog dialog;
    if (!OpenQuestion(dialog, question)) return ConsolePresenter().Ask(question);
    Answer answer = RunQuestion(dialog, question);
    if (!question.entryVariable.empty()) {
      answer.entry = GetDialogText(dialog, question.entryVariable);
    }
    return answer;
  }

  void ShowNote(int16_t dialogId, std::string_view text) override {
    const ScopedPort port;
    TbxParamText(text);
    Window* dialog = IsFrameAttached() ? NewDialogCentered(dialogId) : nullptr;
    if (!dialog) return ConsolePresenter().ShowNote(dialogId, text);
    SetCursorIfOwnProcess(kArrowCursor);
    while (TbxModalDialog() != kOkItem && !gCurrentProcess->abortRequested) {
    }
    TbxDisposeDialog(dialog);
  }

  void OpenProgress(std::string_view title, ThermometerKind kind) override {
    ProcessDisplay& display = gCurrentProcess->State<ProcessDisplay>();
    display.open = OpenThermometerModule(title, kind);
    if (!display.open) display.open = OpenThermometerWindow(title, kind, display.lastPlace);
  }

  bool UpdateProgress(int32_t count, int32_t total) override {
    const ProcessDisplay& display = gCurrentProcess->State<ProcessDisplay>();
    return display.open && display.open->Update(count, total);
  }

  void ShowProgressStage(std::string_view stage, std::string_view unit) override {
    const ProcessDisplay& display = gCurrentProcess->State<ProcessDisplay>();
    if (display.open) display.open->SetStage(stage, unit);
  }

  void FinishProgressAlone() override {
    const ProcessDisplay& display = gCurrentProcess->State<ProcessDisplay>();
    if (display.open) display.open->FinishAlone();
  }

  void CloseProgress() override {
    if (ProcessDisplay* display = gCurrentProcess->FindState<ProcessDisplay>()) {
      display->open.reset();
    }
  }
};

}  // namespace

Presenter& WindowPresenter() {
  static PresenterInWindows presenter;
  return presenter;
}

}  // namespace zq
