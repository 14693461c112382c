#include "routines/install.h"

namespace zq {

void InstallFormObjectRoutines() {}

}  // namespace zq
