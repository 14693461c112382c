// Opening, sizing and closing a form-based dialog.

#include "formruntime/dialogs/dialog_layout.h"
#include "formruntime/dialogs/dialog_record.h"
#include "formruntime/dialogs/modal_registry.h"
#include "formruntime/entry/display/value_watch.h"
#include "formruntime/entry/entry_dispatch.h"
#include "formruntime/entry/entry_process.h"
#include "formruntime/entry/window_events.h"
#include "forms/form_loader.h"
#include "forms/library/text_styles.h"
#include "forms/looks/look.h"
#include "forms/object_queries.h"
#include "forms/text_reference.h"
#include "foundation/memory/handles.h"
#include "platform/graphics/port_guards.h"
#include "platform/resources/resources.h"
#include "platform/ui/windows.h"
#include "shell/windows/program_window.h"
#include "shell/windows/window_list.h"
#include "storage/structure/structure.h"

namespace zq {
namespace {

constexpr FourCC kMethodType = "CCZQ"_cc;
constexpr int kPaletteDialogKind = 2;
// Fields and methods of a dialog that name no table mean this one.
constexpr int kDialogTable = 1;

std::unique_ptr<FormRecord> LoadDialogForm(int16_t formId) {
  // The dialog may be an alert about the error that is kept there.
  const ScopedValue keepError(gLayerError, gLayerError);
  // The id is rounded down to a multiple of the range, so neighbouring forms share one style list.
  // With a range of 100, for example, form 1234 would use list 1200.
  const StyleListHandle styles = LoadStyleList(formId - formId % kDialogStyleListRange);
  auto form = LoadForm(formId);
  SetStyleListHandle(styles);
  return form ? *std::move(form) : nullptr;
}

// Chooses the class of the coming window, and gives its definition.
int PrepareWindowClass(const DialogWindowOptions& options) {
  // A class set here waits for the next window to be made, so this must run before
  // NewProgramWindow does. It runs while the options of that call are being built.
  if (options.kind == kPaletteDialogKind) SetNextWindowClass(WindowClass::kPalette);
  if (options.kind != kModalDialogKind) return options.definition;
  const bool document =
      options.definition == kDocumentWindow || options.definition == kZoomDocumentWindow;
  if (document) SetNextWindowClass(WindowClass::kModal);
  // Over another modal window a dialog cannot be moved away.
  const bool framed = document || options.definition == kMovableDialogWindow;
  // The test relies on the order of WindowClass, where kModal and whatever follows it count as
  // modal. A modal dialog asked for as kDocumentWindow becomes a kDialogBoxWindow over such a
  // window and stays a document window elsewhere.
  return framed && GetFrontWindowClass() >= WindowClass::kModal ? kDialogBoxWindow
                                                                : options.definition;
}

// The caller's rectangle with the form's least width or height, if the size id asks for one.
Rect WantedRect(DialogRecord& dialog, Rect rect) {
  const FormRecord& form = *dialog.formRecord;
  const uint16_t id = dialog.sizeObjectId;
  if (id == kSizeToMinimumWidth && form.minWidth > 0) rect.right = rect.left + form.minWidth;
  if (id == kSizeToMinimumHeight && form.minHeight > 0) rect.bottom = rect.top + form.minHeight;
  // These two ids name no object, so they are used up here, before NewDialogWindow hands
  // sizeObjectId to ComputeDialogSize.
  if (id == kSizeToMinimumWidth || id == kSizeToMinimumHeight) dialog.sizeObjectId = 0;
  return rect;
}

// It starts hidden and in the size of the form, so that the objects can follow it to another.
Window* NewDialogWindow(const DialogRecord& dialog, std::string_view title, const Rect& wanted,
                        const DialogWindowOptions& options) {
  const FormRecord& form = *dialog.formRecord;
  const Point size = ComputeDialogSize(form, dialog.sizeObjectId);
  Window* window = NewProgramWindow(
      {.bounds = wanted.IsEmpty() ? PlaceDialogWindow(dialog, size)
                                  : Rect::FromSize(wanted.TopLeft(), size.h, size.v),
       .title = ResolveStringListReference(form.title.empty() ? title : form.title.View()),
       .visible = false,
       .definition = PrepareWindowClass(options),
       .hasCloseBox = options.closeBox});
  if (!window) return nullptr;
  if (options.kind == kModalDialogKind) window->windowKind = kModalWindowKind;
  window->contentColour = GetLookColour(kLookBackColour, LookProcForNumber(form.lookNumber));
  return window;
}

// Fills the record before it sends the start event, so that what runs for the event finds the
// dialog open, its method loaded and its fonts applied. The caller has already set formRecord and
// window.
void StartDialog(DialogRecord& dialog, int16_t formMethodId) {
  dialog.isOpen = true;
  // The record points at itself, so it must not move in memory while the dialog is open.
  dialog.parentState = &dialog;
  dialog.tableNumber = kDialogTable;
  dialog.tableFields = TableFields(kDialogTable);
  dialog.showOptions.mode = EntryShowMode::kKeptTitle;
  dialog.currentPage = 0;
  dialog.formMethodCode = formMethodId != 0 ? LoadMethodCode(formMethodId) : MethodCode();
  ApplyDialogFontStyleToForm(*dialog.formRecord);
  SendEntryEvent(dialog, kEntryStartEvent);
}

void ShowNewWindow(DialogRecord& dialog, const Rect& wanted) {
  // Both rectangles are moved to the origin, which leaves width and height to compare: 400 by 300
  // at another place counts as the same size and sends no resize event.
  if (!wanted.IsEmpty() && wanted.MovedTo({}) != dialog.window->portRect.MovedTo({})) {
    TbxSizeWindow(dialog.window, wanted.Width(), wanted.Height());
    SendEntryEvent(dialog, kEntryResizeEvent);
  }
  ShowDialogWindow(dialog, true);
}

}  // namespace

bool OpenDialog(DialogRecord& dialog, std::string_view formName,
                const DialogWindowOptions& options) {
  return OpenDialogWithTitle(dialog, formName, formName, options);
}

bool OpenDialogWithTitle(DialogRecord& dialog, std::string_view formName, std::string_view title,
                         const DialogWindowOptions& options) {
  const RawHandle resource = TbxGetNamedResource(kFormResourceType, formName);
  if (!resource) return false;
  const ResourceId id = TbxGetResInfo(resource).id;
  // A form's method has the form's own id; 0 tells StartDialog that there is none.
  return OpenDialogWindow(dialog, title, id, TbxGetResource(kMethodType, id) ? id : 0, options);
}

// A dialog that is already open is left as it is. If the window cannot be made, the loaded form
// stays in the record with isOpen still false, and CloseDialog then goes straight to disposing of
// the record.
bool OpenDialogWindow(DialogRecord& dialog, std::string_view title, int16_t formId,
                      int16_t formMethodId, const DialogWindowOptions& options) {
  if (dialog.isOpen) return false;
  const ScopedDialogContext context(&dialog);
  const ScopedPort port;
  dialog.formRecord = LoadDialogForm(formId);
  if (!dialog.formRecord) return false;
  dialog.formId = formId;
  dialog.windowKind = options.kind;

  const Rect wanted = WantedRect(dialog, options.rect);
  // A process without windows borrows the current one. ownsWindow is then false, which keeps the
  // functions here from sizing, showing, hiding or disposing of a window that the dialog did not
  // make.
  dialog.ownsWindow = !EntryProcess().noWindows;
  dialog.window =
      dialog.ownsWindow ? NewDialogWindow(dialog, title, wanted, options) : gCurrentWindow;
  if (!dialog.window) return false;
  StartDialog(dialog, formMethodId);
  if (dialog.ownsWindow) ShowNewWindow(dialog, wanted);
  return true;
}

bool IsDialogOpen(const DialogRecord& dialog) { return dialog.isOpen; }

// The order matters: the position is saved and the close event sent while the window exists and
// isOpen is true, and the record is disposed of last because the steps before it use it. A dialog
// that was not opened goes straight to that last step.
void CloseDialog(DialogRecord& dialog) {
  if (dialog.isOpen) {
    const ScopedDialogContext context(&dialog);
    for (; dialog.openUpdates > 0; --dialog.openUpdates) AbandonValueWatch();
    UnregisterModalWindow(dialog);
    SaveDialogWindowPosition(dialog);
    dialog.recordModified = false;
    SendEntryEvent(dialog, kEntryCloseEvent);
    dialog.isOpen = false;
    Window* window = std::exchange(dialog.window, nullptr);
    if (dialog.ownsWindow) TbxDisposeWindow(window);
  }
  DisposeDialogRecord(dialog);
}

void SetDialogButtonTitles(DialogRecord& dialog, std::string_view okTitle,
                           std::string_view cancelTitle) {
  dialog.okButtonTitle = okTitle;
  dialog.cancelButtonTitle = cancelTitle;
}

// Before opening, the id is just stored, 0 included. In an open dialog with its own window, 0
// keeps the stored id and the window's size, but the resize event is still sent.
void SetDialogSizeId(DialogRecord& dialog, uint16_t sizeId, bool keepResizeOption) {
  if (!dialog.isOpen || sizeId != 0) dialog.sizeObjectId = sizeId;
  if (!dialog.isOpen || !dialog.ownsWindow) return;
  if (sizeId != 0) {
    const Point size = ComputeEntrySize(dialog, sizeId);
    TbxSizeWindow(dialog.window, size.h, size.v);
  }
  const ScopedDialogContext context(&dialog);
  // keepResizeOption can let the option stand but cannot turn it on; the old value returns at the
  // end of the scope.
  const ScopedValue follow(dialog.startFacts.hasResizeOption,
                           dialog.startFacts.hasResizeOption && keepResizeOption);
  SendEntryEvent(dialog, kEntryResizeEvent);
}

void ShowDialogWindow(DialogRecord& dialog, bool show) {
  if (!dialog.isOpen || !dialog.ownsWindow) return;
  if (!show) return TbxHideWindow(dialog.window);
  TbxShowWindow(dialog.window);
  TbxSelectWindow(dialog.window);
}

int GetDialogCurrentPage(const DialogRecord& dialog) { return dialog.currentPage; }

Rect GetDialogObjectRect(const DialogRecord& dialog, std::string_view objectName) {
  // isOpen is tested first because formRecord can be null until the dialog has been opened.
  const auto* object = dialog.isOpen ? FindObjectByName(*dialog.formRecord, objectName) : nullptr;
  return object ? object->rect : Rect{};
}

Rect GetDialogVariableRect(const DialogRecord& dialog, std::string_view variableName) {
  const auto* object =
      dialog.isOpen ? FindVariableObject(*dialog.formRecord, variableName) : nullptr;
  return object ? object->rect : Rect{};
}

}  // namespace zq
