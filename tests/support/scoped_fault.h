#pragma once

#include <algorithm>
#include <climits>
#include <string>
#include <vector>

#include "platform/system/fault_seam.h"
#include "platform/system/scoped.h"

namespace zq::test {

inline constexpr int kForever = INT_MAX;

struct Fault {
  std::vector<SystemCall> calls;  // the kinds of call that are counted
  Error error = kErrIo;
  int first = 1;          // the first counted call that fails
  int times = 1;          // how many in a row fail
  std::string pathHolds;  // when given, only calls on files whose path holds this text count
};

// ScopedFault fault({.calls = {SystemCall::kWrite}, .error = kErrDiskFull, .times = kForever});
class ScopedFault : Pinned {
 public:
  explicit ScopedFault(Fault fault)
      : fault_(std::move(fault)), hook_(gFaultHook, [this](SystemCall call, std::string_view path) {
          return Ask(call, path);
        }) {}

  int CallsSeen() const { return seen_; }
  bool Fired() const { return seen_ >= fault_.first; }

 private:
  Error Ask(SystemCall call, std::string_view path) {
    if (std::ranges::count(fault_.calls, call) == 0) return kNoErr;
    if (path.find(fault_.pathHolds) == path.npos) return kNoErr;
    ++seen_;
    return Fired() && seen_ - fault_.first < fault_.times ? fault_.error : kNoErr;
  }

  Fault fault_;
  int seen_ = 0;
  ScopedValue<decltype(gFaultHook)> hook_;
};

}  // namespace zq::test
