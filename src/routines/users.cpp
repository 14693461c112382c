#include "routines/install.h"

namespace zq {

void InstallUserRoutines() {}

}  // namespace zq
