#include "routines/install.h"

namespace zq {

void InstallSubrecordRoutines() {}

}  // namespace zq
