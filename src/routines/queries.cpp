#include "routines/install.h"

namespace zq {

void InstallQueryRoutines() {}

}  // namespace zq
