#include <gmock/gmock.h>

#include <cstdlib>

#include "support/temp_folder.h"

// No test may touch the settings, the desktop entries or the documents of the person who runs it.
int main(int argc, char** argv) {
  const zq::test::TempFolder home;
  for (const char* variable : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_RUNTIME_DIR", "HOME"}) {
    const std::filesystem::path folder = home / variable;
    std::filesystem::create_directory(folder);
    std::filesystem::permissions(folder, std::filesystem::perms::owner_all);
    setenv(variable, folder.c_str(), 1);
  }
  testing::InitGoogleMock(&argc, argv);
  return RUN_ALL_TESTS();
}
