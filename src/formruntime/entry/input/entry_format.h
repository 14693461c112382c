#pragma once

// An entry filter restricts what may be typed, and may lay a mask over the text.

#include <bitset>
#include <optional>
#include <vector>

#include "forms/format/display_record.h"
#include "platform/ui/text_edit.h"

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
  bool HasMask() const { return !mask.empty(); }

  std::vector<EntryFormatEntry> entries;
  Str255 mask;
  int lengthLimit = 0;  // of a text without a mask; 0 for none
};

// Nothing without a display record.
std::optional<EntryFormatTable> BuildEntryFormat(const std::optional<DisplayFormatRecord>& record);

// These take any format, or none, and draw in the current colours.
using OptionalEntryFormat = std::optional<EntryFormatTable>;

// Replaces the text. With a mask, the characters that it allows fill its places.
void InsertEntryText(std::string_view text, TextEdit& edit, const OptionalEntryFormat& format);
// True when the key has filled the last place of the mask, or found none to fill.
bool FilterEntryKey(char key, TextEdit& edit, const OptionalEntryFormat& format);
void ClickInEntryText(Point point, bool extend, TextEdit& edit, const OptionalEntryFormat& format);
// Without the mask's own characters.
std::string GetEnteredText(const TextEdit& edit, const OptionalEntryFormat& format);

}  // namespace zq
