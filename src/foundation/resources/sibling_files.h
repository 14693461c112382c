#pragma once

#include "platform/resources/resources.h"

// The layer resource files that go with a database: Base.RSR beside the structure Base.ZQB, and
// Base.ZQR beside the data file Base.ZQD. Each routine takes the name of the main file. The forms
// without a volume use the default one. The outcome is in TbxResError.

namespace zq {

ResFileRef OpenRsrFile(std::string_view name, VolumeRef volume, FilePermission permission);
// Nothing here calls this: each sibling is opened with its volume, by OpenRsrFile.
ResFileRef OpenRsrFileByName(std::string_view name);
ResFileRef OpenRsrFileFromSpec(const FileSpec& spec, FilePermission permission);
Error CreateRsrFile(std::string_view name);

ResFileRef OpenZqrFile(std::string_view name, VolumeRef volume, FilePermission permission);
ResFileRef OpenZqrFileByName(std::string_view name);
ResFileRef OpenZqrFileFromSpec(const FileSpec& spec, FilePermission permission);
Error CreateZqrFile(std::string_view name);

}  // namespace zq
