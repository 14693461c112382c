// A picture, 'PICT', made of shapes and texts that are painted in the order given:
//
//   [[drawing]]
//   id = 5002
//   size = [420, 180]
//   items = [
//     { shape = "rectangle", rect = [0, 0, 180, 420], colour = 0x1F3A5F },   # or "oval"
//     { text = "Hello", at = [24, 60], size = 18, bold = true, colour = 0xFFFFFF },
//   ]
//
// `at` is the start of the text's base line.

#include "compiler.h"
#include "platform/graphics/graphics.h"
#include "platform/graphics/picture.h"
#include "platform/graphics/port_guards.h"
#include "platform/memory/memory.h"

namespace zq {
namespace {

void Paint(const Source& item) {
  TbxRGBForeColor(RGBColor::FromPixel(item["colour"].Integer(kBlackPixel, kWhitePixel)));
  if (item.Has("shape")) {
    const bool oval = item["shape"].Choice({"rectangle", "oval"}) == 1;
    return (oval ? TbxPaintOval : TbxPaintRect)(item["rect"].AsRect());
  }
  const uint8_t face = item.FlagOr("bold", false) ? kFaceBold : kFacePlain;
  TbxSetFont({kApplicationFont, item["size"].Int(), face});
  TbxMoveTo(item["at"].AsPoint());
  TbxDrawText(item["text"].Text());
}

void CompileDrawing(const Source& entry, ResourceSet& resources) {
  Port port;
  const ScopedPort current(&port);
  const OwnedHandle picture(TbxOpenPicture(Rect::FromCorners({}, entry["size"].AsPoint())));
  for (const Source& item : entry["items"].Items()) Paint(item);
  TbxClosePicture();
  resources.Add(entry, "PICT"_cc, Bytes(picture.Span().begin(), picture.Span().end()));
}

const ResourceKind kDrawing("drawing", CompileDrawing);

}  // namespace
}  // namespace zq
