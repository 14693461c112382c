#include "chart/documents/chart_blob.h"
#include "chart/module/chart_globals.h"
#include "chartengine/commands/command_objects.h"
#include "chartengine/commands/command_routines.h"
#include "foundation/text/text_compare.h"
#include "platform/graphics/font.h"
#include "platform/graphics/palette.h"
#include "platform/graphics/picture.h"
#include "platform/ui/scrap.h"

// The commands that need no area: colours between the interface's form and components, pictures
// on the clipboard, and fonts by name and number.

namespace zq {
namespace {

constexpr int32_t kLargestComponent = 65535;
// A component keeps its high byte; read back, the byte is spread over 16 bits.
constexpr int32_t kByteToComponent = 257;

enum GlobalCommandError : int16_t {
  kCmdNoSuchEntry = 43,
  kCmdNoClipboardPicture = 44,
  kCmdNoSuchFont = 64,
};

bool SameFontName(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::ranges::equal(a, b, [](char x, char y) {
           return UpperCaseCharStrip(x) == UpperCaseCharStrip(y);
         });
}

// The number of the font of that name, or -1; 0 only for the name of font 0 itself.
int16_t GetFontNumberByName(std::string_view name) {
  const int16_t number = TbxGetFNum(name);
  if (number != 0) return number;
  return SameFontName(name, TbxGetFontName(0)) ? 0 : -1;
}

// The module's colour palette: the resource 'pltt' 2000 (or the standard palette).
constexpr int16_t kChartPaletteId = 2000;
constexpr int kFarthestColour = 1024;  // beyond any sum of three 8-bit differences

PackedColour PackedOf(const RGBColor& colour) {
  return PackedColour(colour.red >> 8) << 24 | PackedColour(colour.green >> 8) << 16 |
         PackedColour(colour.blue >> 8) << 8;
}

}  // namespace

int16_t GetPaletteColour(ChartArea*, int32_t& result, ChartCommandArguments& args) {
  result = kNoValue;
  const Palette palette = TbxGetNewPalette(kChartPaletteId);
  const int16_t entry = args.Short(0);
  if (entry < 1 || size_t(entry) > palette.size()) return kCmdNoSuchEntry;
  result = ColourToCommand(PackedOf(palette[size_t(entry) - 1]));
  return 0;
}

// The first entry nearest the colour, by the sum of the differences of its 8-bit components.
int16_t FindPaletteColour(ChartArea*, int32_t& result, ChartCommandArguments& args) {
  result = kNoValue;
  const int32_t colour = args.Long(0);
  const Palette palette = TbxGetNewPalette(kChartPaletteId);
  if (palette.empty()) return kCmdNegativeColour;
  const PackedColour wanted = ColourFromCommand(colour);
  const int components[3] = {int(wanted >> 24 & 0xFF), int(wanted >> 16 & 0xFF),
                             int(wanted >> 8 & 0xFF)};
  int best = kFarthestColour;
  for (size_t i = 0; i < palette.size() && best > 0; ++i) {
    const RGBColor& entry = palette[i];
    const int distance = std::abs((entry.red >> 8) - components[0]) +
                         std::abs((entry.green >> 8) - components[1]) +
                         std::abs((entry.blue >> 8) - components[2]);
    if (distance < best) {
      best = distance;
      result = int32_t(i + 1);
    }
  }
  return 0;
}

int16_t MakeColour(ChartArea*, int32_t& result, ChartCommandArguments& args) {
  result = kNoValue;
  int32_t colour = 0;
  for (size_t i = 0; i < 3; ++i) {
    const int32_t component = args.Long(i);
    if (component < 0 || component > kLargestComponent) return kCmdBadComponent;
    colour |= (component >> 8) << (8 * i);
  }
  result = colour;
  return 0;
}

int16_t SplitColour(ChartArea*, int32_t&, ChartCommandArguments& args) {
  const int32_t colour = args.Long(0);
  for (size_t i = 1; i <= 3; ++i) args.SetNumber(i, kNoValue);
  if (colour < 0) return kCmdNegativeColour;
  for (size_t i = 0; i < 3; ++i)
    args.SetNumber(i + 1, (colour >> (8 * i) & 0xFF) * kByteToComponent);
  return 0;
}

int16_t PutPictureOnClipboard(ChartArea*, int32_t&, ChartCommandArguments& args) {
  TbxZeroScrap();
  ClearPrivateClipboard(gChart->clipboard);
  if (const Bytes* handle = args.Handle(0);
      handle && handle->size() >= kFieldTrailerSize + size_t(kPictureHeaderSize))
    IgnoreError(
        TbxPutScrap("PICT"_cc, ByteSpan(*handle).first(handle->size() - kFieldTrailerSize)));
  gChart->clipboard.scrapCount = TbxInfoScrap().changeCount;
  return 0;
}

int16_t GetPictureFromClipboard(ChartArea*, int32_t& result, ChartCommandArguments& args) {
  result = 0;
  std::optional<Bytes> picture = ReadScrap("PICT"_cc);
  if (!picture) return kCmdNoClipboardPicture;
  AppendFieldTrailer(FieldTrailer{}, *picture);
  args.resultHandle = std::move(*picture);
  return 0;
}

int16_t GetFontNameCommand(ChartArea*, int32_t&, ChartCommandArguments& args) {
  const int16_t font = args.Short(1);
  const std::string_view name = font < 0 ? std::string_view() : TbxGetFontName(font);
  args.SetText(0, name);
  return name.empty() ? kCmdNoSuchFont : 0;
}

int16_t GetFontNumberCommand(ChartArea*, int32_t& result, ChartCommandArguments& args) {
  const int16_t number = GetFontNumberByName(args.Text(0));
  result = number < 0 ? kNoValue : number;
  return number < 0 ? kCmdNoSuchFont : 0;
}

}  // namespace zq
