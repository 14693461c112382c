#include "routines/install.h"

namespace zq {

void InstallClipboardRoutines() {}

}  // namespace zq
