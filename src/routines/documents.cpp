#include "routines/install.h"

namespace zq {

void InstallDocumentRoutines() {}

}  // namespace zq
