/*
 * Fonts and sizes come from a resource, pass a range check, are fitted to the screen and end in
 * the one state behind ProgramFonts(). LoadProgramFonts fills that state first, because
 * LoadFontPreferences falls back on it word by word. Both finish with ApplyFontPreferences, but
 * neither measures, so MeasureProgramFonts has to follow before the line heights and character
 * widths agree with the new fonts.
 */
#include "shell/settings/font_settings.h"

#include "foundation/resources/resource_manager.h"
#include "foundation/settings/cust_settings.h"
#include "platform/graphics/graphics.h"
#include "platform/memory/byte_reader.h"
#include "platform/memory/byte_writer.h"
#include "platform/memory/memory.h"
#include "platform/resources/resources.h"
#include "platform/text/text_services.h"

namespace zq {
namespace {

constexpr FourCC kFontPreferences = "xfon"_cc;
constexpr size_t kFontPreferencesSize = 30;
constexpr int kLargestSize = 72;

int16_t SizeOr(int16_t size, int16_t usual) {
  return size > 0 && size <= kLargestSize ? size : usual;
}
int16_t FontOr(int16_t font, int16_t usual) { return font >= 0 ? font : usual; }

void Measure(int16_t font, int16_t size, int& lineHeight, int& charWidth) {
  TbxSetFont({font, size});
  const FontInfo info = TbxGetFontInfo();
  lineHeight = info.LineHeight();
  charWidth = info.widMax;
}

// Scripts with tall characters ask for more room between the lines.
void FontInfoHook(FontInfo& info) {
  const int16_t font = TbxGetPort()->text.font;
  if (font == kSystemFont || font == kSansFont) return;
  // Without a line unit the minimum height counts in 256ths. Otherwise the height is rounded up to
  // whole units: with a height of 15, a unit of 4 and a multiplier of 5, 14 / 4 + 1 gives 4 units,
  // and so 20.
  const int wanted = gCust.lineUnit == 0
                         ? gCust.minimumLineHeight / 256
                         : ((info.LineHeight() - 1) / gCust.lineUnit + 1) * gCust.lineMultiplier;
  info.ascent += std::max(wanted - info.leading, 0);
}

}  // namespace

void LoadProgramFonts() {
  ProgramFontState& fonts = ProgramFonts();
  const RawHandle resource = TbxGetResource("INTZ"_cc, 0);
  ByteReader in(resource.Span(), kNativeOrder);
  // FontOr accepts 0 as a font, so a missing resource is passed as -1 to get the built-in one.
  fonts.defaultFont = FontOr(resource ? in.I16() : -1, kApplicationFont);
  fonts.largeTextSize = SizeOr(in.I16(), 12);
  fonts.defaultTextSize = SizeOr(in.I16(), 9);
  fonts.secondFont = FontOr(resource ? in.I16() : -1, kMonospaceFont);
  fonts.secondTextSize = SizeOr(in.I16(), 9);
  ApplyFontPreferences(/*sizesInScreenUnits=*/false);
}

void MeasureProgramFonts() {
  ProgramFontState& fonts = ProgramFonts();
  const FontSpec kept = TbxGetPort()->text;
  Measure(fonts.secondFont, fonts.secondTextSize, fonts.secondLineHeight, fonts.secondCharWidth);
  Measure(fonts.defaultFont, fonts.defaultTextSize, fonts.defaultLineHeight,
          fonts.defaultCharWidth);
  Measure(fonts.defaultFont, fonts.largeTextSize, fonts.largeLineHeight, fonts.largeCharWidth);
  TbxSetFont(kept);
}

Error LoadFontPreferences() {
  const Result<RawHandle> found = Get1ResourceOrError(kFontPreferences, 0);
  if (!found) return found.GetError();
  const RawHandle resource = *found;
  ByteReader in(resource.Span(), kNativeOrder);
  ProgramFontState& fonts = ProgramFonts();
  fonts.defaultFont = FontOr(in.I16(), fonts.defaultFont);
  fonts.defaultTextSize = SizeOr(in.I16(), fonts.defaultTextSize);
  fonts.largeTextSize = SizeOr(in.I16(), fonts.largeTextSize);
  fonts.secondFont = FontOr(in.I16(), fonts.secondFont);
  fonts.secondTextSize = SizeOr(in.I16(), fonts.secondTextSize);
  // The sixth word is read before Ok() is asked, which then covers all six reads. A resource that
  // ends early counts as one in screen units and is not scaled.
  ApplyFontPreferences(in.I16() == 1 || !in.Ok());
  return kNoErr;
}

Error SaveFontPreferences() {
  const ProgramFontState& fonts = ProgramFonts();
  ByteWriter out(kNativeOrder);
  // The order has to match the reads in LoadFontPreferences. The closing 1 tells it that the sizes
  // are already in screen units; without it 12 would come back as 16.
  for (const int16_t word : {fonts.defaultFont, fonts.defaultTextSize, fonts.largeTextSize,
                             fonts.secondFont, fonts.secondTextSize, int16_t{1}}) {
    out.I16(word);
  }
  out.PadTo(kFontPreferencesSize);

  if (const RawHandle resource = Get1Resource(kFontPreferences, 0)) {
    if (Error error = TbxMunger(resource, 0, resource.Size(), out.View())) return error;
    return MarkResourceChanged(resource);
  }
  OwnedHandle made(TbxNewHandleFrom(out.View()));
  if (!made) return kErrMemoryFull;
  // On failure the handle still belongs to `made`, which frees it; it is released only once the
  // resource map has it.
  if (Error error = AddResource(made.Get(), kFontPreferences, 0)) return error;
  return MarkResourceChanged(made.Release());
}

void ApplyFontPreferences(bool sizesInScreenUnits) {
  ProgramFontState& fonts = ProgramFonts();
  if (fonts.secondFont == kMonospaceFont) fonts.secondFont = kApplicationFont;
  // Has to come before the next line: a sans default font becomes the application font, which an
  // active script system then turns into the system font.
  if (fonts.defaultFont == kSansFont) fonts.defaultFont = kApplicationFont;
  if (fonts.defaultFont == kApplicationFont && gScriptSystemActive) fonts.defaultFont = kSystemFont;
  if (sizesInScreenUnits) return;
  // 9 points become 12 units, and 12 become 16.
  for (int16_t* size : {&fonts.defaultTextSize, &fonts.largeTextSize, &fonts.secondTextSize})
    *size = *size * 4 / 3;
}

void InstallFontInfoHook() { gFontInfoHook = FontInfoHook; }
void RemoveFontInfoHook() { gFontInfoHook = nullptr; }

}  // namespace zq
