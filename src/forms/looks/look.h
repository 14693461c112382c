#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/graphics/colour.h"
#include "platform/graphics/geometry.h"
#include "platform/text/pstring.h"

// Owners of buttons, boxes, frames and indicators do not draw them. They fill a LookParamBlock and
// hand it to one of four looks, which draws the object in the current port, tracks the mouse on it,
// sets the colours for it or says what it offers.

namespace zq {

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
};

// Looks 1 to 4, in the order of their numbers.
enum class LookStyle : uint8_t { kFlat, kOnWhite, kOnFace, kGreyRamp };

enum class LookDrawn : uint8_t {
  kDrawn,
  kLeftToCaller,  // the look has no such variation: the caller draws the plain shape itself
};

// One of the four looks. Kinds outside the table are ignored by every call.
class Look {
 public:
  explicit constexpr Look(LookStyle style) : style_(style) {}
  Look(const Look&) = delete;
  Look& operator=(const Look&) = delete;

  LookStyle style() const { return style_; }
  int16_t Number() const { return int16_t(static_cast<int>(style_) + 1); }

  LookDrawn Draw(LookParamBlock& block) const;
  // Follows the mouse until its button is released. Released inside, the object takes the value
  // that is returned; otherwise nothing is returned and nothing changes. Kinds that do not track
  // return nothing at once.
  std::optional<int16_t> Track(const LookParamBlock& block) const;
  // The names of a kind's variations, built once for the life of the program. Null for the kinds
  // from the oval frame on.
  const std::vector<std::string>* InitLookStrings(LookKind kind) const;
  // Whether an object of a kind that tracks can be entered from the keyboard; else nothing.
  std::optional<bool> Enterable(LookKind kind) const;
  // Makes the two colour numbers the port's colours.
  void SetColours(int32_t foreground, int32_t background) const;
  RGBColor Colour(int32_t colour) const;

 private:
  LookStyle style_;
};

extern const Look kFlatLook;          // look 1: flat, black on white
extern const Look kLookOnWhite;       // look 2: 3D controls on white
extern const Look kLookOnButtonFace;  // look 3: 3D controls on the button face colour
extern const Look kGreyRampLook;      // look 4: bevelled, in a ramp of greys

// Null until it is chosen.
inline const Look* gCurrentLookProc = nullptr;
// Of the program's own dialogs and its thermometer.
inline const Look* const gDialogLookProc = &kLookOnButtonFace;

// Null stands for the current look, here and below. The current look is chosen first, from
// gLookPreference, if there is none.
const Look& LookOrCurrent(const Look* look);
// Preferences 0 to 3 give looks 1 to 4, and all others look 3.
const Look* SelectDefaultLook(uint8_t preference);

// Null for 0. A number that no look has gives look 3 in the first and null in the second.
const Look* LookProcForNumber(int number);
const Look* LookProcForNumberOrNone(int number);
int16_t LookNumberOfProc(const Look* look);

RGBColor GetLookColour(int32_t colour, const Look* look = nullptr);
void SetForeColorForLook(int32_t colour, const Look* look = nullptr);
// Nothing here calls this: painters here set a background by its RGB colour, never by number.
void SetBackColorForLook(int32_t colour, const Look* look = nullptr);
void SetForeColorBetween(RGBColor a, RGBColor b);
// Sets both colours of the current port from colour numbers.
void ApplyColors(int32_t foreground, int32_t background, const Look* look = nullptr);

}  // namespace zq
