#include "forms/drawing/clipping.h"

#include "formruntime/printing/printing_port.h"
#include "platform/system/settings.h"

namespace zq {

bool IsClippingAllowed() {
  return !IsDrawingToPrinter() || TbxGetProfileInt("ZQDEBUG.INI", "PRINTING", "Clipping", 1) != 0;
}

void SetClipWhenAllowed(const Region& clip) {
  if (IsClippingAllowed()) TbxSetClip(clip);
}

}  // namespace zq
