#pragma once

#include <vector>

#include "platform/graphics/port.h"
#include "platform/system/scoped.h"
#include "platform/ui/text_edit.h"

// The style runs of a styled text area as a table of distinct styles, each with the number of runs
// that use it, and the runs that point into it. A new style of the selection is given run by run,
// with the runs split at both ends of the selection first and neighbours of one style merged after.

namespace zq {

struct StyleEntry {
  bool operator==(const StyleEntry&) const = default;

  int useCount = 0;
  int lineHeight = 0;
  int ascent = 0;
  TextStyle style;
};

// The runs end with one that starts past the text's end, so that a text has at least two.
struct IndexedRun {
  bool operator==(const IndexedRun&) const = default;

  int start = 0;
  int entry = 0;  // in the table, from 0
};

struct StyleRecord {
  std::vector<IndexedRun> runs;
  std::vector<StyleEntry> table;

  int RunCount() const { return static_cast<int>(runs.size()); }
};

// Between the layer's runs of a text of that length and a record of them.
StyleRecord MakeStyleRecord(const StyleRuns& runs, int textLength, Port* port);
StyleRuns StyleRunsOf(const StyleRecord& record);

// The bits of `mode` are the layer's kStyleFont and its siblings.
void ApplySelectionStyle(StyleRecord& record, int selStart, int selEnd, int mode,
                         const TextStyle& style, Port* port);
// An empty selection takes the style for what is typed there, through the layer.
void SetSelectionStyle(int mode, const TextStyle& style, bool redraw, TextEdit* edit);

// The steps, in the terms of the record.
struct RunSplit {
  int firstIndex = 0;  // the first run inside the selection
  int endIndex = 0;    // the first run after it
};
RunSplit SplitStyleRuns(StyleRecord& record, int selStart, int selEnd);
int FindStyleRun(const StyleRecord& record, int offset);
int FindOrAddStyleEntry(StyleRecord& record, const TextStyle& style, Port* port);

// The text area's port (the current one for null) draws in the style's font, size and face for
// the life of this; its earlier text settings, and the current port, come back at the end.
class [[nodiscard]] UseStyleFont : Pinned {
 public:
  UseStyleFont(Port* port, const TextStyle& style);
  ~UseStyleFont();

 private:
  Port* saved_;
  Port* port_ = nullptr;
  TextState text_{};
};

// A new entry, not yet used. A height or ascent of kMeasureStyle has both measured in the port.
inline constexpr int kMeasureStyle = -1;
StyleEntry FillStyleEntry(Port* port, const TextStyle& style, int lineHeight, int ascent);
void RemoveStyleEntry(StyleRecord& record, int index);
void MergeStyleRuns(StyleRecord& record, int from, int to);

}  // namespace zq
