#include "routines/install.h"

namespace zq {

void InstallSortRoutines() {}

}  // namespace zq
