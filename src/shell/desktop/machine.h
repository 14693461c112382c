#pragma once

#include "foundation/drawing/print_pages.h"
#include "platform/files/files.h"

namespace zq {

inline int gPrintClipping = 3;
// With `readIni` takes the clipping and the printing method (gPrintMode) from the debugging INI
// file. Method 1 with a clipping other than 1 or 2 turns the layer's clipping off, until the next
// call.
void ReadPrintingSettings(bool readIni);

// At most 0x7FFFFFFE; 0 when the volume cannot be asked.
// Nothing here calls this: the routines that report free room ask GetDiskSpace.
int32_t GetVolumeFreeBytes(VolumeRef volume);
// Without its folder.
// Nothing here calls this: no text here names the program's file.
Str255 GetExecutableName();
// From the program's INI file and then, overriding it, from the one beside a structure file.
// Nothing here calls this: no setting here is read from an INI file.
int ReadStructureIniInt(std::string_view section, std::string_view key, int fallback,
                        const FileSpec& structure);

}  // namespace zq
