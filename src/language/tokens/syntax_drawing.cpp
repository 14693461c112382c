#include "language/tokens/syntax_drawing.h"

#include "foundation/drawing/colours.h"
#include "language/tokens/detokenizer.h"
#include "platform/memory/byte_reader.h"
#include "platform/graphics/port.h"
#include "platform/graphics/text_drawing.h"
#include "platform/resources/resources.h"
#include "shell/settings/font_settings.h"

namespace zq {

// A colour table: a 32-bit seed, 16-bit flags, the 16-bit index of its last entry, then entries of
// a 16-bit value and 16-bit red, green and blue. Class n takes the n-th entry, whatever its value.
RGBColor SyntaxColourOfTable(ByteSpan table, int colourClass) {
  constexpr size_t kSeedAndFlagsSize = 6;
  constexpr size_t kEntrySize = 8;
  constexpr size_t kEntryValueSize = 2;
  if (colourClass <= 0) return kBlackRGB;
  ByteReader reader(table, kNativeOrder);
  reader.Skip(kSeedAndFlagsSize);
  const int lastEntry = reader.I16();
  if (!reader.Ok() || colourClass > lastEntry) return kBlackRGB;
  reader.Skip(size_t(colourClass) * kEntrySize + kEntryValueSize);
  RGBColor colour;
  colour.red = reader.U16();
  colour.green = reader.U16();
  colour.blue = reader.U16();
  return reader.Ok() ? colour : kBlackRGB;
}

RGBColor GetSyntaxColor(int colourClass) {
  constexpr FourCC kColourTableResource = "clut"_cc;
  const RawHandle table = TbxGetResource(kColourTableResource, kSyntaxColourTableId);
  return table ? SyntaxColourOfTable(table.Span(), colourClass) : kBlackRGB;
}

void DrawTokenizedLine(const TokenizedCode& code, const FieldArray* localFields) {
  TbxTextSize(ProgramFonts().defaultTextSize);
  for (const SyntaxRun& run : SyntaxRuns(code, localFields)) {
    TbxTextFace(run.face);
    TbxRGBForeColor(GetSyntaxColor(run.colourClass));
    TbxDrawString(run.text);
    ResetColors();
  }
  TbxTextFace(0);
}

}  // namespace zq
