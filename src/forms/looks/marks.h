#pragma once

#include <optional>
#include <string>

#include "forms/looks/controls_3d.h"
#include "forms/looks/look.h"

// What the check boxes, radio buttons and switches of the looks have in common.

namespace zq {

inline constexpr int kMarkSize = 12;

ControlState ControlStateOf(const LookParamBlock& block);
MarkKind MarkKindOf(const LookParamBlock& block);

// Draws a colour icon at the rectangle's left edge, centred for a mark's height.
void DrawMarkIcon(const Rect& rect, int16_t iconId);

// How a disabled title is shown.
enum class Dimming : bool { kEngraved, kGrey };
void DrawControlTitle(Point place, std::string_view title, bool enabled, Dimming dimming);
// Beside the mark, wrapped if it must be, with the focus frame.
void DrawMarkLabel(const Rect& rect, std::string_view title, const ControlState& state,
                   Dimming dimming);

struct SwitchLabels {
  std::string first;
  std::string second;
};
// The standard pair for an empty text; nothing for a text without the separator.
std::optional<SwitchLabels> SplitSwitchLabels(std::string_view text);
// From the start of a switch's first button to the start of its second.
int SwitchButtonDistance(std::string_view firstLabel);

using MarkDrawer = void (*)(const Rect& rect, MarkKind kind, const ControlState& state);
void DrawSwitchButtons(const Rect& rect, const SwitchLabels& labels, const ControlState& state,
                       MarkDrawer drawMark, Dimming dimming);

}  // namespace zq
