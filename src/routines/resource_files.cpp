#include "routines/install.h"

namespace zq {

void InstallResourceFileRoutines() {}

}  // namespace zq
