/*
 * Gives tests a scratch folder and whole-file reading and writing through the standard streams,
 * where a failure marks the test as failed but lets it run on.
 */
#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

namespace zq::test {

TempFolder::TempFolder() {
  std::string pattern = std::filesystem::temp_directory_path() / "zq-test-XXXXXX";
  // mkdtemp replaces the X's in place, so pattern then holds the real name.
  if (!mkdtemp(pattern.data())) std::abort();
  path_ = std::filesystem::canonical(pattern);
}

TempFolder::~TempFolder() {
  std::error_code ignored;
  // The overload with an error code reports a failure there instead of throwing from a destructor.
  std::filesystem::remove_all(path_, ignored);
}

Bytes ReadWholeFile(const std::filesystem::path& path) {
  std::ifstream file(path, std::ios::binary | std::ios::ate);
  EXPECT_TRUE(file) << "cannot read " << path;
  // The file was opened at its end, so tellg gives its size.
  Bytes content(file ? static_cast<size_t>(file.tellg()) : 0);
  file.seekg(0).read(reinterpret_cast<char*>(content.data()), std::ssize(content));
  return content;
}

void WriteWholeFile(const std::filesystem::path& path, ByteSpan content) {
  std::ofstream file(path, std::ios::binary);
  file.write(reinterpret_cast<const char*>(content.data()), std::ssize(content));
  EXPECT_TRUE(file.flush()) << "cannot write " << path;
}

}  // namespace zq::test
