/*
 * Builds events from a method's arguments and posts them to processes, and answers questions about
 * the mouse, keys, fonts, program strings and square roots. Each handler reads its inputs from the
 * call frame and replies through the frame's result or by assigning to arguments. The three
 * posting handlers share one path: fill in an EventRecord, resolve the optional process argument,
 * then hand both to Post. InstallEventRoutines ties the handlers to their routine numbers.
 */
#include <cmath>

#include "foundation/numbers/real_math.h"
#include "foundation/resources/indexed_strings.h"
#include "language/dispatch/routine_call.h"
#include "language/interpreter/language_processes.h"
#include "language/values/value_array.h"
#include "platform/graphics/font.h"
#include "platform/graphics/port.h"
#include "platform/system/clock.h"
#include "platform/ui/cursors.h"
#include "platform/ui/events.h"
#include "routines/install.h"
#include "shell/appearance/appearance.h"
#include "shell/process/events.h"
#include "shell/process/front_process.h"
#include "shell/process/process.h"
#include "shell/windows/program_window.h"

// Events posted to processes, the mouse and the modifier keys, the cursor, fonts, and a few
// settings of the program.

namespace zq {
namespace {

constexpr int16_t kProgramStrings = 8;  // the routines' names among them

// A process argument: the running process without one; nothing for one that is not alive.
std::optional<int> TargetProcess(RoutineCallFrame& frame, int i) {
  int32_t number = 0;
  if (!GetOptionalArgLong(frame, i, number)) return CurrentProcessNumber();
  return IsProcessAlive(number) ? std::optional(int(number)) : std::nullopt;
}

// An empty process means that the one named is not alive. The event is then dropped without an
// error, not redirected to the running process.
void Post(const EventRecord& event, std::optional<int> process) {
  if (process) PostEventToProcess(event, *process);
}

void PostKeyRoutine(RoutineCallFrame& frame) {
  // Only the low byte of the first argument reaches the message: 321 (0x141) is posted as 65
  // (0x41).
  const EventRecord event{.what = kKeyDown,
                          .message = uint32_t(GetArgLong(frame, 1)) & 0xFF,
                          .when = TbxTickCount(),
                          .modifiers = Modifiers(GetArgLong(frame, 2))};
  Post(event, TargetProcess(frame, 3));
}

// (x, y), (x, y, *), (x, y, process) or (x, y, *, process): with the star the point is global,
// without it local to the current port.
void PostClickRoutine(RoutineCallFrame& frame) {
  const bool global = IsStarArgument(frame, 3);
  Point where{GetArgLong(frame, 1), GetArgLong(frame, 2)};
  // The event carries a global point, so its meaning does not depend on which port is current when
  // it is handled.
  if (!global) where = TbxLocalToGlobal(where);
  const EventRecord event{.what = kMouseDown, .when = TbxTickCount(), .where = where};
  // The star occupies position 3 and pushes the process to 4: (10, 20, *, 5) and (10, 20, 5) both
  // post to process 5.
  Post(event, TargetProcess(frame, global ? 4 : 3));
}

void PostEventRoutine(RoutineCallFrame& frame) {
  // The event kind and both coordinates keep their low 16 bits, read as signed, so 65535 becomes
  // -1. The point is stored as given, with no conversion from local coordinates as in
  // PostClickRoutine.
  const EventRecord event{.what = int(int16_t(GetArgLong(frame, 1))),
                          .message = uint32_t(GetArgLong(frame, 2)),
                          .when = Ticks(uint32_t(GetArgLong(frame, 3))),
                          .where = {int(int16_t(GetArgLong(frame, 4))),
                                    int(int16_t(GetArgLong(frame, 5)))},
                          .modifiers = Modifiers(GetArgLong(frame, 6))};
  Post(event, TargetProcess(frame, 7));
}

void MouseStateRoutine(RoutineCallFrame& frame) {
  const Point where = IsStarArgument(frame, 4) ? TbxGetGlobalMouse() : TbxGetMouse();
  AssignLongToArgument(frame, 1, where.h);
  AssignLongToArgument(frame, 2, where.v);
  AssignLongToArgument(frame, 3, GetMouseButtons());
}

void SetCursorRoutine(RoutineCallFrame& frame) {
  int32_t id = kArrowCursorId;
  GetOptionalArgLong(frame, 1, id);
  // The arrow comes from the built-in constant and needs no lookup. An id that yields no cursor
  // leaves the present one in place.
  const Cursor* cursor = id == kArrowCursorId ? &kArrowCursor : TbxGetCursor(id);
  if (cursor) SetCursorIfOwnProcess(*cursor);
}

void InterfaceLookRoutine(RoutineCallFrame& frame) {
  // An unset preference reads as 0. The signed cast turns a stored byte above 127 negative, for
  // example 255 into -1.
  SetResultLong(frame, int8_t(gLookPreference.value_or(0)));
}

template <int keyCode>
void IsKeyDownRoutine(RoutineCallFrame& frame) {
  SetResultBoolean(frame, TbxGetKeys().test(keyCode));
}

void CapsLockRoutine(RoutineCallFrame& frame) { SetResultBoolean(frame, IsCapsLockOn()); }

void FontListRoutine(RoutineCallFrame& frame) {
  ValueArray names(ValueKind::kTextArray);
  for (const std::string_view name : ListFontNames()) names.Append(TypedValue::Text(name));
  AssignValueToArgument(frame, 1, TypedValue(names));
}

void FontNumberRoutine(RoutineCallFrame& frame) {
  SetResultLong(frame, TbxGetFNum(GetArgString(frame, 1).View()));
}

void FontNameRoutine(RoutineCallFrame& frame) {
  // The font number is narrowed to 16 bits, so 65537 asks for font 1.
  SetResultString(frame, TbxGetFontName(int16_t(GetArgLong(frame, 1))));
}

void ProgramStringRoutine(RoutineCallFrame& frame) {
  ClearOK();
  const int32_t n = GetArgLong(frame, 1);
  // Strings count from 1, so 0, negative numbers and numbers past the end give an empty text. OK
  // tells that case from a listed string that is itself empty.
  const bool inList = n >= 1 && n <= CountIndexedStrings(kProgramStrings);
  SetResultString(frame, inList ? GetIndexedString(kProgramStrings, n).View() : "");
  SetOK(inList);
}

void SquareRootRoutine(RoutineCallFrame& frame) {
  SetResultReal(frame, PowerReal(GetArgReal(frame, 1), 0.5));
}

}  // namespace

void InstallEventRoutines() {
  InstallRoutine(465, PostKeyRoutine);
  InstallRoutine(466, PostClickRoutine);
  InstallRoutine(467, PostEventRoutine);
  InstallRoutine(468, MouseStateRoutine);
  InstallRoutine(469, SetCursorRoutine);
  InstallRoutine(470, InterfaceLookRoutine);
  InstallRoutine(543, IsKeyDownRoutine<kShiftKeyCode>);
  InstallRoutine(544, IsKeyDownRoutine<kControlKeyCode>);
  for (const int number : {545, 563}) InstallRoutine(number, IsKeyDownRoutine<kOptionKeyCode>);
  for (const int number : {546, 562}) InstallRoutine(number, IsKeyDownRoutine<kCommandKeyCode>);
  InstallRoutine(547, CapsLockRoutine);
  InstallRoutine(460, FontListRoutine);
  InstallRoutine(461, FontNumberRoutine);
  InstallRoutine(462, FontNameRoutine);
  InstallRoutine(538, ProgramStringRoutine);
  InstallRoutine(539, SquareRootRoutine);
}

}  // namespace zq
