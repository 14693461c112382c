#pragma once

// A form-based dialog is a form resource run in a window of its own, its objects bound by name to
// variables that belong to the dialog (dialog_variables.h):
//
//   FormDialog dialog;
//   SetDialogText(dialog, "mess0", question);
//   OpenDialog(dialog, "Ask2");
//   if (RunDialogToEnd(dialog).Accepted()) answer = GetDialogText(dialog, "Ent0");
//
// A dialog that could not be opened behaves as one that was cancelled at once.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string_view>

#include "platform/graphics/geometry.h"
#include "platform/system/scoped.h"
#include "platform/text/pstring.h"

namespace zq {

struct DialogRecord;
struct EventRecord;
enum class FormEvent : uint8_t;

// Owns a dialog: at the end of the scope its window is closed and its variables are freed.
class FormDialog : Pinned {
 public:
  FormDialog();
  ~FormDialog();

  operator DialogRecord&() const { return *record_; }
  DialogRecord* operator->() const { return record_.get(); }

 private:
  std::unique_ptr<DialogRecord> record_;
};

inline constexpr int kModalDialogKind = 1;  // every other kind remembers where its window stood
inline constexpr int kMovableDialogDefinition = 5;

struct DialogWindowOptions {
  Rect rect;  // empty: the size of the form, centred
  int kind = kModalDialogKind;
  int definition = kMovableDialogDefinition;
  bool closeBox = false;
};

// False when there is no such form or it cannot be loaded. The current port is kept.
bool OpenDialog(DialogRecord& dialog, std::string_view formName,
                const DialogWindowOptions& options = {});
bool OpenDialogWithTitle(DialogRecord& dialog, std::string_view formName, std::string_view title,
                         const DialogWindowOptions& options = {});
bool OpenDialogWindow(DialogRecord& dialog, std::string_view title, int16_t formId,
                      int16_t formMethodId, const DialogWindowOptions& options);
bool IsDialogOpen(const DialogRecord& dialog);

// Closes the window, if it is open, and frees the variables. The current port is kept.
void CloseDialog(DialogRecord& dialog);

// The object name of a pass that ended because the window changed its size.
inline constexpr std::string_view kDialogResized = "+++";

// What one pass of a dialog's loop ended with.
struct DialogPass {
  Str31 objectName;        // the variable name of the object that acted; empty for a key
  bool ended = false;      // the dialog is over
  bool cancelled = false;  // by a cancelling button or key, the close box or an abort request

  bool Accepted() const { return ended && !cancelled; }
  bool Is(std::string_view namePattern) const;
};

// What a filter is told after each form event.
struct DialogFilterEvent {
  const EventRecord& record;
  std::string_view objectName;
  FormEvent event;
  bool callbackFlag;
};
using DialogFilter = std::function<void(DialogRecord&, const DialogFilterEvent&)>;

// Waits, while other processes run, until an object acts or the dialog ends.
DialogPass RunModalDialog(DialogRecord& dialog);
DialogPass RunModalDialogFiltered(DialogRecord& dialog, const DialogFilter& filter);
// Runs passes until the dialog ends, and gives the last.
DialogPass RunDialogToEnd(DialogRecord& dialog);

// For callers with an event loop of their own. Nothing for the update or activate event of another
// window, which is left alone.
std::optional<DialogPass> DispatchDialogEvent(DialogRecord& dialog, EventRecord& event);
std::optional<DialogPass> DispatchDialogEventFiltered(DialogRecord& dialog, EventRecord& event,
                                                      const DialogFilter& filter);
// True when the dialog has ended.
bool DispatchDialogEventEnded(DialogRecord& dialog, EventRecord& event, const DialogFilter& filter);

// Texts that replace the titles of "bOK" and "bCancel" (empty keeps them). Before opening.
void SetDialogButtonTitles(DialogRecord& dialog, std::string_view okTitle,
                           std::string_view cancelTitle);

// Sizes the window to the object named "Limit<id>:...", or gives the rectangle that the dialog is
// opened with the form's minimum width or height.
inline constexpr uint16_t kSizeToMinimumWidth = 65535;
inline constexpr uint16_t kSizeToMinimumHeight = 65534;
void SetDialogSizeId(DialogRecord& dialog, uint16_t sizeId, bool keepResizeOption = false);

void ShowDialogWindow(DialogRecord& dialog, bool show);
int GetDialogCurrentPage(const DialogRecord& dialog);

// In form coordinates; empty when there is no such object.
Rect GetDialogObjectRect(const DialogRecord& dialog, std::string_view objectName);
Rect GetDialogVariableRect(const DialogRecord& dialog, std::string_view variableName);

// Without regard to case; "@" in the pattern matches any run of characters.
bool NameEquals(std::string_view name, std::string_view pattern);

}  // namespace zq
