#include "routines/install.h"

namespace zq {

void InstallWindowRoutines() {}

}  // namespace zq
