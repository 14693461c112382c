#include "routines/install.h"

namespace zq {

void InstallFormEventRoutines() {}

}  // namespace zq
