#include <algorithm>

#include "language/dispatch/routine_call.h"
#include "language/tokens/language_texts.h"
#include "support/engine/process_fixture.h"

// Every number of the language's routines has its line in the routine table, which names it, and
// an implementation behind it; the internal routines, which no method names, have the
// implementation alone.

namespace zq {
namespace {

using RoutineTable = ProcessTest;

// The numbers that no routine has, from 1 on.
constexpr std::pair<int, int> kEmptyNumbers[] = {
    {5, 6},     {39, 39},   {60, 60},   {69, 69},   {71, 71},     {92, 92},   {97, 97},
    {101, 101}, {106, 106}, {115, 115}, {149, 150}, {173, 173},   {183, 183}, {196, 197},
    {208, 208}, {211, 211}, {216, 217}, {272, 272}, {275, 275},   {337, 337}, {348, 348},
    {364, 364}, {374, 374}, {404, 432}, {451, 451}, {455, 455},   {495, 495}, {518, 520},
    {568, 599}, {617, 620}, {622, 622}, {636, 637}, {2063, 2063},
};

bool IsEmptyNumber(int number) {
  return std::ranges::any_of(kEmptyNumbers, [number](const std::pair<int, int>& range) {
    return number >= range.first && number <= range.second;
  });
}

PROCESS_TEST(RoutineTable, EveryRoutineHasItsLineAndItsImplementation) {
  std::vector<int> unnamed, notBuilt;
  for (int number = kFirstRoutine; number <= kLastInternalRoutine; ++number) {
    if (!IsRoutineNumber(number) || IsEmptyNumber(number)) continue;
    if (!IsRoutineInstalled(number)) notBuilt.push_back(number);
    if (number >= kFirstInternalRoutine) continue;
    if (RoutineName(number).empty()) unnamed.push_back(number);
  }
  EXPECT_EQ(unnamed, std::vector<int>{}) << "without a name";
  EXPECT_EQ(notBuilt, std::vector<int>{}) << "without an implementation";
}

}  // namespace
}  // namespace zq
