#pragma once

// The display and printing switches of ZQ.INI, section [All].

namespace zq {

inline bool gPrintEps = true;

// Sets that, and hands the others to the layer.
void ReadDisplayIniSwitches();

}  // namespace zq
