#include "formruntime/dialogs/dialog_object.h"

#include "formruntime/dialogs/dialog_commands.h"
#include "formruntime/entry/form_event.h"
#include "platform/ui/events.h"
#include "shell/process/process.h"

namespace zq {

DialogObject::DialogObject(std::string_view formName) : formName_(formName) {}
DialogObject::~DialogObject() = default;

int32_t DialogObject::OpenAndRunDialog() { return OpenDialogByName(formName_) ? RunModal() : 0; }

bool DialogObject::OpenDialogByName(std::string_view formName) {
  return OpenFromForm(formName, {.rect = GetDialogRect()});
}

bool DialogObject::OpenFromForm(std::string_view formName, const DialogWindowOptions& options) {
  BeforeOpen();
  if (!OpenDialog(dialog_, formName, options)) return false;
  const ScopedDialogUpdate update(dialog_);
  AfterOpen();
  return true;
}

int32_t DialogObject::RunModal() {
  if (!IsDialogOpen(dialog_)) return 0;
  const DialogFilter filter = [this](DialogRecord& dialog, const DialogFilterEvent& event) {
    DialogFilterProc(dialog, event);
  };
  int32_t result = 0;
  DialogPass pass;
  const ScopedValue current(currentPass_, &pass);
  while (!pass.ended) {
    keystrokeSeen_ = false;
    pass = RunModalDialogFiltered(dialog_, filter);
    if (pass.ended) {
      result = ItemHit(GetDialogCurrentPage(dialog_), pass);
      AfterItem(pass.cancelled);
    } else if (!keystrokeSeen_) {
      const ScopedDialogUpdate update(dialog_);
      result = ItemHit(GetDialogCurrentPage(dialog_), pass);
    }
    if (gCurrentProcess->abortRequested()) return 0;
  }
  return pass.cancelled ? 0 : result;
}

void DialogObject::Close() { CloseDialog(dialog_); }

void DialogObject::EnableDialogObjects(std::string_view name, bool enable) {
  EnableNamedObject(dialog_, name, enable);
}

void DialogObject::SetDialogObjectHidden(std::string_view name, NameKind kind, bool hide) {
  (kind == NameKind::kVariable ? ShowNamedObjects : ShowObjectsByObjectName)(dialog_, name, !hide);
}

void DialogObject::DialogFilterProc(DialogRecord&, const DialogFilterEvent& event) {
  FilterEvent(event);
}

int32_t DialogObject::ItemHit(int, DialogPass&) { return 0; }

bool DialogObject::FilterEvent(const DialogFilterEvent& event) {
  keystrokeSeen_ |= event.event == FormEvent::kKeystroke;
  return true;
}

bool DialogObject::ItemNameIs(std::string_view name) const {
  return currentPass_ && currentPass_->Is(name);
}

std::optional<DialogObject::ListRequest> DialogObject::FilterDialogEvent(
    const DialogFilterEvent& event, std::string_view sourceName, std::string_view targetName) {
  const bool inTarget = NameEquals(event.objectName, targetName);
  switch (event.event) {
    case FormEvent::kClicked:
    case FormEvent::kKeystroke: {
      const char key = event.record.IsKey() ? event.record.Character() : 0;
      if (inTarget && (key == kDeleteKey || key == kBackspaceKey))
        return ListRequest{kDeleteItem, true};
      break;
    }
    case FormEvent::kDoubleClicked:
      if (NameEquals(event.objectName, sourceName)) return ListRequest{kAppendItem, false};
      break;
    case FormEvent::kDrop: {
      const DialogFocusInfo drop = GetDialogFocusInfo(dialog_);
      if (!inTarget || drop.sourceDialog != &Record()) break;
      if (NameEquals(drop.sourceName, sourceName)) return ListRequest{drop.targetRow, false};
      if (NameEquals(drop.sourceName, targetName)) return ListRequest{drop.targetRow, true};
      break;
    }
    default: break;
  }
  return std::nullopt;
}

}  // namespace zq
