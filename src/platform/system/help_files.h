#pragma once

#include <filesystem>
#include <functional>

namespace zq {

// Hands a help file to the desktop's opener, which runs the user's viewer for it. True when the
// opener took it: it ended well, or it still runs (as some do while their viewer is open) after a
// second. `pause` is called while the opener is awaited; by default the layer only delays.
bool OpenHelpFile(const std::filesystem::path& file, const std::function<void()>& pause = {});

}  // namespace zq
