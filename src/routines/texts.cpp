#include "routines/install.h"

namespace zq {

void InstallTextRoutines() {}

}  // namespace zq
