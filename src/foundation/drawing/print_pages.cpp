/*
 * Passes documents and pages to the driver. In the picture modes BeginPrintPage starts a
 * recording, and EndPrintPage opens the driver's page, draws the picture into it and closes it.
 * gPagePicture and gPageFrame carry one page between the two calls, so pages cannot be nested.
 */
#include "foundation/drawing/print_pages.h"

#include "platform/graphics/picture.h"
#include "platform/graphics/port.h"
#include "platform/printing/print_driver.h"
#include "platform/ui/cursors.h"

namespace zq {
namespace {

Port* gDocumentPort = nullptr;
PicHandle gPagePicture;
Rect gPageFrame;

bool PagesArePictures() {
  return gPrintMode == kPrintPagesAsPictures || gPrintMode == kPrintPagesAsMetafiles;
}

}  // namespace

Port* BeginPrintDocument(PrintRecord& record) {
  // The driver may take a while: the desktop's busy cursor stands for the layer's printing one.
  if (const Cursor* busy = TbxGetCursor(kWatchCursorId)) TbxSetCursor(*busy);
  gDocumentPort = TbxPrOpenDoc(record);
  return gDocumentPort;
}

void EndPrintDocument(Port* port) {
  TbxPrCloseDoc(port);
  if (port == gDocumentPort) gDocumentPort = nullptr;
}

void BeginPrintPage(Port* port, const Rect* frame) {
  if (!port) return;
  if (!PagesArePictures()) return TbxPrOpenPage(port, frame);
  TbxSetPort(port);
  gPageFrame = frame ? *frame : port->portRect;
  gPagePicture = TbxOpenPicture(gPageFrame);
  TbxClipRect(gPageFrame);
}

void EndPrintPage(Port* port) {
  if (!port) return;
  if (!PagesArePictures() || !gPagePicture) return TbxPrClosePage(port);
  TbxClosePicture();
  // Emptied before the drawing, so that no later page finds this one's picture.
  const PicHandle picture = std::exchange(gPagePicture, {});
  TbxPrOpenPage(port, &gPageFrame);
  // The frame is the one the picture was recorded in, so it is drawn at its own size.
  TbxDrawPicture(picture, gPageFrame);
  TbxPrClosePage(port);
  TbxKillPicture(picture);
}

std::string_view PrintQueueRefusal(Error error) {
  return error == Error(kPrintFailed) ? TbxPrRefusal() : std::string_view();
}

}  // namespace zq
