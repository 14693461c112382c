/*
 * Builds a form for each kind of message or question, with texts bound to the form's variables,
 * and puts it to the current presenter through AskQuestion. Callers that need a decision read it
 * from the Answer; the plain alerts drop it. The two notes use numbered dialogs and go to the
 * presenter directly.
 */
#include "shell/reporting/alerts.h"

#include "foundation/memory/handles.h"
#include "foundation/resources/indexed_strings.h"
#include "foundation/text/truncate_text.h"
#include "shell/process/process.h"
#include "shell/reporting/errors.h"
#include "shell/reporting/progress.h"
#include "shell/windows/program_window.h"

namespace zq {
namespace {

constexpr int16_t kWaitNoteDialog = 999;
constexpr int16_t kMessageNoteDialog = 301;

Question Message(const char* form, std::string_view text) {
  return {.form = form, .texts = {{"mess0", Str255(text).ToString()}}};
}

}  // namespace

// After an abort request nobody is asked and the default Answer stands, not accepted and with no
// entry, so ConfirmAlert then gives false.
Answer AskQuestion(const Question& question) {
  return gCurrentProcess->abortRequested() ? Answer() : CurrentPresenter().Ask(question);
}

void ShowAlert(std::string_view message) { AskQuestion(Message("attention", message)); }

void ShowStringListAlert(int16_t listId, int item0, int item1, int item2) {
  const auto text = [listId](int item) {
    return item == 0 ? std::string() : GetIndexedString(listId, item).ToString();
  };
  AskQuestion({.form = "attention2",
               .texts = {{"mess0", text(item0)}, {"mess1", text(item1)}, {"mess2", text(item2)}}});
}

void ShowNumberAlert(int16_t number) { AskQuestion(Message("attention3", std::to_string(number))); }

// The form is shown even when no process has that number; mess3 is then empty.
void ShowRecordLockedDialog(std::string_view message, int processNumber) {
  Question question = Message("messdejaoccupe2", message);
  const ProcessRecord* holder = ProcessByNumber(processNumber);
  question.texts.push_back({"mess3", holder ? holder->name.ToString() : ""});
  AskQuestion(question);
}

bool ConfirmAlert(std::string_view message) {
  return AskQuestion(Message("daccord", message)).accepted;
}

bool AskAreYouSure() { return AskQuestion({.form = "areyousur"}).accepted; }

// The entry variable starts with the proposed answer. gOperationInterrupted is written on both
// outcomes, so an accepted answer also clears an earlier interruption.
Str80 AskTextDialog(std::string_view prompt, std::string_view answer) {
  Question question = Message("Ask2", Str80(prompt));
  question.entryVariable = "Ent0";
  question.texts.push_back({question.entryVariable, std::string(answer)});
  const Answer given = AskQuestion(question);
  gOperationInterrupted = !given.accepted;
  return TruncateText(given.entry, Str80::kCapacity);
}

Str80 AskText(std::string_view prompt) { return AskTextDialog(prompt, {}); }

// An abort request suppresses only the note; the error is stored all the same.
Error ShowWaitNote() {
  if (!gCurrentProcess->abortRequested()) CurrentPresenter().ShowNote(kWaitNoteDialog, {});
  return gLanguageError = RecordLayerError(kErrInterrupted);
}

void ShowMessageNote(std::string_view message) {
  if (gSplashWindow) CloseSplashWindow();
  CurrentPresenter().ShowNote(kMessageNoteDialog, message);
}

}  // namespace zq
