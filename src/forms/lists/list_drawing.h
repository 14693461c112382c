#pragma once

// A list in the current port, where it was last laid out.

#include "forms/lists/list_object.h"
#include "platform/graphics/port_guards.h"

namespace zq {

inline constexpr int kListIndent = 10;  // for each level

// Geometry, in window coordinates. The row under a point may be one that the list does not have.
Rect ListRowRect(const ListObject& list, int row);
int ListRowAt(const ListObject& list, int v);
// Where a row's icon, or else its text, starts.
int ListRowContentLeft(const ListObject& list, int row);
int ListRowTextLeft(const ListObject& list, int row);
int FullListRows(const ListObject& list);
bool IsListRowInView(const ListObject& list, int row);  // all of it

inline constexpr IconRef kStandardNodeIcon = 138;
constexpr IconRef NodeIconBase(IconRef nodeIcon) { return nodeIcon ? nodeIcon : kStandardNodeIcon; }

// Gives the port the list's font and colours and a normal pen for a scope.
class [[nodiscard]] ScopedListStyle : ScopedDrawingState {
 public:
  explicit ScopedListStyle(const ListObject& list);
};

// The visible rows with the frame, or the closed box of a pop-up list.
void RedrawListRows(ListObject& list);
void DrawListPopUpBox(ListObject& list);

void DrawListRow(ListObject& list, int row);
// Inverts, so a second call takes the highlight off.
void HiliteSelectedListRow(const ListObject& list);
// Nothing here calls this: no list here erases its selected row alone.
void EraseSelectedListRow(const ListObject& list);
void DrawListEditFrame(const ListObject& list);

// In this font a first character from 0xA0 to 0xD0 is the number of a small icon.
struct IconAndText {
  std::optional<int> smallIcon;
  std::string_view text;
};
IconAndText SplitSmallIcon(const ListObject& list, std::string_view text);

}  // namespace zq
