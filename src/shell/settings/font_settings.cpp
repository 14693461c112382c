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
  const int wanted = gCust.lineUnit == 0
                         ? gCust.minimumLineHeight / 256
                         : ((info.LineHeight() - 1) / gCust.lineUnit + 1) * gCust.lineMultiplier;
  info.ascent += std::max(wanted - info.leading, 0);
}

}  // namespace

void LoadProgramFonts() {
  const RawHandle resource = TbxGetResource("INTZ"_cc, 0);
  ByteReader in(resource.Span(), kNativeOrder);
  gDefaultFont = FontOr(resource ? in.I16() : -1, kApplicationFont);
  gLargeTextSize = SizeOr(in.I16(), 12);
  gDefaultTextSize = SizeOr(in.I16(), 9);
  gSecondFont = FontOr(resource ? in.I16() : -1, kMonospaceFont);
  gSecondTextSize = SizeOr(in.I16(), 9);
  ApplyFontPreferences(/*sizesInScreenUnits=*/false);
}

void MeasureProgramFonts() {
  const FontSpec kept = TbxGetPort()->text;
  Measure(gSecondFont, gSecondTextSize, gSecondLineHeight, gSecondCharWidth);
  Measure(gDefaultFont, gDefaultTextSize, gDefaultLineHeight, gDefaultCharWidth);
  Measure(gDefaultFont, gLargeTextSize, gLargeLineHeight, gLargeCharWidth);
  TbxSetFont(kept);
}

Error LoadFontPreferences() {
  const Result<RawHandle> found = Get1ResourceOrError(kFontPreferences, 0);
  if (!found) return found.GetError();
  const RawHandle resource = *found;
  ByteReader in(resource.Span(), kNativeOrder);
  gDefaultFont = FontOr(in.I16(), gDefaultFont);
  gDefaultTextSize = SizeOr(in.I16(), gDefaultTextSize);
  gLargeTextSize = SizeOr(in.I16(), gLargeTextSize);
  gSecondFont = FontOr(in.I16(), gSecondFont);
  gSecondTextSize = SizeOr(in.I16(), gSecondTextSize);
  ApplyFontPreferences(in.I16() == 1 || !in.Ok());
  return kNoErr;
}

Error SaveFontPreferences() {
  ByteWriter out(kNativeOrder);
  for (const int16_t word :
       {gDefaultFont, gDefaultTextSize, gLargeTextSize, gSecondFont, gSecondTextSize, int16_t{1}}) {
    out.I16(word);
  }
  out.PadTo(kFontPreferencesSize);

  if (const RawHandle resource = Get1Resource(kFontPreferences, 0)) {
    if (Error error = TbxMunger(resource, 0, resource.Size(), out.View())) return error;
    return MarkResourceChanged(resource);
  }
  OwnedHandle made(TbxNewHandleFrom(out.View()));
  if (!made) return kErrMemoryFull;
  if (Error error = AddResource(made.Get(), kFontPreferences, 0)) return error;
  return MarkResourceChanged(made.Release());
}

void ApplyFontPreferences(bool sizesInScreenUnits) {
  if (gSecondFont == kMonospaceFont) gSecondFont = kApplicationFont;
  if (gDefaultFont == kSansFont) gDefaultFont = kApplicationFont;
  if (gDefaultFont == kApplicationFont && gScriptSystemActive) gDefaultFont = kSystemFont;
  if (sizesInScreenUnits) return;
  for (int16_t* size : {&gDefaultTextSize, &gLargeTextSize, &gSecondTextSize})
    *size = *size * 4 / 3;
}

void InstallFontInfoHook() { gFontInfoHook = FontInfoHook; }
void RemoveFontInfoHook() { gFontInfoHook = nullptr; }

}  // namespace zq
