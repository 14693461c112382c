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

constexpr Error kCmdNoSuchEntry{43};
constexpr Error kCmdNoClipboardPicture{44};
constexpr Error kCmdNoSuchFont{64};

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

}  // namespace

namespace {

int ComponentDistance(int difference) { return difference < 0 ? -difference : difference; }

// Entry `entry` (from 1) of the module's palette.
Error GetPaletteEntryColour(int entry, PackedColour& colour) {
  const Palette palette = TbxGetNewPalette(kChartPaletteId);
  if (entry < 1 || size_t(entry) > palette.size()) return kCmdNoSuchEntry;
  colour = RgbColorToPacked(palette[size_t(entry) - 1]);
  return kNoErr;
}

// The first entry nearest the colour, by the sum of the differences of its 8-bit components; an
// exact match ends the search.
Error FindNearestPaletteEntry(PackedColour colour, int& entry) {
  const Palette palette = TbxGetNewPalette(kChartPaletteId);
  entry = -1;
  if (palette.empty()) return kCmdNegativeColour;
  const int red = int(colour >> 24 & 0xFF), green = int(colour >> 16 & 0xFF),
            blue = int(colour >> 8 & 0xFF);
  int best = kFarthestColour;
  for (size_t i = 0; i < palette.size() && best > 0; ++i) {
    const RGBColor& each = palette[i];
    const int distance = ComponentDistance((each.red >> 8) - red) +
                         ComponentDistance((each.green >> 8) - green) +
                         ComponentDistance((each.blue >> 8) - blue);
    if (distance < best) {
      best = distance;
      entry = int(i + 1);
    }
  }
  return kNoErr;
}

}  // namespace

Error GetPaletteColour(ChartArea*, int32_t& result, ChartCommandArguments& args) {
  result = kNoValue;
  PackedColour colour = 0;
  if (const Error error = GetPaletteEntryColour(args.Short(0), colour)) return error;
  result = ColourToCommand(colour);
  return kNoErr;
}

Error FindPaletteColour(ChartArea*, int32_t& result, ChartCommandArguments& args) {
  result = kNoValue;
  int entry = -1;
  if (const Error error = FindNearestPaletteEntry(ColourFromCommand(args.Long(0)), entry))
    return error;
  result = entry;
  return kNoErr;
}

Error MakeColour(ChartArea*, int32_t& result, ChartCommandArguments& args) {
  result = kNoValue;
  int32_t colour = 0;
  for (size_t i = 0; i < 3; ++i) {
    const int32_t component = args.Long(i);
    if (component < 0 || component > kLargestComponent) return kCmdBadComponent;
    colour |= (component >> 8) << (8 * i);
  }
  result = colour;
  return kNoErr;
}

Error SplitColour(ChartArea*, int32_t&, ChartCommandArguments& args) {
  const int32_t colour = args.Long(0);
  for (size_t i = 1; i <= 3; ++i) args.SetNumber(i, kNoValue);
  if (colour < 0) return kCmdNegativeColour;
  for (size_t i = 0; i < 3; ++i)
    args.SetNumber(i + 1, (colour >> (8 * i) & 0xFF) * kByteToComponent);
  return kNoErr;
}

Error PutPictureOnClipboard(ChartArea*, int32_t&, ChartCommandArguments& args) {
  TbxZeroScrap();
  ClearPrivateClipboard(gChart->clipboard);
  if (const Bytes* handle = args.Handle(0);
      handle && handle->size() >= kFieldTrailerSize + size_t(kPictureHeaderSize))
    IgnoreError(
        TbxPutScrap("PICT"_cc, ByteSpan(*handle).first(handle->size() - kFieldTrailerSize)));
  gChart->clipboard.scrapCount = TbxInfoScrap().changeCount;
  return kNoErr;
}

Error GetPictureFromClipboard(ChartArea*, int32_t& result, ChartCommandArguments& args) {
  result = 0;
  std::optional<Bytes> picture = ReadScrap("PICT"_cc);
  if (!picture) return kCmdNoClipboardPicture;
  AppendFieldTrailer(FieldTrailer{}, *picture);
  args.resultHandle = std::move(*picture);
  return kNoErr;
}

Error GetFontNameCommand(ChartArea*, int32_t&, ChartCommandArguments& args) {
  const int16_t font = args.Short(1);
  const std::string_view name = font < 0 ? std::string_view() : TbxGetFontName(font);
  args.SetText(0, name);
  return name.empty() ? kCmdNoSuchFont : kNoErr;
}

Error GetFontNumberCommand(ChartArea*, int32_t& result, ChartCommandArguments& args) {
  const int16_t number = GetFontNumberByName(args.Text(0));
  result = number < 0 ? kNoValue : number;
  return number < 0 ? kCmdNoSuchFont : kNoErr;
}

}  // namespace zq
