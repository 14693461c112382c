#pragma once

// Procedures that the layer's numbered dialogs are given: key filters for names and numbers, a
// colour palette and an icon grid shown in user items, and a bevelled frame. Each filter has the
// layer's form: true when it handled the event, and `item` is then what the dialog reports.

#include "platform/graphics/geometry.h"
#include "platform/ui/events.h"

namespace zq {

struct Window;

// Letters, digits, space, "_" and the keys that move; the other keys are eaten with a beep.
bool NameKeyFilter(Window* dialog, EventRecord& event, int& item);
// Digits, the decimal separator and "-".
bool NumberKeyFilter(Window* dialog, EventRecord& event, int& item);
bool DigitKeyFilter(Window* dialog, EventRecord& event, int& item);
// The same, then the filter of dialogs with lists for what they let through.
// Nothing here calls this: no dialog here both filters its keys and holds a list.
bool NameKeyFilterWithLists(Window* dialog, EventRecord& event, int& item);
// Nothing here calls this: no dialog here both filters its keys and holds a list.
bool DigitKeyFilterWithLists(Window* dialog, EventRecord& event, int& item);

// The colours chosen in the palettes of items 10 and 11: 256 + the palette entry, 0 for none.
inline int gForeColourChoice = 0;
inline int gBackColourChoice = 0;
inline constexpr int kForePaletteItem = 10;
inline constexpr int kBackPaletteItem = 11;
inline constexpr int kColourChoiceBase = 256;
bool ColourPaletteFilter(Window* dialog, EventRecord& event, int& item);
// A user item's drawing: 16 by 16 cells of 8 pixels, 9 apart, with the chosen one inverted.
void DrawColourPalette(Window* dialog, int item);
// The entry whose cell lies at a point of the item; none outside the cells.
int ColourCellAt(const Rect& item, Point point);

// The cell chosen in the icon grid of item 6, 1 to 9 row by row; 0 for none.
inline int gIconGridSelection = 0;
inline constexpr int kIconGridItem = 6;
// Nothing here calls this: no dialog here shows the grid of nine icons.
bool IconGridFilter(Window* dialog, EventRecord& event, int& item);
// Nothing here calls this: no dialog here shows the grid of nine icons.
void DrawIconGrid(Window* dialog, int item);
// Which of the icons 550 to 558 a cell shows.
int IconGridOrder(int cell);

// Frames the item in black and white over a light grey inside, which it gives.
// Nothing here calls this: no dialog here draws an item in a bevelled frame.
Rect DrawBevelledItemFrame(Window* dialog, int item);

}  // namespace zq
