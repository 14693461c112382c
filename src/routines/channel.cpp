#include "routines/install.h"

namespace zq {

void InstallChannelRoutines() {}

}  // namespace zq
