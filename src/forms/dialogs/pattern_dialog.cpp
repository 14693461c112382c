// The pattern dialog: the library's patterns in a list, a preview, and a grid each for the
// foreground and the background colour.

#include "forms/dialogs/pattern_dialog.h"

#include "formruntime/dialogs/layer_dialog_filters.h"
#include "forms/lists/dialog_lists.h"
#include "foundation/dialogs/centred_dialog.h"
#include "foundation/dialogs/dialog_items.h"
#include "foundation/drawing/colours.h"
#include "platform/graphics/port_guards.h"
#include "platform/graphics/shapes.h"
#include "platform/memory/byte_reader.h"
#include "platform/resources/resources.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/events.h"
#include "platform/ui/windows.h"

namespace zq {
namespace {

constexpr ResourceId kPatternDialog = 902;
constexpr int kOk = 1;
constexpr int kPatternListItem = 4;
constexpr int kCancel = 5;
constexpr int kNoButtonItem = 6;
constexpr int kPreviewItem = 9;
constexpr int kRowHeight = 16;

// The resource starts with a count. Reading also stops when fewer bytes remain than a pattern
// needs, so a count that is too large gives a shorter list rather than an overrun.
std::vector<Pattern> LibraryPatterns() {
  const RawHandle library = TbxGetResource("PAT#"_cc, kPatternLibrary);
  ByteReader in(library.Span(), kNativeOrder);
  std::vector<Pattern> patterns;
  const int count = in.I16();
  for (int i = 0; i < count && in.Remaining() >= sizeof(Pattern); ++i) {
    std::ranges::copy(in.Take(sizeof(Pattern)), patterns.emplace_back().begin());
  }
  return patterns;
}

// Holds the state of one run of the dialog. The colour choices live in the globals
// gForeColourChoice and gBackColourChoice, which are set before the dialog opens, used by the
// preview and read back on OK. The draw procedures capture `this`, so the object must stay in
// place while the dialog and its list exist.
class PatternDialog {
 public:
  PatternDialog(const PaletteCell& cell, std::vector<Pattern> library)
      : cell_(cell), library_(std::move(library)) {}

  bool Run() {
    StartWithCurrentColours();
    Window* dialog = NewDialogCentered(kPatternDialog);
    if (!dialog) return false;
    bool accepted = false;
    {
      // The inner block ends this scope before the dialog is disposed of below, while the window
      // it refers to still exists.
      const ScopedDialogLists lists(dialog);
      FillPatternList();
      AttachListToWindow(dialog, kPatternListItem, list_);
      SetUserItem(dialog, kNoButtonItem, {});
      SetUserItem(dialog, kPreviewItem,
                  [this](Window* window, int item) { DrawPatternPreviewItem(window, item); });
      SetUserItem(dialog, kForePaletteItem, DrawColourPalette);
      SetUserItem(dialog, kBackPaletteItem, DrawColourPalette);
      // The palettes see each event first; the list gets it only if they did not handle it.
      const ModalFilter filter = [](Window* window, EventRecord& event, int& item) {
        return ColourPaletteFilter(window, event, item) ||
               FilterListDialogEvent(window, event, item);
      };
      for (int hit = 0; hit != kOk && hit != kCancel;) {
        hit = TbxModalDialog(filter);
        // A click that leaves no current row keeps the earlier choice.
        if (hit == kPatternListItem && CurrentListItem(list_)) chosen_ = CurrentListItem(list_)->id;
        if (hit == kPatternListItem || hit == kForePaletteItem || hit == kBackPaletteItem) {
          // A new pattern or colour only marks the preview as out of date; its draw procedure then
          // paints it from the current choices.
          InvalDialogItem(dialog, kPreviewItem);
        }
        accepted = hit == kOk;
      }
    }
    TbxDisposeDialog(dialog);
    // A change of colours without a pattern is not kept.
    if (accepted && chosen_ >= 1) {
      IgnoreError(StorePaletteChoice(cell_, library_[chosen_ - 1],
                                     {int16_t(gForeColourChoice), int16_t(gBackColourChoice)}));
    }
    return accepted;
  }

 private:
  // Both choices fall back to 0 when there are no pairs, which also avoids a remainder by zero.
  void StartWithCurrentColours() {
    gForeColourChoice = gBackColourChoice = 0;
    const Bytes pairs = SeriesColourList();
    const size_t count = pairs.size() / 4;
    if (count == 0) return;
    ByteReader in(pairs, kNativeOrder);
    // Each pair is two 16-bit numbers, 4 bytes. Pairs count from 1 and wrap round: with 8 pairs,
    // number 10 gives index 1 and so offset 4.
    in.Seek(4 * ((cell_.colourPair - 1) % count));
    gForeColourChoice = in.I16();
    gBackColourChoice = in.I16();
  }

  // Reads the item, changes its type and procedure and writes it back, so that its rectangle and
  // other properties are kept.
  static void SetUserItem(Window* dialog, int item, UserItemProc draw) {
    DialogItem value = TbxGetDialogItem(dialog, item);
    value.type = DialogItemType::kUser;
    value.draw = std::move(draw);
    TbxSetDialogItem(dialog, item, std::move(value));
  }

  void FillPatternList() {
    list_.minRowHeight = kRowHeight;
    // Both buttons are pointed at the item that Run gives an empty draw procedure.
    list_.expandButtonItem = list_.optionButtonItem = kNoButtonItem;
    for (int i = 1; i <= int(library_.size()); ++i) {
      // The id is the pattern's position from 1. Run copies it into `chosen_`, where 0 stays free
      // to mean none.
      AddListItem(list_, {.id = i,
                          .enabled = true,
                          .drawProc = [this](const ListObject&, const ListItem& item, int,
                                             const Rect&) { DrawPatternListRow(item.id); }});
    }
  }

  void DrawPatternListRow(int number) const {
    const Point pen = TbxGetPen();
    // Placed relative to the pen that the caller has set: at v 100 and h 10 the swatch covers 93
    // to 101 down and 30 to 50 across.
    TbxFillRect({pen.v - 7, pen.h + 20, pen.v + 1, pen.h + 40}, library_[number - 1]);
  }

  // The chosen pattern in the chosen colours, framed in black; nothing before a pattern is chosen.
  void DrawPatternPreviewItem(Window* dialog, int item) const {
    if (chosen_ < 1) return;
    const ScopedPort port(dialog);
    const ScopedColours colours;
    const Rect rect = TbxGetDialogItem(dialog, item).rect;
    SetColorByNumber(gForeColourChoice, gBackColourChoice);
    TbxFillRect(rect, library_[chosen_ - 1]);
    // Must come before the frame, which would otherwise take the chosen foreground colour.
    ResetColors();
    TbxFrameRect(rect);
  }

  PaletteCell cell_;
  std::vector<Pattern> library_;
  ListObject list_;
  int chosen_ = 0;  // of the library, from 1; 0 for none yet
};

}  // namespace

bool EditPaletteCell(const PaletteCell& cell) {
  std::vector<Pattern> library = LibraryPatterns();
  // Without patterns there is nothing to choose, so no dialog opens and the caller sees the same
  // result as for Cancel.
  if (library.empty()) return false;
  return PatternDialog(cell, std::move(library)).Run();
}

// Legend cells are stored relative to the graph's corner, so the click is moved into that system
// and the swatch back out of it. Where the button goes up does not matter: the cell pressed first
// is returned.
int TrackPaletteCellClick(const GraphRecord& record, const Rect& rect, Point click) {
  const int cell = LegendCellAt(record, click - rect.TopLeft());
  if (cell == 0) return 0;
  const Rect swatch = record.legendCells[cell - 1].Moved(rect.TopLeft());
  TbxInvertRect(swatch);
  while (TbxStillDown()) {
  }
  // A second inversion of the same rectangle restores its pixels, so the two calls must stay
  // paired.
  TbxInvertRect(swatch);
  return cell;
}

void HandleGraphLegendClick(const GraphRecord& record, const Rect& rect, Point click) {
  const int cell = TrackPaletteCellClick(record, rect, click);
  // Has to come before PaletteCellOf, whose result is dereferenced without a test.
  if (cell == 0) return;
  if (EditPaletteCell(*PaletteCellOf(record, cell))) TbxInvalRect(rect);
}

}  // namespace zq
