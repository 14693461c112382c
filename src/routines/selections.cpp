#include "routines/install.h"

namespace zq {

void InstallSelectionRoutines() {}

}  // namespace zq
