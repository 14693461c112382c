/*
 * Converts a text argument between the Mac and Windows character sets, routine 463 towards Windows
 * and 464 back. Both handlers convert first and cut afterwards, so the limit of 32,000 bytes
 * applies to the converted text. InstallCharacterSetRoutines has to run before the two numbers
 * reach their handlers.
 */
#include "foundation/text/windows_characters.h"
#include "language/dispatch/routine_call.h"
#include "routines/install.h"

namespace zq {

namespace {

enum CharacterSetRoutine : int { kTextInWindowsCharacters = 463, kTextFromWindowsCharacters = 464 };

// Either result is cut to this, whatever the argument's length.
constexpr size_t kLongestResult = 32000;

void InWindowsCharacters(RoutineCallFrame& frame) {
  std::string text = MacToWindowsChars(GetArgText(frame, 1));
  if (text.size() > kLongestResult) text.resize(kLongestResult);
  SetResultText(frame, text);
}

void FromWindowsCharacters(RoutineCallFrame& frame) {
  std::string text = WindowsToMacChars(GetArgText(frame, 1));
  if (text.size() > kLongestResult) text.resize(kLongestResult);
  SetResultText(frame, text);
}

}  // namespace

void InstallCharacterSetRoutines() {
  InstallRoutine(kTextInWindowsCharacters, InWindowsCharacters);
  InstallRoutine(kTextFromWindowsCharacters, FromWindowsCharacters);
}

}  // namespace zq
