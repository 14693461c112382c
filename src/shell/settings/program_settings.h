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

// Marks interprocess names in the language's source text; read from the resources at start-up.
inline Str31 gRunTimePrefix = "<>";

// A key of the sections [ZQ] and [All] of ZQ.INI.
int GetZqIniInt(std::string_view key, int fallback);
int GetZqIniAllInt(std::string_view key, int fallback);

// Reads 'CUST', 'INTZ' and the string lists of the current resource chain into the globals of the
// modules that own them.
void LoadProgramSettings();

}  // namespace zq
