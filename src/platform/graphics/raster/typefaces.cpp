/*
 * Finds font files through fontconfig, opens them with FreeType, and translates between font
 * numbers, names and families. StartLoadingFonts may load fontconfig's configuration on another
 * thread ahead of time; the first match takes that result, or loads the configuration itself.
 * Opened faces and the substitutes found for unfamiliar names are remembered for the life of the
 * process, so each costs one search.
 */
#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_DRIVER_H
#include FT_MODULE_H

#include <strings.h>

#include <future>
#include <map>
#include <mutex>
#include <string>
#include <system_error>

#include "platform/graphics/raster/strike.h"
#include "platform/system/scoped.h"
#include "platform/text/charset.h"

namespace zq {
namespace {

struct KnownFont {
  int16_t number;
  const char* name;
  Typeface typeface;
};

// The last three are the families themselves, in the order of Typeface.
constexpr KnownFont kKnownFonts[] = {
    {kSystemFont, "System", Typeface::kSans},
    {kApplicationFont, "Application", Typeface::kSans},
    {kSerifFont, "Serif", Typeface::kSerif},
    {kSansFont, "Sans", Typeface::kSans},
    {kMonospaceFont, "Monospace", Typeface::kMonospace},
    {21, "Liberation Sans", Typeface::kSans},
    {20, "Liberation Serif", Typeface::kSerif},
    {22, "Liberation Mono", Typeface::kMonospace},
};
// LoadTypeface uses a Typeface's value as an index here, so an entry appended to the table would
// shift the families and open the wrong files.
constexpr std::span<const KnownFont> kFamilies = std::span(kKnownFonts).last(3);

const KnownFont* FindFont(int16_t number) {
  for (const KnownFont& font : kKnownFonts) {
    if (font.number == number) return &font;
  }
  return nullptr;
}

// Letter case is ignored, both for names asked for and for those that fontconfig reports.
const KnownFont* FindFont(const std::string& name) {
  for (const KnownFont& font : kKnownFonts) {
    if (strcasecmp(font.name, name.c_str()) == 0) return &font;
  }
  return nullptr;
}

// When nothing matched, the file is empty and OpenFace fails on it. The index picks one face from
// a file that holds several.
struct InstalledFont {
  std::string family;
  std::string file;
  int index = 0;
};

// A configuration that began loading early, until the first that needs one takes it. One that
// nothing took is destroyed at exit, once its thread has ended.
struct PendingConfiguration {
  ~PendingConfiguration() {
    // The future is valid only while a load has begun and its result has not been taken, so a
    // configuration is never destroyed twice. The get() waits for the thread.
    if (loading.valid()) FcConfigDestroy(loading.get());
  }
  std::once_flag begun;
  std::future<FcConfig*> loading;
};

PendingConfiguration& Pending() {
  static PendingConfiguration pending;
  return pending;
}

FcConfig* FontConfiguration() {
  // A static initializer runs once, which matters because get() may be called only once on a
  // future.
  static const std::unique_ptr<FcConfig, decltype(&FcConfigDestroy)> configuration(
      [] {
        PendingConfiguration& pending = Pending();
        // If StartLoadingFonts is just running on another thread, this waits until it has set the
        // future. If it has not run, this uses up the flag, so that a later call starts no load
        // that nobody would take.
        std::call_once(pending.begun, [] {});
        return pending.loading.valid() ? pending.loading.get() : FcInitLoadConfigAndFonts();
      }(),
      FcConfigDestroy);
  return configuration.get();
}

// The machine's best match, which may be of another family.
InstalledFont MatchFont(const std::string& family, bool bold, bool italic) {
  FcPattern* wanted = FcPatternBuild(
      nullptr, FC_FAMILY, FcTypeString, family.c_str(), FC_WEIGHT, FcTypeInteger,
      bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR, FC_SLANT, FcTypeInteger,
      italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN, FC_SCALABLE, FcTypeBool, FcTrue, nullptr);
  if (!wanted) return {};
  const ScopeExit destroyWanted([=] { FcPatternDestroy(wanted); });
  // FcFontMatch expects a pattern that has been through both substitutions, the configuration's
  // rules first and then the defaults.
  FcConfigSubstitute(FontConfiguration(), wanted, FcMatchPattern);
  FcDefaultSubstitute(wanted);
  FcResult result;
  FcPattern* match = FcFontMatch(FontConfiguration(), wanted, &result);
  if (!match) return {};
  const ScopeExit destroyMatch([=] { FcPatternDestroy(match); });
  // The match owns its strings, so they are copied before it is destroyed. A missing key gives an
  // empty string.
  const auto text = [=](const char* key) {
    FcChar8* value = nullptr;
    FcPatternGetString(match, key, 0, &value);
    return std::string(value ? reinterpret_cast<const char*>(value) : "");
  };
  InstalledFont font{text(FC_FAMILY), text(FC_FILE)};
  FcPatternGetInteger(match, FC_INDEX, 0, &font.index);
  return font;
}

FT_Library OpenFreeType() {
  FT_Library library = nullptr;
  if (FT_Init_FreeType(&library) != 0) return nullptr;
  // This interpreter fits stems to whole pixels on both axes, which keeps small text sharp.
  const FT_UInt version = TT_INTERPRETER_VERSION_35;
  FT_Property_Set(library, "truetype", "interpreter-version", &version);
  return library;
}

FT_Face OpenFace(const InstalledFont& font) {
  // Opened on the first call and never closed, since the faces depend on it. If that failed, every
  // later call returns null too.
  static const FT_Library library = OpenFreeType();
  FT_Face face = nullptr;
  return library && FT_New_Face(library, font.file.c_str(), font.index, &face) == 0 ? face
                                                                                    : nullptr;
}

}  // namespace

// Does not wait for the load. Only the first call counts, and only if it comes before the first
// font match.
void StartLoadingFonts() {
  PendingConfiguration& pending = Pending();
  std::call_once(pending.begun, [&] {
    try {
      pending.loading = std::async(std::launch::async, FcInitLoadConfigAndFonts);
    } catch (const std::system_error&) {
      // Without a thread the first text drawn loads it.
    }
  });
}

Typeface TypefaceOfFont(int16_t number) {
  const KnownFont* font = FindFont(number);
  return font ? font->typeface : Typeface::kSans;
}

FT_Face LoadTypeface(Typeface typeface, bool bold, bool italic) {
  // An empty optional means not yet tried, while a null face inside means that opening failed and
  // is not tried again. The cache hands out the same face each time, so callers must not release
  // it.
  static std::optional<FT_Face> faces[kFamilies.size()][2][2];
  const auto family = static_cast<size_t>(typeface);
  std::optional<FT_Face>& face = faces[family][bold][italic];
  if (!face) face = OpenFace(MatchFont(kFamilies[family].name, bold, italic));
  return *face;
}

// Keeps a second set of faces, apart from LoadTypeface's. An FT_Face carries its current size and
// glyph, so work on one of these leaves the shared face undisturbed.
FT_Face LoadTypefaceOfItsOwn(Typeface typeface, bool bold, bool italic) {
  static std::optional<FT_Face> faces[kFamilies.size()][2][2];
  const auto family = static_cast<size_t>(typeface);
  std::optional<FT_Face>& face = faces[family][bold][italic];
  if (!face) face = OpenFace(MatchFont(kFamilies[family].name, bold, italic));
  return *face;
}

int16_t TbxGetFNum(std::string_view name) {
  const std::string family = TbxTranslateText(name);
  if (family.empty()) return kSystemFont;
  if (const KnownFont* font = FindFont(family)) return font->number;

  // A document may name a font for which the machine knows one of ours as the stand-in.
  static std::map<std::string, int16_t> substitutes;
  const auto [entry, isNew] = substitutes.try_emplace(family, kSystemFont);
  if (isNew) {
    // Fontconfig answers nearly any name with some font, so the answer for "?" shows what it falls
    // back on. A match equal to that says nothing about the name and leaves kSystemFont. If the
    // fallback is Liberation Sans, a name matched to Liberation Serif gets 20, but one matched to
    // Liberation Sans gets kSystemFont.
    static const std::string lastResort = MatchFont("?", false, false).family;
    const std::string match = MatchFont(family, false, false).family;
    if (const KnownFont* font = FindFont(match); font && match != lastResort) {
      entry->second = font->number;
    }
  }
  return entry->second;
}

std::string_view TbxGetFontName(int16_t number) {
  const KnownFont* font = FindFont(number);
  return font ? font->name : "";
}

// Leaves out the fonts numbered up to kApplicationFont. The views point at the table's literals
// and stay valid.
std::vector<std::string_view> ListFontNames() {
  std::vector<std::string_view> names;
  for (const KnownFont& font : kKnownFonts) {
    if (font.number > kApplicationFont) names.push_back(font.name);
  }
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace zq
