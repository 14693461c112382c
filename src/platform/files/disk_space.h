#pragma once

#include "platform/files/files.h"

namespace zq {

// The bytes that this user can still write on the volume's disk.
Result<int64_t> TbxGetFreeBytes(VolumeRef volume);

}  // namespace zq
