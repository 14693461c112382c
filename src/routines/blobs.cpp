#include "routines/install.h"

namespace zq {

void InstallBlobRoutines() {}

}  // namespace zq
