/*
 * Puts questions, notes and progress into windows, and passes questions and notes to
 * ConsolePresenter when there is no frame or the dialog cannot be opened. A question's texts are
 * set, its form is opened and fitted to them, and then a loop runs until a button or an abort
 * settles it. The presenter itself holds no state: each process keeps its own progress display and
 * the place where its window last stood.
 */
#include "shell/dialogs/window_presenter.h"

#include "formruntime/dialogs/dialog_record.h"
#include "formruntime/dialogs/dialog_variables.h"
#include "formruntime/dialogs/form_dialog.h"
#include "forms/drawing/wrapped_text.h"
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
    // Checked before the end of the dialog, so one of the question's own buttons is reported by
    // name even if it also closes the form. Any other pass that does not end the dialog goes round
    // again.
    for (const std::string& button : question.otherButtons) {
      if (pass.Is(button)) return {.otherButton = button};
    }
    if (pass.ended || gCurrentProcess->abortRequested()) return {.accepted = pass.Accepted()};
  }
}

// Of the text that may stretch, the height that it can spare.
int SpareHeight(const DialogRecord& dialog, const Question& question) {
  for (const FormObjectRecord* object : dialog.formRecord->AllObjects()) {
    const VariableObjectRecord* variable = object->AsVariable();
    if (!variable || !(object->resizeFlags & kResizeStretchV)) continue;
    for (const auto& [name, value] : question.texts) {
      if (!NameEquals(variable->varName, name)) continue;
      const ScopedPort port(dialog.window);
      const ScopedDrawingState drawing;
      TbxSetFont(variable->style);
      const WrappedTextSize text = MeasureWrappedText(value, object->rect.Width());
      // An object 100 high whose text needs 48 can spare 52. An empty text still keeps one line,
      // and a text taller than its object spares nothing. The first match decides.
      return std::max(0, object->rect.Height() - std::max(text.height, text.lineHeight));
    }
  }
  return 0;
}

// A message gets the lines that it needs and no more: the form lets it stretch, and what lies
// below it follows the window's bottom edge.
void FitQuestionToItsText(DialogRecord& dialog, const Question& question) {
  const int spare = SpareHeight(dialog, question);
  if (spare == 0 || !dialog.ownsWindow) return;
  const Rect shown = dialog.window->portRect;
  TbxSizeWindow(dialog.window, shown.Width(), shown.Height() - spare);
  SetDialogSizeId(dialog, 0, true);
}

bool OpenQuestion(DialogRecord& dialog, const Question& question) {
  // The texts go in before the form opens; the fitting comes after, since it measures in the
  // dialog's window.
  for (const auto& [variable, value] : question.texts) SetDialogText(dialog, variable, value);
  if (!OpenDialog(dialog, question.form)) return false;
  FitQuestionToItsText(dialog, question);
  if (question.isError) SetWindowClass(dialog.window, WindowClass::kAlert);
  SetCursorIfOwnProcess(kArrowCursor);
  return true;
}

// The progress display of one process.
struct ProcessDisplay {
  // Declared before `open` so that it is destroyed after it: a thermometer window writes its place
  // here as it closes.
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
      // Read while the dialog still exists, and filled in for a cancelled question too.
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
    // An abort of the process also ends the loop, so the dialog is disposed of either way.
    while (TbxModalDialog() != kOkItem && !gCurrentProcess->abortRequested()) {
    }
    TbxDisposeDialog(dialog);
  }

  void OpenProgress(std::string_view title, ThermometerKind kind) override {
    ProcessDisplay& display = gCurrentProcess->State<ProcessDisplay>();
    // When there is no module, assigning null closes any earlier display first. An earlier window
    // thus stores its place before the next line reads it.
    display.open = OpenThermometerModule(title, kind);
    if (!display.open) display.open = OpenThermometerWindow(title, kind, display.lastPlace);
  }

  bool UpdateProgress(int32_t count, int32_t total) override {
    const ProcessDisplay& display = gCurrentProcess->State<ProcessDisplay>();
    // Without an open display the answer is false, so the operation carries on.
    return display.open && display.open->Update(count, total);
  }

  void ShowProgressStage(std::string_view stage, std::string_view unit, int32_t total) override {
    const ProcessDisplay& display = gCurrentProcess->State<ProcessDisplay>();
    if (display.open) display.open->SetStage(stage, unit, total);
  }

  void FinishProgressAlone() override {
    const ProcessDisplay& display = gCurrentProcess->State<ProcessDisplay>();
    if (display.open) display.open->FinishAlone();
  }

  void CloseProgress() override {
    // Looks the state up without requiring it, so closing does nothing in a process that has none.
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
