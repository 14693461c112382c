#pragma once

#include <optional>

#include <vector>

#include "foundation/resources/resource_manager.h"
#include "platform/files/files.h"
#include "platform/resources/resources.h"

// The open structure: its two resource files and the resources that stay loaded from them.

namespace zq {

inline constexpr int32_t kMethodEntrySize = 44;
inline constexpr int32_t kDefaultStructureTimeout = 18000;

struct MenuBarEntry {
  ResourceId id;
  RawHandle bar;  // 'BAZQ'; nil for an unused entry
};

// Read through StructureInUse(); its owner is the open database
// (storage/access/database_in_use.h). Its opening sets the files, the loading the rest, and its
// closing alone empties it again, keeping the name and the volume.
//   structureName, structureVolume  the structure file's, from its opening until the next one
//                     opens: the reports of a closing and the log's folder still name it
//   structureResFile  the structure file, kNoResourceFile while none is open
//   databaseResFile   the structure's sibling file, or kSystemResFile for a structure that is
//                     merged with a program; kNoResFile while none is open or it is missing
//   absentDatabaseResFile  where the sibling belongs, set only while it is missing: it reads as
//                     empty, and the first thing stored in it creates it
//                     (CreateAbsentDatabaseResFile)
//   methodTable       a copy of 'TPZQ' 0, entries of kMethodEntrySize
//   choiceListTable   'LEZQ' 0
//   helpListTable     'LiHe' 0
//   menuBars          the 'BAZQ' bars in the order of the structure's list
//   structureTimeout  the structure long 'tim!'
//   fieldLinksHeld    while set, WriteFieldArray leaves what is stored as it is: the links are
//                     those of a data file that is not yet the database's, so that a death
//                     meanwhile leaves the structure as it was
// Invariants: the handles and the bars are nil and empty while structureResFile is
// kNoResourceFile; absentDatabaseResFile is set only while databaseResFile is kNoResFile.
struct OpenStructureState {
  Str255 structureName;
  VolumeRef structureVolume = VolumeRef::kDefault;
  FileRef structureResFile = kNoResourceFile;
  ResFileRef databaseResFile = kNoResFile;
  std::optional<FileSpec> absentDatabaseResFile;

  RawHandle methodTable;
  RawHandle choiceListTable;
  RawHandle helpListTable;
  std::vector<MenuBarEntry> menuBars;
  int32_t structureTimeout = kDefaultStructureTimeout;

  bool fieldLinksHeld = false;
};
const OpenStructureState& StructureInUse();

// Adds a resource to the structure file, or replaces it. It is written at the next update.
Error AddStructureResource(FourCC type, ResourceId id, ByteSpan data);
// The same for the current file of the layer's chain.
Error AddLayerResource(FourCC type, ResourceId id, ByteSpan data);

// Creates the absent sibling and makes it StructureInUse().databaseResFile. Does nothing when it
// is open already.
Error CreateAbsentDatabaseResFile();

// Stores gTableAccess.mainWindow in the structure file.
Error TouchStructurePrefsAndClose();

}  // namespace zq
