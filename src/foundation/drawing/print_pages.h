#pragma once

#include <string_view>

#include "platform/printing/print_record.h"
#include "platform/system/error.h"

// Documents and pages of the printing driver, as the program's printing opens and closes them.

namespace zq {

class Port;

// 2: each page is drawn as one picture, which reaches the driver at the page's end. Mode 3, a
// metafile on another system, is taken as 2; anything else draws straight into the driver's page.
inline int16_t gPrintMode = 0;
inline constexpr int16_t kPrintPagesAsPictures = 2;
inline constexpr int16_t kPrintPagesAsMetafiles = 3;

// Opens the document and keeps its port, which it gives. Null after an error of the driver.
Port* BeginPrintDocument(PrintRecord& record);
void EndPrintDocument(Port* port);
// Without a frame the page is the port's rectangle.
void BeginPrintPage(Port* port, const Rect* frame = nullptr);
void EndPrintPage(Port* port);

// What the print queue said when it refused a job that ended with `error`: lp's own words, for the
// report of the failure to give beside its own. Nothing for any other outcome.
std::string_view PrintQueueRefusal(Error error);

}  // namespace zq
