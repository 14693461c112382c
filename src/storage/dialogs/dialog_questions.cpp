#include "formruntime/dialogs/dialog_commands.h"
#include "formruntime/dialogs/dialog_variables.h"
#include "formruntime/dialogs/named_objects.h"
#include "platform/ui/events.h"
#include "platform/ui/sound.h"
#include "shell/desktop/file_dialogs.h"
#include "storage/dialogs/segments_dialog.h"
#include "storage/open/storage_questions.h"
#include "storage/storage_texts.h"
#include "storage/users/users.h"

// The storage engine's questions as dialogs; their forms are in resources/storage/forms.toml.

namespace zq {
namespace {

constexpr size_t kMaxTypedNameLength = 30;

FileAnswer AnswerOf(const FileReply& reply) {
  if (reply.extraButton) return {.extraButton = true};
  if (!reply.good) return {};
  return {FileSpec{reply.name, reply.volume}};
}

// Only Cancel ends the form by itself, so that it can stay open after a wrong password.
std::optional<int16_t> RunPasswordDialog(
    DialogRecord& dialog, std::string_view form,
    const std::function<std::optional<int16_t>(std::string_view password)>& identify) {
  SetDialogText(dialog, "password", "");
  if (!OpenDialog(dialog, form)) return std::nullopt;
  for (;;) {
    const DialogPass pass = RunModalDialog(dialog);
    if (pass.ended) return std::nullopt;
    if (!pass.Is("bOK")) continue;
    ValidateDialogEntry(dialog);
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

  std::optional<FileSpec> ChooseDataFile() override {
    constexpr std::array kTypes{"dat5"_cc, "data"_cc};
    return AnswerOf(ShowFileDialog(kTypes, FileDialogTitle::kOpenDataFile)).file;
  }

  FileAnswer ChooseNewDataFile(std::string_view defaultName) override {
    return AnswerOf(ShowSaveDataFileDialog(defaultName));
  }

  FileAnswer FindSegment(std::string_view name) override {
    constexpr std::array kTypes{"dax5"_cc};
    return AnswerOf(
        RunFileDialog({.title = GetIndexedString(kFindSegmentTitleText).ToString().append(name),
                       .filters = BuildFileFilter(kTypes),
                       .extraTitle = GetIndexedString(kSkipSegmentText).ToString()}));
  }

  bool SegmentsDialog(SegmentPlan& plan) override { return RunSegmentsDialog(plan); }

  std::optional<int16_t> ChooseUser(std::span<const UserChoice> users) override {
    FormDialog dialog;
    ClearDialogTextArray(dialog, "listpass");
    int row = 0;
    for (const UserChoice& user : users) SetDialogTextElement(dialog, "listpass", ++row, user.name);
    SetDialogLong(dialog, "listpass", users.empty() ? 0 : 1);
    return RunPasswordDialog(dialog, "PassBootList", [&](auto password) -> std::optional<int16_t> {
      const int32_t selected = GetDialogLong(dialog, "listpass");
      if (selected < 1 || selected > std::ssize(users)) return kNobody;
      const int16_t id = users[selected - 1].id;
      return IsPasswordOf(id, password) ? std::optional(id) : std::nullopt;
    });
  }

  std::optional<int16_t> AskNameAndPassword() override {
    FormDialog dialog;
    SetDialogText(dialog, "username", "");
    return RunPasswordDialog(dialog, "PassBootNoList", [&](std::string_view password) {
      const Str255 name = GetDialogText(dialog, "username");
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
