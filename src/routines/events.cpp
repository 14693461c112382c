#include "routines/install.h"

namespace zq {

void InstallEventRoutines() {}

}  // namespace zq
