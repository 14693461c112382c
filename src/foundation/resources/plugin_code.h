#pragma once

#include "platform/resources/resources.h"

namespace zq {

// A plug-in's code resource, as data: bytes from a file are never run.
// Nothing here calls this: plug-ins are native libraries; no code is read from resources.
inline RawHandle GetPluginCodeResource(int kind, ResourceId id) {
  return TbxGetResource(kind == 0 ? "ZQPX"_cc : "ZQpx"_cc, id);
}

}  // namespace zq
