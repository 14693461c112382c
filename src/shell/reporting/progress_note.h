#pragma once

#include <string>

#include "shell/process/process.h"

namespace zq {

// Why the running process's operation is held up. While it is not empty, the thermometer shows it
// in place of the count.
inline std::string& ProgressNote() {
  struct Note {
    std::string text;
  };
  return gCurrentProcess->State<Note>().text;
}

}  // namespace zq
