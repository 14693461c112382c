// [[palette]]: the layer's standard 256 colours, as the 'pltt' resource `id`.

#include "compiler.h"
#include "platform/graphics/palette.h"

namespace zq {
namespace {

constexpr size_t kEntrySize = 16;  // and that of the header

void CompilePalette(const Source& entry, ResourceSet& resources) {
  ByteWriter out(kNativeOrder);
  out.I16(static_cast<int16_t>(StandardPalette().size()));
  out.PadTo(kEntrySize);
  for (const RGBColor& colour : StandardPalette()) {
    const size_t end = out.Position() + kEntrySize;
    for (const uint16_t channel : {colour.red, colour.green, colour.blue}) out.U16(channel);
    out.PadTo(end);
  }
  resources.Add(entry, "pltt"_cc, out.Finish());
}

const ResourceKind kPalette("palette", CompilePalette);

}  // namespace
}  // namespace zq
