/*
 * Sets the clip, except while drawing to a printer with gPrintClipping at zero.
 */
#include "forms/drawing/clipping.h"

#include "forms/drawing/printing_port.h"
#include "shell/desktop/machine.h"

namespace zq {

bool IsClippingAllowed() { return !IsDrawingToPrinter() || gPrintClipping != 0; }

void SetClipWhenAllowed(const Region& clip) {
  if (IsClippingAllowed()) TbxSetClip(clip);
}

}  // namespace zq
