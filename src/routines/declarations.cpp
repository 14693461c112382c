#include "routines/install.h"

namespace zq {

void InstallDeclarationRoutines() {}

}  // namespace zq
