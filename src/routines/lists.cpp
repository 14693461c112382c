#include "routines/install.h"

namespace zq {

void InstallListRoutines() {}

}  // namespace zq
