#include "routines/install.h"

namespace zq {

void InstallRecordRoutines() {}

}  // namespace zq
