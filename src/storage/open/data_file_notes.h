#pragma once

#include <optional>

#include "platform/files/files.h"

// What a structure and a data file note of each other in their sibling files: each other's path,
// and a common stamp. The other operations are declared in open_data_file.h.

namespace zq {

// The data file that was last chosen for the open structure.
std::optional<FileSpec> RememberedDataFile();
// The structure that a data file was last opened with.
std::optional<FileSpec> RememberedStructureFile(const FileSpec& dataFile);

}  // namespace zq
