#pragma once

#include <filesystem>
#include <string_view>

#include "platform/memory/bytes.h"

namespace zq::test {

// A fresh folder that is removed, with all it holds, at the end of the scope.
class TempFolder {
 public:
  TempFolder();
  ~TempFolder();
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  const std::filesystem::path& Path() const { return path_; }
  std::filesystem::path operator/(std::string_view name) const { return path_ / name; }

 private:
  std::filesystem::path path_;
};

// These go round the porting layer, so a test sees what is really on disk.
Bytes ReadWholeFile(const std::filesystem::path& path);
void WriteWholeFile(const std::filesystem::path& path, ByteSpan content);

}  // namespace zq::test
