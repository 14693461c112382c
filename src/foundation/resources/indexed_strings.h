#pragma once

#include "platform/resources/resources.h"

namespace zq {

// An item of a string list of the layer's chain; empty when the list or the item is missing.
// Reading the items of one list in increasing order walks the list once.
Str255 GetIndexedString(ResourceId list, int item);
// The items that the list holds whole; 0 when there is no such list.
int CountIndexedStrings(ResourceId list);
inline Str255 GetIndexedString(StringItem text) { return GetIndexedString(text.list, text.item); }

// Where a list of command themes ('THM#') is found.
struct ThemeListSource {
  ResFileRef file = kNoResFile;
  ResourceId id = 0;
};
// Nothing here calls this: no menu or dialog here lists command themes.
Str80 GetTHMListEntry(const ThemeListSource& source, int item);

}  // namespace zq
