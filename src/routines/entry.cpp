#include <algorithm>

#include "formruntime/entry/entry_process.h"
#include "formruntime/entry/entry_state.h"
#include "formruntime/entry/form_event.h"
#include "formruntime/entry/input/object_entry.h"
#include "formruntime/entry/methods/object_methods.h"
#include "formruntime/entry/record_entry.h"
#include "formruntime/entry/records/table_forms.h"
#include "formruntime/printing/print_job.h"
#include "forms/drawing/form_drawing.h"
#include "forms/form_loader.h"
#include "forms/format/form_record.h"
#include "language/dispatch/routine_call.h"
#include "language/interpreter.h"
#include "platform/graphics/port_guards.h"
#include "platform/ui/windows.h"
#include "routines/form_object_argument.h"
#include "routines/install.h"
#include "routines/process_windows.h"
#include "routines/table_argument.h"
#include "selection/records/selection.h"
#include "shell/process/scheduler.h"
#include "shell/reporting/alerts.h"
#include "shell/reporting/errors.h"
#include "shell/windows/program_window.h"
#include "storage/access/transactions.h"
#include "storage/records/record_load.h"
#include "storage/records/record_locks.h"
#include "storage/records/table_descriptor.h"
#include "storage/structure/structure.h"
#include "storage/users/users.h"

// Record entry from a method: the forms that a table uses, a new record or the current one entered
// through the table's input form, a record shown in a named form or drawn in the process's
// window, and the selection listed.

namespace zq {
namespace {

constexpr size_t kLongestFormName = 80;
// Below this much stack the selection is not listed.
constexpr int64_t kLeastStackForList = 12000;
constexpr auto kLanguageMessages = static_cast<ErrorClassIndex>(43);
inline constexpr Error kErrStackTooSmall{-9996};
// The item that says the record has gone.
constexpr int16_t kEntryTexts = 103;
constexpr int kRecordDeletedItem = 1;

// The table, from a table argument at position 1 or the default table; the argument that follows
// is at `next`.
struct TableArgument {
  int table = 0;
  int next = 1;
};
TableArgument TableArgumentOf(RoutineCallFrame& frame) {
  if (const int table = TableOfArgument(frame, 1)) return {table, 2};
  const int table = TableRoutines().defaultTable;
  return {IsTableNumber(table) ? table : 0, 1};
}

Str80 FormNameArgument(RoutineCallFrame& frame, int i) {
  return Str80(GetArgText(frame, i).substr(0, kLongestFormName));
}

// The first form of the table's list whose name matches, if the user may use it.
std::optional<int> ChooseForm(int table, std::string_view name) {
  FieldArray* fields = TableFields(table);
  const int index = FindSubformFormNumber(fields, name, 0);
  if (index == 0) return std::nullopt;
  if (!UserInGroup(GetTableForm(fields, index)->accessGroup)) {
    ShowAccessRefused();
    return std::nullopt;
  }
  return index;
}

// Sizes the process's next window to the form.
void PlanNextWindow(int table, int index) {
  const auto entry = GetTableForm(TableFields(table), index);
  Result<std::unique_ptr<FormRecord>> form = LoadForm(entry->formId);
  if (!form) return;
  const FormRecord& record = **form;
  int width = record.width;
  int height = record.height;
  if (width <= 0 || height <= 0) {
    width = height = 0;
    for (const FormObjectRecord* object : record.AllObjects()) {
      width = std::max(width, object->rect.right);
      height = std::max(height, object->rect.bottom);
    }
  }
  NextProcessWindow& next = NextWindowOfProcess();
  next.width = uint16_t(std::clamp(width, 0, 65534));
  next.height = uint16_t(std::clamp(height, 0, 65534));
  next.title = Str31(entry->name.View());
}

enum class FormChoice { kSecond, kEntry };

template <FormChoice choice>
void ChooseFormRoutine(RoutineCallFrame& frame) {
  const TableArgument target = TableArgumentOf(frame);
  if (target.table == 0) return RaiseLanguageError(kErrNoTable, frame);
  const Str80 name = FormNameArgument(frame, target.next);
  if (name.empty()) return;
  const std::optional<int> index = ChooseForm(target.table, name.View());
  if (!index) return;
  FieldStateDescriptor* state = GetSubrecordList(TableFields(target.table));
  if (state)
    (choice == FormChoice::kEntry ? state->inputForm : state->outputForm) = int16_t(*index);
  if (frame.Count() > target.next) PlanNextWindow(target.table, *index);
}

// An entry that a method starts runs on the table's own records: the calling line's context and
// the process's subrecord path are put aside while it runs, and back afterwards.
class [[nodiscard]] SavedEntryContext : Pinned {
 public:
  SavedEntryContext()
      : caller_(gLineContext), path_(std::exchange(EntryProcess().subrecordPath, {})) {}
  ~SavedEntryContext() {
    gLineContext = caller_;
    EntryProcess().subrecordPath = std::move(path_);
  }

 private:
  LineContext* caller_;
  SubrecordPath path_;
};

// Names a table and a form, and changes nothing.
void AcceptFormRoutine(RoutineCallFrame& frame) {
  if (TableArgumentOf(frame).table == 0) RaiseLanguageError(kErrNoTable, frame);
}

void ShowInNamedFormRoutine(RoutineCallFrame& frame) {
  if (gCurrentProcess->abortRequested()) return;
  const TableArgument target = TableArgumentOf(frame);
  if (target.table == 0) return RaiseLanguageError(kErrNoTable, frame);
  ClearOK();
  const bool accepted = [&] {
    const SavedEntryContext context;
    return DisplayRecordInNamedForm(target.table, FormNameArgument(frame, target.next).View());
  }();
  SetOK(accepted);
}

// The table of routines 56 and 57: a table argument, or '*', or the default table.
int EntryTable(RoutineCallFrame& frame) {
  if (!IsStarArgument(frame, 1)) return TableArgumentOf(frame).table;
  const int table = TableRoutines().defaultTable;
  return IsTableNumber(table) ? table : 0;
}

// '*' first, or an argument after the table, has routines 56 and 57 enter without scroll bars.
bool EntryHasScrollBars(RoutineCallFrame& frame) {
  if (IsStarArgument(frame, 1)) return false;
  return !(TableOfArgument(frame, 1) != 0 && frame.Count() >= 2);
}

// A method may start no entry while its process draws forms outside one: while it holds the print
// job, whose pages are being drawn, and while the display methods of a record that it draws into
// its window run. The entry's window would open in the midst of the drawing.
bool EntryIsBlocked() { return IsPrintJobOwner() || EntryProcess().drawingRecord; }

// The entry saves what is accepted; a refused save keeps it going, so acceptance means saved.
void EnterNewRecordRoutine(RoutineCallFrame& frame) {
  if (gCurrentProcess->abortRequested()) return;
  const int table = EntryTable(frame);
  if (table == 0) return RaiseLanguageError(kErrNoTable, frame);
  if (EntryIsBlocked()) return;
  ClearOK();
  if (LoadCurrentRecord(kNewRecord, table)) return SetOK(false);
  const bool accepted = [&] {
    const SavedEntryContext context;
    return RunRecordEntry(table, {.hasScrollBars = EntryHasScrollBars(frame)});
  }();
  SetOK(accepted);
}

void EditCurrentRecordRoutine(RoutineCallFrame& frame) {
  if (gCurrentProcess->abortRequested()) return;
  const int table = EntryTable(frame);
  ClearOK();
  if (table == 0 || EntryIsBlocked()) return SetOK(false);
  const TableSelection& selection = CurrentSelection(table);
  if (selection.position < 0 || selection.position >= selection.Count()) return SetOK(false);
  const int32_t record = GetSelectedRecord(selection.position, table);
  UnloadCurrentRecord(table);
  if (LoadCurrentRecord(record, table)) return SetOK(false);
  const TableDescriptor& state = TableState(table);
  if (state.noStoredRecord) {
    ShowStringListAlert(kEntryTexts, kRecordDeletedItem, 0, 0);
    return SetOK(false);
  }
  if (state.readOnly && !state.readOnlyMode) {
    ShowRecordInUse(table);
    return SetOK(false);
  }
  const bool accepted = [&] {
    const SavedEntryContext context;
    return RunRecordEntry(
        table, {.writeAllowed = !state.readOnly, .hasScrollBars = EntryHasScrollBars(frame)});
  }();
  SetOK(accepted);
}

template <bool writeAllowed>
void ListSelectionRoutine(RoutineCallFrame& frame) {
  if (gCurrentProcess->abortRequested()) return;
  if (CheckStackSpace() < kLeastStackForList) {
    return ReportLanguageError(kLanguageMessages, kErrStackTooSmall);
  }
  // '*', or an argument after the table, lists the selection even when it holds one record.
  const CommandTable target = CommandTableOf(frame);
  if (target.table == 0) return RaiseLanguageError(kErrNoTable, frame);
  const SavedEntryContext context;
  ModifyTableRecord(target.table, writeAllowed,
                    {.alwaysList = target.star, .hasScrollBars = target.third || !target.star});
}

// The window that the process's methods draw in: the last that it opened, else its own.
Window* ProcessDrawingWindow() {
  const auto& levels = EntryProcess().programWindows;
  if (!levels.empty()) return levels.back().window;
  return gCurrentProcess->processWindow ? gCurrentProcess->processWindow : gCurrentWindow;
}

// Draws the table's current record in its entry form, as the form shows it to the display event,
// into the process's window. It enters nothing.
void ShowCurrentRecordRoutine(RoutineCallFrame& frame) {
  const TableArgument target = TableArgumentOf(frame);
  if (target.table == 0 || EntryProcess().noWindows) return;
  const TableDescriptor& state = TableState(target.table);
  FieldArray* fields = TableFields(target.table);
  const int index = DefaultInputForm(fields);
  if (!state.recordLoaded || !state.currentRecordBuffer || index == 0) return;
  const std::optional<FormListEntry> entry = GetTableForm(fields, index);
  if (!entry) return;
  if (!UserInGroup(entry->accessGroup)) return ShowAccessRefused();
  Result<std::unique_ptr<FormRecord>> form = LoadForm(entry->formId);
  Window* window = ProcessDrawingWindow();
  if (!form || !window) return;
  LineContext* caller = gLineContext;
  EntryState* callerForm = RunningFormOfLine();
  {
    // The form's method prepares what it shows, as when the form opens; then each object's
    // display methods run.
    const ScopedValue drawing(EntryProcess().drawingRecord, true);
    RunMethod(LoadMethodCode(entry->methodId),
              {fields, state.currentRecordBuffer.get(), target.table}, FormEvent::kLoad);
    RecordBuffer* loaded = TableState(target.table).currentRecordBuffer.get();
    if (loaded) {
      RunObjectMethodsForEvent(fields, loaded, target.table, index, FormEvent::kDisplayRow);
    }
    gLineContext = caller;
  }
  RecordBuffer* record = TableState(target.table).currentRecordBuffer.get();
  if (!record) return;
  {
    const ScopedPort port(window);
    const ScopedValue area(gCurrentProcess->drawingRect, window->portRect);
    DrawFormObjects(GetFormPageObjects(**form, 1), {.fields = fields, .record = record});
  }
  // A form that runs in the window drawn over shows itself again.
  if (callerForm && callerForm->window == window) callerForm->invalidateWindow = true;
}

}  // namespace

// A new record's entry takes its current object up again, as it was before the transaction, and
// then the transaction is cancelled.
void CancelTransactionRoutine(RoutineCallFrame&) {
  EntryState* form = RunningFormOfLine();
  if (form && form->recordOptions.recordIsNew && form->currentObject) {
    ActivateFormObject(*form->currentObject, *form);
  }
  CancelTransaction();
}

void InstallEntryRoutines() {
  InstallRoutine(241, CancelTransactionRoutine);
  InstallRoutine(54, ChooseFormRoutine<FormChoice::kSecond>);
  for (const int number : {55, 299}) InstallRoutine(number, ChooseFormRoutine<FormChoice::kEntry>);
  for (const int number : {84, 85, 86, 87, 167, 168}) InstallRoutine(number, AcceptFormRoutine);
  InstallRoutine(40, ShowInNamedFormRoutine);
  InstallRoutine(56, EnterNewRecordRoutine);
  InstallRoutine(57, EditCurrentRecordRoutine);
  InstallRoutine(59, ListSelectionRoutine<false>);
  InstallRoutine(204, ListSelectionRoutine<true>);
  InstallRoutine(105, ShowCurrentRecordRoutine);
}

}  // namespace zq
