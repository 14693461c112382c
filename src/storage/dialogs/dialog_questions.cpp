/*
 * Answers the storage engine's questions by running file dialogs, alerts and forms, and turns what
 * the user did into plain values. Most file questions pass their reply through AnswerOf; the two
 * ways of signing in share RunPasswordDialog, which loops until a check supplied by its caller
 * gives a user id. In the questions that open a form here, an empty optional or false stands for a
 * refusal and also for a form that could not be opened. The answering object keeps nothing between
 * questions, so one instance serves all callers.
 */
#include "storage/dialogs/dialog_questions.h"

#include "formruntime/dialogs/dialog_commands.h"
#include "formruntime/dialogs/dialog_variables.h"
#include "formruntime/dialogs/named_objects.h"
#include "forms/lists/list_object.h"
#include "platform/ui/events.h"
#include "platform/ui/sound.h"
#include "shell/desktop/file_dialogs.h"
#include "shell/reporting/alerts.h"
#include "storage/dialogs/segments_dialog.h"
#include "storage/open/storage_questions.h"
#include "storage/storage_texts.h"
#include "storage/users/users.h"

// The storage engine's questions as dialogs; their forms are in resources/storage/forms.toml.

namespace zq {
namespace {

// A Str255 holds at most 255 characters, so a selection that starts and ends here puts the caret
// after the last one.
constexpr int kEndOfText = 255;
constexpr size_t kMaxTypedNameLength = 30;

// The extra button is tested first and hides the file of the reply; a caller that wants both has
// to build the answer itself, as ChooseNewDataFile does. A cancelled dialog gives an answer with
// neither.
FileAnswer AnswerOf(const FileReply& reply) {
  if (reply.extraButton) return {.extraButton = true};
  if (!reply.good) return {};
  return {FileSpec{reply.name, reply.volume}};
}

// Only Cancel ends the form by itself, so that it can stay open after a wrong password.
std::optional<int16_t> RunPasswordDialog(
    DialogRecord& dialog, std::string_view form, std::string_view firstEntry,
    const std::function<std::optional<int16_t>(std::string_view password)>& identify) {
  SetDialogText(dialog, "password", "");
  if (!OpenDialog(dialog, form)) return std::nullopt;
  GotoDialogObject(dialog, firstEntry);
  bool byMouse = false;
  // Runs for each event that the filter is shown, so `byMouse` tells of the latest one only. That
  // is what separates a click in the list from a move with the arrow keys.
  const DialogFilter noteDevice = [&](DialogRecord&, const DialogFilterEvent& event) {
    byMouse = event.record.what == kMouseDown;
  };
  for (;;) {
    const DialogPass pass = RunModalDialogFiltered(dialog, noteDevice);
    if (pass.ended) return std::nullopt;
    // The arrow keys leave the focus in the list; whoever clicks a name goes on typing.
    if (pass.Is("listpass") && byMouse) {
      GotoDialogObject(dialog, "password");
      SetDialogTextSelection(dialog, kEndOfText, kEndOfText);
    }
    if (!pass.Is("bOK")) continue;
    ValidateDialogEntry(dialog);
    // An id ends the dialog. An empty result means that the check failed: the password is emptied,
    // the hint is shown, and the loop waits for another try, without a limit on their number.
    if (const std::optional<int16_t> id = identify(GetDialogText(dialog, "password"))) return id;
    TbxSysBeep();
    const ScopedDialogUpdate update(dialog);
    SetDialogText(dialog, "password", "");
    SetDialogText(dialog, "hint", GetIndexedString(kWrongPasswordText));
    GotoDialogObject(dialog, "password");
  }
}

class DialogAnswers final : public StorageQuestions {
 public:
  std::optional<FileSpec> ChooseStructureFile() override {
    constexpr std::array kTypes{"BAS5"_cc, "BASY"_cc, "BAS3"_cc, "FIL3"_cc};
    return AnswerOf(ShowFileDialog(kTypes, FileDialogTitle::kOpenDatabase)).file;
  }

  std::optional<FileSpec> ChooseDataFile(std::string_view lookedFor) override {
    constexpr std::array kTypes{"dat5"_cc, "data"_cc};
    if (lookedFor.empty()) {
      return AnswerOf(ShowFileDialog(kTypes, FileDialogTitle::kOpenDataFile)).file;
    }
    // The title names the file that was looked for, and the last filter is the one preselected:
    // with three filters, `firstFilter` is 2.
    const std::vector<FileFilter> filters = BuildFileFilter(kTypes);
    const std::string title = GetIndexedString(kDataFileNotFoundText).ToString().append(lookedFor);
    return AnswerOf(RunFileDialog(
                        {.title = title, .filters = filters, .firstFilter = int(filters.size()) - 1}))
        .file;
  }

  // The segments button keeps the name typed, as the first segment's.
  FileAnswer ChooseNewDataFile(std::string_view defaultName) override {
    const FileReply reply = ShowSaveDataFileDialog(defaultName);
    // Both the file and the flag are returned only when a name was typed. With the button but no
    // name, AnswerOf gives the flag alone.
    if (!reply.extraButton || reply.name.empty()) return AnswerOf(reply);
    return {.file = FileSpec{reply.name, reply.volume}, .extraButton = true};
  }

  bool ConfirmSkippingSegments(std::string_view message, std::optional<int64_t>) override {
    return ConfirmAlert(message);
  }

  FileAnswer FindSegment(std::string_view name) override {
    constexpr std::array kTypes{"dax5"_cc};
    return AnswerOf(
        RunFileDialog({.title = GetIndexedString(kFindSegmentTitleText).ToString().append(name),
                       .filters = BuildFileFilter(kTypes),
                       .extraTitle = GetIndexedString(kSkipSegmentText).ToString()}));
  }

  MisnumberedSegmentAnswer OfferMisnumberedSegment(std::string_view message) override {
    const Answer answer = AskQuestion({.form = "UseSegmentFile",
                                       .texts = {{"mess0", std::string(message)}},
                                       .otherButtons = {"bFind"}});
    if (answer.accepted) return MisnumberedSegmentAnswer::kUseIt;
    // The question was not accepted, so a named button can only be "bFind"; no name at all means
    // that the user cancelled.
    return answer.otherButton.empty() ? MisnumberedSegmentAnswer::kCancel
                                      : MisnumberedSegmentAnswer::kFindAnother;
  }

  bool SegmentsDialog(SegmentPlan& plan) override { return RunSegmentsDialog(plan); }

  std::optional<int16_t> ChooseUser(std::span<const UserChoice> users) override {
    // Declared before the dialog, which refers to it by id, so that the list is destroyed after
    // the dialog.
    ListObject list;
    const Str255 refused = GetIndexedString(kUserMayNotOpenText);
    for (const UserChoice& user : users) {
      // A user who may not open the database is still listed, but disabled and with the reason
      // behind the name.
      Str255 text = user.name;
      if (!user.mayOpen) text += refused;
      AddListItem(list, {.text = text, .id = user.id, .enabled = user.mayOpen});
    }
    // Preselects the first user who may open the database. If there is none, no row is selected
    // here.
    const auto first = std::ranges::find(users, true, &UserChoice::mayOpen);
    if (first != users.end()) SelectListItemById(list, first->id, kAnyListItemKind);
    FormDialog dialog;
    SetDialogLong(dialog, "listpass", list.id);
    return RunPasswordDialog(dialog, "PassBootList", "password",
                             [&](auto password) -> std::optional<int16_t> {
                               // Read anew at each OK, so that the password is checked against the
                               // name selected at that moment, not the one preselected.
                               const ListItem* selected = CurrentListItem(list);
                               if (!selected) return kNobody;
                               const auto id = static_cast<int16_t>(selected->id);
                               return IsPasswordOf(id, password) ? std::optional(id) : std::nullopt;
                             });
  }

  std::optional<int16_t> AskNameAndPassword() override {
    FormDialog dialog;
    SetDialogText(dialog, "username", "");
    return RunPasswordDialog(dialog, "PassBootNoList", "username", [&](std::string_view password) {
      const Str255 name = GetDialogText(dialog, "username");
      // A longer name is cut, not refused: of 35 characters typed, the first 30 are looked up. The
      // view points into `name`, which has to live until Authenticate returns.
      return Authenticate({name.View().substr(0, kMaxTypedNameLength), password});
    });
  }

  bool AskConvertDatabase() override {
    FormDialog dialog;
    return OpenDialog(dialog, "ConvertDatafile") && RunDialogToEnd(dialog).Accepted();
  }

  bool AskReindex(bool allowed) override {
    FormDialog dialog;
    if (!OpenDialog(dialog, "RIndex")) return false;
    if (!allowed) {
      const ScopedDialogUpdate update(dialog);
      EnableNamedObject(dialog, "Re-index", false);
    }
    // The button is disabled when re-indexing is not allowed, but the answer does not depend on
    // that: accepting the form in some other way still gives false.
    return RunDialogToEnd(dialog).Accepted() && allowed;
  }

  bool IsOptionKeyDown() override { return (TbxGetModifiers() & kOptionKey) != 0; }
};

}  // namespace

StorageQuestions& DialogQuestions() {
  static DialogAnswers answers;
  return answers;
}

}  // namespace zq
