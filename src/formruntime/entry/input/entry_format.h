#pragma once

// An entry filter restricts what may be typed, and may lay a mask over the text.

#include <bitset>
#include <optional>
#include <vector>

#include "forms/format/display_record.h"

namespace zq {

// One run of the filter. Positions count from 0 in the mask, and both belong to the run.
struct EntryFormatEntry {
  bool literal = false;
  int first = -1;  // -1: no run, but the class of characters for a text without a mask
  int last = -1;
  char placeholder = '_';
  std::bitset<256> allowed;
  bool upperCase = false;
};

struct EntryFormatTable {
  std::vector<EntryFormatEntry> entries;
  Str255 mask;
  int lengthLimit = 0;  // of a text without a mask; 0 for none
};

// Nothing without a display record.
std::optional<EntryFormatTable> BuildEntryFormat(const std::optional<DisplayFormatRecord>& record);

}  // namespace zq
