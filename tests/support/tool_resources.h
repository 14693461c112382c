#pragma once

#include <gtest/gtest.h>

#include "platform/resources/resources.h"

namespace zq::test {

// Keeps the tool's compiled resource file open for a scope, as the first file of the chain.
class ToolResources : Pinned {
 public:
  ToolResources() {
    EXPECT_NE(TbxOpenApplicationResFile(TbxApplicationResFilePath()), kNoResFile) << TbxResError();
  }
  ~ToolResources() { IgnoreError(TbxCloseAllResFiles()); }
};

}  // namespace zq::test
