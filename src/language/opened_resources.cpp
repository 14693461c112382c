/*
 * Keeps one process-wide list of opened resource files and makes its last entry the current one.
 */
#include "language/opened_resources.h"

namespace zq {

std::vector<OpenedResourceFile>& OpenedResourceFiles() {
  static std::vector<OpenedResourceFile> files;
  return files;
}

void UseOpenedResourceFile() {
  if (!OpenedResourceFiles().empty()) TbxUseResFile(OpenedResourceFiles().back().file);
}

}  // namespace zq
