#pragma once

#include "platform/graphics/geometry.h"
#include "storage/structure/structure_files.h"

// Settings kept as resources of the open database: those with a negative id in the structure file,
// the others in its sibling.

namespace zq {

inline constexpr Error kErrNoSettingsFile{-1};
inline constexpr Error kErrSettingMissing{-2};
inline constexpr Error kErrSettingTooLarge{-3};

// Copies nothing unless the whole resource fits.
Error GetStructureResource(FourCC type, ResourceId id, MutableByteSpan buffer);
Result<Bytes> CopyStructureResource(FourCC type, ResourceId id);
Error PutStructureResource(FourCC type, ResourceId id, ByteSpan data);

int32_t GetStructureLong(FourCC type, ResourceId id, int32_t fallback);
Error PutStructureLong(FourCC type, ResourceId id, int32_t value);
Error PutStructureString(FourCC type, ResourceId id, std::string_view text);

// The scheduler's timing in 'schd' 4. A missing resource leaves it as it is.
Error LoadSchedulerResource();
Error SaveSchedulerResource();
void UseDefaultSchedulerTiming();

}  // namespace zq
