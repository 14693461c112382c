#include "routines/install.h"

namespace zq {

void InstallSetRoutines() {}

}  // namespace zq
