/*
 * Turns a look and an object kind into the code that draws, tracks or colours the object. A Look
 * holds just its style; kHandlers, indexed by kind, supplies a painter for looks 1 to 3, one for
 * look 4 and, for some kinds, a mouse tracker. Colour numbers become RGB in ResolveColour, which
 * serves both the Look methods and the painters. The free functions at the end fall back on
 * gCurrentLookProc, which stays null until SelectDefaultLook sets it, either from the database
 * hook or from a LookOrCurrent call that finds no look.
 */
#include "forms/looks/look.h"

#include <iterator>

#include "forms/drawing/printing_port.h"
#include "forms/looks/grey_ramp.h"
#include "forms/looks/painters.h"
#include "foundation/resources/indexed_strings.h"
#include "storage/open/open_database.h"

namespace zq {

constinit const Look kFlatLook{LookStyle::kFlat};
constinit const Look kLookOnWhite{LookStyle::kOnWhite};
constinit const Look kLookOnButtonFace{LookStyle::kOnFace};
constinit const Look kGreyRampLook{LookStyle::kGreyRamp};

namespace {

// Must keep the order of LookStyle: look n sits at index n - 1, and the size sets the number of
// columns in ResolveColour.
constexpr const Look* kLooks[] = {&kFlatLook, &kLookOnWhite, &kLookOnButtonFace, &kGreyRampLook};
constexpr const Look* kAutomaticLook = &kLookOnButtonFace;

constexpr RGBColor kLookGreyRGB = RGBColor::Grey(0xAAAA);
constexpr ResourceId kVariationNames = 803;

using DrawHandler = LookDrawn (*)(LookParamBlock& block, LookStyle style);

// Gives a painter without a result the signature of the table. Frame painters that can decline a
// variation are entered directly, so that their kLeftToCaller reaches the caller of Draw.
template <LookPainter* paint>
LookDrawn AlwaysDrawn(LookParamBlock& block, LookStyle style) {
  paint(block, style);
  return LookDrawn::kDrawn;
}

// A row must stand at the index of its LookKind, because HandlersOf does not search. Where the
// tracker is null, Track and Enterable return nothing.
struct KindHandlers {
  DrawHandler draw;  // in looks 1 to 3
  DrawHandler drawLook4;
  LookTracker* track = nullptr;
};

// By LookKind.
constexpr KindHandlers kHandlers[] = {
    {AlwaysDrawn<DrawLookBackground>, AlwaysDrawn<DrawBackgroundLook4>},
    {AlwaysDrawn<DrawLookLine>, AlwaysDrawn<DrawLineLook4>},
    {DrawLookRectFrame, AlwaysDrawn<DrawRectFrameLook4>},
    {AlwaysDrawn<DrawLookGroupBox>, AlwaysDrawn<DrawGroupBoxLook4>},
    {AlwaysDrawn<DrawLookPushButton>, AlwaysDrawn<DrawLookPushButton>, TrackPushButton},
    {AlwaysDrawn<DrawLookCheckOrRadio>, AlwaysDrawn<DrawLookCheckOrRadio>, TrackCheckOrRadio},
    {AlwaysDrawn<DrawLookCheckOrRadio>, AlwaysDrawn<DrawLookCheckOrRadio>, TrackCheckOrRadio},
    {AlwaysDrawn<DrawLookSwitch>, AlwaysDrawn<DrawLookSwitch>, TrackSwitch},
    {AlwaysDrawn<DrawLookObjectFrame>, AlwaysDrawn<DrawObjectFrameLook4>},
    {DrawLookOvalFrame, DrawOvalFrameLook4},
    {DrawLookRoundRectFrame, DrawLookRoundRectFrame},
    {AlwaysDrawn<DrawScaleLooks1to3>, AlwaysDrawn<DrawScaleLook4>},
    {AlwaysDrawn<DrawScaleLooks1to3>, AlwaysDrawn<DrawScaleLook4>},
    {AlwaysDrawn<DrawDialLooks1to3>, AlwaysDrawn<DrawDialLook4>},
    {AlwaysDrawn<DrawLookPopupBox>, AlwaysDrawn<DrawPopupBoxLook4>},
    {AlwaysDrawn<DrawBevelButtonLook1>, AlwaysDrawn<DrawBevelButtonLook4>, TrackBevelButton},
    {AlwaysDrawn<DrawGridPalette>, AlwaysDrawn<DrawGridPaletteLook4>, TrackGridPalette},
};

bool Has3DControls(LookStyle style) {
  return style == LookStyle::kOnWhite || style == LookStyle::kOnFace;
}

// Numbers from 0 up and below -6 are taken as RGB. The rest pick a row by -1 - colour:
// kLookShadowColour, -3, gives row 2, and look 3 then reads column 2, the button shadow.
RGBColor ResolveColour(int32_t colour, LookStyle style) {
  if (colour > kLookTextColour || colour < kLookHighlightColour) return RGBColor::FromPixel(colour);
  // Tested before the table, so that a printed background is white in looks 3 and 4 too.
  if (colour == kLookBackColour && IsDrawingToPrinter()) return kWhiteRGB;
  // A row for each colour number, from -1 down, and a column for each look.
  const RGBColor colours[][std::size(kLooks)] = {
      {kBlackRGB, LookColours().buttonText, LookColours().buttonText, RampGrey(Grey::kOutline)},
      {kWhiteRGB, kWhiteRGB, LookColours().buttonFace, RampGrey(Grey::kFace)},
      {AverageRGB(kBlackRGB, kWhiteRGB), LookColours().buttonShadow, LookColours().buttonShadow,
       RampGrey(Grey::kDarkEdge)},
      {kWhiteRGB, LookColours().highlightText, LookColours().highlightText,
       RampGrey(Grey::kLightEdge)},
      {kLookGreyRGB, kLookGreyRGB, kLookGreyRGB, RampGrey(Grey::kFace)},
      {kWhiteRGB, LookColours().highlightText, LookColours().buttonHighlight,
       RampGrey(Grey::kHighlight)},
  };
  return colours[kLookTextColour - colour][static_cast<int>(style)];
}

std::vector<std::string> LoadPackedStringList(std::initializer_list<int> items) {
  std::vector<std::string> strings;
  for (const int item : items) strings.emplace_back(GetIndexedString(kVariationNames, item));
  return strings;
}

// The range test relies on radio button, check box and switch being neighbours in LookKind. Bevel
// buttons and grid palettes track the mouse but give false here.
bool IsEnterable(LookKind kind, LookStyle style) {
  if (kind == LookKind::kPushButton) return Has3DControls(style);
  return kind >= LookKind::kRadioButton && kind <= LookKind::kSwitch;
}

// A negative kind becomes a huge index in the cast, so one comparison rejects numbers on both
// sides of the table.
const KindHandlers* HandlersOf(LookKind kind) {
  const auto index = static_cast<size_t>(kind);
  return index < std::size(kHandlers) ? &kHandlers[index] : nullptr;
}

// The hook dereferences gLookPreference, so the preference must have a value before lookRead runs.
const DatabaseHookRegistration kHooks({.lookRead = [] { SelectDefaultLook(*gLookPreference); }});

}  // namespace

LookDrawn Look::Draw(LookParamBlock& block) const {
  const KindHandlers* handlers = HandlersOf(block.kind);
  // An unknown kind counts as drawn, so the caller does not draw a plain shape in its place.
  if (!handlers) return LookDrawn::kDrawn;
  if (style_ == LookStyle::kGreyRamp) {
    const ScopedPen pen;
    const ScopedColours colours;
    return handlers->drawLook4(block, style_);
  }
  const LookDrawn drawn = handlers->draw(block, style_);
  if (Has3DControls(style_)) RestorePenAndColours();
  return drawn;
}

std::optional<int16_t> Look::Track(const LookParamBlock& block) const {
  const KindHandlers* handlers = HandlersOf(block.kind);
  if (!handlers || !handlers->track) return std::nullopt;
  // Trackers take a block they may change; the copy keeps the caller's block as it was.
  LookParamBlock tracked = block;
  return handlers->track(tracked, style_);
}

// The enum gives item numbers in the string list, counting on from 24, so kDotted is 29.
// Background and the kinds from push button to switch offer only the "none" entry.
const std::vector<std::string>* Look::InitLookStrings(LookKind kind) const {
  enum { kPlain = 24, kRaised, kSunken, kNone, kPlainFrame, kDotted };
  static const auto shapes = LoadPackedStringList({kPlain, kRaised, kSunken});
  static const auto frame = LoadPackedStringList({kNone, kPlainFrame, kDotted, kRaised, kSunken});
  static const auto plain = LoadPackedStringList({kNone});
  if (!HandlersOf(kind) || kind > LookKind::kObjectFrame) return nullptr;
  const bool isShape = kind >= LookKind::kLine && kind <= LookKind::kGroupBox;
  return kind == LookKind::kObjectFrame ? &frame : isShape ? &shapes : &plain;
}

std::optional<bool> Look::Enterable(LookKind kind) const {
  const KindHandlers* handlers = HandlersOf(kind);
  if (!handlers || !handlers->track) return std::nullopt;
  return IsEnterable(kind, style_);
}

void Look::SetColours(int32_t foreground, int32_t background) const {
  TbxRGBForeColor(Colour(foreground));
  TbxRGBBackColor(Colour(background));
}

RGBColor Look::Colour(int32_t colour) const { return ResolveColour(colour, style_); }

// Does the work of Look::SetColours for painters, which are handed a style and not a Look.
void SetLookColours(const LookParamBlock& block, LookStyle style) {
  TbxRGBForeColor(ResolveColour(block.foreground, style));
  TbxRGBBackColor(ResolveColour(block.background, style));
}

const Look& LookOrCurrent(const Look* look) {
  if (look) return *look;
  if (gCurrentLookProc) return *gCurrentLookProc;
  return *SelectDefaultLook(gLookPreference.value_or(kAutomaticLookPreference));
}

// The sum is an int, so preference 255 becomes 256 rather than wrapping to 0. It therefore never
// yields null: numbers above 4 end at look 3.
const Look* SelectDefaultLook(uint8_t preference) {
  return gCurrentLookProc = LookProcForNumber(preference + 1);
}

const Look* LookProcForNumberOrNone(int number) {
  return number >= 1 && number <= std::ssize(kLooks) ? kLooks[number - 1] : nullptr;
}

const Look* LookProcForNumber(int number) {
  const Look* look = LookProcForNumberOrNone(number);
  return look || number == 0 ? look : kAutomaticLook;
}

// Unlike LookOrCurrent, this does not choose a look when there is none; it answers 1 and leaves
// gCurrentLookProc null.
int16_t LookNumberOfProc(const Look* look) {
  if (!look) look = gCurrentLookProc;
  return look ? look->Number() : 1;
}

RGBColor GetLookColour(int32_t colour, const Look* look) {
  return LookOrCurrent(look).Colour(colour);
}

void SetForeColorForLook(int32_t colour, const Look* look) {
  TbxRGBForeColor(GetLookColour(colour, look));
}
void SetBackColorForLook(int32_t colour, const Look* look) {
  TbxRGBBackColor(GetLookColour(colour, look));
}
void SetForeColorBetween(RGBColor a, RGBColor b) { TbxRGBForeColor(AverageRGB(a, b)); }

void ApplyColors(int32_t foreground, int32_t background, const Look* look) {
  LookOrCurrent(look).SetColours(foreground, background);
}

}  // namespace zq
