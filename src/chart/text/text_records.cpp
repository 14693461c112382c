/*
 * Wraps the toolbox's TextEdit calls so that each works on a record with a borrowed port, and,
 * where asked, with the whole text selected or the rectangles moved out of sight. LentPort lends
 * the port alone; RecordCall also handles selection and rectangles through BeginTextRecordCall and
 * EndTextRecordCall. Both put the record back when they leave scope. Records made here hold no
 * port between calls, so toolbox calls that need one have to go through these wrappers.
 */
#include "chart/text/text_records.h"

#include <algorithm>
#include <utility>

#include "chart/module/chart_globals.h"
#include "platform/graphics/port.h"

namespace zq {
namespace {

constexpr int kOffScreenEdge = 32000;
constexpr uint8_t kAllFaceBits = 31;  // bold, italic, underline, outline, shadow

// Gives the record the current port for one call, then its own back.
class [[nodiscard]] LentPort {
 public:
  explicit LentPort(TextEdit* record) : record_(record) {
    if (record_) saved_ = std::exchange(record_->port, TbxGetPort());
  }
  ~LentPort() {
    // The record must outlive this guard, which writes to it at the end of the scope.
    if (record_) record_->port = saved_;
  }
  LentPort(const LentPort&) = delete;
  LentPort& operator=(const LentPort&) = delete;

 private:
  TextEdit* record_;
  Port* saved_ = nullptr;
};

// Brackets a change: the selection and the rectangles as Begin sets them, all put back after.
class [[nodiscard]] RecordCall {
 public:
  // Keeps what Begin saved until the destructor hands it to End, so the record is restored on
  // every way out of the calling function.
  RecordCall(bool selectAll, bool offScreen, TextEdit* record)
      : record_(record), saved_(BeginTextRecordCall(selectAll, offScreen, record)) {}
  ~RecordCall() { EndTextRecordCall(saved_, record_); }
  RecordCall(const RecordCall&) = delete;
  RecordCall& operator=(const RecordCall&) = delete;

 private:
  TextEdit* record_;
  TextRecordCall saved_;
};

// The other fields keep their defaults, so the mode passed along must name no part but the face.
TextStyle WithFace(uint8_t face) {
  TextStyle style;
  style.font.face = face;
  return style;
}

// Only the face of the style given counts. Within the mask the face becomes exactly `face`.
void SetTextFaceExactly(bool redraw, uint8_t mask, uint8_t face, TextEdit* record) {
  if (mask == kAllFaceBits && face == 0) return TbxTESetStyle(kStyleFace, WithFace(0), redraw, record);
  if (face == mask) return TbxTESetStyle(kStyleFace, WithFace(mask), redraw, record);
  // Every mask bit on everywhere, then the ones that `face` lacks toggled off again.
  TbxTESetStyle(kStyleFace, WithFace(mask), false, record);
  // With mask 3 and face 1, the first call sets both bits everywhere and this one toggles (31 - 1)
  // & 3 = 2 off, leaving 1. Setting the bits throughout first matters: on mixed text a toggle
  // could switch a bit on instead of off.
  TbxTESetStyle(kStyleFace | kStyleToggle, WithFace(uint8_t((kAllFaceBits - face) & mask)), redraw,
                record);
}

// Parts that the mode leaves out count as equal, so a mode of 0 matches any two styles.
bool SameParts(int mode, const TextStyle& a, const TextStyle& b) {
  return (!(mode & kStyleFont) || a.font.font == b.font.font) &&
         (!(mode & kStyleFace) || a.font.face == b.font.face) &&
         (!(mode & kStyleSize) || a.font.size == b.font.size) &&
         (!(mode & kStyleColour) || a.colour == b.colour);
}

void TakeParts(int mode, const TextStyle& from, TextStyle& style) {
  if (mode & kStyleFont) style.font.font = from.font.font;
  if (mode & kStyleFace) style.font.face = from.font.face;
  if (mode & kStyleSize) style.font.size = from.font.size;
  if (mode & kStyleColour) style.colour = from.colour;
}

}  // namespace

Rect OffScreenTextRect(const TextEdit& record) {
  const int width = record.destRect.right - record.destRect.left;
  // Keeps the real width, so lines break as they do in view: a width of 300 gives left -32000 and
  // right -31700.
  return {-kOffScreenEdge, -kOffScreenEdge, kOffScreenEdge, width - kOffScreenEdge};
}

// Each call needs one EndTextRecordCall with the returned value on the same record; for a null
// record both do nothing.
TextRecordCall BeginTextRecordCall(bool selectAll, bool offScreen, TextEdit* record) {
  TextRecordCall saved{.selectAll = selectAll, .offScreen = offScreen};
  if (!record) return saved;
  // Out of sight the record works in the module's off-screen port, which shows nothing.
  Port* port =
      offScreen && gChart && gChart->offscreenPort ? gChart->offscreenPort.get() : TbxGetPort();
  saved.port = std::exchange(record->port, port);
  if (selectAll) {
    // Written straight into the record, not through TbxTESetSelect, so the temporary selection
    // causes no drawing.
    saved.selStart = std::exchange(record->selStart, 0);
    saved.selEnd = std::exchange(record->selEnd, record->Length());
  }
  if (offScreen) {
    saved.destRect = record->destRect;
    saved.viewRect = record->viewRect;
    record->destRect = record->viewRect = OffScreenTextRect(*record);
  }
  return saved;
}

void EndTextRecordCall(const TextRecordCall& saved, TextEdit* record) {
  if (!record) return;
  if (saved.selectAll) {
    // The text may have become shorter in between: a saved selection 10..20 in a text now 12 long
    // comes back as 10..12. Without selectAll, the selection that the call left behind stands.
    record->selStart = std::min(saved.selStart, record->Length());
    record->selEnd = std::min(saved.selEnd, record->Length());
  }
  if (saved.offScreen) {
    record->destRect = saved.destRect;
    record->viewRect = saved.viewRect;
  }
  record->port = saved.port;
}

TextEdit* NewStyledTextRecord(const Rect& destRect, const Rect& viewRect) {
  TextEdit* record = TbxTEStyleNew(destRect, viewRect);
  // Drops the port the record was created with; from here on each call lends one.
  if (record) record->port = nullptr;
  return record;
}

void DisposeTextRecord(TextEdit*& record) {
  if (!record) return;
  // The port is lent without being taken back, since the record is gone afterwards. The caller's
  // pointer is already null when the disposal runs.
  record->port = TbxGetPort();
  TbxTEDispose(std::exchange(record, nullptr));
}

void ActivateTextRecord(bool active, TextEdit* record) {
  const LentPort lent(record);
  if (active) {
    TbxTEActivate(record);
  } else {
    TbxTEDeactivate(record);
  }
}

void IdleTextRecord(TextEdit* record) {
  const LentPort lent(record);
  TbxTEIdle(record);
}

void KeyIntoTextRecord(char character, TextEdit* record) {
  const LentPort lent(record);
  TbxTEKey(character, record);
}

void ClickInTextRecord(Point point, bool extend, TextEdit* record) {
  const LentPort lent(record);
  TbxTEClick(point, extend, record);
}

void RecalcTextRecord(TextEdit* record) {
  const LentPort lent(record);
  TbxTECalText(record);
}

void UpdateTextRecord(const Rect& rect, TextEdit* record) {
  if (!record) return;
  const LentPort lent(record);
  TbxTEUpdate(rect, record);
}

void UpdateTextRecordDest(TextEdit* record) {
  // Passes a copy of the rectangle, so the update does not read it through a reference into the
  // record it is working on.
  if (record) UpdateTextRecord(Rect(record->destRect), record);
}

Justification GetTextJustification(const TextEdit* record) {
  // Left is reported as the default, the reverse of SetTextJustification, which stores the default
  // as left.
  if (!record || record->justification == Justification::kLeft) return Justification::kDefault;
  return record->justification;
}

Point GetTextRecordPoint(int offset, TextEdit* record) {
  const LentPort lent(record);
  return TbxTEGetPoint(offset, record);
}

void SetTextRecordText(std::string_view text, TextEdit* record) {
  if (!record) return;
  const LentPort lent(record);
  TbxTESetText(text, record);
}

std::string_view GetTextRecordText(const TextEdit* record) {
  return record ? TbxTEGetText(record) : std::string_view();
}

StyleRuns* GetTextRecordStyles(TextEdit* record) { return TbxTEGetStyleHandle(record); }

int GetTextRecordHeight(int endLine, int startLine, TextEdit* record) {
  if (!record) return 0;
  // Measured out of sight, at the same width, so asking for the height draws nothing.
  const RecordCall call(false, true, record);
  return TbxTEGetHeight(endLine, startLine, record);
}

void ReplaceTextRecordStyle(int mode, const TextStyle& oldStyle, const TextStyle& newStyle,
                            bool redraw, TextEdit* record) {
  if (!TbxTEGetStyleHandle(record) || record->selStart >= record->selEnd) return;
  const LentPort lent(record);
  StyleRuns runs = TbxGetStyleScrap(record);
  for (StyleRun& run : runs) {
    // Only matching runs change, and only in the parts named: with mode kStyleSize, old size 12
    // and new size 14, a run of size 12 becomes 14 but keeps its font, face and colour.
    if (SameParts(mode, run.style, oldStyle)) TakeParts(mode, newStyle, run.style);
  }
  TbxSetStyleScrap(record->selStart, record->selEnd, runs, redraw, record);
}

void SetTextObjectSelection(bool draw, int start, int end, TextEdit* record) {
  // With selectAll false the guard does not restore the selection, so the new one stays.
  const RecordCall call(false, !draw, record);
  TbxTESetSelect(start, end, record);
}

void SetTextJustification(bool draw, Justification justification, TextEdit* record) {
  if (!record) return;
  const RecordCall call(false, !draw, record);
  if (justification == Justification::kDefault) justification = Justification::kLeft;
  TbxTESetAlignment(justification, record);
  // The lines are worked out again while the guard still holds the port and rectangles.
  TbxTECalText(record);
}

void InsertTextAndStyles(bool draw, std::string_view text, const StyleRuns& runs,
                         TextEdit* record) {
  if (text.empty() || !record) return;
  const RecordCall call(false, !draw, record);
  TbxTEStyleInsert(text, runs, record);
}

void InsertTextIntoRecord(bool draw, std::string_view text, TextEdit* record) {
  if (text.empty() || !record) return;
  // InsertFieldLink and ReplaceFieldLinkText delete the old characters first; this step only adds.
  const RecordCall call(false, !draw, record);
  TbxTEInsert(text, record);
}

void DeleteTextSelection(bool selectAll, bool draw, TextEdit* record) {
  // After selectAll the text is empty, and the saved selection is cut to a caret at 0.
  const RecordCall call(selectAll, !draw, record);
  TbxTEDelete(record);
}

void CutTextSelection(bool draw, TextEdit* record) {
  const RecordCall call(false, !draw, record);
  TbxTECut(record);
}

void CopyTextSelection(bool selectAll, TextEdit* record) {
  // With selectAll the whole text is copied, yet the user's own selection is back afterwards.
  const RecordCall call(selectAll, false, record);
  TbxTECopy(record);
}

StyleRuns GetTextStyleRuns(bool selectAll, TextEdit* record) {
  const RecordCall call(selectAll, false, record);
  return TbxGetStyleScrap(record);
}

void SetTextFace(bool draw, uint8_t mask, uint8_t face, TextEdit* record) {
  if (!mask || !record) return;
  const RecordCall call(false, !draw, record);
  SetTextFaceExactly(draw, mask, face, record);
  // A changed face changes character widths, so the line breaks are worked out again.
  TbxTECalText(record);
}

void ApplyTextStyle(bool draw, int mode, const TextStyle& style, TextEdit* record) {
  if (!record) return;
  const RecordCall call(false, !draw, record);
  // Without the toggle bit the face is set exactly, so bits that the style lacks are cleared. It
  // is then taken out of the mode to keep the general call from applying it again.
  if ((mode & kStyleFace) && !(mode & kStyleToggle)) {
    mode &= ~kStyleFace;
    // Draws here only if no other part is left; otherwise the call below draws everything once.
    SetTextFaceExactly(draw && mode == 0, kAllFaceBits, style.font.face, record);
  }
  if (mode) TbxTESetStyle(mode, style, draw, record);
  TbxTECalText(record);
}

void ApplyFirstScrapStyle(int start, int end, bool draw, const StyleRuns& runs, TextEdit* record) {
  if (runs.empty() || !record) return;
  const int savedStart = record->selStart, savedEnd = record->selEnd;
  // ApplyTextStyle works on the selection, so the range is put there for its duration. The end is
  // limited by the start already cut to the text, which turns a reversed range into an empty one.
  record->selStart = std::clamp(start, 0, record->Length());
  record->selEnd = std::clamp(end, record->selStart, record->Length());
  ApplyTextStyle(draw, kStyleAll, runs.front().style, record);
  record->selStart = savedStart;
  record->selEnd = savedEnd;
}

void SetTextRangeStyles(bool draw, int start, int end, const StyleRuns& runs, TextEdit* record) {
  // No runs change nothing, and a single run covers the whole range whatever its length; only
  // several runs need the scrap.
  if (runs.size() <= 1) return ApplyFirstScrapStyle(start, end, draw, runs, record);
  if (!record) return;
  const RecordCall call(false, !draw, record);
  TbxSetStyleScrap(start, end, runs, draw, record);
  TbxTECalText(record);
}

bool TestContinuousTextStyle(bool selectAll, int& mode, TextStyle& style, TextEdit* record) {
  if (!record) return false;
  const RecordCall call(selectAll, false, record);
  const ContinuousStyle continuous = TbxTEContinuousStyle(mode, record);
  // Compared before the mode is overwritten. Asked for font and size over text with one font but
  // two sizes, it answers false and leaves only the font in the mode.
  const bool whole = continuous.mode == mode;
  mode = continuous.mode;
  style = continuous.style;
  return whole;
}

}  // namespace zq
