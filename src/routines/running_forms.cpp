#include "routines/install.h"

namespace zq {

void InstallRunningFormRoutines() {}

}  // namespace zq
