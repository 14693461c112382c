#include "routines/install.h"

namespace zq {

void InstallRelationRoutines() {}

}  // namespace zq
