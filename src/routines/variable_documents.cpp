#include "routines/install.h"

namespace zq {

void InstallVariableDocumentRoutines() {}

}  // namespace zq
