#include "formruntime/entry/methods/form_event_runner.h"

#include "formruntime/dialogs/dialog_record.h"
#include "formruntime/entry/display/entry_clipping.h"
#include "formruntime/entry/display/value_watch.h"
#include "formruntime/entry/entry_process.h"
#include "formruntime/entry/methods/event_masks.h"
#include "formruntime/entry/methods/object_methods.h"
#include "formruntime/entry/records/current_records.h"
#include "formruntime/entry/records/record_sync.h"

namespace zq {
namespace {

// The methods of the form itself, or those of one subform's current row.
class LevelMethods {
 public:
  LevelMethods(EntryState& state, SubformArea* row) : state_(state), row_(row) {}

  void Run(const FormObjectRecord* object, FormEvent event, MethodRun run) {
    ClipToSubformRow(state_, row_);
    BeginValueWatch(LevelOf(state_, row_));
    SnapshotRecordState(state_, run);
    {
      const ScopedMember inFormEvent(state_.activity, EntryActivity::kInFormEvent);
      const ScopedValue path(EntryProcess().subrecordPath, Path());
      RunObjectMethod(object, event);
      RunFormMethods(event);
    }
    SyncEntryWithRecord(state_);
    ClipToSubformRow(state_, row_);
    DrawObjectValue(state_, LevelOf(state_, row_));
  }

 private:
  SubrecordPath Path() const {
    if (row_ && !row_->IsSubtable()) return {};
    SubrecordPath path = state_.subrecordPath;
    if (row_ && path.size() < kMaxSubrecordPathDepth) path.push_back(row_->object->subtableRef);
    return path;
  }

  // With the record that is current now: the method before may have moved to another.
  MethodScope Scope() const {
    const EntryLevel level = LevelOf(state_, row_);
    const bool inSubrecord = row_ ? row_->IsSubtable() : state_.recordOptions.givenRecord;
    return {level.fields, GetRecordOnRelationPath(state_, level.table),
            inSubrecord ? -level.table : level.table, row_ ? nullptr : &state_};
  }

  void Call(const MethodCode& method, FormEvent event, const DataObjectRecord* object = nullptr) {
    if (method.methodId == 0) return;
    const ScopedEntryWindow window(state_);
    if (object && row_ && CurrentSubformRow(state_, *row_) == kNoRow) {
      RunMethod(method, {}, FormEvent::kPlainCall, object);
    } else {
      RunMethod(method, Scope(), event, object);
    }
  }

  void RunObjectMethod(const FormObjectRecord* object, FormEvent event) {
    const DataObjectRecord* data = object ? object->AsData() : nullptr;
    if (!data || data->methodId == 0) return;
    if (const auto wanted = ObjectWantsEvent(data, event)) {
      Call(LoadMethodCode(data->methodId), *wanted, data);
    }
  }

  void RunFormMethods(FormEvent event) {
    const auto wanted = FormWantsEvent((row_ ? row_->form : state_.formRecord).get(), event);
    if (!wanted) return;
    if (gTableAccess.tableMethodsEnabled && !state_.showOptions.listMode() && !state_.IsDialog()) {
      Call(row_ ? row_->tableMethodCode : state_.tableMethodCode, *wanted);
    }
    Call(row_ ? row_->formMethodCode : state_.formMethodCode, *wanted);
  }

  EntryState& state_;
  SubformArea* row_;
};

// What a row's methods change may show on the form around it, whose own methods follow.
void RunRowEvent(EntryState& state, SubformArea& row, const FormObjectRecord* object,
                 FormEvent event) {
  {
    const ScopedMember inRowEvent(state.activity, EntryActivity::kInRowEvent);
    BeginValueWatch(LevelOf(state));
    LevelMethods(state, &row).Run(object, event, MethodRun::kEvent);
    UseFormLevel(state);
    DrawObjectValue(state, LevelOf(state));
  }
  if (FormWantsEvent(state.formRecord.get(), event)) {
    LevelMethods(state, nullptr).Run(nullptr, event, MethodRun::kNested);
  }
}

// The events that end a pass of a dialog's loop.
bool ReportsObjectName(FormEvent event) {
  return event == FormEvent::kClicked || event == FormEvent::kDoubleClicked ||
         event == FormEvent::kKeystroke || event == FormEvent::kDataChange;
}

}  // namespace

void RunFormEvent(EntryState& state, FormObjectRecord* object, FormEvent event, SubformArea* row) {
  const VariableObjectRecord* variable = object ? object->AsVariable() : nullptr;
  const Str31 nameBefore = state.currentObjectName;
  const Str31 name = variable ? variable->varName : nameBefore;
  state.currentObjectName = name;

  gLanguageError = kNoErr;
  {
    const ScopedDrawingLevel drawing;
    if (row) {
      RunRowEvent(state, *row, object, event);
    } else {
      LevelMethods(state, nullptr).Run(object, event, MethodRun::kEvent);
    }
  }
  if (state.IsDialog()) {
    const bool flag =
        variable && (variable->subKind != VariableObjectKind::kEnterable || variable->modified);
    NotifyDialogFilter(*state.parentState, name, event, flag);
  }
  state.currentObjectName = ReportsObjectName(event) ? name : nameBefore;
}

}  // namespace zq
