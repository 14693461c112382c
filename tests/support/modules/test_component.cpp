// A network component for the tests. It names itself unless built to refuse opening; its
// selector 8 keeps working for three polls, and its selector 7 tells what name it was handed.

#include "shell/plugins/zq_modules.h"

namespace {

const unsigned char kName[] = "\x0bTest Server";
ZqNetworkCallBlock* gWorking = nullptr;
int gPolls = 0;

}  // namespace

extern "C" __attribute__((visibility("default"))) void net_c32(ZqNetworkCallBlock* block) {
  switch (block->selector) {
    case 0:
#ifdef TEST_COMPONENT_REFUSES
      block->result = -1;
#else
      block->reference = 77;
      block->text = kName;
      block->code = ZQ_NAMES_ITSELF;
      block->kind = 2;
#endif
      return;
    case 1:
      ++gPolls;
      if (gWorking && gWorking->result > 0 && --gWorking->result == 0) gWorking = nullptr;
      return;
    case 2: gWorking = nullptr; return;
    case 8:
      gWorking = block;
      block->result = 3;
      block->longC = block->longA * 2;
      return;
    case 5:
      block->longA = 11;
      block->longB = 22;
      return;
    case 6: block->text = kName; return;
    case 7:  // answers with the length and the last character of the name it was handed
      block->longC = block->name[0] * 256 + block->name[block->name[0]];
      return;
    case 17: block->instance += block->longA; return;
    default: block->result = int32_t(block->reference); return;
  }
}

extern "C" __attribute__((visibility("default"))) int test_component_polls() { return gPolls; }
