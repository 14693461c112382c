#pragma once

#include <filesystem>
#include <span>

#include "app/user_process.h"

// Which database a run cycle works on. Whether one was opened is in DatabaseIsOpen().

namespace zq {

// Opens the last of the files that is a structure file, or a data file whose structure can be
// found. When there are files but none will do, it says why.
void OpenStartupDatabase(std::span<const std::filesystem::path> files);

// Asks which database Open Another Database is to open, while the open one stays open, so that a
// cancel leaves the user where they were. True when one was chosen: the next run cycle opens it.
bool ChooseAnotherDatabase();

// Unless one is open, asks until one is, or until the user gives up or the program is to quit.
void AskForDatabase(StartMode mode);

}  // namespace zq
