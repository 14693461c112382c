#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>

#include "platform/files/files.h"

namespace zq {

// The bytes that this user can still write on the volume's disk.
Result<int64_t> TbxGetFreeBytes(VolumeRef volume);

// Asked first, with the volume's folder, so that a test can set how full the disk is; nothing
// leaves the system's answer.
inline std::function<std::optional<int64_t>(std::string_view folder)> gFreeBytesHook;

}  // namespace zq
