#pragma once

// The numbers of the language's routines, which stored code keeps. The routine table of the
// resources (names, themes and argument syntax) and the dispatcher's table both end at
// kLastRoutine: a routine beyond it means raising it here.

namespace zq {

inline constexpr int kFirstRoutine = 1;
inline constexpr int kLastRoutine = 638;

}  // namespace zq
