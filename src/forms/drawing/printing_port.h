#pragma once

#include "platform/graphics/port.h"
#include "shell/process/process.h"

namespace zq {

// The port of the page that is being printed; null while nothing is.
inline Port* gPrintingPort = nullptr;

// Whether the running process, printing, draws on the page. No offscreen world is ever made over
// a page (it records or has procedures of its own), so drawing there is drawing in its port.
inline bool IsDrawingToPrinter() {
  return gPrintingPort && gCurrentProcess->printingFlag() && TbxGetPort() == gPrintingPort;
}

}  // namespace zq
