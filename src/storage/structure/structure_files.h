#pragma once

#include <optional>

#include "foundation/resources/resource_manager.h"
#include "platform/resources/resources.h"

// The two resource files of the open structure, and the resources that stay loaded from them.

namespace zq {

inline FileRef gStructureResFile = kNoResourceFile;
// The structure's sibling file, or kSystemResFile for a structure that is merged with a program.
inline ResFileRef gDatabaseResFile = kNoResFile;
// A sibling that was missing when the structure opened. It reads as empty (gDatabaseResFile is
// kNoResFile meanwhile), and the first thing stored in it creates it.
inline std::optional<FileSpec> gAbsentDatabaseResFile;

// These belong to the structure file, and are nil while none is open.
inline RawHandle gMethodTable;      // a copy of 'TPZQ' 0, entries of kMethodEntrySize
inline RawHandle gChoiceListTable;  // 'LEZQ' 0
inline RawHandle gHelpListTable;    // 'LiHe' 0
inline constexpr int32_t kMethodEntrySize = 44;

struct MenuBarEntry {
  ResourceId id;
  RawHandle bar;  // 'BAZQ'; nil for an unused entry
};
inline std::vector<MenuBarEntry> gMenuBars;

inline int32_t gStructureTimeout = 18000;

// Adds a resource to the structure file, or replaces it. It is written at the next update.
Error AddStructureResource(FourCC type, ResourceId id, ByteSpan data);
// The same for the current file of the layer's chain.
Error AddLayerResource(FourCC type, ResourceId id, ByteSpan data);

// Creates the absent sibling and makes it gDatabaseResFile. Does nothing when it is open already.
Error CreateAbsentDatabaseResFile();

// Stores gTableAccess.mainWindow in the structure file.
Error TouchStructurePrefsAndClose();

}  // namespace zq
