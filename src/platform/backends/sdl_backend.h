#pragma once

#include <memory>
#include <string>

#include "platform/backends/backend.h"

namespace zq {

// Opens the frame's window. Null when there is no display; `problem` then says why.
std::unique_ptr<Backend> OpenSdlBackend(const std::string& title, const Rect& placement,
                                        std::string& problem);

}  // namespace zq
