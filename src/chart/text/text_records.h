#pragma once

#include <string_view>

#include "platform/graphics/geometry.h"
#include "platform/ui/text_edit.h"

// The styled text-edit records of text objects. A record belongs to no port: its port field stays
// null between calls, and every operation here lends it the port that is current at the moment, so
// that one record draws on the screen, into an off-screen bitmap or into a recorded picture without
// being rebuilt. Operations that take `draw` false make their change with the record laid out far
// outside every port (its line width kept), so nothing visible changes; the rectangles, the
// selection and the port field are always put back, the port last. Null records are ignored.

namespace zq {

// What an operation bracket saved, for EndTextRecordCall to put back.
struct TextRecordCall {
  Port* port = nullptr;
  bool selectAll = false;
  int selStart = 0, selEnd = 0;
  bool offScreen = false;
  Rect destRect, viewRect;
};

// Lends the current port; with `selectAll` selects the whole text; with `offScreen` lays the record
// out off screen.
TextRecordCall BeginTextRecordCall(bool selectAll, bool offScreen, TextEdit* record);
// Puts back what Begin changed. A selection saved before the text got shorter ends at its end.
void EndTextRecordCall(const TextRecordCall& saved, TextEdit* record);

// Same line width as the destination, but far outside every port.
Rect OffScreenTextRect(const TextEdit& record);

// A new empty styled record with no port, or null.
TextEdit* NewStyledTextRecord(const Rect& destRect, const Rect& viewRect);
// Frees the record and clears the variable.
void DisposeTextRecord(TextEdit*& record);

void ActivateTextRecord(bool active, TextEdit* record);
void IdleTextRecord(TextEdit* record);
void KeyIntoTextRecord(char character, TextEdit* record);
void ClickInTextRecord(Point point, bool extend, TextEdit* record);
void RecalcTextRecord(TextEdit* record);
void UpdateTextRecord(const Rect& rect, TextEdit* record);
void UpdateTextRecordDest(TextEdit* record);

// Force-left reads as the default.
Justification GetTextJustification(const TextEdit* record);
// Nothing here calls this: nothing asks where a character of a text stands.
Point GetTextRecordPoint(int offset, TextEdit* record);
void SetTextRecordText(std::string_view text, TextEdit* record);
std::string_view GetTextRecordText(const TextEdit* record);
// Nothing here calls this: the style runs are read from the record where needed.
StyleRuns* GetTextRecordStyles(TextEdit* record);
// Measured off screen; lines count from 1, so (32759, 1) is the whole text.
int GetTextRecordHeight(int endLine, int startLine, TextEdit* record);
// Where the selection has the `mode` parts of `oldStyle`, gives it those of `newStyle`.
void ReplaceTextRecordStyle(int mode, const TextStyle& oldStyle, const TextStyle& newStyle,
                            bool redraw, TextEdit* record);

void SetTextObjectSelection(bool draw, int start, int end, TextEdit* record);
// The default is stored as force-left.
void SetTextJustification(bool draw, Justification justification, TextEdit* record);
// At the selection; no runs inserts in the current style. Empty text changes nothing.
void InsertTextAndStyles(bool draw, std::string_view text, const StyleRuns& runs,
                         TextEdit* record);
void InsertTextIntoRecord(bool draw, std::string_view text, TextEdit* record);
void DeleteTextSelection(bool selectAll, bool draw, TextEdit* record);
// Nothing here calls this: `CutEditedText` cuts typed characters, keeping field links whole.
void CutTextSelection(bool draw, TextEdit* record);
void CopyTextSelection(bool selectAll, TextEdit* record);
// The runs of the selection (or of the whole text), counted from its start.
StyleRuns GetTextStyleRuns(bool selectAll, TextEdit* record);

// Gives the selection exactly the bits of `face` that `mask` names; other bits keep their state.
void SetTextFace(bool draw, uint8_t mask, uint8_t face, TextEdit* record);
// As TbxTESetStyle, except that a face without the toggle bit becomes the selection's exact face
// rather than being added to it.
void ApplyTextStyle(bool draw, int mode, const TextStyle& style, TextEdit* record);
// The first run's style over start to end (the end pinned to the text).
void ApplyFirstScrapStyle(int start, int end, bool draw, const StyleRuns& runs, TextEdit* record);
// The runs over start to end; a single run goes through ApplyFirstScrapStyle.
void SetTextRangeStyles(bool draw, int start, int end, const StyleRuns& runs, TextEdit* record);
// Narrows `mode` to the parts that are the same throughout and gives their values; true when all
// asked for are.
bool TestContinuousTextStyle(bool selectAll, int& mode, TextStyle& style, TextEdit* record);

}  // namespace zq
