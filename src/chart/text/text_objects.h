#pragma once

#include <cstdint>
#include <string_view>

#include "chart/chart_area.h"

// Editing the text of text objects: linked ranges (the values of host fields) are edited as a
// whole, so an edit that touches one replaces the whole link; a text never grows past 32760
// characters; texts with automatic height follow their lines.

namespace zq {

inline constexpr int kLongestObjectText = 32760;

// The links (1-based indexes) that meet start..end; false when none does or end <= start.
bool FindFieldLinksInRange(const std::vector<FieldTextRecord>& links, int start, int end,
                           size_t& first, size_t& last);
// Widens the selection to whole links, removes the links it meets and moves the later ones by
// the change; false when the edit would make the text too long.
bool AdjustFieldLinksForEdit(int count, TextEdit& record, std::vector<FieldTextRecord>& links);
// The same for an object, beeping when it refuses.
bool CanEditTextObject(ChartArea& area, int count, DrawObject& object);

void TypeKeyInTextObject(ChartArea& area, char character, DrawObject& object);
void BackspaceInTextObject(ChartArea& area, DrawObject& object);
void MoveCaretInTextObject(ChartArea& area, char key, DrawObject& object);
void ClickInTextObject(ChartArea& area, Point point, bool extend, DrawObject& object);
// Selection ends that fall inside a link go to its edges.
void KeepSelectionEditable(TextEdit& record, const std::vector<FieldTextRecord>& links);
void ClampTextSelection(const DrawObject& object, int& start, int& end);

// Copies of the links that lie wholly inside start..end, their starts counted from `start`.
std::vector<FieldTextRecord> CopyFieldLinksInRange(const std::vector<FieldTextRecord>& links,
                                                   int start, int end);
// Links whose starts count from `position` join the list there, in the order of their starts.
// The text they show must already stand at the position.
void MergeFieldLinks(int position, std::vector<FieldTextRecord> added,
                     std::vector<FieldTextRecord>& links);

// A link to a field showing `text`, at the selection, which it replaces.
bool InsertFieldLink(ChartArea& area, FieldTextRecord link, std::string_view text,
                     DrawObject& object);
// The link's range gets the new text; the later links move by the change.
void ReplaceFieldLinkText(DrawObject& object, size_t index, std::string_view text);

// With automatic height the bottom follows the lines; the record's rectangles follow the bounds.
void LayoutTextObject(ChartArea& area, DrawObject& object);
// Nothing here calls this: moves and resizes lay a text out through their own steps.
void SetTextObjectRect(ChartArea& area, const DocRect& rect, DrawObject& object);

// What the end of typing in a text marks in the area's change mask: its font, size, style,
// justification and linked texts.
inline constexpr uint32_t kChangedTextObject = 0x7C0000;

// The text being typed in: at most one object of the area.
void StartEditingTextObject(ChartArea& area, DrawObject& object);
// Ends the typing: the pending undo is committed, the text is redrawn as changed and its
// selection dropped. A text left empty, with no field link to fill it, is removed from the area
// and its published items (event code 6).
void StopEditingTextObject(ChartArea& area);

}  // namespace zq
