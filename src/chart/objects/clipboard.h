#pragma once

#include <memory>
#include <optional>
#include <string>

#include "chart/chart_area.h"
#include "platform/memory/bytes.h"
#include "platform/system/error.h"
#include "platform/ui/text_edit.h"

// The module's own clipboard of objects, kept beside the desktop's. Every copy also puts the
// objects' picture on the desktop clipboard ('PICT'); when that changes behind the module's back,
// the module's objects are dropped and pasting falls back to it.

namespace zq {

struct ClipboardText {
  std::string text;
  StyleRuns runs;                      // from the text's start
  std::vector<FieldTextRecord> links;  // the field links inside it, their starts from its start
};

// The module's own clipboard: copies of objects, or a text with its styles, never both.
struct ChartClipboard {
  ObjectList objects;  // copies, owned here
  std::optional<ClipboardText> text;
  int scrapCount = -1;  // the desktop clipboard's change count when they were set
};

// The text selected in the text being typed in, with its styles: to the module's clipboard, and
// (copies) to the desktop's as 'TEXT'. A cut is one undoable text change.
void CopyTextToPrivateClipboard(ChartClipboard& clipboard, ChartArea& area);
void CutEditedText(ChartClipboard& clipboard, ChartArea& area);
void CopyEditedText(ChartClipboard& clipboard, ChartArea& area);
// The module's text, else the desktop's, replaces the selection of the text being typed in.
[[nodiscard]] Error PasteIntoEditedText(ChartClipboard& clipboard, ChartArea& area);
// A text object over the paste rectangle, in the area's default text style and justification
// where the text has no styles of its own.
std::unique_ptr<DrawObject> NewTextObjectFromText(ChartArea& area, std::string_view text,
                                                  const StyleRuns& runs);

// What CopyAreaToArea copies: the settings (with the print record), copies of the objects, or both.
// The destination keeps numbering its objects past those it holds, so that no two share an id.
enum AreaCopyMode : int16_t { kCopySettings = 1, kCopyObjects = 2, kCopyBoth = 3 };
inline constexpr Error kErrBadCopyMode{1};
[[nodiscard]] Error CopyAreaToArea(ChartArea& source, ChartArea& destination, int16_t mode);
// The stored settings and the print record; the destination keeps numbering past its own ids.
void CopyAreaSettings(const ChartArea& source, ChartArea& destination);
// Unselected copies of the source's objects, added to the destination.
[[nodiscard]] Error CopyAreaObjects(const ChartArea& source, ChartArea& destination);

void ClearPrivateClipboard(ChartClipboard& clipboard);
// Nothing without a selection. The picture is made in the current port, at 100 %.
void CopySelectionToClipboard(ChartClipboard& clipboard, ChartArea& area);
// The objects become the module's clipboard, their picture with their blob the desktop's 'PICT'.
void PutObjectsOnClipboard(ChartClipboard& clipboard, ChartArea& area, ObjectList objects);
// Copies, then removes the selection as one undoable cut.
void CutSelection(ChartClipboard& clipboard, ChartArea& area);
// Pastes, as one undoable action, selected, at the automatic place, the first of: the module's
// text as a new text object, copies of its objects, the desktop's 'TEXT' as a text object, the
// objects of the blob behind the desktop's picture or that picture as a picture object. An empty
// clipboard answers kErrNoScrapOfType.
[[nodiscard]] Error PasteFromClipboard(ChartClipboard& clipboard, ChartArea& area);

// With one chart selected and a part of it selected, the desktop's picture goes to that part
// instead of becoming an object; false (nothing done) otherwise. A part that refuses it leaves
// the chart as it was.
bool PastePictureIntoChartPart(ChartArea& area);

// Where pasted objects are centred: on the selection, else on the last click when it lies in the
// area's content, else on the content's centre.
DocPoint GetPasteCentre(const ChartArea& area);
// Adds the objects, centred on the paste centre (snapped when the grid is on). Objects of the
// selection's very size go one grid step right and down, so that they do not hide it.
void PasteObjectList(ChartArea& area, bool withUndo, bool select, ObjectList list);
void PasteOneObject(ChartArea& area, bool withUndo, bool select,
                    std::unique_ptr<DrawObject> object);
// The objects of the blob behind a picture, or else the picture as a picture object, pasted at
// the automatic place; kErrNoScrapOfType for a picture with nothing in it.
[[nodiscard]] Error PasteBlobOrPicture(ChartArea& area, bool withUndo, ByteSpan bytes);
void PastePictureAsObject(ChartArea& area, bool withUndo, Bytes picture);
// Where a pasted text goes: the selection's bounds, else a square whose top-left is the centre.
DocRect GetPasteRect(const ChartArea& area);

}  // namespace zq
