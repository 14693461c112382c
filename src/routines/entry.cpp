#include "routines/install.h"

namespace zq {

void InstallEntryRoutines() {}

}  // namespace zq
