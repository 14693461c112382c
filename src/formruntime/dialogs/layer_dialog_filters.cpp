/*
 * Answers key and mouse events for numbered dialogs and draws their user items. The key filters
 * hand a set of allowed characters to one shared check. The mouse filters turn a click into a
 * cell, keep it in a global choice and invert the old and the new cell; other events go on to the
 * list filter. The drawing procedures invert the same stored choice last, so a redraw agrees with
 * what the clicks left on the screen.
 */
#include "formruntime/dialogs/layer_dialog_filters.h"

#include <array>
#include <bitset>

#include "forms/lists/dialog_lists.h"
#include "foundation/text/text_compare.h"
#include "foundation/text/value_text.h"
#include "platform/graphics/icon.h"
#include "platform/graphics/palette.h"
#include "platform/graphics/port_guards.h"
#include "platform/graphics/shapes.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/sound.h"

namespace zq {
namespace {

constexpr int kCellStep = 9;  // between the palette's cells
constexpr int kCellSize = 8;
constexpr int kPaletteColumns = 16;
constexpr int kPaletteCells = 256;
constexpr int kGridSide = 3;
constexpr int kGridIconBase = 550;
constexpr RGBColor kBevelGrey{0xC000, 0xC000, 0xC000};
// Indexed by cell from 0: cell 0 shows icon 550 + 4, which is 554.
constexpr std::array<int, 9> kIconOrder = {4, 3, 2, 1, 0, 7, 5, 6, 8};

constexpr char kArrowKeys[] = {28, 29, 30, 31};
constexpr uint8_t kNameExtras[] = {167, 174, 190, 206, 207, 218, 219, 220, 221, 222, 223};

using KeySet = std::bitset<256>;

// Letters are entered as capitals because FilterKeys folds a key to upper case before it looks it
// up; a lower-case letter in the set would not be matched.
KeySet BaseKeys(bool letters) {
  KeySet keys;
  for (char c = '0'; c <= '9'; ++c) keys.set(uint8_t(c));
  if (letters) {
    for (char c = 'A'; c <= 'Z'; ++c) keys.set(uint8_t(c));
    keys.set(' ').set('_');
    for (const uint8_t extra : kNameExtras) keys.set(extra);
  }
  for (const char key : kArrowKeys) keys.set(uint8_t(key));
  keys.set(kBackspaceKey).set(kTabKey);
  return keys;
}

// A refused key gives true with item 0, so it counts as handled with no item hit. Enter, Return
// and allowed keys give false and leave item alone.
bool FilterKeys(const KeySet& allowed, EventRecord& event, int& item) {
  if (!event.IsKey()) return false;
  const char key = event.Character();
  if (key == kEnterKey || key == kReturnKey) return false;
  const ScopedColours colours;
  if (allowed.test(uint8_t(UpperCaseCharStrip(key)))) return false;
  item = 0;
  TbxSysBeep();
  return true;
}

Rect ItemRect(Window* dialog, int item) { return TbxGetDialogItem(dialog, item).rect; }

// Index 37 is column 5 of row 2, so its cell starts 45 pixels across and 18 down.
Rect CellRect(const Rect& item, int index) {
  return Rect::FromSize({item.left + index % kPaletteColumns * kCellStep,
                         item.top + index / kPaletteColumns * kCellStep},
                        kCellSize, kCellSize);
}

// Inverting twice restores the pixels, so the same call marks and unmarks a cell. The square is a
// whole step wide and takes in the gap to the right and below. A choice outside the palette's
// range, such as 0, draws nothing.
void InvertCell(const Rect& item, int choice) {
  if (choice < kColourChoiceBase || choice >= kColourChoiceBase + kPaletteCells) return;
  const Rect cell = CellRect(item, choice - kColourChoiceBase);
  TbxInvertRect({cell.top, cell.left, cell.top + kCellStep, cell.left + kCellStep});
}

int& ChoiceOf(int item) { return item == kForePaletteItem ? gForeColourChoice : gBackColourChoice; }

Rect GridCell(const Rect& item, int cell) {
  const int width = item.Width() / kGridSide;
  const int height = item.Height() / kGridSide;
  return Rect::FromSize({item.left + cell % kGridSide * width, item.top + cell / kGridSide * height},
                        width, height);
}

void InvertGridSelection(Window* dialog) {
  if (gIconGridSelection < 1 || gIconGridSelection > kGridSide * kGridSide) return;
  // The selection counts from 1, GridCell from 0. Starting one pixel in spares the lines along the
  // cell's top and left.
  const Rect cell = GridCell(ItemRect(dialog, kIconGridItem), gIconGridSelection - 1);
  TbxInvertRect({cell.top + 1, cell.left + 1, cell.bottom, cell.right});
}

}  // namespace

bool NameKeyFilter(Window*, EventRecord& event, int& item) {
  static const KeySet keys = BaseKeys(true);
  return FilterKeys(keys, event, item);
}

bool NumberKeyFilter(Window*, EventRecord& event, int& item) {
  // Built anew for each call, since the decimal separator is a variable and may change; the fixed
  // sets of the other key filters are built once.
  KeySet keys = BaseKeys(false);
  keys.set(uint8_t(gDecimalSeparator)).set('-');
  return FilterKeys(keys, event, item);
}

bool DigitKeyFilter(Window*, EventRecord& event, int& item) {
  static const KeySet keys = BaseKeys(false);
  return FilterKeys(keys, event, item);
}

bool NameKeyFilterWithLists(Window* dialog, EventRecord& event, int& item) {
  return NameKeyFilter(dialog, event, item) || FilterListDialogEvent(dialog, event, item);
}

bool DigitKeyFilterWithLists(Window* dialog, EventRecord& event, int& item) {
  return DigitKeyFilter(dialog, event, item) || FilterListDialogEvent(dialog, event, item);
}

int ColourCellAt(const Rect& item, Point point) {
  const Point offset = point - item.TopLeft();
  // Division rounds towards zero, so without this test a point 5 pixels left of the item would
  // land in column 0. A point 50 across and 20 down gives column 5, row 2 and so entry 37.
  if (offset.h < 0 || offset.v < 0) return -1;
  const int column = offset.h / kCellStep;
  const int row = offset.v / kCellStep;
  if (column >= kPaletteColumns || row * kPaletteColumns + column >= kPaletteCells) return -1;
  return row * kPaletteColumns + column;
}

bool ColourPaletteFilter(Window* dialog, EventRecord& event, int& item) {
  if (event.what == kMouseDown) {
    const Point local = dialog->ToLocal(event.where);
    for (const int palette : {kForePaletteItem, kBackPaletteItem}) {
      const Rect rect = ItemRect(dialog, palette);
      if (!rect.Contains(local)) continue;
      const int cell = ColourCellAt(rect, local);
      item = palette;
      if (cell < 0) return true;
      const ScopedPort port(dialog);
      const ScopedColours colours;
      // The old mark must go before the choice changes, because InvertCell finds the cell from the
      // stored number.
      InvertCell(rect, ChoiceOf(palette));
      ChoiceOf(palette) = kColourChoiceBase + cell;
      InvertCell(rect, ChoiceOf(palette));
      return true;
    }
  }
  return FilterListDialogEvent(dialog, event, item);
}

void DrawColourPalette(Window* dialog, int item) {
  const ScopedPort port(dialog);
  const ScopedColours colours;
  const Rect rect = ItemRect(dialog, item);
  TbxEraseRect(rect);
  for (int index = 0; index < kPaletteCells; ++index) {
    TbxPmForeColor(index);
    TbxFillRect(CellRect(rect, index), kBlackPattern);
  }
  TbxForeColor(ClassicColour::kBlack);
  TbxPenNormal();
  TbxFrameRect(rect);
  InvertCell(rect, ChoiceOf(item));
}

bool IconGridFilter(Window* dialog, EventRecord& event, int& item) {
  if (event.what == kMouseDown) {
    const Point local = dialog->ToLocal(event.where);
    const Rect rect = ItemRect(dialog, kIconGridItem);
    const int width = rect.Width() / kGridSide;
    const int height = rect.Height() / kGridSide;
    // An item less than 3 pixels wide or high has a cell size of 0, which the division below could
    // not take.
    if (rect.Contains(local) && width > 0 && height > 0) {
      const ScopedPort port(dialog);
      InvertGridSelection(dialog);
      item = kIconGridItem;
      const int cell = (local.v - rect.top) / height * kGridSide + (local.h - rect.left) / width + 1;
      if (cell >= 1 && cell <= kGridSide * kGridSide) gIconGridSelection = cell;
      InvertGridSelection(dialog);
      return true;
    }
  }
  return FilterListDialogEvent(dialog, event, item);
}

int IconGridOrder(int cell) {
  return cell >= 0 && cell < int(kIconOrder.size()) ? kIconOrder[cell] : 0;
}

void DrawIconGrid(Window* dialog, int item) {
  const ScopedPort port(dialog);
  const ScopedPen pen;
  TbxPenNormal();
  const Rect rect = ItemRect(dialog, item);
  TbxEraseRect(rect);
  for (int cell = 0; cell < kGridSide * kGridSide; ++cell) {
    const Rect place = GridCell(rect, cell);
    const Rect icon = Rect::FromSize(
        {place.left + (place.Width() - kIconSize) / 2, place.top + (place.Height() - kIconSize) / 2},
        kIconSize, kIconSize);
    if (const RawHandle handle = TbxGetIcon(int16_t(kGridIconBase + IconGridOrder(cell))))
      TbxPlotIcon(icon, handle);
  }
  for (int line = 1; line < kGridSide; ++line) {
    const int h = rect.left + line * (rect.Width() / kGridSide);
    const int v = rect.top + line * (rect.Height() / kGridSide);
    TbxMoveTo(h, rect.top);
    TbxLineTo(h, rect.bottom - 1);
    TbxMoveTo(rect.left, v);
    TbxLineTo(rect.right - 1, v);
  }
  TbxFrameRect(rect);
  InvertGridSelection(dialog);
}

// The frames overlap: the white one starts a pixel further in and covers the black right and
// bottom edges, and the grey then covers its top and left. Black stays at the top and left, white
// at the bottom and right. An item of 20 by 20 gives back an inside of 18 by 18.
Rect DrawBevelledItemFrame(Window* dialog, int item) {
  const ScopedPort port(dialog);
  const ScopedColours colours;
  Rect rect = ItemRect(dialog, item);
  TbxRGBForeColor(kBlackRGB);
  TbxFrameRect(rect);
  rect.top += 1;
  rect.left += 1;
  TbxRGBForeColor(kWhiteRGB);
  TbxFrameRect(rect);
  rect.bottom -= 1;
  rect.right -= 1;
  TbxRGBBackColor(kBevelGrey);
  TbxEraseRect(rect);
  return rect;
}

}  // namespace zq
