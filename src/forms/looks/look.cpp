#include "forms/looks/look.h"

#include <iterator>

#include "forms/drawing/printing_port.h"
#include "forms/looks/grey_ramp.h"
#include "forms/looks/painters.h"
#include "foundation/resources/indexed_strings.h"
#include "storage/open/open_database.h"

namespace zq {
namespace {

constexpr LookProc kLookProcs[] = {HandleLook1Message, HandleLook2Message, HandleLook3Message,
                                   HandleLook4Message};
constexpr LookProc kAutomaticLook = HandleLook3Message;

constexpr RGBColor kLookGreyRGB = RGBColor::Grey(0xAAAA);
constexpr ResourceId kVariationNames = 803;

struct KindHandlers {
  LookPainter* draw;  // in looks 1 to 3
  LookPainter* drawLook4;
  LookPainter* track = nullptr;
};

// By LookKind.
constexpr KindHandlers kHandlers[] = {
    {DrawLookBackground, DrawBackgroundLook4},
    {DrawLookLine, DrawLineLook4},
    {DrawLookRectFrame, DrawRectFrameLook4},
    {DrawLookGroupBox, DrawGroupBoxLook4},
    {DrawLookPushButton, DrawLookPushButton, TrackPushButton},
    {DrawLookCheckOrRadio, DrawLookCheckOrRadio, TrackCheckOrRadio},
    {DrawLookCheckOrRadio, DrawLookCheckOrRadio, TrackCheckOrRadio},
    {DrawLookSwitch, DrawLookSwitch, TrackSwitch},
    {DrawLookObjectFrame, DrawObjectFrameLook4},
    {DrawLookOvalFrame, DrawOvalFrameLook4},
    {DrawLookRoundRectFrame, DrawLookRoundRectFrame},
    {DrawScaleLooks1to3, DrawScaleLook4},
    {DrawScaleLooks1to3, DrawScaleLook4},
    {DrawDialLooks1to3, DrawDialLook4},
    {DrawLookPopupBox, DrawPopupBoxLook4},
    {DrawBevelButtonLook1, DrawBevelButtonLook4, TrackBevelButton},
    {DrawGridPalette, DrawGridPaletteLook4, TrackGridPalette},
};

bool Has3DControls(LookStyle style) {
  return style == LookStyle::kOnWhite || style == LookStyle::kOnFace;
}

RGBColor ResolveColour(int32_t colour, LookStyle style) {
  if (colour > kLookTextColour || colour < kLookHighlightColour) return RGBColor::FromPixel(colour);
  if (colour == kLookBackColour && IsDrawingToPrinter()) return kWhiteRGB;
  // A row for each colour number, from -1 down, and a column for each look.
  const RGBColor colours[][std::size(kLookProcs)] = {
      {kBlackRGB, gButtonTextRGB, gButtonTextRGB, RampGrey(13)},
      {kWhiteRGB, kWhiteRGB, gButtonFaceRGB, RampGrey(2)},
      {AverageRGB(kBlackRGB, kWhiteRGB), gButtonShadowRGB, gButtonShadowRGB, RampGrey(7)},
      {kWhiteRGB, gHighlightTextRGB, gHighlightTextRGB, RampGrey(0)},
      {kLookGreyRGB, kLookGreyRGB, kLookGreyRGB, RampGrey(2)},
      {kWhiteRGB, gHighlightTextRGB, gButtonHighlightRGB, RampGrey(1)},
  };
  return colours[kLookTextColour - colour][static_cast<int>(style)];
}

std::vector<std::string> LoadPackedStringList(std::initializer_list<int> items) {
  std::vector<std::string> strings;
  for (const int item : items) strings.emplace_back(GetIndexedString(kVariationNames, item));
  return strings;
}

void InitLookStrings(LookParamBlock& block) {
  enum { kPlain = 24, kRaised, kSunken, kNone, kPlainFrame, kDotted };
  static const auto shapes = LoadPackedStringList({kPlain, kRaised, kSunken});
  static const auto frame = LoadPackedStringList({kNone, kPlainFrame, kDotted, kRaised, kSunken});
  static const auto plain = LoadPackedStringList({kNone});
  block.notDrawn = false;
  if (block.kind > LookKind::kObjectFrame) return;
  const bool isShape = block.kind >= LookKind::kLine && block.kind <= LookKind::kGroupBox;
  block.strings = block.kind == LookKind::kObjectFrame ? &frame : isShape ? &shapes : &plain;
}

void Draw(LookParamBlock& block, LookStyle style, const KindHandlers& handlers) {
  if (style == LookStyle::kGreyRamp) {
    const ScopedPen pen;
    const ScopedColours colours;
    return handlers.drawLook4(block, style);
  }
  handlers.draw(block, style);
  if (Has3DControls(style)) RestorePenAndColours();
}

bool IsEnterable(LookKind kind, LookStyle style) {
  if (kind == LookKind::kPushButton) return Has3DControls(style);
  return kind >= LookKind::kRadioButton && kind <= LookKind::kSwitch;
}

void HandleMessage(LookParamBlock& block, LookStyle style) {
  const auto kind = static_cast<size_t>(block.kind);
  if (kind >= std::size(kHandlers)) return;
  const KindHandlers& handlers = kHandlers[kind];
  switch (block.message) {
    case LookMessage::kInit: return InitLookStrings(block);
    case LookMessage::kDraw: return Draw(block, style, handlers);
    case LookMessage::kSetColours: return SetLookColours(block, style);
    case LookMessage::kTrack:
      if (handlers.track) handlers.track(block, style);
      return;
    case LookMessage::kEnterable:
      if (handlers.track) block.answer = IsEnterable(block.kind, style);
      return;
  }
}

LookProc OrCurrentLook(LookProc look) {
  if (look) return look;
  if (gCurrentLookProc) return gCurrentLookProc;
  return SelectDefaultLook(gLookPreference.value_or(kAutomaticLookPreference));
}

const DatabaseHookRegistration kHooks({.lookRead = [] { SelectDefaultLook(*gLookPreference); }});

}  // namespace

void HandleLook1Message(LookParamBlock& block) { HandleMessage(block, LookStyle::kFlat); }
void HandleLook2Message(LookParamBlock& block) { HandleMessage(block, LookStyle::kOnWhite); }
void HandleLook3Message(LookParamBlock& block) { HandleMessage(block, LookStyle::kOnFace); }
void HandleLook4Message(LookParamBlock& block) { HandleMessage(block, LookStyle::kGreyRamp); }

void CallCurrentLookProc(LookParamBlock& block) { CallLookProc(nullptr, block); }
void CallLookProc(LookProc look, LookParamBlock& block) { OrCurrentLook(look)(block); }

LookProc SelectDefaultLook(uint8_t preference) {
  return gCurrentLookProc = LookProcForNumber(preference + 1);
}

LookProc LookProcForNumberOrNone(int number) {
  return number >= 1 && number <= std::ssize(kLookProcs) ? kLookProcs[number - 1] : nullptr;
}

LookProc LookProcForNumber(int number) {
  const LookProc look = LookProcForNumberOrNone(number);
  return look || number == 0 ? look : kAutomaticLook;
}

int16_t LookNumberOfProc(LookProc look) {
  const auto found =
      std::find(std::begin(kLookProcs), std::end(kLookProcs), look ? look : gCurrentLookProc);
  return found == std::end(kLookProcs) ? 1 : int16_t(found - kLookProcs + 1);
}

RGBColor GetLookColour(int32_t colour, LookProc look) {
  return ResolveColour(colour, static_cast<LookStyle>(LookNumberOfProc(OrCurrentLook(look)) - 1));
}

void SetLookColours(LookParamBlock& block, LookStyle style) {
  TbxRGBForeColor(ResolveColour(block.foreground, style));
  TbxRGBBackColor(ResolveColour(block.background, style));
}

void SetForeColorForLook(int32_t colour, LookProc look) {
  TbxRGBForeColor(GetLookColour(colour, look));
}
void SetBackColorForLook(int32_t colour, LookProc look) {
  TbxRGBBackColor(GetLookColour(colour, look));
}
void SetForeColorBetween(RGBColor a, RGBColor b) { TbxRGBForeColor(AverageRGB(a, b)); }

void ApplyColors(int32_t foreground, int32_t background, LookProc look) {
  LookParamBlock block{
      .message = LookMessage::kSetColours, .foreground = foreground, .background = background};
  CallLookProc(look, block);
}

}  // namespace zq
