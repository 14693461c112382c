#pragma once

#include <filesystem>
#include <span>

#include "platform/system/error.h"

namespace zq {

enum class StartMode {
  kAnother = 1,     // after Open Another Database
  kFromLaunch = 2,  // opens what the command line names, if anything
};

// The body of process 1: gets a database opened, and serves the menus until the user leaves it.
void UserProcessMain(StartMode mode, std::span<const std::filesystem::path> launchFiles);

}  // namespace zq
