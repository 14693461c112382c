#pragma once

// A tab control shows the elements of its array, or the rows of the list that its variable names.

#include <span>

#include "forms/looks/look.h"

namespace zq {

struct EventRecord;
struct VariableObjectRecord;

// The bits of TabControlLayout::flags.
inline constexpr uint16_t kTabsOverflow = 1;
inline constexpr uint16_t kTabsIconsOnly = 2;
inline constexpr uint16_t kTabsLaidOut = 4;
inline constexpr uint16_t kTabsRewind = 128;  // alone: the next drawing starts at the first tab

// Lays a tab control out for the present contents of its array.
void UpdateArrayListObject(VariableObjectRecord& object);

// `rect` is in window coordinates.
void DrawTabControl(VariableObjectRecord& object, const Rect& rect);
// Without a variable, in the current font: a tab for each text, or else one with the title.
// Nothing here calls this: previews serve the form editor, which is not part of this program.
void DrawTabControlPreview(const Rect& rect, std::string_view title, std::span<const Str255> texts,
                           const Look* look);

// Both work at the present form offset; points are in window coordinates. True for another tab.
bool TrackTabControlClick(VariableObjectRecord& object, const EventRecord& event);
void ShowTabTip(Point point, const VariableObjectRecord& object);

}  // namespace zq
