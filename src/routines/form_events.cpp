/*
 * Lets a method inspect and steer the form event it runs in, and adds a request dialog, array
 * search, execution of text and window or system settings. The event handlers reach their state
 * through gLineContext, which gives the call kind and the running form's EntryState. Outside a
 * form, the readers return zero or empty text and the writers do nothing. Focus moves are only
 * noted in the form's pending requests, for the form to act on later. InstallFormEventRoutines
 * binds the handlers to routine numbers, including one template instantiated with different lists
 * of event codes.
 */
#include <algorithm>

#include "formruntime/dialogs/dialog_record.h"
#include "formruntime/dialogs/dialog_variables.h"
#include "formruntime/dialogs/form_dialog.h"
#include "formruntime/entry/entry_state.h"
#include "forms/looks/look.h"
#include "foundation/files/extra_file_types.h"
#include "foundation/numbers/real_math.h"
#include "foundation/text/text_compare.h"
#include "language/dispatch/routine_call.h"
#include "language/interpreter/language_state.h"
#include "language/interpreter/operators.h"
#include "language/language_error.h"
#include "language/tokens/tokenizer.h"
#include "language/values/field_values.h"
#include "language/values/value_array.h"
#include "platform/graphics/port_guards.h"
#include "platform/ui/frame.h"
#include "platform/ui/windows.h"
#include "routines/install.h"
#include "routines/table_argument.h"
#include "routines/window_argument.h"
#include "shell/appearance/appearance.h"
#include "shell/process/process.h"
#include "shell/windows/program_window.h"
#include "storage/records/record_buffer.h"

// What a method learns of the form event under way and changes in it: the phase, the key just
// typed, the page, the object to go to. Beside them: the request dialog, finding a value in an
// array, running a line given as text, and a few things about windows and the system.

namespace zq {
namespace {

inline constexpr Error kErrNotAWindowTypeCode{65};
inline constexpr Error kErrNotAWindowKind{66};

constexpr size_t kLongestRequest = 80;
constexpr int kLooksLast = 3;
constexpr int8_t kAutomaticLook = -1;
constexpr int kPlatformCode = 3;

// Without a line context the code is 0, which appears in none of the lists installed below, so
// each of those tests then answers false.
uint8_t EventCode() { return gLineContext ? gLineContext->callKind : 0; }

// The form that the line runs in; null outside one.
EntryState* RunningForm() { return gLineContext ? gLineContext->entryState : nullptr; }

// The fold compares the current code with each listed one: EventIsOneOf<1, 8, 9> is true for code
// 8 and false for code 2.
template <int... codes>
void EventIsOneOf(RoutineCallFrame& frame) {
  const int code = EventCode();
  SetResultBoolean(frame, ((code == codes) || ...));
}

void EventCodeRoutine(RoutineCallFrame& frame) { SetResultLong(frame, EventCode()); }

void FieldModifiedRoutine(RoutineCallFrame& frame) {
  const FieldReference* reference = GetArgField(frame, 1);
  if (!reference) return SetResultBoolean(frame, false);
  // The saved context, when the frame has one, takes precedence over the current line. Its field
  // array and record are what the reference is resolved against.
  const LineContext* line = frame.savedContext ? frame.savedContext : gLineContext;
  const ResolvedField field = ResolveFieldReference(*reference, line ? line->fieldArray : nullptr,
                                                    line ? line->record : nullptr);
  // The bounds are checked before the flag is read. Field numbers start at 1, and with ten flags
  // field 9 is looked up while field 10 answers false.
  SetResultBoolean(frame, field.record && field.field > 0 &&
                              field.field < int(field.record->modifiedFields.size()) &&
                              field.record->modifiedFields.test(size_t(field.field)));
}

void SetKeystrokeRoutine(RoutineCallFrame& frame) {
  EntryState* form = RunningForm();
  if (!form) return;
  const Str255 key = GetArgString(frame, 1);
  // Only the first character is kept, so "ab" stores 'a'. Empty text stores zero, which
  // KeystrokeRoutine reports as empty text again.
  form->keyCharacter = key.empty() ? char(0) : key.View().front();
}

void KeystrokeRoutine(RoutineCallFrame& frame) {
  const EntryState* form = RunningForm();
  const char key = form ? form->keyCharacter : char(0);
  // The view borrows the local `key`, so it is valid only until this routine returns.
  SetResultString(frame, key == 0 ? std::string_view() : std::string_view(&key, 1));
}

void CurrentPageRoutine(RoutineCallFrame& frame) {
  const EntryState* form = RunningForm();
  SetResultLong(frame, form ? form->currentPage : 0);
}

// The form moves the focus when the method has returned.
void GoToObjectRoutine(RoutineCallFrame& frame) {
  EntryState* form = RunningForm();
  if (!form) return;
  EntryRequests& pending = form->pending;
  // A variable is tried before a field. Each accepted argument first clears the earlier request,
  // so the last call wins and a variable and a field are not both left pending; any other argument
  // leaves an earlier request standing.
  if (const VariableRef* variable = GetArgVariable(frame, 1)) {
    pending.ClearFocusMove();
    pending.variable = *variable;
  } else if (const FieldReference* field = GetArgField(frame, 1)) {
    pending.ClearFocusMove();
    // For a subfield only the last number of the path is kept, and table 0 marks the request as
    // one: the path {2, 5} gives field 5 of table 0.
    if (field->subfields.empty()) {
      pending.fieldNumber = field->field;
      pending.fieldTable = field->table;
    } else {
      pending.fieldNumber = field->subfields.back();
      pending.fieldTable = 0;
    }
  }
}

// The form "Ask2": the message, a line to type in and its two buttons.
bool RequestDialog(std::string_view message, Str80& answer, std::string_view acceptLabel,
                   std::string_view cancelLabel) {
  const ScopedPort port;
  FormDialog dialog;
  SetDialogButtonTitles(dialog, acceptLabel, cancelLabel);
  SetDialogText(dialog, "mess0", message.substr(0, kLongestRequest));
  SetDialogText(dialog, "Ent0", answer.View());
  // When the form does not open, `answer` keeps the text it came in with and the request counts as
  // refused.
  if (!OpenDialog(dialog, "Ask2")) return false;
  DialogPass pass;
  // The body runs at least once, so `pass` holds a real outcome when it is read below. The abort
  // test ends the loop even if the dialog itself has not ended.
  do {
    pass = RunModalDialog(dialog);
  } while (!pass.ended && !gCurrentProcess->abortRequested());
  // The typed text is copied back even after a cancel. RequestRoutine discards it by looking at
  // the returned flag.
  answer = Str80(GetDialogText(dialog, "Ent0").View());
  return pass.Accepted();
}

void RequestRoutine(RoutineCallFrame& frame) {
  ClearOK();
  Str80 answer(GetArgString(frame, 2).View());
  const bool accepted = RequestDialog(GetArgString(frame, 1).View(), answer,
                                      GetArgString(frame, 3).View(), GetArgString(frame, 4).View());
  // A cancelled request and an accepted empty line both return empty text; only OK tells them
  // apart.
  SetResultString(frame, accepted ? answer.View() : "");
  SetOK(accepted);
}

// Whether an element of the array equals the value as the search compares them.
class ArrayMatcher {
 public:
  // Both arguments are held by reference, so the array and the value must outlive the matcher.
  ArrayMatcher(const ValueArray& array, const TypedValue& value) : array_(array), value_(value) {}

  // Null when the value does not suit the array.
  std::optional<bool> Suits() const {
    // There are three outcomes: null for a kind that is not listed here, false for a value of the
    // wrong kind, and true. FindInArrayRoutine turns the first two into different errors.
    switch (array_.Kind()) {
      case ValueKind::kRealArray:
      case ValueKind::kIntegerArray:
      case ValueKind::kLongintArray: return value_.IsNumber();
      case ValueKind::kDateArray: return value_.Is(ValueKind::kDate);
      case ValueKind::kTextArray:
      case ValueKind::kStringArray: return value_.IsText();
      case ValueKind::kPointerArray: return value_.Is(ValueKind::kPointer);
      case ValueKind::kBooleanArray: return value_.Is(ValueKind::kBoolean);
      case ValueKind::kValueArray:
      case ValueKind::kPictureArray: return true;
      default: return std::nullopt;
    }
  }

  // Value and picture arrays accept any value in Suits but are not compared, so a search in them
  // ends with -1 and no error.
  bool Searchable() const {
    return array_.Kind() != ValueKind::kValueArray && array_.Kind() != ValueKind::kPictureArray;
  }

  bool Matches(int32_t index) const {
    const TypedValue element = array_.Get(index);
    switch (array_.Kind()) {
      case ValueKind::kRealArray: return RealsEqual(element.AsReal(), value_.AsReal());
      // Both sides are cut to 16 bits, so searching an integer array for 65537 finds an element
      // holding 1.
      case ValueKind::kIntegerArray: return int16_t(element.AsLong()) == int16_t(value_.AsLong());
      case ValueKind::kLongintArray: return element.AsLong() == value_.AsLong();
      case ValueKind::kDateArray: return element.AsDate() == value_.AsDate();
      case ValueKind::kTextArray:
      case ValueKind::kStringArray: {
        const std::string_view text = array_.TextAt(index);
        // Empty text is settled before the wildcard comparison: an empty element matches only an
        // empty value, whatever the comparison would make of it.
        if (text.empty() || value_.AsText().empty()) return text.empty() == value_.AsText().empty();
        return CompareTextWildcard(text, value_.AsText()) == TextOrder::kEqual;
      }
      case ValueKind::kPointerArray: {
        // A null pointer stands for an empty field reference, so two null pointers match and
        // neither is dereferenced.
        const ValuePointer empty = FieldReference{};
        const ValuePointer* a = element.AsPointer();
        const ValuePointer* b = value_.AsPointer();
        return SameReference(a ? *a : empty, b ? *b : empty);
      }
      case ValueKind::kBooleanArray: return element.AsBoolean() == value_.AsBoolean();
      default: return false;
    }
  }

 private:
  const ValueArray& array_;
  const TypedValue& value_;
};

// Counts from the start element (1 by default); element 0 exists, and no element lies before it.
void FindInArrayRoutine(RoutineCallFrame& frame) {
  // `array` is obtained from `held` and the matcher refers to it, so `held` has to stay in scope
  // until the search is over.
  const TypedValue held = GetArgValue(frame, 1);
  const ValueArray* array = held.AsArray();
  if (!array) return RaiseLanguageError(kErrNotAnArray, frame);
  const TypedValue value = GetArgValue(frame, 2);
  const ArrayMatcher matcher(*array, value);
  const std::optional<bool> suits = matcher.Suits();
  if (!suits) return RaiseLanguageError(kErrNotAnArray, frame);
  if (!*suits) return RaiseLanguageError(kErrWrongValueKind, frame);
  int32_t start = 1;
  GetOptionalArgLong(frame, 3, start);
  // A negative start is raised to 0, which brings element 0 into the search. The default start of
  // 1 leaves it out.
  start = std::max<int32_t>(start, 0);
  int32_t found = -1;
  // An error already raised, for instance while the arguments were read, skips the search and
  // leaves -1 as the result.
  if (matcher.Searchable() && !gLanguageError) {
    // The count excludes element 0, so the upper bound is inclusive: with three elements and start
    // 2, indexes 2 and 3 are tried. A start past the count gives -1.
    for (int32_t index = start; index <= array->Count(); ++index) {
      if (matcher.Matches(index)) {
        found = index;
        break;
      }
    }
  }
  SetResultLong(frame, found);
}

// Runs once, in the calling line's context, which is put back afterwards.
void ExecuteStatementRoutine(RoutineCallFrame& frame) {
  const std::string text = GetArgText(frame, 1);
  LineContext* caller = frame.savedContext ? frame.savedContext : gLineContext;
  // The line runs on a copy, so what it changes in the context's own members does not reach the
  // caller's. Without a caller it starts from an empty context.
  LineContext context = caller ? *caller : LineContext{};
  const TokenizedCode code = TokenizeLine(
      text, {.localFields = context.fieldArray, .defaultTable = TableRoutines().defaultTable});
  LanguageState& language = CurrentLanguageState();
  // A counter rather than a flag, because the text may itself execute text: it goes to 1, then 2,
  // and back to 1 while the outer line is still running. The raise and the lowering must stay
  // paired.
  ++language.codeAsTextNesting;
  ExecuteLine(code, LineMode::kStatement, context);
  --language.codeAsTextNesting;
  // `context` is a local, so gLineContext would dangle if it were left pointing there after the
  // return.
  gLineContext = caller;
}

// Without an argument, the frame's room below the menu bar; with one, the whole screen.
Rect ScreenArea(RoutineCallFrame& frame) {
  // Only the presence of an argument matters, not its value. The two areas differ in the top edge
  // alone: with a screen top of 0 and a menu bar 20 high, the top is 20 without an argument and 0
  // with one.
  if (frame.Count() >= 1) return GetScreenRect();
  Rect client = GetScreenRect();
  client.top += GetMenuBarHeight();
  return client;
}
void ScreenTopRoutine(RoutineCallFrame& frame) { SetResultLong(frame, ScreenArea(frame).top); }
void ScreenRightRoutine(RoutineCallFrame& frame) { SetResultLong(frame, ScreenArea(frame).right); }
void ScreenBottomRoutine(RoutineCallFrame& frame) {
  SetResultLong(frame, ScreenArea(frame).bottom);
}

void SetWindowTitleRoutine(RoutineCallFrame& frame) {
  if (Window* window = ResolveWindowArg(frame, 2))
    RefreshWindowTitleAlways(window, GetArgString(frame, 1).View());
}

void SystemVersionRoutine(RoutineCallFrame& frame) {
  AssignLongToArgument(frame, 1, kPlatformCode);
  // The second argument is written only if it is a variable.
  if (frame.Count() >= 2 && GetArgVariable(frame, 2)) AssignLongToArgument(frame, 2, 0);
  if (frame.Count() >= 3) AssignLongToArgument(frame, 3, 0);
}

// A document type and the extension that its documents take (the kind's one to three
// characters), for the document routines and the file dialogs. A type known already stays as it is.
void RegisterExternalWindowTypeRoutine(RoutineCallFrame& frame) {
  const Str255 code = GetArgString(frame, 1);
  // The code must have exactly four characters, since it is packed into a four-character code
  // below.
  if (code.size() != 4) return RaiseLanguageError(kErrNotAWindowTypeCode, frame);
  const Str255 kind = GetArgString(frame, 2);
  if (kind.size() < 1 || kind.size() > 3) return RaiseLanguageError(kErrNotAWindowKind, frame);
  Str255 name;
  GetOptionalArgString(frame, 3, name);
  constexpr size_t kLongestTypeName = 31;
  RegisterExtraFileType({MakeFourCC(code.View()), std::string(kind.View()),
                         std::string(name.View().substr(0, kLongestTypeName))});
}

void SetInterfaceLookRoutine(RoutineCallFrame& frame) {
  const int32_t look = GetArgLong(frame, 1);
  // Numbers outside -1 to 3 are ignored without an error.
  if (look < kAutomaticLook || look > kLooksLast) return;
  const uint8_t preference = look == kAutomaticLook ? kAutomaticLookPreference : uint8_t(look);
  // Choosing the look already set returns here and spares a redraw of the windows. An unset
  // preference equals no number, so a first choice of 0 still goes through although
  // InterfaceLookRoutine already reported 0.
  if (gLookPreference == preference) return;
  gLookPreference = preference;
  gCurrentLookProc = SelectDefaultLook(preference);
  // The new look is in place before the windows are invalidated. TbxInvalRect works on the current
  // port, so each window is made current in turn before its whole area is marked.
  for (Window* window = TbxFirstWindow(); window; window = window->nextWindow) {
    const ScopedPort port(window);
    TbxInvalRect(window->portRect);
  }
}

}  // namespace

void InstallFormEventRoutines() {
  InstallRoutine(29, EventIsOneOf<1, 8, 9>);
  // Codes 8 and 9 satisfy both routine 29 and routine 30; the other listed codes belong to one
  // test each. A code in no list, such as 16, is visible to a method only through routine 388.
  InstallRoutine(30, EventIsOneOf<2, 4, 8, 9, 13, 14, 15, 18, 19, 20, 22, 23, 25, 26>);
  InstallRoutine(31, EventIsOneOf<3>);
  InstallRoutine(112, EventIsOneOf<5>);
  InstallRoutine(113, EventIsOneOf<6>);
  InstallRoutine(191, EventIsOneOf<7>);
  InstallRoutine(328, EventIsOneOf<10>);
  InstallRoutine(346, EventIsOneOf<11>);
  InstallRoutine(347, EventIsOneOf<12>);
  InstallRoutine(32, FieldModifiedRoutine);
  InstallRoutine(388, EventCodeRoutine);
  InstallRoutine(389, SetKeystrokeRoutine);
  InstallRoutine(390, KeystrokeRoutine);
  InstallRoutine(276, CurrentPageRoutine);
  InstallRoutine(206, GoToObjectRoutine);
  InstallRoutine(163, RequestRoutine);
  InstallRoutine(230, FindInArrayRoutine);
  InstallRoutine(63, ExecuteStatementRoutine);
  InstallRoutine(152, ScreenTopRoutine);
  InstallRoutine(187, ScreenRightRoutine);
  InstallRoutine(188, ScreenBottomRoutine);
  InstallRoutine(213, SetWindowTitleRoutine);
  InstallRoutine(365, SystemVersionRoutine);
  InstallRoutine(366, RegisterExternalWindowTypeRoutine);
  InstallRoutine(367, SetInterfaceLookRoutine);
}

}  // namespace zq
