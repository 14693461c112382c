/*
 * Restyles part of a styled text on a temporary StyleRecord: SetSelectionStyle builds one from the
 * edit's runs, ApplySelectionStyle changes it, and StyleRunsOf turns it back into plain runs. The
 * steps share one rule of bookkeeping: an entry's use count is the number of real runs that point
 * to it, with the closing run left out. Runs refer to entries by index, so removing an entry can
 * renumber another. Measuring a new style borrows the port's text settings through UseStyleFont.
 */
#include "forms/drawing/style_runs.h"

#include <algorithm>

#include "platform/graphics/port.h"
#include "platform/graphics/text_drawing.h"

namespace zq {
namespace {

// The closing run has no style of its own: it follows the last real one and is not counted.
void KeepClosingRun(StyleRecord& record) {
  if (record.RunCount() >= 2) record.runs.back().entry = record.runs[record.RunCount() - 2].entry;
}

// When toggling, given face bits 3 with continuous bits 1 turn a face of 1 into 2: the shared bit
// goes, the other comes. Toggling with the plain face changes nothing.
TextStyle StyleFor(TextStyle style, const TextStyle& given, int mode, uint8_t continuousFace) {
  if (mode & kStyleAddSize) {
    // A size of 12 with a given -20 stops at 1.
    style.font.size = static_cast<int16_t>(std::max(1, style.font.size + given.font.size));
  } else if (mode & kStyleSize) {
    style.font.size = given.font.size;
  }
  if (mode & kStyleFont) style.font.font = given.font.font;
  if (mode & kStyleFace) {
    if (given.font.face == kFacePlain) {
      if (!(mode & kStyleToggle)) style.font.face = kFacePlain;
    } else if (mode & kStyleToggle) {
      // Bits that the whole selection has go; the other given bits come.
      style.font.face = static_cast<uint8_t>((style.font.face & ~continuousFace) |
                                             (given.font.face & ~continuousFace));
    } else {
      style.font.face = given.font.face;
    }
  }
  if (mode & kStyleColour) style.colour = given.colour;
  return style;
}

}  // namespace

UseStyleFont::UseStyleFont(Port* port, const TextStyle& style) : saved_(TbxGetPort()) {
  if (port) TbxSetPort(port);
  // Read back after the switch, so that with a null `port` the destructor still has the current
  // port's text settings to restore.
  port_ = TbxGetPort();
  if (port_) text_ = port_->text;
  TbxTextFont(style.font.font);
  TbxTextSize(style.font.size);
  TbxTextFace(style.font.face);
}

UseStyleFont::~UseStyleFont() {
  if (port_) port_->text = text_;
  TbxSetPort(saved_);
}

StyleEntry FillStyleEntry(Port* port, const TextStyle& style, int lineHeight, int ascent) {
  StyleEntry entry{.lineHeight = lineHeight, .ascent = ascent, .style = style};
  // One kMeasureStyle is enough to have both values replaced. Ascent 9, descent 2 and leading 1
  // give a line height of 13 and an ascent of 10.
  if (lineHeight == kMeasureStyle || ascent == kMeasureStyle) {
    const UseStyleFont font(port, style);
    const FontInfo info = TbxGetFontInfo();
    entry.lineHeight = info.ascent + info.descent + info.leading + 1;
    entry.ascent = info.ascent + info.leading;
  }
  return entry;
}

StyleRecord MakeStyleRecord(const StyleRuns& runs, int textLength, Port* port) {
  StyleRecord record;
  for (const StyleRun& run : runs) {
    const int entry = FindOrAddStyleEntry(record, run.style, port);
    ++record.table[entry].useCount;
    record.runs.push_back({run.start, entry});
  }
  // Runs at 0 and 5 in a text of length 9 become starts 0, 5 and 9. Without runs the record stays
  // empty, which the functions below take as nothing to style.
  if (!record.runs.empty()) record.runs.push_back({textLength, record.runs.back().entry});
  return record;
}

StyleRuns StyleRunsOf(const StyleRecord& record) {
  StyleRuns runs;
  for (int i = 0; i + 1 < record.RunCount(); ++i) {
    runs.push_back({record.runs[i].start, record.table[record.runs[i].entry].style});
  }
  return runs;
}

int FindStyleRun(const StyleRecord& record, int offset) {
  int i = 0;
  while (i < record.RunCount() && record.runs[i].start < offset) ++i;
  // With starts 0, 5 and 9, offset 5 gives run 1, offset 7 steps back from 2 to 1, and 12 gives
  // run 2.
  if (i > 0 && (i == record.RunCount() || record.runs[i].start != offset)) --i;
  return i;
}

// Starts 0, 5, 9 with the selection 2 to 7 become 0, 2, 5, 7, 9 and the result is {1, 3}. Each
// piece split off counts as one more use of its entry.
RunSplit SplitStyleRuns(StyleRecord& record, int selStart, int selEnd) {
  if (record.RunCount() <= 1) return {};
  int a = FindStyleRun(record, selStart);
  int b = FindStyleRun(record, selEnd);
  const bool splitStart = record.runs[a].start != selStart;
  const bool splitEnd = record.runs[b].start != selEnd;
  int need = int(splitStart) + int(splitEnd);
  // Runs b and after move up by `need` places; the places between hold copies of run b.
  record.runs.insert(record.runs.begin() + b, need, record.runs[b]);
  if (splitStart) {
    for (int i = b; i >= a; --i) record.runs[i + 1] = record.runs[i];
    record.runs[a + 1].start = selStart;
    ++record.table[record.runs[a + 1].entry].useCount;
    ++a;
    ++b;
    --need;
  }
  if (need == 1) {
    record.runs[b + 1].start = selEnd;
    ++record.table[record.runs[b + 1].entry].useCount;
    ++b;
  }
  return {a, b};
}

int FindOrAddStyleEntry(StyleRecord& record, const TextStyle& style, Port* port) {
  const auto found = std::ranges::find(record.table, style, &StyleEntry::style);
  if (found != record.table.end()) return static_cast<int>(found - record.table.begin());
  record.table.push_back(FillStyleEntry(port, style, kMeasureStyle, kMeasureStyle));
  return static_cast<int>(record.table.size()) - 1;
}

void RemoveStyleEntry(StyleRecord& record, int index) {
  const int last = static_cast<int>(record.table.size()) - 1;
  record.table[index] = record.table[last];
  record.table.pop_back();
  // The last entry has moved into the freed place, so its runs must follow. An index to it that a
  // caller still holds is stale after this.
  for (IndexedRun& run : record.runs) {
    if (run.entry == last) run.entry = index;
  }
}

void MergeStyleRuns(StyleRecord& record, int from, int to) {
  if (record.RunCount() <= 2) return;
  from = std::max(from, 0);
  if (to >= record.RunCount()) to = record.RunCount() - 2;
  int i = from + 1;
  // The test against i + 1 keeps the closing run from being merged away.
  while (record.RunCount() > 2 && record.RunCount() > i + 1 && i <= to) {
    if (record.runs[i - 1].entry == record.runs[i].entry) {
      // This cannot reach zero, because the run before still uses the entry.
      --record.table[record.runs[i].entry].useCount;
      record.runs.erase(record.runs.begin() + i);
      --to;
    } else {
      ++i;
    }
  }
  KeepClosingRun(record);
}

void ApplySelectionStyle(StyleRecord& record, int selStart, int selEnd, int mode,
                         const TextStyle& style, Port* port) {
  if (record.RunCount() <= 1) return;
  const RunSplit split = SplitStyleRuns(record, selStart, selEnd);
  uint8_t continuousFace = 0;
  if (mode & kStyleToggle) {
    continuousFace = style.font.face;
    for (int run = split.firstIndex; run < split.endIndex; ++run) {
      continuousFace &= record.table[record.runs[run].entry].style.font.face;
    }
  }
  for (int run = split.firstIndex; run < split.endIndex; ++run) {
    const int old = record.runs[run].entry;
    const TextStyle wanted = StyleFor(record.table[old].style, style, mode, continuousFace);
    const int entry = FindOrAddStyleEntry(record, wanted, port);
    record.runs[run].entry = entry;
    // Counted before the old use is dropped: a run whose style does not change has `entry` equal
    // to `old`, and its only use would otherwise fall to zero and remove the entry. The run also
    // gets its new index first, so that RemoveStyleEntry can renumber it.
    ++record.table[entry].useCount;
    if (--record.table[old].useCount == 0) RemoveStyleEntry(record, old);
  }
  KeepClosingRun(record);
  // Starts one run early and ends at the run after the selection, so that both outer borders are
  // compared too.
  MergeStyleRuns(record, split.firstIndex - 1, split.endIndex);
}

void SetSelectionStyle(int mode, const TextStyle& style, bool redraw, TextEdit* edit) {
  if (!edit || !edit->IsStyled()) return;
  if (edit->selStart == edit->selEnd) return TbxTESetStyle(mode, style, redraw, edit);
  StyleRecord record = MakeStyleRecord(edit->runs, edit->Length(), edit->port);
  ApplySelectionStyle(record, std::min(edit->selStart, edit->selEnd),
                      std::max(edit->selStart, edit->selEnd), mode, style, edit->port);
  edit->runs = StyleRunsOf(record);
}

}  // namespace zq
