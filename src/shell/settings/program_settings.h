#pragma once

#include <cstdint>
#include <string_view>

#include "foundation/files/checked_files.h"
#include "platform/system/four_cc.h"
#include "platform/text/pstring.h"

// Program-wide values that start-up takes from the program's resources. Each begins with the value
// that the shipped resources give it.

namespace zq {

inline constexpr FourCC kProgramSignature = "ZQ06"_cc;
inline constexpr uint32_t gAppVersionLong = 0xF0010606;

// The folders in which plug-in packages are looked for.
inline PString<33> gMacPluginFolderName = "MacZQX";
inline PString<33> gWinPluginFolderName = "WinZQX";
// Marks interprocess names in the language's source text; read from the resources at start-up.
inline Str31 gRunTimePrefix = "<>";
void SetPluginFolderNames();

// A key of the sections [ZQ] and [All] of ZQ.INI.
int GetZqIniInt(std::string_view key, int fallback);
int GetZqIniAllInt(std::string_view key, int fallback);

// Reads 'CUST', 'INTZ' and the string lists of the current resource chain into the globals of the
// modules that own them.
void LoadProgramSettings();

}  // namespace zq
