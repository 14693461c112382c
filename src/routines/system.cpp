#include "routines/install.h"

namespace zq {

void InstallSystemRoutines() {}

}  // namespace zq
