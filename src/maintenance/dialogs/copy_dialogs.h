#pragma once

#include <optional>

#include "platform/files/files.h"
#include "platform/system/scoped.h"

namespace zq {

struct Window;

// The save dialog for the copy's structure file. Nothing when it was cancelled.
std::optional<FileSpec> AskWhereToCopy(const FileSpec& offered);

// The small window that names the resource being copied.
class CopyWindow : Pinned {
 public:
  ~CopyWindow() { ShowCopyMessage({}); }

  // Opens the window if need be; an empty text closes it.
  void ShowCopyMessage(std::string_view text);

 private:
  Window* window_ = nullptr;
};

}  // namespace zq
