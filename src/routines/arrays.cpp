#include "routines/install.h"

namespace zq {

void InstallArrayRoutines() {}

}  // namespace zq
