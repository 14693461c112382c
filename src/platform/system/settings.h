#pragma once

#include <string>
#include <string_view>

#include "platform/system/error.h"

// The INI files of the settings folder ("ZQ.INI", "ZQDEBUG.INI", "WIN.INI", "SYSTEM.INI"). Sections
// and keys match in any letter case. Each call reads the file.

namespace zq {

std::string TbxGetProfileString(std::string_view file, std::string_view section,
                                std::string_view key, std::string_view fallback = {});
// The number at the start of the value, which is 0 when it starts with none.
int TbxGetProfileInt(std::string_view file, std::string_view section, std::string_view key,
                     int fallback);
// Keeps every other line of the file.
Error TbxWriteProfileString(std::string_view file, std::string_view section, std::string_view key,
                            std::string_view value);

}  // namespace zq
