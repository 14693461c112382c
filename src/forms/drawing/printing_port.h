#pragma once

#include "platform/graphics/port.h"

namespace zq {

// The port of the page that is being printed; null while nothing is.
inline Port* gPrintingPort = nullptr;

inline bool IsDrawingToPrinter() { return gPrintingPort && TbxGetPort() == gPrintingPort; }

}  // namespace zq
