// The package services of form-based dialogs, each named by its window's id, and of the running
// process's form.

#include <memory>
#include <vector>

#include "formruntime/dialogs/dialog_commands.h"
#include "formruntime/dialogs/dialog_record.h"
#include "formruntime/dialogs/dialog_variables.h"
#include "formruntime/dialogs/modal_registry.h"
#include "formruntime/dialogs/named_objects.h"
#include "formruntime/entry/entry_dispatch.h"
#include "formruntime/entry/entry_process.h"
#include "foundation/text/date_record.h"
#include "language/values/typed_value.h"
#include "language/values/value_stream.h"
#include "platform/graphics/port_guards.h"
#include "platform/ui/windows.h"
#include "routines/package_service_block.h"

namespace zq {
namespace {

// ---- Form-based dialogs ----

// The dialog of the window whose id is in first, or of the front window.
DialogRecord* DialogOf(const ZqPluginCallBlock& block) {
  // Zero in first asks for the front window. A nonzero id that finds no window gives nullptr and
  // does not fall back to the front one.
  Window* window = block.first ? FindById<Window>(block.first) : FrontVisibleWindow();
  return window ? GetWindowDialog(window) : nullptr;
}

using DialogService = void (*)(ZqPluginCallBlock& block, DialogRecord& dialog);

// Turns a service that needs a dialog into a function of the block alone, as the table below takes
// it. The service may rely on its dialog being there: without one the block gets the result code,
// its other fields stay as they were and the service is not called.
template <DialogService service>
void WithDialog(ZqPluginCallBlock& block) {
  DialogRecord* dialog = DialogOf(block);
  if (!dialog) {
    block.result = ZQ_SERVICE_NOT_HANDED_OUT;
    return;
  }
  service(block, *dialog);
}

// The caller's filter at 276 would be an address, which is never called.
void DialogRound(ZqPluginCallBlock& block, DialogRecord& dialog) {
  // One call reports one pass: the object's name, whether the pass ended, and whether it was
  // accepted.
  const DialogPass pass = RunModalDialog(dialog);
  SetName(block, pass.objectName.View());
  block.flag = pass.ended;
  block.answer = pass.Accepted();
}

// The getters and setters share the block's fields: longResult carries the value out here and in
// for SetLong, while the name comes in with both.
void GetLong(ZqPluginCallBlock& block, DialogRecord& dialog) {
  block.longResult = GetDialogLong(dialog, NameOf(block));
}
void SetLong(ZqPluginCallBlock& block, DialogRecord& dialog) {
  SetDialogLong(dialog, NameOf(block), block.longResult);
}
void GetReal(ZqPluginCallBlock& block, DialogRecord& dialog) {
  block.real = GetDialogReal(dialog, NameOf(block));
}
void SetReal(ZqPluginCallBlock& block, DialogRecord& dialog) {
  SetDialogReal(dialog, NameOf(block), block.real);
}
// The parts travel in the order day, month, year: 14 March 1995 is 14, 3, 1995 in date[0] to
// date[2], and SetDate reads them back in the same order.
void GetDate(ZqPluginCallBlock& block, DialogRecord& dialog) {
  const DateRecord date = GetDialogDate(dialog, NameOf(block));
  block.date[0] = date.day;
  block.date[1] = date.month;
  block.date[2] = date.year;
}
void SetDate(ZqPluginCallBlock& block, DialogRecord& dialog) {
  SetDialogDate(dialog, NameOf(block),
                DateRecord{.day = block.date[0], .month = block.date[1], .year = block.date[2]});
}
// A time has no field of its own in the block and shares longResult with the long services.
void GetTime(ZqPluginCallBlock& block, DialogRecord& dialog) {
  block.longResult = GetDialogTime(dialog, NameOf(block));
}
void SetTime(ZqPluginCallBlock& block, DialogRecord& dialog) {
  SetDialogTime(dialog, NameOf(block), block.longResult);
}
void GetText(ZqPluginCallBlock& block, DialogRecord& dialog) {
  SetText(block, GetDialogText(dialog, NameOf(block)).View());
}
void SetDialogTextService(ZqPluginCallBlock& block, DialogRecord& dialog) {
  SetDialogText(dialog, NameOf(block), TextOf(block));
}

// The variable gets a copy: the package keeps its handle.
void SetPicture(ZqPluginCallBlock& block, DialogRecord& dialog) {
  const RawHandle picture = HandleOf(block);
  if (!picture) {
    block.result = ZQ_SERVICE_NOT_HANDED_OUT;
    return;
  }
  // The copy is made before the variable is touched, so when memory runs out the variable keeps
  // what it held.
  const RawHandle copy = TbxNewHandleFrom(picture.Span());
  if (!copy) {
    block.result = int16_t(kErrMemoryFull);
    return;
  }
  SetDialogPicture(dialog, NameOf(block), copy);
}

// A copy of the picture that the variable holds, as a handle of the package's own.
void GetPicture(ZqPluginCallBlock& block, DialogRecord& dialog) {
  const TypedValue value = GetDialogArray(dialog, NameOf(block));
  // Cleared before the tests, so a variable that holds no picture, or an empty one, answers with
  // handle 0 and no error, and a handle left from an earlier call is not mistaken for an answer.
  block.handle = 0;
  if (!value.Is(ValueKind::kPicture) || value.AsBytes().empty()) return;
  OwnedHandle copy(TbxNewHandleFrom(value.AsBytes()));
  if (!copy) {
    block.result = int16_t(kErrMemoryFull);
    return;
  }
  // Until this move the local owner holds the copy; from here on the package reaches it by the id
  // in handle.
  block.handle = HandOutOwnedHandle(std::move(copy));
}

// An array crosses in one handle as a single value of the language's value stream, in native
// order: its kind, size, current element and elements, each counted.
void GetArray(ZqPluginCallBlock& block, DialogRecord& dialog) {
  const TypedValue value = GetDialogArray(dialog, NameOf(block));
  block.handle = 0;
  if (!value.IsArray()) return;
  ByteWriter stream = OpenWriteStream(kNativeOrder);
  // A failure while writing leaves handle at 0 with the error in result, so the package does not
  // see a half-written stream.
  if (const Error error = WriteTypedValue(stream, value); error != kNoErr) {
    block.result = int16_t(error);
    return;
  }
  OwnedHandle copy(TbxNewHandleFrom(stream.View()));
  if (!copy) {
    block.result = int16_t(kErrMemoryFull);
    return;
  }
  block.handle = HandOutOwnedHandle(std::move(copy));
}

// The handle must hold one array and nothing after it; otherwise the variable stays as it was.
void SetArray(ZqPluginCallBlock& block, DialogRecord& dialog) {
  const RawHandle bytes = HandleOf(block);
  if (!bytes) {
    block.result = ZQ_SERVICE_NOT_HANDED_OUT;
    return;
  }
  ByteReader stream = OpenReadStreamAt(kNativeOrder, bytes.Span());
  Result<TypedValue> value = ReadTypedValue(stream);
  if (!value) {
    block.result = int16_t(value.GetError());
    return;
  }
  // Reading one value well is not enough: a stream that holds a single number is refused, and so
  // is an array followed by even one spare byte. The variable is set only after both tests.
  if (!value->IsArray() || !stream.AtEnd()) {
    block.result = int16_t(kErrBadValueStream);
    return;
  }
  SetDialogArray(dialog, NameOf(block), *value);
}

void SetPictureElement(ZqPluginCallBlock& block, DialogRecord& dialog) {
  const RawHandle picture = HandleOf(block);
  if (!picture) {
    block.result = ZQ_SERVICE_NOT_HANDED_OUT;
    return;
  }
  // Elements are counted from 1, so 0 and -1 are refused. The handle is tested first: a block with
  // both a bad handle and a bad number gets the handle's result code.
  if (block.second < 1) {
    block.result = int16_t(kErrBadParameter);
    return;
  }
  const RawHandle copy = TbxNewHandleFrom(picture.Span());
  if (!copy) {
    block.result = int16_t(kErrMemoryFull);
    return;
  }
  SetDialogPictureElement(dialog, NameOf(block), block.second, copy);
}

// As in the other element setters, second holds the element's number and the value comes in the
// field that the plain setter uses, here the text.
void SetTextElement(ZqPluginCallBlock& block, DialogRecord& dialog) {
  if (block.second < 1) {
    block.result = int16_t(kErrBadParameter);
    return;
  }
  SetDialogTextElement(dialog, NameOf(block), block.second, TextOf(block));
}
void SetLongElement(ZqPluginCallBlock& block, DialogRecord& dialog) {
  if (block.second < 1) {
    block.result = int16_t(kErrBadParameter);
    return;
  }
  SetDialogLongElement(dialog, NameOf(block), block.second, block.longResult);
}
void SetRealElement(ZqPluginCallBlock& block, DialogRecord& dialog) {
  if (block.second < 1) {
    block.result = int16_t(kErrBadParameter);
    return;
  }
  SetDialogRealElement(dialog, NameOf(block), block.second, block.real);
}
void SetHash(ZqPluginCallBlock& block, DialogRecord& dialog) {
  SetDialogHashVariable(dialog, NameOf(block), block.longResult);
}
void SetFormat(ZqPluginCallBlock& block, DialogRecord& dialog) {
  SetNamedObjectsFormat(dialog, NameOf(block), TextOf(block));
}
// Any nonzero flag means yes, here and in the two services below.
void SetEnterable(ZqPluginCallBlock& block, DialogRecord& dialog) {
  SetNamedObjectsEnterable(dialog, NameOf(block), block.flag != 0);
}
void SetEnabled(ZqPluginCallBlock& block, DialogRecord& dialog) {
  EnableNamedObject(dialog, NameOf(block), block.flag != 0);
}
void SetShown(ZqPluginCallBlock& block, DialogRecord& dialog) {
  ShowNamedObjects(dialog, NameOf(block), block.flag != 0);
}

// Second, third and fourth take three of the sides, so the right one goes to longResult: a
// rectangle with top 10, left 20, bottom 30 and right 120 answers 10, 20, 30 and 120 in that
// order.
void AnswerRect(ZqPluginCallBlock& block, const Rect& rect) {
  block.second = rect.top;
  block.third = rect.left;
  block.fourth = rect.bottom;
  block.longResult = rect.right;
}
void ObjectRect(ZqPluginCallBlock& block, DialogRecord& dialog) {
  const Rect rect = GetDialogObjectRect(dialog, NameOf(block));
  AnswerRect(block, rect);
  // Asking for an object's rectangle also marks that area for redrawing, which VariableRect does
  // not do. Invalidating works on the current port, so the dialog's window is made current for it;
  // an empty rectangle or a dialog without a window is only answered.
  if (dialog.window && !rect.IsEmpty()) {
    const ScopedPort port(dialog.window);
    TbxInvalRect(rect);
  }
}
void VariableRect(ZqPluginCallBlock& block, DialogRecord& dialog) {
  AnswerRect(block, GetDialogVariableRect(dialog, NameOf(block)));
}

void FocusInfo(ZqPluginCallBlock& block, DialogRecord& dialog) {
  const DialogFocusInfo focus = GetDialogFocusInfo(dialog);
  block.second = focus.targetRow;
  block.third = focus.sourceRow;
  // Zero means that there is no source dialog or that it has no window. A caller must test for it
  // before using the value as first in another call, where zero would pick the front window.
  block.fourth = focus.sourceDialog && focus.sourceDialog->window
                     ? ObjectId(focus.sourceDialog->window->id)
                     : 0;
  SetText(block, focus.targetName.View());
}

void BeginUpdate(ZqPluginCallBlock&, DialogRecord& dialog) { BeginDialogUpdate(dialog); }
void EndUpdate(ZqPluginCallBlock&, DialogRecord& dialog) { EndDialogUpdate(dialog); }

// The contexts that packages entered, innermost last: only that one may be left. A dialog is kept
// by its window's id, which no later dialog can have.
struct EnteredContext {
  ObjectId window;
  // Held by pointer so that the save keeps its address when the vector grows on a nested enter.
  std::unique_ptr<DialogContextSave> save;
};
// A dialog without a window counts as 0, so the comparisons below need no null test of their own.
ObjectId WindowIdOf(const DialogRecord& dialog) { return dialog.window ? dialog.window->id : 0; }
// One stack serves the enter, leave and close services and the final cleanup, so all of them must
// keep its order.
std::vector<EnteredContext>& EnteredContexts() {
  static std::vector<EnteredContext> entered;
  return entered;
}

void EnterContext(ZqPluginCallBlock&, DialogRecord& dialog) {
  // The entry is pushed first because entering needs a save to work with; the stack then owns that
  // save until the context is left.
  auto& entered = EnteredContexts().emplace_back(
      EnteredContext{WindowIdOf(dialog), std::make_unique<DialogContextSave>()});
  EnterDialogContext(dialog, *entered.save);
}

void LeaveContext(ZqPluginCallBlock& block, DialogRecord& dialog) {
  auto& entered = EnteredContexts();
  // After entering A and then B, a call to leave A is refused and changes nothing until B has been
  // left. The same dialog may be entered twice and then has to be left twice.
  if (entered.empty() || entered.back().window != WindowIdOf(dialog)) {
    block.result = ZQ_SERVICE_NOT_HANDED_OUT;
    return;
  }
  // The context is left before the pop, which destroys the save.
  LeaveDialogContext(dialog, *entered.back().save);
  entered.pop_back();
}

// The contexts that the package left entered in it are left first.
void CloseDialogService(ZqPluginCallBlock&, DialogRecord& dialog) {
  auto& entered = EnteredContexts();
  // Only the run of entries on top that belong to this dialog is unwound: with A, B, B on the
  // stack, closing B leaves two contexts and stops at A. This comes before the close because
  // leaving needs the dialog's record.
  while (!entered.empty() && entered.back().window == WindowIdOf(dialog)) {
    LeaveDialogContext(dialog, *entered.back().save);
    entered.pop_back();
  }
  CloseDialog(dialog);
}

// Compares two strings of the block itself, so it needs no dialog and stands in the table without
// WithDialog.
void CompareNames(ZqPluginCallBlock& block) {
  block.flag = NameEquals(NameOf(block), TextOf(block));
}

void DisposeNamedList(ZqPluginCallBlock& block, DialogRecord& dialog) {
  // The variable holds the list's id as a long. It must pass as a package's list before anything
  // is disposed, since a variable can hold any number; afterwards it is set to 0 so that it does
  // not keep the id of a list that has gone.
  const ObjectId id = GetDialogLong(dialog, NameOf(block));
  if (!IsPackageList(id)) {
    block.result = ZQ_SERVICE_NOT_HANDED_OUT;
    return;
  }
  DisposePackageList(id);
  SetDialogLong(dialog, NameOf(block), 0);
}

// ---- The running process's form ----

// The object's name goes where the entry keeps the name of the object that acted.
void FormEvent(ZqPluginCallBlock& block) {
  // The entry now running comes first, and the process window's entry is used only when there is
  // none.
  EntryState* state =
      EntryProcess().currentEntry ? EntryProcess().currentEntry : EntryProcess().processWindowEntry;
  if (!state) {
    block.result = ZQ_SERVICE_NOT_HANDED_OUT;
    return;
  }
  // The name is stored before the dispatch, so that whatever handles the event already finds it in
  // the state.
  state->currentObjectName = Str31(TextOf(block));
  EventRecord event{.what = int16_t(kEntryOutsideCallEvent)};
  (void)DispatchEntryEvent(*state, event);
}

// Pairs each service code with its function. A service that works on a dialog must be wrapped in
// WithDialog; the two bare ones, CompareNames and FormEvent, do not look at first for a window.
constexpr ServiceEntry kDialogServices[] = {
    {ZQ_SERVICE_DIALOG_ROUND, WithDialog<DialogRound>},
    {ZQ_SERVICE_GET_DIALOG_LONG, WithDialog<GetLong>},
    {ZQ_SERVICE_SET_DIALOG_LONG, WithDialog<SetLong>},
    {ZQ_SERVICE_GET_DIALOG_REAL, WithDialog<GetReal>},
    {ZQ_SERVICE_SET_DIALOG_REAL, WithDialog<SetReal>},
    {ZQ_SERVICE_GET_DIALOG_DATE, WithDialog<GetDate>},
    {ZQ_SERVICE_SET_DIALOG_DATE, WithDialog<SetDate>},
    {ZQ_SERVICE_GET_DIALOG_TIME, WithDialog<GetTime>},
    {ZQ_SERVICE_SET_DIALOG_TIME, WithDialog<SetTime>},
    {ZQ_SERVICE_GET_DIALOG_TEXT, WithDialog<GetText>},
    {ZQ_SERVICE_SET_DIALOG_TEXT, WithDialog<SetDialogTextService>},
    {ZQ_SERVICE_SET_DIALOG_PICTURE, WithDialog<SetPicture>},
    {ZQ_SERVICE_SET_TEXT_ELEMENT, WithDialog<SetTextElement>},
    {ZQ_SERVICE_SET_LONG_ELEMENT, WithDialog<SetLongElement>},
    {ZQ_SERVICE_SET_REAL_ELEMENT, WithDialog<SetRealElement>},
    {ZQ_SERVICE_SET_HASH_VARIABLE, WithDialog<SetHash>},
    {ZQ_SERVICE_SET_DIALOG_FORMAT, WithDialog<SetFormat>},
    {ZQ_SERVICE_SET_ENTERABLE, WithDialog<SetEnterable>},
    {ZQ_SERVICE_SET_ENABLED, WithDialog<SetEnabled>},
    {ZQ_SERVICE_SET_SHOWN, WithDialog<SetShown>},
    {ZQ_SERVICE_OBJECT_RECT, WithDialog<ObjectRect>},
    {ZQ_SERVICE_VARIABLE_RECT, WithDialog<VariableRect>},
    {ZQ_SERVICE_FOCUS_INFO, WithDialog<FocusInfo>},
    {ZQ_SERVICE_BEGIN_DIALOG_UPDATE, WithDialog<BeginUpdate>},
    {ZQ_SERVICE_END_DIALOG_UPDATE, WithDialog<EndUpdate>},
    {ZQ_SERVICE_ENTER_DIALOG, WithDialog<EnterContext>},
    {ZQ_SERVICE_LEAVE_DIALOG, WithDialog<LeaveContext>},
    {ZQ_SERVICE_CLOSE_DIALOG, WithDialog<CloseDialogService>},
    {ZQ_SERVICE_COMPARE_NAMES, CompareNames},
    {ZQ_SERVICE_DISPOSE_NAMED_LIST, WithDialog<DisposeNamedList>},
    {ZQ_SERVICE_FORM_EVENT, FormEvent},
    {ZQ_SERVICE_GET_DIALOG_PICTURE, WithDialog<GetPicture>},
    {ZQ_SERVICE_SET_PICTURE_ELEMENT, WithDialog<SetPictureElement>},
    {ZQ_SERVICE_GET_DIALOG_ARRAY, WithDialog<GetArray>},
    {ZQ_SERVICE_SET_DIALOG_ARRAY, WithDialog<SetArray>},
};

}  // namespace

// The table has static storage, so the span stays valid for the whole run.
std::span<const ServiceEntry> DialogServices() { return kDialogServices; }

// A dialog that has gone took its context with it: only the save is dropped.
void LeavePackageDialogContexts() {
  // Unwinds whatever is still entered, innermost first, and ends with an empty stack.
  auto& entered = EnteredContexts();
  while (!entered.empty()) {
    // The window is looked up afresh by its id because the dialog may have been closed since it
    // was entered; a kept pointer could dangle here.
    Window* window = FindById<Window>(entered.back().window);
    if (DialogRecord* dialog = window ? GetWindowDialog(window) : nullptr) {
      LeaveDialogContext(*dialog, *entered.back().save);
    }
    entered.pop_back();
  }
}

}  // namespace zq
