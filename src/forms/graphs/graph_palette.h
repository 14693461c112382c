#pragma once

#include <optional>
#include "forms/graphs/graph_record.h"

#include "platform/memory/bytes.h"
#include "platform/system/error.h"

// The series patterns and colour pairs that the user changes by clicking into a graph's legend.
// The structure gets lists of its own, so that the tool's stay as they are.

namespace zq {

// Legend cell `cell` (from 1) of a graph stands for these entries; nothing for the pictures.
struct PaletteCell {
  int patternNumber = 0;  // of 'PAT#' 256, from 1
  int colourPair = 0;     // of 'COL#' 0, from 1
};
std::optional<PaletteCell> PaletteCellOf(const GraphRecord& record, int cell);
// The cell whose rectangle holds a point relative to the graph's top left corner; 0 for none.
int LegendCellAt(const GraphRecord& record, Point point);

// Lists with entry `number` (from 1) set. A shorter list grows to it by repeating its entries in
// order, or with zeros when it has none.
Bytes SetPatternListEntry(ByteSpan list, int number, const Pattern& pattern);
Bytes SetColourListEntry(ByteSpan list, int number, ColourPair pair);

// The lists as a graph is drawn from them: the structure's, else the tool's.
Bytes SeriesPatternList();
Bytes SeriesColourList();
// Writes both into the structure file, and the file to the disk.
Error StorePaletteChoice(const PaletteCell& cell, const Pattern& pattern, ColourPair colours);

}  // namespace zq
