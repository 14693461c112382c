// The host's list of value format names ("Format 1" to "Format 29"), as a resource of a file of
// its own that the caller closes.
#pragma once

#include <string>

#include "chartengine/scales/label_texts.h"
#include "platform/memory/byte_writer.h"
#include "platform/memory/memory.h"
#include "platform/resources/resources.h"

namespace zq::test {

inline Error PutValueFormatNames(ResFileRef file) {
  if (file == kNoResFile) return kErrFileNotFound;
  ByteWriter writer(kNativeOrder);
  writer.I16(kValueFormatNameCount);
  for (int item = 1; item <= kValueFormatNameCount; ++item) {
    const std::string name = "Format " + std::to_string(item);
    writer.U8(uint8_t(name.size()));
    writer.Text(name);
  }
  return TbxAddResource(TbxNewHandleFrom(writer.Finish()), "STR#"_cc, kValueFormatNames);
}

}  // namespace zq::test
