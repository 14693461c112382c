/*
 * Draws a list into the current port, from single rows up to the whole frame. RedrawListRows
 * refreshes the rows, draws the visible ones through DrawListRow, and adds the edit's frame, the
 * list's frame and the graying on top. DrawListRow sets up its own style and clip, so it can also
 * be called alone when just one row has changed. Within a row the order is erase, tree lines, node
 * icon, content, highlight: the highlight inverts what is already there and has to come last.
 */
#include "forms/lists/list_drawing.h"

#include <string>

#include "forms/drawing/pixel_effects.h"
#include "forms/drawing/printing_port.h"
#include "forms/lists/dialog_lists.h"
#include "forms/looks/look.h"
#include "forms/looks/strokes.h"

namespace zq {
namespace {

constexpr IconRef kStandardLeafIcon = 142;
constexpr int kTextMargin = 2;
constexpr int kBranchLength = 13;
constexpr int16_t kSmallIconFont = 109;
constexpr uint8_t kFirstIconCharacter = 0xA0;
constexpr uint8_t kLastIconCharacter = 0xD0;

int NodeLeft(const ListObject& list, int row) {
  return ListRowContentLeft(list, row) - list.nodeIconWidth;
}

// Each row draws the stretches that pass through it. The dots keep their phase as rows scroll.
void DrawTreeLines(const ListObject& list, int number, const Rect& rect) {
  constexpr Pattern kShiftedGray{0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA};
  // The product is the distance scrolled in pixels. With rows 15 high, 3 rows scrolled make 45,
  // which is odd and takes the shifted pattern; 4 rows make 60 and take the normal one.
  const bool odd = list.rowHeight * list.firstVisibleRow % 2 != 0;
  const ScopedPen pen({.pattern = odd ? kShiftedGray : kGrayPattern});
  const auto trunkOf = [&](int row) { return NodeLeft(list, row) - kListIndent / 2; };
  const ListRow& row = list.Row(number);
  const int trunk = trunkOf(number);
  const int middle = rect.top + list.rowHeight / 2;

  if (row.level > 0) {
    // The trunk runs on to the bottom when a sibling follows, to meet that row's line, and stops
    // at the branch for the last one.
    DrawPolyline({{trunk, rect.top}, {trunk, row.nextSiblingRow ? rect.bottom : middle}});
    DrawPolyline({{trunk, middle}, {trunk + kBranchLength, middle}});
  }
  if (row.firstChildRow) {
    // The children's trunk lies one indent to the right and begins in this row, at the height of
    // the node icon, which is drawn over it later.
    DrawPolyline({{trunk + kListIndent, middle}, {trunk + kListIndent, rect.bottom}});
  }
  // An ancestor with a later sibling has a trunk that must pass through this row to reach it. Rows
  // count from 1, so parent 0 ends the walk.
  for (int above = row.parentRow; above != 0; above = list.Row(above).parentRow) {
    if (!list.Row(above).nextSiblingRow) continue;
    DrawPolyline({{trunkOf(above), rect.top}, {trunkOf(above), rect.bottom}});
  }
}

// A base of 500 gives 500 for a collapsed item, 501 for an expanded one and 502 for a leaf. The
// standard set starts at 138, but its leaf is 142 instead of 140.
IconRef NodeIconOf(const ListObject& list, const ListRow& row) {
  const IconRef base = NodeIconBase(list.nodeIcon);
  if (row.item->HasChildren()) return base + row.item->expanded;
  if (list.iconStyle || !row.showNodeIcon) return 0;
  return base == kStandardNodeIcon ? kStandardLeafIcon : base + 2;
}

// A badge of 12 is drawn as "12", and one of -65 as the character "A". The face is set back to
// plain because the item's own style is still in force.
void DrawBadge(int badge, int right, int baseline) {
  const std::string text = badge < 0 ? std::string(1, char(-badge)) : std::to_string(badge);
  TbxTextFace(kFacePlain);
  DrawTextAt({right - kTextMargin - TbxTextWidth(text), baseline}, text);
}

void DrawRowContent(ListObject& list, int row, const Rect& rect) {
  const ListItemPtr item = list.Row(row).item;
  // A row under edit skips its drawProc, which would otherwise cover the text being typed.
  const bool edited = row == list.selectedRow && list.editRecord;
  const int left = ListRowContentLeft(list, row);
  const int baseline = rect.top + list.fontInfo.ascent + list.fontInfo.leading;
  TbxTextFace(item->style);
  if (item->drawProc && !edited) {
    const ScopedDrawingState drawing;
    TbxMoveTo(left, baseline);
    return item->drawProc(list, *item, row, rect);
  }
  DrawIconRef(item->icon, {left, rect.top + (list.rowHeight - GetIconRefSize(item->icon).v) / 2});
  if (edited) {
    // TextEdit draws into the port stored in its record, so that is pointed at the current port
    // for the update, which matters when the row is drawn offscreen.
    const ScopedValue evenOffscreen(list.editRecord->port, TbxGetPort());
    TbxTEUpdate(list.editRecord->viewRect, list.editRecord.get());
  } else {
    DrawTextAt({ListRowTextLeft(list, row), baseline}, item->text);
  }
  if (item->badge != 0) DrawBadge(item->badge, rect.right, baseline);
}

}  // namespace

ScopedListStyle::ScopedListStyle(const ListObject& list) {
  TbxPenNormal();
  TbxBackPat(kWhitePattern);
  TbxSetFont({list.fontNumber, list.fontSize});
  TbxTextMode(TransferMode::kSrcOr);
  // Resetting first leaves a dialog-style list in the port's default colours; other lists then get
  // their own.
  TbxGetPort()->colours = {};
  if (!list.dialogStyle) ApplyColors(list.foreColour, list.backColour);
}

void DrawListRow(ListObject& list, int row) {
  const Rect rect = ListRowRect(list, row);
  const ScopedListStyle style(list);
  const ScopedClipWithin clip(rect.Intersection(list.contentRect));
  TbxEraseRect(rect);
  // A row past the end has been erased by now, which clears the blank space below the last item.
  if (!list.HasRow(row)) return;
  if (list.hierarchical) {
    if (!list.iconStyle) DrawTreeLines(list, row, rect);
    DrawIconRef(NodeIconOf(list, list.Row(row)),
                {NodeLeft(list, row), rect.top + (list.rowHeight - list.nodeIconHeight) / 2});
  }
  DrawRowContent(list, row, rect);
  if (row == list.selectedRow && !list.editRecord && !IsDrawingToPrinter()) {
    HiliteSelectedListRow(list);
  }
}

void HiliteSelectedListRow(const ListObject& list) {
  if (!list.active || !list.HasRow(list.selectedRow)) return;
  Rect rect = ListRowRect(list, list.selectedRow);
  // The highlight starts just before the text, so the tree lines and icons keep their look.
  rect.left = ListRowTextLeft(list, list.selectedRow) - kTextMargin;
  const ScopedColours colours;
  InvertRectBlackOnWhite(rect.Intersection(list.contentRect));
}

void EraseSelectedListRow(const ListObject& list) {
  if (!list.HasRow(list.selectedRow)) return;
  const ScopedListStyle style(list);
  TbxEraseRect(ListRowRect(list, list.selectedRow).Intersection(list.contentRect));
}

void DrawListEditFrame(const ListObject& list) {
  if (!list.editRecord) return;
  const ScopedListStyle style(list);
  const ScopedClipWithin clip(list.contentRect);
  // The black frame lies 2 pixels outside the text, with a white one between. IsInEdit and
  // EndListItemEdit use the same inset of -2, so the three must change together.
  FrameIn(kBlackRGB, list.editRecord->viewRect.Inset(-2));
  FrameIn(kWhiteRGB, list.editRecord->viewRect.Inset(-1));
}

void RedrawListRows(ListObject& list) {
  RefreshListRows(list);
  const ScopedListStyle style(list);
  for (int shown = 1; shown <= list.visibleRows; ++shown) {
    // firstVisibleRow is the row just above the first one shown: at 0, drawing begins with row 1.
    DrawListRow(list, list.firstVisibleRow + shown);
  }
  // Comes after the rows, since this frame reaches into the neighbouring rows, whose erasing would
  // cut it.
  DrawListEditFrame(list);
  FrameIn(kBlackRGB, list.frameRect);
  if (list.dialogStyle) {
    DrawListFocusRing(list, FocusRing::kDraw);
  } else if (!list.active) {
    GrayOutRect(list.contentRect);
  }
}

IconAndText SplitSmallIcon(const ListObject& list, std::string_view text) {
  // Held unsigned so that codes from 0x80 up compare correctly; empty text gives 0, which is below
  // the icon range.
  const uint8_t first = text.empty() ? 0 : text.front();
  if (list.fontNumber != kSmallIconFont || first < kFirstIconCharacter ||
      first > kLastIconCharacter) {
    return {std::nullopt, text};
  }
  // A first character of 0xA3 gives icon 3, and the text goes on from the second character.
  return {first - kFirstIconCharacter, text.substr(1)};
}

void DrawListPopUpBox(ListObject& list) {
  const ListItem* item = CurrentListItem(list);
  // SplitSmallIcon returns a view into this string, so it must live until the text is drawn.
  const Str31 title = item ? Str31(item->text) : Str31();
  const ScopedListStyle style(list);
  const FontInfo font = TbxGetFontInfo();
  const Rect box = Rect::FromSize(list.objectRect.TopLeft(), list.objectRect.Width() - 2,
                                  font.ascent + font.descent + 4);
  TbxRGBForeColor(kBlackRGB);
  // The shadow is painted first, one pixel down and right; erasing the box then leaves just its
  // edge. The box is 2 pixels narrower than the object to make room for it.
  TbxPaintRect(box.Moved(1, 1));
  TbxEraseRect(box);
  TbxFrameRect(box);

  const ScopedClipWithin clip(box.Inset(1));
  const auto [icon, text] = SplitSmallIcon(list, title);
  const int iconWidth = icon ? kSmallIconSize : 0;
  const int baseline = box.top + 1 + font.ascent;
  const int left = box.left + kTextMargin;
  if (icon) DrawSmallIcon(kSmallIconList, *icon, {left, baseline - kSmallIconSize});
  DrawTextAt({left + iconWidth, baseline}, text);
}

}  // namespace zq
