#include "routines/install.h"

namespace zq {

void InstallDateRoutines() {}

}  // namespace zq
