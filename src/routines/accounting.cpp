#include "routines/install.h"

namespace zq {

void InstallAccountingRoutines() {}

}  // namespace zq
