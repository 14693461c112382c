#pragma once

#include <string_view>

#include "platform/graphics/colour.h"
#include "platform/graphics/geometry.h"

// The buttons, check boxes and radio buttons of looks 2 and 3, which dialogs also draw directly.

namespace zq {

struct ControlState {
  int value = 0;  // of a check box or a radio button
  bool enabled = true;
  bool pressed = false;
  bool focused = false;
  bool isDefault = false;
  bool threeState = false;
};

enum class MarkKind : uint8_t { kCheckBox, kRadioButton };

void DrawPushButtonPlain(const Rect& rect, std::string_view title, const ControlState& state);
void DrawPushButton3D(const Rect& rect, std::string_view title, const ControlState& state);
// The one that goes with Use3DLook.
void DrawPushButtonAuto(const Rect& rect, std::string_view title, const ControlState& state);

// The mark alone, at the rectangle's left edge.
void DrawStateIcon(const Rect& rect, MarkKind kind, const ControlState& state);
void DrawCheckOrRadio(const Rect& rect, std::string_view title, MarkKind kind,
                      const ControlState& state);
// Two radio buttons side by side. The first is on unless the value is 0.
void DrawIconControl3D(const Rect& rect, std::string_view first, std::string_view second,
                       const ControlState& state);

// Edges two pixels wide: light at the top and left, dark at the bottom and right.
void DrawBevel(const Rect& rect, RGBColor light, RGBColor dark);

}  // namespace zq
