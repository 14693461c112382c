#include "routines/install.h"

namespace zq {

void InstallChartRoutines() {}

}  // namespace zq
