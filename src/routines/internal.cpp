#include "routines/install.h"

namespace zq {

void InstallInternalRoutines() {}

}  // namespace zq
