#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "platform/system/scoped.h"

namespace zq::test {

// A default print queue that refuses every job, for as long as it lives: stand-ins for lpstat,
// which names the queue "office", and for lp, which says `kRefusal` on its standard error and
// fails. They lie in `folder`, put in front of the path.
class RefusingPrintQueue : Pinned {
 public:
  static constexpr std::string_view kRefusal = "lp: The printer or class does not exist.";

  explicit RefusingPrintQueue(const std::filesystem::path& folder) : path_(std::getenv("PATH")) {
    const std::filesystem::path bin = folder / "bin";
    std::filesystem::create_directories(bin);
    Script(bin / "lpstat", "echo 'system default destination: office'");
    Script(bin / "lp", "echo '" + std::string(kRefusal) + "' >&2\nexit 1");
    setenv("PATH", (bin.string() + ":" + path_).c_str(), 1);
  }
  ~RefusingPrintQueue() { setenv("PATH", path_.c_str(), 1); }

 private:
  static void Script(const std::filesystem::path& file, const std::string& body) {
    std::ofstream(file) << "#!/bin/sh\n" << body << "\n";
    std::filesystem::permissions(file, std::filesystem::perms::owner_all);
  }

  std::string path_;
};

}  // namespace zq::test
