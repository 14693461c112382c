#pragma once

// The display and printing switches of ZQ.INI, section [All].

namespace zq {

inline bool gDelayClipConversion = true;
inline bool gClipPrintLayout = true;
inline bool gPrintEps = true;

// Sets those, and hands the others to the layer.
void ReadDisplayIniSwitches();

}  // namespace zq
