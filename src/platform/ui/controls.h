#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "platform/graphics/geometry.h"
#include "platform/system/id_registry.h"

namespace zq {

struct Window;

enum class ControlKind : int16_t {
  kPushButton = 0,
  kCheckBox = 1,
  kRadioButton = 2,
  kScrollBar = 16,  // lies along its longer side
};

// The parts of a control, which are also its highlights.
inline constexpr int kNoPart = 0;
inline constexpr int kInButton = 10;
inline constexpr int kInCheckBox = 11;
inline constexpr int kInUpButton = 20;
inline constexpr int kInDownButton = 21;
inline constexpr int kInPageUp = 22;
inline constexpr int kInPageDown = 23;
inline constexpr int kInThumb = 129;
inline constexpr int kControlInactive = 255;

inline constexpr int kScrollBarWidth = 16;

struct ControlSpec {
  Rect rect;  // in its window's coordinates
  std::string title;
  bool visible = true;
  int value = 0;
  int minimum = 0;
  int maximum = 1;
  ControlKind kind = ControlKind::kPushButton;
  int32_t reference = 0;
};

// Setting a member draws nothing; the routines below draw what they change.
struct Control : ControlSpec {
  bool IsActive() const { return hilite != kControlInactive; }

  Window* owner = nullptr;
  int hilite = kNoPart;
  int page = 0;  // how much of a scroll bar's content shows; 0: the thumb has a fixed size
  bool isDefault = false;
  bool hasFocus = false;
  bool opensMenu = false;  // a push button drawn as a pop-up menu
  const RegisteredId<Control> id{this};
};

// A control belongs to its window and goes with it. Null controls are ignored.
Control* TbxNewControl(Window* window, const ControlSpec& spec);
void TbxDisposeControl(Control* control);

void TbxShowControl(Control* control);
void TbxHideControl(Control* control);
void TbxMoveControl(Control* control, int left, int top);
void TbxSizeControl(Control* control, int width, int height);
void TbxHiliteControl(Control* control, int hilite);
void TbxSetControlTitle(Control* control, std::string_view title);

// The value is kept within the range.
void TbxSetControlValue(Control* control, int value);
void TbxSetControlMinimum(Control* control, int minimum);
void TbxSetControlMaximum(Control* control, int maximum);
void TbxSetControlMaximumAndPage(Control* control, int maximum, int page);
inline int TbxGetControlValue(const Control* control) { return control ? control->value : 0; }
inline int TbxGetControlMinimum(const Control* control) { return control ? control->minimum : 0; }
inline int TbxGetControlMaximum(const Control* control) { return control ? control->maximum : 0; }
inline void TbxSetControlReference(Control* control, int32_t value) { control->reference = value; }

// In the owner's port, through its clip.
void TbxDraw1Control(Control* control);
void TbxDrawControls(Window* window);

// Points are in the window's coordinates. Hidden and inactive controls have no parts.
struct ControlHit {
  int part = kNoPart;
  Control* control = nullptr;
};
ControlHit TbxFindControl(Point point, Window* window);
int TbxTestControl(const Control* control, Point point);

// Follows the mouse until it is released, and gives the part if that happened inside it. The action
// runs at once and then repeats while the mouse stays in the part. Dragging a thumb sets the value.
using ControlAction = std::function<void(Control* control, int part)>;
int TbxTrackControl(Control* control, Point start, const ControlAction& action = {});

}  // namespace zq
