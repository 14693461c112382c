#pragma once

// What the editors do with the rows of their lists, and with their windows.

#include <optional>

#include "forms/lists/list_object.h"
#include "platform/memory/bytes.h"

namespace zq {

struct ListRowPlace {
  int row = 0;
  Rect rect;  // without the row's indentation
};
// `v` is in window coordinates. Nothing above the list or below its last row.
std::optional<ListRowPlace> ListRowAtPoint(ListObject& list, int v);

// Moves the item of row `from` before that of row `to`, or as one of these two says, and builds the
// rows again. True when the item was removed.
inline constexpr int kMoveRowToEnd = -1;
inline constexpr int kMoveRowAway = -2;
bool MoveListRow(ListObject& list, int from, int to);
void RemoveListRow(ListObject& list, int row);

// Makes the list as new and hands its items over.
// Nothing here calls this: no editor here rebuilds a list while keeping its items.
ListItemChain ResetListKeepingItems(ListObject& list);

// For choosing several rows in order: a chosen item shows its place in that order as its badge.
int CountNumberedRows(const ListObject& list);
void ClearRowNumbers(ListObject& list);
// Gives the selected row the next number, or takes its number away and closes the gap.
void ToggleRowNumber(ListObject& list);

// The mask has a bit for each pixel, the leftmost highest, and each row starts a new byte.
// Nothing here calls this: PictureHolder::PointInPicture tests its icon's mask itself.
bool PointInMaskedRect(Point point, const Rect& rect, ByteSpan mask);

}  // namespace zq
