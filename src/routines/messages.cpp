#include <algorithm>

#include "formruntime/dialogs/dialog_record.h"
#include "formruntime/dialogs/dialog_variables.h"
#include "formruntime/dialogs/form_dialog.h"
#include "formruntime/entry/entry_process.h"
#include "language/dispatch/routine_call.h"
#include "language/language_error.h"
#include "language/values/variables.h"
#include "platform/files/files.h"
#include "platform/graphics/copy_bits.h"
#include "platform/graphics/font.h"
#include "platform/graphics/port.h"
#include "platform/graphics/port_guards.h"
#include "platform/graphics/shapes.h"
#include "platform/graphics/text_drawing.h"
#include "platform/ui/sound.h"
#include "platform/ui/windows.h"
#include "routines/install.h"
#include "routines/message_window.h"
#include "shell/process/process.h"
#include "shell/settings/font_settings.h"
#include "shell/windows/program_window.h"

// The alert and the yes-or-no question, the message window that a method writes into, and small
// utilities: deleting a document, the beep, the trace request, emptying variables.

namespace zq {
namespace {

constexpr FontSpec kMessageFont{.font = kMonospaceFont, .size = 12, .face = kFacePlain};

// The box that a message is drawn in when the process has no message window.
constexpr int kBoxMarginH = 60;
constexpr int kBoxTop = 40;
constexpr int kBoxBottom = 180;
constexpr int kBoxTextInset = 5;
// A window that was hidden by moving it this far to the left comes back.
constexpr int kHiddenWindowOffset = 10000;
constexpr int kHiddenWindowLimit = -5000;
// Too small a window takes no messages.
constexpr int kLeastMessageWidth = 10;
constexpr int kLeastMessageHeight = 12;

// The text that a method asks to be traced with: the runtime error alert, with Trace among its
// buttons.
inline constexpr Error kErrTraceRequested{4};

struct MessageCursors {
  MessageCursor cursor;
};

// The message of routines 41, 88 and 162: a string's characters, or a text's first 255.
Str255 MessageArgument(RoutineCallFrame& frame) { return GetArgString(frame, 1); }

int CellWidth() { return std::max(1, MeasureTextWidth(kMessageFont, "0")); }
int LineHeight() { return std::max(1, MeasureFont(kMessageFont).LineHeight()); }

// Runs one of the two message dialogs; true when it was accepted.
bool RunMessageDialog(RoutineCallFrame& frame, std::string_view formName) {
  FormDialog dialog;
  SetDialogButtonTitles(dialog, GetArgString(frame, 2), GetArgString(frame, 3));
  SetDialogText(dialog, "mess0", MessageArgument(frame));
  if (!OpenDialog(dialog, formName)) return false;
  DialogPass pass;
  do {
    pass = RunModalDialog(dialog);
  } while (!pass.ended && !gCurrentProcess->abortRequested());
  return pass.Accepted();
}

void ShowAlertRoutine(RoutineCallFrame& frame) {
  const ScopedPort port;
  RunMessageDialog(frame, "runAlert");
}

void ConfirmRoutine(RoutineCallFrame& frame) {
  const ScopedPort port;
  ClearOK();
  SetOK(RunMessageDialog(frame, "doconfirm"));
}

// The message window's text cursor.
class MessageWriter {
 public:
  explicit MessageWriter(Window* window)
      : window_(window), cursor_(MessageCursorOf(window)), lineHeight_(LineHeight()) {
    TbxSetPort(window);
    TbxSetFont(kMessageFont);
    TbxTextMode(TransferMode::kSrcCopy);
  }
  ~MessageWriter() { TbxTextMode(TransferMode::kSrcOr); }

  void Write(std::string_view message) {
    for (;;) {
      const size_t end = message.find('\r');
      WritePiece(message.substr(0, end));
      if (end == std::string_view::npos) return;
      NewLine();
      message.remove_prefix(end + 1);
    }
  }

 private:
  int Width() const { return window_->portRect.Width(); }

  void WritePiece(std::string_view piece) {
    while (!piece.empty()) {
      if (cursor_.column + TbxTextWidth(piece) <= Width()) {
        Draw(piece);
        return;
      }
      size_t fit = 0;
      while (fit < piece.size() &&
             cursor_.column + TbxTextWidth(piece.substr(0, fit + 1)) <= Width())
        ++fit;
      // A character wider than the whole window goes on a line of its own.
      if (fit == 0 && cursor_.column == 0) fit = 1;
      Draw(piece.substr(0, fit));
      NewLine();
      piece.remove_prefix(fit);
    }
  }

  void Draw(std::string_view piece) {
    const Rect& port = window_->portRect;
    TbxMoveTo(port.left + cursor_.column,
              port.top + cursor_.line + MeasureFont(kMessageFont).ascent);
    TbxDrawText(piece);
    cursor_.column += TbxTextWidth(piece);
  }

  void NewLine() {
    const Rect& port = window_->portRect;
    cursor_.column = 0;
    cursor_.line += lineHeight_;
    if (cursor_.line + lineHeight_ > port.Height()) {
      TbxScrollRect(port, 0, -lineHeight_);  // the strip that it uncovers is blank: no update
      cursor_.line -= lineHeight_;
    }
  }

  Window* window_;
  MessageCursor& cursor_;
  int lineHeight_;
};

// Without a message window the message stands framed in the current window.
void DrawMessageBox(std::string_view message) {
  Window* window = gCurrentWindow ? gCurrentWindow : CurrentPortWindow();
  if (!window) return;
  TbxSetPort(window);
  if (window->ContentRect().left < kHiddenWindowLimit) {
    const Rect global = window->ContentRect();
    TbxMoveWindow(window, global.left + kHiddenWindowOffset, global.top + kHiddenWindowOffset);
  }
  if (!window->visible) TbxShowWindow(window);
  const Rect& port = window->portRect;
  const Rect box{port.top + kBoxTop, port.left + kBoxMarginH, port.top + kBoxBottom,
                 port.left + port.Width() - kBoxMarginH};
  if (box.IsEmpty()) return;
  const PenState pen = TbxGetPenState();
  TbxPenNormal();
  TbxEraseRect(box);
  TbxFrameRect(box);
  TbxPenSize(2, 2);
  TbxFrameRect(box.Inset(2));
  TbxSetPenState(pen);
  TbxSetFont({.font = ProgramFonts().defaultFont,
              .size = ProgramFonts().defaultTextSize,
              .face = kFacePlain});
  TbxTextBox(message, box.Inset(kBoxTextInset), Justification::kLeft);
}

void MessageRoutine(RoutineCallFrame& frame) {
  const Str255 message = MessageArgument(frame);
  const ScopedPort port;
  Window* window = ProcessMessageWindow();
  if (!window) return DrawMessageBox(message.View());
  if (window->portRect.Width() <= kLeastMessageWidth ||
      window->portRect.Height() <= kLeastMessageHeight)
    return;
  MessageWriter(window).Write(message.View());
}

// Places the cursor on a cell of the message window; one that would stick out is moved back to
// the last whole cell.
void PlaceMessageCursor(RoutineCallFrame& frame) {
  Window* window = ProcessMessageWindow();
  if (!window) return;
  const auto place = [](int32_t cell, int size, int extent) {
    const int64_t position = int64_t(std::max<int32_t>(cell, 0)) * size;
    if (position + size <= extent) return int(position);
    return std::max(0, (extent - size) / size * size);
  };
  MessageCursor& cursor = MessageCursorOf(window);
  cursor.column = place(GetArgLong(frame, 1), CellWidth(), window->portRect.Width());
  cursor.line = place(GetArgLong(frame, 2), LineHeight(), window->portRect.Height());
}

// A document that this program has open, the data file and the structure among them, stays.
void DeleteDocumentRoutine(RoutineCallFrame& frame) {
  ClearOK();
  const std::string name = GetArgText(frame, 1);
  const VolumeRef volume = TbxGetVol();
  bool deleted = false;
  if (!name.empty() && !TbxIsFileOpen(name, volume)) deleted = TbxFSDelete(name, volume) == kNoErr;
  SetOK(deleted);
}

void BeepRoutine(RoutineCallFrame& frame) {
  int32_t duration = 30;
  GetOptionalArgLong(frame, 1, duration);
  if (duration > 0) TbxSysBeep();
}

// This program has no debugger: a trace request shows the runtime error alert, whose Trace button
// lets the method go on.
void TraceRoutine(RoutineCallFrame&) { RaiseRuntimeError(kErrTraceRequested); }

void EmptyVariableRoutine(RoutineCallFrame& frame) {
  if (const VariableRef* variable = GetArgVariable(frame, 1)) {
    SetVariableWithElement(*variable, TypedValue());
    return;
  }
  const Str255 prefix = GetArgString(frame, 1);
  if (prefix.empty()) return;
  CurrentVariables().processTable->EraseNamesBeginningWith(prefix.View());
}

void ClearOKRoutine(RoutineCallFrame&) { SetOK(false); }

void NothingRoutine(RoutineCallFrame&) {}

}  // namespace

Window* ProcessMessageWindow() {
  const auto& levels = EntryProcess().programWindows;
  return levels.empty() || levels.back().entry ? nullptr : levels.back().window;
}

MessageCursor& MessageCursorOf(const Window* window) {
  MessageCursor& cursor = gCurrentProcess->State<MessageCursors>().cursor;
  if (cursor.window != window) cursor = {.window = window};
  return cursor;
}

void ResetMessageCursor(const Window* window) {
  gCurrentProcess->State<MessageCursors>().cursor = {.window = window};
}

void InstallMessageRoutines() {
  InstallRoutine(41, ShowAlertRoutine);
  InstallRoutine(162, ConfirmRoutine);
  InstallRoutine(88, MessageRoutine);
  InstallRoutine(161, PlaceMessageCursor);
  InstallRoutine(159, DeleteDocumentRoutine);
  InstallRoutine(151, BeepRoutine);
  InstallRoutine(38, TraceRoutine);
  InstallRoutine(89, EmptyVariableRoutine);
  for (const int number : {312, 313}) InstallRoutine(number, ClearOKRoutine);
  // Numbers that have routines which return at once.
  for (const int number : {67, 148, 157, 158, 169, 303, 311, 318, 345, 634}) {
    InstallRoutine(number, NothingRoutine);
  }
}

}  // namespace zq
