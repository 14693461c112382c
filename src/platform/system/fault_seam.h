#pragma once

#include <functional>
#include <string_view>

#include "platform/system/error.h"

// The one seam under all file access and layer allocation, through which a test makes a call fail.

namespace zq {

enum class SystemCall {
  kAllocate,
  kCreate,
  kOpen,
  kRead,
  kWrite,
  kResize,
  kSync,
  kRename,
  kDelete,
  kClose,
};

// Asked before each call, with the file's absolute path. An error is returned in the call's place.
inline std::function<Error(SystemCall call, std::string_view path)> gFaultHook;

inline Error InjectedFault(SystemCall call, std::string_view path = {}) {
  return gFaultHook ? gFaultHook(call, path) : kNoErr;
}

}  // namespace zq
