// [[palette]]: `id`, and `colours`, a list of 0xRRGGBB.

#include "compiler.h"

namespace zq {
namespace {

constexpr size_t kEntrySize = 16;  // and that of the header

void CompilePalette(const Source& entry, ResourceSet& resources) {
  ByteWriter out(kNativeOrder);
  out.I16(static_cast<int16_t>(entry["colours"].Items().size()));
  out.PadTo(kEntrySize);
  for (const Source& colour : entry["colours"].Items()) {
    const size_t end = out.Position() + kEntrySize;
    const int64_t value = colour.Integer(0, 0xFFFFFF);
    for (const int shift : {16, 8, 0}) out.U16((value >> shift & 0xFF) * 0x101);
    out.PadTo(end);
  }
  resources.Add(entry, "pltt"_cc, out.Finish());
}

const ResourceKind kPalette("palette", CompilePalette);

}  // namespace
}  // namespace zq
