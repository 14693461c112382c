/*
 * Checks the callbacks that dialogs run: key filters that swallow unwanted typing, a palette
 * filter that turns clicks into colour choices, and the order of the icon grid. The key filters
 * are called directly on a hand-made event. The palettes run in a dialog that a queued script
 * clicks through, and the filter leaves its choices in two globals.
 */
#include "formruntime/dialogs/layer_dialog_filters.h"

#include <gmock/gmock.h>

#include "foundation/text/value_text.h"
#include "platform/ui/dialogs.h"
#include "support/engine/dialog_fixture.h"
#include "support/screenshot.h"

namespace zq {
namespace {

using LayerDialogFilterTest = DialogTest;

// The item starts at 7 so that a write shows: a filter that eats the key must set it to 0, and one
// that lets it pass must leave it alone.
bool Eats(bool (*filter)(Window*, EventRecord&, int&), char key) {
  EventRecord event{.what = kKeyDown, .message = uint8_t(key)};
  int item = 7;
  const bool eaten = filter(nullptr, event, item);
  EXPECT_EQ(item, eaten ? 0 : 7) << key;
  return eaten;
}

TEST(KeyFilterTest, LetThroughOnlyTheirKeys) {
  // The number filter follows this separator, so "," passes it and "." is eaten.
  const ScopedValue comma(gDecimalSeparator, ',');
  const struct {
    char key;
    bool name, number, digit;  // eaten by each
  } cases[] = {
      {'a', false, true, true},  {'Z', false, true, true},  {'7', false, false, false},
      {'_', false, true, true},  {'-', true, false, true},  {'.', true, true, true},
      {',', true, false, true},  {kTabKey, false, false, false},
      {kEnterKey, false, false, false}, {kReturnKey, false, false, false},
  };
  for (const auto& each : cases) {
    EXPECT_EQ(Eats(NameKeyFilter, each.key), each.name) << int(each.key);
    EXPECT_EQ(Eats(NumberKeyFilter, each.key), each.number) << int(each.key);
    EXPECT_EQ(Eats(DigitKeyFilter, each.key), each.digit) << int(each.key);
  }
}

PROCESS_TEST(LayerDialogFilterTest, ThePalettesCornerCellsChooseTheFirstAndLastColour) {
  Window* dialog = TbxNewWindow({.bounds = Rect::FromSize({100, 100}, 340, 200),
                                 .title = "Colours",
                                 .definition = kMovableDialogWindow});
  std::vector<DialogItem> items(kBackPaletteItem);
  items[0] = {.type = DialogItemType::kButton, .rect = {170, 250, 190, 330}, .text = "OK"};
  for (const int palette : {kForePaletteItem, kBackPaletteItem}) {
    // Items are numbered from 1, hence the index less one.
    items[palette - 1] = {.rect = Rect::FromSize({10 + (palette - kForePaletteItem) * 160, 10},
                                                 144, 144),
                          .draw = DrawColourPalette};
  }
  TbxAttachDialogItems(dialog, std::move(items), kOkItem, 0);
  const Point corner = dialog->ContentRect().TopLeft();
  int first = 0;
  script.Click(corner + Point{11, 11})
      .Do([&] { first = gForeColourChoice; })
      .Click(corner + Point{170 + 143, 10 + 143})
      .Click(corner + Point{10 + 143, 10 + 143})
      .Screenshot("colour_palettes")
      .Click("OK");
  std::vector<int> hits;
  for (int item = 0; item != kOkItem;) {
    item = TbxModalDialog(ColourPaletteFilter);
    hits.push_back(item);
  }
  TbxDisposeDialog(dialog);
  EXPECT_THAT(hits, testing::ElementsAre(kForePaletteItem, kBackPaletteItem, kForePaletteItem,
                                         kOkItem));
  // A choice is 256 plus the cell. Cells of 9 pixels fill the 144 as 16 by 16, so the click at
  // {11, 11} hits cell 0 and gives 256, and one 143 pixels in hits cell 255 and gives 511.
  EXPECT_EQ(first, 256);
  EXPECT_EQ(gForeColourChoice, 511);
  EXPECT_EQ(gBackColourChoice, 511);
  EXPECT_EQ(ColourCellAt({10, 10, 154, 154}, {11, 11}), 0);
  EXPECT_EQ(ColourCellAt({10, 10, 200, 200}, {10 + 16 * 9, 11}), -1);  // beyond the cells
}

TEST(IconGridTest, EachCellShowsTheIconOfItsPlaceInTheOrder) {
  std::vector<int> offsets;
  for (int cell = -1; cell <= 9; ++cell) offsets.push_back(IconGridOrder(cell));
  // Cells -1 and 9 lie outside the grid and give 0, which is also the offset of cell 4.
  EXPECT_THAT(offsets, testing::ElementsAre(0, 4, 3, 2, 1, 0, 7, 5, 6, 8, 0));
}

}  // namespace
}  // namespace zq
