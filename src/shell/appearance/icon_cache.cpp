/*
 * Keeps loaded icons in a map, from which a purge drops those without an outside holder.
 */
#include "shell/appearance/icon_cache.h"

#include <map>

namespace zq {
namespace {

struct CachedIcon {
  SharedIcon icon;
  bool heldForGood = false;
};

std::map<int16_t, CachedIcon> gIcons;

CachedIcon& Load(int16_t id) {
  CachedIcon& entry = gIcons[id];
  // A failed load leaves a null entry, so the next request tries again.
  if (!entry.icon) entry.icon = TbxGetCIcon(id);
  return entry;
}

}  // namespace

SharedIcon AcquireCachedResource(int16_t id) { return Load(id).icon; }

const ColourIcon* GetCachedIcon(int16_t id) {
  CachedIcon& entry = Load(id);
  // A plain pointer does not show in use_count; this flag keeps the purge from freeing the icon
  // under it.
  entry.heldForGood = true;
  return entry.icon.get();
}

void PurgeUnusedCachedResources() {
  std::erase_if(gIcons, [](const auto& entry) {
    // A count of 1 is the map's own hold, and a null entry counts 0.
    return !entry.second.heldForGood && entry.second.icon.use_count() <= 1;
  });
}

}  // namespace zq
