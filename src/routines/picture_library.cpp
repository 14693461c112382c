#include "routines/install.h"

namespace zq {

void InstallPictureLibraryRoutines() {}

}  // namespace zq
