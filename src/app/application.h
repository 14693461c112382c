#pragma once

#include <filesystem>
#include <functional>
#include <string_view>
#include <vector>

namespace zq {

// Not a resource, because the frame exists before the resource file is open.
inline constexpr std::string_view kProgramTitle = "ZQ Maintenance Tool";
// Shown in the About box; it names this program's releases, not the version of ZQ that made a file.
inline constexpr std::string_view kProgramVersion = "1.0";

struct Launch {
  std::vector<std::filesystem::path> files;  // the last database among them is opened
  std::function<void()> poll;                // called at every look for input
};

// The whole program, in a frame that is attached: start-up, one run cycle for each database, and
// the clean-up. Gives the exit status, a failure when it could not start or could not write
// everything at a close.
int ApplicationMain(const Launch& launch);

}  // namespace zq
