#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/graphics/colour.h"
#include "platform/graphics/geometry.h"
#include "platform/text/pstring.h"

// Owners of buttons, boxes, frames and indicators do not draw them. They fill a LookParamBlock and
// hand it to one of four looks, which draws the object in the current port or tracks the mouse on
// it.

namespace zq {

enum class LookMessage : int16_t {
  kInit = 2,  // answers in `strings`
  kDraw = 3,
  kTrack = 4,       // until the button is released; answers in `answer` and `value`
  kSetColours = 5,  // makes `foreground` and `background` the port's colours
  kEnterable = 6,   // answers in `answer`, for the kinds that track
};

enum class LookKind : int16_t {
  kBackground = 0,
  kLine = 1,
  kRectFrame = 2,
  kGroupBox = 3,
  kPushButton = 4,
  kRadioButton = 5,
  kCheckBox = 6,
  kSwitch = 7,
  kObjectFrame = 8,
  kOvalFrame = 9,
  kRoundRectFrame = 10,
  kThermometer = 11,
  kRuler = 12,
  kDial = 13,
  kPopupBox = 14,
  kBevelButton = 15,
  kGridPalette = 16,
};

// Forms store these numbers.
enum class LookVariation : int16_t {
  kNone = 0,
  kPlain = 1,
  kDotted = 2,
  kRaised = 3,
  kSunken = 4,
  kDouble = 5,
};

// A colour number is 0xRRGGBB or one of these, which each look fills in its own way.
inline constexpr int32_t kLookTextColour = -1;
inline constexpr int32_t kLookBackColour = -2;
inline constexpr int32_t kLookShadowColour = -3;
inline constexpr int32_t kLookLightColour = -4;
inline constexpr int32_t kLookGreyColour = -5;
inline constexpr int32_t kLookHighlightColour = -6;

// The sub-kind of an object frame whose object has none.
inline constexpr uint8_t kLookNoSubKind = 255;

// Between the two labels of a switch.
inline constexpr char kLabelSeparator = ';';

struct IndicatorRecord {
  double minimum = 0;
  double maximum = 0;
  double step = 0;
  double fourth = 0;
  int16_t formatSelector = 0;
  Str31 formatText;
};

struct LookParamBlock {
  LookMessage message = LookMessage::kDraw;
  LookKind kind = LookKind::kBackground;
  LookVariation variation = LookVariation::kNone;
  Rect rect;  // drawing a rectangle frame leaves the inner rectangle here

  bool enabled = false;
  bool focused = false;
  bool hasIndicatorValue = false;  // if not, an indicator shows its minimum
  bool isDefault = false;
  bool cancelOnLeave = false;  // a bevel button stops tracking once the mouse is well outside
  bool threeState = false;

  std::string_view text;  // a title, a switch's labels, or an indicator's or a grid's numbers
  int16_t value = 0;
  uint8_t subKind = 0;
  int32_t foreground = 0;
  int32_t background = 0;
  const IndicatorRecord* indicator = nullptr;  // replaces the numbers of the text
  double indicatorValue = 0;                   // drawing brings it within the range

  bool notDrawn = false;  // set when the look leaves this variation to the caller
  int32_t answer = 0;     // 1: released inside, or enterable
  const std::vector<std::string>* strings = nullptr;  // the names of the kind's variations
};

using LookProc = void (*)(LookParamBlock& block);

void HandleLook1Message(LookParamBlock& block);  // flat, black on white
void HandleLook2Message(LookParamBlock& block);  // 3D controls on white
void HandleLook3Message(LookParamBlock& block);  // 3D controls on the button face colour
void HandleLook4Message(LookParamBlock& block);  // bevelled, in a ramp of greys

// Null until it is chosen.
inline LookProc gCurrentLookProc = nullptr;
// Of the program's own dialogs and its thermometer.
inline LookProc gDialogLookProc = HandleLook3Message;

// Chooses the current look first, from gLookPreference, if there is none.
void CallCurrentLookProc(LookParamBlock& block);
// Null stands for the current look, here and below.
void CallLookProc(LookProc look, LookParamBlock& block);
// Preferences 0 to 3 give looks 1 to 4, and all others look 3.
LookProc SelectDefaultLook(uint8_t preference);

// Null for 0. A number that no look has gives look 3 in the first and null in the second.
LookProc LookProcForNumber(int number);
LookProc LookProcForNumberOrNone(int number);
int16_t LookNumberOfProc(LookProc look);

RGBColor GetLookColour(int32_t colour, LookProc look = nullptr);
void SetForeColorForLook(int32_t colour, LookProc look = nullptr);
void SetBackColorForLook(int32_t colour, LookProc look = nullptr);
void SetForeColorBetween(RGBColor a, RGBColor b);
// Sets both colours of the current port from colour numbers.
void ApplyColors(int32_t foreground, int32_t background, LookProc look = nullptr);

}  // namespace zq
