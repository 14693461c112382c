#pragma once

// The tabs of a tab control, whatever they were taken from, and how they are drawn.

#include <string>
#include <vector>

#include "forms/lists/icon_ref.h"
#include "forms/looks/look.h"

namespace zq {

inline constexpr int kTabRowPadding = 5;  // added to the height of a line
inline constexpr int kTabArrowSize = 16;
// What is kept free for the arrows while the tabs do not fit.
inline constexpr int kTabArrowsRoom = 42;

struct Tab {
  // In the current font.
  int Width(bool iconOnly) const;

  std::string text;
  IconRef icon = 0;
  bool enabled = true;
};

// Tabs count from 1.
struct TabRow {
  int Count() const { return int(tabs.size()); }
  // Of the tabs from `from` to `to`, both included.
  int Width(int from, int to) const;
  // The tab that lies so far from the row's left edge, or 0.
  int TabAt(int distance) const;

  std::vector<Tab> tabs;
  int current = 1;
  int first = 1;  // the leftmost one that shows
  int height = 0;
  bool overflows = false;
  bool iconsOnly = false;
  const Look* look = nullptr;
};

// The panel, the tabs and the arrows, in the current font. Gives the tab that was cut, or 0.
int DrawTabRow(const TabRow& row, const Rect& rect);

// The two arrows side by side.
Rect TabArrowsRect(const Rect& rect, int rowHeight);

}  // namespace zq
