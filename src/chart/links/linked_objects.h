#pragma once

#include "chart/chart_area.h"

// Objects that show data from elsewhere: field-linked texts and pictures, and objects showing
// another area's published item. The host hears which fields and items an area depends on.

namespace zq {

// The data kind of the key that registers an area's field links.
inline constexpr int32_t kAreaLinksKind = 0x2A2A2A2A;  // '****'
// The area's change bit for changed linked objects.
inline constexpr uint32_t kChangedLinkedObjects = 0x1;

// The field links of the area's objects go to the host (58) with the area; nothing is sent when
// the area has none.
[[nodiscard]] Error RegisterAreaLinks(ChartArea& area);
// The key of every object in the list (groups entered) that shows an item goes to the host (58)
// with the current area.
void RegisterLinkedObjects(ChartArea& area, const ObjectList& list);
// Takes the object's link to an item, or else its picture's field; true when either went.
bool ResetLinkedPicture(ChartArea& area, DrawObject& object);
// Before objects marked for removal go: every item listing one drops them (keeping a copy of its
// list for undo when asked), is marked changed and is published again with table -32000.
void UnlinkRemovedFromPublishedItems(ChartArea& area, bool keepCopy);

}  // namespace zq
