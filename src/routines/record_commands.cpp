#include "routines/install.h"

namespace zq {

void InstallRecordCommandRoutines() {}

}  // namespace zq
