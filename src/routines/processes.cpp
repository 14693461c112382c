#include "routines/install.h"

namespace zq {

void InstallProcessRoutines() {}

}  // namespace zq
