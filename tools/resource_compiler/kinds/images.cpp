// Images are drawn with one character for each pixel.
//
//   [[colour_icon]]        'cicn'
//   id = 130
//   colours = { r = 0xCC2222 }
//   pixels = """
//   .rr.
//   r#fr
//   """
//
// '.' is transparent, '#' is black, and the hexadecimal digits are greys from 0 (black) to f
// (white). `colours` adds characters or redefines them. In place of `id`, `variants` may list
// several tables, each with an `id` and further `colours`, that share the drawing.
//
//   [[picture]]            'PICT': the same keys; what is transparent stays undrawn
//   [[icon]]               'ICON': `pixels`, 32 by 32, of '#' and '.'
//   [[small_icons]]        'SICN': `images`, a list of such drawings, each 16 by 16; `first` blank
//                          ones go before them
//   [[patterns]]           'PAT#': `patterns`, a list of 16 hexadecimal digits each

#include <charconv>
#include <optional>

#include "../compiler.h"
#include "platform/graphics/copy_bits.h"
#include "platform/graphics/icon.h"
#include "platform/graphics/picture.h"
#include "platform/graphics/port_guards.h"
#include "platform/memory/memory.h"

namespace zq {
namespace {

constexpr char kTransparent = '.';
constexpr int kSmallIconSize = 16;

using Inks = std::map<char, Pixel>;

Inks StandardInks() {
  Inks inks{{'#', kBlackPixel}};
  for (Pixel level = 0; level < 16; ++level) inks["0123456789abcdef"[level]] = level * 0x111111;
  return inks;
}

Inks WithColoursOf(const Source& entry, Inks inks) {
  for (const Source& colour : entry.ItemsOf("colours")) {
    if (colour.Key().size() != 1) colour.Fail("a colour is named by one character");
    inks[colour.Key()[0]] = Pixel(colour.Integer(0, kWhitePixel));
  }
  return inks;
}

std::vector<std::string_view> ReadRows(const Source& drawing) {
  std::vector<std::string_view> rows;
  for (std::string_view text = drawing.Utf8(); !text.empty();) {
    rows.push_back(text.substr(0, text.find('\n')));
    if (rows.back().size() != rows.front().size()) drawing.Fail("the rows differ in length");
    text.remove_prefix(std::min(rows.back().size() + 1, text.size()));
  }
  if (rows.empty() || rows.front().empty()) drawing.Fail("there are no pixels");
  return rows;
}

ColourIcon ReadImage(const Source& drawing, const Inks& inks) {
  const std::vector<std::string_view> rows = ReadRows(drawing);
  const Rect bounds{0, 0, int(rows.size()), int(rows.front().size())};
  ColourIcon icon{{bounds, Depth::kColour}, {bounds, Depth::kMono}};
  ForEachPoint(bounds, [&](Point point) {
    const char character = rows[point.v][point.h];
    if (character == kTransparent) return;
    if (!inks.contains(character)) drawing.Fail(std::string("no colour is named ") + character);
    icon.image.Bits().SetPixel(point, inks.at(character));
    icon.mask.Bits().SetPixel(point, kBlackPixel);
  });
  return icon;
}

void AddImages(const Source& entry, ResourceSet& resources, FourCC type,
               Bytes (*encode)(const ColourIcon&)) {
  const Inks shared = WithColoursOf(entry, StandardInks());
  const auto add = [&](const Source& variant) {
    Bytes bytes = encode(ReadImage(entry["pixels"], WithColoursOf(variant, shared)));
    if (bytes.empty()) variant.Fail("the image is too large or has too many colours");
    resources.Add(variant, type, std::move(bytes));
  };
  if (!entry.Has("variants")) return add(entry);
  for (const Source& variant : entry["variants"].Items()) add(variant);
}

Bytes EncodePicture(const ColourIcon& image) {
  Port port;
  const ScopedPort current(&port);
  const OwnedHandle picture(TbxOpenPicture(image.Bounds()));
  TbxPlotCIcon(image.Bounds(), image);
  TbxClosePicture();
  return {picture.Span().begin(), picture.Span().end()};
}

void AppendSquare(ByteWriter& writer, const Source& drawing, int size) {
  const PixelBuffer mask = ReadImage(drawing, {{'#', kBlackPixel}}).mask;
  if (mask.Bounds() != Rect{0, 0, size, size}) {
    drawing.Fail("the drawing must be " + std::to_string(size) + " pixels square");
  }
  for (int v = 0; v < size; ++v) writer.Append({mask.Bits().Row(v), size_t(size / 8)});
}

void CompileColourIcon(const Source& entry, ResourceSet& resources) {
  AddImages(entry, resources, "cicn"_cc, EncodeColourIcon);
}

void CompilePicture(const Source& entry, ResourceSet& resources) {
  AddImages(entry, resources, "PICT"_cc, EncodePicture);
}

void CompileIcon(const Source& entry, ResourceSet& resources) {
  ByteWriter writer(kNativeOrder);
  AppendSquare(writer, entry["pixels"], kIconSize);
  resources.Add(entry, "ICON"_cc, writer.Finish());
}

void CompileSmallIcons(const Source& entry, ResourceSet& resources) {
  ByteWriter writer(kNativeOrder);
  writer.PadTo(entry.IntOr<uint8_t>("first", 0) * kSmallIconSize * kSmallIconSize / 8);
  for (const Source& image : entry["images"].Items()) AppendSquare(writer, image, kSmallIconSize);
  resources.Add(entry, "SICN"_cc, writer.Finish());
}

void CompilePatterns(const Source& entry, ResourceSet& resources) {
  const std::vector<Source>& patterns = entry["patterns"].Items();
  ByteWriter writer(kNativeOrder);
  writer.I16(int16_t(patterns.size()));
  for (const Source& pattern : patterns) {
    const std::string& digits = pattern.Utf8();
    const char* end = digits.data() + digits.size();
    uint64_t rows = 0;
    if (digits.size() != 16 || std::from_chars(digits.data(), end, rows, 16).ptr != end) {
      pattern.Fail("a pattern is 16 hexadecimal digits");
    }
    writer.Write<uint64_t>(SwapBytes(rows));  // the top row first
  }
  resources.Add(entry, "PAT#"_cc, writer.Finish());
}

const ResourceKind kColourIcon("colour_icon", CompileColourIcon);
const ResourceKind kPicture("picture", CompilePicture);
const ResourceKind kIcon("icon", CompileIcon);
const ResourceKind kSmallIcons("small_icons", CompileSmallIcons);
const ResourceKind kPatterns("patterns", CompilePatterns);

}  // namespace
}  // namespace zq
