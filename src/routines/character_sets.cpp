#include "routines/install.h"

namespace zq {

void InstallCharacterSetRoutines() {}

}  // namespace zq
