#include "routines/install.h"

namespace zq {

void InstallNumberRoutines() {}

}  // namespace zq
