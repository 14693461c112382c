#pragma once

#include "platform/files/files.h"

// Paths as data files and resources store them: absolute, in Mac Roman. Outcomes go to gLayerError.

namespace zq {

// A number that goes on naming the volume's folder when the default volume changes.
VolumeRef OpenWorkingDirectory(VolumeRef volume);

// The volume's folder with a closing slash, and a file's whole path. A path too long to store is
// never cut: the result is empty, with kErrBadFileName.
// Nothing here calls this: MakeFullPathName with an empty name gives the same.
Str255 GetVolumeName(VolumeRef volume);
Str255 MakeFullPathName(std::string_view name, VolumeRef volume);

}  // namespace zq
