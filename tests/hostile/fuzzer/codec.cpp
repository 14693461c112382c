// The fuzz target of one stored format, zq_fuzz_<ZQ_FUZZ_TARGET> (hostile/targets.h).

#include <gtest/gtest.h>

#include <cstdlib>

#include "hostile/targets.h"
#include "support/tool_resources.h"

// Feeds each input to one target, which is looked up once and kept in statics with any resources
// it needs; a failed gtest expectation aborts, so that libFuzzer records the input.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const zq::hostile::FuzzTarget* target = zq::hostile::FindFuzzTarget(ZQ_FUZZ_TARGET);
  static const auto* resources = target->needsResources ? new zq::test::ToolResources : nullptr;
  (void)resources;
  target->run({data, size});
  if (testing::Test::HasFailure()) std::abort();
  return 0;
}
