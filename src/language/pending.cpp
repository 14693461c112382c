// What the language does not have yet.

#include "language/opened_resources.h"

namespace zq {

// Only methods open such files.
void UseOpenedResourceFile() {}

}  // namespace zq
