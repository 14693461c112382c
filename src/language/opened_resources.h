#pragma once

#include <vector>

#include "platform/resources/resources.h"

// The resource files that methods opened, in the order of opening. The language keeps them so
// that the resource routines can aim at one, and so that a search can start at the last.

namespace zq {

struct OpenedResourceFile {
  ResFileRef file = kNoResFile;
  bool alreadyOpen = false;  // open before a method opened it: updated, never closed
};
std::vector<OpenedResourceFile>& OpenedResourceFiles();

// Makes the resource file that a method opened last the layer's current one, if there is one.
void UseOpenedResourceFile();

}  // namespace zq
