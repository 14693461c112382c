#include "routines/install.h"

namespace zq {

void InstallMessageRoutines() {}

}  // namespace zq
