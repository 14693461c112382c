#pragma once

#include "platform/graphics/icon.h"

// Colour icons by id, each loaded once however many rows or items show it. All of these give null
// when there is no such icon.

namespace zq {

// Holding the pointer is a use of the icon.
using SharedIcon = std::shared_ptr<const ColourIcon>;

SharedIcon AcquireCachedResource(int16_t id);
// Keeps the icon for the rest of the run.
const ColourIcon* GetCachedIcon(int16_t id);
// Lets go of the icons that are not in use. They are loaded again when next asked for.
void PurgeUnusedCachedResources();

}  // namespace zq
