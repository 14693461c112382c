#pragma once

#include <span>
#include <string_view>

#include "platform/memory/bytes.h"

namespace zq::hostile {

// The formats that the fuzzer feeds, each to a target of its own: the program zq_fuzz_<name>,
// whose small seed corpus is tests/hostile/seeds/<name>/. scripts/fuzz runs them all, and the
// replay test runs each over its seeds. A target reads its input as its format in each way that
// the program does, checks what must hold (what is written reads back the same), and reports a
// breach as a test failure.
struct FuzzTarget {
  std::string_view name;
  void (*run)(ByteSpan input);
  // The codecs of the language and the forms read texts of the program's resource file.
  bool needsResources = false;
};

std::span<const FuzzTarget> FuzzTargets();
const FuzzTarget* FindFuzzTarget(std::string_view name);

}  // namespace zq::hostile
