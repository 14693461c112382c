#pragma once

#include <filesystem>
#include <span>

#include "app/user_process.h"

// Which database a run cycle works on. Whether one was opened is in gDatabaseOpen.

namespace zq {

// Opens the last of the files that is a structure file, or a data file whose structure can be
// found. When there are files but none will do, it says why.
void OpenStartupDatabase(std::span<const std::filesystem::path> files);

// Unless one is open, asks until one is, or until the user gives up or the program is to quit.
void AskForDatabase(StartMode mode);

}  // namespace zq
